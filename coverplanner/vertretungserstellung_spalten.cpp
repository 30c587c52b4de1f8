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

const char* const kVeArtTexte[] = {"übernehmen", "Ausfallstd allg.", "Ausfallstd Klasse",
                                 "vorziehen", "zusätzlich", "mehrfach", "übernehmen"};
const char* const kVePrioritaetTexte[] = {"Klasse", "Fach", "Freistunde", ""};
const char* const kVeKategorieTexte[] = {"",           "Lehrer",      "Dozent",      "Extern",
                                       "Vertreter 1", "Vertreter 2", "Vertreter 3", "Vertreter 4"};

std::string veKuerzel(const TStammdatum* s) { return s ? s->Kuerzel : std::string(); }

std::string veStern(const char* text) { return std::string("*") + text; }

int veIndexIn(const TSchluesselVerzeichnis& dir, const TSchluesselEintrag* entry) {
  return entry ? dir.IndexOf(entry) : -1;
}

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

int TVertretungserstellung::TerminStatus(int row) const {
  if (row < 0 || row >= int(TermineListe.size())) return -1;
  const TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  if (r && r->Widerspruch) return 1;
  return IsVertretungKomplett(r) ? 0 : -1;
}

std::string TVertretungserstellung::TerminText(int row, int column) const {
  if (row < 0 || row >= int(TermineListe.size())) return "";
  const TXTermin& x = TermineListe[size_t(row)];
  const TLehrerVE* r = x.Aenderung;
  TTermin* t = x.Termin;
  const TEigenschaft& e = plan_->Eigenschaft();
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const uint8_t m = r ? r->Merkmal : vemerkmal::Keine;
  TTermin* zweiter = r ? r->GetTermin2() : nullptr;
  switch (column) {
    case 1: return dates::DateText(x.Datum);
    case 2: return TagKurzname(x.Datum);
    case 3: return zeitlib::PositionToStr(e, x.Position);
    case 4: {
      const std::string lehrer = t ? veKuerzel(t->GetLehrer()) : std::string();
      if (!r || Zustand.Oben == TObenTab::Raeume) return lehrer;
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
    case 5: {
      if (!r) return x.IsAufsicht() ? veStern("Aufsicht") : veKursText(t);
      if (m == vemerkmal::Verschoben) return veKursText(r->GetTermin());
      if (TFach* f = r->GetVFach()) return f->Kuerzel;
      if (t && t->GetElement()) return veKursText(t);
      return veStern("Aufsicht");
    }
    case 6: {
      if (!r) {
        if (x.RaumAenderung && x.RaumAenderung->GetTermin())
          return veKuerzel(x.RaumAenderung->GetTermin()->GetRaum());
        if (x.IsAufsicht()) return veKuerzel(t->GetBereich());
        return t ? veKuerzel(t->GetRaum()) : std::string();
      }
      if (TRaum* v = r->GetVRaum()) return v->Kuerzel;
      if (m == vemerkmal::Verschoben && r->GetTermin()) return veKuerzel(r->GetTermin()->GetRaum());
      if (zweiter && zweiter->GetFach()) return veKuerzel(zweiter->GetRaum());
      if (!zweiter && x.IsAufsicht()) return veKuerzel(t->GetBereich());
      return t ? veKuerzel(t->GetRaum()) : std::string();
    }
    case 7: {
      if (!r) return x.IsAufsicht() ? std::string() : veKlassenText(t);
      if (m == vemerkmal::Verschoben) return veKlassenText(r->GetTermin());
      if (zweiter && zweiter->GetElement() && zweiter->GetElement()->GetKlassenCount() > 0)
        return veKlassenText(zweiter);
      return veKlassenText(t);
    }
    case 8: return r ? r->Info : std::string();
    case 9: return r ? r->Bemerkung : std::string();
    case 10: return r ? veEintragText(keys.Vertretungslehrerarten(), r->GetArt()) : std::string();
    case 11: return r ? veEintragText(keys.Vertretungsqualitaeten(), r->GetQualitaet()) : std::string();
    default: return "";
  }
}

bool TVertretungserstellung::IsTerminEditierbar(int row) const {
  return row >= 0 && row < int(TermineListe.size()) && TermineListe[size_t(row)].Aenderung;
}

bool TVertretungserstellung::SetTerminText(int row, int column, const std::string& text) {
  if (!IsTerminEditierbar(row) || column < 8 || column > 11) return false;
  TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  if (column == 8 || column == 9) {
    (column == 8 ? r->Info : r->Bemerkung) = text;
    return true;
  }
  // "Art" and "Qualität" by the entry's description; an unknown text clears.
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const TSchluesselVerzeichnis& dir =
      column == 10 ? keys.Vertretungslehrerarten() : keys.Vertretungsqualitaeten();
  TSchluesselEintrag* entry = text.empty() ? nullptr : dir.FindBezeichnung(text);
  return SetTerminEintrag(row, column, entry ? dir.IndexOf(entry) : -1);
}

int TVertretungserstellung::TerminEintrag(int row, int column) const {
  if (!IsTerminEditierbar(row) || (column != 10 && column != 11)) return -1;
  const TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  return column == 10 ? veIndexIn(keys.Vertretungslehrerarten(), r->GetArt())
                      : veIndexIn(keys.Vertretungsqualitaeten(), r->GetQualitaet());
}

bool TVertretungserstellung::SetTerminEintrag(int row, int column, int index) {
  if (!IsTerminEditierbar(row) || (column != 10 && column != 11)) return false;
  TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  const TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const TSchluesselVerzeichnis& dir =
      column == 10 ? keys.Vertretungslehrerarten() : keys.Vertretungsqualitaeten();
  TSchluesselEintrag* entry = index >= 0 && index < dir.Count() ? dir[index] : nullptr;
  column == 10 ? r->SetArt(entry) : r->SetQualitaet(entry);
  return true;
}

bool TVertretungserstellung::IsGeaendert(int row, int column) const {
  if (row < 0 || row >= int(TermineListe.size())) return false;
  const TXTermin& x = TermineListe[size_t(row)];
  const TLehrerVE* r = x.Aenderung;
  if (Zustand.Oben == TObenTab::Raeume)
    return column == 6 && r && (r->GetVRaumGesetzt() || veHatTermin2(r));
  switch (column) {
    case 4:
      return r && r->Typ != vetyp::Raum &&
             !(r->Typ == vetyp::Freistellung && !r->GetVLehrerGesetzt() &&
               r->Merkmal != vemerkmal::Stillarbeit && r->Merkmal != vemerkmal::Frei);
    case 5: return r && (r->GetVFachGesetzt() || veHatTermin2(r));
    case 6: return (r && (r->GetVRaumGesetzt() || veHatTermin2(r))) || x.RaumAenderung;
    default: return false;
  }
}

bool TVertretungserstellung::IsTerminKomplett(int row) const {
  if (row < 0 || row >= int(TermineListe.size())) return false;
  const TLehrerVE* r = TermineListe[size_t(row)].Aenderung;
  return r && IsVertretungKomplett(r);
}

int32_t TVertretungserstellung::SummeJahr(const std::array<int32_t, 13>& months, int start,
                                          int month) {
  if (month < 1 || month > 12) return 0;
  // Without a planning start the year is the twelve months up to the month.
  int m = start >= 1 && start <= 12 ? start : month % 12 + 1;
  int32_t sum = 0;
  for (int n = 0; n < 12; ++n) {
    sum += months[size_t(m)];
    if (m == month) break;
    m = m % 12 + 1;
  }
  return sum;
}

std::string TVertretungserstellung::VertreterText(int row, int column) const {
  if (row < 0 || row >= int(VertreterListe.size())) return "";
  const TVertreter& v = VertreterListe[size_t(row)];
  const TXTermin* item = GetTermin();
  const TEigenschaft& e = plan_->Eigenschaft();
  const int month = item ? zeitlib::GetMonat(item->Datum) : 0;
  const TDateTime startDate = e.ZeitraumVon;
  const int start = startDate > 0 ? zeitlib::GetMonat(startDate) : 0;
  auto dauer = [&](int32_t n) {
    if (n == 0) return std::string("0");
    return zeitlib::DauerToStr(e, zeitlib::EinheitenToDauer(e, n), false);
  };
  switch (column) {
    case 0: return v.Lehrer->Kuerzel;
    case 1: return dauer(v.Lehrer->GetVertretungsstunden(month));
    case 2: return dauer(SummeJahr(v.Lehrer->Vertretungsstunden, start, month));
    case 3: return dauer(v.Lehrer->GetAusfallstunden(month));
    case 4: return dauer(SummeJahr(v.Lehrer->Ausfallstunden, start, month));
    case 5:
      if (v.Art == vertreterart::Vorziehen)
        return "vorziehen " + TagKurzname(v.Datum) + " " + zeitlib::PositionToStr(e, v.Position) +
               " - " + dates::DayMonthText(v.Datum);
      return v.Art < std::size(kVeArtTexte) ? kVeArtTexte[v.Art] : "";
    case 6:
      if (!v.KlassenText.empty()) return v.KlassenText;
      return v.Prioritaet < std::size(kVePrioritaetTexte) ? kVePrioritaetTexte[v.Prioritaet] : "";
    case 7: return v.Termin ? veKuerzel(v.Termin->GetRaum()) : std::string();
    case 8:
    case 9: return zeitlib::FloatToSummeStr(e, VertreterWert(row, column));
    case 10:
      return v.Lehrer->Kategorie < std::size(kVeKategorieTexte) ? kVeKategorieTexte[v.Lehrer->Kategorie]
                                                              : "";
    default: return "";
  }
}

double TVertretungserstellung::VertreterWert(int row, int column) const {
  if (row < 0 || row >= int(VertreterListe.size())) return 0;
  double stunden = 0, soll = 0, ist = 0;
  VertreterListe[size_t(row)].Lehrer->GetSollIst(nullptr, stunden, soll, ist);
  if (column == 8) return soll;
  if (column == 9) return soll - ist;
  return 0;
}

std::string TVertretungserstellung::RaumText(int row, int column) const {
  if (row < 0 || row >= int(VRaeumeListe.size())) return "";
  const TVRaum& r = VRaeumeListe[size_t(row)];
  if (column == 0) return r.Raum->Kuerzel;
  return RaumStatusTexte[r.RaumVE ? 2 : r.Belegt ? 1 : 0];
}

}  // namespace tessera::coverdesk
