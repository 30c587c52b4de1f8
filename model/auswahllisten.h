// The selection lists of the master-data grids and dialogs: one callback-fed dataset per list,
// each answering its records straight from the current plan (the record position `_RecID`
// and the shown text `_Kuerzel`). The module refreshes every list when told that a plan was
// loaded.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/controls/virtualdata.h"
#include "model/plannotice.h"

namespace tessera {

class Plan;
class TDienststellenReduktion;

class TLookupModul {
 public:
  // The datasets in form order.
  enum Liste {
    mdLehrer, mdAbteilung, mdRaum, mdStundentafel, mdGebaeude, mdFachstatus, mdSchluessel,
    mdKlasse, mdSchluesselTyp, mdRaumart, mdBlock, mdSchiene, mdPeriode, mdUnterrichtsart,
    mdFach, mdAufgabenbereich, mdKategorie, mdKursmodus, mdBildungsgang, mdProfil, mdSchulform,
    mdSchulstelle, mdSchultyp, mdReduktion, mdLehrerarten, mdVLehrerQualitaeten, mdVLehrerarten,
    mdGeschlecht, mdLehrerkategorie, mdUnterrichtsmerkmal, mdSchwerpunkt, Anzahl
  };

  // Listens to `notice` for loaded plans; the datasets are closed until LookupModulCreate.
  explicit TLookupModul(PlanNotice& notice = PlanLoadedNotice());
  ~TLookupModul();
  TLookupModul(const TLookupModul&) = delete;
  TLookupModul& operator=(const TLookupModul&) = delete;

  // The plan the lists show; without one the model-backed lists are empty. The program sets
  // none before it frees the plan shown.
  void SetPlan(Plan* plan) { plan_ = plan; }
  Plan* GetPlan() const { return plan_; }

  // Opens every dataset.
  void LookupModulCreate();
  // Closes every dataset and opens it again, so that counts and texts follow the model.
  void RefreshLookups();

  TVirtualData& Dataset(Liste liste) const { return *datasets_[liste]; }
  static std::string_view Name(Liste liste);
  // Nothing for an unknown name.
  TVirtualData* FindDataset(std::string_view name) const;

  // The handlers of every dataset.
  int CountRecords(Liste liste) const;
  int RecID(Liste liste, int pos) const;
  std::string Kuerzel(Liste liste, int pos) const;

 private:
  std::array<std::unique_ptr<TVirtualData>, Anzahl> datasets_;
  Plan* plan_ = nullptr;
  PlanNoticeSubscription subscription_;
};

// The text of a statistics reduction in its selection list: the teacher key's designation,
// the hours, and the from and to dates when set, joined by ", ".
std::string GetReduktionText(const Plan& plan, const TDienststellenReduktion& reduktion);

}  // namespace tessera
