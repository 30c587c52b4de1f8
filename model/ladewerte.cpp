/*
 * Checks the ranges of numbers taken from a plan file and throws EReadError, naming the field and
 * its value, at the first one outside. The checks funnel into CheckWert, whose bounds are both
 * allowed. The duration checks multiply by EinheitenProStd and StdProTag, so they count on a day
 * grid that CheckTagesraster has accepted.
 */
#include "model/ladewerte.h"

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "model/eigenschaften.h"
#include "model/meldungen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Both parts first, so that the sum in units cannot overflow either.
void checkDauer(const char* what, const TDauer& d, int einheitenProStd, int64_t max) {
  CheckWert(what, d.Positionen, -max, max);
  CheckWert(what, d.Einheiten, -max, max);
  // With 4 units per period, 3 positions and -2 units make 3 * 4 - 2 = 10.
  CheckWert(what, int64_t{d.Positionen} * einheitenProStd + d.Einheiten, -max, max);
}

}  // namespace

void ThrowUngueltigerWert(const char* what, int64_t value) {
  throw EReadError(
      fmt::sprintf("Die Plandatei ist beschädigt: ungültiger Wert %d für \"%s\".", value, what));
}

void CheckWert(const char* what, int64_t value, int64_t min, int64_t max) {
  if (value < min || value > max) ThrowUngueltigerWert(what, value);
}

void CheckTagesraster(const TEigenschaft& e) {
  constexpr int max = zeitlib::MaxEinheitenProTag;
  CheckWert(msg::MinutenProStunde, e.MinutenProStd, 1, INT32_MAX);
  CheckWert("Einheiten pro Stunde", e.EinheitenProStd, 1, max);
  CheckWert("Einheiten pro Aufsicht", e.AufsichtEinheitenProPos, 1, max);
  CheckWert("Stunden pro Tag", e.StdProTag, 0, max);
  // Each factor may be within max and the product still beyond it. More row times than periods are
  // accepted, fewer are not.
  CheckWert("Einheiten pro Tag", int64_t{e.StdProTag} * e.EinheitenProStd, 0, max);
  if (static_cast<int64_t>(e.RowInfos.size()) < e.StdProTag)
    throw EReadError(fmt::sprintf(
        "Die Plandatei ist beschädigt: %d Stundenzeiten für %d Stunden pro Tag.",
        static_cast<int>(e.RowInfos.size()), e.StdProTag));
}

void CheckTerminWerte(const TTermin& t) {
  constexpr int max = zeitlib::MaxEinheitenProTag;
  CheckWert("Tag", t.Tag, 0, zeitlib::MaxTageProWoche);
  CheckWert("Position", t.Position, -max, max);
  CheckWert("Einheit", t.Einheit, -max, max);
  const Plan* plan = t.Net().GetPlan();
  checkDauer("Dauer", t.Dauer, plan ? plan->Eigenschaft().EinheitenProStd : 1, max);
}

void CheckWochenDauer(const TVeranstaltung& v, const TEigenschaft& e) {
  // The limit is in units and also bounds the positions. With StdProTag 0 it is 0, so only an
  // empty duration passes.
  int64_t max = int64_t{zeitlib::MaxTageProWoche} * e.StdProTag * e.EinheitenProStd;
  if (v.IsWochenbezogen()) max *= zeitlib::MaxPlanWochen;
  checkDauer("Wochendauer", v.WochenDauer, e.EinheitenProStd, max);
}

}  // namespace tessera
