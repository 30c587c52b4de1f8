// A teacher's target-hours account as the target-hours dialog works on it: a working copy of
// the entries, the computed rows (target, actual, difference) put in after each account and
// filled in, and the entries written back without the computed rows.
#pragma once

#include <memory>
#include <vector>

namespace tessera {

class ObjectNet;
class TLehrer;
class TLehrerSchluessel;
class TLehrerSollEintrag;

using TSollListe = std::vector<std::unique_ptr<TLehrerSollEintrag>>;

// Keys of the types "S", "I" and "=": their entries are computed, never stored.
bool IstBerechneterSchluessel(const TLehrerSchluessel* key);
bool IstBerechnet(const TLehrerSollEintrag& entry);

// A copy of the entry with all its fields.
std::unique_ptr<TLehrerSollEintrag> KopiereSollEintrag(ObjectNet& net, const TLehrerSollEintrag& entry);
// Copies of the teacher's entries that are not computed.
TSollListe KopiereSollEintraege(const TLehrer& lehrer);
// Replaces the teacher's entries by copies of the list's entries that are not computed.
void SchreibeSollEintraege(TLehrer& lehrer, const TSollListe& list);

// Inserts at k the computed rows of the types "S", "I" and "=" for which the plan has a key.
void FuegeBerechneteEin(const TLehrer& lehrer, TSollListe& list, int k);
void EntferneBerechnete(TSollListe& list);
// One pass over the list: accounts opened by "P" and "K" entries, closed by computed rows.
void BerechneSoll(TLehrer& lehrer, TSollListe& list);

}  // namespace tessera
