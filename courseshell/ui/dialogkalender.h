// The calendar dialog of both planners: the plan's school calendar on a year view with the
// colour legend and the commands on the selected days; and the edit dialog of one free period.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "courseshell/kalender.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tessera {

class TEigenschaft;
class TPlanerHost;
class TYearPlanner;

inline constexpr int HilfeKalender = 88720;
inline constexpr int HilfeKalenderBearbeiten = 88721;

class TKalenderBearbeitenDialog : public QDialog {
  Q_OBJECT
 public:
  TKalenderBearbeitenDialog(TFreizeit& period, const TEigenschaft& e, bool neu, QWidget* parent = nullptr);

  QDateEdit *edtVonDatum, *edtBisDatum;
  QLineEdit *edtVonStunde, *edtBisStunde, *edtBemerkung;
  QComboBox* cbxArt;
  QPushButton *btnOK, *btnAbbrechen;

  // Takes the fields into the period.
  void Uebernehmen();

 private:
  TKalenderBearbeitenForm form_;
};

// True on OK, with the period changed.
bool ShowKalenderBearbeiten(QWidget* owner, TFreizeit& period, const TEigenschaft& e, bool neu);

class TKalenderDialog : public QDialog {
  Q_OBJECT
 public:
  TKalenderDialog(TKalender& kalender, const TEigenschaft& e, const std::array<TColor, 5>& farben,
                  QWidget* parent = nullptr);
  ~TKalenderDialog() override;

  TKalenderForm& Form() { return form_; }
  // Paints the view and sets the buttons.
  void Zeichnen();
  void UpdateButtons();
  void FarbeWaehlen(int legende);

  TYearPlanner* YearPlanner;
  std::array<QPushButton*, 5> btnFarben{};
  QPushButton *btnNeu, *btnBearbeiten, *btnLoeschen, *btnWochenende, *btnAllesLoeschen, *btnLaden,
      *btnSchliessen;
  // The colour and file dialogs; tests answer them.
  std::function<std::optional<TColor>(TColor start)> AskColor;
  std::function<std::optional<std::string>()> AskFile;

 protected:
  // Esc closes like "Schließen".
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void zeigeFarben();
  TKalenderForm form_;
};

// The calendar of the host's plan; true when it was closed with "Schließen" or changed the
// calendar. The legend colours go back to the options however it was closed.
bool ShowKalender(TPlanerHost& host, QWidget* parent = nullptr);

}  // namespace tessera
