// The foundation's windows: message boxes, the password prompt, progress and wait windows.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "camera.h"
#include "foundation/ui/msgbox.h"
#include "foundation/ui/passworddlg.h"
#include "foundation/ui/plusanimate.h"
#include "foundation/ui/progressbox.h"
#include "foundation/ui/qtuserservices.h"

namespace tessera {

namespace {

// A strip of eight frames: a ring of dots with one highlighted, on magenta.
QImage sampleStrip() {
  // n is both the number of frames and the number of dots in a ring, which lets each frame
  // highlight a dot of its own. Eight frames of 32 pixels make a strip of 256 by 32.
  const int n = 8, size = 32;
  QImage strip(n * size, size, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  QPainter p(&strip);
  // Smoothed edges would mix the dot colours with the magenta and leave pixels that are neither.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int f = 0; f < n; ++f)
    for (int d = 0; d < n; ++d) {
      // The dots are 45 degrees apart on a circle of radius 10. In frame 0, dot 2 has the angle 90
      // and lands at (16, 26), below the centre, because y grows downwards.
      const double a = d * 2 * M_PI / n;
      const QPointF c(f * size + 16 + 10 * std::cos(a), 16 + 10 * std::sin(a));
      p.setPen(Qt::NoPen);
      // The highlight is on the dot with the frame's own number, so it moves on by one dot per
      // frame and goes round clockwise once in eight frames.
      p.setBrush(d == f ? QColor(0x1d, 0x5f, 0xb5) : QColor(0xa8, 0xc4, 0xe8));
      p.drawEllipse(c, 3.5, 3.5);
    }
  return strip;
}

// Builds each box from its specification and photographs it without running it, so no answer is
// needed. The box belongs to the loop pass and is gone before the next one is built.
void messageBoxes(shots::Camera& camera) {
  using tessera::ui::MessageBoxSpec;
  struct Sample { const char* name; MessageBoxSpec spec; };
  const Sample samples[] = {
      {"meldung-fehler",
       {"Fehler", "Datei \"/home/planung/Stundenplan 2026.tsr\" konnte nicht geöffnet werden.",
        mbbOK, mbiError}},
      {"meldung-frage",
       {"Tessera", "Der Plan wurde geändert.\nMöchten Sie die Änderungen speichern?",
        mbbYesNoCancel, mbiQuestion}},
      {"meldung-warnung",
       {"Export", "Wollen Sie den Export wirklich unterbrechen?", mbbYesNo, mbiExclamation, 2}},
      {"meldung-hinweis",
       {"Hinweis", "Es wurden 3 Kurse ohne Lehrer gefunden.", mbbOK, mbiInformation, 1, true,
        120}},
      {"meldung-wiederholen",
       {"Fehler", "Die Plandatei wird von einem anderen Benutzer bearbeitet.",
        mbbAbortRetryIgnore, mbiError, 2}},
  };
  for (const auto& s : samples) {
    auto box = tessera::ui::buildMessageBox(s.spec);
    camera.take(s.name, box.get());
  }
}

void passwordPrompt(shots::Camera& camera) {
  TPasswordDlg empty;
  camera.take("kennwort-leer", &empty);
  TPasswordDlg typed;
  typed.edtPassword->setText("geheim");
  typed.edtPassword->setFocus();
  // Removes any selection, so the entry is drawn without a highlight.
  typed.edtPassword->deselect();
  camera.take("kennwort-eingabe", &typed);
}

// Drives two real progress boxes through their own calls, one stopped midway and one finished with
// a message list. Dialog() is used only between Show() and Close().
void progressWindows(shots::Camera& camera) {
  TProgressBox running;
  running.SetCaption("Daten exportieren");
  running.SetStatusText1("Exportiere Datei");
  running.SetStatusText2("/home/planung/export/Kurse 2026.txt");
  running.SetMax(20);
  running.Animation.Glyph = sampleStrip();
  // Must agree with the strip: 256 pixels divided by 8 frames gives the 32 pixels of one frame.
  running.Animation.GlyphCount = 8;
  running.Show();
  // Thirteen steps against a maximum of 20 leave the bar short of full.
  for (int i = 0; i < 13; ++i) running.StepIt();
  // Moves the animation on by hand, so the picture does not depend on a timer.
  running.Dialog()->Animation->FrameStep();
  camera.take("fortschritt-laeuft", running.Dialog());
  running.Close();

  TProgressBox report;
  report.SetCaption("Importieren");
  report.SetStatusText1("Importiere Datei \"lusd_export.txt\"");
  report.MessageListTitle = "Hinweise";
  report.SetMax(18);
  report.SetMessageListVisible(true);
  report.Show();
  report.AddMessage("*** LUSD-Import gemäß LUSD-Spezifikation vom 12. Juni 2007 *** ");
  report.AddMessage("[Hinweis] 412 Schüler gelesen");
  report.AddMessage("[Warnung] Klasse \"10c\" ist unbekannt und wurde angelegt");
  report.AddMessage("[Warnung] Kurs \"E-LK1\" hat keinen Lehrer");
  report.AddMessage("[Hinweis] 38 Kurswahlen übernommen");
  for (int i = 0; i < 18; ++i) report.StepIt();
  // The finished state is written straight into the widgets after the last of the 18 steps:
  // closing texts, the button label and the export button.
  TProgressDlg* dlg = report.Dialog();
  dlg->StatusText1->setText("Importieren beendet!");
  dlg->StatusText2->setText("Hinweise vorhanden.");
  dlg->OKCancelBtn->setText("OK");
  dlg->btnExport->show();
  camera.take("fortschritt-bericht", dlg);
  report.Close();
}

void waitWindow(shots::Camera& camera) {
  tessera::ui::QtUserServices services;
  services.SetWaitWindow("Der Plan wird geschlossen. Bitte warten...");
  QWidget* w = services.waitWindow();
  w->setWindowTitle("");
  camera.take("wartefenster", w);
  services.SetWaitWindow("");
}

}  // namespace

// The four helpers share nothing but the camera; each keeps its windows local, so they are gone
// before the next helper starts.
TESSERA_SHOTS(foundation) {
  messageBoxes(camera);
  passwordPrompt(camera);
  progressWindows(camera);
  waitWindow(camera);
}

}  // namespace tessera
