// The plan of the model tests' small weeks, with its master-data records made by abbreviation.
#pragma once

#include "model/plan.h"

namespace tessera::testing {

struct KleinerPlan {
  Plan plan;

  template <class T>
  static T* Neu(TStammdatenListe<T>& records, const char* kuerzel) {
    T* r = records.AddNew();
    r->Kuerzel = kuerzel;
    return r;
  }
  TKlasse* klasse(const char* kuerzel) { return Neu(plan.Klassen(), kuerzel); }
  TLehrer* lehrer(const char* kuerzel) { return Neu(plan.Lehrer(), kuerzel); }
  TRaum* raum(const char* kuerzel) { return Neu(plan.Raeume(), kuerzel); }
  TFach* fach(const char* kuerzel) { return Neu(plan.Faecher(), kuerzel); }
};

}  // namespace tessera::testing
