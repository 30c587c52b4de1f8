// The names and target hours of the change rows.
#include "annualtotals/ergebnistabelle.h"

#include <gtest/gtest.h>

#include "model/plan.h"

namespace tessera {

namespace {

TLehrerSchluessel* schluessel(Plan& plan, const char* kuerzel, int typ) {
  TLehrerSchluessel* k = plan.LehrerSchluessel().AddNew();
  k->Kuerzel = kuerzel;
  k->Typ = typ;
  return k;
}

}  // namespace

TEST(ChangeRowNames, TeachersShowTheTargetOfTheirAccount) {
  Plan plan;
  TLehrerSchluessel* pflicht = schluessel(plan, "1", 1);  // "P"
  TLehrerSchluessel* plus = schluessel(plan, "2", 2);
  TLehrerSchluessel* minus = schluessel(plan, "3", 3);
  TLehrerSchluessel* soll = schluessel(plan, "4", 5);  // "S" ends the account
  TLehrer* mue = plan.Lehrer().AddNew();
  mue->Kuerzel = "MUE";
  mue->ClearSollEintraege();  // a new teacher starts with the plan's duty hours
  // The account walks from the duty hours: 25 - 2 + 1, and stops at the "S" entry.
  mue->AddSoll(pflicht, "", 25);
  mue->AddSoll(minus, "Ermäßigung", 2);
  mue->AddSoll(plus, "Mehrarbeit", 1);
  mue->AddSoll(soll, "", 24);
  mue->AddSoll(plus, "nach dem Konto", 5);
  TLehrer* ohne = plan.Lehrer().AddNew();
  ohne->Kuerzel = "NEU";
  ohne->ClearSollEintraege();
  TKlasse* k = plan.Klassen().AddNew();
  k->Kuerzel = "5a";

  EXPECT_DOUBLE_EQ(SollStunden(*mue), 24);
  EXPECT_EQ(AenderungName(*mue, SollStunden(*mue), plan.Eigenschaft()), "MUE   (Soll = 24) ");
  EXPECT_DOUBLE_EQ(SollStunden(*ohne), 0);
  EXPECT_DOUBLE_EQ(SollStunden(*k), 0);
  const TEigenschaft& e = plan.Eigenschaft();
  EXPECT_EQ(AenderungName(*ohne, SollStunden(*ohne), e), "NEU   (Soll = 0) ");
  EXPECT_EQ(AenderungName(*k, SollStunden(*k), e), "5a");
}

}  // namespace tessera
