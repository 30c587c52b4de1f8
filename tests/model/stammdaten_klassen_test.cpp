/*
 * Checks school classes, their students and the students' course choices: derived texts, lookups,
 * saving, loading and deletion. Each case builds its own small plan, so nothing carries over
 * between tests. Links are stored as node ids, so a record can be freed and read back while the
 * subjects, teachers and blocks it points to stay in the plan. The round trip uses the program's
 * own writer, whereas the version tests assemble the bytes by hand in the order the loader
 * expects.
 */
#include "model/stammdaten_klassen.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "stammdaten_bytes.h"

namespace tessera {

namespace {

// The records are created inside the plan, and the pointers here only give quick access to them.
// Once a test frees or deletes a record, the matching pointer must not be used again.
struct School {
  Plan plan;
  // Bound through plan, so plan has to stay declared above it: members are initialised in
  // declaration order.
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TFach* ma;
  TFach* de;
  TLehrer* lehrer;
  TStundentafel* tafel;
  TKlasse* klasse;

  School() {
    // Fills the key directories first; tests read Fachstatus entries up to index 8 and expect a
    // kind set by SetKursart to read back unchanged.
    keys.SetDefaults();
    ma = plan.Faecher().AddNew();
    ma->Kuerzel = "Ma";
    de = plan.Faecher().AddNew();
    de->Kuerzel = "De";
    lehrer = plan.Lehrer().AddNew();
    lehrer->Kuerzel = "Ber";
    tafel = plan.Stundentafeln().AddNew();
    klasse = plan.Klassen().AddNew();
    klasse->Kuerzel = "Q1";
  }

  // The default number -1 is the same value that ClearKurs leaves behind, so a choice made without
  // a number counts as unassigned.
  TKurswahl* choose(TSchueler* s, TFach* f, int kind, int nummer = -1) {
    TKurswahl* c = s->Kurswahlen.AddNew();
    c->SetFach(f);
    c->SetKursart(kind);
    c->Kursnummer = nummer;
    return c;
  }
};

// Takes the base type, so one helper serves classes, blocks, teachers, subjects and key entries.
// The node must still be alive when it is called.
int32_t klassenNodeId(const TNode* n) { return n->ID(); }

TEST(Klasse, BlockinformationenByCourseMode) {
  School s;
  for (int i = 0; i < 25; ++i) s.klasse->Schueler.AddNew();
  // Three blocks of kind 1, two of kind 2 and one of kind 0. In mode 2 the text reports kind 2 as
  // LK and kind 1 as GK, while BlockCount adds up all kinds: 3 + 2 + 1 = 6.
  for (int i = 0; i < 3; ++i) s.plan.Blockliste().AddNew(s.klasse, 1);
  for (int i = 0; i < 2; ++i) s.plan.Blockliste().AddNew(s.klasse, 2);
  s.plan.Blockliste().AddNew(s.klasse, 0);
  s.klasse->Kursmodus = 2;
  EXPECT_EQ(s.klasse->GetBlockinformationen(), "Schüler: 25 - Anzahl der Blöcke: 2 LK und 3 GK");
  EXPECT_EQ(s.klasse->GetBlockmodus(), 2);
  EXPECT_EQ(s.klasse->BlockCount(), 6);
  // The blocks stay as they are, but outside mode 2 the text counts just those of kind 0, hence 1.
  s.klasse->Kursmodus = 1;
  EXPECT_EQ(s.klasse->GetBlockinformationen(), "Schüler: 25 - Anzahl der Blöcke: 1");
  EXPECT_EQ(s.klasse->GetBlockmodus(), 0);
}

TEST(Klasse, OberstufeAndEmptyStudentList) {
  School s;
  // Both bounds are inclusive: 11 and 13 belong to the upper grades, while their outer neighbours
  // 10 and 14 do not.
  for (auto [stufe, ober] : {std::pair{10, false}, {11, true}, {13, true}, {14, false}}) {
    s.klasse->SetStufe(static_cast<uint8_t>(stufe));
    EXPECT_EQ(s.klasse->IsOberstufe(), ober) << stufe;
  }
  EXPECT_TRUE(s.klasse->IsSchuelerlisteLeer());
  s.klasse->Schueler.AddNew();
  EXPECT_FALSE(s.klasse->IsSchuelerlisteLeer());
}

TEST(Klasse, BlockInfoColourByPosition) {
  TBlockInfos infos;
  auto info = std::make_unique<TBlockInfo>();
  // Start 3 with Anzahl 2 covers positions 3 and 4; position 5, which is Start + Anzahl, is
  // already outside.
  info->Start = 3;
  info->Anzahl = 2;
  info->Farbe = 0x123456;
  // The list takes over ownership, so info is null after this line.
  infos.Add(std::move(info));
  struct Case {
    int32_t pos;
    int index;
  } cases[] = {{2, -1}, {3, 0}, {4, 0}, {5, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(infos.IndexOfPosition(c.pos), c.index) << c.pos;
    EXPECT_EQ(infos.GetFarbe(c.pos), c.index < 0 ? KeineFarbe : 0x123456);
  }
}

TEST(Schueler, NameFromTheSetParts) {
  School s;
  TSchueler* st = s.klasse->Schueler.AddNew();
  struct Case {
    const char* nach;
    const char* vor;
    const char* name;
  } cases[] = {{"Berg", "Anna", "Berg, Anna"}, {"", "Anna", "Anna"}, {"Berg", "", "Berg"},
               {"", "", ""}};
  // The same student is reused, so the name must follow the current parts. The comma appears only
  // when both parts are filled.
  for (const Case& c : cases) {
    st->Nachname = c.nach;
    st->Vorname = c.vor;
    EXPECT_EQ(st->GetName(), c.name);
  }
  st->Nachname = "Berg";
  st->Vorname = "Anna";
  st->IDExtern = 5;
  EXPECT_EQ(s.klasse->Schueler.FindByName("Berg, Anna"), st);
  // The search compares the composed name with case, so a lower-case spelling finds nothing.
  EXPECT_EQ(s.klasse->Schueler.FindByName("berg, anna"), nullptr);
  EXPECT_EQ(s.klasse->Schueler.FindByIDExtern(5), st);
}

TEST(Kurswahl, KursTextByKindAndNumber) {
  School s;
  TKurswahl* c = s.choose(s.klasse->Schueler.AddNew(), s.ma, 0);
  // Kind 2 turns the subject's Kuerzel to upper case, kind 1 to lower case, and kind 0 leaves it
  // as entered. The number is appended only when positive: 3 gives "MA3", while 0 and -1 add
  // nothing.
  struct Case {
    int kind;
    int32_t nummer;
    const char* text;
  } cases[] = {{2, 3, "MA3"}, {1, 3, "ma3"}, {0, 3, "Ma3"}, {2, 0, "MA"}, {1, -1, "ma"}};
  for (const Case& k : cases) {
    c->SetKursart(k.kind);
    c->Kursnummer = k.nummer;
    EXPECT_EQ(c->GetKursart(), k.kind);
    EXPECT_EQ(c->GetKursText(), k.text);
  }
  c->SetFach(nullptr);
  EXPECT_EQ(c->GetKursText(), "");
  // An unknown kind clears the entry set before instead of keeping it. GetKursart then returns 0,
  // so 0 alone does not tell whether an entry is set; GetUnterrichtsart does.
  c->SetKursart(99);
  EXPECT_EQ(c->GetUnterrichtsart(), nullptr);
  EXPECT_EQ(c->GetKursart(), 0);
}

TEST(Kurswahl, ClearKursAndSearches) {
  School s;
  TSchueler* st = s.klasse->Schueler.AddNew();
  TKurswahl* gk = s.choose(st, s.ma, 1, 2);
  TKurswahl* lk = s.choose(st, s.ma, 2);
  // Both choices are for the same subject, so the search by subject alone returns the first one
  // added; the kind is needed to reach the second.
  EXPECT_EQ(st->Kurswahlen.FindByFach(s.ma), gk);
  EXPECT_EQ(st->Kurswahlen.FindByFachKursart(s.ma, 2), lk);
  EXPECT_EQ(st->Kurswahlen.FindByFachKursart(s.de, 2), nullptr);
  // Clearing resets the number from 2 to -1 and drops the assigned node, but the choice stays with
  // its student and so still reaches the class.
  gk->ClearKurs();
  EXPECT_EQ(gk->Kursnummer, -1);
  EXPECT_EQ(gk->GetVeranstaltungNode(), nullptr);
  EXPECT_EQ(gk->GetKlasse(), s.klasse);
}

// A class with two students, their choices and every link set, written and read back.
TEST(Klasse, RoundTripKeepsStudentsChoicesAndLinks) {
  School s;
  // With a UVID of -1 the assignment node would be dropped on the way through the file, and the
  // check of GetVeranstaltungID below would fail.
  s.plan.Eigenschaft().UVID = 4;
  TKlasse* k = s.klasse;
  k->Merkmale = "M";
  k->SchulNr = "S1";
  k->Kursmodus = 2;
  k->Schuelerzahl = 9;
  k->Flags = 3;
  k->Stufe = 12;
  k->Zeitrahmen = {1, 2, 3, 4, 5, 6};
  k->SetLehrer1(s.lehrer);
  k->SetStundentafel(s.tafel);
  // The class links to itself. After loading, the link must lead to the new object and not to the
  // freed one, which works only if it is resolved by id.
  k->SetIntegrKlasse(k);
  k->SetKursMerkmal(s.keys.Unterrichtsmerkmale().Append());
  auto info = std::make_unique<TBlockInfo>();
  info->Start = 2;
  info->Anzahl = 3;
  info->Farbe = 77;
  k->Blockinformationen.Add(std::move(info));
  TBlock* lk = s.plan.Blockliste().AddNew(k, 2);
  TBlock* gk = s.plan.Blockliste().AddNew(k, 1);
  TSchueler* a = k->Schueler.AddNew();
  a->Nachname = "Berg";
  a->Vorname = "Anna";
  a->ID = 3;
  a->IDExtern = 8;
  a->Zusatz = "z";
  a->Schluessel = "ok";
  a->Bemerkung = "passt";
  a->SchulNr = "n1";
  a->Wert1 = 5;
  a->Wert2 = 6;
  a->SetTutor(s.lehrer);
  a->SetStundentafel(s.tafel);
  TKurswahl* c = s.choose(a, s.ma, 2, 1);
  c->SetFachstatus(s.keys.Fachstatus()[3]);
  c->Flags = 1;
  c->Merkmale = "bili";
  c->SetFachschwerpunkt(s.keys.Fachschwerpunkte().Append());
  c->SetVeranstaltungNode(lk);  // any node: the link keeps its id
  s.choose(a, s.de, 1);
  k->Schueler.AddNew()->Nachname = "Cem";

  // Taken before FreeAll, because k and c are gone afterwards. The schwerpunkt entry itself
  // belongs to the key directory and outlives the choice.
  const int32_t classId = klassenNodeId(k);
  const TSchluesselEintrag* schwerpunkt = c->GetFachschwerpunkt();
  std::vector<uint8_t> b = writeList(s.plan.Klassen());
  // From here k, a and c are invalid. Blocks, teacher, Stundentafel and keys remain in the plan,
  // so the loaded links can be compared with them directly.
  s.plan.Klassen().FreeAll();
  readBytes(s.plan.Klassen(), b, PlanFileVersion);
  ASSERT_EQ(s.plan.Klassen().Count(), 1);
  TKlasse* r = s.plan.Klassen()[0];
  EXPECT_EQ(klassenNodeId(r), classId);
  EXPECT_EQ(r->Kuerzel, "Q1");
  EXPECT_EQ(r->Merkmale, "M");
  EXPECT_EQ(r->SchulNr, "S1");
  EXPECT_EQ(r->Kursmodus, 2);
  EXPECT_EQ(r->Schuelerzahl, 9);
  EXPECT_EQ(r->Flags, 3);
  EXPECT_EQ(r->Stufe, 12);
  EXPECT_EQ(r->Zeitrahmen, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(r->GetBloecke(2).GetID(0), klassenNodeId(lk));
  EXPECT_EQ(r->GetBloecke(1).GetID(0), klassenNodeId(gk));
  EXPECT_EQ(r->GetBloecke(0).Count(), 0);
  EXPECT_EQ(r->GetIntegrKlasse(), r);
  ASSERT_EQ(r->Blockinformationen.Count(), 1);
  EXPECT_EQ(r->Blockinformationen[0]->Anzahl, 3);
  EXPECT_EQ(r->Blockinformationen[0]->Farbe, 77);
  // The mark is set for files up to version 57, as the version test below shows, so a freshly
  // written file must not carry it.
  EXPECT_FALSE(r->HatAltenKursmodus());
  ASSERT_EQ(r->Schueler.Count(), 2);
  TSchueler* ra = r->Schueler[0];
  EXPECT_EQ(ra->GetKlasse(), r);
  EXPECT_EQ(ra->GetName(), "Berg, Anna");
  EXPECT_EQ(ra->ID, 3);
  EXPECT_EQ(ra->IDExtern, 8);
  EXPECT_EQ(ra->Zusatz, "z");
  EXPECT_EQ(ra->Schluessel, "ok");
  EXPECT_EQ(ra->Bemerkung, "passt");
  EXPECT_EQ(ra->SchulNr, "n1");
  EXPECT_EQ(ra->Wert1, 5);
  EXPECT_EQ(ra->Wert2, 6);
  ASSERT_EQ(ra->Kurswahlen.Count(), 2);
  TKurswahl* rc = ra->Kurswahlen[0];
  EXPECT_EQ(rc->GetSchueler(), ra);
  EXPECT_EQ(rc->Kursnummer, 1);
  EXPECT_EQ(rc->Flags, 1);
  EXPECT_EQ(rc->Merkmale, "bili");
  EXPECT_EQ(rc->GetVeranstaltungID(), klassenNodeId(lk));
  EXPECT_EQ(rc->GetFachschwerpunkt(), schwerpunkt);
  EXPECT_EQ(rc->GetFachstatus(), s.keys.Fachstatus()[3]);
  EXPECT_EQ(rc->GetKursart(), 2);
  EXPECT_EQ(ra->GetTutor(), s.lehrer);
  EXPECT_EQ(ra->GetStundentafel(), s.tafel);
  EXPECT_EQ(r->GetLehrer1(), s.lehrer);
  EXPECT_EQ(r->GetKursMerkmal(), s.keys.Unterrichtsmerkmale()[0]);
  EXPECT_EQ(r->Schueler[1]->Nachname, "Cem");
  // Also catches stored values without a check of their own, such as the Start of the block info
  // or the second choice.
  EXPECT_EQ(writeList(s.plan.Klassen()), b) << "a second save writes the same bytes";
}

// Every version gate of the class, its students and their choices, read at v and v + 1.
class KlasseGates : public ::testing::TestWithParam<int> {};

// Builds one class record as version v would store it, loads it, and expects each field absent
// from that version to have its default.
TEST_P(KlasseGates, ReadsTheFieldsTheVersionStores) {
  const int v = GetParam();
  School s;
  s.plan.Eigenschaft().UVID = 4;
  TSchluesselVerzeichnis& status = s.keys.Fachstatus();
  TSchluesselVerzeichnis& arten = s.keys.Unterrichtsarten();
  TBlock* block = s.plan.Blockliste().AddNew(nullptr, 0);
  // Ids of records that live in this plan, so the links written by hand find a target when the
  // class is loaded.
  const int32_t L = klassenNodeId(s.lehrer), T = klassenNodeId(s.tafel), M = klassenNodeId(s.ma), B = klassenNodeId(block);

  // Order, width and version conditions must match the loader exactly. A gate changed there has to
  // be changed here too, or all later fields shift.
  Encoder e;
  e.integer(1);
  bytes::planStammdatum(e, v, 500, 4, "11a");
  if (v > 50) e.str("Merk");
  if (v > 66) e.str("SN");
  e.byte(1);                                           // Kursmodus
  bytes::linkSet(e, {B});                              // plain blocks
  bytes::linkSet(e, {});                               // LK
  bytes::linkSet(e, {});                               // GK
  e.integer(1);                                        // one student
  {
    e.integer(12).str("Berg").str("Anna");
    if (v > 10) e.str("Zus");
    e.integer(1);                                      // one choice
    e.raw32(M);
    // The status has four stored forms: a node id above 100, a 32-bit index from 51 to 100, a
    // one-byte index from 47 to 50, and from 5 to 46 a byte in an older numbering that the loader
    // has to translate. Version 4 stores nothing.
    if (v > 100) e.raw32(klassenNodeId(status[2]));
    else if (v >= 51) e.raw32(2);
    else if (v >= 47) e.byte(2);
    else if (v >= 5) e.byte(3);                        // old code 3 = index 8
    e.raw32(4);
    // The kind is a one-byte index up to 115 and a node id from 116 on; both forms mean entry 2
    // here.
    if (v < 116) e.byte(2); else e.raw32(klassenNodeId(arten[2]));
    if (v > 5) e.raw32(B);
    if (v > 17) e.byte(1);
    // The entry is appended while the stream is built, so it already exists in the directory when
    // the loader looks up its id.
    if (v > 106) e.raw32(klassenNodeId(s.keys.Fachschwerpunkte().Append())).str("Merkmal");
    if (v > 15) e.integer(3).raw32(T);
    if (v > 17) e.integer(4);
    if (v > 23) e.str("Key").str("Text2");
    if (v > 66) e.str("Nr");
    if (v > 103) e.raw32(L);
    if (v > 118) e.integer(99);
  }
  e.raw32(L).raw32(-1).raw32(-1).raw32(-1);
  if (v > 9) e.raw32(-1);
  e.raw32(-1).raw32(T);
  e.integer(0);                                        // block infos
  if (v > 12) e.integer(21);
  if (v > 5) e.byte(1);
  for (int i = 0; i < 6; ++i) e.raw32(i + 10);
  if (v > 21) e.byte(12);
  if (v > 100) e.raw32(-1).raw32(-1).raw32(-1).raw32(-1).raw32(-1);
  if (v > 120) e.raw32(-1);
  // A field read too wide, too narrow or not at all moves the reading position, and this value
  // then no longer comes out right.
  e.raw32(0x7777);                                     // a sentinel after the record

  TMemoryStream stream = std::move(e).stream();
  TReader reader(stream);
  s.plan.Klassen().LoadFromReader(reader, v);
  EXPECT_EQ(rawio::ReadInt32(reader), 0x7777) << "every stored byte was read";

  TKlasse* k = s.plan.Klassen().FindByKuerzel("11a", true);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->Merkmale, v > 50 ? "Merk" : "");
  EXPECT_EQ(k->SchulNr, v > 66 ? "SN" : "");
  EXPECT_EQ(k->Schuelerzahl, v > 12 ? 21 : 0);
  EXPECT_EQ(k->Flags, v > 5 ? 1 : 0);
  // For 6 to 21 the grade is derived from the flag byte 1, giving 11; from 22 on the stored 12 is
  // used. Before 6 there is neither, so it stays 0.
  EXPECT_EQ(k->Stufe, v > 21 ? 12 : (v > 5 ? 11 : 0)) << "before 22 the flag means grade 11";
  EXPECT_EQ(k->Zeitrahmen[5], 15);
  EXPECT_EQ(k->GetLehrer1(), s.lehrer);
  EXPECT_EQ(k->GetStundentafel(), s.tafel);
  EXPECT_EQ(k->HatAltenKursmodus(), v <= 57);
  ASSERT_EQ(k->Schueler.Count(), 1);
  TSchueler* st = k->Schueler[0];
  EXPECT_EQ(st->ID, 12);
  // At 67 and 68 the stream holds both "Zus" and "Nr", yet the loader still moves "Zus" to SchulNr
  // and leaves Zusatz empty. From 69 on each text keeps its own field.
  EXPECT_EQ(st->Zusatz, v > 10 && v >= 69 ? "Zus" : "");
  EXPECT_EQ(st->SchulNr, v >= 69 ? "Nr" : (v > 10 ? "Zus" : "")) << "older files kept it in Zusatz";
  EXPECT_EQ(st->Wert1, v > 15 ? 3 : 0);
  EXPECT_EQ(st->GetStundentafel(), v > 15 ? s.tafel : nullptr);
  // Defaults differ between fields: a missing Wert2 or IDExtern is -1, while a missing Wert1 is 0.
  EXPECT_EQ(st->Wert2, v > 17 ? 4 : -1);
  EXPECT_EQ(st->Schluessel, v > 23 ? "Key" : "");
  EXPECT_EQ(st->Bemerkung, v > 23 ? "Text2" : "");
  EXPECT_EQ(st->GetTutor(), v > 103 ? s.lehrer : nullptr);
  EXPECT_EQ(st->IDExtern, v > 118 ? 99 : -1);
  ASSERT_EQ(st->Kurswahlen.Count(), 1);
  TKurswahl* c = st->Kurswahlen[0];
  EXPECT_EQ(c->GetFach(), s.ma);
  // The old byte 3 becomes index 8 up to version 46; from 47 on entry 2 is stored directly, so 46
  // and 47 give different entries.
  TSchluesselEintrag* expectedStatus = v >= 47 ? status[2] : (v >= 5 ? status[8] : nullptr);
  EXPECT_EQ(c->GetFachstatus(), expectedStatus);
  EXPECT_EQ(c->Kursnummer, 4);
  EXPECT_EQ(c->GetKursart(), 2);
  EXPECT_EQ(c->GetVeranstaltungID(), v > 5 ? B : NoNodeID);
  EXPECT_EQ(c->Flags, v > 17 ? 1 : 0);
  EXPECT_EQ(c->Merkmale, v > 106 ? "Merkmal" : "");
  EXPECT_EQ(c->GetFachschwerpunkt() != nullptr, v > 106);
}

// Each gate is represented by the last version before it and the first one after it, for example
// 115 and 116 for the kind. A new gate in the loader needs its own pair here.
INSTANTIATE_TEST_SUITE_P(Versions, KlasseGates,
                         ::testing::Values(4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 17, 18, 21, 22,
                                           23, 24, 46, 47, 50, 51, 57, 58, 66, 67, 68, 69, 100,
                                           101, 103, 104, 106, 107, 113, 114, 115, 116, 118,
                                           119, 120, 121, 124));

TEST(Kurswahl, FirstStatusMeansNoneBefore114) {
  for (int v : {113, 114}) {
    School s;
    TSchueler* st = s.klasse->Schueler.AddNew();
    Encoder e;
    // The layout is the same for versions 107 to 115, so identical bytes serve both runs and only
    // the meaning of the first status entry differs.
    e.raw32(klassenNodeId(s.ma)).raw32(klassenNodeId(s.keys.Fachstatus()[0])).raw32(-1);
    e.byte(0).raw32(-1).byte(0).raw32(-1).str("");
    TMemoryStream stream = std::move(e).stream();
    TReader r(stream);
    // The choice is built on the student but not added to its list, so its loader can be run
    // alone, without a count or student fields in the stream.
    TKurswahl c(*st);
    c.LoadFromReader(r, v);
    EXPECT_EQ(c.GetFachstatus(), v < 114 ? nullptr : s.keys.Fachstatus()[0]) << v;
  }
}

TEST(Kurswahl, OldIndexOutsideTheDirectoryLeavesTheFieldEmpty) {
  School s;
  TSchueler* st = s.klasse->Schueler.AddNew();
  Encoder e;
  // In version 60 status and kind are still stored as indexes. 500 and 200 lie beyond their
  // directories and must yield no entry rather than an access out of range.
  e.raw32(klassenNodeId(s.ma)).raw32(500).raw32(1).byte(200).raw32(-1).byte(0);
  TMemoryStream stream = std::move(e).stream();
  TReader r(stream);
  TKurswahl c(*st);
  c.LoadFromReader(r, 60);
  EXPECT_EQ(c.GetFachstatus(), nullptr);
  EXPECT_EQ(c.GetUnterrichtsart(), nullptr);
}

// Course assignments are kept only in plans matched with the state database.
TEST(Kurswahl, AssignmentDroppedWithoutStateDatabasePlan) {
  // Only -1 drops the assignment. 0 keeps it just as 17 does, so the condition must not become a
  // test for a positive number.
  for (int32_t uvid : {-1, 0, 17}) {
    School s;
    s.plan.Eigenschaft().UVID = uvid;
    TSchueler* st = s.klasse->Schueler.AddNew();
    TKurswahl* c = s.choose(st, s.ma, 1, 2);
    c->SetVeranstaltungNode(s.tafel);
    std::vector<uint8_t> b = writeList(s.plan.Klassen());
    s.plan.Klassen().FreeAll();
    readBytes(s.plan.Klassen(), b, PlanFileVersion);
    TKurswahl* r = s.plan.Klassen()[0]->Schueler[0]->Kurswahlen[0];
    EXPECT_EQ(r->GetVeranstaltungNode(), uvid == -1 ? nullptr : s.tafel) << uvid;
    // The course number survives in all three cases; just the link to the node depends on UVID.
    EXPECT_EQ(r->Kursnummer, 2);
  }
}

TEST(Klasse, StudentCountBeyondTheStreamIsRefusedBeforeAllocation) {
  School s;
  Encoder e;
  e.integer(1);
  // Everything in front of the student count has to be complete and well formed, otherwise loading
  // could stop earlier and the test would pass for another reason.
  bytes::planStammdatum(e, 124, 900, 1, "x").str("").str("").byte(0);
  bytes::linkSet(e, {});
  bytes::linkSet(e, {});
  bytes::linkSet(e, {});
  // Nothing follows this count, so the loader has to compare it with what the stream can still
  // hold before reserving room for two billion students.
  e.integer(2000000000);
  TMemoryStream stream = std::move(e).stream();
  TReader r(stream);
  EXPECT_THROW(s.plan.Klassen().LoadFromReader(r, 124), EReadError);
}

// Deleting a subject removes every choice of it; a deleted teacher leaves no tutor behind.
TEST(Klasse, CascadingDeleteOfSubjectTeacherAndClass) {
  School s;
  TSchueler* a = s.klasse->Schueler.AddNew();
  TSchueler* b = s.klasse->Schueler.AddNew();
  s.choose(a, s.ma, 2);
  s.choose(a, s.de, 1);
  s.choose(b, s.ma, 1);
  a->SetTutor(s.lehrer);
  s.klasse->SetLehrer1(s.lehrer);
  // Gives the subject a second kind of user, so its deletion must also empty the Stundentafel and
  // not just the students' choices.
  s.tafel->AddEintragWerte(s.ma, nullptr, 4, 0, 1, "");

  // s.ma is invalid afterwards. Student a keeps the choice of the other subject, while b loses the
  // only one it had.
  s.plan.Faecher().DeleteStammdatum(s.ma);
  ASSERT_EQ(a->Kurswahlen.Count(), 1);
  EXPECT_EQ(a->Kurswahlen[0]->GetFach(), s.de);
  EXPECT_EQ(b->Kurswahlen.Count(), 0);
  EXPECT_EQ(s.tafel->EintragCount(), 0);

  s.plan.Lehrer().DeleteStammdatum(s.lehrer);
  EXPECT_EQ(a->GetTutor(), nullptr);
  EXPECT_EQ(s.klasse->GetLehrer1(), nullptr);

  // Created just before the class is deleted, to show that a block outlives its class and merely
  // loses the link to it.
  TBlock* block = s.plan.Blockliste().AddNew(s.klasse, 0);
  s.plan.Klassen().DeleteStammdatum(s.klasse);
  EXPECT_EQ(s.plan.Klassen().Count(), 0);
  EXPECT_EQ(block->GetKlasse(), nullptr);
  // Student a still had a choice of this subject when the class was deleted. A link count of zero
  // shows that the choice was removed as well and left no link in the net.
  EXPECT_EQ(s.plan.Net().LinkCountTo(klassenNodeId(s.de)), 0u) << "the students' choices went with them";
}

}  // namespace

}  // namespace tessera
