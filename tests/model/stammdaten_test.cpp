/*
 * Pins down how master-data records and their lists behave: display names, hidden records, reading
 * at several file versions, and look-up by short name, ID or position. The tests let a plan's list
 * create the records and go on working with the returned pointers. Short-name look-ups read the
 * case option of the same plan, so it can change between two queries on unchanged records. The
 * stream tests build their bytes by hand and check both what is read and what is refused.
 */
#include "model/stammdaten.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "stammdaten_bytes.h"

namespace tessera {

namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
T* add(TStammdatenListe<T>& list, const std::string& kuerzel) {
  T* r = list.AddNew();
  r->Kuerzel = kuerzel;
  return r;
}

TEST(Stammdatum, BezeichnungFallsBackToNameForBlankLongName) {
  Plan plan;
  TRaum* r = add(plan.Raeume(), "R1");
  for (const char* blank : {"", "   "}) {
    r->Langname = blank;
    EXPECT_EQ(r->GetBezeichnung(), "R1");
  }
  r->Langname = "  Aula";
  EXPECT_EQ(r->GetBezeichnung(), "  Aula");
  EXPECT_EQ(GetKuerzelText(nullptr), "");
}

TEST(Stammdatum, HiddenByLeadingUnderscore) {
  Plan plan;
  TFach* f = add(plan.Faecher(), "_Ma");
  EXPECT_TRUE(f->IsVerborgen());
  EXPECT_FALSE(f->IsSichtbar());
  // An empty short name has no leading character to test and counts as visible.
  f->Kuerzel = "";
  EXPECT_TRUE(f->IsSichtbar());
}

TEST(Stammdatum, CommonPartReadsEveryVersionGate) {
  // ID: 0 means none before 105; IDExtern from 101; Zusatzdatum from 101.
  for (int v : {100, 101, 104, 105, 124}) {
    SCOPED_TRACE(v);
    Plan plan;
    Encoder e;
    e.integer(1);
    bytes::planStammdatum(e, v, 42, 0, "5a");
    // the room's own fields
    if (v < 105) e.byte(0); else e.raw32(-1);
    // These widths must be the ones the reader expects for the version: one value too many or too
    // few shifts everything read after it.
    e.raw32(-1).raw32(-1);
    if (v > 100) e.raw32(-1);
    e.integer(30);
    TMemoryStream s = std::move(e).stream();
    TReader r(s);
    plan.Raeume().LoadFromReader(r, v);
    ASSERT_EQ(plan.Raeume().Count(), 1);
    TRaum* raum = plan.Raeume()[0];
    // Qualified because the record's ID field hides the TNode method of the same name. The two
    // numbers are separate: 42 is the node's, 0 the record's.
    EXPECT_EQ(raum->TNode::ID(), 42);
    EXPECT_EQ(raum->ID, v < 105 ? -1 : 0);
    EXPECT_EQ(raum->IDExtern, v > 100 ? 77 : -1);
    EXPECT_EQ(raum->Kuerzel, "5a");
    EXPECT_EQ(raum->Bemerkung, "Notiz");
    EXPECT_EQ(raum->Geaendert, 45000.5);
    EXPECT_EQ(raum->Zusatzdatum, v > 100 ? 45001 : LeeresDatum);
    EXPECT_EQ(raum->Farbe, 0x00FF00);
  }
}

TEST(Stammdaten, KuerzelComparisonFollowsCaseOption) {
  Plan plan;
  TKlasse* k5 = add(plan.Klassen(), "5A");
  add(plan.Klassen(), "Übung");
  // An umlaut matches its other case but not its base letter, so "ubung" does not find Übung.
  struct Case {
    const char* text;
    bool caseSensitive;
    bool found;
  } cases[] = {{"5a", false, true},   {"5a", true, false},  {"5A", true, true},
               {"übung", false, true}, {"ubung", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plan.Optionen.GrossKleinschreibung = c.caseSensitive;
    EXPECT_EQ(plan.Klassen().KuerzelExists(c.text), c.found);
  }
  plan.Optionen.GrossKleinschreibung = false;
  EXPECT_FALSE(plan.Klassen().KuerzelExists("5a", k5)) << "the record being edited is skipped";
  TKlasse* blank = add(plan.Klassen(), "");
  (void)blank;
  // A blank text finds nothing, even now that a record with a blank name is in the list.
  EXPECT_EQ(plan.Klassen().FindByKuerzel("", true), nullptr);
}

TEST(Stammdaten, SharpSStaysItselfInUpperCase) {
  Plan plan;
  add(plan.Faecher(), "Maß");
  // The mapping is one character to one character: ß is not widened to SS, so the three letters of
  // Maß cannot equal the four of MASS.
  EXPECT_TRUE(plan.Faecher().KuerzelExists("MAß"));
  EXPECT_FALSE(plan.Faecher().KuerzelExists("MASS"));
}

TEST(Stammdaten, ShortNamesMatchWithoutCaseAsTheirCharactersMapToUpperCase) {
  struct Case {
    const char* kuerzel;
    const char* text;
    bool found;
  } cases[] = {
      {"5a", "5A", true},      {"5a", "5a ", false},   {"5a", "5", false},
      {"M-1", "m-1", true},    {"abc", "ABCD", false}, {"Übung", "üBUNG", true},
      {"Übung", "UBUNG", false}, {"a", "á", false},    {"ıx", "IX", true},
      {"IX", "ıx", true},      {"ſ1", "s1", true},     {"S1", "ſ1", true},
  };
  for (const Case& c : cases) {
    Plan plan;
    // A record in front that matches none of the texts, so a hit must be the right record and not
    // merely the first.
    add(plan.Faecher(), "Z");
    TFach* f = add(plan.Faecher(), c.kuerzel);
    EXPECT_EQ(plan.Faecher().FindByKuerzel(c.text, false), c.found ? f : nullptr)
        << c.kuerzel << " / " << c.text;
  }
}

TEST(Stammdaten, CreateNeuTakesFirstFreeNumber) {
  Plan plan;
  add(plan.Lehrer(), "Neu1");
  add(plan.Lehrer(), "neu3");
  auto r = plan.Lehrer().CreateNeu();
  EXPECT_EQ(r->Kuerzel, "Neu2");
  EXPECT_EQ(plan.Lehrer().Count(), 2) << "not added";
  // Case does not free a number here: Neu1, NEU2 and neu3 block 1 to 3, so the next name is Neu4.
  add(plan.Lehrer(), "NEU2");
  EXPECT_EQ(plan.Lehrer().CreateNeu()->Kuerzel, "Neu4");
}

TEST(Stammdaten, SearchesByIdAndVariant) {
  Plan plan;
  TRaum* a = add(plan.Raeume(), "A");
  TRaum* b = add(plan.Raeume(), "B");
  a->ID = 7;
  b->ID = 7;
  b->IDExtern = 9;
  // Both rooms have ID 7; the first in list order answers.
  EXPECT_EQ(plan.Raeume().FindByID(7), a);
  EXPECT_EQ(plan.Raeume().FindByIDExtern(9), b);
  EXPECT_EQ(plan.Raeume().FindByID(8), nullptr);
  auto v = plan.Raeume().IndexToVariant(b);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 1);
  EXPECT_EQ(GetListItemByVariant(v, plan.Raeume()), b);
  auto outside = plan.Raeume().CreateItem();
  EXPECT_FALSE(plan.Raeume().IndexToVariant(outside.get()));
  for (std::optional<int32_t> bad : {std::optional<int32_t>{}, std::optional<int32_t>{-1},
                                     std::optional<int32_t>{2}})
    EXPECT_EQ(GetListItemByVariant(bad, plan.Raeume()), nullptr);
}

TEST(Stammdaten, JahrgangIsTheClassNamedExactlyAsTheOption) {
  Plan plan;
  add(plan.Klassen(), "11");
  TKlasse* q = add(plan.Klassen(), "Q1");
  plan.Optionen.Jahrgang = "q1";
  EXPECT_EQ(plan.GetJahrgang(), nullptr);
  plan.Optionen.Jahrgang = "Q1";
  EXPECT_EQ(plan.GetJahrgang(), q);
}

TEST(Stammdaten, DeletingARecordOfAnotherListIsRefused) {
  Plan plan;
  TRaum* r = add(plan.Raeume(), "R");
  EXPECT_THROW(plan.Faecher().DeleteStammdatum(r), EListError);
  EXPECT_EQ(plan.Raeume().Count(), 1);
}

TEST(Stammdaten, ListCountBeyondTheStreamIsRefused) {
  Plan plan;
  Encoder e;
  // The count announces 100000 records, but just the common part of one follows. Reading has to
  // end in an error and leave the list empty, without a half-read room.
  e.integer(100000);
  bytes::planStammdatum(e, 124, 1, 1, "x");
  TMemoryStream s = std::move(e).stream();
  TReader r(s);
  EXPECT_THROW(plan.Raeume().LoadFromReader(r, 124), EReadError);
  EXPECT_EQ(plan.Raeume().Count(), 0);
}

}  // namespace

}  // namespace tessera
