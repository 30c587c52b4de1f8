// The fit check over windows: notes every text wider or higher than the control that shows it,
// and every field too low for its text.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace tessera::test {

class Passform {
 public:
  // Lays the window out at its size, at 1024 x 768 and at the least size it can be given;
  // `ereignisse` lets posted events run between (a window that starts a job when shown wants
  // none). The window keeps its size and whether it was shown.
  void Pruefe(const QString& name, QWidget* window, bool ereignisse = true);
  // One line per misfit: the window and its size, the control, the text, the room needed and had.
  const std::vector<std::string>& Fehler() const { return fehler_; }
  int Fenster() const { return fenster_; }

 private:
  void pruefe(const QString& shot, QWidget* window);
  void hoeheDerEingabe(const QString& shot, QWidget* feld);
  void melde(const QString& shot, const QString& was, const QString& text, int noetig, int da);
  std::vector<std::string> fehler_;
  int fenster_ = 0;
};

}  // namespace tessera::test
