/*
 * Turns change records into sorted rows for the six substitution lists. A run stores its
 * parameters with SetLauf and TakeSettings, then SammleZeilen picks a day's records, addRows
 * decides which rows each one yields in the current Listenart, and the rows are sorted. Cell texts
 * are computed on first request and kept in the row, so settings and records must stay unchanged
 * while rows exist. Rows accumulate across calls until ClearZeilen, whereas the info lines and
 * absence texts are replaced by each call. All column access from outside goes through
 * LogischeSpalte, because two of the tables show their columns in a different order.
 */
#include "coverplanner/vertretungendrucken.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "coverplanner/meldungen.h"
#include "foundation/core/dates.h"
#include "foundation/core/text.h"
#include "foundation/core/wildcards.h"
#include "foundation/system/toolbox.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/vplanzusaetze.h"
#include "model/elementhilfen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/schluessel.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera {

// Indexed by TListenart, so the order here must follow the enum; the same holds for the pointer
// arrays in the two functions below.
const char* const ListenartTexte[ListenartCount] = {
    msg::FormatTagesvertretungenNachStunden, msg::FormatTagesvertretungenNachLehrern,
    msg::FormatTagesvertretungenNachKlassen, msg::FormatKlassenvertretungen,
    msg::FormatLehrervertretungen,           msg::FormatVertretungslehrer};

// An art outside the enum is clamped rather than rejected: -1 gives the daily list by period, 9
// the list by substitute. The result refers into root and lives only as long as root does.
TVListeDruckformat& ListenDruckformat(TDruckformate& root, int art) {
  TVListeDruckformat* formats[] = {&root.Tagesvertretungen,   &root.TagesvertretungenLehrer,
                                   &root.TagesvertretungenKlasse, &root.Klassenvertretungen,
                                   &root.Lehrervertretungen,  &root.Vertretungslehrer};
  return *formats[std::clamp(art, 0, ListenartCount - 1)];
}

TVertretungsHTMLformat& ListenHTMLformat(TDruckformate& root, int art) {
  TVertretungsHTMLformat* formats[] = {
      &root.HTMLTagesvertretungen,   &root.HTMLTagesvertretungenLehrer,
      &root.HTMLTagesvertretungenKlasse, &root.HTMLKlassenvertretungen,
      &root.HTMLLehrervertretungen,  &root.HTMLVertretungslehrer};
  return *formats[std::clamp(art, 0, ListenartCount - 1)];
}

// Moves one column to the front and shifts the ones before it right by one. With the substitute at
// logical column 7, table columns 0, 1, 7 and 8 show logical columns 7, 0, 6 and 8. Every logical
// column still appears exactly once, so captions and cells stay in step as long as both are looked
// up here.
int LogischeSpalte(int listenart, int c) {
  // The teachers' daily list leads with the substitute, the classes' with the class.
  const int lead = listenart == laTagesvertretungenLehrer  ? vesVLehrer
                   : listenart == laTagesvertretungenKlasse ? vesKlasse
                                                            : -1;
  // Columns behind the leading one keep their place, which is why Info stays last in every table.
  if (lead < 0 || c > lead) return c;
  return c == 0 ? lead : c - 1;
}

namespace {

constexpr const char* vlTextAnstatt = "anstatt";
constexpr const char* vlTextVerschobenAuf = "verschoben auf";
constexpr const char* vlTextFaelltAus = "fällt aus";
constexpr const char* vlTextAufsicht = "Aufsicht";
constexpr const char* vlTextFrei = "Frei";
constexpr const char* vlTextStillarbeit = "Stillarbeit";
constexpr const char* vlTextRaumaenderung = msg::Raumaenderung;

// In logical column order; a table column must be translated by LogischeSpalte before it indexes
// this array or the one below.
const char* const vlStandardSpaltenTexte[VESpaltenCount] = {
    "Datum", "Tag",  "Pos",     "Lehrer", "Fach", "Raum",     "Klasse",
    "VLehrer", "VFach", "VRaum", "Art",    "Qualität", "Merkmal", "Info"};
// The plan designation that replaces a caption, -1 for none.
constexpr int vlSpaltenBezeichnung[VESpaltenCount] = {-1, -1, 10, 2, 6, 4, 0, 15, 16, 17,
                                                    -1, -1, -1, -1};

bool vlGesetzt(TStammdatum* item, const TAbteilung* abteilung) {
  // A link that is not set says nothing about the department.
  return item && IsInAbteilung(item, abteilung);
}

// One matching link is enough: the lesson's teacher, its room or any class of its element. A
// missing lesson never matches.
bool vlTerminInAbteilung(TTermin* t, const TAbteilung* abteilung) {
  if (!t) return false;
  if (vlGesetzt(t->GetLehrer(), abteilung) || vlGesetzt(t->GetRaum(), abteilung)) return true;
  if (TElement* el = t->GetElement())
    for (int i = 0; i < el->GetKlassenCount(); ++i)
      if (vlGesetzt(el->GetKlasse(i), abteilung)) return true;
  return false;
}

// Drops the time of day, so 45000.25 and 45000.75 are the same day 45000, both for sorting and as
// the key of the absence cache.
int64_t vlTagNummer(TDateTime d) { return int64_t(std::floor(d)); }

int vlCompareKey(const TOutElement& a, const TOutElement& b) {
  // Day first, then position: positions reach 1440, so one number of both would mix days.
  const int64_t da = vlTagNummer(a.Datum), db = vlTagNummer(b.Datum);
  if (da != db) return da < db ? -1 : 1;
  const int pa = a.SortPosition(), pb = b.SortPosition();
  return pa == pb ? 0 : (pa < pb ? -1 : 1);
}

// A run of absent units "(first-last)".
std::string vlAbwesenheitsLaeufe(const TEigenschaft& e, const std::vector<bool>& absent) {
  std::string out;
  // Units count from 1 and element 0 is unused, so the last unit is the size less one. An empty
  // vector gives -1 and the loop does not run.
  const int n = int(absent.size()) - 1;
  for (int u = 1; u <= n; ++u) {
    if (!absent[std::size_t(u)]) continue;
    int last = u;
    while (last < n && absent[std::size_t(last + 1)]) ++last;
    const std::string lauf =
        "(" + zeitlib::PositionToStr(e, u) + "-" + zeitlib::PositionToStr(e, last) + ")";
    out = ConcatWithSeparator(out, lauf, ", ");
    // Continues behind the run just written. With units 1, 2, 3 and 5 absent, u jumps from 1 to 3
    // and the loop goes on at 4, giving the runs 1 to 3 and 5 to 5; a single unit is written with
    // both ends.
    u = last;
  }
  return out;
}

std::string vlJoinSorted(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return text::compareNames(a, b) < 0;
  });
  // std::unique only drops neighbours, so the sort above has to use the same comparison for all
  // equal entries to collapse into one.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const std::string& a, const std::string& b) {
                              return text::compareNames(a, b) == 0;
                            }),
                entries.end());
  std::string out;
  for (const std::string& s : entries) out = ConcatWithSeparator(out, s, "; ");
  return out;
}

}  // namespace

// Cell texts.

const std::string& TOutElement::Text(int spalte) const {
  // A bit per column records what has been computed, because an empty string is a valid result and
  // could not tell the two states apart. The text is not refreshed afterwards, even if Zeilenart,
  // the record or the module's settings change. The returned reference points into the row and
  // ends with it.
  const auto bit = 1u << unsigned(spalte);
  if (!(berechnet_ & bit)) {
    texte_.at(std::size_t(spalte)) = computeText(TVESpalte(spalte));
    berechnet_ |= bit;
  }
  return texte_[std::size_t(spalte)];
}

std::string TOutElement::GetText(TVESpalte spalte) const { return Text(spalte); }

// Picks the reading of the record by its type first and then by the row kind: info records, moved
// lessons, lessons held instead of another, and everything else. Each branch answers the columns
// it treats specially and leaves the others to common().
std::string TOutElement::computeText(TVESpalte s) const {
  const TLehrerVE& ve = *VE;
  const TVertretungenDruckenModul& m = *modul_;
  const TDateTime d = Datum;
  // A row whose day is neither of the record's two dates is blank in every column. The branches
  // below rely on this: once d differs from one date, it must be the other.
  if (d != ve.Datum && d != ve.Datum2) return {};
  TTermin* t = ve.GetTermin();
  TTermin* t2 = ve.GetTermin2();
  // Only meaningful for the three date columns; any other column would get the position.
  auto datumText = [&](TDateTime tag, int pos) -> std::string {
    if (s == vesDatum) return dates::DateText(tag);
    if (s == vesTag) return m.TagKurzname(tag);
    return m.PositionText(pos);
  };
  auto verlegt = [&](const char* wort, TDateTime tag, int pos) {
    return std::string(wort) + " " + m.TagKurzname(tag) + " " + m.PositionText(pos) + " [" +
           zeitlib::DateToStrTagMonat(tag) + "]";
  };
  // The plain reading: lesson columns come from the first lesson and stay empty without one,
  // substitute columns come from the record. Date columns and the remark fall to the empty
  // default, so a branch that wants them has to answer them itself.
  auto common = [&]() -> std::string {
    switch (s) {
      case vesLehrer: return t ? m.LehrerText(t->GetLehrer(), m.InhaltLehrer) : std::string();
      case vesFach: return t ? t->GetKursKuerzel() : std::string();
      case vesRaum: return t ? GetKuerzel(t->GetRaum()) : std::string();
      case vesKlasse: return t ? t->GetAnzeigeText() : std::string();
      case vesVLehrer: return m.LehrerText(ve.GetVLehrer(), m.InhaltVLehrer);
      case vesVFach: return GetKuerzel(ve.GetVFach());
      case vesVRaum: return GetKuerzel(ve.GetVRaum());
      case vesVLehrerart: return GetSchluesselCode(ve.GetArt());
      case vesVQualitaet: return GetSchluesselCode(ve.GetQualitaet());
      case vesInfo: return ve.Info;
      default: return {};
    }
  };
  const bool datumSpalte = s == vesDatum || s == vesTag || s == vesPos;

  // An info record shows its teacher in the lesson's teacher column, formatted by InhaltLehrer,
  // and its class from the record itself, since neither is taken from a lesson. It appears on its
  // first date only.
  if (ve.Typ == vetyp::Info) {
    if (d != ve.Datum) return {};
    if (datumSpalte) return datumText(ve.Datum, ve.Position);
    if (s == vesLehrer) return m.LehrerText(ve.GetVLehrer(), m.InhaltLehrer);
    if (s == vesKlasse) return GetKuerzel(ve.GetKlasse());
    if (s == vesFach || s == vesRaum || s == vesMerkmal) return {};
    return common();
  }
  if (Zeilenart == vemerkmal::Verschoben) {
    // With both dates equal this is false, so the row describes the place the lesson leaves;
    // addRows then adds a second row for the same day.
    const bool amZiel = d != ve.Datum;
    if (datumSpalte) return amZiel ? datumText(ve.Datum2, ve.Position2) : datumText(ve.Datum, ve.Position);
    if (s == vesMerkmal) return amZiel ? std::string() : vlTextFaelltAus;
    if (s == vesInfo)
      return amZiel ? verlegt(vlTextAnstatt, ve.Datum, ve.Position)
                    : verlegt(vlTextVerschobenAuf, ve.Datum2, ve.Position2);
    return common();
  }
  if (Zeilenart == vemerkmal::Anstatt) {
    // On the first date the row shows the lesson that takes place. The substitute columns are
    // filled only if there is a second lesson that gives way to it.
    if (d != ve.Datum2) {
      if (datumSpalte) return datumText(ve.Datum, ve.Position);
      if ((s == vesVLehrer || s == vesVFach || s == vesVRaum) && !t2) return {};
      if (s == vesMerkmal) return ve.GetMerkmalText();
      return common();
    }
    // On the second date the row shows the lesson that is dropped. Its teacher, subject and room
    // are the record's substitute values, so they move to the lesson columns and the substitute
    // columns stay empty. For a record from day 10, position 3, with second date 12, position 5,
    // this row stands at day 12, position 5, is marked as cancelled and points to day 10, position
    // 3. Equal dates also end up here, as the test above asks for the second date.
    if (datumSpalte) return datumText(ve.Datum2, ve.Position2);
    switch (s) {
      case vesLehrer: return t2 ? m.LehrerText(ve.GetVLehrer(), m.InhaltLehrer) : std::string();
      case vesFach: return t2 ? GetKuerzel(ve.GetVFach()) : std::string();
      case vesRaum: return t2 ? GetKuerzel(ve.GetVRaum()) : std::string();
      case vesKlasse: return t2 ? t2->GetAnzeigeText() : std::string();
      case vesVLehrer:
      case vesVFach:
      case vesVRaum: return {};
      case vesMerkmal: return vlTextFaelltAus;
      case vesInfo: return verlegt(vlTextVerschobenAuf, ve.Datum, ve.Position);
      default: return common();
    }
  }
  // The remaining records show their target day and position, whatever day the row itself was
  // listed under.
  if (datumSpalte) return datumText(ve.GetZielDatum(), ve.GetZielPosition());
  switch (s) {
    case vesFach:
      if (!t) return {};
      return ve.Typ == vetyp::Aufsicht ? std::string("*") + vlTextAufsicht : t->GetKursKuerzel();
    case vesRaum:
      if (!t) return {};
      // An area set on the lesson takes precedence over its room.
      if (TBereich* b = t->GetBereich()) return GetKuerzel(b);
      return GetKuerzel(t->GetRaum());
    case vesKlasse:
      // A class named by the record takes precedence over the classes of the lesson.
      if (ve.GetKlasse()) return GetKuerzel(ve.GetKlasse());
      return t ? t->GetAnzeigeText() : std::string();
    case vesVLehrer:
      // The substitute cell carries a word where there is no name to show. CompareNachLehrern
      // sorts by this very text, so changing a word also moves these rows in the teachers' daily
      // list.
      if (ve.Typ == vetyp::Raum && !ve.GetVLehrer()) return vlTextRaumaenderung;
      if (ve.Merkmal == vemerkmal::Frei) return std::string("*") + vlTextFrei;
      if (ve.Merkmal == vemerkmal::Stillarbeit) return std::string("*") + vlTextStillarbeit;
      return common();
    case vesMerkmal: return ve.GetMerkmalText();
    default: return common();
  }
}

// Must choose the same side of the record as computeText, or rows would be sorted by a position
// other than the one they print. For equal dates a row held instead of another uses Position2,
// while a moved one uses Position.
int TOutElement::SortPosition() const {
  const TLehrerVE& ve = *VE;
  if (Zeilenart == vemerkmal::Anstatt && Datum == ve.Datum2) return ve.Position2;
  if ((Zeilenart == vemerkmal::Anstatt || Zeilenart == vemerkmal::Verschoben) && Datum == ve.Datum) return ve.Position;
  return ve.GetZielPosition();
}

// Sorts by the short code even where the list prints full names, so the order by period does not
// depend on InhaltLehrer. On the second date of a lesson held instead of another, the teacher is
// the record's substitute, as in the printed cell.
std::string TOutElement::SortLehrer() const {
  const TLehrerVE& ve = *VE;
  if (Datum != ve.Datum && Datum != ve.Datum2) return {};
  if (ve.Typ == vetyp::Info) return GetKuerzel(ve.GetVLehrer());
  if (Zeilenart == vemerkmal::Anstatt && Datum == ve.Datum2)
    return ve.GetTermin2() ? GetKuerzel(ve.GetVLehrer()) : std::string();
  TTermin* t = ve.GetTermin();
  return t ? GetKuerzel(t->GetLehrer()) : std::string();
}

// The module.

TVertretungenDruckenModul::TVertretungenDruckenModul(Plan& plan) : plan_(plan) {
  Output.Metrics = pmLogical;
  Output.PreviewTitle = "Vorschau \"Vertretungslisten\"";
  Output.Title = "Tessera - Vertretungslisten";
  Output.TextVariables = true;
  // Each table gets all columns in its own order, so a column's caption and wrapping are set by
  // its logical column and not by its index.
  for (TlumenTable* table : {&TableStunden, &TableLehrer, &TableKlasse}) {
    const int art = table == &TableLehrer   ? laTagesvertretungenLehrer
                    : table == &TableKlasse ? laTagesvertretungenKlasse
                                            : laTagesvertretungen;
    for (int c = 0; c < VESpaltenCount; ++c) {
      TlumenTableColumn& col = table->Columns.Add();
      const int logisch = LogischeSpalte(art, c);
      col.Caption = vlStandardSpaltenTexte[logisch];
      col.Style = tcsVariable;
      col.HorzAlign = haLeft;
      col.VertAlign = vaTop;
      col.WordWrap = logisch == vesInfo;
    }
    // The tables point to the Output member of this same object, so the two belong together for
    // the module's whole life.
    table->Output = &Output;
    table->ColMargin = 20;
    table->RowMargin = 5;
    table->Options = toCaptionOnEveryPage | toCaptionUnderline;
    // The last column is Info in all three tables, the one column that wraps.
    table->AutoWidthCol = VESpaltenCount - 1;
  }
  SetTabellenEreignisse();
}

TVertretungenDruckenModul::~TVertretungenDruckenModul() = default;

void TVertretungenDruckenModul::SetLauf(uint8_t listenart, const std::string& filterText,
                                        const std::vector<std::string>& bemerkung,
                                        TDateTime vonDatum, TDateTime bisDatum,
                                        const TAbteilung* abteilung) {
  // Only stores the values. The department pointer is kept, not copied, and must stay valid for
  // the run; null switches the department filter off.
  Listenart = listenart;
  FilterText = filterText;
  ZusatzBemerkung = bemerkung;
  VonDatum = vonDatum;
  BisDatum = bisDatum;
  AbteilungFilter = abteilung;
}

void TVertretungenDruckenModul::TakeSettings(TVESpalten spalten, TInhaltName lehrer,
                                             TInhaltName vlehrer) {
  Spalten = spalten;
  InhaltLehrer = lehrer;
  InhaltVLehrer = vlehrer;
  // The cached teacher texts contain names formatted by the previous InhaltLehrer, and the
  // absences themselves may have changed since, so nothing is carried over into a new run.
  fehlendeCache_.clear();
}

void TVertretungenDruckenModul::SetSpaltenBezeichnungen() {
  const std::vector<std::string>& namen = plan_.Eigenschaft().Bezeichnungen;
  for (TlumenTable* table : {&TableStunden, &TableLehrer, &TableKlasse}) {
    const int art = table == &TableLehrer   ? laTagesvertretungenLehrer
                    : table == &TableKlasse ? laTagesvertretungenKlasse
                                            : laTagesvertretungen;
    for (int c = 0; c < VESpaltenCount; ++c) {
      const int index = vlSpaltenBezeichnung[LogischeSpalte(art, c)];
      // Columns with index -1, or with an index beyond the plan's designations, keep the caption
      // they already have. In the classes' daily list table column 0 is logical column 6 and so
      // takes designation 0.
      if (index >= 0 && index < int(namen.size()))
        table->Columns.Items(c).Caption = namen[std::size_t(index)];
    }
    table->AutoWidthCol = table->Columns.Count() - 1;
  }
}

TlumenTable& TVertretungenDruckenModul::GetTabelle() {
  if (Listenart == laTagesvertretungenLehrer) return TableLehrer;
  if (Listenart == laTagesvertretungenKlasse) return TableKlasse;
  // The per-element lists share this table, which fits LogischeSpalte leaving their columns in
  // place.
  return TableStunden;
}

std::string TVertretungenDruckenModul::LehrerText(const TLehrer* lehrer,
                                                  TInhaltName inhalt) const {
  if (!lehrer) return {};
  // Any setting other than ihName yields the short code; a missing teacher gives an empty text.
  return inhalt == ihName ? GetElementText(lehrer) : GetKuerzel(lehrer);
}

std::string TVertretungenDruckenModul::TagKurzname(TDateTime d) const {
  const TEigenschaft& e = plan_.Eigenschaft();
  return namen::GetTagKurzname(e, zeitlib::CalcTagIndex(e, zeitlib::GetWochentagNr(d)) + 1);
}

std::string TVertretungenDruckenModul::PositionText(int position) const {
  return zeitlib::PositionToStr(plan_.Eigenschaft(), position);
}

// Selection.

bool TVertretungenDruckenModul::touches(const TLehrerVE& ve) const {
  // A record belongs to the department if any of its links does, so one shared with another
  // department is listed for both. A record without a single link set is left out. Callers ask
  // only when a department is set.
  const TAbteilung* a = AbteilungFilter;
  return vlTerminInAbteilung(ve.GetTermin(), a) || vlTerminInAbteilung(ve.GetTermin2(), a) ||
         vlGesetzt(ve.GetVLehrer(), a) || vlGesetzt(ve.GetKlasse(), a) || vlGesetzt(ve.GetVRaum(), a);
}

bool TVertretungenDruckenModul::filterPasst(const TLehrerVE& ve) const {
  // The lesson is used unchecked, so the caller has to make sure it exists, as addRows does. Apart
  // from the classes' daily list the pattern is matched against the lesson's own teacher, even
  // where the list is ordered by substitute.
  TTermin* t = ve.GetTermin();
  if (Listenart != laTagesvertretungenKlasse)
    return MatchWildcard(GetKuerzel(t->GetLehrer()), FilterText, false);
  // The classes' daily list offers the classes for its filter: it matches the lesson's.
  TElement* el = t->GetElement();
  const int n = el ? el->GetKlassenCount() : 0;
  // A lesson without classes is tested as an empty name and so passes only a pattern that accepts
  // one, such as "*".
  if (n == 0) return MatchWildcard("", FilterText, false);
  for (int i = 0; i < n; ++i)
    if (MatchWildcard(GetKuerzel(el->GetKlasse(i)), FilterText, false)) return true;
  return false;
}

void TVertretungenDruckenModul::addRow(TDateTime tag, uint8_t art, TLehrerVE* ve) {
  Zeilen.push_back(std::make_unique<TOutElement>(*this, tag, art, ve));
}

// Decides per list whether the record is shown on this day and with how many rows. For the
// per-element lists the element must be a class or a teacher to suit Listenart, because the casts
// below do not check it.
void TVertretungenDruckenModul::addRows(TDateTime tag, TStammdatum* element, TLehrerVE* ve) {
  TTermin* t = ve->GetTermin();
  const bool ohneTermin = ve->Typ == vetyp::Info || ve->Typ == vetyp::Zusatz;
  auto ownAndSecond = [&] {
    addRow(tag, ve->Merkmal, ve);
    // When both sides of a move fall on the same day, SammleZeilen meets the record once, so both
    // rows are added here. With different dates each day's call adds its own row.
    if (ve->Datum == ve->Datum2 && (ve->Merkmal == vemerkmal::Verschoben || ve->Merkmal == vemerkmal::Anstatt))
      addRow(tag, 4, ve);
  };
  switch (Listenart) {
    case laTagesvertretungen:
    case laTagesvertretungenLehrer:
    case laTagesvertretungenKlasse:
      if (!ohneTermin) {
        if (t && filterPasst(*ve)) ownAndSecond();
      } else if (tag == ve->Datum) {
        // In the daily lists a record without a lesson at position 0 applies to the day as a whole
        // and becomes an info line instead of a row. FilterText is not applied to these records.
        if (ve->Position != 0)
          addRow(tag, ve->Merkmal, ve);
        else
          Infozeilen.push_back(ve->Info);
      }
      return;
    case laKlassenvertretungen: {
      auto* klasse = static_cast<TKlasse*>(element);
      if (!ohneTermin) {
        if (t && t->GetElement() && t->GetElement()->IndexOfKlasse(klasse) != -1) ownAndSecond();
      } else if (ve->GetKlasse() == klasse && tag == ve->Datum) {
        addRow(tag, ve->Merkmal, ve);
      }
      return;
    }
    case laLehrervertretungen: {
      auto* lehrer = static_cast<TLehrer*>(element);
      if (!ohneTermin) {
        // This list reports what happens to the teacher's own lessons on their original date;
        // moved and swapped lessons are left out.
        if (!t || tag != ve->Datum || ve->Merkmal == vemerkmal::Verschoben || ve->Merkmal == vemerkmal::Tausch) return;
        if (t->GetLehrer() != lehrer) return;
        // A release without a substitute gives no row here.
        if (ve->Typ == vetyp::Freistellung && !ve->GetVLehrer()) return;
        addRow(tag, 4, ve);
      } else if (ve->GetVLehrer() == lehrer && tag == ve->Datum) {
        addRow(tag, ve->Merkmal, ve);
      }
      return;
    }
    case laVertretungslehrer: {
      auto* lehrer = static_cast<TLehrer*>(element);
      if (ve->Typ == vetyp::Raum) {
        // A room change is listed under the teacher of the lesson, who has to know the new room,
        // and not under a substitute.
        if (t && t->GetLehrer() == lehrer && tag == ve->Datum) addRow(tag, ve->Merkmal, ve);
      } else if (!ohneTermin) {
        // A moved lesson also counts for its own teacher, who holds it at the new time, even if no
        // substitute is entered.
        if (ve->GetVLehrer() == lehrer ||
            (ve->Merkmal == vemerkmal::Verschoben && t && t->GetLehrer() == lehrer))
          ownAndSecond();
      } else if (ve->GetVLehrer() == lehrer && tag == ve->Datum) {
        addRow(tag, ve->Merkmal, ve);
      }
      return;
    }
    default: return;
  }
}

// Appends to the rows already present. A caller that wants one block per day or element has to
// call ClearZeilen in between.
void TVertretungenDruckenModul::SammleZeilen(TStammdatum* element, TDateTime tag) {
  Infozeilen.clear();
  TLehrerVEListe& list = plan_.LehrerVEListe();
  // Every record listed on a day has its Datum or Datum2 there; the index holds those.
  for (int32_t i : list.IndizesAmDatum(tag)) {
    TLehrerVE* ve = list.Items(i);
    if (AbteilungFilter && !touches(*ve)) continue;
    // A record is listed on its target day. It is also listed on its reference day if its two
    // dates differ, unless it is a release or either kind of swap. A move from day 10 to day 12
    // thus appears in the calls for both days.
    const bool amTag = tag == ve->GetZielDatum() ||
                       (ve->Typ != vetyp::Freistellung && ve->Merkmal != vemerkmal::Getauscht &&
                        ve->Merkmal != vemerkmal::Tausch && ve->Datum != ve->Datum2 &&
                        tag == ve->GetBezugsDatum());
    if (amTag) addRows(tag, element, ve);
  }
  sammleFehlende(tag);
  SortZeilen();
}

// Sorts all collected rows, not just those of the last day. The order by period starts with the
// day and keeps days together; the orders by substitute and by class start with the name and would
// interleave several days.
void TVertretungenDruckenModul::SortZeilen() {
  int (*compare)(const TOutElement&, const TOutElement&) =
      Listenart == laTagesvertretungenLehrer   ? CompareNachLehrern
      : Listenart == laTagesvertretungenKlasse ? CompareNachKlassen
                                               : CompareNachStunden;
  // Equal keys keep the record order.
  std::stable_sort(Zeilen.begin(), Zeilen.end(),
                   [compare](const std::unique_ptr<TOutElement>& a,
                             const std::unique_ptr<TOutElement>& b) { return compare(*a, *b) < 0; });
}

int TVertretungenDruckenModul::CompareNachStunden(const TOutElement& a, const TOutElement& b) {
  if (int c = vlCompareKey(a, b)) return c;
  // Within a day and position the lesson's teacher decides; rows without one compare as an empty
  // name.
  return text::compareNames(a.SortLehrer(), b.SortLehrer(), text::Case::Sensitive);
}

int TVertretungenDruckenModul::CompareNachLehrern(const TOutElement& a, const TOutElement& b) {
  if (int c = text::compareNames(a.Text(vesVLehrer), b.Text(vesVLehrer), text::Case::Sensitive))
    return c;
  return vlCompareKey(a, b);
}

int TVertretungenDruckenModul::CompareNachKlassen(const TOutElement& a, const TOutElement& b) {
  if (int c = namen::CompareNatural(a.Text(vesKlasse), b.Text(vesKlasse))) return c;
  return vlCompareKey(a, b);
}

// Cells.

std::string TVertretungenDruckenModul::GetZellText(int row, int c) const {
  // An invalid row index raises std::out_of_range.
  return Zeilen.at(std::size_t(row))->Text(LogischeSpalte(Listenart, c));
}

// A cell counts as a repeat only if it and all cells to its left equal the row above. If two rows
// share date and weekday but have positions 3 and 4, the first two cells are repeats; from the
// position on none is, even if the teacher is the same. Columns not selected in Spalten take part
// in the comparison too.
bool TVertretungenDruckenModul::IsWiederholung(int row, int c) const {
  if (row <= 0 || row >= int(Zeilen.size())) return false;
  const TOutElement& a = *Zeilen[std::size_t(row)];
  const TOutElement& b = *Zeilen[std::size_t(row - 1)];
  for (int i = 0; i <= c; ++i) {
    const int l = LogischeSpalte(Listenart, i);
    if (a.Text(l) != b.Text(l)) return false;
  }
  return true;
}

// Absent teachers and classes.

void TVertretungenDruckenModul::sammleFehlende(TDateTime tag) {
  // The per-element lists ask for the same day once per element, while scanning all classes and
  // teachers over all units is costly, so the result is kept by day number.
  const int64_t key = vlTagNummer(tag);
  auto found = fehlendeCache_.find(key);
  if (found == fehlendeCache_.end()) {
    const TEigenschaft& e = plan_.Eigenschaft();
    const int units = e.GetEinheitenProTag();
    // One place more than there are units, as they count from 1; a negative count is treated as
    // none.
    std::vector<bool> absent(std::size_t(std::max(units, 0) + 1));
    auto entries = [&](auto& records, auto isAbsent, auto name) {
      std::vector<std::string> out;
      for (auto* r : records) {
        bool any = false;
        // Overwrites every unit for each record, so the shared buffer carries nothing over from
        // the one before.
        for (int u = 1; u <= units; ++u) any |= (absent[std::size_t(u)] = isAbsent(r, u));
        if (any) out.push_back(name(r) + "  " + vlAbwesenheitsLaeufe(e, absent));
      }
      return vlJoinSorted(std::move(out));
    };
    const TKlassenVEListe& klassenVE = plan_.KlassenVEListe();
    std::string klassen = entries(
        plan_.Klassen(),
        [&](TKlasse* k, int u) { return klassenVE.FindKlasseAbwesend(k, u, tag) != nullptr; },
        [](TKlasse* k) { return GetKuerzel(k); });
    std::string lehrer = entries(
        plan_.Lehrer(),
        [&](TLehrer* l, int u) { return l->Fehlzeiten.FindFehlzeit(u, tag) != nullptr; },
        [&](TLehrer* l) { return LehrerText(l, InhaltLehrer); });
    // Teachers first, classes second; the two reads below depend on this order.
    found = fehlendeCache_.emplace(key, std::make_pair(std::move(lehrer), std::move(klassen))).first;
  }
  FehlendeLehrerText = found->second.first;
  FehlendeKlassenText = found->second.second;
}

// Lists names without hours, in plan order and without removing duplicates. It fills the same two
// texts as SammleZeilen, so whichever runs last determines them.
void TVertretungenDruckenModul::SammleFehlendeImZeitraum(TDateTime von, TDateTime bis) {
  FehlendeKlassenText.clear();
  FehlendeLehrerText.clear();
  const TKlassenVEListe& klassenVE = plan_.KlassenVEListe();
  for (TKlasse* k : plan_.Klassen())
    if (klassenVE.FindImZeitraum(k, false, von, bis))
      FehlendeKlassenText = ConcatWithSeparator(FehlendeKlassenText, GetKuerzel(k), "; ");
  for (TLehrer* l : plan_.Lehrer())
    if (l->Fehlzeiten.FindImZeitraum(false, von, bis))
      FehlendeLehrerText = ConcatWithSeparator(FehlendeLehrerText, LehrerText(l, InhaltLehrer), "; ");
}

// Elements of the per-element lists.

bool TVertretungenDruckenModul::ElementPasst(TStammdatum* element) const {
  // Both conditions must hold: the short code matches FilterText and, if a department is set, the
  // element belongs to it.
  if (!MatchWildcard(GetKuerzel(element), FilterText, false)) return false;
  return !AbteilungFilter || IsInAbteilung(element, AbteilungFilter);
}

// Counts the whole list without applying ElementPasst, so it equals the size of ListenElemente.
int TVertretungenDruckenModul::ListenElementeCount() const {
  if (IsTagesliste(Listenart)) return 0;
  return Listenart == laKlassenvertretungen ? plan_.Klassen().Count() : plan_.Lehrer().Count();
}

std::vector<TStammdatum*> TVertretungenDruckenModul::ListenElemente() const {
  std::vector<TStammdatum*> out;
  if (IsTagesliste(Listenart)) return out;
  // Classes for the class list, teachers for both teacher lists; the pointers remain owned by the
  // plan.
  const TStammdaten& list = Listenart == laKlassenvertretungen
                                ? static_cast<const TStammdaten&>(plan_.Klassen())
                                : static_cast<const TStammdaten&>(plan_.Lehrer());
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i));
  return out;
}

std::string TVertretungenDruckenModul::ElementTitel(TStammdatum* element) const {
  if (Listenart == laKlassenvertretungen) return element->GetName();
  return element->GetLangname();
}

}  // namespace tessera
