// A compact school week for the week-plan tests: five days of six 45-minute positions from
// 8:00, two classes, three teachers, two rooms, a few lessons, a break area with three
// supervision slots, and the change records of plan week 1 (Monday 3 August 2026).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "planprint/wochenplan.h"

namespace tessera::testing {

struct WochenplanWoche {
  std::unique_ptr<Plan> owned = std::make_unique<Plan>();
  Plan& plan = *owned;
  TEigenschaft& e = plan.Eigenschaft();
  TScreenPlanLayouts layouts;
  TWochenplanUmgebung env;
  TDateTime mo = zeitlib::EncodeDate(2026, 8, 3);
  TKlasse* k5a;
  TKlasse* k5b;
  TLehrer* mue;
  TLehrer* sch;
  TLehrer* kra;
  TRaum* r1;
  TRaum* r2;
  TFach* de;
  TFach* ma;
  TBereich* hof;
  // DE 5a MUE R1 Monday 2; MA 5a SCH R2 Tuesday 3-4; DE 5b MUE R2 Monday 4.
  TTermin* de5a;
  TTermin* ma5a;
  TTermin* de5b;

  WochenplanWoche() {
    e.VonWochentag = 1;
    e.BisWochentag = 5;
    e.MinutenProStd = 45;
    e.EinheitenProStd = 1;
    e.SetPositionenProTag(6);
    e.RowInfos[0].Start = 8 * 60;
    e.FillPositionszeiten();
    e.ZeitraumVon = mo;
    e.AufsichtTagPos = 3;
    e.FillAufsichtszeiten();
    // Before the first lesson, after the second and after the fourth position.
    e.Aufsichtsbeginn = {7 * 60 + 45, 9 * 60 + 30, 11 * 60};
    e.Aufsichtsende = {8 * 60, 9 * 60 + 45, 11 * 60 + 15};
    plan.SchluesselVerzeichnisse().SetDefaults();
    layouts.AddDefaults();
    env.Layouts = &layouts;

    k5a = add(plan.Klassen(), "5a");
    k5b = add(plan.Klassen(), "5b");
    mue = add(plan.Lehrer(), "MUE");
    sch = add(plan.Lehrer(), "SCH");
    kra = add(plan.Lehrer(), "KRA");
    r1 = add(plan.Raeume(), "R1");
    r2 = add(plan.Raeume(), "R2");
    de = add(plan.Faecher(), "DE");
    ma = add(plan.Faecher(), "MA");
    hof = add(plan.Bereiche(), "HOF");
    de5a = lesson({k5a}, de, mue, r1, 1, 2, 1);
    ma5a = lesson({k5a}, ma, sch, r2, 2, 3, 2);
    de5b = lesson({k5b}, de, mue, r2, 1, 4, 1);
  }

  template <class T>
  T* add(TStammdatenListe<T>& list, const char* kuerzel) {
    T* r = list.AddNew();
    r->Kuerzel = kuerzel;
    return r;
  }

  TTermin* lesson(std::initializer_list<TKlasse*> classes, TFach* fach, TLehrer* t, TRaum* r,
                  int tag, int pos, int units) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->SetFach(fach);
    for (TKlasse* k : classes) v->AddKlasse(k);
    v->SetLehrer(t);
    v->SetRaum(r);
    return v->AddTerminAt(TTagPosition{static_cast<uint8_t>(tag), pos, 0}, TDauer{units, 0},
                          false, r, t);
  }

  TLehrerVE* record(uint8_t typ, uint8_t merkmal, TDateTime d, int p, TTermin* t,
                    const std::function<void(TLehrerVE&)>& more = nullptr) {
    auto r = plan.LehrerVEListe().NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = d;
    r->Position = p;
    r->SetTermin(t);
    if (more) more(*r);
    return plan.LehrerVEListe().Add(std::move(r));
  }

  TTermin* aufsicht(TLehrer* t, TBereich* area, int tag, int slot, int week = 0) {
    TTermin* a = t->Termine.Append();
    a->SetTagPosition(TTagPosition{static_cast<uint8_t>(tag), slot, 0});
    a->SetDauerRec(TDauer{1, 0});
    a->SetLehrer(t);
    a->SetBereich(area);
    a->WochenNr = week;
    if (area) area->Aufsichten.Add(a);
    return a;
  }

  void absent(TLehrer* t, TDateTime day) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = f->BisDatum = day;
  }

  // The week of changes: a cover of DE 5a on Monday by KRA, a cancellation of DE 5b on
  // Monday, a room change of MA 5a on Tuesday to R1.
  void changes() {
    record(vetyp::Lehrer, vemerkmal::Vertretung, mo, 2, de5a, [&](TLehrerVE& r) {
      r.SetVLehrer(kra);
    });
    record(vetyp::Lehrer, vemerkmal::Frei, mo, 4, de5b);
    record(vetyp::Raum, vemerkmal::Raumvertretung, mo + 1, 3, ma5a, [&](TLehrerVE& r) {
      r.SetVRaum(r1);
    });
  }
};

}  // namespace tessera::testing
