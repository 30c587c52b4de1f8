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

// The element of a record's lesson; none for a supervision or a record without a lesson.
TElement* vlElement(const TLehrerVE& r) {
  TTermin* t = r.GetTermin();
  return t && r.Typ != vetyp::Aufsicht ? t->GetElement() : nullptr;
}

// The "Betroffener Termin" band: empty on an info line.
template <class F>
Variant vlTermin(const TLehrerVE& r, F wert) {
  TTermin* t = r.GetTermin();
  return r.Typ == vetyp::Info || !t ? Variant() : vlText(wert(*t, r.Typ == vetyp::Aufsicht));
}

using Art = TSpaltenArt;

// A tab's columns, each with its value and, when it can be edited, its setter: one row is
// all that a column costs.
template <class Wert, class Setzen>
struct TSpaltenZeile {
  TListenSpalte Spalte;
  Wert Lesen;
  Setzen Schreiben = nullptr;
};
using TLehrerZeile = TSpaltenZeile<Variant (*)(const Plan&, const TLehrerVE&),
                                   bool (*)(Plan&, TLehrerVE&, const Variant&)>;
using TKlassenZeile = TSpaltenZeile<Variant (*)(const Plan&, const TKlassenVE&),
                                    void (*)(TKlassenVE&, const Variant&)>;
using TZurueckZeile =
    TSpaltenZeile<Variant (*)(const TZurueckVE&), void (*)(TZurueckVE&, const Variant&)>;

const std::vector<TLehrerZeile>& lehrerTabelle() {
  static const std::vector<TLehrerZeile> t = {
      {{"Typ", kBandZeit, "Typ", FT::ftInteger, false, Art::Bild, 28},
       [](const Plan&, const TLehrerVE& r) { return vlLehrerBild(r); }},
      {{"W", kBandZeit, "W", FT::ftInteger, false, Art::Bild, 28},
       [](const Plan&, const TLehrerVE& r) {
         return r.Typ != vetyp::Info && r.Widerspruch ? vlBild(listenbild::Widerspruch) : Variant();
       }},
      {{"Datum", kBandZeit, "Datum", FT::ftDate, false, Art::Text, 84},
       [](const Plan&, const TLehrerVE& r) { return Variant(double(r.GetZielDatum())); }},
      {{"Tag", kBandZeit, "Tag", FT::ftString, false, Art::Text, 36},
       [](const Plan&, const TLehrerVE& r) { return Variant(TagKurzname(r.GetZielDatum())); }},
      {{"Pos", kBandZeit, "Pos", FT::ftString, false, Art::Text, 36},
       [](const Plan& plan, const TLehrerVE& r) {
         return vlText(zeitlib::PositionToStr(plan.Eigenschaft(), r.GetZielPosition()));
       }},
      {{"Block", kBandTermin, "Block", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         return vlTermin(r, [](TTermin& t, bool) {
           TElement* el = t.GetElement();
           return el && el->HasBlock() ? el->GetBlockName() : std::string();
         });
       }},
      {{"Lehrer", kBandTermin, "Lehrer", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         if (r.Typ == vetyp::Info) return vlText(vlKuerzel(r.GetVLehrer()));
         return vlText(vlKuerzel(r.GetTermin() ? r.GetTermin()->GetLehrer() : nullptr));
       }},
      {{"Fach", kBandTermin, "Fach", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         return vlTermin(r, [](TTermin& t, bool aufsicht) {
           return aufsicht ? std::string("*Aufsicht") : t.GetKursKuerzel();
         });
       }},
      {{"Raum", kBandTermin, "Raum", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         return vlTermin(r, [](TTermin& t, bool aufsicht) {
           return aufsicht ? vlKuerzel(t.GetBereich()) : vlKuerzel(t.GetRaum());
         });
       }},
      {{"Klasse", kBandTermin, "Klasse", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         if (r.Typ == vetyp::Info || !r.GetTermin()) return vlText(vlKuerzel(r.GetKlasse()));
         TElement* el = vlElement(r);
         return vlText(el ? el->GetKlassenText() : std::string());
       }},
      {{"VLehrer", kBandAenderung, "Lehrer", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) { return vlText(vlKuerzel(r.GetVLehrer())); }},
      {{"VFach", kBandAenderung, "Fach", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) { return vlText(vlKuerzel(r.GetVFach())); }},
      {{"VRaum", kBandAenderung, "Raum", FT::ftInteger, true, Art::Auswahl},
       [](const Plan& plan, const TLehrerVE& r) {
         TRaum* room = r.GetVRaum();
         return vlIndex(room ? plan.Raeume().IndexOf(room) : -1);
       },
       [](Plan& plan, TLehrerVE& r, const Variant& v) {
         const int i = vlGewaehlt(v, plan.Raeume().Count());
         r.SetVRaum(i < 0 ? nullptr : plan.Raeume()[i]);
         return true;
       }},
      {{"Merkmal", kBandAenderung, "Merkmal", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) { return vlText(r.GetMerkmalText()); }},
      {{"Info", kBandAenderung, "Info", FT::ftString, true},
       [](const Plan&, const TLehrerVE& r) { return vlText(r.Info); },
       [](Plan&, TLehrerVE& r, const Variant& v) {
         r.Info = vlString(v);
         return true;
       }},
      {{"Bemerkung", kBandAenderung, "Bemerkung", FT::ftString, true},
       [](const Plan&, const TLehrerVE& r) { return vlText(r.Bemerkung); },
       [](Plan&, TLehrerVE& r, const Variant& v) {
         r.Bemerkung = vlString(v);
         return true;
       }},
      {{"Grund", kBandAenderung, "Grund", FT::ftInteger, true, Art::Auswahl},
       [](const Plan& plan, const TLehrerVE& r) {
         return vlIndex(vlIndexIn(plan.SchluesselVerzeichnisse().FehlgruendeLehrer(), r.GetGrund()));
       },
       [](Plan& plan, TLehrerVE& r, const Variant& v) {
         TSchluesselVerzeichnis& dir = plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
         const int i = vlGewaehlt(v, dir.Count());
         r.SetGrund(i < 0 ? nullptr : dir[i]);
         return true;
       }},
      {{"Art", kBandAenderung, "Art", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         return vlText(r.GetArt() ? r.GetArt()->Kuerzel : std::string());
       }},
      {{"Qualitaet", kBandAenderung, "Qualität", FT::ftString, false},
       [](const Plan&, const TLehrerVE& r) {
         return vlText(r.GetQualitaet() ? r.GetQualitaet()->Kuerzel : std::string());
       }},
  };
  return t;
}

const std::vector<TKlassenZeile>& klassenTabelle() {
  static const std::vector<TKlassenZeile> t = {
      {{"VonDatum", "Von", "Datum", FT::ftDate, false, Art::Text, 84},
       [](const Plan&, const TKlassenVE& r) { return Variant(double(r.VonDatum)); }},
      {{"VonTag", "Von", "Tag", FT::ftString, false, Art::Text, 36},
       [](const Plan&, const TKlassenVE& r) { return Variant(TagKurzname(r.VonDatum)); }},
      {{"VonPos", "Von", "Pos", FT::ftString, false, Art::Text, 36},
       [](const Plan& plan, const TKlassenVE& r) {
         return vlText(zeitlib::PositionToStr(plan.Eigenschaft(), r.VonPosition));
       }},
      {{"BisDatum", "Bis", "Datum", FT::ftString, false, Art::Text, 84},
       [](const Plan&, const TKlassenVE& r) { return vlText(zeitlib::DateToStrLeer(r.BisDatum)); }},
      {{"BisTag", "Bis", "Tag", FT::ftString, false, Art::Text, 36},
       [](const Plan&, const TKlassenVE& r) { return Variant(TagKurzname(r.BisDatum)); }},
      {{"BisPos", "Bis", "Pos", FT::ftString, false, Art::Text, 36},
       [](const Plan& plan, const TKlassenVE& r) {
         return vlText(zeitlib::PositionToStr(plan.Eigenschaft(), r.BisPosition));
       }},
      {{"Klasse", "Angaben", "Klasse", FT::ftString, false},
       [](const Plan&, const TKlassenVE& r) { return vlText(vlKuerzel(r.GetKlasse())); }},
      {{"Info", "Angaben", "Info", FT::ftString, true},
       [](const Plan&, const TKlassenVE& r) { return vlText(r.Info); },
       [](TKlassenVE& r, const Variant& v) { r.Info = vlString(v); }},
      {{"Bemerkung", "Angaben", "Bemerkung", FT::ftString, true},
       [](const Plan&, const TKlassenVE& r) { return vlText(r.Bemerkung); },
       [](TKlassenVE& r, const Variant& v) { r.Bemerkung = vlString(v); }},
  };
  return t;
}

// The resets show their hours before the month.
const std::vector<TZurueckZeile>& zurueckTabelle() {
  static const std::vector<TZurueckZeile> t = {
      {{"Datum", "Datum", "Datum", FT::ftDate, false, Art::Text, 84},
       [](const TZurueckVE& r) { return Variant(double(r.Datum)); }},
      {{"Tag", "Datum", "Tag", FT::ftString, false, Art::Text, 36},
       [](const TZurueckVE& r) { return Variant(TagKurzname(r.Datum)); }},
      {{"Lehrer", "Angaben", "Lehrer", FT::ftString, false},
       [](const TZurueckVE& r) { return vlText(vlKuerzel(r.GetLehrer())); }},
      {{"Dauer", "Angaben", "Dauer", FT::ftInteger, false},
       [](const TZurueckVE& r) { return Variant(int64_t{r.Stunden}); }},
      {{"Monat", "Angaben", "Monat", FT::ftString, false},
       [](const TZurueckVE& r) {
         return r.Monat >= 1 && r.Monat <= 12 ? Variant(kListeMonate[r.Monat - 1]) : Variant();
       }},
      {{"Info", "Angaben", "Info", FT::ftString, true},
       [](const TZurueckVE& r) { return vlText(r.Info); },
       [](TZurueckVE& r, const Variant& v) { r.Info = vlString(v); }},
  };
  return t;
}

template <class Zeile>
std::vector<TListenSpalte> vlSpalten(const std::vector<Zeile>& tabelle) {
  std::vector<TListenSpalte> out;
  for (const Zeile& z : tabelle) out.push_back(z.Spalte);
  return out;
}

template <class Zeile>
const Zeile* vlZeile(const std::vector<Zeile>& tabelle, int column) {
  return column >= 0 && column < int(tabelle.size()) ? &tabelle[size_t(column)] : nullptr;
}

}  // namespace

const std::vector<TListenSpalte>& ListenSpalten(TListenTab tab) {
  static const std::vector<TListenSpalte> lehrer = vlSpalten(lehrerTabelle());
  static const std::vector<TListenSpalte> klassen = vlSpalten(klassenTabelle());
  static const std::vector<TListenSpalte> zurueck = vlSpalten(zurueckTabelle());
  switch (tab) {
    case TListenTab::Lehrer: return lehrer;
    case TListenTab::Klassen: return klassen;
    default: return zurueck;
  }
}

int ListenSpalte(TListenTab tab, std::string_view name) {
  const std::vector<TListenSpalte>& spalten = ListenSpalten(tab);
  for (size_t i = 0; i < spalten.size(); ++i)
    if (name == spalten[i].Name) return int(i);
  return -1;
}

Variant LehrerWert(const Plan& plan, const TLehrerVE& r, int column) {
  const TLehrerZeile* z = vlZeile(lehrerTabelle(), column);
  return z ? z->Lesen(plan, r) : Variant();
}

bool SetLehrerWert(Plan& plan, TLehrerVE& r, int column, const Variant& v) {
  const TLehrerZeile* z = vlZeile(lehrerTabelle(), column);
  return z && z->Schreiben && z->Schreiben(plan, r, v);
}

Variant KlassenWert(const Plan& plan, const TKlassenVE& r, int column) {
  const TKlassenZeile* z = vlZeile(klassenTabelle(), column);
  return z ? z->Lesen(plan, r) : Variant();
}

bool SetKlassenWert(TKlassenVE& r, int column, const Variant& v) {
  const TKlassenZeile* z = vlZeile(klassenTabelle(), column);
  if (!z || !z->Schreiben) return false;
  z->Schreiben(r, v);
  return true;
}

Variant ZurueckWert(const TZurueckVE& r, int column) {
  const TZurueckZeile* z = vlZeile(zurueckTabelle(), column);
  return z ? z->Lesen(r) : Variant();
}

bool SetZurueckWert(TZurueckVE& r, int column, const Variant& v) {
  const TZurueckZeile* z = vlZeile(zurueckTabelle(), column);
  if (!z || !z->Schreiben) return false;
  z->Schreiben(r, v);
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
