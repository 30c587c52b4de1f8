// One plan: the model's global lists, each node of it registered in the plan's own id map.
// Plans are independent of each other, so that several can be read side by side.
#pragma once

#include <memory>

#include "model/eigenschaften.h"
#include "model/kalender.h"
#include "model/objectnet.h"
#include "model/redolib.h"
#include "model/schluessel.h"
#include "model/voptionen.h"

namespace tessera {

class Plan {
 public:
  Plan();
  ~Plan();
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

  ObjectNet& Net() { return net_; }
  const ObjectNet& Net() const { return net_; }
  TEigenschaft& Eigenschaft() { return *eigenschaft_; }
  const TEigenschaft& Eigenschaft() const { return *eigenschaft_; }
  TActions& Actions() { return *actions_; }
  TRedoneActions& RedoneActions() { return *redone_; }
  TProtokolldatei& Protokoll() { return *protokoll_; }
  TSchluessel& SchluesselVerzeichnisse() { return *schluessel_; }
  const TSchluessel& SchluesselVerzeichnisse() const { return *schluessel_; }
  TKalender& Kalender() { return *kalender_; }
  const TKalender& Kalender() const { return *kalender_; }
  TVOptionen& VOptionen() { return *voptionen_; }
  const TVOptionen& VOptionen() const { return *voptionen_; }

  // Frees every object in one mass free and starts the lists anew; the id counter stays.
  void Clear();

 private:
  void freeAll();
  void createAll();

  ObjectNet net_;  // first in, last out: every list below holds nodes and links of it
  std::unique_ptr<TEigenschaft> eigenschaft_;
  std::unique_ptr<TActions> actions_;
  std::unique_ptr<TRedoneActions> redone_;
  std::unique_ptr<TProtokolldatei> protokoll_;
  std::unique_ptr<TSchluessel> schluessel_;
  std::unique_ptr<TKalender> kalender_;
  std::unique_ptr<TVOptionen> voptionen_;
};

// Makes `next` the program's plan. Its id counter continues above the old plan's, so that no
// id handed out in this program run is handed out again.
void ReplacePlan(std::unique_ptr<Plan>& current, std::unique_ptr<Plan> next);

}  // namespace tessera
