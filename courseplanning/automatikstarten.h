// What the start dialog of the automatic decides before and after a run: the question about
// chosen subjects without courses, and the hints about what the run found nothing of.
#pragma once

namespace tessera {

class Plan;
class TAutomatik;
class TKlasse;

// Asks mbxHinweisFachwahlen for the year group, or for every class with choices of subjects
// without courses, stopping at the first answer other than Yes; true when the run may start.
bool PruefeFachwahlen(Plan& plan, TKlasse* jahrgang);
// The hints after a run that was not aborted, by the flags of the last year group run.
void ZeigeAutomatikHinweise(const TAutomatik& automatik);

}  // namespace tessera
