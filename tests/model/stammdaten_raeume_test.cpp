// Rooms, subjects, areas, buildings, periods, hour tables and subject combinations.
#include "model/stammdaten_raeume.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "stammdaten_bytes.h"

namespace tessera {

namespace {

// Gives the number that a stored link uses to name its target.
int32_t raumNodeId(const TNode* n) { return n->ID(); }

// Holds a plan whose key directories are filled before any record is read. The tests index into
// room kinds, lesson kinds and subject states, and stored indices and links need those entries to
// exist.
struct RaeumeFixture {
  Plan plan;
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  RaeumeFixture() {
    keys.SetDefaults();
    keys.SetDefaultRaumarten(false);
  }

  // Works for any list of the plan and sets only the Kuerzel; every other field keeps the value
  // AddNew gave it.
  template <class T>
  T* add(TStammdatenListe<T>& list, const std::string& k) {
    T* r = list.AddNew();
    r->Kuerzel = k;
    return r;
  }
};

// Reads one record of a list from bytes made by `body` after the common part, and checks that
// every byte was taken.
template <class T, class Body>
T* readOne(TStammdatenListe<T>& list, int v, bool planPart, Body body) {
  Encoder e;
  e.integer(1);
  // Rooms, subjects and areas are read with the plan form of the common part; buildings, periods
  // and hour tables use the plain one. The wrong choice would shift every byte that follows.
  if (planPart)
    bytes::planStammdatum(e, v, 700, 1, "X");
  else
    bytes::stammdatum(e, v, 700, 1, "X");
  body(e);
  // The marker sits directly behind the record, so a reader that takes too few or too many bytes
  // does not find it.
  e.raw32(0x5151);
  TMemoryStream s = std::move(e).stream();
  TReader r(s);
  list.LoadFromReader(r, v);
  EXPECT_EQ(rawio::ReadInt32(r), 0x5151) << "every stored byte was read at version " << v;
  // The result is null if no record with that Kuerzel was loaded, hence the ASSERT_TRUE in the
  // callers before they use it.
  return list.FindByKuerzel("X", true);
}

TEST(Raum, RoomKindIndexOfOldFiles) {
  struct Case {
    int v;
    // The stored index maps straight to the entry at that position, 0 included. The values 6 and
    // 200 must give no room kind rather than an error.
    int index;
    int expected;  // index into Raumarten, -1 for none
  } cases[] = {{104, 1, 1}, {104, 0, 0}, {104, 6, -1}, {104, 200, -1}};
  for (const Case& c : cases) {
    RaeumeFixture f;
    TLehrer* betreuer = f.add(f.plan.Lehrer(), "B");
    TRaum* r = readOne(f.plan.Raeume(), c.v, true, [&](Encoder& e) {
      // The two links after the index byte are department and building, both set to no target
      // here.
      e.byte(uint8_t(c.index)).raw32(-1).raw32(-1);
      if (c.v > 100) e.raw32(raumNodeId(betreuer));
      e.integer(28);
    });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetRaumart(), c.expected < 0 ? nullptr : f.keys.Raumarten()[c.expected]);
    EXPECT_EQ(r->GetBetreuer(), betreuer);
    EXPECT_EQ(r->Kapazitaet, 28);
  }
}

TEST(Raum, GatesAndRoundTrip) {
  for (int v : {100, 101, 104, 105, 124}) {
    SCOPED_TRACE(v);
    RaeumeFixture f;
    TLehrer* betreuer = f.add(f.plan.Lehrer(), "B");
    TGebaeude* haus = f.add(f.plan.Gebaeude(), "H");
    TAbteilung* abt = f.add(f.plan.Abteilungen(), "A");
    TSchluesselEintrag* art = f.keys.Raumarten()[2];
    TRaum* r = readOne(f.plan.Raeume(), v, true, [&](Encoder& e) {
      // Up to 104 the room kind is an index byte, from 105 a link. Both forms name entry 2, so the
      // checks below are the same for each version.
      if (v < 105) e.byte(2); else e.raw32(raumNodeId(art));
      e.raw32(raumNodeId(abt)).raw32(raumNodeId(haus));
      if (v > 100) e.raw32(raumNodeId(betreuer));
      e.integer(12);
    });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetRaumart(), art);
    EXPECT_EQ(r->GetAbteilung(), abt);
    EXPECT_EQ(r->GetGebaeude(), haus);
    EXPECT_EQ(r->GetBetreuer(), v > 100 ? betreuer : nullptr);
    // Whatever version was read, the list is written in the current format. This also proves that
    // values missing from an old file have defaults that can be stored and loaded again.
    std::vector<uint8_t> b = writeList(f.plan.Raeume());
    f.plan.Raeume().FreeAll();
    readBytes(f.plan.Raeume(), b, PlanFileVersion);
    TRaum* back = f.plan.Raeume()[0];
    EXPECT_EQ(back->GetRaumart(), art);
    EXPECT_EQ(back->Kapazitaet, 12);
    EXPECT_EQ(back->Bemerkung, "Notiz");
    // The external ID belongs to the common part and is stored only from 101 on. Older records get
    // -1, which has to survive the second load too.
    EXPECT_EQ(back->IDExtern, v > 100 ? 77 : -1);
  }
}

TEST(Fach, StatusGatesOfEveryForm) {
  // version, stored form, expected index (-1 none)
  struct Case {
    int v;
    // Expected index after loading; 113 and 114 store the same link to entry 0, but it counts as
    // no state at 113 and as entry 0 from 114 on.
    int expected;
  } cases[] = {{46, 8}, {47, 2}, {50, 2}, {51, 2}, {100, 2}, {101, 2}, {113, -1}, {114, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    RaeumeFixture f;
    TSchluesselVerzeichnis& status = f.keys.Fachstatus();
    TRaum* raum = f.add(f.plan.Raeume(), "R");
    TLehrerSchluessel* konto = f.add(f.plan.LehrerSchluessel(), "K");
    TFach* fach = readOne(f.plan.Faecher(), c.v, true, [&](Encoder& e) {
      int stored = c.v >= 113 ? 0 : 2;
      // The state has four stored forms: a link from 101, a 32-bit index from 51, an index byte
      // from 47, and before that a byte with a code of its own that must be translated.
      if (c.v > 100) e.raw32(raumNodeId(status[stored]));
      else if (c.v >= 51) e.raw32(stored);
      else if (c.v >= 47) e.byte(uint8_t(stored));
      else e.byte(3);  // old code 3 = index 8
      if (c.v > 15) e.integer(4).integer(2);
      e.boolean(true).integer(1).integer(2).integer(3);
      bytes::linkSet(e, {raumNodeId(raum)});
      // Before 67 the text is a length byte followed by its characters; later it uses the general
      // string form.
      if (c.v < 67) e.byte(3).raw("abc", 3); else e.str("abc");
      e.raw32(raumNodeId(konto));
    });
    ASSERT_TRUE(fach);
    EXPECT_EQ(fach->GetFachstatus(), c.expected < 0 ? nullptr : status[c.expected]);
    EXPECT_EQ(fach->Kategorie, 4);
    EXPECT_EQ(fach->Aufgabenbereich, 2);
    EXPECT_TRUE(fach->Hintergrund);
    EXPECT_EQ(fach->Zahl3, 3);
    EXPECT_EQ(fach->GetFachraum(0), raum);
    EXPECT_EQ(fach->Schluessel, "abc");
    EXPECT_EQ(fach->GetSollKonto(), konto);
  }
}

TEST(Fach, OtherGates) {
  // Each pair surrounds one gate: Kategorie and Aufgabenbereich are stored from 16 on, and the
  // text changes its form at 67.
  for (int v : {15, 16, 66, 67}) {
    SCOPED_TRACE(v);
    RaeumeFixture f;
    TFach* fach = readOne(f.plan.Faecher(), v, true, [&](Encoder& e) {
      if (v >= 51) e.raw32(0); else e.byte(0);
      // At 15 these two numbers are not in the stream, so Kategorie must stay 0.
      if (v > 15) e.integer(5).integer(1);
      e.boolean(false).integer(0).integer(0).integer(0);
      bytes::linkSet(e, {});
      if (v < 67) e.byte(2).raw("Ma", 2); else e.str("Ma");
      e.raw32(-1);
    });
    ASSERT_TRUE(fach);
    EXPECT_EQ(fach->Kategorie, v > 15 ? 5 : 0);
    EXPECT_EQ(fach->Schluessel, "Ma");
  }
}

TEST(Fach, KuerzelFuerKursartAndRooms) {
  RaeumeFixture f;
  TFach* fach = f.add(f.plan.Faecher(), "Ma");
  // The kind of course shows in the letter case: LK gives capitals, GK small letters, and other
  // kinds or none leave the Kuerzel as it is. A missing subject gives empty text.
  EXPECT_EQ(GetFachKuerzelFuerKursart(fach, f.keys.GetUnterrichtsartLK()), "MA");
  EXPECT_EQ(GetFachKuerzelFuerKursart(fach, f.keys.GetUnterrichtsartGK()), "ma");
  EXPECT_EQ(GetFachKuerzelFuerKursart(fach, f.keys.GetUnterrichtsartKurs()), "Ma");
  EXPECT_EQ(GetFachKuerzelFuerKursart(fach, nullptr), "Ma");
  EXPECT_EQ(GetFachKuerzelFuerKursart(nullptr, f.keys.GetUnterrichtsartLK()), "");
  // The umlaut checks that case conversion also handles letters outside ASCII, which a bytewise
  // conversion would leave unchanged.
  fach->Kuerzel = "Öko";
  EXPECT_EQ(GetFachKuerzelFuerKursart(fach, f.keys.GetUnterrichtsartLK()), "ÖKO");
  EXPECT_EQ(GetFachKuerzelFuerKursart(fach, f.keys.GetUnterrichtsartGK()), "öko");
  TRaum* a = f.add(f.plan.Raeume(), "101");
  TRaum* b = f.add(f.plan.Raeume(), "Lab");
  fach->AddFachraum(b);
  // Inserted at 0, room 101 comes before Lab although it was added second.
  fach->InsertFachraum(0, a);
  EXPECT_EQ(fach->GetFachraeumeText(), "101, Lab");
  f.plan.Raeume().DeleteStammdatum(a);
  EXPECT_EQ(fach->GetFachraeumeText(), "Lab");
  EXPECT_EQ(fach->FachraumCount(), 1);
}

TEST(Fach, ChoiceCounts) {
  RaeumeFixture f;
  TFach* ma = f.add(f.plan.Faecher(), "Ma");
  TFach* de = f.add(f.plan.Faecher(), "De");
  TKlasse* q1 = f.add(f.plan.Klassen(), "Q1");
  TKlasse* q2 = f.add(f.plan.Klassen(), "Q2");
  // Each pass creates a student with one choice, so class Q1 ends up with two choices of kind 1
  // and one of kind 2.
  for (int kind : {1, 1, 2}) {
    TKurswahl* c = q1->Schueler.AddNew()->Kurswahlen.AddNew();
    c->SetFach(ma);
    c->SetKursart(kind);
  }
  EXPECT_EQ(ma->CountKurswahlen(q1, 1), 2);
  EXPECT_EQ(ma->CountKurswahlen(q1, 2), 1);
  EXPECT_EQ(ma->CountKurswahlen(q2, 1), 0);
  // HasKurswahlen takes no class or kind: one choice of the subject anywhere in this plan is
  // enough.
  EXPECT_TRUE(ma->HasKurswahlen());
  EXPECT_FALSE(de->HasKurswahlen());
}

TEST(Bereich, RoomsAndSupervisionGate) {
  for (int v : {6, 7}) {
    RaeumeFixture f;
    TRaum* r1 = f.add(f.plan.Raeume(), "Hof");
    TRaum* r2 = f.add(f.plan.Raeume(), "Halle");
    TBereich* b = readOne(f.plan.Bereiche(), v, true, [&](Encoder& e) {
      bytes::linkSet(e, {raumNodeId(r1), raumNodeId(r2)});
      // The supervision links are stored from 7 on. No node with the ID 12345 is created here, yet
      // the count is 1, so links are counted without being resolved.
      if (v > 6) bytes::linkSet(e, {12345});
    });
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetRaeumeText(), "Hof, Halle");
    EXPECT_EQ(b->AufsichtCount(), v > 6 ? 1 : 0);
    // Inserting at index 0 must also work on a list that has just been emptied.
    b->ClearRaeume();
    b->InsertRaum(0, r2);
    EXPECT_EQ(b->GetRaum(0), r2);
  }
}

TEST(Bereich, HasRaumByIdentity) {
  RaeumeFixture f;
  TRaum* hof = f.add(f.plan.Raeume(), "Hof");
  TRaum* halle = f.add(f.plan.Raeume(), "Halle");
  TRaum* aula = f.add(f.plan.Raeume(), "Aula");
  TBereich* leer = f.add(f.plan.Bereiche(), "Leer");
  TBereich* pause = f.add(f.plan.Bereiche(), "Pause");
  pause->AddRaum(hof);
  pause->AddRaum(halle);
  EXPECT_TRUE(pause->HasRaum(hof));
  EXPECT_TRUE(pause->HasRaum(halle));
  EXPECT_FALSE(pause->HasRaum(aula));
  // A null room is in no area, whether the area has rooms or, as below, none.
  EXPECT_FALSE(pause->HasRaum(nullptr));
  EXPECT_FALSE(leer->HasRaum(hof));
  EXPECT_FALSE(leer->HasRaum(nullptr));
  f.plan.Raeume().DeleteStammdatum(hof);
  EXPECT_FALSE(pause->HasRaum(nullptr)) << "a deleted room leaves no entry that nil matches";
}

TEST(Gebaeude, WalkingTimeGate) {
  // The walking time is stored from 31 on; older buildings get 0.
  for (int v : {30, 31}) {
    RaeumeFixture f;
    TGebaeude* g = readOne(f.plan.Gebaeude(), v, false, [&](Encoder& e) {
      if (v > 30) e.integer(7);
    });
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Wegzeit, v > 30 ? 7 : 0);
  }
}

TEST(Periode, FactorFormsOfOldFiles) {
  for (int v : {31, 32, 33, 34, 124}) {
    SCOPED_TRACE(v);
    RaeumeFixture f;
    TPeriode* p = readOne(f.plan.Perioden(), v, false, [&](Encoder& e) {
      // The weeks are a 64-bit mask, here with bits 1 and 3 set.
      e.raw64(0b1010);
      // Writes the bit pattern of a 32-bit float, lowest byte first. Copying with memcpy gets at
      // the bits without an invalid pointer cast.
      auto single = [&](float x) {
        uint32_t bits;
        std::memcpy(&bits, &x, 4);
        e.le(bits, 4);
      };
      // Numerator and denominator changed type separately: both are floats from 33, only the
      // numerator is one at 32, and both are 16-bit integers before. All forms must load as 3 and
      // 4. The comma operator keeps each pair of writes in one branch.
      if (v > 32) single(3), single(4);
      else if (v == 32) single(3), e.le(4, 2);
      else e.le(3, 2).le(4, 2);
      if (v > 33) single(1), single(2);
    });
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Wochen, 0b1010u);
    EXPECT_EQ(p->Faktor.Zaehler, 3.0f);
    EXPECT_EQ(p->Faktor.Nenner, 4.0f);
    // Files before 34 hold no second factor. Its denominator then defaults to 1, not 0, so the
    // fraction stays defined.
    EXPECT_EQ(p->Faktor2.Nenner, v > 33 ? 2.0f : 1.0f);
  }
}

TEST(Stundentafel, EntryGatesAndOldLessonKinds) {
  struct Case {
    int v;
    int stored;
    // The same byte can mean different kinds: 6 gives entry 3 at 23 but entry 1 at 47. Values
    // outside the table, such as 200 at 50 and 99 at 60, fall back to entry 0, while 22 stores no
    // kind and loads none.
    int expectedIndex;  // -1 none
  } cases[] = {{22, 0, -1}, {23, 6, 3}, {46, 15, 4}, {47, 6, 1},  {50, 200, 0},
               {51, 2, 2},  {60, 99, 0}, {100, 1, 1}, {101, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    RaeumeFixture f;
    TFach* ma = f.add(f.plan.Faecher(), "Ma");
    TSchluesselVerzeichnis& arten = f.keys.Unterrichtsarten();
    TStundentafel* t = readOne(f.plan.Stundentafeln(), c.v, false, [&](Encoder& e) {
      e.integer(1).raw32(raumNodeId(ma));
      if (c.v > 100) e.raw32(raumNodeId(arten[c.stored]));
      else if (c.v >= 51) e.raw32(c.stored);
      else if (c.v >= 23) e.byte(uint8_t(c.stored));
      e.rawDouble(3.5);
      // Two limits come between Soll and Differenz from 101 on; the second, 5, is Max.
      if (c.v > 100) e.rawDouble(1).rawDouble(5);
      if (c.v > 55) e.rawDouble(0.5);
      if (c.v > 61) e.rawDouble(2).str("B");
      if (c.v > 100) {
        for (int i = 0; i < 6; ++i) e.raw32(-1);
        e.boolean(true);
      }
      // From here on the fields belong to the hour table itself and come once, after all entries:
      // two links and then Stufe.
      if (c.v > 100) e.raw32(-1).raw32(-1).integer(11);
      if (c.v > 117) e.byte(3);
    });
    ASSERT_TRUE(t);
    ASSERT_EQ(t->EintragCount(), 1);
    TStundentafelEintrag* e = t->GetEintrag(0);
    EXPECT_EQ(e->GetFach(), ma);
    EXPECT_EQ(e->GetUnterrichtsart(), c.expectedIndex < 0 ? nullptr : arten[c.expectedIndex]);
    EXPECT_EQ(e->Soll, 3.5);
    EXPECT_EQ(e->Max, c.v > 100 ? 5 : 0);
    EXPECT_EQ(e->Differenz, c.v > 55 ? 0.5 : 0);
    // Without a stored factor the entry gets 1, not 0, unlike the other numbers checked here.
    EXPECT_EQ(e->Wertfaktor, c.v > 61 ? 2 : 1);
    EXPECT_EQ(e->Bemerkung, c.v > 61 ? "B" : "");
    EXPECT_EQ(e->Kennzeichen, c.v > 100);
    EXPECT_EQ(t->Stufe, c.v > 100 ? 11 : 0);
  }
}

TEST(Stundentafel, OldDurationRecordBecomesHours) {
  for (int v : {14, 15, 18, 19}) {
    SCOPED_TRACE(v);
    RaeumeFixture f;
    TEigenschaft& props = f.plan.Eigenschaft();
    TStundentafel* t = readOne(f.plan.Stundentafeln(), v, false, [&](Encoder& e) {
      e.integer(1).raw32(-1);
      // Only versions 15 to 18 store the hours as a duration of two 32-bit integers. Versions
      // before and after hold a plain double, so the gate has to be closed on both sides.
      if (v >= 15 && v <= 18) e.raw32(2).raw32(0); else e.rawDouble(2);
    });
    ASSERT_TRUE(t);
    // The expected value is calculated with the settings of this plan, because the conversion from
    // duration to hours depends on them.
    double expected = v >= 15 && v <= 18 ? zeitlib::DauerToStunden(props, TDauer{2, 0}) : 2.0;
    EXPECT_DOUBLE_EQ(t->GetEintrag(0)->Soll, expected);
  }
}

TEST(Stundentafel, LookupsAndSums) {
  RaeumeFixture f;
  TFach* ma = f.add(f.plan.Faecher(), "Ma");
  TFach* de = f.add(f.plan.Faecher(), "De");
  TStundentafel* t = f.add(f.plan.Stundentafeln(), "T");
  TSchluesselEintrag* kurs = f.keys.GetUnterrichtsartKurs();
  TSchluesselEintrag* gk = f.keys.GetUnterrichtsartGK();
  TSchluesselEintrag* lk = f.keys.GetUnterrichtsartLK();
  t->AddEintragWerte(ma, kurs, 3, 1, 1, "");
  t->AddEintragWerte(ma, gk, 4, 2, 1, "");
  t->AddEintragWerte(de, lk, 5, 0.5, 1, "");
  // A Kurs entry also answers a search for GK, and the first match wins, so index 0 comes back
  // although entry 1 names GK exactly.
  EXPECT_EQ(t->IndexOfFach(ma, gk), 0) << "the plain entry comes first and qualifies";
  EXPECT_EQ(t->IndexOfFach(de, lk), 2);
  EXPECT_EQ(t->IndexOfFach(de, gk), -1);
  EXPECT_EQ(t->GetEintragByFach(de, gk), nullptr);
  // FindEintrag compares the kind by its text and exactly, so it does reach entry 1. Empty text
  // accepts any kind and gives the first entry of the subject.
  EXPECT_EQ(t->FindEintrag(ma, "GK"), t->GetEintrag(1));
  EXPECT_EQ(t->FindEintrag(ma, ""), t->GetEintrag(0));
  EXPECT_EQ(t->FindEintrag(de, "GK"), nullptr);
  // Each entry is listed, even for a repeated subject, in the letter case of its kind: Kurs
  // unchanged, GK small, LK capital.
  EXPECT_EQ(t->GetFaecherText(), "Ma, ma, DE");
  struct Case {
    TFach* fach;
    const char* art;
    double soll, diff;
  } cases[] = {{nullptr, "", 12, 3.5}, {ma, "", 7, 3}, {nullptr, "LK", 5, 0.5}, {de, "GK", 0, 0}};
  // A null subject or an empty kind means no filter. Over all entries that is 3 + 4 + 5 = 12 hours
  // and 1 + 2 + 0.5 = 3.5 difference; for Ma alone 3 + 4 = 7 and 1 + 2 = 3.
  for (const Case& c : cases) {
    // Starting at -1 shows that both results are set even when nothing matches: De with GK must
    // give 0 and 0.
    double soll = -1, diff = -1;
    t->CalcSummen(c.fach, c.art, soll, diff);
    EXPECT_EQ(soll, c.soll);
    EXPECT_EQ(diff, c.diff);
  }
  EXPECT_TRUE(t->HasFach(de));
  // Both Ma entries go with the subject, which leaves only the LK entry of De.
  f.plan.Faecher().DeleteStammdatum(ma);
  EXPECT_EQ(t->EintragCount(), 1);
  EXPECT_EQ(t->GetFaecherText(), "DE");
}

TEST(Stundentafel, AddEintragWerteAppendsWithTheOtherFieldsAtTheirDefaults) {
  RaeumeFixture f;
  TFach* ma = f.add(f.plan.Faecher(), "Ma");
  TStundentafel* t = f.add(f.plan.Stundentafeln(), "T");
  // Subject and kind may both be null; the entry is still appended and keeps its place.
  TStundentafelEintrag* first = t->AddEintragWerte(nullptr, nullptr, 2, 0, 1, "");
  TStundentafelEintrag* e = t->AddEintragWerte(ma, f.keys.GetUnterrichtsartGK(), 3, 0.5, 1.5,
                                               "alt");
  ASSERT_EQ(t->EintragCount(), 2);
  EXPECT_EQ(t->GetEintrag(0), first);
  EXPECT_EQ(t->GetEintrag(1), e);
  EXPECT_EQ(e->GetFach(), ma);
  EXPECT_EQ(e->GetUnterrichtsart(), f.keys.GetUnterrichtsartGK());
  EXPECT_EQ(e->Soll, 3);
  EXPECT_EQ(e->Differenz, 0.5);
  EXPECT_EQ(e->Wertfaktor, 1.5);
  EXPECT_EQ(e->Bemerkung, "alt");
  EXPECT_EQ(e->Min, 0);
  EXPECT_EQ(e->Max, 0);
  EXPECT_FALSE(e->Kennzeichen);
  EXPECT_EQ(e->GetUnterrichtsform(), nullptr);
  EXPECT_EQ(e->GetLehrbereich(), nullptr);
}

TEST(Stundentafel, RoundTrip) {
  RaeumeFixture f;
  TFach* ma = f.add(f.plan.Faecher(), "Ma");
  TStundentafel* t = f.add(f.plan.Stundentafeln(), "T");
  TStundentafelEintrag* e = t->AddEintragWerte(ma, f.keys.GetUnterrichtsartGK(), 3, 1, 2, "x");
  e->Min = 1;
  e->Max = 4;
  e->Kennzeichen = true;
  // Appends to the directory and links the entry to the result. The check against index 0 after
  // loading relies on the directory being empty before this.
  e->SetLehrbereich(f.keys.Lehrbereiche().Append());
  t->Stufe = 12;
  t->Zeitdauer = 2;
  t->SetProfil(f.keys.Profile().Append());
  std::vector<uint8_t> b = writeList(f.plan.Stundentafeln());
  f.plan.Stundentafeln().FreeAll();
  readBytes(f.plan.Stundentafeln(), b, PlanFileVersion);
  TStundentafel* r = f.plan.Stundentafeln()[0];
  EXPECT_EQ(r->Stufe, 12);
  EXPECT_EQ(r->Zeitdauer, 2);
  EXPECT_EQ(r->GetProfil(), f.keys.Profile()[0]);
  TStundentafelEintrag* re = r->GetEintrag(0);
  EXPECT_EQ(re->GetUnterrichtsart(), f.keys.GetUnterrichtsartGK());
  EXPECT_EQ(re->Max, 4);
  EXPECT_EQ(re->Wertfaktor, 2);
  EXPECT_TRUE(re->Kennzeichen);
  EXPECT_EQ(re->GetLehrbereich(), f.keys.Lehrbereiche()[0]);
  // Equal bytes on the second write also cover fields that are not compared one by one.
  EXPECT_EQ(writeList(f.plan.Stundentafeln()), b);
}

TEST(Fachkombination, TextsAndSets) {
  RaeumeFixture f;
  TFach* ma = f.add(f.plan.Faecher(), "Ma");
  TFach* de = f.add(f.plan.Faecher(), "De");
  TFach* en = f.add(f.plan.Faecher(), "En");
  TFachkombination* k = f.add(f.plan.Fachkombinationen(), "K");
  // The second argument is the set the subject goes into. One subject may be in several sets, as
  // Ma is in 2 and 0.
  k->AddFach(ma, 2);
  k->AddFach(de, 1);
  k->AddFach(en, 1);
  k->AddFach(ma, 0);
  // With true the text lists set 2 in capitals and then set 1 in small letters; with false it
  // lists only set 0, unchanged.
  EXPECT_EQ(k->GetFaecherText(true), "MA, de, en");
  EXPECT_EQ(k->GetFaecherText(false), "Ma");
  EXPECT_TRUE(k->ContainsFach(de, 1));
  EXPECT_FALSE(k->ContainsFach(de, 2));
  EXPECT_TRUE(k->HasFach(en));
  // The valid sets are 0 to 2, and any higher number must be refused with an exception.
  EXPECT_THROW(k->AddFach(ma, 3), EListError);
  std::vector<uint8_t> b = writeList(f.plan.Fachkombinationen());
  f.plan.Fachkombinationen().FreeAll();
  readBytes(f.plan.Fachkombinationen(), b, PlanFileVersion);
  EXPECT_EQ(f.plan.Fachkombinationen()[0]->GetFaecherText(true), "MA, de, en");
  // The delete happens after loading, so it also checks that the links rebuilt from the stream
  // take part in the cascade.
  f.plan.Faecher().DeleteStammdatum(de);
  EXPECT_EQ(f.plan.Fachkombinationen()[0]->GetFaecherText(true), "MA, en");
}

}  // namespace

}  // namespace tessera
