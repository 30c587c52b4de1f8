// The look-up index of a master-data list answers as the list's own scan does, through every
// kind of change: appends through it and beside it, renames and new IDs through it, inserts,
// deletes and sorts made elsewhere.
#include "model/stammdatenindex.h"

#include <gtest/gtest.h>

#include <random>

#include "model/plan.h"
#include "model/stammdaten_klassen.h"

namespace tessera {
namespace {

void vergleicheIndexMitListe(TStammdatenIndexListe<TKlasse>& index, TStammdatenListe<TKlasse>& list,
                             const std::vector<std::string>& namen, const std::string& schritt) {
  for (const std::string& n : namen)
    ASSERT_EQ(index.FindByKuerzel(n), list.FindByKuerzel(n, true)) << schritt << ": " << n;
  for (int32_t id = -1; id <= 6; ++id)
    ASSERT_EQ(index.FindByID(id), list.FindByID(id)) << schritt << ": ID " << id;
}

TEST(StammdatenIndex, FollowsInsertsRenamesAndDeletes) {
  Plan plan;
  auto& list = plan.Klassen();
  TStammdatenIndexListe<TKlasse> index(list);
  const std::vector<std::string> namen = {"5a", "5b", "6a", "6b", "7a", ""};
  EXPECT_EQ(index.FindByKuerzel("5a"), nullptr);
  // Duplicates answer with the first in list order, as the scan does.
  TKlasse* a = index.AddNew("5a");
  TKlasse* b = index.AddNew("5a");
  EXPECT_EQ(index.FindByKuerzel("5a"), a);
  index.SetKuerzel(*a, "6a");
  EXPECT_EQ(index.FindByKuerzel("5a"), b);
  EXPECT_EQ(index.FindByKuerzel("6a"), a);
  index.SetKuerzel(*a, "5a");
  EXPECT_EQ(index.FindByKuerzel("5a"), a);  // back in front of b
  index.SetID(*b, 4);
  EXPECT_EQ(index.FindByID(4), b);
  EXPECT_EQ(index.FindByID(-1), a);

  // A long random run of every change, checked against the scan after each step.
  std::mt19937 zufall(56);
  auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
  for (int schritt = 0; schritt < 3000; ++schritt) {
    const int art = wahl(8);
    const std::string name = namen[size_t(wahl(int(namen.size())))];
    const int count = list.Count();
    if (art == 0 || count == 0) {
      if (wahl(2))
        index.AddNew(name);
      else
        index.AddNew(name, wahl(8) - 1);
    } else if (art == 1) {
      list.AddNew()->Kuerzel = name;  // beside the index, named before the next look-up
    } else if (art == 2) {
      index.SetKuerzel(*list[wahl(count)], name);
    } else if (art == 3) {
      index.SetID(*list[wahl(count)], wahl(8) - 1);
    } else if (art == 4) {
      list.DeleteStammdatum(list[wahl(count)]);
    } else if (art == 5) {
      auto item = list.CreateItem();
      item->Kuerzel = name;
      list.Insert(wahl(count + 1), std::move(item));
    } else if (art == 6) {
      list.Sort([](const TStammdatum& x, const TStammdatum& y) { return x.Kuerzel < y.Kuerzel; });
    } else {
      list.Move(wahl(count), wahl(count));
    }
    vergleicheIndexMitListe(index, list, namen, "Schritt " + std::to_string(schritt));
    if (list.Count() > 40) list.FreeAll();
  }
}

}  // namespace
}  // namespace tessera
