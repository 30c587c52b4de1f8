// The school week the substitution tests build on: six periods a day from Monday 26 January
// 2026, today Monday 2 February (8 a.m.), the default key directories and scripted user
// services; lessons of one period each.
#pragma once

#include <initializer_list>

#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk::testing_woche {

template <class L>
auto* add(L& list, const char* name) {
  auto* x = list.AddNew();
  x->Kuerzel = name;
  return x;
}

struct Schulwoche {
  Plan plan;
  TEigenschaft& e = plan.Eigenschaft();
  TLehrerVEListe& records = plan.LehrerVEListe();
  TDateTime mo = zeitlib::EncodeDate(2026, 2, 2);
  ScriptedUserServices services;
  UserServices* old = nullptr;

  Schulwoche() {
    old = InstallUserServices(&services);
    zeitlib::SetUhr(mo + 0.3);
    e.StdProTag = 6;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = zeitlib::EncodeDate(2026, 1, 26);
    e.ZeitraumBis = zeitlib::EncodeDate(2026, 3, 27);
    e.RowInfos.resize(6);
    for (int i = 0; i < 6; ++i) e.RowInfos[size_t(i)] = {8 * 60 + 50 * i, 8 * 60 + 50 * i + 45};
    plan.SchluesselVerzeichnisse().SetDefaults();
  }
  ~Schulwoche() {
    zeitlib::ResetUhr();
    InstallUserServices(old);
  }

  TTermin* lesson(std::initializer_list<TKlasse*> classes, TLehrer* t, TRaum* r, uint8_t day,
                  int pos, TFach* fach, TBlock* block = nullptr) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    for (TKlasse* c : classes) v->AddKlasse(c);
    v->SetLehrer(t);
    v->SetRaum(r);
    v->SetFach(fach);
    if (block) block->AddVeranstaltung(v);
    return v->AddTerminAt(TTagPosition{day, pos, 0}, TDauer{1, 0}, false, r, t);
  }
};

}  // namespace tessera::coverdesk::testing_woche
