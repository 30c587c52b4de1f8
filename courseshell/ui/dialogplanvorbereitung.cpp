/*
 * Shows a wizard of four pages that prepares a new plan, empty or with data taken over from an
 * existing one. The dialog is only the surface: form_ holds the choices, the current page and the
 * rules for which buttons are usable. Signals of the widgets write into form_, and ZeigeSeite()
 * and UpdateButtons() read the result back onto the screen. When form_.Weiter() reports the end,
 * the dialog closes, and ShowPlanvorbereitung brings the application window up to date.
 */
#include "courseshell/ui/dialogplanvorbereitung.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"

namespace tessera {

namespace {

inline constexpr int PlanvorbereitungHilfe = 88760;

// The indent of 22 pixels places an explanation under its radio button; the row with the file name
// uses the same margin.
QLabel* PvText(const char* text, QWidget* parent, bool einruecken = false) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  if (einruecken) l->setContentsMargins(22, 0, 0, 6);
  return l;
}

// Joining the group makes the choices of a page exclude each other. The connections in the
// constructor rely on this and listen to just one button of each pair.
QRadioButton* PvWahl(const char* text, const char* name, QWidget* parent, QButtonGroup* group) {
  auto* r = new QRadioButton(QString::fromUtf8(text), parent);
  r->setObjectName(name);
  group->addButton(r);
  return r;
}

}  // namespace

// Works on the session of app, which must outlive the dialog. The pages are built first, then the
// widgets are set from form_, and only then are the signals connected, so filling the widgets does
// not write back or refresh half-way.
TPlanvorbereitungDialog::TPlanvorbereitungDialog(coursedesk::TAppFenster& app, QWidget* parent)
    : QDialog(parent), app_(app), form_(app.Sitzung()) {
  setObjectName("PlanvorbereitungDialog");
  setWindowTitle("Planvorbereitungsassistent");
  ui::setDialogHelp(this, PlanvorbereitungHilfe);
  auto* main = new QVBoxLayout(this);
  // Pages are added in the order of form_.Seite, which ZeigeSeite() uses directly as the index;
  // moving a page here would show the wrong one.
  Seiten = new QStackedWidget(this);
  Seiten->setObjectName("Seiten");
  main->addWidget(Seiten, 1);

  // Page 0: empty plan or take-over.
  auto* s0 = new QWidget(Seiten);
  auto* l0 = new QVBoxLayout(s0);
  auto* g0 = new QButtonGroup(s0);
  l0->addWidget(PvText("Der Planvorbereitungsassistent leitet Sie zu den wesentlichen Schritten für die "
                       "Neuerstellung Ihres Plans beim Halbjahres- bzw. Schuljahreswechsel.", s0));
  l0->addWidget(PvText("Bitte wählen Sie und klicken Sie auf \"Weiter\", um fortzufahren.", s0));
  l0->addWidget(rbOhneUebernahme = PvWahl("Neuen Plan erstellen ohne Datenübernahme", "rbOhneUebernahme", s0, g0));
  l0->addWidget(PvText("Es wird ein neuer, leerer Plan erstellt, z.B. für Ihren ersten Plan oder wenn keine "
                       "Plandaten übernommen werden können.", s0, true));
  l0->addWidget(rbMitUebernahme = PvWahl("Neuen Plan erstellen und Daten übernehmen", "rbMitUebernahme", s0, g0));
  // Kept as a member, unlike the other texts, because UpdateButtons() enables and disables it
  // together with the file field.
  lblDatei = PvText("Geben Sie an, aus welchem Plan Sie die Daten übernehmen möchten:", s0, true);
  l0->addWidget(lblDatei);
  auto* datei = new QHBoxLayout;
  datei->setContentsMargins(22, 0, 0, 0);
  edtDatei = new QLineEdit(s0);
  edtDatei->setObjectName("edtDatei");
  btnDurchsuchen = Knopf(s0, "...", "btnDurchsuchen");
  btnDurchsuchen->setMaximumWidth(32);
  datei->addWidget(edtDatei, 1);
  datei->addWidget(btnDurchsuchen);
  l0->addLayout(datei);
  l0->addStretch(1);
  Seiten->addWidget(s0);

  // Page 1: new school year or change within the year.
  auto* s1 = new QWidget(Seiten);
  auto* l1 = new QVBoxLayout(s1);
  auto* g1 = new QButtonGroup(s1);
  l1->addWidget(PvText("Geben Sie an, ob es sich um einen Plan für das neue Schuljahr oder um einen Planwechsel "
                       "innerhalb des Schuljahres handelt.", s1));
  l1->addWidget(rbNeuesSchuljahr = PvWahl("Neues Schuljahr", "rbNeuesSchuljahr", s1, g1));
  l1->addWidget(PvText("Die Klassenkürzel werden von \"8a\" auf \"9a\" usw. umbenannt und die Klassen-IDs werden "
                       "gelöscht. Bitte kontrollieren Sie anschliessend die Klassenkürzel. ", s1, true));
  l1->addWidget(rbPlanwechsel = PvWahl("Planwechsel innerhalb des Schuljahres", "rbPlanwechsel", s1, g1));
  l1->addWidget(PvText("Es werden keine weiteren Änderungen an den Stammdaten vorgenommen.", s1, true));
  l1->addStretch(1);
  Seiten->addWidget(s1);

  // Page 2: courses and supervisions.
  auto* s2 = new QWidget(Seiten);
  auto* l2 = new QVBoxLayout(s2);
  auto* g2 = new QButtonGroup(s2);
  l2->addWidget(PvText("Wählen Sie, ob Sie die Unterrichtsverteilungen bzw. Pläne aller Klassen sowie die "
                       "Aufsichtspläne löschen oder beibehalten möchten.", s2));
  l2->addWidget(rbLoeschen = PvWahl("Unterrichtsverteilung und Aufsichten löschen", "rbLoeschen", s2, g2));
  l2->addWidget(PvText("Alle Veranstaltungen, alle Pläne und Aufsichtspläne werden gelöscht, damit Sie die neue "
                       "Unterrichtsverteilung eingeben können.", s2, true));
  l2->addWidget(rbBeibehalten = PvWahl("Unterrichtsverteilung und Aufsichten übernehmen", "rbBeibehalten", s2, g2));
  l2->addWidget(PvText("Veranstaltungen, Pläne und Aufsichten werden übernommen. Sie können Pläne und "
                       "Veranstaltungen ggf. einzeln im Planfenster löschen.", s2, true));
  l2->addStretch(1);
  l2->addWidget(PvText("In den Lehrer-Soll-Berechnungsschemata wird die Soll/Ist-Differenz als Schlüssel des Typs "
                       "\"D\" übernommen. Dazu müssen Sie einen Schlüssel dieses Typs im Stammdatenfenster auf der "
                       "Registerkarte \"Lehrer-Soll-Schlüssel\" eingetragen haben.", s2));
  Seiten->addWidget(s2);

  // Page 3: the first steps of the new plan.
  auto* s3 = new QWidget(Seiten);
  auto* l3 = new QVBoxLayout(s3);
  l3->addWidget(PvText("Bereiten Sie die Planerstellung für das neue Schuljahr mit Hilfe dieser Liste vor. Geben "
                       "Sie anschließend die Veranstaltungen ein und erstellen Sie dann die Pläne.", s3));
  auto* steps = new QGridLayout;
  // Column 1 takes all spare width, so the column of step numbers stays narrow.
  steps->setColumnStretch(1, 1);
  auto nummer = [s3](const char* n) {
    auto* l = new QLabel(n, s3);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    l->setMinimumWidth(28);
    return l;
  };
  // The number spans two rows, standing beside both the text and the button of its step. Step 3
  // has no button and needs one row.
  steps->addWidget(nummer("1"), 0, 0, 2, 1);
  steps->addWidget(PvText("Stellen Sie den Zeitrahmen ein.", s3), 0, 1);
  btnZeitrahmen = Knopf(s3, "Zeitrahmen &einstellen...", "btnZeitrahmen");
  steps->addWidget(btnZeitrahmen, 1, 1, Qt::AlignLeft);
  steps->addWidget(nummer("2"), 2, 0, 2, 1);
  steps->addWidget(PvText("Geben Sie dem neuen Plan einen Titel. Geben Sie wahlweise einen beliebigen Kommentar ein.",
                          s3),
                   2, 1);
  btnTitel = Knopf(s3, "&Titel und Kommentar eingeben...", "btnTitel");
  steps->addWidget(btnTitel, 3, 1, Qt::AlignLeft);
  steps->addWidget(nummer("3"), 4, 0);
  // Starts empty; ZeigeSeite() fetches the text from form_ at each page change.
  lblSchritt3 = PvText("", s3);
  lblSchritt3->setObjectName("lblSchritt3");
  steps->addWidget(lblSchritt3, 4, 1);
  steps->setVerticalSpacing(8);
  l3->addLayout(steps);
  l3->addStretch(1);
  l3->addWidget(PvText("Klicken Sie auf \"Fertig\", um das Stammdatenfenster aufzurufen. Anschliessend müssen Sie "
                       "die neuen Veranstaltungen im Planfenster eingeben. Danach können Sie per Automatik oder "
                       "manuell direkt im Planfenster die Stunden verplanen.", s3));
  Seiten->addWidget(s3);

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  btnZurueck = Knopf(this, "< Zurück", "btnZurueck");
  btnWeiter = Knopf(this, kursplan::Weiter, "btnWeiter");
  // Enter moves the wizard forward, and on the last page it finishes it, since the same button
  // then reads "Fertig".
  btnWeiter->setDefault(true);
  btnAbbrechen = Knopf(this, "Abbrechen", "btnAbbrechen");
  for (QPushButton* b : {btnZurueck, btnWeiter, btnAbbrechen}) knoepfe->addWidget(b);
  main->addLayout(knoepfe);

  AskFile = [this]() -> std::optional<std::string> {
    const QString file = ui::askOpenFileName(
        this, "Öffnen", edtDatei->text(), "Tessera-Plandateien (*.tsr)|*.tsr|Alle Dateien|*.*");
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  };

  // Each pair is set from one flag and its negation, so exactly one button of the pair is on.
  rbOhneUebernahme->setChecked(!form_.Uebernehmen);
  rbMitUebernahme->setChecked(form_.Uebernehmen);
  rbNeuesSchuljahr->setChecked(form_.Wahl.NeuesSchuljahr);
  rbPlanwechsel->setChecked(!form_.Wahl.NeuesSchuljahr);
  rbLoeschen->setChecked(form_.Wahl.Loeschen);
  rbBeibehalten->setChecked(!form_.Wahl.Loeschen);
  edtDatei->setText(q(form_.Datei));

  // Listening to one button is enough: choosing the other one switches this one off and arrives
  // here as false. The buttons are refreshed because this choice can change which of them are
  // usable.
  connect(rbMitUebernahme, &QRadioButton::toggled, this, [this](bool on) {
    form_.Uebernehmen = on;
    UpdateButtons();
  });
  connect(rbNeuesSchuljahr, &QRadioButton::toggled, this, [this](bool on) { form_.Wahl.NeuesSchuljahr = on; });
  connect(rbLoeschen, &QRadioButton::toggled, this, [this](bool on) { form_.Wahl.Loeschen = on; });
  // Also fires for setText, so a file picked with "..." reaches form_ by the same path as a typed
  // one.
  connect(edtDatei, &QLineEdit::textChanged, this, [this](const QString& t) {
    form_.Datei = t.toStdString();
    UpdateButtons();
  });
  connect(btnDurchsuchen, &QPushButton::clicked, this, [this] {
    if (auto file = AskFile()) edtDatei->setText(q(*file));
  });
  connect(btnZeitrahmen, &QPushButton::clicked, this, [this] { ShowZeitrahmen(app_, this); });
  connect(btnTitel, &QPushButton::clicked, this, [this] {
    // The caption is refreshed only when the dialog reports true.
    if (ShowEigenschaften(app_.Plandatei(), true, this)) app_.UpdateStatusCaption();
  });
  connect(btnWeiter, &QPushButton::clicked, this, &TPlanvorbereitungDialog::Weiter);
  connect(btnZurueck, &QPushButton::clicked, this, &TPlanvorbereitungDialog::Zurueck);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  form_.ZeigeStammdaten = [this] {
    // Shown once the wizard has closed and the views were refreshed.
    coursedesk::TAppFenster* app = &app_;
    // The call is queued with the application window as its context and captures the app pointer,
    // not this: the wizard is a local object in ShowPlanvorbereitung and may be gone when the call
    // runs. If the window itself is destroyed first, Qt drops the call.
    QMetaObject::invokeMethod(
        app, [app] { coursedesk::ShowStammdatenFenster(*app, app->formContainer); }, Qt::QueuedConnection);
  };
  // Has to come after all widgets exist, as it touches the page stack, the step text and the
  // buttons.
  ZeigeSeite();
  resize(560, 440);
}

// Asks form_ for every state and decides nothing itself. It must run after each change that can
// affect the answers, which are the take-over choice, the file name and the page.
void TPlanvorbereitungDialog::UpdateButtons() {
  lblDatei->setEnabled(form_.DateiEnabled());
  edtDatei->setEnabled(form_.DateiEnabled());
  btnDurchsuchen->setEnabled(form_.DateiEnabled());
  btnZurueck->setEnabled(form_.ZurueckEnabled());
  btnWeiter->setEnabled(form_.WeiterEnabled());
  btnWeiter->setText(form_.IstLetzteSeite() ? "&Fertig" : kursplan::Weiter);
}

// Brings the screen in line with form_.Seite, so whoever moves the page calls this afterwards.
void TPlanvorbereitungDialog::ZeigeSeite() {
  Seiten->setCurrentIndex(form_.Seite);
  lblSchritt3->setText(QString::fromUtf8(form_.Schritt3()));
  UpdateButtons();
}

void TPlanvorbereitungDialog::Weiter() {
  // True means that the wizard is finished, and the dialog closes as accepted. Otherwise the page
  // that form_ now names is shown.
  if (form_.Weiter()) {
    accept();
    return;
  }
  ZeigeSeite();
}

void TPlanvorbereitungDialog::Zurueck() {
  form_.Zurueck();
  ZeigeSeite();
}

namespace coursedesk {

void ShowPlanvorbereitung(TAppFenster& app) {
  {
    // The inner block destroys the dialog before the menu and the views are refreshed.
    TPlanvorbereitungDialog d(app, &app);
    ui::runModal(d);
  }
  // Runs however the wizard ended, because the time frame and title dialogs on the last page act
  // on the application before it is closed.
  app.fillMRUMenu();
  app.RefreshAll(&app);
}

}  // namespace coursedesk

}  // namespace tessera
