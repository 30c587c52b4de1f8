/*
 * Builds, empties and frees one plan, and hands the program over from one plan to the next. The
 * constructor makes the parts that a reset renews, then the lists, which live as long as the plan.
 * Clear frees the contents through freeAll and has createParts build the renewed parts again; the
 * destructor runs freeAll alone.
 */
#include "model/plan.h"

#include <algorithm>

#include "model/covermodel/velisten.h"

namespace tessera {

Plan::Plan() : net_(this) {
  createParts();
  blockliste_ = std::make_unique<TBlockliste>(*this);
  klassen_ = std::make_unique<TStammdatenListe<TKlasse>>(*this);
  lehrer_ = std::make_unique<TStammdatenListe<TLehrer>>(*this);
  faecher_ = std::make_unique<TStammdatenListe<TFach>>(*this);
  raeume_ = std::make_unique<TStammdatenListe<TRaum>>(*this);
  abteilungen_ = std::make_unique<TStammdatenListe<TAbteilung>>(*this);
  gebaeude_ = std::make_unique<TStammdatenListe<TGebaeude>>(*this);
  bereiche_ = std::make_unique<TStammdatenListe<TBereich>>(*this);
  lehrerSchluessel_ = std::make_unique<TStammdatenListe<TLehrerSchluessel>>(*this);
  perioden_ = std::make_unique<TStammdatenListe<TPeriode>>(*this);
  stundentafeln_ = std::make_unique<TStammdatenListe<TStundentafel>>(*this);
  fachkombinationen_ = std::make_unique<TStammdatenListe<TFachkombination>>(*this);
  elementliste_ = std::make_unique<TElementliste>(net_);
  lehrerVE_ = std::make_unique<TLehrerVEListe>(net_);
  klassenVE_ = std::make_unique<TKlassenVEListe>(net_);
  zurueckVE_ = std::make_unique<TZurueckVEListe>(net_);
  raumVE_ = std::make_unique<TRaumVEListe>(net_);
  anrechenStunden_ = std::make_unique<TAnrechenStunden>(net_);
}

// The emptied lists go with the members, after the net has forgotten their nodes.
Plan::~Plan() { freeAll(); }

void Plan::createParts() {
  eigenschaft_ = std::make_unique<TEigenschaft>();
  actions_ = std::make_unique<TActions>(net_);
  redone_ = std::make_unique<TRedoneActions>();
  protokoll_ = std::make_unique<TProtokolldatei>();
  schluessel_ = std::make_unique<TSchluessel>(net_);
  kalender_ = std::make_unique<TKalender>();
  voptionen_ = std::make_unique<TVOptionen>();
  estat_ = std::make_unique<TESTATSchluessel>(net_);
}

void Plan::freeAll() {
  // Declared first so that it outlives every step below: the net's map and index are emptied once,
  // after the last object has gone.
  TeardownScope teardown(net_);
  anrechenStunden_->FreeAll();
  raumVE_->FreeAll();
  zurueckVE_->FreeAll();
  klassenVE_->FreeAll();
  lehrerVE_->FreeAll();
  elementliste_->FreeAll();
  blockliste_->FreeAll();
  fachkombinationen_->FreeAll();
  stundentafeln_->FreeAll();
  perioden_->FreeAll();
  lehrerSchluessel_->FreeAll();
  bereiche_->FreeAll();
  gebaeude_->FreeAll();
  abteilungen_->FreeAll();
  raeume_->FreeAll();
  faecher_->FreeAll();
  lehrer_->FreeAll();
  klassen_->FreeAll();
  // From here until createParts runs these pointers are null, and their accessors must not be
  // called.
  estat_.reset();
  voptionen_.reset();
  kalender_.reset();
  schluessel_.reset();
  actions_.reset();
  redone_.reset();
  protokoll_.reset();
  eigenschaft_.reset();
}

TKlasse* Plan::GetJahrgang() const {
  // The first match in list order wins; without a match the result is null.
  for (TKlasse* k : *klassen_)
    if (k->Kuerzel == Optionen.Jahrgang) return k;
  return nullptr;
}

void Plan::Clear() {
  freeAll();
  createParts();
}

void ReplacePlan(std::unique_ptr<Plan>& current, std::unique_ptr<Plan> next) {
  if (current && next) {
    // Both counters are read while the old plan still exists. With terminIDCounter_ at 100007
    // there and 100000 in next, max keeps 100007 and NextTerminID gives 100008.
    next->Net().RaiseIDCounter(current->Net().IDCounter());
    next->terminIDCounter_ = std::max(next->terminIDCounter_, current->terminIDCounter_);
  }
  // Destroys the old plan, so pointers to it or its nodes end here.
  current = std::move(next);
}

}  // namespace tessera
