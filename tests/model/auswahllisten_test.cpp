/*
 * Checks the lookup lists that a module offers as datasets, each with a text and a record number.
 * Fixed lists are filled when the module is created, without a plan; model lists follow the plan
 * that arrives through SetPlan or a notice. Later changes to that plan show after RefreshLookups,
 * and a null plan empties the lists taken from it. The last test also checks how the text of a
 * reduction is put together.
 */
#include "model/auswahllisten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using L = TLookupModul;

// Reads the shown texts in record order, so that a whole list can be compared in one line.
std::vector<std::string> texts(TVirtualData& data) {
  std::vector<std::string> out;
  // An empty text comes back as no value, as a string field without content does.
  for (int i = 0; i < data.RecordCount(); ++i) {
    const Variant v = data.FieldValueAt(i, data.FieldByName("_Kuerzel"));
    out.push_back(VarIsNull(v) ? std::string() : std::get<std::string>(v));
  }
  return out;
}

// The number must be stored as int64_t; with another type in the variant std::get throws and the
// test fails.
int64_t recID(TVirtualData& data, int i) {
  return std::get<int64_t>(data.FieldValueAt(i, data.FieldByName("_RecID")));
}

// A data link that counts the refreshes a view would get.
struct Watcher : TDataLink {
  // Tests ask for more than zero and not for an exact number, since one refresh may report several
  // changes.
  int changes = 0;
  void DataSetChanged() override { ++changes; }
};

}  // namespace

TEST(LookupModul, EmptyPlanHasEmptyModelListsAndFullFixedLists) {
  // Declared before the module that is given it, so it is destroyed after it.
  PlanNotice notice;
  TLookupModul modul(notice);
  Plan plan;
  // Here the plan is set before the lists are created. The later tests create first and let the
  // notice bring the plan, so both orders have to work.
  modul.SetPlan(&plan);
  modul.LookupModulCreate();
  struct Fixed {
    L::Liste liste;
    int count;
  };
  // Lists that are not named here come from the plan and must be empty for an empty plan.
  const Fixed fixed[] = {{L::mdSchluesselTyp, 10}, {L::mdSchiene, 7},   {L::mdAufgabenbereich, 6},
                         {L::mdKategorie, 33},     {L::mdKursmodus, 3}, {L::mdGeschlecht, 3},
                         {L::mdLehrerkategorie, 8}};
  for (int i = 0; i < L::Anzahl; ++i) {
    const auto liste = static_cast<L::Liste>(i);
    TVirtualData& data = modul.Dataset(liste);
    EXPECT_TRUE(data.Active()) << L::Name(liste);
    // Looking a list up by its name has to give the very same dataset object, not a copy.
    EXPECT_EQ(modul.FindDataset(L::Name(liste)), &data);
    int want = 0;
    for (const Fixed& f : fixed)
      if (f.liste == liste) want = f.count;
    EXPECT_EQ(data.RecordCount(), want) << L::Name(liste);
    EXPECT_EQ(data.FieldByName("_Kuerzel").Size(), 200);
  }
  EXPECT_EQ(modul.FindDataset("mdNichts"), nullptr);
}

TEST(LookupModul, FixedListsShowTheirNamesAndWeekKindsStartAtY) {
  // Neither notice nor plan is given: the fixed lists do not depend on them.
  TLookupModul modul;
  modul.LookupModulCreate();
  TVirtualData& schiene = modul.Dataset(L::mdSchiene);
  EXPECT_EQ(texts(schiene), (std::vector<std::string>{"Y", "X", "A", "B", "C", "D", "E"}));
  // Record numbers here are not positions: they start at -2, so Y is -2, X is -1 and A is 0.
  // Position 6 therefore holds 4.
  EXPECT_EQ(recID(schiene, 0), -2);
  EXPECT_EQ(recID(schiene, 2), 0);
  EXPECT_EQ(recID(schiene, 6), 4);
  const auto typen = texts(modul.Dataset(L::mdSchluesselTyp));
  ASSERT_FALSE(typen.empty());
  EXPECT_EQ(typen.front(), "#");
  EXPECT_EQ(typen[1], "P");
  EXPECT_EQ(recID(modul.Dataset(L::mdSchluesselTyp), 9), 9);
  EXPECT_EQ(texts(modul.Dataset(L::mdGeschlecht)), (std::vector<std::string>{"", "m", "w"}));
  ASSERT_GT(texts(modul.Dataset(L::mdKursmodus)).size(), 2u);
  EXPECT_EQ(texts(modul.Dataset(L::mdKursmodus))[2], "Leistungs- und Grundkurse");
}

TEST(LookupModul, ListsShowThePlansRecordsAndKeyEntriesInListOrder) {
  PlanNotice notice;
  TLookupModul modul(notice);
  modul.LookupModulCreate();
  Plan plan;
  // The names are added unsorted on purpose of the comparison below: the list must keep the plan's
  // order, and the record number is the index in it, 2 for Q1.
  for (const char* name : {"7b", "5a", "Q1"}) plan.Klassen().AddNew()->Kuerzel = name;
  plan.Lehrer().AddNew()->Kuerzel = "MUE";
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  keys.SetDefaults();
  TSchluesselEintrag* bg = keys.Bildungsgaenge().Append();
  // This list shows key and name joined by a blank, while the profile below has a short form too
  // but shows just its name.
  bg->Schluessel = "A01";
  bg->Bezeichnung = "Allgemeine Hochschulreife";
  TSchluesselEintrag* profil = keys.Profile().Append();
  profil->Kuerzel = "NW";
  profil->Bezeichnung = "Naturwissenschaften";
  plan.Blockliste().AddNew(plan.Klassen()[2], 2);

  Watcher watcher;
  // The link is a local object, so it is taken off the dataset again before it goes out of scope.
  modul.Dataset(L::mdKlasse).AddDataLink(&watcher);
  notice.Notify(plan);
  modul.Dataset(L::mdKlasse).RemoveDataLink(&watcher);
  EXPECT_GT(watcher.changes, 0);
  EXPECT_EQ(modul.GetPlan(), &plan);

  TVirtualData& klassen = modul.Dataset(L::mdKlasse);
  EXPECT_EQ(texts(klassen), (std::vector<std::string>{"7b", "5a", "Q1"}));
  EXPECT_EQ(recID(klassen, 2), 2);
  EXPECT_EQ(texts(modul.Dataset(L::mdLehrer)), std::vector<std::string>{"MUE"});
  EXPECT_EQ(texts(modul.Dataset(L::mdBildungsgang)),
            std::vector<std::string>{"A01 Allgemeine Hochschulreife"});
  EXPECT_EQ(texts(modul.Dataset(L::mdProfil)), std::vector<std::string>{"Naturwissenschaften"});
  const auto arten = texts(modul.Dataset(L::mdUnterrichtsart));
  ASSERT_GE(arten.size(), 3u);
  EXPECT_EQ(arten[1], "GK");
  EXPECT_EQ(arten[2], "LK");
  EXPECT_EQ(texts(modul.Dataset(L::mdRaumart)).size(), static_cast<size_t>(keys.Raumarten().Count()));
  // Compared with the block's own text, so the rule for that text stays in one place. The check
  // below adds that it starts with the class name.
  EXPECT_EQ(texts(modul.Dataset(L::mdBlock)),
            std::vector<std::string>{plan.Blockliste()[0]->GetBezeichnung()});
  ASSERT_FALSE(texts(modul.Dataset(L::mdBlock)).empty());
  EXPECT_EQ(texts(modul.Dataset(L::mdBlock))[0].rfind("Q1 ", 0), 0u);

  // A list changed under the module shows the change after RefreshLookups.
  plan.Klassen().AddNew()->Kuerzel = "10c";
  modul.RefreshLookups();
  ASSERT_FALSE(texts(klassen).empty());
  EXPECT_EQ(texts(klassen).back(), "10c");
  // Without a plan the list is emptied, and the reference to the dataset taken earlier stays
  // usable.
  modul.SetPlan(nullptr);
  EXPECT_EQ(klassen.RecordCount(), 0);
}

TEST(LookupModul, ReductionTextJoinsKeyHoursAndDatesThatAreSet) {
  Plan plan;
  TLehrerSchluessel* key = plan.LehrerSchluessel().AddNew();
  key->Kuerzel = "7";
  key->Langname = "Schulleitung";
  struct Case {
    bool withKey;
    double hours;
    TDateTime von, bis;
    std::string text;
  };
  const TDateTime d1 = zeitlib::EncodeDate(2026, 8, 10), d2 = zeitlib::EncodeDate(2027, 1, 31);
  // Parts that are set are joined by a comma and a blank, the others leave no gap. Hours use a
  // decimal comma and drop empty decimals: 2.5 gives 2,5 and 3 gives 3.
  const Case cases[] = {
      {true, 2.5, d1, d2, "Schulleitung, 2,5, 10.08.2026, 31.01.2027"},
      {false, 3, LeeresDatum, LeeresDatum, "3"},
      {true, 1, LeeresDatum, d2, "Schulleitung, 1, 31.01.2027"},
  };
  for (const Case& c : cases) {
    // Each case leaves its reduction in the plan, so the list checked after the loop has three
    // records in the order of the cases.
    TDienststellenReduktion* r = plan.ESTATSchluessel().Reduktionen.Append();
    if (c.withKey) r->SetStammdatum(key);
    r->Stunden = c.hours;
    r->Von = c.von;
    r->Bis = c.bis;
    EXPECT_EQ(GetReduktionText(plan, *r), c.text);
  }
  PlanNotice notice;
  TLookupModul modul(notice);
  modul.LookupModulCreate();
  notice.Notify(plan);
  EXPECT_EQ(texts(modul.Dataset(L::mdReduktion)).size(), 3u);
  ASSERT_GT(texts(modul.Dataset(L::mdReduktion)).size(), 1u);
  // The second case has neither key nor dates, so its hours alone make up the text.
  EXPECT_EQ(texts(modul.Dataset(L::mdReduktion))[1], "3");
}

}  // namespace tessera
