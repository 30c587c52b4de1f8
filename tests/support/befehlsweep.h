// The command sweep of a planner's main window: every command of its table triggered in
// turn, each dialog answered first with Cancel, then with OK where OK takes its defaults;
// file dialogs get a file of the test's folder. Message boxes keep the scripted services'
// cautious answers, so nothing is confirmed that a dialog did not ask for.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/tempdir.h"
#include "foundation/ui/modal.h"
#include "planprint/druckformate.h"
#include "planprint/screenlayouts.h"
#include "support/passform.h"

namespace tessera::sweep {

// The programs' folder of a sweep: the print formats and screen layouts the programs read at
// start, and an empty sample folder.
inline void Installation(const TempDir& dir) {
  DruckformateDatei = "Tessera.tpf";
  ScreenLayoutsDatei = "Tessera.tsf";
  Druckformate().SaveToFile(dir / "Tessera.tpf");
  const std::vector<uint8_t> layouts = ScreenLayouts().ToBytes();
  std::ofstream(dir / "Tessera.tsf", std::ios::binary)
      .write(reinterpret_cast<const char*>(layouts.data()), std::streamsize(layouts.size()));
  std::filesystem::create_directory(dir / "Beispiele");
}

// Processes what the event loop would: posted calls, deferred deletes, timers due now.
inline void Ereignisse() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class Antworten {
 public:
  enum class Modus { Abbrechen, OK };

  // `ordner`: where save dialogs put their files; `offen`: an existing file by extension
  // (".tsr", ".txt", ...) for open dialogs.
  Antworten(std::string ordner, std::map<std::string, std::string> offen)
      : ordner_(std::move(ordner)), offen_(std::move(offen)) {
    old_ = ui::setModalRunner({[this](QDialog& d) { return Antworte(d); }, {}});
    // A window that opens its own modal loop would wait for a user for ever: it is closed
    // and named, and the test fails on it.
    waechter_.setInterval(200);
    QObject::connect(&waechter_, &QTimer::timeout, [this] {
      if (QThread::currentThread()->loopLevel() == 0) return;
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      modaleSchleifen.push_back(m->metaObject()->className() + std::string(" ") +
                                m->windowTitle().toStdString());
      if (auto* d = qobject_cast<QDialog*>(m))
        d->reject();
      else
        m->close();
    });
    waechter_.start();
  }
  ~Antworten() { ui::setModalRunner(old_); }
  Antworten(const Antworten&) = delete;
  Antworten& operator=(const Antworten&) = delete;

  Modus modus = Modus::Abbrechen;
  std::vector<std::string> gezeigt;  // every dialog's title, in order
  std::vector<std::string> modaleSchleifen;  // windows that ran a modal loop of their own
  // Sees each dialog before it is answered (a walk over every window looks at it there).
  std::function<void(QDialog&)> zuerst;

  // With `passen`, the fit check looks at every kind of dialog once, before OK answers it, and
  // at the main window whenever a command changed what it shows.
  bool passen = false;
  test::Passform passform;

  void PasseFenster(QWidget& fenster) {
    if (!passen) return;
    std::string zustand;
    for (QWidget* w : fenster.findChildren<QWidget*>())
      if (w->isVisibleTo(&fenster) && std::string(w->metaObject()->className()).rfind("tessera::", 0) == 0)
        zustand += std::string(w->metaObject()->className()) + " ";
    if (geprueft_.insert(zustand).second)
      passform.Pruefe(QString::fromUtf8(fenster.metaObject()->className()), &fenster);
  }

  int Antworte(QDialog& d) {
    gezeigt.push_back(d.windowTitle().toStdString());
    if (zuerst) zuerst(d);
    if (passen && modus == Modus::OK && !qobject_cast<QFileDialog*>(&d)) {
      const std::string name = d.metaObject()->className() + std::string(" \"") + d.windowTitle().toStdString() + "\"";
      // Shown without the events a modal loop would run: a run window starts its job then.
      if (geprueft_.insert(name).second) passform.Pruefe(QString::fromStdString(name), &d, false);
    }
    // A dialog that opens dialogs of its own on OK gets no deeper than a few levels.
    if (modus == Modus::Abbrechen || tiefe_ >= 3) return abbrechen(d);
    ++tiefe_;
    const int r = ok(d);
    --tiefe_;
    return r;
  }

  // The dialogs a command left open without a modal loop (opened window-modal), answered
  // until none is left.
  void OffeneDialoge(const std::set<QWidget*>& vorher) {
    for (int runde = 0; runde < 10; ++runde) {
      Ereignisse();
      QDialog* offen = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !vorher.count(d)) offen = d;
      if (!offen) return;
      QPointer<QDialog> guard(offen);
      Antworte(*offen);
      if (guard && guard->isVisible()) guard->reject();
    }
  }

  static std::set<QWidget*> Sichtbar() {
    std::set<QWidget*> s;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) s.insert(w);
    return s;
  }

 private:
  static int abbrechen(QDialog& d) {
    d.reject();
    return QDialog::Rejected;
  }

  int datei(QFileDialog& f) {
    std::string name;
    if (f.acceptMode() == QFileDialog::AcceptSave) {
      const QString suffix = f.defaultSuffix().isEmpty() ? QString() : "." + f.defaultSuffix();
      name = ordner_ + "/sweep" + std::to_string(++dateien_) + suffix.toStdString();
    } else if (f.fileMode() == QFileDialog::Directory) {
      name = ordner_;
    } else {
      for (const QString& filter : f.nameFilters())
        for (const auto& [ext, file] : offen_)
          if (name.empty() && filter.contains("*" + QString::fromStdString(ext), Qt::CaseInsensitive))
            name = file;
    }
    if (name.empty()) return abbrechen(f);
    f.selectFile(QString::fromStdString(name));
    static_cast<QDialog&>(f).accept();  // QFileDialog::accept checks the name
    return f.result();
  }

  static QAbstractButton* okKnopf(QDialog& d) {
    for (auto* box : d.findChildren<QDialogButtonBox*>())
      for (auto rolle : {QDialogButtonBox::Ok, QDialogButtonBox::Yes, QDialogButtonBox::Save})
        if (QAbstractButton* b = box->button(rolle)) return b;
    for (const char* name : {"btnOK", "btnOk", "OKBtn", "btnJa"})
      if (auto* b = d.findChild<QPushButton*>(name)) return b;
    for (auto* b : d.findChildren<QPushButton*>())
      if (b->text().remove('&') == "OK") return b;
    return nullptr;
  }

  int ok(QDialog& d) {
    if (auto* f = qobject_cast<QFileDialog*>(&d)) return datei(*f);
    // The dialog's own file, where it asks for one and has none yet.
    for (auto* e : d.findChildren<QLineEdit*>("edtDateiname"))
      if (e->isEnabled() && e->text().isEmpty() && offen_.count(".txt"))
        e->setText(QString::fromStdString(offen_.at(".txt")));
    QPointer<QDialog> guard(&d);
    if (QAbstractButton* b = okKnopf(d); b && b->isEnabled() && !b->isHidden()) {
      // A dialog on screen is clicked as the user clicks it: the handlers then run inside
      // the mouse event, with what that means for deferred deletes.
      if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
      else
        b->click();
    } else {
      // A dialog without OK runs as it would in its modal loop (a run window closes itself
      // when its job ends); whatever is still open then is closed.
      d.show();
      Ereignisse();
    }
    if (!guard) return QDialog::Rejected;
    if (d.isVisible()) return abbrechen(d);
    return d.result();
  }

  std::string ordner_;
  std::map<std::string, std::string> offen_;
  ui::ModalRunner old_;
  int tiefe_ = 0;
  int dateien_ = 0;
  std::set<std::string> geprueft_;
  QTimer waechter_;
};

}  // namespace tessera::sweep
