/*
 * Binds a period's week mask and its two hour factors to the plan file and renders the mask as
 * text for the weeks that are set. One field table, built on first use, serves both loading and
 * saving, so a member added there takes part in both.
 */
#include "model/stammdaten_perioden.h"

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

std::string TPeriode::GetWochenText() const {
  return zeitlib::WochenMaskeToText(GetPlan().Eigenschaft(), 0, Wochen);
}

}  // namespace tessera

#include "foundation/io/fieldtable.h"
#include "model/stammdaten_felder.h"

namespace tessera {

const FieldTable<TPeriode>& TPeriode::Fields() {
  static const FieldTable<TPeriode> table = [] {
    using V = Versions;
    using P = TPeriode;
    FieldTable<P> t(PlanFileVersion);
    t.Include(TStammdatum::Fields());
    t.Add<filer::UInt64>(&P::Wochen);
    auto zaehler = [](auto& p) -> auto& { return p.Faktor.Zaehler; };
    auto nenner = [](auto& p) -> auto& { return p.Faktor.Nenner; };
    // The halves of Faktor changed type separately: two 16-bit integers before version 32, a float
    // over a 16-bit integer in 32, two floats from 33. The ranges must not overlap.
    t.Add<felder::RawSingle>(zaehler, V::After(32));
    t.Add<felder::RawSingle>(nenner, V::After(32));
    t.Add<felder::RawSingle>(zaehler, V::Between(32, 32));
    t.Add<felder::RawUInt16>(nenner, V::Between(32, 32));
    t.Add<felder::RawUInt16>(zaehler, V::Before(32));
    t.Add<felder::RawUInt16>(nenner, V::Before(32));
    t.Add<felder::RawSingle>([](auto& p) -> auto& { return p.Faktor2.Zaehler; }, V::After(33));
    t.Add<felder::RawSingle>([](auto& p) -> auto& { return p.Faktor2.Nenner; }, V::After(33));
    return t;
  }();
  return table;
}

void TPeriode::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TPeriode::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
