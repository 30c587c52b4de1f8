/*
 * An editor for an hour table with two grids stacked in a splitter: statistics rows above, subject
 * rows below. A TStundentafelForm holds both row vectors, and one Raster per grid exposes its
 * vector as a dataset, so edits land directly in the form's rows. Posts and deletions in either
 * grid recompute the totals under both. On OK, done posts open edits and has the form save; on
 * cancel that step is skipped. Outside statistics mode the upper panel is hidden but still built,
 * so the shared code needs no special case.
 */
#include "courseshell/ui/dialogstundentafel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/controls/virtualdata.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "planprint/ui/exportgrid.h"

namespace tessera {

namespace {

// The constructor reads the upper panel's height under this key and done writes it back.
constexpr const char* HoeheKey = "StundentafelDialog\\pnlESTAT.Height";
constexpr const char* LayoutESTAT = "\\Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\Stundentafel\\grdESTAT";
constexpr const char* LayoutFaecher = "\\Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\Stundentafel\\grdFaecher";

using S = TStundentafelSpalte;

// A choice column: the key field with the row's value, the lookup field showing its text.
struct AuswahlFeld {
  const char* Schluessel;
  const char* Anzeige;
  // A pointer to member lets one loop read and write each choice value without a branch per field.
  int TStundentafelZeile::*Wert;
  S Spalte;
};
// Raster builds its selection lists in this order and Liste finds them by the same index.
constexpr AuswahlFeld AuswahlFelder[] = {
    {"_Fach", "Fach", &TStundentafelZeile::Fach, S::Fach},
    {"_Unterrichtsart", "Unterrichtsart", &TStundentafelZeile::Unterrichtsart, S::Unterrichtsart},
    {"_Unterrichtskategorie", "Unterrichtskategorie", &TStundentafelZeile::Kategorie, S::Kategorie},
    {"_Unterrichtsform", "Unterrichtsform", &TStundentafelZeile::Form, S::Form},
    {"_Stundentafelfach", "Stundentafelfach", &TStundentafelZeile::Stundentafelfach, S::Stundentafelfach},
    {"_Lehrbereich", "Lehrbereich", &TStundentafelZeile::Lehrbereich, S::Lehrbereich},
};
struct TextFeld {
  const char* Name;
  std::string TStundentafelZeile::*Text;
};
// Figures such as Soll and Wertfaktor are held as text in the rows, so they share one path with
// Bemerkung.
constexpr TextFeld TextFelder[] = {
    {"Soll", &TStundentafelZeile::Soll},           {"Min", &TStundentafelZeile::Min},
    {"Max", &TStundentafelZeile::Max},             {"Differenz", &TStundentafelZeile::Differenz},
    {"Wertfaktor", &TStundentafelZeile::Wertfaktor}, {"Bemerkung", &TStundentafelZeile::Bemerkung},
};

}  // namespace

// One grid's record source over the form's rows, with a selection list per choice column.
struct TStundentafelDialog::Raster {
  // Keeps a reference to the form's vector rather than a copy, so the form must outlive the raster
  // and sees each change at once. The flag selects the statistics variant of the choice lists and
  // of the none value.
  Raster(TStundentafelForm& form, std::vector<TStundentafelZeile>& rows, bool statistik)
      : rows_(rows), statistik_(statistik) {
    // Position lists have 0 for none, ID lists -1.
    keine_ = statistik ? -1 : 0;
    for (const AuswahlFeld& f : AuswahlFelder) {
      auto list = std::make_unique<TVirtualData>();
      list->AddField("_RecID", TFieldType::ftInteger);
      list->AddField("_Kuerzel", TFieldType::ftString);
      // The entries are fetched once and shared by both callbacks, which keep them alive. Changes
      // to the form's choices after this point do not show up here.
      auto entries = std::make_shared<std::vector<TAuswahlEintrag>>(form.Auswahl(f.Spalte, statistik));
      list->OnCountRecords = [entries](TVirtualData&, int& n) { n = static_cast<int>(entries->size()); };
      list->OnGetFieldValue = [entries](TVirtualData&, int pos, const TField& field, Variant& v) {
        const TAuswahlEintrag& e = (*entries)[size_t(pos)];
        // Field 0 is _RecID, the first one added; the other is the text.
        v = field.Index() == 0 ? Variant(int64_t{e.Wert}) : Variant(e.Text);
      };
      list->Open();
      // Each choice takes two fields: a hidden key holding the number stored in the row, and a
      // lookup field that finds the key in _RecID and shows _Kuerzel.
      TField& key = data.AddField(f.Schluessel, TFieldType::ftInteger);
      key.Visible = false;
      TField& shown = data.AddField(f.Anzeige, TFieldType::ftString, 0, TFieldKind::fkLookup);
      shown.KeyFields = f.Schluessel;
      shown.LookupKeyFields = "_RecID";
      shown.LookupResultField = "_Kuerzel";
      shown.LookupDataSet = list.get();
      listen_.push_back(std::move(list));
    }
    for (const TextFeld& f : TextFelder) data.AddField(f.Name, TFieldType::ftString);
    data.OnCountRecords = [this](TVirtualData&, int& n) { n = static_cast<int>(rows_.size()); };
    data.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& field, Variant& v) {
      const TStundentafelZeile& z = rows_[size_t(pos)];
      for (const AuswahlFeld& f : AuswahlFelder)
        if (field.FieldName() == f.Schluessel) {
          // The none value leaves v unset, so the cell shows no choice. In the statistics grid a
          // Kategorie of -1 is skipped while 0 counts as a real value; in the subjects grid 0 is
          // skipped.
          if (z.*f.Wert != Keine(f.Spalte)) v = int64_t{z.*f.Wert};
          return;
        }
      for (const TextFeld& f : TextFelder)
        if (field.FieldName() == f.Name) v = z.*f.Text;
    };
    data.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& field, const Variant& v) {
      TStundentafelZeile& z = rows_[size_t(pos)];
      for (const AuswahlFeld& f : AuswahlFelder)
        if (field.FieldName() == f.Schluessel) {
          auto i = std::get_if<int64_t>(&v);
          // A value that is not an integer, such as a cleared choice, is stored as this column's
          // none value.
          z.*f.Wert = i ? static_cast<int>(*i) : Keine(f.Spalte);
          return;
        }
      for (const TextFeld& f : TextFelder)
        if (field.FieldName() == f.Name) {
          auto s = std::get_if<std::string>(&v);
          // Anything but a string clears the text.
          z.*f.Text = s ? *s : std::string();
        }
    };
    data.OnInsertRecord = [this](TVirtualData&, int pos) {
      TStundentafelZeile z;
      // Both take this grid's none value, so a new row starts without a category or form.
      z.Kategorie = z.Form = keine_;
      // The position is clamped to the end: with 3 rows, position 5 appends. A position of -1
      // becomes a huge size_t and appends as well.
      rows_.insert(rows_.begin() + std::min<size_t>(size_t(pos), rows_.size()), z);
    };
    data.OnDeleteRecord = [this](TVirtualData&, int pos) { rows_.erase(rows_.begin() + pos); };
    // A new row: the first lesson kind, factor 1.
    data.OnNewRecord = [](TVirtualData& d) {
      d.FieldByName("_Unterrichtsart").SetAsInteger(1);
      d.FieldByName("Wertfaktor").SetAsString("1");
    };
  }

  // Subjects, lesson kinds and teaching areas go by position everywhere (0 none).
  int Keine(S s) const { return s == S::Fach || s == S::Unterrichtsart || s == S::Lehrbereich ? 0 : keine_; }

  // Posts an edit in progress before the rows are read.
  void Uebernehmen() {
    // Post is called only while a record is being edited or inserted; otherwise there is nothing
    // to write.
    if (data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert) data.Post();
  }

  // Relies on listen_ running parallel to AuswahlFelder. Returns null for a column that has no
  // selection list.
  TVirtualData* Liste(S spalte) const {
    for (size_t i = 0; i < std::size(AuswahlFelder); ++i)
      if (AuswahlFelder[i].Spalte == spalte) return listen_[i].get();
    return nullptr;
  }

  std::vector<TStundentafelZeile>& rows_;
  bool statistik_;
  int keine_;
  std::vector<std::unique_ptr<TVirtualData>> listen_;
  // Declared after listen_ and therefore destroyed before it, while the lists its lookup fields
  // point to still exist.
  TVirtualData data;
};

namespace {

// Name and field name are the same here, so a choice column is named after its display field, not
// its key field.
TDataGridColumn Spalte(const char* feld, const char* titel, TSpaltenEditor editor = TSpaltenEditor::Text) {
  TDataGridColumn c;
  c.Name = feld;
  c.FieldName = feld;
  c.Caption = titel;
  c.Editor = editor;
  // Numbers narrow, the key-directory choices wide enough for their captions.
  const std::string f = feld;
  // Whatever is not listed gets 150, for example Unterrichtskategorie and Stundentafelfach.
  c.Width = f == "Soll" || f == "Min" || f == "Max" || f == "Differenz" || f == "Wertfaktor" ? 70
            : f == "Fach"                                                                     ? 80
            : f == "Unterrichtsart" || f == "Lehrbereich" || f == "Bemerkung"                 ? 110
                                                                                              : 150;
  return c;
}

}  // namespace

TStundentafelDialog::TStundentafelDialog(Plan& plan, TStundentafel& tafel, TkvStorage* storage, QWidget* parent)
    : QDialog(parent), form_(plan, tafel), storage_(storage) {
  ui::setHelpContext(this, 90110);
  setObjectName("StundentafelDialog");
  setWindowTitle(q(form_.Caption()));
  // Runs before the rasters are built, because they fetch the form's choice lists in their
  // constructors and keep references to its rows.
  form_.Aktivieren();
  estat_ = std::make_unique<Raster>(form_, form_.Statistik, true);
  faecher_ = std::make_unique<Raster>(form_, form_.Faecher, false);

  auto* main = new QHBoxLayout(this);
  splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("splitter");
  splitter->setChildrenCollapsible(false);
  main->addWidget(splitter, 1);

  pnlESTAT = panel(*estat_, lblHeader, btnInsert, btnDelete, btnExportieren, "grdESTAT");
  pnlESTAT->setObjectName("pnlESTAT");
  // panel names the grid by adding "View" to the prefix, so "grdESTAT" gives "grdESTATView". The
  // names here and in panel must agree, as findChild returns null for an unknown one and the
  // pointers are used unchecked.
  grdESTATView = pnlESTAT->findChild<TDataGrid*>("grdESTATView");
  lblSummeESTAT = pnlESTAT->findChild<QLabel*>("lblSummeESTAT");
  lblHeader->setObjectName("lblHeader");
  lblHeader2 = new QLabel(q(form_.Kopf2()), pnlESTAT);
  lblHeader2->setObjectName("lblHeader2");
  // Position 1 puts the second heading directly below the first, which panel added at 0.
  static_cast<QVBoxLayout*>(pnlESTAT->layout())->insertWidget(1, lblHeader2);
  lblHeader->setText(q(form_.Kopf()));
  btnInsert->setObjectName("btnInsert");
  btnDelete->setObjectName("btnDelete");
  btnExportieren->setObjectName("btnExportieren");

  pnlZusatzfaecher = panel(*faecher_, lblHeaderFaecher, btnInsertFach, btnDeleteFach, btnExportFaecher, "grdFaecher");
  pnlZusatzfaecher->setObjectName("pnlZusatzfaecher");
  grdFaecherView = pnlZusatzfaecher->findChild<TDataGrid*>("grdFaecherView");
  lblSummeFaecher = pnlZusatzfaecher->findChild<QLabel*>("lblSummeFaecher");
  lblHeaderFaecher->setObjectName("lblHeaderFaecher");
  lblHeaderFaecher->setText(q(form_.KopfFaecher()));
  btnInsertFach->setObjectName("btnInsertFach");
  btnDeleteFach->setObjectName("btnDeleteFach");
  btnExportFaecher->setObjectName("btnExportFaecher");
  cbxZeitdauer = new QComboBox(pnlZusatzfaecher);
  cbxZeitdauer->setObjectName("cbxZeitdauer");
  cbxZeitdauer->addItems({"Stunden", "Einheiten", "Minuten"});
  // The tool row is found by the name panel gives it; the unit choice goes to its right end,
  // behind the stretch.
  auto* tools = pnlZusatzfaecher->findChild<QHBoxLayout*>("werkzeuge");
  auto* einheit = new QLabel("Soll und Differenz:", pnlZusatzfaecher);
  einheit->setBuddy(cbxZeitdauer);
  tools->addWidget(einheit);
  tools->addWidget(cbxZeitdauer);

  // Builds the columns for both grids. Min, Max and Stundentafelfach appear only in the statistics
  // grid, where Min and Max are read-only.
  auto spalten = [](Raster& r, bool statistik) {
    auto auswahl = [&r](S s, const char* titel) {
      for (const AuswahlFeld& f : AuswahlFelder)
        if (f.Spalte == s) {
          TDataGridColumn col = Spalte(f.Anzeige, titel, TSpaltenEditor::Auswahl);
          // The column shows the lookup text but writes the hidden key field.
          col.KeyField = f.Schluessel;
          col.Lookup = r.Liste(s);
          col.DropDownRows = 16;
          return col;
        }
      return TDataGridColumn{};
    };
    std::vector<TDataGridColumn> c;
    c.push_back(auswahl(S::Fach, "Fach"));
    c.push_back(auswahl(S::Unterrichtsart, "Unterrichtsart"));
    c.push_back(Spalte("Soll", "Soll"));
    if (statistik) {
      TDataGridColumn min = Spalte("Min", "Min"), max = Spalte("Max", "Max");
      min.ReadOnly = max.ReadOnly = true;
      c.push_back(min);
      c.push_back(max);
    }
    c.push_back(Spalte("Differenz", "Differenz"));
    c.push_back(Spalte("Wertfaktor", "Wertfaktor"));
    c.push_back(Spalte("Bemerkung", "Bemerkung"));
    c.push_back(auswahl(S::Kategorie, "Unterrichtskategorie"));
    c.push_back(auswahl(S::Form, "Unterrichtsform"));
    if (statistik) c.push_back(auswahl(S::Stundentafelfach, "Stundentafelfach"));
    c.push_back(auswahl(S::Lehrbereich, "Lehrbereich"));
    return c;
  };
  grdESTATView->SetColumns(spalten(*estat_, true));
  grdFaecherView->SetColumns(spalten(*faecher_, false));
  // The stored layout is applied after SetColumns, so it meets the columns it describes.
  grdESTATView->RestoreLayout(LayoutESTAT);
  grdFaecherView->RestoreLayout(LayoutFaecher);

  auto* buttons = new QVBoxLayout;
  btnOK = Knopf(this, "OK", "btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = Knopf(this, "Abbrechen", "btnAbbrechen");
  btnVorbesetzen = Knopf(this, "Vorbesetzen", "btnVorbesetzen");
  for (QPushButton* b : {btnOK, btnAbbrechen, btnVorbesetzen}) buttons->addWidget(b);
  buttons->addStretch(1);
  main->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnVorbesetzen, &QPushButton::clicked, this, &TStundentafelDialog::Vorbesetzen);
  connect(btnInsert, &QToolButton::clicked, this, [this] { ZeileEinfuegen(*grdESTATView); });
  connect(btnDelete, &QToolButton::clicked, this, [this] { ZeileLoeschen(*grdESTATView); });
  connect(btnExportieren, &QToolButton::clicked, this, [this] { ExportCxGrid(*grdESTATView, false); });
  connect(btnInsertFach, &QToolButton::clicked, this, [this] { ZeileEinfuegen(*grdFaecherView); });
  connect(btnDeleteFach, &QToolButton::clicked, this, [this] { ZeileLoeschen(*grdFaecherView); });
  connect(btnExportFaecher, &QToolButton::clicked, this, [this] { ExportCxGrid(*grdFaecherView, false); });

  // Without the statistics keys the subjects panel fills the dialog.
  const bool statistik = form_.Statistikmodus();
  pnlESTAT->setVisible(statistik);
  btnVorbesetzen->setVisible(statistik);
  btnVorbesetzen->setEnabled(form_.KannVorbesetzen());
  // Set before the signal is connected, so that showing the current unit does not run
  // EinheitGewaehlt during construction.
  cbxZeitdauer->setCurrentIndex(StundentafelEinheitIndex(form_.Einheit()));
  connect(cbxZeitdauer, &QComboBox::currentIndexChanged, this, &TStundentafelDialog::EinheitGewaehlt);
  if (statistik && storage_) {
    // atoi turns a missing or unreadable entry into 0, which leaves the splitter at its own sizes.
    const int h = std::atoi(storage_->ReadString(HoeheKey, "0").c_str());
    // The lower panel gets the rest of 560 but at least 100: a height of 200 leaves 360, while 500
    // would leave 60 and is given 100.
    if (h > 0) splitter->setSizes({h, std::max(100, 560 - h)});
  }
  // The sources open once columns and callbacks are complete; the totals follow for the rows
  // already present.
  estat_->data.Open();
  faecher_->data.Open();
  summen();
  resize(statistik ? 1180 : 1000, statistik ? 600 : 400);
}

TStundentafelDialog::~TStundentafelDialog() {
  // The grids go before the sources they show.
  delete grdESTATView;
  delete grdFaecherView;
}

// Builds one half of the dialog and hands the heading and buttons back through the reference
// parameters. The grid, the total label and the tool row are not returned and must be looked up by
// object name. All widgets belong to the new panel, which in turn belongs to the splitter.
QWidget* TStundentafelDialog::panel(Raster& raster, QLabel*& header, QToolButton*& insert, QToolButton*& remove,
                                    QToolButton*& exportieren, const char* prefix) {
  auto* p = new QWidget(splitter);
  auto* layout = new QVBoxLayout(p);
  layout->setContentsMargins(0, 0, 0, 0);
  header = new QLabel(p);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  layout->addWidget(header);
  auto* tools = new QHBoxLayout;
  tools->setObjectName("werkzeuge");
  auto tool = [p, tools](const char* text, const char* tip) {
    auto* b = new QToolButton(p);
    b->setText(text);
    b->setToolTip(tip);
    tools->addWidget(b);
    return b;
  };
  insert = tool(kursplan::Einfuegen, kursplan::ZeileEinfuegen);
  remove = tool("Löschen", kursplan::ZeileLoeschen);
  exportieren = tool("Exportieren...", "Tabelle exportieren");
  tools->addStretch(1);
  layout->addLayout(tools);
  auto* grid = new TDataGrid(raster.data, p);
  grid->setObjectName(QString(prefix) + "View");
  grid->EnterMovesOn = true;
  layout->addWidget(grid, 1);
  auto* sum = new QLabel(p);
  // The suffix comes from the raster, not from the prefix, and yields lblSummeESTAT or
  // lblSummeFaecher.
  sum->setObjectName(QString("lblSumme") + (raster.statistik_ ? "ESTAT" : "Faecher"));
  sum->setAlignment(Qt::AlignRight);
  layout->addWidget(sum);
  // Both rasters report here, and the same handler serves deletions, so the totals stay in step
  // with the rows.
  raster.data.AfterPost = [this](TVirtualData&) { summen(); };
  raster.data.AfterDelete = raster.data.AfterPost;
  splitter->addWidget(p);
  return p;
}

// Sums directly over the form's vectors and refreshes both labels, whichever grid changed.
void TStundentafelDialog::summen() {
  auto text = [](const std::vector<TStundentafelZeile>& rows) {
    return q("Soll: " + TStundentafelForm::Summe(rows, &TStundentafelZeile::Soll) +
             "    Differenz: " + TStundentafelForm::Summe(rows, &TStundentafelZeile::Differenz));
  };
  lblSummeESTAT->setText(text(form_.Statistik));
  lblSummeFaecher->setText(text(form_.Faecher));
}

// Brings the widgets in line with a form whose rows were replaced from outside the grids.
void TStundentafelDialog::Laden() {
  estat_->data.Refresh();
  faecher_->data.Refresh();
  {
    // Without the blocker, setting the index would run EinheitGewaehlt and set the unit on the
    // form a second time.
    const QSignalBlocker block(cbxZeitdauer);
    cbxZeitdauer->setCurrentIndex(StundentafelEinheitIndex(form_.Einheit()));
  }
  summen();
}

// Open edits are dropped first, because the form is about to replace the rows they belong to; a
// later post would write into the new ones.
void TStundentafelDialog::Vorbesetzen() {
  estat_->data.Cancel();
  faecher_->data.Cancel();
  form_.Vorbesetzen();
  Laden();
}

// A value still being typed was meant in the unit shown so far, so it is posted before the unit
// switches. The grid is then read again.
void TStundentafelDialog::EinheitGewaehlt(int index) {
  faecher_->Uebernehmen();
  form_.SetEinheit(StundentafelEinheit(index));
  faecher_->data.Refresh();
  summen();
}

void TStundentafelDialog::ZeileEinfuegen(TDataGrid& grid) {
  grid.setFocus();
  grid.InsertRow();
}

// A row still being inserted is only cancelled, since going on to Delete would also remove a row
// that was already there. Otherwise the edit is dropped and the dataset moved to the grid's row,
// so that Delete hits the row the user sees. An empty grid is left alone.
void TStundentafelDialog::ZeileLoeschen(TDataGrid& grid) {
  TVirtualData& data = grid.DataSet();
  if (data.State() == TDataSetState::dsInsert) {
    grid.CancelEdit();
    return;
  }
  if (data.IsEmpty()) return;
  grid.CancelEdit();
  grid.SyncCursor();
  data.Delete();
}

void TStundentafelDialog::done(int result) {
  if (result == QDialog::Accepted) {
    // Both posts must come before Speichern, or text still in a cell editor would be missing from
    // what is saved.
    estat_->Uebernehmen();
    faecher_->Uebernehmen();
    form_.Speichern();
  }
  // The height is kept after a cancel too, but only in statistics mode, since otherwise the panel
  // is hidden and its height means nothing.
  if (storage_ && form_.Statistikmodus())
    storage_->WriteString(HoeheKey, std::to_string(pnlESTAT->height()));
  grdESTATView->StoreLayout(LayoutESTAT);
  grdFaecherView->StoreLayout(LayoutFaecher);
  QDialog::done(result);
}

// True means OK was pressed, and done has by then already called Speichern.
bool ShowStundentafel(Plan& plan, TStundentafel& tafel, TkvStorage* storage, QWidget* parent) {
  TStundentafelDialog d(plan, tafel, storage, parent);
  return ui::runModal(d) == QDialog::Accepted;
}

}  // namespace tessera
