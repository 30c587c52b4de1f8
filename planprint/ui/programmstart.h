// The one start-up of the three programs, which the window tests, the benches and the screens
// program use as well: on a running QApplication it installs everything the windows rely on
// (German Qt with the programs' look, the user services, the installation folders, the help
// page with F1 in every window, the text measurer, the printers with "PDF-Datei" and the
// preview of the print jobs, the print and file dialogs following the program's plan file) and
// puts back what was there before when it ends.
#pragma once

#include <memory>
#include <string>

namespace tessera {

class TPlandatei;
class TQtPrinterSystem;
class UserServices;

class TProgrammStart {
 public:
  // hilfe: the help page, relative to the programs' folder (empty: none). services: the user
  // services to install, which tests and benches script; nullptr: the Qt ones with the exit
  // window.
  explicit TProgrammStart(const std::string& hilfe, UserServices* services = nullptr);
  ~TProgrammStart();
  TProgrammStart(const TProgrammStart&) = delete;
  TProgrammStart& operator=(const TProgrammStart&) = delete;

  // The print dialogs print the current plan of this plan file and name its file, and the file
  // dialogs start in its folder, through every load, new plan and close; nullptr: no plan.
  void FolgePlandatei(const TPlandatei* datei);

  TQtPrinterSystem& Drucker();

 private:
  struct Teile;
  std::unique_ptr<Teile> teile_;
};

// The name a print into a file proposes for a document title: the title with the characters
// that a file name cannot hold replaced, and ".pdf".
std::string PdfDateiname(const std::string& titel);

}  // namespace tessera
