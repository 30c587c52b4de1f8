// A small plan for the tests of the plan-element helpers and collision searches: a day of
// eight one-unit positions from Monday 3 August 2026, two classes, teachers, rooms and
// subjects, and builders of lessons and placed appointments.
#pragma once

#include <vector>

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::elementtest {

struct Fixture {
  Plan plan;
  TEigenschaft& e = plan.Eigenschaft();
  TElementliste& list = plan.Elementliste();
  TKlasse* k5a = add(plan.Klassen(), "5a");
  TKlasse* k5b = add(plan.Klassen(), "5b");
  TLehrer* mue = add(plan.Lehrer(), "MUE");
  TLehrer* sch = add(plan.Lehrer(), "SCH");
  TRaum* r101 = add(plan.Raeume(), "101");
  TRaum* r102 = add(plan.Raeume(), "102");
  TFach* m = add(plan.Faecher(), "M");
  TFach* d = add(plan.Faecher(), "D");

  Fixture() {
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = zeitlib::EncodeDate(2026, 8, 3);  // a Monday
    e.ZeitraumBis = zeitlib::EncodeDate(2027, 7, 16);
    plan.SchluesselVerzeichnisse().SetDefaults();
  }

  template <class T>
  static T* add(TStammdatenListe<T>& records, const char* name) {
    T* r = records.AddNew();
    r->Kuerzel = name;
    return r;
  }

  TVeranstaltung* course(TFach* f = nullptr, TKlasse* k = nullptr, TLehrer* t = nullptr,
                         TRaum* r = nullptr) {
    TVeranstaltung* v = list.AddVeranstaltung();
    v->SetFach(f);
    v->AddKlasse(k);
    v->SetLehrer(t);
    v->SetRaum(r);
    return v;
  }

  // An appointment placed at day/position with the element's teacher and room.
  TTermin* placed(TElement* el, int tag, int pos, int len = 1) {
    return el->AddTerminAt(TTagPosition{uint8_t(tag), pos, 0}, TDauer{len, 0}, false,
                           el->GetRaum(), el->GetLehrer());
  }

  // The lengths of the element's appointments in units, placed ones marked by a minus.
  static std::vector<int> lengths(TElement* el) {
    std::vector<int> out;
    for (TTermin* t : el->Termine) out.push_back(t->IsPlaced() ? -t->GetDauer() : t->GetDauer());
    return out;
  }
};

inline TTerminPosition at(int tag, int pos, int len = 1, int woche = 0, int typ = 0) {
  TTerminPosition p;
  p.Tag = uint8_t(tag);
  p.Position = pos;
  p.Dauer = len;
  p.WochenNr = woche;
  p.WochenTyp = typ;
  return p;
}

// Every class, teacher, room and subject of a plan: the records whose scans the tests compare.
inline std::vector<TPlanStammdatum*> alleStammdaten(Plan& p) {
  std::vector<TPlanStammdatum*> out;
  for (TKlasse* k : p.Klassen()) out.push_back(k);
  for (TLehrer* l : p.Lehrer()) out.push_back(l);
  for (TRaum* r : p.Raeume()) out.push_back(r);
  for (TFach* f : p.Faecher()) out.push_back(f);
  return out;
}

}  // namespace tessera::elementtest
