#include "courseshell/ui/planerfenster.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include "courseshell/plansitzung.h"
#include "foundation/ui/kvpropsaver.h"

namespace tessera {

namespace {

QPixmap klammer() {
  QPixmap px(16, 16);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 110), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(5, 1.5, 6, 13), 3, 3);
  p.drawLine(QPointF(8, 4), QPointF(8, 11));
  return px;
}

}  // namespace

TPlanerStatus BuildPlanerStatusBar(QMainWindow& window, QObject* filter) {
  TPlanerStatus s;
  s.Klammer = new QLabel(&window);
  s.Klammer->setObjectName("imgKlammer");
  s.Klammer->setPixmap(klammer());
  s.Klammer->setFixedWidth(20);
  s.Klammer->setAlignment(Qt::AlignCenter);
  s.Klammer->setToolTip("Kommentar anzeigen");
  s.Klammer->installEventFilter(filter);
  s.Panel = new QLabel(&window);
  s.Panel->setObjectName("statusPanel");
  window.statusBar()->addWidget(s.Klammer);
  window.statusBar()->addWidget(s.Panel, 1);
  return s;
}

void ShowPlanerStatus(QMainWindow& window, const TPlanerStatus& status, const TPlanSitzung& sitzung) {
  status.Klammer->setVisible(sitzung.KlammerSichtbar());
  status.Panel->setText(QString::fromStdString(sitzung.StatusText()));
  window.setWindowTitle(QString::fromStdString(sitzung.Caption()));
}

void FillMRUMenu(QMenu* datei, QAction* beenden, const TMRUListe& mru,
                 const std::function<void(const std::string&)>& open) {
  for (QAction* a : datei->actions())
    if (a->property("mru").toBool()) {
      datei->removeAction(a);
      a->deleteLater();
    }
  QAction* before = beenden;
  const auto list = datei->actions();
  const int at = list.indexOf(before);
  if (at > 0) before = list[at - 1];
  int n = 0;
  for (const std::string& file : mru.Items) {
    auto* a = new QAction(QString("&%1 %2").arg(++n).arg(QString::fromStdString(file)), datei);
    a->setProperty("mru", true);
    a->setObjectName(QString("mru%1").arg(n));
    QObject::connect(a, &QAction::triggered, datei, [open, file] { open(file); });
    datei->insertAction(before, a);
  }
}

TkvPropSaver* MakePlanerSaver(QMainWindow* window, TkvStorage* storage, const char* section) {
  if (!storage) return nullptr;
  auto* saver = new TkvPropSaver(window);
  saver->Storage = storage;
  saver->RootSection = section;
  saver->Options = 0;
  saver->Properties = {"Width,\"\",\"Weite\",", "Height,\"\",\"Höhe\",",
                       "WindowState,\"\",\"Status\",", "Left", "Top",
                       "cmdDateiMRUDateien.Items"};
  saver->LoadProperties();
  return saver;
}

void UpdateAutosaveTimer(QTimer* timer, const TPlanSitzung& sitzung) {
  timer->setInterval(sitzung.AutosaveIntervallMs());
  if (sitzung.AutosaveAktiv())
    timer->start();
  else
    timer->stop();
}

void AutosaveTick(QTimer* timer, TPlanSitzung& sitzung, QObject* context,
                  const std::function<void()>& again) {
  timer->stop();
  const TAutosave result = sitzung.TimerTimer();
  UpdateAutosaveTimer(timer, sitzung);
  if (result == TAutosave::Aufgeschoben && timer->isActive())
    QTimer::singleShot(10000, context, again);
}

}  // namespace tessera
