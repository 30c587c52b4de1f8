// The texts of the substitution-creation window's three grids and the cells drawn as changed.
#include <algorithm>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/dates.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// Indexed by TVertreter::Art, so the order has to follow the values of vertreterart. VertreterText
// shows an empty text for a value beyond the end.
const char* const kVeArtTexte[] = {"übernehmen", "Ausfallstd allg.", "Ausfallstd Klasse",
                                 "vorziehen", "zusätzlich", "mehrfach", "übernehmen"};
const char* const kVePrioritaetTexte[] = {"Klasse", "Fach", "Freistunde", ""};
// Indexed by the teacher's Kategorie; value 0 is shown as blank.
const char* const kVeKategorieTexte[] = {"",           "Lehrer",      "Dozent",      "Extern",
                                       "Vertreter 1", "Vertreter 2", "Vertreter 3", "Vertreter 4"};

// Accepts null, so the result of a lookup such as GetRaum can be passed on without a test.
std::string veKuerzel(const TStammdatum* s) { return s ? s->Kuerzel : std::string(); }

// The star sets a fixed word such as "*Frei" apart from a real Kuerzel in the same column.
std::string veStern(const char* text) { return std::string("*") + text; }

int veIndexIn(const TSchluesselVerzeichnis& dir, const TSchluesselEintrag* entry) {
  return entry ? dir.IndexOf(entry) : -1;
}

// A missing entry and one that the directory does not contain both give an empty text.
std::string veEintragText(const TSchluesselVerzeichnis& dir, const TSchluesselEintrag* entry) {
  const int i = veIndexIn(dir, entry);
  return i < 0 ? std::string() : dir[i]->Bezeichnung;
}

std::string veKursText(TTermin* t) { return t ? t->GetKursKuerzel() : std::string(); }

std::string veKlassenText(TTermin* t) {
  TElement* e = t ? t->GetElement() : nullptr;
  return e ? e->GetKlassenText() : std::string();
}

bool veHatTermin2(const TLehrerVE* r) { return r && r->GetTermin2(); }

}  // namespace

// The table is built on the first call and the reference stays valid. The flag true marks Info,
// Bemerkung, Art and Qualitaet, the same four columns that SetTerminText accepts, so both places
// have to change together.
const std::vector<TErstellungSpalte<TTerminSpalte>>& TerminSpalten() {
  using S = TTerminSpalte;
  using T = TFieldType;
  using A = TSpaltenArt;
  // Narrow columns for the short values.
  static const std::vector<TErstellungSpalte<S>> spalten = {
      {S::S, "S", "S", T::ftString, false, A::Bild, 36},
      {S::Datum, "Datum", "Datum", T::ftString, false, A::Text, 84},
      {S::Tag, "Tag", "Tag", T::ftString, false, A::Text, 36},
      {S::Pos, "Pos", "Pos", T::ftString, false, A::Text, 36},
      {S::Lehrer, "Lehrer", "Lehrer"},
      {S::Fach, "Fach", "Fach"},
      {S::Raum, "Raum", "Raum"},
      {S::Klassen, "Klassen", "Klassen"},
      {S::Info, "Info", "Info", T::ftString, true},
      {S::Bemerkung, "Bemerkung", "Bemerkung", T::ftString, true},
      {S::Art, "Art", "Art", T::ftString, true, A::Auswahl},
      {S::Qualitaet, "Qualitaet", "Qualität", T::ftString, true, A::Auswahl},
  };
  return spalten;
}

// Soll and Differenz are declared as ftFloat: VertreterWert supplies their number and
// VertreterText the formatted form of the same number.
const std::vector<TErstellungSpalte<TVertreterSpalte>>& VertreterSpalten() {
  using S = TVertreterSpalte;
  using T = TFieldType;
  using A = TSpaltenArt;
  // A wide column for the bring-forward text.
  static const std::vector<TErstellungSpalte<S>> spalten = {
      {S::Lehrer, "Lehrer", "Lehrer"},
      {S::VStdM, "VStdM", "VStd/M"},
      {S::VStdJ, "VStdJ", "VStd/J"},
      {S::AStdM, "AStdM", "AStd/M"},
      {S::AStdJ, "AStdJ", "AStd/J"},
      {S::Art, "Art", "Art", T::ftString, false, A::Text, 210},
      {S::Prioritaet, "Prioritaet", "Priorität"},
      {S::Raum, "Raum", "Raum"},
      {S::Soll, "Soll", "Soll", T::ftFloat},
      {S::Differenz, "Differenz", "Differenz", T::ftFloat},
      {S::Kategorie, "Kategorie", "Kategorie"},
  };
  return spalten;
}

const std::vector<TErstellungSpalte<TVRaumSpalte>>& VRaumSpalten() {
  static const std::vector<TErstellungSpalte<TVRaumSpalte>> spalten = {
      {TVRaumSpalte::Raum, "Raum", "Raum"},
      {TVRaumSpalte::Status, "Status", "Status"},
  };
  return spalten;
}

// A conflict comes before completeness: 1 for a record with Widerspruch, even if it is complete, 0
// for a complete one, and -1 for the rest and for a row outside the list.
int TVertretungserstellung::TerminStatus(int row) const {
  if (row < 0 || row >= int(TermineListe.size())) return -1;
  const TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  if (r && r->Widerspruch) return 1;
  return IsVertretungKomplett(r) ? 0 : -1;
}

// Without a record the cells mostly show the planned lesson. With one, each column goes through
// its own order of sources, from what the record sets down to the lesson, and the first that
// applies wins. A row outside the list gives an empty text.
std::string TVertretungserstellung::TerminText(int row, TTerminSpalte column) const {
  if (row < 0 || row >= int(TermineListe.size())) return "";
  const TXTermin& x = TermineListe[size_t(row)];
  const TLehrerVE* r = x.Aenderung;
  TTermin* t = x.Termin;
  const TEigenschaft& e = plan_->Eigenschaft();
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const uint8_t m = r ? r->Merkmal : vemerkmal::Keine;
  TTermin* zweiter = r ? r->GetTermin2() : nullptr;
  using S = TTerminSpalte;
  switch (column) {
    case S::Datum: return dates::DateText(x.Datum);
    case S::Tag: return TagKurzname(x.Datum);
    case S::Pos: return zeitlib::PositionToStr(e, x.Position);
    case S::Lehrer: {
      const std::string lehrer = t ? veKuerzel(t->GetLehrer()) : std::string();
      // On the upper rooms tab the planned teacher stays visible, even if a substitute is set.
      if (!r || Zustand.Oben == TObenTab::Raeume) return lehrer;
      // The two marks are tested before any teacher, since such a record has no substitute and
      // would otherwise fall through to the planned one.
      if (m == vemerkmal::Frei) return veStern("Frei");
      if (m == vemerkmal::Stillarbeit) return veStern("Stillarbeit");
      if (r->Typ == vetyp::Freistellung)
        return r->GetVLehrerGesetzt() ? r->GetVLehrerGesetzt()->Kuerzel : lehrer;
      if (TLehrer* v = r->GetVLehrer()) return v->Kuerzel;
      if (m == vemerkmal::Verschoben) return lehrer;
      if (zweiter) return veKuerzel(zweiter->GetLehrer());
      if (r->GetTermin()) return lehrer;
      return veStern("Frei");
    }
    case S::Fach: {
      if (!r) return x.IsAufsicht() ? veStern("Aufsicht") : veKursText(t);
      // Fach, Raum and Klassen read a record marked Verschoben from the record's own lesson, not
      // from the lesson of the row.
      if (m == vemerkmal::Verschoben) return veKursText(r->GetTermin());
      if (TFach* f = r->GetVFach()) return f->Kuerzel;
      if (t && t->GetElement()) return veKursText(t);
      return veStern("Aufsicht");
    }
    case S::Raum: {
      if (!r) {
        // A row without a record of its own can still show a changed room, taken from the lesson
        // of the record in RaumAenderung.
        if (x.RaumAenderung && x.RaumAenderung->GetTermin())
          return veKuerzel(x.RaumAenderung->GetTermin()->GetRaum());
        if (x.IsAufsicht()) return veKuerzel(t->GetBereich());
        return t ? veKuerzel(t->GetRaum()) : std::string();
      }
      // A substitute room comes first, then the lesson of a moved record, then the second lesson
      // if it has a subject, then the area of a supervision, and last the planned room.
      if (TRaum* v = r->GetVRaum()) return v->Kuerzel;
      if (m == vemerkmal::Verschoben && r->GetTermin()) return veKuerzel(r->GetTermin()->GetRaum());
      if (zweiter && zweiter->GetFach()) return veKuerzel(zweiter->GetRaum());
      if (!zweiter && x.IsAufsicht()) return veKuerzel(t->GetBereich());
      return t ? veKuerzel(t->GetRaum()) : std::string();
    }
    case S::Klassen: {
      if (!r) return x.IsAufsicht() ? std::string() : veKlassenText(t);
      if (m == vemerkmal::Verschoben) return veKlassenText(r->GetTermin());
      // A second lesson without classes does not blank the cell; the classes of the planned lesson
      // are shown instead.
      if (zweiter && zweiter->GetElement() && zweiter->GetElement()->GetKlassenCount() > 0)
        return veKlassenText(zweiter);
      return veKlassenText(t);
    }
    case S::Info: return r ? r->Info : std::string();
    case S::Bemerkung: return r ? r->Bemerkung : std::string();
    case S::Art: return r ? veEintragText(keys.Vertretungslehrerarten(), r->GetArt()) : std::string();
    case S::Qualitaet:
      return r ? veEintragText(keys.Vertretungsqualitaeten(), r->GetQualitaet()) : std::string();
    case S::S: break;  // drawn as the status image
  }
  return "";
}

// The editable values are stored in the record, so a row without one has no place for them. The
// editing methods below rely on this test before they use Aenderung.
bool TVertretungserstellung::IsTerminEditierbar(int row) const {
  return row >= 0 && row < int(TermineListe.size()) && TermineListe[size_t(row)].Aenderung;
}

// Info and Bemerkung are stored as typed. For the two choice columns the text is turned into an
// index and passed to SetTerminEintrag, so -1 for an empty or unknown text clears the entry and
// still returns true.
bool TVertretungserstellung::SetTerminText(int row, TTerminSpalte column, const std::string& text) {
  using S = TTerminSpalte;
  if (!IsTerminEditierbar(row)) return false;
  TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  if (column == S::Info || column == S::Bemerkung) {
    (column == S::Info ? r->Info : r->Bemerkung) = text;
    return true;
  }
  if (column != S::Art && column != S::Qualitaet) return false;
  // "Art" and "Qualität" by the entry's description; an unknown text clears.
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const TSchluesselVerzeichnis& dir =
      column == S::Art ? keys.Vertretungslehrerarten() : keys.Vertretungsqualitaeten();
  TSchluesselEintrag* entry = text.empty() ? nullptr : dir.FindBezeichnung(text);
  return SetTerminEintrag(row, column, entry ? dir.IndexOf(entry) : -1);
}

// Gives the same index that SetTerminEintrag takes. The value -1 stands both for no entry and for
// a cell that cannot be edited.
int TVertretungserstellung::TerminEintrag(int row, TTerminSpalte column) const {
  using S = TTerminSpalte;
  if (!IsTerminEditierbar(row) || (column != S::Art && column != S::Qualitaet)) return -1;
  const TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  return column == S::Art ? veIndexIn(keys.Vertretungslehrerarten(), r->GetArt())
                      : veIndexIn(keys.Vertretungsqualitaeten(), r->GetQualitaet());
}

bool TVertretungserstellung::SetTerminEintrag(int row, TTerminSpalte column, int index) {
  using S = TTerminSpalte;
  if (!IsTerminEditierbar(row) || (column != S::Art && column != S::Qualitaet)) return false;
  TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const TSchluesselVerzeichnis& dir =
      column == S::Art ? keys.Vertretungslehrerarten() : keys.Vertretungsqualitaeten();
  // An index outside the directory becomes null and so clears the value; it is not treated as an
  // error.
  TSchluesselEintrag* entry = index >= 0 && index < dir.Count() ? dir[index] : nullptr;
  column == S::Art ? r->SetArt(entry) : r->SetQualitaet(entry);
  return true;
}

bool TVertretungserstellung::IsGeaendert(int row, TTerminSpalte column) const {
  if (row < 0 || row >= int(TermineListe.size())) return false;
  const TXTermin& x = TermineListe[size_t(row)];
  const TLehrerVE* r = x.Aenderung;
  using S = TTerminSpalte;
  // On this tab only the room column can be drawn as changed, in line with TerminText showing the
  // planned teacher there.
  if (Zustand.Oben == TObenTab::Raeume)
    return column == S::Raum && r && (r->GetVRaumGesetzt() || veHatTermin2(r));
  switch (column) {
    case S::Lehrer:
      // A room record leaves the teacher unchanged. So does a release without a substitute, unless
      // it is marked Stillarbeit or Frei, where the cell shows the starred word.
      return r && r->Typ != vetyp::Raum &&
             !(r->Typ == vetyp::Freistellung && !r->GetVLehrerGesetzt() &&
               r->Merkmal != vemerkmal::Stillarbeit && r->Merkmal != vemerkmal::Frei);
    case S::Fach: return r && (r->GetVFachGesetzt() || veHatTermin2(r));
    case S::Raum: return (r && (r->GetVRaumGesetzt() || veHatTermin2(r))) || x.RaumAenderung;
    default: return false;
  }
}

// A row without a record does not count as complete.
bool TVertretungserstellung::IsTerminKomplett(int row) const {
  if (row < 0 || row >= int(TermineListe.size())) return false;
  const TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  return r && IsVertretungKomplett(r);
}

// Adds the months from start to month, running over the turn of the year; index 0 is never read.
// With start 8 and month 2 it adds 8 to 12, then 1 and 2, seven months. Without a start, month 5
// begins at 6 and takes in all twelve. A month outside 1 to 12 gives 0.
int32_t TVertretungserstellung::SummeJahr(const std::array<int32_t, 13>& months, int start,
                                          int month) {
  if (month < 1 || month > 12) return 0;
  // Without a planning start the year is the twelve months up to the month.
  int m = start >= 1 && start <= 12 ? start : month % 12 + 1;
  int32_t sum = 0;
  for (int n = 0; n < 12; ++n) {
    sum += months[size_t(m)];
    // The test follows the addition, so the month itself is included; if start and month are
    // equal, exactly one month is added.
    if (m == month) break;
    m = m % 12 + 1;
  }
  return sum;
}

std::string TVertretungserstellung::VertreterText(int row, TVertreterSpalte column) const {
  if (row < 0 || row >= int(VertreterListe.size())) return "";
  const TVertreter& v = VertreterListe[size_t(row)];
  const TXTermin* item = GetTermin();
  const TEigenschaft& e = plan_->Eigenschaft();
  // The hours refer to the month of the chosen row. Without a row it is 0, for which SummeJahr
  // returns 0.
  const int month = item ? zeitlib::GetMonat(item->Datum) : 0;
  const TDateTime startDate = e.ZeitraumVon;
  const int start = startDate > 0 ? zeitlib::GetMonat(startDate) : 0;
  auto dauer = [&](int32_t n) {
    if (n == 0) return std::string("0");
    return zeitlib::DauerToStr(e, zeitlib::EinheitenToDauer(e, n), false);
  };
  using S = TVertreterSpalte;
  switch (column) {
    case S::Lehrer: return v.Lehrer->Kuerzel;
    case S::VStdM: return dauer(v.Lehrer->GetVertretungsstunden(month));
    case S::VStdJ: return dauer(SummeJahr(v.Lehrer->Vertretungsstunden, start, month));
    case S::AStdM: return dauer(v.Lehrer->GetAusfallstunden(month));
    case S::AStdJ: return dauer(SummeJahr(v.Lehrer->Ausfallstunden, start, month));
    case S::Art:
      // The fixed text would not say which lesson is meant, so day, period and date are written
      // out for this kind.
      if (v.Art == vertreterart::Vorziehen)
        return "vorziehen " + TagKurzname(v.Datum) + " " + zeitlib::PositionToStr(e, v.Position) +
               " - " + dates::DayMonthText(v.Datum);
      return v.Art < std::size(kVeArtTexte) ? kVeArtTexte[v.Art] : "";
    case S::Prioritaet:
      // A class text of the candidate takes precedence over the general priority word.
      if (!v.KlassenText.empty()) return v.KlassenText;
      return v.Prioritaet < std::size(kVePrioritaetTexte) ? kVePrioritaetTexte[v.Prioritaet] : "";
    case S::Raum: return v.Termin ? veKuerzel(v.Termin->GetRaum()) : std::string();
    case S::Soll:
    case S::Differenz: return zeitlib::FloatToSummeStr(e, VertreterWert(row, column));
    case S::Kategorie:
      return v.Lehrer->Kategorie < std::size(kVeKategorieTexte) ? kVeKategorieTexte[v.Lehrer->Kategorie]
                                                              : "";
  }
  return "";
}

// Differenz is soll minus ist, so 25 against 23.5 gives 1.5, and a teacher above the target gets a
// negative value. Other columns and rows outside the list give 0.
double TVertretungserstellung::VertreterWert(int row, TVertreterSpalte column) const {
  if (row < 0 || row >= int(VertreterListe.size())) return 0;
  double stunden = 0, soll = 0, ist = 0;
  VertreterListe[size_t(row)].Lehrer->GetSollIst(nullptr, stunden, soll, ist);
  if (column == TVertreterSpalte::Soll) return soll;
  if (column == TVertreterSpalte::Differenz) return soll - ist;
  return 0;
}

std::string TVertretungserstellung::RaumText(int row, TVRaumSpalte column) const {
  if (row < 0 || row >= int(VRaeumeListe.size())) return "";
  const TVRaum& r = VRaeumeListe[size_t(row)];
  switch (column) {
    case TVRaumSpalte::Raum: return r.Raum->Kuerzel;
    // Picks text 2 if a room record exists, otherwise 1 if the room is occupied, otherwise 0. A
    // room with both shows text 2.
    case TVRaumSpalte::Status: return RaumStatusTexte[r.RaumVE ? 2 : r.Belegt ? 1 : 0];
  }
  return "";
}

}  // namespace tessera::coverdesk
