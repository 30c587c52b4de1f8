#include "coverplanner/vertretungsliste.h"

#include "coverplanner/vertretungserstellung.h"
#include "model/covermodel/stundenkonten.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

using FT = TFieldType;

constexpr const char* kBandZeit = "Zeitpunkt der Änderung";
constexpr const char* kBandTermin = "Betroffener Termin";
constexpr const char* kBandAenderung = "Änderungen";

constexpr const char* kListeMonate[] = {"Januar", "Februar", "März",     "April",
                                        "Mai",    "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};

Variant vlText(const std::string& s) { return s.empty() ? Variant() : Variant(s); }
Variant vlBild(int index) { return Variant(int64_t{index}); }

std::string vlKuerzel(const TStammdatum* s) { return s ? s->Kuerzel : std::string(); }

int vlIndexIn(const TSchluesselVerzeichnis& dir, const TSchluesselEintrag* e) {
  return e ? dir.IndexOf(e) : -1;
}

Variant vlIndex(int i) { return i < 0 ? Variant() : Variant(int64_t{i}); }

// An index from a drop-down; -1 for a cleared cell or one outside the list.
int vlGewaehlt(const Variant& v, int count) {
  const int64_t* i = std::get_if<int64_t>(&v);
  return i && *i >= 0 && *i < count ? int(*i) : -1;
}

std::string vlString(const Variant& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

Variant vlLehrerBild(const TLehrerVE& r) {
  switch (r.Typ) {
    case vetyp::Freistellung: return vlBild(listenbild::Freistellung);
    case vetyp::Raum: return vlBild(listenbild::Raum);
    case vetyp::Info: return vlBild(listenbild::Info);
    case vetyp::Zusatz: return vlBild(listenbild::Zusatz);
    default: return {};
  }
}

Variant vlBetroffen(const TLehrerVE& r, int column) {
  TTermin* t = r.GetTermin();
  const bool aufsicht = r.Typ == vetyp::Aufsicht;
  switch (column) {
    case 5: {
      TElement* el = t ? t->GetElement() : nullptr;
      return vlText(el && el->HasBlock() ? el->GetBlockName() : std::string());
    }
    case 6: return vlText(t ? vlKuerzel(t->GetLehrer()) : std::string());
    case 7:
      if (!t) return {};
      return vlText(aufsicht ? std::string("*Aufsicht") : t->GetKursKuerzel());
    case 8:
      if (!t) return {};
      return vlText(aufsicht ? vlKuerzel(t->GetBereich()) : vlKuerzel(t->GetRaum()));
    case 9: {
      if (!t) return vlText(vlKuerzel(r.GetKlasse()));
      TElement* el = aufsicht ? nullptr : t->GetElement();
      return vlText(el ? el->GetKlassenText() : std::string());
    }
    default: return {};
  }
}

}  // namespace

const std::vector<TListenSpalte>& ListenSpalten(TListenTab tab) {
  static const std::vector<TListenSpalte> lehrer = {
      {"Typ", kBandZeit, "Typ", FT::ftInteger, false},
      {"W", kBandZeit, "W", FT::ftInteger, false},
      {"Datum", kBandZeit, "Datum", FT::ftDate, false},
      {"Tag", kBandZeit, "Tag", FT::ftString, false},
      {"Pos", kBandZeit, "Pos", FT::ftString, false},
      {"Block", kBandTermin, "Block", FT::ftString, false},
      {"Lehrer", kBandTermin, "Lehrer", FT::ftString, false},
      {"Fach", kBandTermin, "Fach", FT::ftString, false},
      {"Raum", kBandTermin, "Raum", FT::ftString, false},
      {"Klasse", kBandTermin, "Klasse", FT::ftString, false},
      {"VLehrer", kBandAenderung, "Lehrer", FT::ftString, false},
      {"VFach", kBandAenderung, "Fach", FT::ftString, false},
      {"VRaum", kBandAenderung, "Raum", FT::ftInteger, true},
      {"Merkmal", kBandAenderung, "Merkmal", FT::ftString, false},
      {"Info", kBandAenderung, "Info", FT::ftString, true},
      {"Bemerkung", kBandAenderung, "Bemerkung", FT::ftString, true},
      {"Grund", kBandAenderung, "Grund", FT::ftInteger, true},
      {"Art", kBandAenderung, "Art", FT::ftString, false},
      {"Qualitaet", kBandAenderung, "Qualität", FT::ftString, false},
  };
  static const std::vector<TListenSpalte> klassen = {
      {"VonDatum", "Von", "Datum", FT::ftDate, false},
      {"VonTag", "Von", "Tag", FT::ftString, false},
      {"VonPos", "Von", "Pos", FT::ftString, false},
      {"BisDatum", "Bis", "Datum", FT::ftString, false},
      {"BisTag", "Bis", "Tag", FT::ftString, false},
      {"BisPos", "Bis", "Pos", FT::ftString, false},
      {"Klasse", "Angaben", "Klasse", FT::ftString, false},
      {"Info", "Angaben", "Info", FT::ftString, true},
      {"Bemerkung", "Angaben", "Bemerkung", FT::ftString, true},
  };
  // The "Angaben" band shows Lehrer, Dauer, Monat, Info.
  static const std::vector<TListenSpalte> zurueck = {
      {"Datum", "Datum", "Datum", FT::ftDate, false},
      {"Tag", "Datum", "Tag", FT::ftString, false},
      {"Lehrer", "Angaben", "Lehrer", FT::ftString, false},
      {"Monat", "Angaben", "Monat", FT::ftString, false},
      {"Dauer", "Angaben", "Dauer", FT::ftInteger, false},
      {"Info", "Angaben", "Info", FT::ftString, true},
  };
  switch (tab) {
    case TListenTab::Lehrer: return lehrer;
    case TListenTab::Klassen: return klassen;
    default: return zurueck;
  }
}

Variant LehrerWert(const Plan& plan, const TLehrerVE& r, int column) {
  const bool info = r.Typ == vetyp::Info;
  const TEigenschaft& e = plan.Eigenschaft();
  const TSchluessel& keys = plan.SchluesselVerzeichnisse();
  switch (column) {
    case 0: return vlLehrerBild(r);
    case 1: return !info && r.Widerspruch ? vlBild(listenbild::Widerspruch) : Variant();
    case 2: return Variant(double(r.GetZielDatum()));
    case 3: return Variant(TagKurzname(r.GetZielDatum()));
    case 4: return vlText(zeitlib::PositionToStr(e, r.GetZielPosition()));
    case 5:
    case 7:
    case 8:
      return info ? Variant() : vlBetroffen(r, column);
    case 6: return vlText(info ? vlKuerzel(r.GetVLehrer()) : vlKuerzel(r.GetTermin() ? r.GetTermin()->GetLehrer() : nullptr));
    case 9: return info ? vlText(vlKuerzel(r.GetKlasse())) : vlBetroffen(r, column);
    case 10: return vlText(vlKuerzel(r.GetVLehrer()));
    case 11: return vlText(vlKuerzel(r.GetVFach()));
    case 12: {
      TRaum* room = r.GetVRaum();
      return vlIndex(room ? plan.Raeume().IndexOf(room) : -1);
    }
    case 13: return vlText(r.GetMerkmalText());
    case 14: return vlText(r.Info);
    case 15: return vlText(r.Bemerkung);
    case 16: return vlIndex(vlIndexIn(keys.FehlgruendeLehrer(), r.GetGrund()));
    case 17: return vlText(r.GetArt() ? r.GetArt()->Kuerzel : std::string());
    case 18: return vlText(r.GetQualitaet() ? r.GetQualitaet()->Kuerzel : std::string());
    default: return {};
  }
}

bool SetLehrerWert(Plan& plan, TLehrerVE& r, int column, const Variant& v) {
  switch (column) {
    case 12: {
      const int i = vlGewaehlt(v, plan.Raeume().Count());
      r.SetVRaum(i < 0 ? nullptr : plan.Raeume()[i]);
      return true;
    }
    case 14: r.Info = vlString(v); return true;
    case 15: r.Bemerkung = vlString(v); return true;
    case 16: {
      TSchluesselVerzeichnis& dir = plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
      const int i = vlGewaehlt(v, dir.Count());
      r.SetGrund(i < 0 ? nullptr : dir[i]);
      return true;
    }
    default: return false;
  }
}

Variant KlassenWert(const Plan& plan, const TKlassenVE& r, int column) {
  const TEigenschaft& e = plan.Eigenschaft();
  switch (column) {
    case 0: return Variant(double(r.VonDatum));
    case 1: return Variant(TagKurzname(r.VonDatum));
    case 2: return vlText(zeitlib::PositionToStr(e, r.VonPosition));
    case 3: return vlText(zeitlib::DateToStrLeer(r.BisDatum));
    case 4: return Variant(TagKurzname(r.BisDatum));
    case 5: return vlText(zeitlib::PositionToStr(e, r.BisPosition));
    case 6: return vlText(vlKuerzel(r.GetKlasse()));
    case 7: return vlText(r.Info);
    case 8: return vlText(r.Bemerkung);
    default: return {};
  }
}

bool SetKlassenWert(TKlassenVE& r, int column, const Variant& v) {
  if (column == 7) r.Info = vlString(v);
  else if (column == 8) r.Bemerkung = vlString(v);
  else return false;
  return true;
}

Variant ZurueckWert(const TZurueckVE& r, int column) {
  switch (column) {
    case 0: return Variant(double(r.Datum));
    case 1: return Variant(TagKurzname(r.Datum));
    case 2: return vlText(vlKuerzel(r.GetLehrer()));
    case 3: return r.Monat >= 1 && r.Monat <= 12 ? Variant(kListeMonate[r.Monat - 1]) : Variant();
    case 4: return Variant(int64_t{r.Stunden});
    case 5: return vlText(r.Info);
    default: return {};
  }
}

bool SetZurueckWert(TZurueckVE& r, int column, const Variant& v) {
  if (column != 5) return false;
  r.Info = vlString(v);
  return true;
}

std::vector<std::string> RaumAngebote(const Plan& plan) {
  std::vector<std::string> out;
  for (TRaum* r : plan.Raeume()) out.push_back(r->Kuerzel);
  return out;
}

std::vector<std::string> GrundAngebote(const Plan& plan) {
  std::vector<std::string> out;
  const TSchluesselVerzeichnis& dir = plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
  for (int i = 0; i < dir.Count(); ++i) out.push_back(dir[i]->Bezeichnung);
  return out;
}

TListenAktionen ListenAktionen(TListenTab tab, const TLehrerVE* selected) {
  TListenAktionen a;
  if (tab != TListenTab::Lehrer) return a;
  a.Einfuegen = true;
  a.Widerspruch = selected && selected->Widerspruch;
  a.InfoBearbeiten = selected && selected->Typ == vetyp::Info;
  a.ZusatzBearbeiten = selected && selected->Typ == vetyp::Zusatz;
  return a;
}

void LehrerZeileLoeschen(Plan& plan, TLehrerVE* r) {
  TLehrerVEListe& list = plan.LehrerVEListe();
  if (!r || list.IndexOf(r) < 0) return;
  list.DeletePartner(r);
  list.ResetVE(r);
  list.Remove(r);
}

void ZurueckZeileLoeschen(Plan& plan, TZurueckVE* r) {
  TZurueckVEListe& list = plan.ZurueckVEListe();
  if (!r || list.IndexOf(r) < 0) return;
  if (TLehrer* t = r->GetLehrer(); t && r->Monat >= 1 && r->Monat <= 12)
    t->SetAusfallstunden(r->Monat, t->GetAusfallstunden(r->Monat) + r->Stunden);
  list.Remove(r);
}

bool WiderspruchLoeschen(TLehrerVE* r) {
  if (!r || !r->Widerspruch) return false;
  r->Widerspruch = false;
  return true;
}

}  // namespace tessera::coverdesk
