#include "model/plan.h"

namespace tessera {

Plan::Plan() : net_(this) { createAll(); }

Plan::~Plan() { freeAll(); }

void Plan::createAll() {
  eigenschaft_ = std::make_unique<TEigenschaft>();
  actions_ = std::make_unique<TActions>(net_);
  redone_ = std::make_unique<TRedoneActions>();
  protokoll_ = std::make_unique<TProtokolldatei>();
  schluessel_ = std::make_unique<TSchluessel>(net_);
  kalender_ = std::make_unique<TKalender>();
  voptionen_ = std::make_unique<TVOptionen>();
}

void Plan::freeAll() {
  BulkFreeScope bulk(net_);
  voptionen_.reset();
  kalender_.reset();
  schluessel_.reset();
  actions_.reset();
  redone_.reset();
  protokoll_.reset();
  eigenschaft_.reset();
}

void Plan::Clear() {
  freeAll();
  net_.Clear();
  createAll();
}

void ReplacePlan(std::unique_ptr<Plan>& current, std::unique_ptr<Plan> next) {
  if (current && next) next->Net().RaiseIDCounter(current->Net().IDCounter());
  current = std::move(next);
}

}  // namespace tessera
