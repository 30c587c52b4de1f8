// Operations on plan data that span master data and plan elements.
#pragma once

namespace tessera {

class Plan;
class TKlasse;

// Rebuilds the class's three block sets from the blocks of its course elements for the new
// course mode (the old mode plays no part); in LK/GK mode plain-kind courses take the kind
// of their block.
void ResetKlassenBlockung(TKlasse& klasse, int oldMode, int newMode);

// The course modes of files up to version 57, converted once the whole plan is read.
void KonvertiereAlteKursmodi(Plan& plan);

}  // namespace tessera
