/*
 * Builds the tabbed options dialog and the small font editor it opens. The constructor reads the
 * settings once through LeseOptionen into werte_ and fills the widgets from that copy. From then
 * on the values live in two places: texts, check boxes and numbers stay in their widgets, while
 * fonts and colours are changed directly in werte_, because a button holds no value of its own.
 * Werte() joins both halves, and done() hands the result to SchreibeOptionen on OK. The file,
 * colour and font dialogs are reached through the Ask functions, which are looked up at each
 * click.
 */
#include "courseshell/ui/dialogoptionen.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/eigenschaften.h"

namespace tessera {

namespace {

// Colours are kept as plain int in the options; this is the way to the screen, and fromQColor in
// FarbeWaehlen is the way back.
QColor AlsFarbe(int colour) { return toQColor(static_cast<TColor>(colour)); }

// The font's colour is left out because a QFont has none; callers that show it set it separately
// through a style sheet.
QFont AlsFont(const TOptFont& f) {
  QFont font(q(f.Name), f.Groesse);
  font.setBold(f.Fett);
  font.setItalic(f.Kursiv);
  font.setUnderline(f.Unterstrichen);
  font.setStrikeOut(f.Durchgestrichen);
  return font;
}

// A cancelled colour dialog gives an invalid QColor. It becomes nullopt, so no colour number has
// to stand for "cancelled" and the caller keeps its old value.
std::optional<int> FarbeWaehlen(QWidget* parent, int start) {
  const QColor c = QColorDialog::getColor(AlsFarbe(start), parent);
  if (!c.isValid()) return std::nullopt;
  return static_cast<int>(fromQColor(c));
}

// Word wrap lets the long hints break into lines; without it one sentence would force the whole
// dialog to its width.
QLabel* Hinweis(const char* text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

}  // namespace

// Works on its own copy of the font, so the caller's font stays untouched until Schrift() is
// fetched. Name and size live in the widgets and the colour in font_. Bold, italic, underline and
// strike-out have no control here and pass through unchanged.
TSchriftartDlg::TSchriftartDlg(const TOptFont& font, QWidget* parent) : QDialog(parent), font_(font) {
  ui::setHelpContext(this, 88701);
  setObjectName("SchriftartDlg");
  setWindowTitle("Schriftart");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cbxName = new QFontComboBox(this);
  cbxName->setObjectName("cbxName");
  cbxName->setCurrentFont(AlsFont(font));
  // The box itself is drawn in the font as it was handed in, which previews the style;
  // setCurrentFont above only selects the family in the list.
  cbxName->setFont(AlsFont(font));
  edtGroesse = new QSpinBox(this);
  edtGroesse->setObjectName("edtGroesse");
  edtGroesse->setRange(6, 9);
  // A stored size outside the range is shown at the nearest limit and comes back that way on OK:
  // 12 turns into 9, 4 turns into 6.
  edtGroesse->setValue(std::clamp(font.Groesse, 6, 9));
  btnFarbe = Knopf(this, "", "btnFarbe");
  btnFarbe->setFixedWidth(60);
  // Reads font_.Farbe when called, not when created, so the same lambda paints the first colour
  // and every later one. The click handler below takes a copy of it, since the local one ends with
  // the constructor.
  auto paint = [this] {
    btnFarbe->setStyleSheet(QString("background-color: %1").arg(AlsFarbe(font_.Farbe).name()));
  };
  paint();
  form->addRow("Schriftart:", cbxName);
  form->addRow("Größe:", edtGroesse);
  form->addRow("Farbe:", btnFarbe);
  layout->addLayout(form);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  // Assigned to a member and not called directly by the handler, so a function put in its place
  // after construction is used at the next click.
  AskColor = [this](int start) { return FarbeWaehlen(this, start); };
  connect(btnFarbe, &QPushButton::clicked, this, [this, paint] {
    if (auto c = AskColor(font_.Farbe)) {
      font_.Farbe = *c;
      paint();
    }
  });
}

// Starts from font_ to keep the colour and the style flags, then lays the name and size from the
// widgets over it.
TOptFont TSchriftartDlg::Schrift() const {
  TOptFont f = font_;
  f.Name = cbxName->currentFont().family().toStdString();
  f.Groesse = edtGroesse->value();
  return f;
}

bool ShowSchriftart(TOptFont& font, QWidget* parent) {
  TSchriftartDlg d(font, parent);
  // Any way of closing other than OK leaves the caller's font as it was. The widgets still exist
  // after the modal run, so Schrift() can read them until d goes out of scope.
  if (ui::runModal(d) != QDialog::Accepted) return false;
  font = d.Schrift();
  return true;
}

// Keeps references to optionen and e and writes to them only in done(), so both must outlive the
// dialog. The pages are built one after another with the local helpers, each widget starting with
// its value from werte_.
TOptionenDialog::TOptionenDialog(TOptLokal& optionen, TEigenschaft& e, QWidget* parent)
    : QDialog(parent), optionen_(optionen), e_(e), werte_(LeseOptionen(optionen, e)) {
  ui::setHelpContext(this, 88700);
  setObjectName("OptionenDialog");
  setWindowTitle("Optionen");
  AskColor = [this](int start) { return FarbeWaehlen(this, start); };
  AskFont = [this](TOptFont& f) { return ShowSchriftart(f, this); };
  AskFile = [this](const QString& filter) -> std::optional<std::string> {
    const QString f = ui::askOpenFileName(this, "Öffnen", {}, filter);
    // An empty name means the file dialog was cancelled; nullopt then keeps the text already in
    // the field.
    if (f.isEmpty()) return std::nullopt;
    return f.toStdString();
  };
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl);
  auto check = [](const char* text, const char* name, bool on, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
  };
  // The range has to be set before the value, because a spin box cuts the value to the range it
  // has at that moment and starts with 0 to 99: an interval of 120 set first would end up as 99. A
  // stored value outside the range is likewise cut to the nearest limit, and Werte() then returns
  // that limit.
  auto spin = [](const char* name, int min, int max, int value, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
  };
  // Puts a field and its "..." button in one row. The field must already exist, as its pointer is
  // copied into the handler. With nameOnly the chosen path goes through SkriptDateiname before it
  // is shown; otherwise it is taken whole.
  auto browse = [this](QLineEdit* edit, const QString& filter, bool nameOnly, QWidget* parent) {
    auto* row = new QHBoxLayout;
    auto* b = new QPushButton("...", parent);
    b->setFixedWidth(32);
    row->addWidget(edit, 1);
    row->addWidget(b);
    // The lambda captures by value because it runs long after the constructor and its parameters
    // are gone.
    connect(b, &QPushButton::clicked, this, [this, edit, filter, nameOnly] {
      if (auto f = AskFile(filter)) edit->setText(q(nameOnly ? SkriptDateiname(*f) : *f));
    });
    return row;
  };
  // Another name for werte_, used for the starting values only. The handlers go through the
  // member, since w ends with the constructor.
  const TOptionenWerte& w = werte_;

  // Allgemein
  auto* allgemein = new QWidget(PageControl);
  auto* al = new QVBoxLayout(allgemein);
  auto* arbeit = new QGroupBox("Arbeitsumgebung", allgemein);
  auto* arl = new QVBoxLayout(arbeit);
  auto* startLabel = new QLabel("&Name der Startdatei", arbeit);
  arl->addWidget(startLabel);
  edtStartdatei = new QLineEdit(q(w.Startdatei), arbeit);
  edtStartdatei->setObjectName("edtStartdatei");
  // The buddy makes the & in the label work: Alt+N moves the focus to the field.
  startLabel->setBuddy(edtStartdatei);
  arl->addLayout(browse(edtStartdatei, "Tessera-Plandateien (*.tsr);;Alle Dateien (*.*)", false, arbeit));
  cbxLetzteDatei = check("&Zuletzt geöffnete Datei als Startdatei übernehmen", "cbxLetzteDatei", w.LetzteDateiMerken, arbeit);
  cbxWillkommen = check("&Willkommen-Fenster beim Programmstart anzeigen", "cbxWillkommen", w.WillkommenFenster, arbeit);
  cbxShareWarning = check("&Hinweis bei Mehrfachaufruf im Netz anzeigen", "cbxShareWarning", w.ShareWarning, arbeit);
  for (QWidget* c : {static_cast<QWidget*>(cbxLetzteDatei), static_cast<QWidget*>(cbxWillkommen),
                     static_cast<QWidget*>(cbxShareWarning)})
    arl->addWidget(c);
  al->addWidget(arbeit);
  auto* sicherung = new QGroupBox("Datensicherung", allgemein);
  auto* sl = new QVBoxLayout(sicherung);
  cbxBackup = check("&Sicherungskopie (.BAK-Datei) der Datei anlegen", "cbxBackup", w.Backup, sicherung);
  sl->addWidget(cbxBackup);
  auto* auto_ = new QHBoxLayout;
  cbxAutoSicherung = check("&Automatische Sicherung der Daten nach ", "cbxAutoSicherung", w.AutoSicherung, sicherung);
  // The unit is minutes, so the upper limit of 1440 is one full day (24 * 60).
  edtAutoSicherung = spin("edtAutoSicherung", 1, 1440, w.AutoIntervall, sicherung);
  // The first state is set by hand because the box was already checked before the connection below
  // existed, so no toggled signal reaches the field for it.
  edtAutoSicherung->setEnabled(w.AutoSicherung);
  connect(cbxAutoSicherung, &QCheckBox::toggled, edtAutoSicherung, &QWidget::setEnabled);
  auto_->addWidget(cbxAutoSicherung);
  auto_->addWidget(edtAutoSicherung);
  auto_->addWidget(new QLabel("Minuten", sicherung));
  auto_->addStretch(1);
  sl->addLayout(auto_);
  al->addWidget(sicherung);
  auto* mru = new QHBoxLayout;
  edtMRUDateien = spin("edtMRUDateien", 0, 9, w.MRUDateienAnzahl, allgemein);
  mru->addWidget(edtMRUDateien);
  mru->addWidget(new QLabel("zuletzt benutzte Dateien im Menü \"Datei\" anzeigen", allgemein));
  mru->addStretch(1);
  al->addLayout(mru);
  al->addStretch(1);
  PageControl->addTab(allgemein, "Allgemein");

  // Ansicht
  auto* ansicht = new QWidget(PageControl);
  auto* anl = new QVBoxLayout(ansicht);
  auto* stamm = new QGroupBox("Stammdatenfenster", ansicht);
  (new QVBoxLayout(stamm))->addWidget(cbxGrossKlein = check("&Bei Kürzeleingabe Groß-/Kleinschreibung beachten",
                                                            "cbxGrossKlein", w.GrossKleinschreibung, stamm));
  anl->addWidget(stamm);
  auto* schueler = new QGroupBox("Schülerfenster", ansicht);
  auto* schl = new QHBoxLayout(schueler);
  auto* mindestens = new QLabel("&Mindestens", schueler);
  schl->addWidget(mindestens);
  schl->addWidget(edtKursSpalten = spin("edtKursSpalten", 1, 99, w.KursSpaltenMin, schueler));
  // Can only follow once the field exists; the label is created first so that it stands to the
  // left of it.
  mindestens->setBuddy(edtKursSpalten);
  schl->addWidget(new QLabel("Kursspalten anzeigen", schueler));
  schl->addStretch(1);
  anl->addWidget(schueler);
  auto* beide = new QGroupBox("Stammdatenfenster und Schülerfenster", ansicht);
  (new QVBoxLayout(beide))->addWidget(cbxImmerEditierbar = check("&Immer im Editiermodus", "cbxImmerEditierbar",
                                                                 w.ImmerEditierbar, beide));
  anl->addWidget(beide);
  anl->addWidget(cbxNurOberstufe = check("Nur Oberstufenjahrgänge (Stufen 11, 12, 13) in Symbolleiste anzeigen",
                                         "cbxNurOberstufe", w.NurOberstufe, ansicht));
  anl->addStretch(1);
  PageControl->addTab(ansicht, "Ansicht");

  // Darstellung
  auto* darstellung = new QWidget(PageControl);
  auto* dl = new QVBoxLayout(darstellung);
  auto* status = new QGroupBox("Fachstatus", darstellung);
  auto* stl = new QFormLayout(status);
  // Only creates the button. The sample text "abc" shows the font that zeigeFont applies, and the
  // caller connects the click, because each button edits a different font.
  auto fontButton = [this](QWidget* parent, const char* name) {
    auto* b = new QPushButton("abc", parent);
    b->setObjectName(name);
    b->setToolTip("Schrift einstellen");
    b->setFixedWidth(60);
    return b;
  };
  // The five rows are numbered from 1 in the object names, so index 0 is edtFachstatus1 with
  // btnFachstatusFont1.
  for (size_t i = 0; i < 5; ++i) {
    auto* row = new QHBoxLayout;
    edtFachstatus[i] = new QLineEdit(q(w.Fachstatus[i].Kuerzel), status);
    edtFachstatus[i]->setObjectName(q("edtFachstatus" + std::to_string(i + 1)));
    // The temporary string lives until the end of this statement, which is long enough, as
    // setObjectName makes its own QString from the pointer during the call.
    btnFachstatusFont[i] = fontButton(status, ("btnFachstatusFont" + std::to_string(i + 1)).c_str());
    zeigeFont(btnFachstatusFont[i], w.Fachstatus[i].Font);
    row->addWidget(edtFachstatus[i]);
    row->addWidget(btnFachstatusFont[i]);
    stl->addRow("Kürzel", row);
    // i is copied, so each handler keeps its own row. AskFont changes the font inside werte_ in
    // place and its true result only says that the button must be redrawn.
    connect(btnFachstatusFont[i], &QPushButton::clicked, this, [this, i] {
      if (AskFont(werte_.Fachstatus[i].Font)) zeigeFont(btnFachstatusFont[i], werte_.Fachstatus[i].Font);
    });
  }
  dl->addWidget(status);
  auto* plan = new QGroupBox("Stundenplan", darstellung);
  auto* pl = new QHBoxLayout(plan);
  // The member pointer names the colour in werte_ that the button edits, so one handler serves all
  // colour buttons. It captures the local b because the button's member variable is assigned only
  // after this lambda has returned.
  auto colourButton = [this](const char* text, const char* name, int TOptionenWerte::*field, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip("Farbe einstellen");
    zeigeFarbe(b, werte_.*field);
    connect(b, &QPushButton::clicked, this, [this, b, field] {
      // The current colour is offered as the starting one. On cancel neither werte_ nor the swatch
      // changes.
      if (auto c = AskColor(werte_.*field)) {
        werte_.*field = *c;
        zeigeFarbe(b, *c);
      }
    });
    return b;
  };
  pl->addWidget(btnText = colourButton("Text", "btnText", &TOptionenWerte::FarbeText, plan));
  pl->addWidget(btnGesetzt = colourButton("Gesetzte Stunden", "btnGesetzt", &TOptionenWerte::FarbeGesetzt, plan));
  pl->addWidget(btnGesperrt = colourButton("Gesperrte Stunden", "btnGesperrt", &TOptionenWerte::FarbeGesperrt, plan));
  pl->addWidget(btnKorrespondierend =
                    colourButton("Korrespondierende Stunden", "btnKorrespondierend", &TOptionenWerte::FarbeKorrespondierend, plan));
  dl->addWidget(plan);
  auto* verschiedenes = new QGroupBox("Verschiedenes", darstellung);
  auto* vl = new QFormLayout(verschiedenes);
  vl->addRow(btnBlockungsmatrix = colourButton("Block-Matrix-Markierung", "btnBlockungsmatrix",
                                               &TOptionenWerte::FarbeBlockungsmatrix, verschiedenes));
  // These two fonts are separate fields and not an array, so each gets its own handler below,
  // built like those of the subject states.
  btnJahrgangsuebergreifend = fontButton(verschiedenes, "btnJahrgangsuebergreifend");
  btnSpezielle = fontButton(verschiedenes, "btnSpezielle");
  zeigeFont(btnJahrgangsuebergreifend, w.Jahrgangsuebergreifend);
  zeigeFont(btnSpezielle, w.Spezielle);
  vl->addRow("Jahrgangsübergreifende Blockungen", btnJahrgangsuebergreifend);
  vl->addRow("Spezielle Unterrichtsarten", btnSpezielle);
  connect(btnJahrgangsuebergreifend, &QPushButton::clicked, this, [this] {
    if (AskFont(werte_.Jahrgangsuebergreifend)) zeigeFont(btnJahrgangsuebergreifend, werte_.Jahrgangsuebergreifend);
  });
  connect(btnSpezielle, &QPushButton::clicked, this, [this] {
    if (AskFont(werte_.Spezielle)) zeigeFont(btnSpezielle, werte_.Spezielle);
  });
  auto* weite = new QHBoxLayout;
  weite->addWidget(edtSpaltenweite = spin("edtSpaltenweite", 0, 1000, w.FachSpaltenweite, verschiedenes));
  weite->addWidget(new QLabel("Pixel", verschiedenes));
  weite->addStretch(1);
  vl->addRow("Schülerfenster Fach-Spaltenweite", weite);
  dl->addWidget(verschiedenes);
  dl->addStretch(1);
  PageControl->addTab(darstellung, "Darstellung");

  // Fachwahlüberprüfung
  auto* fachwahl = new QWidget(PageControl);
  auto* fl = new QVBoxLayout(fachwahl);
  fl->addWidget(Hinweis("Geben Sie für jede Jahrgangsstufe eine Skriptdatei ein. Das Skript enthält die jeweilige "
                        "Fachwahlüberprüfung.", fachwahl));
  auto* skripte = new QGroupBox("Skriptdateien", fachwahl);
  auto* skl = new QFormLayout(skripte);
  // Index and year differ by 11: the scripts 0, 1 and 2 belong to the years 11, 12 and 13, in the
  // object name as well as in the row label.
  for (size_t i = 0; i < 3; ++i) {
    edtSkript[i] = new QLineEdit(q(w.Skripte[i]), skripte);
    edtSkript[i]->setObjectName(q("edtSkript" + std::to_string(11 + i)));
    skl->addRow(q("Jahrgangsstufe " + std::to_string(11 + i)),
                browse(edtSkript[i], "Tessera-Skriptdateien (*.dws *.lua);;Alle Dateien (*.*)", true, skripte));
  }
  fl->addWidget(skripte);
  fl->addWidget(Hinweis("WICHTIG: Sie müssen für die Jahrgänge 11, 12, 13 im Stammdatenfenster bei \"Stufe\" 11, 12 "
                        "bzw. 13 eingeben, damit die Skripte korrekt zugeordnet werden können.", fachwahl));
  fl->addStretch(1);
  PageControl->addTab(fachwahl, "Fachwahlüberprüfung");

  // Extras
  auto* extras = new QWidget(PageControl);
  auto* el = new QVBoxLayout(extras);
  auto* akt = new QGroupBox("Aktualisieren", extras);
  auto* akl = new QVBoxLayout(akt);
  akl->addWidget(Hinweis("Wählen Sie, mit welcher Kestrel Version bei \"Extras|Aktualisieren...\" aktualisiert werden "
                         "soll.", akt));
  cbxKestrel = new QComboBox(akt);
  cbxKestrel->setObjectName("cbxKestrel");
  cbxKestrel->addItems({"Mit Kestrel 5 aktualisieren", "Mit Kestrel 6 aktualisieren"});
  // The position in the list carries the meaning: index 0 is Kestrel5 set, index 1 is not set.
  // Werte() reads it back the same way, so the order of the two entries must not change on its
  // own.
  cbxKestrel->setCurrentIndex(w.Kestrel5 ? 0 : 1);
  akl->addWidget(cbxKestrel);
  el->addWidget(akt);
  auto* merkmal = new QGroupBox("Merkmal", extras);
  auto* ml = new QVBoxLayout(merkmal);
  ml->addWidget(Hinweis("Sie können hier festlegen, dass der Inhalt der Spalte \"Merkmale\" des Kurses automatisch in "
                        "die Spalte \"Merkmal\" in der Schüler-Fachwahl übernommen wird.", merkmal));
  ml->addWidget(cbxMerkmal = check("In Schüler-Fachwahl Spalte \"Merkmal\" die Merkmale des Kurses übernehmen",
                                   "cbxMerkmal", w.MerkmalUebernehmen, merkmal));
  el->addWidget(merkmal);
  el->addStretch(1);
  PageControl->addTab(extras, "Extras");

  // Auto-Update
  auto* update = new QWidget(PageControl);
  auto* ul = new QVBoxLayout(update);
  ul->addWidget(Hinweis("Mit Hilfe des Auto-Update-Mechanismus können Sie Tessera so einrichten, dass bei jedem Start "
                        "automatisch geprüft wird, ob ein neueres Update-Paket im Netz vorhanden ist.", update));
  ul->addWidget(Hinweis("Um den Auto-Update-Mechanismus zu aktivieren, müssen Sie die Option \"Auto-Update "
                        "aktivieren\" markieren und die Update-Infodatei im Netz auswählen.", update));
  ul->addWidget(cbxAutoUpdate = check("Auto-Update aktivieren", "cbxAutoUpdate", w.AutoUpdate, update));
  ul->addWidget(new QLabel("Pfad zur Update-Infodatei:", update));
  edtUpdatePaket = new QLineEdit(q(w.AutoUpdatePackage), update);
  edtUpdatePaket->setObjectName("edtUpdatePaket");
  ul->addLayout(browse(edtUpdatePaket, "Update-Pakete (*.udc);;Alle Dateien (*.*)", false, update));
  auto* standard = Knopf(update, "Standardangabe wiederherstellen", "btnStandard");
  // Taken from optionen and copied into the handler, so the button brings back the value present
  // when the dialog was opened, whatever has been typed since.
  const std::string vorgabe = optionen.AutoUpdatePackage;
  connect(standard, &QPushButton::clicked, this, [this, vorgabe] { edtUpdatePaket->setText(q(vorgabe)); });
  ul->addWidget(standard, 0, Qt::AlignLeft);
  ul->addStretch(1);
  PageControl->addTab(update, "Auto-Update");

  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  PageControl->setCurrentIndex(0);
  resize(600, 500);
}

// Font and colour go separate ways because QFont has no colour. Each call replaces the button's
// whole style sheet, so nothing else may be kept in it.
void TOptionenDialog::zeigeFont(QPushButton* b, const TOptFont& f) {
  b->setFont(AlsFont(f));
  b->setStyleSheet(QString("color: %1").arg(AlsFarbe(f.Farbe).name()));
}

// Shows the colour as a small square icon, which leaves the button's caption and its style as they
// are.
void TOptionenDialog::zeigeFarbe(QPushButton* b, int colour) {
  QPixmap swatch(14, 14);
  swatch.fill(AlsFarbe(colour));
  b->setIcon(QIcon(swatch));
}

// Starts from werte_, which brings the current fonts and colours, and overwrites everything that
// has an input widget. A new widget needs a line here too, otherwise its value stays as read when
// the dialog opened. Nothing is stored, so it may be called at any time.
TOptionenWerte TOptionenDialog::Werte() const {
  TOptionenWerte w = werte_;
  w.Startdatei = edtStartdatei->text().toStdString();
  w.LetzteDateiMerken = cbxLetzteDatei->isChecked();
  w.WillkommenFenster = cbxWillkommen->isChecked();
  w.ShareWarning = cbxShareWarning->isChecked();
  w.Backup = cbxBackup->isChecked();
  w.AutoSicherung = cbxAutoSicherung->isChecked();
  // Read even when the field is disabled, so the interval is not lost when automatic saving is
  // switched off.
  w.AutoIntervall = edtAutoSicherung->value();
  w.MRUDateienAnzahl = edtMRUDateien->value();
  w.GrossKleinschreibung = cbxGrossKlein->isChecked();
  w.KursSpaltenMin = edtKursSpalten->value();
  w.ImmerEditierbar = cbxImmerEditierbar->isChecked();
  w.NurOberstufe = cbxNurOberstufe->isChecked();
  // Only the short name comes from the field; the Font beside it was already changed in werte_ by
  // its button.
  for (size_t i = 0; i < 5; ++i) w.Fachstatus[i].Kuerzel = edtFachstatus[i]->text().toStdString();
  w.FachSpaltenweite = edtSpaltenweite->value();
  for (size_t i = 0; i < 3; ++i) w.Skripte[i] = edtSkript[i]->text().toStdString();
  w.Kestrel5 = cbxKestrel->currentIndex() == 0;
  w.MerkmalUebernehmen = cbxMerkmal->isChecked();
  w.AutoUpdate = cbxAutoUpdate->isChecked();
  w.AutoUpdatePackage = edtUpdatePaket->text().toStdString();
  return w;
}

// OK, Cancel and Escape all end here, because accept() and reject() both call done(), so the check
// cannot be bypassed by another way of closing. The result is tested first, and && then skips
// SchreibeOptionen for anything but OK.
void TOptionenDialog::done(int result) {
  // A refused value keeps the dialog open; Cancel writes nothing.
  if (result == QDialog::Accepted && !SchreibeOptionen(Werte(), optionen_, e_)) return;
  QDialog::done(result);
}

}  // namespace tessera
