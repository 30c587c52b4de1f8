#include "courseplanning/ui/kursdialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "courseplanning/kursanalyse.h"
#include "courseplanning/meldungen.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

QSpinBox* kursdlgNummer(QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName("edtKursNr");
  s->setRange(0, 999);
  return s;
}

QLabel* kursdlgLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}

QCheckBox* kursdlgHaken(const char* text, const char* name, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(name);
  return c;
}

}  // namespace

// Insert.

TKurselementEinfuegenDialog::TKurselementEinfuegenDialog(TKlasse& jahrgang, int kindCode, QWidget* parent)
    : QDialog(parent), jahrgang_(jahrgang), kind_(kindCode) {
  ui::setHelpContext(this, 90320);
  setObjectName("KurselementEinfuegenDialog");
  setWindowTitle("Kurselement einfügen");
  cbxKuerzel = new QComboBox(this);
  cbxKuerzel->setObjectName("cbxKuerzel");
  for (TStammdatum* f : jahrgang.GetPlan().Faecher())
    cbxKuerzel->addItem(q(f->Kuerzel), QVariant::fromValue<void*>(f));
  cbxKuerzel->setCurrentIndex(-1);
  edtKursNr = kursdlgNummer(this);
  edtKursNr->setValue(1);
  cbtOhneKursNr = kursdlgHaken(msg::OhneKursnummerErstellen, "cbtOhneKursNr", this);
  auto* form = new QFormLayout;
  form->addRow(kursdlgLabel("&Fachkürzel", cbxKuerzel, this), cbxKuerzel);
  form->addRow(kursdlgLabel("&Kursnummer", edtKursNr, this), edtKursNr);
  form->addRow(cbtOhneKursNr);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  btnOK->setEnabled(false);
  connect(cbxKuerzel, &QComboBox::currentIndexChanged, this, [this](int i) { btnOK->setEnabled(i >= 0); });
  connect(cbtOhneKursNr, &QCheckBox::toggled, this, [this](bool on) {
    edtKursNr->setEnabled(!on);
    edtKursNr->setValue(on ? 0 : 1);
  });
  ui::fitCaption(*this);
}

TVeranstaltung* TKurselementEinfuegenDialog::Erstellen() {
  auto* fach = static_cast<TFach*>(cbxKuerzel->currentData().value<void*>());
  if (!fach) return nullptr;
  return KurselementEinfuegen(jahrgang_, *fach, kind_, edtKursNr->value());
}

TVeranstaltung* ShowKurselementEinfuegen(TKlasse& jahrgang, int kindCode, QWidget* parent) {
  TKurselementEinfuegenDialog d(jahrgang, kindCode, parent);
  if (ui::runModal(d) != QDialog::Accepted) return nullptr;
  return d.Erstellen();
}

// Edit.

TKurselementEditierenDialog::TKurselementEditierenDialog(TVeranstaltung& kurs, QWidget* parent)
    : QDialog(parent), kurs_(kurs) {
  ui::setHelpContext(this, 90321);
  setObjectName("KurselementEditierenDialog");
  setWindowTitle("Kurselement editieren");
  edtKuerzel = new QLineEdit(q(kurs.GetKursKuerzel()), this);
  edtKuerzel->setObjectName("edtKuerzel");
  edtKuerzel->setReadOnly(true);
  edtKursNr = kursdlgNummer(this);
  cbtOhneKursNr = kursdlgHaken(msg::OhneKursnummerErstellen, "cbtOhneKursNr", this);
  cbxFachstatus = new QComboBox(this);
  cbxFachstatus->setObjectName("cbxFachstatus");
  cbxFachstatus->addItem("", QVariant::fromValue<void*>(nullptr));
  for (TSchluesselEintrag* e : kurs.GetPlan().SchluesselVerzeichnisse().Fachstatus())
    cbxFachstatus->addItem(q(GetSchluesselCode(e)), QVariant::fromValue<void*>(e));
  cbxFachstatus->setCurrentIndex(std::max(0, cbxFachstatus->findData(QVariant::fromValue<void*>(kurs.GetFachstatus()))));
  cbxBeifach = kursdlgHaken("B&eifach", "cbxBeifach", this);
  cbxBeifach->setChecked(kurs.IsBeifach());
  auto* form = new QFormLayout;
  form->addRow(new QLabel("Kurs", this), edtKuerzel);
  form->addRow(kursdlgLabel("&Kursnummer", edtKursNr, this), edtKursNr);
  form->addRow(cbtOhneKursNr);
  form->addRow(kursdlgLabel("&Status", cbxFachstatus, this), cbxFachstatus);
  form->addRow(cbxBeifach);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  cbtOhneKursNr->setChecked(kurs.Kursnummer == 0);
  edtKursNr->setValue(kurs.Kursnummer);
  edtKursNr->setEnabled(kurs.Kursnummer != 0);
  connect(cbtOhneKursNr, &QCheckBox::toggled, this, [this](bool on) {
    edtKursNr->setEnabled(!on);
    edtKursNr->setValue(on ? 0 : kurs_.Kursnummer);
  });
}

void TKurselementEditierenDialog::Speichern() {
  const int32_t nummer = edtKursNr->value();
  if (nummer != kurs_.Kursnummer) {
    SetKursnummerInWahlen(kurs_, nummer);
    kurs_.Kursnummer = nummer;
  }
  kurs_.SetFachstatus(static_cast<TSchluesselEintrag*>(cbxFachstatus->currentData().value<void*>()));
  kurs_.SetBeifach(cbxBeifach->isChecked());
}

bool ShowKurselementEditieren(TVeranstaltung& kurs, QWidget* parent) {
  TKurselementEditierenDialog d(kurs, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Speichern();
  return true;
}

// Properties.

TKurseigenschaftenDialog::TKurseigenschaftenDialog(TVeranstaltung& kurs, QWidget* parent)
    : QDialog(parent), kurs_(kurs) {
  ui::setHelpContext(this, 90322);
  setObjectName("KurseigenschaftenDialog");
  setWindowTitle("Kurseigenschaften");
  edtDauer = new QLineEdit(q(KursDauerText(kurs)), this);
  edtDauer->setObjectName("edtDauer");
  auto* form = new QFormLayout;
  form->addRow(kursdlgLabel("&Dauer", edtDauer, this), edtDauer);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
}

bool TKurseigenschaftenDialog::Speichern(const TTerminOptionen& opt) {
  TDauer d{};
  if (!zeitlib::StrToDauer(kurs_.Eigenschaft(), edtDauer->text().toStdString(), d)) return false;
  kurs_.SetWochenDauer(d, opt);
  return true;
}

bool ShowKurseigenschaften(TVeranstaltung& kurs, const TTerminOptionen& opt, QWidget* parent) {
  TKurseigenschaftenDialog d(kurs, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  return d.Speichern(opt);
}

// Sorting.

TSortierenDialog::TSortierenDialog(const QStringList& felder, QWidget* parent) : QDialog(parent) {
  setObjectName("SortierenDialog");
  setWindowTitle("Sortieren");
  auto* group = new QGroupBox("Sortierkriterien", this);
  cbxFelder = new QComboBox(group);
  cbxFelder->setObjectName("cbxFelder");
  cbxFelder->addItems(felder);
  cbxRichtung = new QComboBox(group);
  cbxRichtung->setObjectName("cbxRichtung");
  cbxRichtung->addItems({msg::Aufwaerts, "Abwärts"});
  auto* form = new QFormLayout(group);
  form->addRow(kursdlgLabel(msg::SortiereNach, cbxFelder, group), cbxFelder);
  form->addRow(kursdlgLabel("&Richtung", cbxRichtung, group), cbxRichtung);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  cbxFelder->setCurrentIndex(0);
  cbxRichtung->setCurrentIndex(0);
}

TKurseSortierenDialog::TKurseSortierenDialog(QWidget* parent)
    : TSortierenDialog({"Kürzel", "Blöcke", "Lehrer", "Stundenzahlen", "Schülerzahlen"}, parent) {
  ui::setHelpContext(this, 90330);
  setObjectName("KurseSortierenDialog");
}

void TKurseSortierenDialog::Sortieren(TKlasse& jahrgang, int kindCode) const {
  KurseSortieren(jahrgang, kindCode, static_cast<TKursSortierung>(cbxFelder->currentIndex()),
                 cbxRichtung->currentIndex() == 1);
}

bool ShowKurseSortieren(TKlasse& jahrgang, int kindCode, QWidget* parent) {
  TKurseSortierenDialog d(parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Sortieren(jahrgang, kindCode);
  return true;
}

// Copying.

TVeranstaltungenKopierenDlg::TVeranstaltungenKopierenDlg(TKlasse* jahrgang, QWidget* parent)
    : QDialog(parent), jahrgang_(jahrgang) {
  ui::setHelpContext(this, 90340);
  setObjectName("VeranstaltungenKopierenDlg");
  setWindowTitle("Veranstaltungen kopieren");
  auto* text = new QLabel("Wählen Sie die Klasse bzw. den Jahrgang von der/dem Sie die Veranstaltungen kopieren "
                          "wollen und klicken Sie auf OK.",
                          this);
  text->setWordWrap(true);
  cbxKlasse = new QComboBox(this);
  cbxKlasse->setObjectName("cbxKlasse");
  if (jahrgang)
    for (TKlasse* k : jahrgang->GetPlan().Klassen()) cbxKlasse->addItem(q(k->Kuerzel), QVariant::fromValue<void*>(k));
  cbxKlasse->setCurrentIndex(cbxKlasse->count() > 0 ? 0 : -1);
  cbxOhneRaeume = kursdlgHaken("Ohne &Räume", "cbxOhneRaeume", this);
  cbxOhneLehrer = kursdlgHaken("Ohne &Lehrer", "cbxOhneLehrer", this);
  auto radio = [this](const char* text, const char* name) {
    auto* r = new QRadioButton(QString::fromUtf8(text), this);
    r->setObjectName(name);
    return r;
  };
  rbnOhneBlock = radio("Ohne Blöcke", "rbnOhneBlock");
  rbnMitGleichemBlock = radio("Mit gleichen Blöcken", "rbnMitGleichemBlock");
  rbnMitNeuemBlock = radio("Mit neuen Blöcken", "rbnMitNeuemBlock");
  rbnOhneBlock->setChecked(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  auto* form = new QFormLayout;
  form->addRow(kursdlgLabel("Kopiere von", cbxKlasse, this), cbxKlasse);
  layout->addLayout(form);
  for (QWidget* w : std::initializer_list<QWidget*>{cbxOhneRaeume, cbxOhneLehrer, rbnOhneBlock, rbnMitGleichemBlock,
                                                    rbnMitNeuemBlock})
    layout->addWidget(w);
  layout->addStretch();
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(380, 300);
}

TKlasse* TVeranstaltungenKopierenDlg::Klasse() const {
  return result() == QDialog::Accepted ? static_cast<TKlasse*>(cbxKlasse->currentData().value<void*>()) : nullptr;
}

uint8_t TVeranstaltungenKopierenDlg::Blockmodus() const {
  return rbnMitNeuemBlock->isChecked() ? 2 : rbnMitGleichemBlock->isChecked() ? 1 : 0;
}

// Classes of a course.

TKlassenlisteDialog::TKlassenlisteDialog(TVeranstaltung& kurs, QWidget* parent)
    : TListeZuordnenDialog(parent), kurs_(kurs) {
  ui::setHelpContext(this, 90341);
  setObjectName("KlassenlisteDialog");
  setWindowTitle("Klassenliste");
  SetUeberschriften("Gewählte Klassen", "Verfügbare Klassen");
  cbxAbteilung = kursdlgHaken("&Abteilung beachten", "cbxAbteilung", this);
  AddZusatz(cbxAbteilung);
  std::vector<std::string> namen;
  std::vector<int> gewaehlt;
  const auto& klassen = kurs.GetPlan().Klassen();
  for (TKlasse* k : klassen) {
    const std::string b = k->GetBezeichnung();
    namen.push_back(b != k->Kuerzel ? k->Kuerzel + " (" + b + ")" : k->Kuerzel);
  }
  for (int32_t i = 0; i < kurs.GetKlassenCount(); ++i)
    if (const int index = klassen.IndexOf(kurs.GetKlasse(i)); index >= 0) gewaehlt.push_back(index);
  SetEintraege(namen, gewaehlt);
  connect(cbxAbteilung, &QCheckBox::toggled, this, [this] { FillVerfuegbar(); });
}

void TKlassenlisteDialog::FillVerfuegbar() {
  if (!cbxAbteilung->isChecked()) {
    SetAngebot({});
    return;
  }
  SetAngebot([this](int i) {
    Plan& plan = kurs_.GetPlan();
    return IsAbteilungPassend(*plan.Klassen()[i], kurs_, plan.GetJahrgang());
  });
}

void TKlassenlisteDialog::Speichern() {
  std::vector<TKlasse*> klassen;
  for (int i : Gewaehlt()) klassen.push_back(kurs_.GetPlan().Klassen()[i]);
  SetKursKlassen(kurs_, klassen);
}

bool ShowKlassenliste(TVeranstaltung& kurs, TkvStorage* storage, QWidget* parent) {
  TKlassenlisteDialog d(kurs, parent);
  TkvPropSaver* saver = DialogEinstellungen(d, storage, "KlassenlisteDialog", {"cbxAbteilung.Checked"});
  d.FillVerfuegbar();
  const bool ok = ui::runModal(d) == QDialog::Accepted;
  if (saver) saver->SaveProperties();
  if (!ok) return false;
  d.Speichern();
  return true;
}

}  // namespace tessera
