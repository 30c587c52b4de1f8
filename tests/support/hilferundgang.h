// F1 in a window as the user presses it: the help page the program puts beside it, and the
// anchor the help asks the user services to open.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/core/userservices.h"

namespace tessera::rundgang {

// The programs' folder of a test gets the help page of the build, as the installation has it.
inline std::string HilfeseiteInstallieren(const std::string& gebaut,
                                          const std::filesystem::path& ordner,
                                          const std::string& relativ) {
  std::filesystem::create_directories((ordner / relativ).parent_path());
  std::filesystem::copy_file(gebaut, ordner / relativ,
                             std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(gebaut);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool SeiteHat(const std::string& seite, const std::string& anker) {
  return !anker.empty() && seite.find("id=\"" + anker + "\"") != std::string::npos;
}

// Presses F1 in the active window's focused control (the window itself without one) and
// returns the anchor that the opened document names; "-" when nothing was opened.
inline std::string F1(ScriptedUserServices& services, QWidget& fenster) {
  services.Clear();
  QWidget* ziel = QApplication::focusWidget();
  if (!ziel || ziel->window() != fenster.window()) ziel = &fenster;
  QTest::keyClick(ziel, Qt::Key_F1);
  const auto geoeffnet = services.CallsOf(ScriptedUserServices::Kind::OpenDocument);
  if (geoeffnet.empty()) return "-";
  return QUrl(QString::fromStdString(geoeffnet.back().text)).fragment().toStdString();
}

// The buttons of a dialog that open a dialog of their own ("Bearbeiten...", "Zeitrahmen
// einstellen..."), each clicked once.
inline void UnterdialogeOeffnen(QWidget& dialog) {
  QPointer<QWidget> guard(&dialog);
  // A button that acts on the chosen entry of a list waits for a choice.
  for (QAbstractItemView* v : dialog.findChildren<QAbstractItemView*>())
    if (v->isVisible() && v->model() && v->model()->rowCount() > 0 && !v->currentIndex().isValid())
      v->setCurrentIndex(v->model()->index(0, 0));
  for (QPointer<QPushButton> b : dialog.findChildren<QPushButton*>()) {
    if (!guard) return;
    if (b && b->isVisible() && b->isEnabled() && b->text().endsWith("..."))
      b->click();
  }
}

// What F1 opened in a window that a command showed.
struct Besuch {
  std::string befehl, fenster, anker;
};

// Presses F1 in the window and notes the anchor; a dialog's own dialogs follow.
inline void F1Notieren(ScriptedUserServices& services, QWidget& w, const std::string& befehl,
                       std::vector<Besuch>& besuche, bool unterdialoge) {
  const std::string titel = w.windowTitle().toStdString();
  besuche.push_back({befehl, titel.empty() ? w.metaObject()->className() : titel, F1(services, w)});
  if (unterdialoge) UnterdialogeOeffnen(w);
}

// Every visit opened a section of the page other than the main window's. Returns the anchors
// by command and the windows' titles.
struct Ergebnis {
  std::map<std::string, std::set<std::string>> ankerJeBefehl;
  std::set<std::string> fenster;
  bool Oeffnet(const std::string& befehl, const std::string& anker) const {
    auto it = ankerJeBefehl.find(befehl);
    return it != ankerJeBefehl.end() && it->second.count(anker);
  }
};
inline Ergebnis BesuchePruefen(const std::vector<Besuch>& besuche, const std::string& seite,
                               const std::string& hauptanker) {
  Ergebnis e;
  for (const Besuch& b : besuche) {
    SCOPED_TRACE(b.befehl + ": " + b.fenster);
    e.ankerJeBefehl[b.befehl].insert(b.anker);
    e.fenster.insert(b.fenster);
    EXPECT_NE(b.anker, "-") << "F1 opens nothing";
    EXPECT_NE(b.anker, "") << "F1 opens the page's top";
    EXPECT_NE(b.anker, hauptanker) << "F1 opens the main window's topic";
    EXPECT_TRUE(SeiteHat(seite, b.anker)) << b.anker << " is not on the page";
  }
  return e;
}

}  // namespace tessera::rundgang
