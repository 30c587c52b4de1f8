/*
 * Shows the courses of the plan's year group as editable tables: one page for course mode 1,
 * otherwise separate pages for Leistungskurse and Grundkurse. Neuladen fills a list of course
 * pointers per page, and a virtual dataset reads and writes the courses through getValue and
 * setValue, so the grid keeps no second copy of the model. A posted edit ends in modified, which
 * reports the change to the host, rereads the rows and passes the selection to the tool window.
 * Commands post open edits first, then change the model, report it and reload. The lists own
 * nothing, so they must be refilled after courses are created or removed.
 */
#include "courseplanning/ui/kursefenster.h"

#include <QAction>
#include <QApplication>
#include <QHideEvent>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/kursdialoge.h"
#include "courseplanning/kurseerstellen.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/feldtabelle.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/kursdialoge.h"
#include "courseplanning/ui/kurseerstellen.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/auswahllisten.h"
#include "model/bloecke.h"
#include "model/lokaleoptionen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/plandatenoperationen.h"
#include "model/schluessel.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"
#include "planprint/ui/exportgrid.h"

namespace tessera {

namespace {

// Holds the pointer to the one open window. It is a reference to a function-local static, so the
// constructor, the destructor and schliessen can set it while other code reads it through
// KurseFenster.
TKurseFenster*& kurseInstanz() {
  static TKurseFenster* p = nullptr;
  return p;
}

// The fields of a page's record source by name; the table declares them in this order, and a
// row out of its place does not compile.
enum : int {
  // getValue and setValue switch over these numbers through TField::Index, so a new field needs
  // its place here, a row at the same position in KursFelder and its cases in both methods.
  kfData, kfKurs, kfIDBlock, kfBlock, kfDauer, kfLehrer, kfKlassen, kfIDStatus, kfStatus, kfIDSchwerpunkt,
  kfSchwerpunkt, kfSchueler, kfMin, kfMax, kfGesperrt, kfBeifach, kfMerkmale, kfBemerkung, kfNr,
  kfAnzahl
};

// A row with a last name, such as _Block with _IDBlock, is a lookup field: its text is found
// through the integer key field named there. The key fields have no caption and get no column of
// their own.
constexpr TFeldZeile KursFelder[] = {
    {kfData, "_Data", TFieldType::ftString, 24, "", true},
    {kfKurs, "_Kurs", TFieldType::ftString, 20, "Kurs", true},
    {kfIDBlock, "_IDBlock", TFieldType::ftInteger, 0, ""},
    {kfBlock, "_Block", TFieldType::ftString, 100, "Block", false, "_IDBlock"},
    {kfDauer, "_Dauer", TFieldType::ftString, 20, "Dauer"},
    {kfLehrer, "_Lehrer", TFieldType::ftString, 20, "Lehrer"},
    {kfKlassen, "_Klassen", TFieldType::ftString, 400, "Klassen"},
    {kfIDStatus, "_IDStatus", TFieldType::ftInteger, 0, ""},
    {kfStatus, "_Status", TFieldType::ftString, 100, "Status", false, "_IDStatus"},
    {kfIDSchwerpunkt, "_IDSchwerpunkt", TFieldType::ftInteger, 0, ""},
    {kfSchwerpunkt, "_Schwerpunkt", TFieldType::ftString, 100, "Schwerpunkt", false, "_IDSchwerpunkt"},
    {kfSchueler, "_Schueler", TFieldType::ftInteger, 0, "Schüler"},
    {kfMin, "_Min", TFieldType::ftInteger, 0, "Min"},
    {kfMax, "_Max", TFieldType::ftInteger, 0, "Max"},
    {kfGesperrt, "_Gesperrt", TFieldType::ftBoolean, 0, "Gesperrt"},
    {kfBeifach, "_Beifach", TFieldType::ftBoolean, 0, "Beifach"},
    {kfMerkmale, "_Merkmale", TFieldType::ftString, 100, "Merkmale"},
    {kfBemerkung, "_Bemerkung", TFieldType::ftString, 200, "Bemerkung"},
    {kfNr, "_Nr", TFieldType::ftString, 20, "Nr"},
};

// Compares the row count first, so the loop cannot read past the table. Swapping two rows, say
// _Min and _Max, makes Nr differ from i and stops the build at the static_assert.
constexpr bool kursFelderInReihe() {
  if (std::size(KursFelder) != size_t(kfAnzahl)) return false;
  for (int i = 0; i < kfAnzahl; ++i)
    if (KursFelder[i].Nr != i) return false;
  return true;
}
static_assert(kursFelderInReihe(), "each field of the courses view stands at its own number");

// Maps a page to the course kind it shows: page 0 (Leistungskurse) takes kind 2, page 1
// (Grundkurse) kind 1 and page 2 (Kurse) kind 0. The order must match TKursSeite.
constexpr int KursSeitenArt[ksAnzahl] = {2, 1, 0};
constexpr int MaxSchuelerGrenze = 9999;

// The course's address as decimal text serves as its row key. It identifies a course only while
// that object lives, so it must not be stored. A 64-bit address has at most 20 digits and fits the
// 24 characters of _Data.
std::string kursSchluessel(const TVeranstaltung* v) { return std::to_string(reinterpret_cast<uintptr_t>(v)); }

bool kurseFrage(const char* caption, const std::string& text) {
  MessageBoxRequest box;
  box.caption = caption;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  box.text = text;
  return Services().ShowMessageBox(box) == idYes;
}

int kursIndexIn(const TSchluesselVerzeichnis& dir, const TSchluesselEintrag* e) {
  return e ? dir.IndexOf(e) : -1;
}

// Turns a lookup key back into its entry. A value that is no integer, or an index outside 0 to
// Count() - 1, gives null, which setValue passes on and so clears the course's status or
// Schwerpunkt.
TSchluesselEintrag* kursEintragAt(TSchluesselVerzeichnis& dir, const Variant& v) {
  const auto* i = std::get_if<int64_t>(&v);
  return i && *i >= 0 && *i < dir.Count() ? dir[int(*i)] : nullptr;
}

}  // namespace

TKurseFenster* KurseFenster() { return kurseInstanz(); }

// The order matters: the grids must exist before buildPopup and buildColumns, which use them, and
// the columns before Neuladen opens the datasets.
TKurseFenster::TKurseFenster(TKursplanHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  ui::setHelpContext(this, 90300);
  setObjectName("KurseFenster");
  setWindowTitle("Kurse");
  host_.SetView(kvKurse, this);
  for (TKursViewArt art : {kvStammdaten, kvSchueler, kvBloecke}) host_.ShowEditMenu(art, false);
  host_.ShowEditMenu(kvKurse, true);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  const char* titel[ksAnzahl] = {"Leistungskurse", "Grundkurse", "Kurse"};
  const char* seiten[ksAnzahl] = {"tshLeistungskurse", "tshGrundkurse", "tshKurse"};
  const char* gridNamen[ksAnzahl] = {"grdLeistungskurse", "grdGrundkurse", "grdKurse"};
  for (int s = 0; s < ksAnzahl; ++s) {
    const auto seite = static_cast<TKursSeite>(s);
    declareFields(seite);
    auto* page = new QWidget(PageControl);
    page->setObjectName(seiten[s]);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    // The grid has two owners, grids_ and its Qt parent. The member is destroyed before the
    // QWidget base deletes its children, and a deleted child leaves its parent, so it is freed
    // once.
    grids_[s] = std::make_unique<TDataGrid>(daten_[s], page);
    TDataGrid& g = *grids_[s];
    g.setObjectName(gridNamen[s]);
    g.SetSortByHeader(true);
    ui::setHelpContext(&g, 90300);
    l->addWidget(&g);
    PageControl->addTab(page, titel[s]);
    // Moving to another row changes what the tool window shows and which commands are enabled.
    connect(&g, &TDataGrid::CurrentRecordChanged, this, [this] {
      MeldeAuswahl();
      UpdateCommands();
    });
    connect(&g, &TDataGrid::EditButtonClicked, this, [this](const QString& feld) {
      if (feld == "_Block") KursePassendeBloecke();
      else if (feld == "_Lehrer") KursePassendeLehrer();
      else if (feld == "_Schueler") KurseSchuelerAnzeigen();
      else if (feld == "_Klassen") KlassenBearbeiten();
    });
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl);
  // Connected only after the pages are added, because the first addTab already emits
  // currentChanged, when neither the columns nor the data are ready.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    MeldeAuswahl();
    UpdateCommands();
  });
  buildPopup();
  for (int s = 0; s < ksAnzahl; ++s) buildColumns(static_cast<TKursSeite>(s));
  Neuladen();
  UpdateCommands();
  host_.CloseWelcome();
  // The one open instance only once it is whole: a construction that throws leaves none.
  kurseInstanz() = this;
}

// Layouts are stored first, while the grids still exist. The host's view and the instance pointer
// are cleared only if they still name this window: after schliessen a successor may already have
// registered before this one is deleted.
TKurseFenster::~TKurseFenster() {
  storeLayouts();
  host_.ShowEditMenu(kvKurse, false);
  if (host_.View(kvKurse) == this) host_.SetView(kvKurse, nullptr);
  if (kurseInstanz() == this) kurseInstanz() = nullptr;
  for (TVirtualData& d : daten_) d.Close();
}

// Prefers the host's lookup module and creates a private one only if there is none. The private
// one is given the current plan on each call, so it does not stay with a plan that has been
// replaced.
TLookupModul& TKurseFenster::lookup() {
  if (TLookupModul* l = host_.LookupModul()) return *l;
  if (!eigenesLookup_) eigenesLookup_ = std::make_unique<TLookupModul>();
  eigenesLookup_->SetPlan(&host_.Plandatei().GetPlan());
  return *eigenesLookup_;
}

void TKurseFenster::declareFields(TKursSeite seite) {
  TVirtualData& d = daten_[seite];
  for (const TFeldZeile& k : KursFelder) AddFeld(d, k);

  // Neuladen refreshes the lookup lists itself, once for all the pages.
  d.AutoRefreshLookups = false;
  // The callbacks capture the page and read listen_ at the time of the call, so refilling the list
  // is enough to change the rows. They also capture this, so the datasets must not be used after
  // the window is gone.
  d.OnCountRecords = [this, seite](TVirtualData&, int& count) { count = int(listen_[seite].size()); };
  d.OnGetFieldValue = [this, seite](TVirtualData&, int pos, const TField& f, Variant& v) {
    getValue(seite, pos, f, v);
  };
  d.OnSetFieldValue = [this, seite](TVirtualData&, int pos, const TField& f, const Variant& v) {
    setValue(seite, pos, f, v);
  };
  // An open edit follows its course while the list is filled anew.
  d.OnGetRecordHandle = [this, seite](TVirtualData&, int pos) -> const void* {
    return pos < int(listen_[seite].size()) ? listen_[seite][size_t(pos)] : nullptr;
  };
  // Rows come and go by the commands only.
  d.OnInsertRecord = [](TVirtualData&, int) { throw EAbort(); };
  // Runs after an edited row has been written through setValue, so each posted row is reported to
  // the host as a plan change.
  d.AfterPost = [this](TVirtualData&) { modified(); };
}

void TKurseFenster::buildColumns(TKursSeite seite) {
  using E = TSpaltenEditor;
  TLookupModul& l = lookup();
  TVirtualData& d = daten_[seite];
  d.FieldByName("_Block").LookupDataSet = &l.Dataset(TLookupModul::mdBlock);
  d.FieldByName("_Status").LookupDataSet = &l.Dataset(TLookupModul::mdFachstatus);
  d.FieldByName("_Schwerpunkt").LookupDataSet = &l.Dataset(TLookupModul::mdSchwerpunkt);
  // Builds the column name from the page and the field, so that the pages differ: _Min on the
  // Grundkurse page becomes grdGK_Min.
  auto spalte = [seite](const char* feld, const char* titel, E editor, int breite, bool lesen = false) {
    TDataGridColumn c;
    c.Name = std::string("grd") + (seite == ksLeistungskurse ? "LK" : seite == ksGrundkurse ? "GK" : "Kurse") + feld;
    c.FieldName = feld;
    c.Caption = titel;
    c.Editor = editor;
    c.Width = breite;
    c.ReadOnly = lesen;
    return c;
  };
  // A drop-down column shows the text field but stores the key field. Choosing a status therefore
  // reaches setValue as kfIDStatus with the entry's index, not as the status text.
  auto auswahl = [&](const char* feld, const char* titel, const char* key, TLookupModul::Liste liste) {
    TDataGridColumn c = spalte(feld, titel, E::Auswahl, 90);
    c.Lookup = &l.Dataset(liste);
    c.KeyField = key;
    c.DropDownRows = 12;
    return c;
  };
  // The editor has the same upper limit that setValue checks again.
  TDataGridColumn minimum = spalte("_Min", "Min", E::Zahl, 45);
  minimum.Maximum = MaxSchuelerGrenze;
  TDataGridColumn maximum = spalte("_Max", "Max", E::Zahl, 45);
  maximum.Maximum = MaxSchuelerGrenze;
  // The button columns open their page or dialog; their cells themselves are not typed in.
  std::vector<TDataGridColumn> cols = {
      spalte("_Kurs", "Kurs", E::Lesen, 60, true),
      spalte("_Block", "Block", E::Knopf, 70),
      spalte("_Dauer", "Dauer", E::Text, 50),
      spalte("_Lehrer", "Lehrer", E::Knopf, 60),
      spalte("_Klassen", "Klassen", E::Knopf, 90),
      auswahl("_Status", "Status", "_IDStatus", TLookupModul::mdFachstatus),
      auswahl("_Schwerpunkt", "Schwerpunkt", "_IDSchwerpunkt", TLookupModul::mdSchwerpunkt),
      spalte("_Schueler", "Schüler", E::Knopf, 55),
      minimum,
      maximum,
      spalte("_Gesperrt", "Gesperrt", E::Haken, 60),
      spalte("_Beifach", "Beifach", E::Haken, 55),
      spalte("_Merkmale", "Merkmale", E::Text, 80),
      spalte("_Bemerkung", "Bemerkung", E::Text, 140),
      spalte("_Nr", "Nr", E::Text, 50),
  };
  TDataGrid& g = *grids_[seite];
  // The columns are set before the stored layout is restored, since the layout applies to them.
  // The first column, the course name, is fixed afterwards.
  g.SetColumns(std::move(cols));
  g.RestoreLayout(KurseLayoutKeys[seite]);
  g.SetFixedColumns(1);
  layoutRestored_ = true;
}

// Writes nothing until buildColumns has restored a layout, so that grids without columns cannot
// overwrite the stored settings.
void TKurseFenster::storeLayouts() const {
  if (!layoutRestored_) return;
  for (int s = 0; s < ksAnzahl; ++s) grids_[s]->StoreLayout(KurseLayoutKeys[s]);
}

// Keeps the order of the year group's elements and skips those that are not a TVeranstaltung or
// have another kind. A row number is therefore not an element index: with elements LK, GK, LK the
// second row of the Leistungskurse page is element 2.
void TKurseFenster::fillKursliste(TKursSeite seite) {
  std::vector<TVeranstaltung*>& liste = listen_[seite];
  liste.clear();
  if (!klasse_) return;
  for (int32_t i = 0; i < klasse_->ElementCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(klasse_->Elemente.GetNode(i));
        v && v->GetUnterrichtsartCode() == KursSeitenArt[seite])
      liste.push_back(v);
}

// pos counts from 0. Where there is no value, as for a course without block, status or
// Schwerpunkt, v is left as it came in rather than given a number such as -1.
void TKurseFenster::getValue(TKursSeite seite, int pos, const TField& f, Variant& v) {
  if (pos < 0 || pos >= int(listen_[seite].size())) return;
  TVeranstaltung* k = listen_[seite][size_t(pos)];
  TSchluessel& s = k->GetPlan().SchluesselVerzeichnisse();
  // Cuts the text to the size declared for the field in KursFelder, for example 20 for _Lehrer and
  // 400 for _Klassen.
  auto text = [&f](const std::string& t) { return Variant(namen::TruncateText(t, f.Size())); };
  switch (f.Index()) {
    case kfData: v = kursSchluessel(k); break;
    case kfKurs: v = text(k->GetKursKuerzel()); break;
    case kfIDBlock:
      if (TBlock* b = k->GetBlock())
        if (auto i = k->GetPlan().Blockliste().IndexToVariant(b)) v = int64_t(*i);
      break;
    case kfDauer: v = text(KursDauerText(*k)); break;
    case kfLehrer: v = text(k->GetLehrerKuerzel()); break;
    case kfKlassen: v = text(k->GetKlassenText()); break;
    case kfIDStatus:
      if (const int i = kursIndexIn(s.Fachstatus(), k->GetFachstatus()); i >= 0) v = int64_t(i);
      break;
    case kfIDSchwerpunkt:
      if (const int i = kursIndexIn(s.Fachschwerpunkte(), k->GetFachschwerpunkt()); i >= 0) v = int64_t(i);
      break;
    case kfSchueler: v = int64_t(k->GetSchuelerAnzahl()); break;
    case kfMin: v = int64_t(k->SchuelerMin); break;
    case kfMax: v = int64_t(k->SchuelerMax); break;
    case kfGesperrt: v = k->IsGesperrt(); break;
    case kfBeifach: v = k->IsBeifach(); break;
    case kfMerkmale: v = text(k->Merkmale); break;
    case kfBemerkung: v = text(k->Bemerkung); break;
    case kfNr: v = text(k->NummerText); break;
    default: break;
  }
}

// Writes one field back to the course. Course name, block, teacher, classes and student count have
// no case here, so a value sent for them changes nothing; they are edited through dialogs or the
// tool window.
void TKurseFenster::setValue(TKursSeite seite, int pos, const TField& f, const Variant& v) {
  if (pos < 0 || pos >= int(listen_[seite].size())) return;
  TVeranstaltung* k = listen_[seite][size_t(pos)];
  TSchluessel& s = k->GetPlan().SchluesselVerzeichnisse();
  const auto* str = std::get_if<std::string>(&v);
  // This runs for integer and boolean fields too, whose size is 0, so the length is raised to at
  // least 1.
  const std::string t = str ? data::CutToCharacters(*str, std::max(f.Size(), 1)) : std::string();
  // Accepts whole numbers from 0 to 9999. An emptied cell, -1 or 10000 leaves the old limit in
  // place.
  auto grenze = [&v](int32_t& ziel) {
    if (const auto* i = std::get_if<int64_t>(&v); i && *i >= 0 && *i <= MaxSchuelerGrenze) ziel = int32_t(*i);
  };
  // Takes the check mark as a boolean or as a number, where anything but 0 is true. A null value
  // counts as not checked.
  auto haken = [&v] {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
    return false;
  };
  switch (f.Index()) {
    case kfDauer: {
      TDauer d{};
      // A text that is no duration changes nothing.
      if (zeitlib::StrToDauer(k->Eigenschaft(), t, d))
        k->ChangeWochenDauer(d, {host_.Optionen().Terminbloecke, host_.Optionen().TerminblockSize});
      break;
    }
    case kfIDStatus: k->SetFachstatus(kursEintragAt(s.Fachstatus(), v)); break;
    case kfIDSchwerpunkt: k->SetFachschwerpunkt(kursEintragAt(s.Fachschwerpunkte(), v)); break;
    case kfMin: grenze(k->SchuelerMin); break;
    case kfMax: grenze(k->SchuelerMax); break;
    case kfGesperrt: k->SetGesperrt(haken()); break;
    case kfBeifach: k->SetBeifach(haken()); break;
    case kfMerkmale: k->Merkmale = t; break;
    case kfBemerkung: k->Bemerkung = t; break;
    case kfNr: k->NummerText = t; break;
    default: break;
  }
}

// Posts the open edits of the grids and stops at the first one that refuses. The commands return
// on false, so they do not work on a plan that lacks the user's last entry.
bool TKurseFenster::PostEdit() {
  for (auto& g : grids_)
    if (!g->PostEdit()) return false;
  return true;
}

// currentIndex is -1 when no tab is current; that becomes page 0, so the result can always index
// the page arrays.
TKursSeite TKurseFenster::Seite() const { return static_cast<TKursSeite>(std::max(PageControl->currentIndex(), 0)); }

bool TKurseFenster::IsSeiteSichtbar(TKursSeite seite) const { return PageControl->isTabVisible(seite); }

// A request for a page hidden by the course mode is ignored and the current page stays.
void TKurseFenster::SetSeite(TKursSeite seite) {
  if (IsSeiteSichtbar(seite)) PageControl->setCurrentIndex(seite);
}

// RecNo counts from 1 and the list from 0, hence the subtraction. Returns null for a closed or
// empty dataset, which is why the commands test the result before using it.
TVeranstaltung* TKurseFenster::GetKurs() const {
  const TKursSeite s = Seite();
  const TVirtualData& d = daten_[s];
  if (!d.Active() || d.IsEmpty()) return nullptr;
  const int pos = d.RecNo() - 1;
  return pos >= 0 && pos < int(listen_[s].size()) ? listen_[s][size_t(pos)] : nullptr;
}

// Rebuilds lists, datasets and tabs from the plan and keeps the current course selected if it is
// still there. Needed whenever courses are added, removed or reordered; for changed values
// AktualisiereDaten is enough.
void TKurseFenster::Neuladen() {
  klasse_ = host_.Plandatei().GetPlan().GetJahrgang();
  // Read before the lists are refilled. After KurselementAufloesen this course may already be
  // freed, so the pointer is only compared as an address with the new list and must not be
  // dereferenced.
  TVeranstaltung* aktuell = GetKurs();
  lookup().RefreshLookups();
  const bool kurse = klasse_ && klasse_->Kursmodus == 1;
  for (int s = 0; s < ksAnzahl; ++s) {
    const auto seite = static_cast<TKursSeite>(s);
    // In mode 1 only the page ksKurse passes this test; in another mode, or without a year group,
    // the two other pages do.
    const bool sichtbar = (seite == ksKurse) == kurse;
    TDataGrid& g = *grids_[s];
    g.setUpdatesEnabled(false);
    // Closed before the list changes, so the grid does not read rows from a list that is being
    // refilled.
    daten_[s].Close();
    fillKursliste(seite);
    if (klasse_ && sichtbar) {
      daten_[s].Open();
      auto it = std::find(listen_[s].begin(), listen_[s].end(), aktuell);
      if (aktuell && it != listen_[s].end()) daten_[s].Locate("_Data", {Variant(kursSchluessel(aktuell))});
      // The grid can be sorted by its headers, so the record's position has to be translated into
      // a grid row.
      const int row = g.RowOfRecord(daten_[s].RecNo() - 1);
      if (row >= 0) g.setCurrentIndex(g.model()->index(row, 0));
    }
    g.setUpdatesEnabled(true);
  }
  // The tabs change only now because a change of page calls MeldeAuswahl and UpdateCommands, which
  // read the datasets opened above.
  PageControl->setTabVisible(ksKurse, kurse);
  PageControl->setTabVisible(ksLeistungskurse, !kurse);
  PageControl->setTabVisible(ksGrundkurse, !kurse);
  if (kurse)
    PageControl->setCurrentIndex(ksKurse);
  else if (PageControl->currentIndex() == ksKurse)
    PageControl->setCurrentIndex(ksLeistungskurse);
}

// Rereads the values of the open pages but leaves the lists alone, so it must not be used after a
// course has been added or removed.
void TKurseFenster::AktualisiereDaten() {
  for (int s = 0; s < ksAnzahl; ++s)
    if (daten_[s].Active()) {
      daten_[s].Refresh();
      grids_[s]->viewport()->update();
    }
}

void TKurseFenster::UpdateCommands() {
  const bool on = GetKurs() != nullptr;
  for (const char* name : {"cmdKurseSortieren", "cmdKurseEditieren", "cmdKurseDuplizieren", "cmdKurseAufloesen"})
    host_.EnableBefehl(name, on);
  for (const char* name : {"Sortieren", "Editieren", "Duplizieren", "Aufloesen"})
    if (QAction* a = Popup(name)) a->setEnabled(on);
}

// With no current course this passes null, which clears the tool window's element.
void TKurseFenster::MeldeAuswahl() {
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetElement(GetKurs());
}

// For edits that keep the set of courses. It names this window as the sender, so PlanGeaendert
// ignores the notice and the list is not rebuilt after every posted cell.
void TKurseFenster::modified() {
  host_.PlanModified(this);
  AktualisiereDaten();
  MeldeAuswahl();
  UpdateCommands();
}

void TKurseFenster::PlanGeaendert(QObject* sender) {
  if (sender == this) return;
  // A plan without a year group has no courses to show, so the window closes itself.
  if (!host_.Plandatei().GetPlan().GetJahrgang()) {
    schliessen();
    return;
  }
  // Posted before Neuladen closes the datasets. Posting calls modified, whose notice carries this
  // window as sender and so does not start a second reload.
  PostEdit();
  Neuladen();
  UpdateCommands();
  MeldeAuswahl();
}

void TKurseFenster::AuswahlGeaendert(QObject*) {
  AktualisiereDaten();
  UpdateCommands();
}

// The view stays for the next plan: the refresh after the load fills it again.
void TKurseFenster::DropPlan() {
  // The datasets close before their lists are emptied. With klasse_ null, the commands that need a
  // year group return at once and hideEvent posts nothing.
  for (TVirtualData& d : daten_) d.Close();
  for (auto& l : listen_) l.clear();
  klasse_ = nullptr;
}

// deleteLater frees the window only once control is back in the event loop, so it gives up its
// places as view and instance now, and ShowKurseFenster can open a new one meanwhile. DropPlan
// comes before hide, so hideEvent finds no year group and posts nothing into the old plan.
void TKurseFenster::schliessen() {
  DropPlan();
  if (host_.View(kvKurse) == this) host_.SetView(kvKurse, nullptr);
  if (kurseInstanz() == this) kurseInstanz() = nullptr;
  hide();
  deleteLater();
}

void TKurseFenster::hideEvent(QHideEvent* e) {
  if (klasse_) PostEdit();
  QWidget::hideEvent(e);
}

// Uses find so that an unknown name gives null and adds no empty entry to the map.
QAction* TKurseFenster::Popup(const std::string& name) const {
  auto it = popup_.find(name);
  return it == popup_.end() ? nullptr : it->second;
}

void TKurseFenster::buildPopup() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  const struct { const char* name; const char* text; const char* keys; void (TKurseFenster::*run)(); } items[] = {
      {"Einfuegen", "Kurselement ei&nfügen...", "Ins", &TKurseFenster::KurselementEinfuegen},
      {"Editieren", "Kurs&element editieren...", "", &TKurseFenster::KurselementEditieren},
      {"Duplizieren", "Kurselement &duplizieren", "", &TKurseFenster::KurselementDuplizieren},
      {"Aufloesen", "Kurselement &auflösen", "Ctrl+Del", &TKurseFenster::KurselementAufloesen},
      {"-", "", "", nullptr},
      {"Bloecke", "Passende &Blöcke anzeigen", "Ctrl+B", &TKurseFenster::KursePassendeBloecke},
      {"Lehrer", "Passende &Lehrer anzeigen", "Ctrl+L", &TKurseFenster::KursePassendeLehrer},
      {"Schueler", "&Schüler anzeigen", "Ctrl+C", &TKurseFenster::KurseSchuelerAnzeigen},
      {"-", "", "", nullptr},
      {"Erstellen", "&Kurse erstellen...", "", &TKurseFenster::KurseErstellen},
      {"Sortieren", "Kurse s&ortieren...", "Ctrl+X", &TKurseFenster::KurseSortieren},
  };
  for (const auto& item : items) {
    if (std::string(item.name) == "-") {
      PopupMenu->addSeparator();
      continue;
    }
    QAction* a = PopupMenu->addAction(QString::fromUtf8(item.text));
    a->setObjectName(QString("pop") + item.name);
    // Shown in the popup only: the main window's courses menu owns the keys.
    if (*item.keys) a->setShortcut(QKeySequence(QString(item.keys)));
    // Copied because items is local to this function, while the action runs long after it has
    // returned.
    auto run = item.run;
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    popup_[item.name] = a;
  }
  for (auto& g : grids_) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    TDataGrid* grid = g.get();
    // Qt gives this position in viewport coordinates for a scroll area, so the viewport has to map
    // it, or the menu would be shifted by the header.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { PopupMenu->popup(grid->viewport()->mapToGlobal(pos)); });
  }
}

// Commands.

void TKurseFenster::KurselementEinfuegen() {
  if (!klasse_ || !PostEdit()) return;
  TVeranstaltung* aktuell = GetKurs();
  TVeranstaltung* neu = ShowKurselementEinfuegen(*klasse_, KursSeitenArt[Seite()], this);
  if (!neu) return;
  // Moves the new course to the place of the one that was current. The index is that of the year
  // group's element list, not the row on the page. Without a current course it stays where the
  // dialog put it.
  if (aktuell) SetzeKursPosition(*klasse_, *neu, klasse_->IndexOfElement(aktuell));
  host_.PlanModified(this);
  Neuladen();
  // Neuladen returns to the previously current course, so the new one has to be selected here.
  Daten(Seite()).Locate("_Data", {Variant(kursSchluessel(neu))});
  TDataGrid& g = Grid(Seite());
  if (const int row = g.RowOfRecord(Daten(Seite()).RecNo() - 1); row >= 0) g.setCurrentIndex(g.model()->index(row, 0));
  MeldeAuswahl();
  UpdateCommands();
}

void TKurseFenster::KurselementEditieren() {
  TVeranstaltung* k = GetKurs();
  if (!k || !PostEdit()) return;
  if (ShowKurselementEditieren(*k, this)) modified();
}

void TKurseFenster::KurselementDuplizieren() {
  TVeranstaltung* k = GetKurs();
  if (!k || !klasse_ || !PostEdit()) return;
  // The namespace is needed: without it the name would mean this method, which hides the free
  // function.
  tessera::KurselementDuplizieren(*klasse_, *k);
  host_.PlanModified(this);
  Neuladen();
  UpdateCommands();
}

void TKurseFenster::KurselementAufloesen() {
  TVeranstaltung* k = GetKurs();
  if (!k || !klasse_ || !PostEdit()) return;
  if (!kurseFrage(msg::Bestaetigung, "Wollen Sie das aktuelle Kurselement wirklich auflösen?")) return;
  // The tool window must not hold the element while it may be freed.
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetElement(nullptr);
  // k may be freed by this call and must not be used below it. Neuladen then takes the list anew.
  tessera::KurselementAufloesen(*klasse_, *k);
  host_.PlanModified(this);
  Neuladen();
  MeldeAuswahl();
  UpdateCommands();
}

void TKurseFenster::KurseErstellen() {
  if (!klasse_ || !PostEdit()) return;
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetElement(nullptr);
  // The dialog reports the change itself; the view reloads on its notice.
  ShowKurseErstellen(host_, *klasse_, this);
}

void TKurseFenster::KurseSortieren() {
  TVeranstaltung* k = GetKurs();
  if (!k || !klasse_ || !PostEdit()) return;
  // Sorting covers one kind of course, that of the current course, so the command needs a
  // selection.
  if (!ShowKurseSortieren(*klasse_, k->GetUnterrichtsartCode(), this)) return;
  host_.PlanModified(this);
  Neuladen();
}

void TKurseFenster::AlleKurseLoeschen() {
  if (!klasse_ || !PostEdit()) return;
  if (!kurseFrage("Tessera", FormatTemplate("Wollen Sie wirklich alle Kurse des Jahrgangs \"%s\" löschen?",
                                            klasse_->Kuerzel)))
    return;
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetElement(nullptr);
  // All datasets are closed before the courses are deleted, so no grid can read a freed one. In
  // Neuladen, GetKurs then returns null and there is no old selection to look for.
  for (TVirtualData& d : daten_) d.Close();
  LoescheJahrgangsKurse(*klasse_);
  host_.PlanModified(this);
  Neuladen();
  MeldeAuswahl();
  UpdateCommands();
}

void TKurseFenster::BloeckeKorrigieren() {
  if (!klasse_ || !PostEdit()) return;
  if (!kurseFrage("Tessera", "Wollen Sie wirklich alle Blöcke entsprechend des aktuellen Kursmodus des Jahrgangs "
                             "korrigieren?\n\nDabei kann sich die Benennung der Kurse bzw. die Unterteilung in "
                             "Leistungs- und Grundkurse verändern."))
    return;
  // Both mode arguments are the present course mode, so the blocks are reset without a change of
  // mode.
  ResetKlassenBlockung(*klasse_, klasse_->Kursmodus, klasse_->Kursmodus);
  host_.PlanModified(this);
  Neuladen();
  UpdateCommands();
}

void TKurseFenster::KurseKopieren() {
  if (!klasse_ || !PostEdit()) return;
  TVeranstaltungenKopierenDlg d(klasse_, this);
  TkvPropSaver* saver = DialogEinstellungen(
      d, host_.SettingsStore(), "VeranstaltungenKopierenDialog",
      {"cbxOhneRaeume.Checked", "cbxOhneLehrer.Checked", "rbnOhneBlock.Checked", "rbnMitGleichemBlock.Checked",
       "rbnMitNeuemBlock.Checked"});
  const bool ok = ui::runModal(d) == QDialog::Accepted;
  // Saved before the result is tested, so the chosen options are kept even when the user cancels.
  if (saver) saver->SaveProperties();
  if (!ok) return;
  if (TKlasse* quelle = d.Klasse()) {
    // A false result means that some courses could not keep their block. The user is told, and the
    // plan is still reported as changed.
    if (!CopyKlassenVeranstaltungen(*quelle, *klasse_, d.cbxOhneRaeume->isChecked(), d.cbxOhneLehrer->isChecked(),
                                    d.Blockmodus())) {
      MessageBoxRequest box;
      box.caption = "Tessera";
      box.icon = mbiExclamation;
      box.text = "Beim Kopieren konnte bei Veranstaltungen der Block nicht beibehalten werden, da der Block bereits "
                 "verplant ist. Blockzuordnungen sind nur möglich, wenn kein Termin des Blocks verplant wurde. ";
      Services().ShowMessageBox(box);
    }
  }
  // Passes no sender, unlike the other commands: PlanGeaendert then does not skip the notice, and
  // the reload comes from there instead of a call to Neuladen here.
  host_.PlanModified(nullptr);
}

void TKurseFenster::Exportieren() {
  if (PostEdit()) ExportCxGrid(Grid(Seite()));
}

// Switches the tool window to the courses view, then to the wanted page, and last hands it the
// current course. Does nothing when no tool window is open.
void TKurseFenster::zeigeArbeitsseite(int seite) {
  if (TArbeitsfenster* a = Arbeitsfenster()) {
    a->SetAnsicht(aaKurse);
    a->ShowSeite(seite);
    MeldeAuswahl();
  }
}

void TKurseFenster::KursePassendeBloecke() { zeigeArbeitsseite(asBloecke); }
void TKurseFenster::KursePassendeLehrer() { zeigeArbeitsseite(asLehrer); }
void TKurseFenster::KurseSchuelerAnzeigen() { zeigeArbeitsseite(asSchueler); }

void TKurseFenster::KlassenBearbeiten() {
  TVeranstaltung* k = GetKurs();
  if (!k || !PostEdit()) return;
  if (ShowKlassenliste(*k, host_.SettingsStore(), this)) modified();
}

void ShowKurseFenster(TKursplanHost& host, QWidget* container) {
  // A second call while the window is open does nothing, which keeps to one instance.
  if (KurseFenster()) return;
  BusyScope busy;
  host.LockDrawing(true);
  EmbedForm(container, [&host](QWidget* panel) { return new TKurseFenster(host, panel); });
  host.LockDrawing(false);
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetAnsicht(aaKurse);
}

void RegisterKurseBefehle(const std::function<void(const char*, std::function<void()>)>& reg, TKursplanHost& host,
                          QWidget* container) {
  const std::pair<const char*, void (TKurseFenster::*)()> befehle[] = {
      {"cmdKurseEinfuegen", &TKurseFenster::KurselementEinfuegen},
      {"cmdKurseEditieren", &TKurseFenster::KurselementEditieren},
      {"cmdKurseAufloesen", &TKurseFenster::KurselementAufloesen},
      {"cmdKurseDuplizieren", &TKurseFenster::KurselementDuplizieren},
      {"cmdKurseBloecke", &TKurseFenster::KursePassendeBloecke},
      {"cmdKurseLehrer", &TKurseFenster::KursePassendeLehrer},
      {"cmdKurseSchueler", &TKurseFenster::KurseSchuelerAnzeigen},
      {"cmdKurseSortieren", &TKurseFenster::KurseSortieren},
      {"cmdKurseErstellen", &TKurseFenster::KurseErstellen},
      {"cmdKurseAlleLoeschen", &TKurseFenster::AlleKurseLoeschen},
      {"cmdKurseBloeckeKorrigieren", &TKurseFenster::BloeckeKorrigieren},
      {"cmdKurseKopieren", &TKurseFenster::KurseKopieren},
      {"cmdKurseExportieren", &TKurseFenster::Exportieren},
  };
  // The window is looked up when a command runs, not when it is registered. Commands registered
  // once thus work for later windows too and do nothing while none is open.
  for (const auto& [name, run] : befehle)
    reg(name, [run] {
      if (TKurseFenster* f = KurseFenster()) (f->*run)();
    });
  reg("cmdAnsichtKurse", [&host, container] { ShowKurseFenster(host, container); });
  // Works without an open courses window. The dialog's parent is the top-level window around the
  // container.
  reg("cmdExtrasSchuelervorgaben", [&host, container] { ShowSchuelerVorgaben(host, container->window()); });
}

}  // namespace tessera
