/*
 * Checks the order of master-data lists sorted by short name or ID, and the text keys behind the
 * other criteria. The sorting tests fill a list of a fresh plan, sort it in place and read the
 * short names back, so an expected order is a plain list of strings. The case option belongs to
 * the plan and has to be set before the sort that depends on it. The key test asks for the sort
 * text directly, without sorting.
 */
#include "model/stammdaten_sortieren.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/plan.h"

namespace tessera {

namespace {

using Names = std::vector<std::string>;

template <class T>
void fill(TStammdatenListe<T>& list, const Names& names) {
  for (const std::string& n : names) list.AddNew()->Kuerzel = n;
}

template <class T>
Names listKuerzel(const TStammdatenListe<T>& list) {
  Names out;
  for (T* r : list) out.push_back(r->Kuerzel);
  return out;
}

struct NameCase {
  const char* what;
  bool caseSensitive;
  Names input, expected;
};

// Byte order would put every umlaut and lower-case name after "Z".
const NameCase kNameCases[] = {
    {"umlauts beside their base letter", false, {"Oz", "Öko", "Ob", "Az", "Äb", "Ab"},
     {"Ab", "Äb", "Az", "Ob", "Öko", "Oz"}},
    {"sharp s as ss", false, {"Strauss", "Straße", "Strasse", "Strabo"},
     {"Strabo", "Strasse", "Straße", "Strauss"}},
    {"case ignored keeps input order of equal names", false, {"b", "A", "B", "a", "Z"},
     {"A", "a", "b", "B", "Z"}},
    {"case-sensitive orders lower before upper", true, {"b", "A", "B", "a", "Z"},
     {"a", "A", "b", "B", "Z"}},
    {"case-sensitive keeps umlaut order", true, {"Öl", "öl", "Ol", "ol"}, {"ol", "Ol", "öl", "Öl"}},
};

TEST(SortStammdaten, ShortNamesInGermanCollation) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.what);
    // A new plan for each row, so that neither records nor the case option carry over from the row
    // before.
    Plan plan;
    plan.Optionen.GrossKleinschreibung = c.caseSensitive;
    fill(plan.Lehrer(), c.input);
    SortStammdaten(plan.Lehrer(), TSortierKriterium::Kuerzel, false);
    EXPECT_EQ(listKuerzel(plan.Lehrer()), c.expected);
  }
}

TEST(SortStammdaten, DescendingTurnsTheComparisonRound) {
  Plan plan;
  fill(plan.Faecher(), {"Ob", "Äb", "Öko", "Ab", "Straße"});
  // Ascending would give Ab, Äb, Ob, Öko, Straße; descending is exactly that order reversed, with
  // umlauts still beside their base letters.
  SortStammdaten(plan.Faecher(), TSortierKriterium::Kuerzel, true);
  EXPECT_EQ(listKuerzel(plan.Faecher()), (Names{"Straße", "Öko", "Ob", "Äb", "Ab"}));
}

TEST(SortStammdaten, ClassesInNaturalOrderByOption) {
  // Numbers inside a name compare by value, so 9b comes before 10a, where plain text order would
  // start with 10a. Without case 5A and 5a are equal and keep their input order; with case 5a
  // moves ahead.
  struct Case {
    bool caseSensitive;
    Names input, expected;
  } cases[] = {
      {false, {"10a", "9b", "11", "5A", "5a"}, {"5A", "5a", "9b", "10a", "11"}},
      {true, {"10a", "9b", "11", "5A", "5a"}, {"5a", "5A", "9b", "10a", "11"}},
      {false, {"Q2", "Ä1", "E1"}, {"Ä1", "E1", "Q2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caseSensitive);
    Plan plan;
    plan.Optionen.GrossKleinschreibung = c.caseSensitive;
    fill(plan.Klassen(), c.input);
    SortStammdaten(plan.Klassen(), TSortierKriterium::Kuerzel, false);
    EXPECT_EQ(listKuerzel(plan.Klassen()), c.expected);
  }
}

TEST(SortStammdaten, KeysOfTheOtherCriteria) {
  Plan plan;
  TAbteilung* mint = plan.Abteilungen().AddNew();
  mint->Kuerzel = "MINT";
  TAbteilung* kunst = plan.Abteilungen().AddNew();
  kunst->Kuerzel = "Kunst";
  TPeriode* p = plan.Perioden().AddNew();
  p->Kuerzel = "HJ1";

  TLehrer* t = plan.Lehrer().AddNew();
  t->Kuerzel = "MÜL";
  t->ID = 12;
  t->Nachname = "Müller";
  t->Vorname = "Eva";
  t->AddAbteilung(mint);
  t->AddAbteilung(kunst);
  TKlasse* k = plan.Klassen().AddNew();
  k->Kuerzel = "5a";
  k->Langname = "Klasse 5a";
  k->SetAbteilung(mint);
  k->SetPeriode(p);
  TRaum* r = plan.Raeume().AddNew();
  r->Kuerzel = "R1";
  r->Langname = "Aula";
  // -1 stands for no ID; the key then starts with an empty part but keeps the separating space.
  r->ID = -1;
  TFach* f = plan.Faecher().AddNew();
  f->Kuerzel = "M";
  f->Langname = " ";

  using K = TSortierKriterium;
  EXPECT_EQ(GetSortierText(*t, K::Bezeichnung), "Müller, Eva");
  EXPECT_EQ(GetSortierText(*t, K::ID), "12 MÜL");
  EXPECT_EQ(GetSortierText(*t, K::Abteilung), "MINT, Kunst MÜL");
  EXPECT_EQ(GetSortierText(*t, K::Periode), "MÜL");  // teachers have no period
  EXPECT_EQ(GetSortierText(*k, K::Bezeichnung), "Klasse 5a");
  // The short name at the end orders the records of one department among themselves: a class 5b in
  // MINT would follow with "MINT 5b".
  EXPECT_EQ(GetSortierText(*k, K::Abteilung), "MINT 5a");
  EXPECT_EQ(GetSortierText(*k, K::Periode), "HJ1 5a");
  EXPECT_EQ(GetSortierText(*r, K::Bezeichnung), "R1");  // a room's display name
  EXPECT_EQ(GetSortierText(*r, K::ID), " R1");          // no ID: empty text
  EXPECT_EQ(GetSortierText(*r, K::Abteilung), " R1");
  EXPECT_EQ(GetSortierText(*f, K::Bezeichnung), "M");   // blank long name
}

TEST(SortStammdaten, IdsSortAsText) {
  Plan plan;
  fill(plan.Lehrer(), {"A", "B", "C"});
  // The keys are "9 A", "12 B" and " C". As text the space comes first and 1 before 9, which gives
  // C, B, A; as numbers 9 would precede 12.
  plan.Lehrer()[0]->ID = 9;
  plan.Lehrer()[1]->ID = 12;
  plan.Lehrer()[2]->ID = -1;
  SortStammdaten(plan.Lehrer(), TSortierKriterium::ID, false);
  EXPECT_EQ(listKuerzel(plan.Lehrer()), (Names{"C", "B", "A"}));
}

}  // namespace

}  // namespace tessera
