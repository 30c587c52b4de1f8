// The planners' open dialog: a file dialog with the check box "Schreibgeschützt öffnen",
// whose state asks for a read-only open of the chosen file.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QFileDialog;
class QWidget;

namespace tessera {

struct TOeffnenWahl {
  std::string Datei;
  bool ReadOnly = false;
};

inline constexpr const char* PlanOeffnenFilter =
    "Tessera-Dateien (*.tsr)|*.tsr|LATTICE-Dateien (*.pln)|*.pln|Untis für Dos-Dateien "
    "(*.gpu)|*.gpu|Alle Dateien (*.*)|*.*";
inline constexpr const char* PlanSpeichernFilter =
    "Tessera-Datei (*.tsr)|*.tsr|Alle Dateien (*.*)|*.*";

// The open dialog with its check box, not yet shown.
std::unique_ptr<QFileDialog> MakeOeffnenDialog(QWidget* parent, const QString& title,
                                               const QString& folder, const QString& filter,
                                               QCheckBox*& readOnly);
// Nothing when cancelled.
std::optional<TOeffnenWahl> ShowOeffnenDialog(QWidget* parent, const QString& title,
                                              const QString& folder, const QString& filter);
// The save dialog with its overwrite question; adds ".tsr" to a name without extension.
std::optional<std::string> ShowSpeichernDialog(QWidget* parent, const QString& current,
                                               const QString& filter);

}  // namespace tessera
