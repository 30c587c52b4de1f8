#include "model/stammdaten_raeume.h"

#include "model/plan.h"

namespace tessera {

TRaum::TRaum(ObjectNet& net)
    : TPlanStammdatum(net), raumart_(net), abteilung_(net), gebaeude_(net), betreuer_(net) {}

TBereich::TBereich(ObjectNet& net) : TPlanStammdatum(net), Raeume(net), Aufsichten(net) {}

void TBereich::AddRaum(TRaum* room) { Raeume.Add(room); }

void TBereich::InsertRaum(int index, TRaum* room) { Raeume.Insert(index, room); }

std::string TBereich::GetRaeumeText() const { return JoinKuerzel(Raeume); }

}  // namespace tessera
