/*
 * Puts the planner's options into a tabbed dialog and takes them back out through a list of small
 * store functions. The constructor first reads all values into one options object, then builds
 * five pages from it; as a page creates a control, it sets the control from a field and appends to
 * store_ a function that copies the control's state back to that field. Werte() runs those
 * functions over a copy of the values first read, and accept() writes the result to the options
 * and the plan's properties. A control created without a store function would therefore show a
 * value but lose what the user changes. Cancelling takes the reject path, which writes nothing.
 */
#include "coverplanner/ui/optionendlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "coverplanner/meldungen.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/pluscontrols.h"
#include "foundation/ui/qtext.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"

namespace tessera::coverdesk {

namespace {

using W = TVertretungsOptionen;

// fileEdit() reads an empty result from this function or from chooseFolder() as "no choice made"
// and leaves its line edit alone.
QString chooseFile(QWidget* parent, const QString& current, const char* filter) {
  return ui::askOpenFileName(parent, msg::DateiOeffnen, current, QString::fromUtf8(filter));
}

QString chooseFolder(QWidget* parent, const QString& current) {
  return ui::askFolder(parent, msg::OrdnerWaehlen, current);
}

}  // namespace

// werte_ is filled in the initialiser list because the page builders called in the body read it
// for their controls' first state. store_ is declared after werte_ and is also ready by then, so
// the builders can append to it.
TVertretungsOptionenDialog::TVertretungsOptionenDialog(TOptLokal& optionen,
                                                       TEigenschaft& eigenschaft,
                                                       QWidget* parent)
    : QDialog(parent),
      optionen_(optionen),
      eigenschaft_(eigenschaft),
      werte_(W::Lesen(optionen, eigenschaft)) {
  setObjectName("VertretungsOptionenDialog");
  setWindowTitle("Optionen");
  ui::setHelpContext(this, HilfeOptionen);
  auto* v = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->addTab(allgemein(), "Allgemein");
  PageControl->addTab(termineintraege(), "Termineinträge");
  PageControl->addTab(einstellungen(), "Einstellungen");
  PageControl->addTab(vertretungsplan(), "Vertretungsplan");
  PageControl->addTab(autoUpdate(), "Auto-Update");
  v->addWidget(PageControl);
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  btnAbbrechen->setObjectName("btnAbbrechen");
  // The pointer names QDialog::accept, but the call is virtual and ends in this class's accept(),
  // which writes the values before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(buttons);
  // The toggled signal is connected only after bindCheck() has set the box, so the first state
  // never reaches the slot. This call brings the interval field in line with it; without it the
  // field would stay enabled beside an unticked box.
  cbtAutoSicherungClick();
  PageControl->setCurrentIndex(0);
}

// Ties a box to one bool of the options in both directions: the value goes in now and comes back
// when Werte() runs the stored function. The function keeps the bare pointer, so the box must live
// as long as the dialog; the callers make sure of that by creating it under one of the dialog's
// pages.
void TVertretungsOptionenDialog::bindCheck(QCheckBox* box, bool W::*field) {
  box->setChecked(werte_.*field);
  store_.push_back([box, field](W& w) { w.*field = box->isChecked(); });
}

// The range has to come before the value: a new QSpinBox allows 0 to 99 and would cut a larger
// value down to 99. A value outside the given range is clamped in the same way, so with {4, 72} a
// stored 2 appears as 4, and OK then writes 4 even if the user never touched the field.
void TVertretungsOptionenDialog::bindSpin(QSpinBox* spin, int32_t W::*field, TSpinBereich range) {
  spin->setRange(range.Min, range.Max);
  spin->setValue(werte_.*field);
  store_.push_back([spin, field](W& w) { w.*field = spin->value(); });
}

// The text goes back exactly as typed, untrimmed and without a check that a file or folder of that
// name exists; toStdString() yields UTF-8.
void TVertretungsOptionenDialog::bindEdit(QLineEdit* edit, std::string W::*field) {
  edit->setText(q(werte_.*field));
  store_.push_back([edit, field](W& w) { w.*field = edit->text().toStdString(); });
}

// Same pattern as the bind functions, but the button is created here too, since no caller needs a
// pointer to it. The option holds the colour as int32_t, so it is converted to TColor on the way
// in and back again in the store function.
QWidget* TVertretungsOptionenDialog::colourButton(const char* name, int32_t W::*field) {
  auto* btn = new TPlusColorBtn(this);
  btn->setObjectName(name);
  btn->setToolTip("Farbe einstellen");
  btn->SetSelectedColor(TColor(werte_.*field));
  store_.push_back([btn, field](W& w) { w.*field = int32_t(btn->SelectedColor()); });
  return btn;
}

// Builds a line edit with a "..." button and returns the container that holds both. The edit is
// passed by reference so that the caller's member points to it once the function returns. The
// binding is made on the edit alone, so a typed path and a chosen one are stored in the same way.
QWidget* TVertretungsOptionenDialog::fileEdit(QLineEdit*& edit, const char* name,
                                              std::string W::*field,
                                              std::function<QString(const QString&)> choose) {
  auto* box = new QWidget(this);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  edit = new QLineEdit(box);
  edit->setObjectName(name);
  bindEdit(edit, field);
  auto* button = new QToolButton(box);
  button->setText("...");
  // The slot captures this local copy of the pointer. The parameter edit is a reference to the
  // caller's member, and a slot that runs long after this function should not depend on what that
  // member holds by then.
  QLineEdit* e = edit;
  connect(button, &QToolButton::clicked, this, [e, choose] {
    const QString chosen = choose(e->text());
    // An empty answer must not wipe the path already entered.
    if (!chosen.isEmpty()) e->setText(chosen);
  });
  h->addWidget(edit, 1);
  h->addWidget(button);
  return box;
}

// The interval is stored even while its field is disabled, so switching automatic saving off and
// on again keeps the number of minutes.
QWidget* TVertretungsOptionenDialog::allgemein() {
  auto* page = new QWidget(this);
  auto* f = new QFormLayout(page);
  auto* auto_ = new QWidget(page);
  auto* h = new QHBoxLayout(auto_);
  h->setContentsMargins(0, 0, 0, 0);
  cbtAutoSicherung = new QCheckBox("&Automatische Sicherung der Daten nach ", auto_);
  cbtAutoSicherung->setObjectName("cbtAutoSicherung");
  speAutoIntervall = new QSpinBox(auto_);
  speAutoIntervall->setObjectName("speAutoIntervall");
  bindCheck(cbtAutoSicherung, &W::AutoSicherung);
  bindSpin(speAutoIntervall, &W::AutoIntervall, AutoIntervallBereich);
  // Connected after bindCheck(), and speAutoIntervall exists by now, which the slot needs.
  connect(cbtAutoSicherung, &QCheckBox::toggled, this, [this] { cbtAutoSicherungClick(); });
  h->addWidget(cbtAutoSicherung);
  h->addWidget(speAutoIntervall);
  h->addWidget(new QLabel("Minuten", auto_));
  h->addStretch();
  f->addRow(auto_);
  auto* backup = new QCheckBox("&Sicherungskopie (.BAK-Datei) der Datei anlegen", page);
  backup->setObjectName("cbtBackup");
  bindCheck(backup, &W::Backup);
  f->addRow(backup);
  // The filter string alternates label and pattern, separated by "|": first the plan files
  // (*.tsr), then all files.
  f->addRow("&Name der Startdatei",
            fileEdit(edtStartdatei, "edtStartdatei", &W::Startdatei, [this](const QString& c) {
              return chooseFile(this, c, "Tessera-Plandateien (*.tsr)|*.tsr|Alle Dateien|*.*");
            }));
  f->addRow("&Standardordner", fileEdit(edtStandardordner, "edtStandardordner", &W::Datenordner,
                                        [this](const QString& c) { return chooseFolder(this, c); }));
  f->addRow("&Druckformatdatei-Ordner",
            fileEdit(edtDruckformate, "edtDruckformate", &W::Druckformateordner,
                     [this](const QString& c) { return chooseFolder(this, c); }));
  auto* mru = new QWidget(page);
  auto* hm = new QHBoxLayout(mru);
  hm->setContentsMargins(0, 0, 0, 0);
  auto* spin = new QSpinBox(mru);
  spin->setObjectName("speMRUAnzahl");
  bindSpin(spin, &W::MRUDateienAnzahl, MRUBereich);
  hm->addWidget(new QLabel("Maximal", mru));
  hm->addWidget(spin);
  hm->addWidget(new QLabel("zuletzt benutzte Dateien im Menü \"Datei\" anzeigen", mru));
  hm->addStretch();
  f->addRow(mru);
  const std::pair<const char*, bool W::*> boxes[] = {
      {"&Willkommen-Fenster beim Programmstart anzeigen", &W::WillkommenFenster},
      {"&Hinweis bei Mehrfachaufruf im Netz anzeigen", &W::ShareWarning},
      {"&Zuletzt geöffnete Datei als Startdatei übernehmen", &W::LetzteDateiMerken}};
  // Runs parallel to boxes: entry i names the control for boxes[i]. The loop counts only boxes, so
  // a new box needs its name added here at the same position.
  const char* names[] = {"cbtWillkommen", "cbtShareWarning", "cbtLetzteDatei"};
  for (size_t i = 0; i < std::size(boxes); ++i) {
    auto* b = new QCheckBox(boxes[i].first, page);
    b->setObjectName(names[i]);
    bindCheck(b, boxes[i].second);
    f->addRow(b);
  }
  return page;
}

QWidget* TVertretungsOptionenDialog::termineintraege() {
  auto* page = new QWidget(this);
  auto* v = new QHBoxLayout(page);
  auto* farben = new QGroupBox("Farben", page);
  auto* f = new QFormLayout(farben);
  // One row per colour: label, object name and the field it edits. Another colour option needs
  // only a new line here, as colourButton() does the binding.
  const std::tuple<const char*, const char*, int32_t W::*> colours[] = {
      {"Text", "btnFarbeText", &W::Text},
      {"Gesetzte Positionen", "btnFarbeGesetzt", &W::Gesetzt},
      {"Gesperrte Positionen", "btnFarbeGesperrt", &W::Gesperrt},
      {"Gleiche Veranstaltung", "btnFarbeKorrespondierend", &W::Korrespondierend},
      {"Plancursor", "btnFarbeCursor", &W::Cursor},
      {"Mögliche Positionen", "btnFarbeMoeglich", &W::Moeglich},
      {"Vertretungsinfos", "btnFarbeVInfos", &W::VInfosFarbe},
      {"Übersichtseinträge", "btnFarbeUebersicht", &W::Uebersichtseintrag},
      {"N.N.-Angabe", "btnFarbeNN", &W::NN},
      {"Aufsichten", "btnFarbeAufsichten", &W::Aufsichten}};
  for (const auto& [text, name, field] : colours) f->addRow(text, colourButton(name, field));
  v->addWidget(farben);

  auto* rechts = new QWidget(page);
  auto* r = new QFormLayout(rechts);
  auto* quelle = new QComboBox(rechts);
  quelle->setObjectName("cbxTerminfarbe");
  // The position in the list is the stored value, so the order of these entries is part of the
  // saved format: 0 is no colour, 1 the subject's, up to 4 for the room's. New entries belong at
  // the end, and the clamp below must then grow with them.
  quelle->addItems({"keine Farbe anzeigen", "jeweilige Fachfarbe anzeigen",
                    "jeweilige Klassenfarbe anzeigen", "jeweilige Lehrerfarbe anzeigen",
                    "jeweilige Raumfarbe anzeigen"});
  // A stored number outside the list is moved to the nearest entry, for example 7 to 4. Since the
  // store function reads the index back, OK then saves the 4.
  quelle->setCurrentIndex(std::clamp(werte_.Terminfarbe, 0, 4));
  store_.push_back([quelle](W& w) { w.Terminfarbe = quelle->currentIndex(); });
  r->addRow("Farbe für Termine im Plan", quelle);
  auto* stil = new QComboBox(rechts);
  stil->setObjectName("cbxFarbanzeige");
  stil->addItems({"Streifen links", "Streifen mit Farbverlauf", "Hintergrundfarbe"});
  // Three entries, so the valid values are 0 to 2; as above, the index itself is what gets saved.
  stil->setCurrentIndex(std::clamp(werte_.Farbanzeige, 0, 2));
  store_.push_back([stil](W& w) { w.Farbanzeige = stil->currentIndex(); });
  r->addRow("Farbe anzeigen als", stil);
  const std::tuple<const char*, const char*, bool W::*> boxes[] = {
      {"&Lehrersymbole anzeigen", "cbtLehrersymbole", &W::Lehrersymbole},
      {"&Pausenaufsichten anzeigen", "cbtPausenaufsichten", &W::Pausenaufsichten},
      {"&Vertretungsinfos einblenden", "cbtVInfos", &W::VInfos},
      {"&Ggf. Textfarbe \"Weiß\" verwenden", "cbtKomplementfarbe", &W::UseTextComplementColor}};
  for (const auto& [text, name, field] : boxes) {
    auto* b = new QCheckBox(QString::fromUtf8(text), rechts);
    b->setObjectName(name);
    bindCheck(b, field);
    r->addRow(b);
  }
  auto* size = new QSpinBox(rechts);
  size->setObjectName("speSchriftgroesse");
  // The limits are written out here, while the other spin boxes use named ranges. They also keep a
  // font size of 0 from being saved.
  bindSpin(size, &W::PlanFontSize, {4, 72});
  r->addRow("S&chriftgröße:", size);
  v->addWidget(rechts, 1);
  return page;
}

QWidget* TVertretungsOptionenDialog::einstellungen() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* name = new QGroupBox("Lehrer-Langname", page);
  auto* nv = new QVBoxLayout(name);
  auto* group = new QButtonGroup(name);
  const char* arten[] = {"Nachname, Vorname (z.B. \"Kennedy, John F.\")",
                         "Nachname, Anfangsbuchstabe (z.B. \"Kennedy, J.\")",
                         "Nachname (z.B. \"Kennedy\")",
                         "Vorname Nachname (z.B. \"John F. Kennedy\")",
                         "Anfangsbuchstabe Nachname (z.B. \"J. Kennedy\")"};
  // The button's number serves as its id in the group and as the option's value, so the order of
  // arten must not change. If the stored value lies outside 0 to 4, no button is checked.
  for (int i = 0; i < 5; ++i) {
    auto* rb = new QRadioButton(arten[i], name);
    rb->setObjectName(QString("rbnLangname%1").arg(i));
    rb->setChecked(werte_.LehrerLangnameArt == i);
    group->addButton(rb, i);
    nv->addWidget(rb);
  }
  // checkedId() is -1 when no button is checked. The field is then left as it was read, so an
  // unknown value survives OK unless the user picks one of the five forms.
  store_.push_back([group](W& w) {
    if (group->checkedId() >= 0) w.LehrerLangnameArt = group->checkedId();
  });
  auto* anrede = new QCheckBox("Mit Anrede (z.B. \"Herr...\")", name);
  anrede->setObjectName("cbtAnrede");
  bindCheck(anrede, &W::Anrede);
  auto* titel = new QCheckBox("Mit Titel (z.B. \"Dr. ...\")", name);
  titel->setObjectName("cbtTitel");
  bindCheck(titel, &W::Titel);
  nv->addWidget(anrede);
  nv->addWidget(titel);
  v->addWidget(name);
  auto* sync = new QGroupBox("Aktualisieren", page);
  auto* sv = new QVBoxLayout(sync);
  auto* k5 = new QRadioButton("Mit Kestrel 5 aktualisieren", sync);
  k5->setObjectName("rbnKestrel5");
  auto* k6 = new QRadioButton("Mit Kestrel 6 aktualisieren", sync);
  k6->setObjectName("rbnKestrel6");
  (werte_.SyncKestrel5 ? k5 : k6)->setChecked(true);
  // Both buttons share a parent and so exclude each other. One bool is enough: k6 checked means k5
  // is not, and false is stored.
  store_.push_back([k5](W& w) { w.SyncKestrel5 = k5->isChecked(); });
  sv->addWidget(k5);
  sv->addWidget(k6);
  v->addWidget(sync);
  v->addStretch();
  return page;
}

QWidget* TVertretungsOptionenDialog::vertretungsplan() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* fenster = new QGroupBox("Änderungszeiträume-Fenster", page);
  auto* ff = new QFormLayout(fenster);
  auto* danach = new QSpinBox(fenster);
  danach->setObjectName("speTageDanach");
  bindSpin(danach, &W::TageDanach, TageDanachBereich);
  ff->addRow("Tage nach aktuellem Datum anzeigen", danach);
  auto* davor = new QSpinBox(fenster);
  davor->setObjectName("speTageDavor");
  bindSpin(davor, &W::TageDavor, TageDavorBereich);
  ff->addRow("Tage vor aktuellem Datum anzeigen", davor);
  v->addWidget(fenster);
  auto* farben = new QGroupBox("Farben", page);
  auto* cf = new QFormLayout(farben);
  cf->addRow("Positionsmarkierung", colourButton("btnFarbePosition", &W::Positionsmarkierung));
  cf->addRow("Anrechenstunden", colourButton("btnFarbeAnrechenstunden", &W::Terminmarkierung));
  cf->addRow("Lehrer-/Raumänderungen vollständig",
             colourButton("btnFarbeVollstaendig", &W::Vollstaendig));
  v->addWidget(farben);
  auto* erstellung = new QGroupBox("Vertretungserstellung-Fenster", page);
  auto* ef = new QFormLayout(erstellung);
  auto* vorziehbar = new QSpinBox(erstellung);
  vorziehbar->setObjectName("speTageVorziehbar");
  // One number serves both directions, before and after the date, as the label says.
  bindSpin(vorziehbar, &W::TageVorziehbar, TageVorziehbarBereich);
  ef->addRow("Tage vor und nach Datum für vorziehbare Lehrer berücksichtigen", vorziehbar);
  v->addWidget(erstellung);
  auto* archiv = new QGroupBox("Vertretungsarchivdatei", page);
  auto* af = new QFormLayout(archiv);
  af->addRow("Vertretungsarchivdatei",
             fileEdit(edtArchivdatei, "edtArchivdatei", &W::Archivdatei, [this](const QString& c) {
               return chooseFile(
                   this, c, "Tessera-Vertretungsarchivdateien (*.tra)|*.tra|Alle Dateien|*.*");
             }));
  auto* fragen = new QCheckBox("Beim Öffnen einer Datei nicht nach Archivieren fragen", archiv);
  fragen->setObjectName("cbtArchivierenNichtFragen");
  bindCheck(fragen, &W::ArchivierenNichtFragen);
  af->addRow(fragen);
  v->addWidget(archiv);
  v->addStretch();
  return page;
}

QWidget* TVertretungsOptionenDialog::autoUpdate() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* on = new QCheckBox("Auto-Update aktivieren", page);
  on->setObjectName("cbtAutoUpdate");
  bindCheck(on, &W::AutoUpdate);
  v->addWidget(on);
  v->addWidget(new QLabel("Pfad zur Update-Infodatei:", page));
  edtUpdatePackage = new QLineEdit(page);
  edtUpdatePackage->setObjectName("edtUpdatePackage");
  bindEdit(edtUpdatePackage, &W::AutoUpdatePackage);
  v->addWidget(edtUpdatePackage);
  btnUpdateDefault = new QPushButton("Standardangabe wiederherstellen", page);
  btnUpdateDefault->setObjectName("btnUpdateDefault");
  // The default is the installation's; without one there is nothing to restore.
  btnUpdateDefault->setEnabled(StandardUpdateInfo(TheRegistry()).has_value());
  // Clicking only fills the line edit; the default reaches the options through the edit's store
  // function when OK is pressed.
  connect(btnUpdateDefault, &QPushButton::clicked, this, [this] { btnUpdateDefaultClick(); });
  v->addWidget(btnUpdateDefault, 0, Qt::AlignLeft);
  v->addStretch();
  return page;
}

// Runs once from the constructor and then at each toggle. It changes only whether the interval can
// be edited, not its value.
void TVertretungsOptionenDialog::cbtAutoSicherungClick() {
  speAutoIntervall->setEnabled(cbtAutoSicherung->isChecked());
}

// Looks the default up again instead of keeping the result from when the page was built. If there
// is none by now, the text stays as it is.
void TVertretungsOptionenDialog::btnUpdateDefaultClick() {
  if (auto location = StandardUpdateInfo(TheRegistry())) edtUpdatePackage->setText(q(*location));
}

// Can be called while the dialog is open, as it changes neither the controls nor werte_. The order
// of the store functions does not matter, because each one writes a different field.
TVertretungsOptionen TVertretungsOptionenDialog::Werte() const {
  TVertretungsOptionen w = werte_;
  for (const auto& store : store_) store(w);
  return w;
}

// The write comes before QDialog::accept(), so when runModal() returns Accepted the caller already
// finds the new values in both objects.
void TVertretungsOptionenDialog::accept() {
  Werte().Schreiben(optionen_, eigenschaft_);
  QDialog::accept();
}

// Both objects are held by reference in the dialog and must outlive this call. On false neither
// has been written by the dialog.
bool ShowVertretungsOptionen(TOptLokal& optionen, TEigenschaft& eigenschaft, QWidget* parent) {
  TVertretungsOptionenDialog dialog(optionen, eigenschaft, parent);
  return ui::runModal(dialog) == QDialog::Accepted;
}

}  // namespace tessera::coverdesk
