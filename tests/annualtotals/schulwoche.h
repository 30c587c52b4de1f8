// A small school week built in memory, with counts that the tests work out by hand.
#pragma once

#include <initializer_list>
#include <memory>

#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::testing_schulwoche {

inline const TDateTime Mo = zeitlib::EncodeDate(2026, 8, 3);  // a Monday

// Two school weeks, Monday to Friday, six periods a day.
// Lessons every week: L1 5a M MUE Mon 1, Mon 2, Wed 1; L2 5b D SCH Mon 3, Tue 1;
// L3 5a+5b M KRA Tue 2 with teacher factor 0; L4 5a D _HID Thu 1.
// Week 1: MUE absent all Monday ("krank"), SCH covers his Mon 1, his Mon 2 is released;
// Wednesday is a public holiday; KRA gives an extra lesson to 5b on Thursday 3; SCH absent on
// Tuesday 1 ("dienstlich"); MUE has 2 credited hours on Friday 6.
// Week 2: 5b away on Tuesday periods 1 and 2 ("Wandertag").
struct Schulwoche {
  std::unique_ptr<Plan> owner;
  Plan& plan;
  TFach* m = fach("M", "MA");
  TFach* d = fach("D", "DE");
  TKlasse* k5a = klasse("5a");
  TKlasse* k5b = klasse("5b");
  TLehrer* mue = lehrer("MUE", "Mathe");
  TLehrer* sch = lehrer("SCH", "Deutsch");
  TLehrer* hid = lehrer("_HID", "Mathe");
  TLehrer* kra = lehrer("KRA", "Kunst");
  TSchluesselEintrag* krank = grund("kr", "krank");
  TSchluesselEintrag* dienstlich = grund("di", "dienstlich");
  TTermin *l1Mon1 = nullptr, *l1Mon2 = nullptr;

  Schulwoche() : owner(std::make_unique<Plan>()), plan(*owner) { build(); }
  // Fills a plan that someone else holds.
  explicit Schulwoche(Plan& into) : plan(into) { build(); }

  void build() {
    TEigenschaft& e = plan.Eigenschaft();
    e.SetPositionenProTag(6);
    e.EinheitenProStd = 1;
    e.VonWochentag = 1;
    e.BisWochentag = 5;
    e.ZeitraumVon = Mo;
    e.GueltigVon = Mo;
    e.GueltigBis = Mo + 13;
    e.Titel = "Schulwoche";
    TVeranstaltung* l1 = kurs({k5a}, m, mue);
    l1Mon1 = at(l1, 1, 1);
    l1Mon2 = at(l1, 1, 2);
    at(l1, 3, 1);
    TVeranstaltung* l2 = kurs({k5b}, d, sch);
    at(l2, 1, 3);
    at(l2, 2, 1);
    TVeranstaltung* l3 = kurs({k5a, k5b}, m, kra);
    l3->VFlags &= ~TVeranstaltung::FlagLehrerFaktorPeriode;
    l3->LehrerFaktor = {0, 1};
    at(l3, 2, 2);
    at(kurs({k5a}, d, hid), 4, 1);

    absent(mue, Mo, 0, 0, krank);
    absent(sch, Mo + 1, 1, 1, dienstlich);
    record(vetyp::Lehrer, vemerkmal::Vertretung, Mo, 1, l1Mon1, [&](TLehrerVE& r) {
      r.SetVLehrer(sch);
      r.Stunden = 1;
    });
    record(vetyp::Freistellung, vemerkmal::Frei, Mo, 2, l1Mon2,
           [&](TLehrerVE& r) { r.Info = "entfällt"; });
    record(vetyp::Zusatz, vemerkmal::Vertretung, Mo + 3, 3, nullptr, [&](TLehrerVE& r) {
      r.SetKlasse(k5b);
      r.SetVLehrer(kra);
      r.SetVFach(d);
      r.Stunden = 1;
      r.Info = "Lesestunde";
    });
    auto f = std::make_unique<TFreizeit>();
    f->VonDatum = f->BisDatum = Mo + 2;
    f->Art = taFeiertag;
    plan.Kalender().AddFreizeit(std::move(f));
    auto credit = plan.AnrechenStunden().NewVE();
    credit->SetLehrer(mue);
    credit->Datum = Mo + 4;
    credit->Position = 6;
    credit->Stunden = 2;
    plan.AnrechenStunden().Add(std::move(credit));
    auto away = plan.KlassenVEListe().NewVE();
    away->SetKlasse(k5b);
    away->VonDatum = away->BisDatum = Mo + 8;
    away->VonPosition = 1;
    away->BisPosition = 2;
    away->Bemerkung = "Wandertag";
    plan.KlassenVEListe().Add(std::move(away));
  }

  TFach* fach(const char* n, const char* key) {
    TFach* f = plan.Faecher().AddNew();
    f->Kuerzel = n;
    f->Schluessel = key;
    return f;
  }
  TKlasse* klasse(const char* n) {
    TKlasse* k = plan.Klassen().AddNew();
    k->Kuerzel = n;
    return k;
  }
  TLehrer* lehrer(const char* n, const char* abteilung) {
    TLehrer* t = plan.Lehrer().AddNew();
    t->Kuerzel = n;
    TAbteilung* a = plan.Abteilungen().FindByKuerzel(abteilung, true);
    if (!a) {
      a = plan.Abteilungen().AddNew();
      a->Kuerzel = abteilung;
    }
    t->AddAbteilung(a);
    return t;
  }
  TSchluesselEintrag* grund(const char* kurz, const char* text) {
    TSchluesselEintrag* g = plan.SchluesselVerzeichnisse().FehlgruendeLehrer().Append();
    g->Schluessel = kurz;
    g->Bezeichnung = text;
    return g;
  }
  TVeranstaltung* kurs(std::initializer_list<TKlasse*> classes, TFach* f, TLehrer* t) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->SetFach(f);
    for (TKlasse* k : classes) v->AddKlasse(k);
    v->SetLehrer(t);
    return v;
  }
  TTermin* at(TVeranstaltung* v, int tag, int pos) {
    return v->AddTerminAt(TTagPosition{uint8_t(tag), pos, 0}, TDauer{1, 0}, false, nullptr,
                          v->GetLehrer());
  }
  void absent(TLehrer* t, TDateTime day, int von, int bis, TSchluesselEintrag* g) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = f->BisDatum = day;
    f->VonPosition = von;
    f->BisPosition = bis;
    f->SetGrund(g);
  }
  template <class More>
  void record(uint8_t typ, uint8_t merkmal, TDateTime day, int pos, TTermin* t, More more) {
    auto r = plan.LehrerVEListe().NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = day;
    r->Position = pos;
    r->SetTermin(t);
    more(*r);
    plan.LehrerVEListe().Add(std::move(r));
  }
};

}  // namespace tessera::testing_schulwoche
