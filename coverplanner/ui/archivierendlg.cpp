/*
 * Asks for the date before which substitution records are archived, and connects archive, handheld
 * extract and foreign plan import to the main window. The startup question and the menu command
 * share ShowArchivierenDialog, which passes the chosen date to the archive module.
 * InstallDateiFunktionen creates that module inside a child object of the window. Its callbacks
 * hold window and module by reference and are valid only as long as these live.
 */
#include "coverplanner/ui/archivierendlg.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "coverplanner/archivieren.h"
#include "coverplanner/handextrakt.h"
#include "coverplanner/plnkonverter.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/untisimport.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

QDate archivHeute() {
  int y, m, d;
  zeitlib::DecodeDate(zeitlib::Today(), y, m, d);
  return QDate(y, m, d);
}

// Owns the window's archive module.
class TDateiFunktionen : public QObject {
 public:
  // As a child of the window it is deleted by Qt together with it. The module receives functions
  // instead of the plan and its name, so it can ask for the current ones each time.
  TDateiFunktionen(TAppFenster& fenster)
      : QObject(&fenster),
        modul([&fenster]() -> Plan& { return fenster.Plandatei().GetPlan(); },
              [&fenster] { return fenster.Plandatei().FileName; }, fenster.Optionen()) {
    setObjectName("DateiFunktionen");
  }
  TArchivierenModule modul;
};

}  // namespace

TArchivierenDialog::TArchivierenDialog(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 30120);
  setObjectName("ArchivierenDialog");
  setWindowTitle("Archivieren");
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName("Image1");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  h->addWidget(icon);
  auto* texte = new QVBoxLayout;
  texte->addWidget(new QLabel("Möchten Sie Vertretungsdaten, die älter sind als", this));
  edtDatum = new QDateEdit(this);
  edtDatum->setObjectName("edtDatum");
  edtDatum->setCalendarPopup(true);
  edtDatum->setDisplayFormat("dd.MM.yyyy");
  texte->addWidget(edtDatum, 0, Qt::AlignLeft);
  texte->addWidget(new QLabel("archivieren?", this));
  h->addLayout(texte, 1);
  v->addLayout(h);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnJa = new QPushButton("Ja", this);
  btnJa->setObjectName("btnJa");
  btnNein = new QPushButton("Nein", this);
  btnNein->setObjectName("btnNein");
  // Enter means "Nein", so a hasty key press archives nothing.
  btnNein->setDefault(true);
  buttons->addWidget(btnJa);
  buttons->addWidget(btnNein);
  v->addLayout(buttons);
  connect(btnJa, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNein, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtDatum, &QDateEdit::editingFinished, this, [this] { edtDatumValidate(); });
  FormActivate();
}

// Today is the starting value, although edtDatumValidate would not accept it as a newly entered
// date.
void TArchivierenDialog::FormActivate() {
  gueltig_ = archivHeute();
  const QSignalBlocker block(edtDatum);
  edtDatum->setDate(gueltig_);
}

void TArchivierenDialog::edtDatumValidate() {
  const QDate d = edtDatum->date();
  // An unchanged date passes without a beep, otherwise the initial today would be refused. If
  // today is the 10th, the 9th is accepted and remembered; a later entry of the 12th beeps and
  // goes back to the 9th.
  if (d == gueltig_) return;
  if (d < archivHeute()) {
    gueltig_ = d;
    return;
  }
  Services().Beep();
  const QSignalBlocker block(edtDatum);
  edtDatum->setDate(gueltig_);
}

bool ShowArchivierenDialog(TArchivierenModule& modul, QWidget* parent) {
  TArchivierenDialog dialog(parent);
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  // Checks once more, in case the dialog was closed before the edit reported its last entry.
  dialog.edtDatumValidate();
  const QDate d = dialog.edtDatum->date();
  return modul.Archivieren(zeitlib::EncodeDate(d.year(), d.month(), d.day()));
}

void InstallDateiFunktionen(TAppFenster& fenster) {
  auto* funktionen = new TDateiFunktionen(fenster);
  TArchivierenModule& modul = funktionen->modul;
  modul.AskArchivdatei = [&fenster]() -> std::optional<std::string> {
    const QString name = ui::askSaveFileName(
        &fenster, "Archivdatei", QString(),
        QStringLiteral("Archivdateien (*.tra)|*.tra|Alle Dateien (*.*)|*.*"));
    if (name.isEmpty()) return std::nullopt;
    std::string s = name.toStdString();
    // Only a dot after the last slash counts as an extension: "v1.2/archiv" gets ".tra",
    // "archiv.dat" stays. Without a slash rfind returns npos, and npos + 1 is 0, so the whole name
    // is searched.
    if (!s.ends_with(".tra") && s.find('.', s.rfind('/') + 1) == std::string::npos) s += ".tra";
    return s;
  };
  TVertretungsRahmen& rahmen = fenster.Rahmen();
  rahmen.ArchivFrage = [&fenster, &modul] {
    return modul.ArchivierenBeimStart(fenster.Sitzung().IsReadOnly(),
                                      [&] { return ShowArchivierenDialog(modul, &fenster); });
  };
  rahmen.ArchivAlles = [&fenster, &modul] {
    // The read-only test comes first, so such a session never reaches the module.
    return !fenster.Sitzung().IsReadOnly() && modul.Archivieren(ArchivAlleDaten);
  };
  // Exceptions end here as a message, so a failed extract does not break off the caller's work.
  rahmen.SchreibeExtrakt = [&fenster](const std::string& folder) {
    try {
      ExportPlanExtract(fenster.Plandatei().GetPlan(), folder);
    } catch (const std::exception& e) {
      // The plan itself was saved: this message must not say otherwise.
      ShowMessageFmt(kursplan::FehlerBox(), msg::ExtraktNachSpeichern,
                     JoinPath(folder, ExtraktDatei), e.what());
    }
  };
  // Returns nothing: a file that cannot be read raises EFremdDatei, which passes through to the
  // caller of the hook.
  rahmen.Import.Pln = [](Plan& plan, const std::string& file) { ConvertPlnFile(plan, file); };
  rahmen.Import.Gpu = [](Plan& plan, const std::string& file) {
    return ImportUntisDatei(plan, file);
  };
  fenster.RegisterBefehl("cmdExtrasArchivieren", [&fenster, &modul] {
    // Asked when the command runs, not when it is registered, so the session's present state
    // decides. The other windows are told only if something was archived.
    if (fenster.Sitzung().IsReadOnly()) return;
    if (ShowArchivierenDialog(modul, &fenster)) fenster.BroadcastPlanChange(&fenster);
  });
  fenster.UpdateMenus();
}

}  // namespace tessera::coverdesk
