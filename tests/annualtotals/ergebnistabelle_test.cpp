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

namespace tessera {

TEST(ChangeRowOrder, GermanCollationAndOneGroupPerName) {
  std::vector<TAenderungsZeile> rows;
  for (const char* name : {"Brandt", "Böhm", "Abel", "Zörner", "Böhm", "Öztürk", "Bohr"}) {
    TAenderungsZeile z;
    z.Name = name;
    z.Zeile.Pos = int32_t(rows.size());
    rows.push_back(z);
  }
  SortiereAenderungen(rows);
  std::vector<std::string> names;
  for (const auto& z : rows) names.push_back(z.Name);
  // Umlauts sort with their base letter, not after every ASCII name.
  EXPECT_EQ(names, (std::vector<std::string>{"Abel", "Böhm", "Böhm", "Bohr", "Brandt", "Öztürk",
                                             "Zörner"}));
  EXPECT_EQ(rows[1].Zeile.Pos, 1);  // one name's rows keep their order
  EXPECT_EQ(rows[2].Zeile.Pos, 4);
  // The export writes them so.
  const TTabelle t = AenderungenTabelle(rows);
  EXPECT_EQ(t.Rows[1][0], "Böhm");
  EXPECT_EQ(t.Rows[4][0], "Brandt");
}

TEST(FileGridFields, CutByCharactersNotBytes) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"Stundenplan 2026/27", "Stundenplan 2026/27"},
      {repeat("ä", 200), repeat("ä", 200)},  // 400 bytes, but it fits
      {repeat("ä", 201), repeat("ä", 196) + " ..."},
      {repeat("a", 195) + repeat("ü", 10), repeat("a", 195) + "ü ..."},
      {repeat("x", 250), repeat("x", 196) + " ..."},
  };
  for (const Case& c : cases) EXPECT_EQ(DateiFeldText(c.text), c.shown) << c.text.size();
}

TEST(FileGridFields, PlanFilesByExtensionInAnyCase) {
  for (const char* yes : {"a.tsr", "B.TSR", "Plan 2026.Tsr"}) EXPECT_TRUE(IstPlanDateiName(yes)) << yes;
  for (const char* no : {"a.tsr.bak", "tsr", "a.tpf", "a.tsrx"}) EXPECT_FALSE(IstPlanDateiName(no)) << no;
}

}  // namespace tessera
