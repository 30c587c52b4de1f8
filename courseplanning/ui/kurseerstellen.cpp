#include "courseplanning/ui/kurseerstellen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "courseplanning/kursanalyse.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

QLabel* erstellenHinweis(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

bool erstellenFrage(const std::string& text) {
  MessageBoxRequest box;
  box.caption = msg::Bestaetigung;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  box.text = text;
  return Services().ShowMessageBox(box) == idYes;
}

void erstellenMeldung(const char* caption, TMessageBoxIcon icon, const std::string& text, bool beep = false) {
  MessageBoxRequest box;
  box.caption = caption;
  box.icon = icon;
  box.text = text;
  if (beep) box.options = mboBeep;
  Services().ShowMessageBox(box);
}

QTableWidget* erstellenGrid(const TSpalten<TKursanzahlSpalte, TKursanzahlZeile>& spalten, QWidget* parent,
                            const char* name) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(name);
  g->setColumnCount(int(spalten.size()));
  g->setHorizontalHeaderLabels(SpaltenTitel(spalten));
  g->verticalHeader()->hide();
  for (size_t c = 0; c < spalten.size(); ++c) {
    const auto& s = spalten[c];
    if (s.Breite > 0)
      g->setColumnWidth(int(c), s.Breite);
    else
      g->horizontalHeader()->setSectionResizeMode(int(c), QHeaderView::Stretch);
    if (KursanzahlArt(s.Id) >= 0 && !s.Editierbar) g->horizontalHeaderItem(int(c))->setToolTip("Wahlen");
  }
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::AllEditTriggers);
  return g;
}

QWidget* erstellenPanel(const char* name, const char* hinweis, QTableWidget*& grid, bool lkgk,
                        QPushButton*& knopf, const char* knopfName, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* l = new QVBoxLayout(panel);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(erstellenHinweis(QString::fromUtf8(hinweis), panel));
  grid = erstellenGrid(KursanzahlSpalten(lkgk), panel, lkgk ? "Grid2" : "Grid1");
  l->addWidget(grid, 1);
  knopf = Knopf(panel, "&Kursanzahlen vorbesetzen", knopfName);
  l->addWidget(knopf, 0, Qt::AlignLeft);
  return panel;
}

}  // namespace

// Courses.

TKurseErstellenDialog::TKurseErstellenDialog(TKursplanHost& host, TKlasse& jahrgang, QWidget* parent)
    : QDialog(parent), host_(host), jahrgang_(jahrgang), lkgk_(jahrgang.Kursmodus == 2) {
  ui::setHelpContext(this, 90310);
  setObjectName("KurseErstellenDialog");
  setWindowTitle("Kurse erstellen");
  pnlModus1 = erstellenPanel("pnlModus1",
                             "Geben Sie für jedes der aufgelisteten Fächer die Anzahl der benötigten Kurse ein.",
                             Grid1, false, btnVorbesetzen1, "btnVorbesetzen1", this);
  pnlModus2 = erstellenPanel(
      "pnlModus2",
      "Geben Sie für jedes der aufgelisteten Fächer die Anzahl der benötigten Leistungs- und Grundkurse ein.", Grid2,
      true, btnVorbesetzen2, "btnVorbesetzen2", this);
  (lkgk_ ? pnlModus1 : pnlModus2)->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlModus1, 1);
  layout->addWidget(pnlModus2, 1);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  for (QPushButton* b : {btnVorbesetzen1, btnVorbesetzen2})
    connect(b, &QPushButton::clicked, this, [this] { KursanzahlenVorbesetzen(); });
  for (QTableWidget* g : {Grid1, Grid2})
    connect(g, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
  resize(420, 460);

  anzahlen_ = KursanzahlenLesen(jahrgang_);
  fill();
  Grid()->setCurrentCell(0, SpaltenIndex(KursanzahlSpalten(lkgk_), KursanzahlSpalte(lkgk_ ? 2 : 0)));
}

QTableWidget* TKurseErstellenDialog::Grid() const { return lkgk_ ? Grid2 : Grid1; }

int TKurseErstellenDialog::kindOfColumn(int column) const {
  const auto* s = SpalteAn(KursanzahlSpalten(lkgk_), column);
  return s && s->Editierbar ? KursanzahlArt(s->Id) : -1;
}

void TKurseErstellenDialog::fill() {
  filling_ = true;
  QTableWidget* g = Grid();
  const auto& faecher = jahrgang_.GetPlan().Faecher();
  g->setRowCount(faecher.Count());
  const auto& spalten = KursanzahlSpalten(lkgk_);
  for (int r = 0; r < faecher.Count(); ++r) {
    const TKursanzahlZeile zeile{*static_cast<TFach*>(faecher[r]), jahrgang_, anzahlen_, r};
    for (size_t c = 0; c < spalten.size(); ++c) {
      const auto& s = spalten[c];
      auto* item = new QTableWidgetItem(q(s.Wert(zeile)));
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (s.Editierbar) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      if (s.Ausrichtung != TAusrichtung::Links) item->setTextAlignment(QtAusrichtung(s.Ausrichtung));
      g->setItem(r, int(c), item);
    }
  }
  filling_ = false;
}

void TKurseErstellenDialog::cellChanged(int row, int column) {
  const int kind = kindOfColumn(column);
  if (filling_ || kind < 0 || row < 0 || size_t(row) >= anzahlen_[size_t(kind)].size()) return;
  QTableWidgetItem* item = Grid()->item(row, column);
  bool ok = false;
  const int n = item ? item->text().trimmed().toInt(&ok) : 0;
  if (ok && n >= 0 && n <= 99) {
    anzahlen_[size_t(kind)][size_t(row)] = n;
    return;
  }
  erstellenMeldung("Fehler", mbiError, "Sie müssen eine Zahl zwischen 0 und 99 eingeben", true);
  filling_ = true;
  if (item) item->setText(QString::number(anzahlen_[size_t(kind)][size_t(row)]));
  filling_ = false;
}

void TKurseErstellenDialog::SetzeAnzahl(int fach, int kind, const QString& text) {
  const int column = SpaltenIndex(KursanzahlSpalten(lkgk_), KursanzahlSpalte(kind));
  if (QTableWidgetItem* item = Grid()->item(fach, column)) item->setText(text);
}

void TKurseErstellenDialog::KursanzahlenVorbesetzen() {
  if (!erstellenFrage("Möchten Sie für alle Fächer die Kurszahlen vorbesetzen?")) return;
  BusyScope busy;
  anzahlen_ = tessera::KursanzahlenVorbesetzen(jahrgang_);
  fill();
}

bool TKurseErstellenDialog::FormCloseQuery() {
  if (!erstellenFrage(FormatTemplate("Beim Erstellen der Kurse werden die bestehenden Kurse des Jahrgangs \"%s\" "
                                     "gelöscht. Möchten Sie trotzdem die Kurse neu erstellen?",
                                     jahrgang_.Kuerzel)))
    return false;
  {
    BusyScope busy;
    KurseErstellen(jahrgang_, anzahlen_);
  }
  host_.PlanModified(this);
  if (HasUngepruefteWahlen(jahrgang_))
    erstellenMeldung("Hinweis", mbiInformation,
                     "Es existieren Fächer, für die keine Kurse eingerichtet worden sind, obwohl Schüler dieses "
                     "Fach gewählt haben.");
  return true;
}

void TKurseErstellenDialog::accept() {
  if (FormCloseQuery()) QDialog::accept();
}

bool ShowKurseErstellen(TKursplanHost& host, TKlasse& jahrgang, QWidget* parent) {
  TKurseErstellenDialog d(host, jahrgang, parent);
  return ui::runModal(d) == QDialog::Accepted;
}

// Blocks.

TBloeckeErstellenDialog::TBloeckeErstellenDialog(TKlasse& klasse, QWidget* parent)
    : QDialog(parent), klasse_(klasse) {
  ui::setHelpContext(this, 90410);
  setObjectName("BloeckeErstellenDialog");
  setWindowTitle("Blöcke erstellen");
  rbnBloecke = new QRadioButton("&Blöcke erstellen", this);
  rbnBloecke->setObjectName("rbnBloecke");
  rbnBloeckeGewichtet = new QRadioButton("L&eistungs- und Grundkurs-Blöcke getrennt erstellen", this);
  rbnBloeckeGewichtet->setObjectName("rbnBloeckeGewichtet");
  auto spin = [this](const char* name) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(1, 99);
    return s;
  };
  edtAnzahl = spin("edtAnzahl");
  edtAnzahlLK = spin("edtAnzahlLK");
  edtAnzahlGK = spin("edtAnzahlGK");
  auto label = [this](const char* text, QSpinBox* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setBuddy(buddy);
    return l;
  };
  lblAnzahl = label("&Anzahl der Blöcke", edtAnzahl);
  lblAnzahlLK = label("Anzahl der &Leistungskurs-Blöcke", edtAnzahlLK);
  lblAnzahlGK = label("Anzahl der &Grundkurs-Blöcke", edtAnzahlGK);
  lblHinweis1 = erstellenHinweis(
      q(FormatTemplate("Geben Sie an, wieviele Blöcke für den Jahrgang \"%s\" erstellt werden sollen.", klasse.Kuerzel)),
      this);
  lblHinweis2 = erstellenHinweis(
      q(FormatTemplate("Geben Sie an, wieviele Leistungs- und Grundkurs-Blöcke für den Jahrgang \"%s\" erstellt "
                       "werden sollen.",
                       klasse.Kuerzel)),
      this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(rbnBloecke, 0, 0, 1, 2);
  grid->addWidget(lblHinweis1, 1, 0, 1, 2);
  grid->addWidget(lblAnzahl, 2, 0);
  grid->addWidget(edtAnzahl, 2, 1);
  grid->addWidget(rbnBloeckeGewichtet, 3, 0, 1, 2);
  grid->addWidget(lblHinweis2, 4, 0, 1, 2);
  grid->addWidget(lblAnzahlLK, 5, 0);
  grid->addWidget(edtAnzahlLK, 5, 1);
  grid->addWidget(lblAnzahlGK, 6, 0);
  grid->addWidget(edtAnzahlGK, 6, 1);
  grid->setRowStretch(7, 1);
  grid->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen), 8, 0, 1, 2);

  (klasse.Kursmodus == 2 ? rbnBloeckeGewichtet : rbnBloecke)->setChecked(true);
  const std::pair<QSpinBox*, int> start[] = {{edtAnzahl, 0}, {edtAnzahlGK, 1}, {edtAnzahlLK, 2}};
  for (const auto& [edit, kind] : start) {
    const int vorhanden = klasse.GetBloecke(kind).Count();
    edit->setValue(vorhanden > 0 ? vorhanden : MaxWahlenJeKursart(klasse, kind));
  }
  for (QRadioButton* r : {rbnBloecke, rbnBloeckeGewichtet})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  UpdateControls();
  resize(440, 320);
}

void TBloeckeErstellenDialog::UpdateControls() {
  const bool plain = rbnBloecke->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblHinweis1, lblAnzahl, edtAnzahl}) w->setEnabled(plain);
  for (QWidget* w : std::initializer_list<QWidget*>{lblHinweis2, lblAnzahlLK, edtAnzahlLK, lblAnzahlGK, edtAnzahlGK})
    w->setEnabled(!plain);
}

void TBloeckeErstellenDialog::Ausfuehren() {
  const auto warnungen = BloeckeErstellen(klasse_, rbnBloeckeGewichtet->isChecked(), edtAnzahl->value(),
                                          edtAnzahlLK->value(), edtAnzahlGK->value());
  for (const TBlockWarnung& w : warnungen) {
    const char* text =
        w.Kind == 2 ? "Zuwenig Leistungskurs-Blöcke. Sie benötigen mindestens %d Leistungskurs-Blöcke, da Schüler "
                      "mit entsprechender Leistungskursanzahl in diesem Jahrgang vorhanden sind."
        : w.Kind == 1 ? "Zuwenig Grundkurs-Blöcke. Sie benötigen mindestens %d Grundkurs-Blöcke, da Schüler mit "
                        "entsprechender Grundkursanzahl in diesem Jahrgang vorhanden sind."
                      : "Zuwenig Kurs-Blöcke. Sie benötigen mindestens %d Kurs-Blöcke, da Schüler mit "
                        "entsprechender Kursanzahl in diesem Jahrgang vorhanden sind.";
    erstellenMeldung("Warnung", mbiExclamation, FormatTemplate(text, w.Benoetigt));
  }
}

bool ShowBloeckeErstellen(TKlasse& klasse, QWidget* parent) {
  TBloeckeErstellenDialog d(klasse, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Ausfuehren();
  return true;
}

// Student defaults.

TSchuelerVorgabenDialog::TSchuelerVorgabenDialog(TKursplanHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  ui::setHelpContext(this, 90420);
  setObjectName("SchuelerVorgabenDialog");
  setWindowTitle("Schülervorgaben");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Schüleranzahl", this), 0, 0);
  const char* spalten[] = {"Kurs", "GK", "LK"};
  const char* zeilen[] = {"Minimal", "Maximal", "Durchschnittlich"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(spalten[c], this), 0, c + 1, Qt::AlignCenter);
  for (int r = 0; r < 3; ++r) grid->addWidget(new QLabel(zeilen[r], this), r + 1, 0);
  const char* namen[3][3] = {{"edtKursMin", "edtKursMax", "edtKursDurch"},
                             {"edtGKMin", "edtGKMax", "edtGKDurch"},
                             {"edtLKMin", "edtLKMax", "edtLKDurch"}};
  QSpinBox** felder[3][3] = {{&edtKursMin, &edtKursMax, &edtKursDurch},
                             {&edtGKMin, &edtGKMax, &edtGKDurch},
                             {&edtLKMin, &edtLKMax, &edtLKDurch}};
  const auto vorgaben = LeseSchuelerVorgaben(host.Plandatei().GetPlan());
  for (int kind = 0; kind < 3; ++kind)
    for (int f = 0; f < 3; ++f) {
      auto* s = new QSpinBox(this);
      s->setObjectName(namen[kind][f]);
      s->setRange(0, 9999);
      // Aligned when a value is done, not at every typed digit.
      s->setKeyboardTracking(false);
      const TSchuelerVorgabe& v = vorgaben[size_t(kind)];
      s->setValue(f == 0 ? v.Min : f == 1 ? v.Max : v.Durch);
      *felder[kind][f] = s;
      grid->addWidget(s, f + 1, kind + 1);
      const auto feld = static_cast<TVorgabeFeld>(f);
      connect(s, &QSpinBox::valueChanged, this, [this, kind, feld] { Abgleichen(kind, feld); });
    }
  layout->addLayout(grid);
  layout->addWidget(erstellenHinweis(
      "Diese Angaben werden von der Automatik (solange die Min/Max-Angaben beim jeweiligen Kurs Null sind) und "
      "zum Vorbesetzen der Kursanzahlen beim Erstellen der Kurse benutzt.",
      this));
  layout->addStretch();
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(380, 240);
}

QSpinBox* TSchuelerVorgabenDialog::Feld(int kind, TVorgabeFeld feld) const {
  QSpinBox* const felder[3][3] = {{edtKursMin, edtKursMax, edtKursDurch},
                                  {edtGKMin, edtGKMax, edtGKDurch},
                                  {edtLKMin, edtLKMax, edtLKDurch}};
  return felder[kind][int(feld)];
}

void TSchuelerVorgabenDialog::Abgleichen(int kind, TVorgabeFeld geaendert) {
  if (abgleichen_) return;
  abgleichen_ = true;
  TSchuelerVorgabe v{Feld(kind, TVorgabeFeld::Min)->value(), Feld(kind, TVorgabeFeld::Max)->value(),
                     Feld(kind, TVorgabeFeld::Durch)->value()};
  tessera::Abgleichen(v, geaendert);
  Feld(kind, TVorgabeFeld::Min)->setValue(v.Min);
  Feld(kind, TVorgabeFeld::Max)->setValue(v.Max);
  Feld(kind, TVorgabeFeld::Durch)->setValue(v.Durch);
  abgleichen_ = false;
}

void TSchuelerVorgabenDialog::Speichern() {
  std::array<TSchuelerVorgabe, 3> v;
  for (int kind = 0; kind < 3; ++kind)
    v[size_t(kind)] = {Feld(kind, TVorgabeFeld::Min)->value(), Feld(kind, TVorgabeFeld::Max)->value(),
                       Feld(kind, TVorgabeFeld::Durch)->value()};
  SchreibeSchuelerVorgaben(host_.Plandatei().GetPlan(), v);
  host_.PlanModified(this);
}

bool ShowSchuelerVorgaben(TKursplanHost& host, QWidget* parent) {
  TSchuelerVorgabenDialog d(host, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Speichern();
  return true;
}

}  // namespace tessera
