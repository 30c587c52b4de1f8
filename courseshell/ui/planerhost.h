// What the windows and dialogs that both planners share (welcome page, password and comment
// dialogs, the load flow) need of their program's main window.
#pragma once

#include <functional>
#include <string>

class QObject;
class QWidget;

namespace tessera {

class TkvStorage;
class TOptLokal;
class TPlandatei;
class TSchluesselVerzeichnis;

// The key-file import of the program's exchange layer and the import choices it keeps.
struct TSchluesselImport {
  std::function<void(const std::string& datei, int trennzeichen, TSchluesselVerzeichnis& dir)> Importieren;
  // The program's import settings, shared with its import dialog; without them the choices
  // are kept here.
  int* Importtyp = nullptr;
  int* Trennzeichen = nullptr;
  int EigenerTyp = 0, EigenesTrennzeichen = 0;
  int& Typ() { return Importtyp ? *Importtyp : EigenerTyp; }
  int& Trenner() { return Trennzeichen ? *Trennzeichen : EigenesTrennzeichen; }
};

class TPlanerHost {
 public:
  virtual ~TPlanerHost() = default;
  // The program's data-changed operation.
  virtual void DatenGeaendert(QObject* sender) = 0;
  // The sample-file dialog ("Beispiel öffnen").
  virtual void OpenBeispieldatei() = 0;
  virtual void CloseAllMDIChildren() = 0;
  virtual TkvStorage* SettingsStore() = 0;
  virtual TPlandatei& Plandatei() = 0;
  virtual TOptLokal& Optionen() = 0;
  // The selected week of the substitution planner; 0 in the course planner.
  virtual int AusgewaehlteWoche() const { return 0; }
  // The plan-properties dialog on its page "Datei-Info"; true on OK. Unset until that
  // dialog exists.
  std::function<bool(QWidget* parent)> EditDateiInfo;
  // Unset in a program without the exchange layer: "Importieren..." of the key directories
  // then stays disabled.
  TSchluesselImport SchluesselImport;
};

}  // namespace tessera
