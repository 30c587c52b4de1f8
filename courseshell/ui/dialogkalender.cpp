/*
 * Shows the plan's school calendar on a year view and lets the user add, edit, delete or load free
 * periods and recolour the legend. The command buttons take the selected days from YearPlanner
 * where they need them, leave the calendar work to form_ and then call Zeichnen() to repaint and
 * re-evaluate the buttons. Editing one period goes through form_.Bearbeiten to a second dialog
 * with its own form. ShowKalender ties all this to the host's plan and stores the legend colours
 * in its options.
 */
#include "courseshell/ui/dialogkalender.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "courseshell/ui/planerhost.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/qdatum.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/filedialogs.h"
#include "gridcontrols/ui/jahresansicht.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {


QDateEdit* kalenderDateEdit(QWidget* parent, const char* name, TDateTime value) {
  auto* d = new QDateEdit(AlsQDate(value), parent);
  d->setObjectName(name);
  d->setCalendarPopup(true);
  d->setDisplayFormat("dd.MM.yyyy");
  return d;
}

QLineEdit* kalenderEdit(QWidget* parent, const char* name, const std::string& text) {
  auto* e = new QLineEdit(QString::fromStdString(text), parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

// The edit dialog.

TKalenderBearbeitenDialog::TKalenderBearbeitenDialog(TFreizeit& period, const TEigenschaft& e, bool neu,
                                                     QWidget* parent)
    : QDialog(parent), form_(period, e) {
  setObjectName("KalenderBearbeitenDialog");
  setWindowTitle("Kalender bearbeiten");
  ui::setHelpContext(this, HilfeKalenderBearbeiten);
  (void)neu;
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  edtVonDatum = kalenderDateEdit(this, "edtVonDatum", form_.VonDatum);
  edtBisDatum = kalenderDateEdit(this, "edtBisDatum", form_.BisDatum);
  edtVonStunde = kalenderEdit(this, "edtVonStunde", form_.VonStunde);
  edtBisStunde = kalenderEdit(this, "edtBisStunde", form_.BisStunde);
  edtBemerkung = kalenderEdit(this, "edtBemerkung", form_.Bemerkung);
  cbxArt = new QComboBox(this);
  cbxArt->setObjectName("cbxArt");
  for (const char* name : KalenderArtNamen) cbxArt->addItem(name);
  // The rows were added in the order of KalenderArtNamen, so the row number and ArtIndex can be
  // exchanged directly.
  cbxArt->setCurrentIndex(form_.ArtIndex);
  fields->addRow("&Von Datum", edtVonDatum);
  fields->addRow("&Bis Datum", edtBisDatum);
  fields->addRow("V&on Stunde", edtVonStunde);
  fields->addRow("B&is Stunde", edtBisStunde);
  fields->addRow("Be&merkung", edtBemerkung);
  fields->addRow("&Art", cbxArt);
  layout->addLayout(fields);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Uebernehmen();
    accept();
  });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(340, sizeHint().height());
}

// form_ does not see the widgets, so all six fields have to be copied into it before form_.OK()
// works on them.
void TKalenderBearbeitenDialog::Uebernehmen() {
  form_.VonDatum = AlsDatum(edtVonDatum->date());
  form_.BisDatum = AlsDatum(edtBisDatum->date());
  form_.VonStunde = edtVonStunde->text().toStdString();
  form_.BisStunde = edtBisStunde->text().toStdString();
  form_.Bemerkung = edtBemerkung->text().toStdString();
  form_.ArtIndex = cbxArt->currentIndex();
  form_.OK();
}

bool ShowKalenderBearbeiten(QWidget* owner, TFreizeit& period, const TEigenschaft& e, bool neu) {
  TKalenderBearbeitenDialog d(period, e, neu, owner);
  return ui::runModal(d) == QDialog::Accepted;
}

// The calendar dialog.

TKalenderDialog::TKalenderDialog(TKalender& kalender, const TEigenschaft& e,
                                 const std::array<TColor, 5>& farben, QWidget* parent)
    : QDialog(parent), form_(kalender, e, farben) {
  setObjectName("KalenderDialog");
  setWindowTitle("Kalender");
  ui::setHelpContext(this, HilfeKalender);
  auto* layout = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  YearPlanner = new TYearPlanner(this);
  links->addWidget(YearPlanner, 1);
  auto* legende = new QGroupBox("Farben", this);
  auto* ll = new QHBoxLayout(legende);
  static const char* const namen[5] = {"btnFarbeWochenende", "btnFarbeFerien", "btnFarbeFeiertag",
                                             "btnFarbeFrei", "btnFarbeEreignis"};
  // One index ties together the button, its caption, its object name and form_.Farben[i], so their
  // order must stay the same. i is captured by value because the click comes long after the loop
  // variable is gone.
  for (size_t i = 0; i < btnFarben.size(); ++i) {
    btnFarben[i] = Knopf(legende, KalenderArtNamen[i], namen[i]);
    btnFarben[i]->setAutoFillBackground(true);
    ll->addWidget(btnFarben[i]);
    connect(btnFarben[i], &QPushButton::clicked, this, [this, i] { FarbeWaehlen(int(i)); });
  }
  links->addWidget(legende);
  layout->addLayout(links, 1);

  auto* rechts = new QVBoxLayout;
  btnNeu = Knopf(this, "&Neu", "btnNeu");
  btnBearbeiten = Knopf(this, "&Bearbeiten...", "btnBearbeiten");
  btnLoeschen = Knopf(this, kursplan::Loeschen, "btnLoeschen");
  btnWochenende = Knopf(this, "&Wochenende", "btnWochenende");
  btnAllesLoeschen = Knopf(this, "&Alles löschen", "btnAllesLoeschen");
  btnLaden = Knopf(this, "&Laden...", "btnLaden");
  btnSchliessen = Knopf(this, kursplan::Schliessen, "btnSchliessen");
  for (QPushButton* b : {btnNeu, btnBearbeiten, btnLoeschen, btnWochenende, btnAllesLoeschen, btnLaden})
    rechts->addWidget(b);
  rechts->addStretch(1);
  rechts->addWidget(btnSchliessen);
  btnSchliessen->setDefault(true);
  layout->addLayout(rechts);

  // e is used again whenever a period is edited, so the TEigenschaft passed in must outlive the
  // dialog.
  form_.Bearbeiten = [this, &e](TFreizeit& f, bool neu) { return ShowKalenderBearbeiten(this, f, e, neu); };
  AskColor = [this](TColor start) -> std::optional<TColor> {
    const QColor c = QColorDialog::getColor(toQColor(start), this);
    if (!c.isValid()) return std::nullopt;
    return fromQColor(c);
  };
  AskFile = [this]() -> std::optional<std::string> {
    const QString f = ui::askOpenFileName(this, "Kalenderdatei laden", QString::fromStdString(BinFolder),
                                         "Tessera-Kalenderdaten (*.cal)|*.cal");
    if (f.isEmpty()) return std::nullopt;
    return f.toStdString();
  };
  // This helper and the next are locals of the constructor; the handlers copy them with [=], since
  // references to them would dangle once construction ends.
  auto bereich = [this] { return std::pair(YearPlanner->SelStart(), YearPlanner->SelEnd()); };
  auto nachher = [this] { Zeichnen(); };
  connect(btnNeu, &QPushButton::clicked, this, [=, this] {
    const auto [von, bis] = bereich();
    // btnNeu stays enabled without a selection, so the click itself has to skip a start day that
    // is not positive.
    if (von > 0) form_.Neu(von, bis);
    nachher();
  });
  connect(btnBearbeiten, &QPushButton::clicked, this, [=, this] {
    form_.BearbeitenAm(bereich().first);
    nachher();
  });
  connect(btnLoeschen, &QPushButton::clicked, this, [=, this] {
    const auto [von, bis] = bereich();
    if (von > 0) form_.Loeschen(von, bis);
    nachher();
  });
  connect(btnWochenende, &QPushButton::clicked, this, [=, this] {
    if (bereich().first > 0) form_.Wochenende(bereich().first);
    nachher();
  });
  connect(btnAllesLoeschen, &QPushButton::clicked, this, [=, this] {
    form_.AllesLoeschen();
    nachher();
  });
  connect(btnLaden, &QPushButton::clicked, this, [=, this] {
    // AskFile can be replaced from outside and may be empty; calling an empty std::function would
    // throw, so that case counts as a cancelled file dialog.
    if (auto f = AskFile ? AskFile() : std::nullopt) form_.Laden(*f);
    nachher();
  });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  YearPlanner->OnClick = [this] { UpdateButtons(); };
  YearPlanner->OnYearChanged = [this] { Zeichnen(); };

  YearPlanner->SetJahr(form_.StartJahr(zeitlib::Today()));
  zeigeFarben();
  Zeichnen();
  resize(900, 420);
}

TKalenderDialog::~TKalenderDialog() = default;

// QDialog would turn Esc into a rejection, and ShowKalender would then return false for an
// unchanged calendar; accepting makes the key equal to btnSchliessen. With a modifier held, Esc
// goes to the base class.
void TKalenderDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TKalenderDialog::Zeichnen() {
  form_.Malen(*YearPlanner);
  YearPlanner->update();
  UpdateButtons();
}

// Only the first selected day counts: if the form cannot edit that day, both buttons are off,
// whatever the later days hold. btnNeu and btnWochenende are not handled here and check the
// selection on click.
void TKalenderDialog::UpdateButtons() {
  const bool an = YearPlanner->SelStart() > 0 && form_.KannBearbeiten(YearPlanner->SelStart());
  btnBearbeiten->setEnabled(an);
  btnLoeschen->setEnabled(an);
}

void TKalenderDialog::zeigeFarben() {
  for (size_t i = 0; i < btnFarben.size(); ++i) {
    QPalette p = btnFarben[i]->palette();
    const QColor c = toQColor(form_.Farben[i]);
    p.setColor(QPalette::Button, c);
    // Keeps the caption legible on the chosen colour: a dark red (128, 0, 0) has lightness 64 and
    // gets white text, a grey (200, 200, 200) has lightness 200 and gets black.
    p.setColor(QPalette::ButtonText, c.lightness() < 128 ? Qt::white : Qt::black);
    btnFarben[i]->setPalette(p);
  }
}

// legende is the button index, 0 to 4; other values, an empty AskColor or a cancelled choice leave
// the colours alone. A new colour is stored in form_.Farben first, because both refreshes work
// from the form.
void TKalenderDialog::FarbeWaehlen(int legende) {
  if (legende < 0 || legende >= int(btnFarben.size()) || !AskColor) return;
  auto c = AskColor(form_.Farben[size_t(legende)]);
  if (!c) return;
  form_.Farben[size_t(legende)] = *c;
  zeigeFarben();
  Zeichnen();
}

bool ShowKalender(TPlanerHost& host, QWidget* parent) {
  Plan& plan = host.Plandatei().GetPlan();
  TKalenderDialog d(plan.Kalender(), plan.Eigenschaft(), KalenderFarben(host.Optionen()), parent);
  const bool schliessen = ui::runModal(d) == QDialog::Accepted;
  // Done whatever the result, so a recoloured legend is kept even when the window's close box
  // rejects the dialog.
  SetKalenderFarben(host.Optionen(), d.Form().Farben);
  // A change made before the window's close box still belongs to the plan.
  return schliessen || d.Form().Geaendert;
}

}  // namespace tessera
