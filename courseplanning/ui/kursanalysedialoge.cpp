/*
 * Builds the modal analysis dialogs of the course planner: a status count, a list of hints, a
 * student and block matrix, and two views of the overlap between courses or subjects. Helpers
 * supply the figures and rows; the dialogs lay them out, and all but the status dialog export
 * them. The first three read the plan once in their constructors. The two overlap dialogs keep
 * their entries as members and rebuild them when their check box is clicked, replacing the data
 * that rows and cells refer to by index. RegisterAnalyseBefehle fetches the plan anew for each
 * command.
 */
#include "courseplanning/ui/kursanalysedialoge.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "courseplanning/meldungen.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "foundation/io/messagelist.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "planprint/ui/exportgrid.h"

namespace tessera {

namespace {

QPushButton* analyseKnopf(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  return b;
}

// The stretch keeps the two groups at opposite edges, also when the left one is empty. addLayout
// hands the row to the outer layout, which frees it.
QHBoxLayout* analyseKnopfLeiste(QBoxLayout* layout, std::initializer_list<QPushButton*> links,
                                std::initializer_list<QPushButton*> rechts) {
  auto* leiste = new QHBoxLayout;
  for (QPushButton* b : links) leiste->addWidget(b);
  leiste->addStretch(1);
  for (QPushButton* b : rechts) leiste->addWidget(b);
  layout->addLayout(leiste);
  return leiste;
}

}  // namespace

// ---- Status

TDiagnoseDialog::TDiagnoseDialog(Plan& plan, const std::string& caption, bool aktuelleSeite, QWidget* parent)
    : QDialog(parent) {
  ui::setHelpContext(this, 90700);
  setObjectName("DiagnoseDialog");
  setWindowTitle(q(caption.empty() ? std::string("Status") : caption));
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl);
  // The rows are matched to the numbers in werte by position, so both lists must change together,
  // along with the count of 6 in the loop and the stretch row. The name is the tail of the label's
  // object name: KeinKurs becomes lblKeinKurs on the first page and lblAKeinKurs on the second.
  const struct { const char* name; const char* text; const char* hinweis; } zeilen[] = {
      {"KeinKurs", "Schüler können nicht vollständig verteilt werden, da für Fach kein Kurs eingerichtet wurde",
       msg::SieheSchuelerFenster},
      {"ZuvieleFaecher", "Schüler können nicht vollständig verteilt werden, da Fachwahl größer als Blockanzahl",
       msg::SieheSchuelerFenster},
      {"NichtVerteilt", "Schüler nicht vollständig verteilt", msg::SieheSchuelerFenster},
      {"NichtGeblockt", "Kurse nicht geblockt", "siehe Kurse- oder Blöcke-Fenster"},
      {"UmwahlUeberschneidung", "Schüler müssen umwählen, da sich Kurse überschneiden",
       msg::SieheSchuelerFenster},
      {"AnzahlUeberschritten", "Kurse mit Schülerzahl außerhalb der Maximal-/Minimalvorgaben",
       msg::SieheSchuelerFenster},
  };
  auto seite = [&](const char* name, const char* titel, const char* prefix, const TDiagnoseZahlen& z) {
    auto* page = new QWidget(PageControl);
    page->setObjectName(name);
    auto* grid = new QGridLayout(page);
    const int werte[] = {z.KeinKurs, z.ZuvieleFaecher, z.NichtVerteilt, z.NichtGeblockt,
                         z.UmwahlUeberschneidung, z.AnzahlUeberschritten};
    for (int i = 0; i < 6; ++i) {
      auto* zahl = new QLabel(QString::number(werte[i]), page);
      zahl->setObjectName(QString(prefix) + zeilen[i].name);
      zahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      zahl->setMinimumWidth(40);
      auto* text = new QLabel(QString::fromUtf8(zeilen[i].text), page);
      text->setWordWrap(true);
      text->setToolTip(QString::fromUtf8(zeilen[i].hinweis));
      zahl->setToolTip(text->toolTip());
      grid->addWidget(zahl, i, 0);
      grid->addWidget(text, i, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    PageControl->addTab(page, QString::fromUtf8(titel));
    return page;
  };
  tshAktuellerJahrgang = seite("tshAktuellerJahrgang", "Aktueller Jahrgang", "lbl",
                               DiagnoseZahlen(plan, plan.GetJahrgang()));
  // The null year group stands for all of them, as the page title says. Without a current year
  // group the first page passes null as well and so shows the same figures.
  tshAlleJahrgaenge = seite("tshAlleJahrgaenge", msg::AlleJahrgaenge, "lblA", DiagnoseZahlen(plan, nullptr));
  PageControl->setCurrentWidget(aktuelleSeite ? tshAktuellerJahrgang : tshAlleJahrgaenge);
  btnSchliessen = analyseKnopf(this, msg::Schliessen, "btnSchliessen");
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  analyseKnopfLeiste(layout, {}, {btnSchliessen});
  resize(560, 300);
}

void ShowDiagnose(Plan& plan, const std::string& caption, bool aktuelleSeite, QWidget* parent) {
  TDiagnoseDialog dialog(plan, caption, aktuelleSeite, parent);
  ui::runModal(dialog);
}

// ---- Hints

TPruefenDialog::TPruefenDialog(Plan& plan, QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 90710);
  setObjectName("PruefenDialog");
  setWindowTitle("Hinweise");
  auto* layout = new QVBoxLayout(this);
  MessageList = new QListWidget(this);
  MessageList->setObjectName("MessageList");
  MessageList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(MessageList);
  for (const std::string& zeile : PruefenMeldungen(plan)) {
    // The list shows the tab as a gap; the file keeps it.
    auto* item = new QListWidgetItem(q(zeile).replace('\t', "    "), MessageList);
    item->setData(Qt::UserRole, q(zeile));
  }
  btnExportieren = analyseKnopf(this, "E&xportieren...", "btnExportieren");
  btnSchliessen = analyseKnopf(this, msg::Schliessen, "btnSchliessen");
  connect(btnExportieren, &QPushButton::clicked, this, [this] { Exportieren(); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  analyseKnopfLeiste(layout, {btnExportieren}, {btnSchliessen});
  resize(720, 360);
}

// Goes through the whole list in order, whatever is selected, and reads the line stored under
// UserRole, not the text on display.
std::vector<std::string> TPruefenDialog::Zeilen() const {
  std::vector<std::string> out;
  for (int i = 0; i < MessageList->count(); ++i)
    out.push_back(MessageList->item(i)->data(Qt::UserRole).toString().toStdString());
  return out;
}

void TPruefenDialog::Exportieren() {
  const QString file = ui::askSaveFileName(this, QString(), QString(),
                                           "Textdateien (*.txt)|*.txt|Alle Dateien|*.*", "txt");
  if (file.isEmpty()) return;
  try {
    saveMessageList(file.toStdString(), Zeilen());
  } catch (const EFCreateError& e) {
    MessageBoxRequest box;
    box.caption = "Fehler";
    box.icon = mbiError;
    box.text = e.Message();
    Services().ShowMessageBox(box);
  }
}

void ShowPruefen(Plan& plan, QWidget* parent) {
  TPruefenDialog dialog(plan, parent);
  ui::runModal(dialog);
}

// ---- Student x block matrix

TSchuelerBlockMatrixDialog::TSchuelerBlockMatrixDialog(Plan& plan, QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 90720);
  setObjectName("SchuelerBlockMatrixDialog");
  setWindowTitle("Schüler-Blöcke-Matrix");
  auto* layout = new QVBoxLayout(this);
  grdMatrix = new QTableWidget(this);
  grdMatrix->setObjectName("grdMatrix");
  grdMatrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMatrix->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdMatrix->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdMatrix->verticalHeader()->hide();
  grdMatrix->verticalHeader()->setDefaultSectionSize(20);
  grdMatrix->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(grdMatrix);
  // Without a year group the grid stays empty, with no columns or headers.
  if (TKlasse* j = plan.GetJahrgang()) {
    QStringList titel;
    for (const std::string& t : SchuelerBlockSpalten(*j)) titel << q(t);
    grdMatrix->setColumnCount(int(titel.size()));
    grdMatrix->setHorizontalHeaderLabels(titel);
    const auto zeilen = SchuelerBlockZeilen(*j);
    grdMatrix->setRowCount(int(zeilen.size()));
    // Cells are placed by position under the titles, so the columns of SchuelerBlockZeilen and
    // SchuelerBlockSpalten have to agree in order.
    for (size_t r = 0; r < zeilen.size(); ++r)
      for (size_t c = 0; c < zeilen[r].size(); ++c)
        grdMatrix->setItem(int(r), int(c), new QTableWidgetItem(q(zeilen[r][c])));
    // Overrides the stretch for the name column alone, which is as wide as its contents. The call
    // needs existing columns, so it comes after setColumnCount. The index is counted among the
    // fixed columns but used on the whole grid, so the fixed columns have to lead the titles in
    // the same order.
    grdMatrix->horizontalHeader()->setSectionResizeMode(
        SpaltenIndex(SchuelerBlockFesteSpalten(), TSchuelerBlockSpalte::Name), QHeaderView::ResizeToContents);
  }
  btnExportieren = analyseKnopf(this, "E&xportieren...", "btnExportieren");
  btnSchliessen = analyseKnopf(this, msg::Schliessen, "btnSchliessen");
  connect(btnExportieren, &QPushButton::clicked, this, [this] { ExportCxGrid(*grdMatrix); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  analyseKnopfLeiste(layout, {btnExportieren}, {btnSchliessen});
  resize(900, 480);
}

void ShowSchuelerBlockMatrix(Plan& plan, QWidget* parent) {
  TSchuelerBlockMatrixDialog dialog(plan, parent);
  ui::runModal(dialog);
}

// ---- Course overlap

TKursSchnittmengeDlg::TKursSchnittmengeDlg(Plan& plan, QWidget* parent) : QDialog(parent), plan_(plan) {
  // The lists are not filled here; showEvent does that through Aktivieren, once all controls
  // exist.
  ui::setHelpContext(this, 90730);
  setObjectName("KursSchnittmengeDlg");
  setWindowTitle("Kursschnittmenge");
  auto* layout = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  lblFaecherliste = new QLabel("Kursliste", this);
  lblFaecherliste->setObjectName("lblFaecherliste");
  cbnNurFaecher = new QCheckBox(QString::fromUtf8(msg::FaecherStattKurse), this);
  cbnNurFaecher->setObjectName("cbnNurFaecher");
  btnHinzufuegen = new QPushButton(this);
  btnHinzufuegen->setObjectName("btnHinzufuegen");
  btnHinzufuegen->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  btnHinzufuegen->setToolTip(QString::fromUtf8("Hinzufügen"));
  btnZuruecksetzen = new QPushButton(this);
  btnZuruecksetzen->setObjectName("btnZuruecksetzen");
  btnZuruecksetzen->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  btnZuruecksetzen->setToolTip(QString::fromUtf8("Liste zurücksetzen"));
  oben->addWidget(lblFaecherliste);
  oben->addStretch(1);
  oben->addWidget(cbnNurFaecher);
  layout->addLayout(oben);

  auto* mitte = new QHBoxLayout;
  grdKurse = new QTreeWidget(this);
  grdKurse->setObjectName("grdKurse");
  grdKurse->setRootIsDecorated(false);
  SetzeSpalten(*grdKurse, SchnittListeSpalten());
  auto* knoepfe = new QVBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(btnHinzufuegen);
  knoepfe->addWidget(btnZuruecksetzen);
  knoepfe->addStretch(1);
  grdMatrix = new QTreeWidget(this);
  grdMatrix->setObjectName("grdMatrix");
  grdMatrix->setRootIsDecorated(false);
  SetzeSpalten(*grdMatrix, SchnittErgebnisSpalten());
  mitte->addWidget(grdKurse, 1);
  mitte->addLayout(knoepfe);
  mitte->addWidget(grdMatrix, 1);
  layout->addLayout(mitte, 1);

  btnSchuelerExportieren = analyseKnopf(this, "Schüler exportieren...", "btnSchuelerExportieren");
  btnListeExportieren = analyseKnopf(this, "Liste exportieren...", "btnListeExportieren");
  btnSchliessen = analyseKnopf(this, msg::Schliessen, "btnSchliessen");
  analyseKnopfLeiste(layout, {btnListeExportieren, btnSchuelerExportieren}, {btnSchliessen});

  connect(cbnNurFaecher, &QCheckBox::clicked, this, [this] { Aktivieren(); });
  connect(btnHinzufuegen, &QPushButton::clicked, this, [this] { Hinzufuegen(); });
  connect(btnZuruecksetzen, &QPushButton::clicked, this, [this] { Zuruecksetzen(); });
  // A double click starts a new selection with the entry, while the arrow button adds to the one
  // collected so far.
  connect(grdKurse, &QTreeWidget::itemDoubleClicked, this, [this] { Hinzufuegen(true); });
  connect(grdKurse, &QTreeWidget::itemClicked, this, [this] { Berechnen(); });
  connect(btnSchuelerExportieren, &QPushButton::clicked, this, [this] { ExportDxGrid(*grdMatrix); });
  connect(btnListeExportieren, &QPushButton::clicked, this, [this] { ExportDxGrid(*grdKurse); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  resize(820, 480);
}

// Each activation of the window rebuilds the entries from the plan, so changes made elsewhere show
// up on return. Showing the window can bring both events; the second run starts from scratch and
// gives the same list.
bool TKursSchnittmengeDlg::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Aktivieren();
  return QDialog::event(e);
}

void TKursSchnittmengeDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Aktivieren();
}

void TKursSchnittmengeDlg::Aktivieren() {
  BusyScope busy;
  const bool faecher = cbnNurFaecher->isChecked();
  lblFaecherliste->setText(QString::fromUtf8(faecher ? msg::ListeDerFaecher : "Kursliste"));
  // Copied before eintraege_ is replaced, because the entry is found by its index in the old
  // vector and its address dies with it. The text is what carries the current row over to the
  // rebuilt list.
  const std::string vorher = aktuellerEintrag() ? aktuellerEintrag()->Text : std::string();
  eintraege_ = SchnittmengeEintraege(plan_, faecher);
  TKlasse* j = plan_.GetJahrgang();
  grdKurse->setUpdatesEnabled(false);
  grdKurse->clear();
  for (size_t i = 0; i < eintraege_.size(); ++i) {
    const TSchnittEintrag& e = eintraege_[i];
    auto* item = new QTreeWidgetItem(grdKurse);
    SetzeZeile(*item, SchnittListeSpalten(), TSchnittListenZeile{e, j});
    item->setData(0, Qt::UserRole, int(i));
    // If several entries share the text, the first becomes current and the later ones are passed
    // over. With no earlier entry, or no match, no row is made current here.
    if (!vorher.empty() && e.Text == vorher && !grdKurse->currentItem()) grdKurse->setCurrentItem(item);
  }
  grdKurse->setUpdatesEnabled(true);
  Berechnen();
}

// The pointer leads into eintraege_ and is valid until Aktivieren replaces the vector, so callers
// use it at once or copy from it. The range check turns an index outside the vector into null.
const TSchnittEintrag* TKursSchnittmengeDlg::aktuellerEintrag() const {
  QTreeWidgetItem* item = grdKurse ? grdKurse->currentItem() : nullptr;
  if (!item) return nullptr;
  const int i = item->data(0, Qt::UserRole).toInt();
  return i >= 0 && i < int(eintraege_.size()) ? &eintraege_[size_t(i)] : nullptr;
}

// Entries are collected by their text, not by address, so the selection outlasts a rebuild of
// eintraege_. Each text and class enters its list once. With A and B collected and C current, the
// selection becomes A, B, C, or C alone when neu is set; without a current entry nothing is added.
void TKursSchnittmengeDlg::Hinzufuegen(bool neu) {
  if (neu) gewaehlt_.clear();
  if (const TSchnittEintrag* e = aktuellerEintrag()) {
    if (std::find(gewaehlt_.begin(), gewaehlt_.end(), e->Text) == gewaehlt_.end()) gewaehlt_.push_back(e->Text);
    for (TKlasse* k : SchnittEintragKlassen(*e, plan_.GetJahrgang()))
      if (std::find(klassen_.begin(), klassen_.end(), k) == klassen_.end()) klassen_.push_back(k);
  }
  Berechnen();
}

void TKursSchnittmengeDlg::Zuruecksetzen() {
  gewaehlt_.clear();
  klassen_.clear();
  Berechnen();
}

void TKursSchnittmengeDlg::Berechnen() {
  BusyScope busy;
  ergebnis_ = SchnittmengeErgebnis(eintraege_, gewaehlt_, klassen_, plan_.GetJahrgang());
  grdMatrix->setUpdatesEnabled(false);
  // Removes the rows but leaves the header, which is why the header text is set again below on
  // each run.
  grdMatrix->clear();
  for (TSchueler* s : ergebnis_) {
    SetzeZeile(*new QTreeWidgetItem(grdMatrix), SchnittErgebnisSpalten(), *s);
  }
  const std::string titel = SchnittmengeTitel(eintraege_, gewaehlt_);
  const int name = SpaltenIndex(SchnittErgebnisSpalten(), TSchnittErgebnisSpalte::Name);
  // The name column's header shows which selection the students belong to. An empty title brings
  // back the column's own caption, since the text of the previous run would otherwise remain.
  grdMatrix->headerItem()->setText(
      name, q(titel.empty() ? SchnittErgebnisSpalten()[size_t(name)].Caption : titel));
  grdMatrix->setUpdatesEnabled(true);
}

// The close button is wired to accept, so true means closed by that button; Escape rejects and
// gives false.
bool ShowKursSchnittmenge(Plan& plan, QWidget* parent) {
  TKursSchnittmengeDlg dialog(plan, parent);
  return ui::runModal(dialog) == QDialog::Accepted;
}

// ---- Overlap matrix

TSchuelerDataSource::TSchuelerDataSource(TKlasse* jahrgang, const std::vector<TSchnittEintrag>& eintraege,
                                         bool nurFaecher, QObject* parent)
    : QAbstractTableModel(parent), jahrgang_(jahrgang), eintraege_(eintraege), nurFaecher_(nurFaecher) {}

// A valid parent means the children of a cell, and a table has none; QAbstractTableModel expects 0
// there.
int TSchuelerDataSource::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(eintraege_.size());
}

// The fixed columns come first, then one column per entry: 2 fixed columns and 5 entries give 5
// rows and 7 columns.
int TSchuelerDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(SchnittMatrixSpalten(nurFaecher_).size() + eintraege_.size());
}

// Cells are worked out when the view asks for them and are not stored. With 2 fixed columns,
// column 4 belongs to entry 2, so in row 2 it lies on the diagonal, which SchnittmengeZelle is
// told through its last argument.
QVariant TSchuelerDataSource::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const size_t r = size_t(index.row());
  if (r >= eintraege_.size()) return {};
  const auto& feste = SchnittMatrixSpalten(nurFaecher_);
  if (size_t(index.column()) < feste.size()) return q(feste[size_t(index.column())].Wert(eintraege_[r]));
  const size_t c = size_t(index.column()) - feste.size();
  if (c >= eintraege_.size()) return {};
  return q(SchnittmengeZelle(jahrgang_, eintraege_[r], eintraege_[c], r == c));
}

QVariant TSchuelerDataSource::headerData(int section, Qt::Orientation o, int role) const {
  // Negative sections go to the base class before the cast to size_t would turn them into huge
  // numbers. Row headers and other roles are left to it as well.
  if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0)
    return QAbstractTableModel::headerData(section, o, role);
  const auto& feste = SchnittMatrixSpalten(nurFaecher_);
  if (size_t(section) < feste.size()) return QString::fromUtf8(feste[size_t(section)].Caption);
  const size_t c = size_t(section) - feste.size();
  return c < eintraege_.size() ? q(eintraege_[c].Text) : QVariant();
}

TSchnittmengeDialog::TSchnittmengeDialog(Plan& plan, QWidget* parent) : QDialog(parent), plan_(plan) {
  ui::setHelpContext(this, 90740);
  setObjectName("SchnittmengeDialog");
  setWindowTitle("Kursschnittmengen-Matrix");
  auto* layout = new QVBoxLayout(this);
  cbxNurFaecher = new QCheckBox(QString::fromUtf8("&Fächer anstatt Kurse anzeigen"), this);
  cbxNurFaecher->setObjectName("cbxNurFaecher");
  layout->addWidget(cbxNurFaecher);
  pnlMatrix = new QStackedWidget(this);
  grdMatrixView = new QTableView(pnlMatrix);
  grdMatrixView->setObjectName("grdMatrixView");
  grdMatrixView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMatrixView->verticalHeader()->hide();
  grdMatrixView->setWordWrap(true);
  lblKeineDaten = new QLabel("Keine Daten vorhanden.", pnlMatrix);
  lblKeineDaten->setObjectName("lblKeineDaten");
  lblKeineDaten->setAlignment(Qt::AlignCenter);
  pnlMatrix->addWidget(grdMatrixView);
  pnlMatrix->addWidget(lblKeineDaten);
  layout->addWidget(pnlMatrix, 1);
  btnExportieren = analyseKnopf(this, "E&xportieren...", "btnExportieren");
  btnSchliessen = analyseKnopf(this, msg::Schliessen, "btnSchliessen");
  analyseKnopfLeiste(layout, {btnExportieren}, {btnSchliessen});
  connect(cbxNurFaecher, &QCheckBox::clicked, this, [this] { BuildSpalten(); });
  connect(btnExportieren, &QPushButton::clicked, this, [this] { ExportCxGrid(*grdMatrixView); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  BuildSpalten();
  resize(900, 520);
}

// The members, eintraege_ among them, are destroyed right after this body, but the grid and the
// source are children of the dialog and live until its base class goes. Without a model the grid
// cannot ask for cells in that gap.
TSchnittmengeDialog::~TSchnittmengeDialog() {
  // The view lets go of the source before it goes.
  grdMatrixView->setModel(nullptr);
}

void TSchnittmengeDialog::BuildSpalten() {
  const bool faecher = cbxNurFaecher->isChecked();
  // The order matters: the view drops the source, the source is deleted, and only then are the
  // entries replaced, so no model is in use while its data changes. On the first call quelle_ has
  // to be null, which delete accepts.
  grdMatrixView->setModel(nullptr);
  delete quelle_;
  eintraege_ = SchnittmengeEintraege(plan_, faecher);
  quelle_ = new TSchuelerDataSource(plan_.GetJahrgang(), eintraege_, faecher, this);
  grdMatrixView->setModel(quelle_);
  const auto& feste = SchnittMatrixSpalten(faecher);
  // The widths are set after setModel, since the header has no sections before. Fixed columns
  // bring their own width and entry columns get 140.
  for (int c = 0; c < quelle_->columnCount(); ++c)
    grdMatrixView->setColumnWidth(c, size_t(c) < feste.size() ? feste[size_t(c)].Breite : 140);
  // Needs the final column widths, because wrapped text grows taller in a narrow column.
  grdMatrixView->resizeRowsToContents();
  pnlMatrix->setCurrentWidget(eintraege_.empty() ? static_cast<QWidget*>(lblKeineDaten) : grdMatrixView);
}

void ShowSchnittmengeMatrix(Plan& plan, QWidget* parent) {
  TSchnittmengeDialog dialog(plan, parent);
  ui::runModal(dialog);
}

// plan is a function, not a reference, so a command works on the plan that is current when it
// runs. The handlers copy it and the parent pointer, so parent has to outlive them.
void RegisterAnalyseBefehle(const std::function<void(const char*, std::function<void()>)>& reg,
                            std::function<Plan&()> plan, QWidget* parent) {
  reg("cmdExtrasStatusAnzeigen", [plan, parent] { ShowDiagnose(plan(), "", false, parent); });
  reg("cmdExtrasHinweise", [plan, parent] { ShowPruefen(plan(), parent); });
  reg("cmdUebersichtenMatrix", [plan, parent] { ShowSchuelerBlockMatrix(plan(), parent); });
  reg("cmdUebersichtenSchnittmenge", [plan, parent] { ShowKursSchnittmenge(plan(), parent); });
  reg("cmdUebersichtenSchnittmengenMatrix", [plan, parent] { ShowSchnittmengeMatrix(plan(), parent); });
}

}  // namespace tessera
