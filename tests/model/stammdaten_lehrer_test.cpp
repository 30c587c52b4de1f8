/*
 * Exercises the teachers of a plan: their hours account, display names, links to subjects and
 * departments, cascading deletes, and the binary stream at many file versions. Staff supplies a
 * Plan; keys are added before teachers wherever a default account entry is wanted, because that
 * entry is made when the teacher is added. The stream tests write bytes by hand in the order the
 * reader takes them, load them at one version and then read a marker integer, so a field read too
 * long or too short is noticed even if its value looks right.
 */
#include "model/stammdaten_lehrer.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "stammdaten_bytes.h"

namespace tessera {

namespace {

// The parameter type picks the node's ID(), the number by which links in the stream refer to their
// target.
int32_t lehrerNodeId(const TNode* n) { return n->ID(); }

struct Staff {
  Plan plan;
  // Refers to the list inside plan, so plan has to stay declared above it: members are initialised
  // in declaration order.
  TStammdatenListe<TLehrerSchluessel>& keys = plan.LehrerSchluessel();

  TLehrerSchluessel* key(const std::string& k, int typ, double faktor = 0) {
    TLehrerSchluessel* s = keys.AddNew();
    s->Kuerzel = k;
    s->Typ = typ;
    s->Faktor = faktor;
    return s;
  }
  // If a compulsory-hours key exists by now, the new teacher already owns one account entry. Tests
  // that need an exact account call ClearSollEintraege first.
  TLehrer* teacher() {
    TLehrer* l = plan.Lehrer().AddNew();
    l->Kuerzel = "Ber";
    return l;
  }
};

TEST(Lehrer, NewTeacherGetsTheCompulsoryHoursEntry) {
  Staff s;
  EXPECT_EQ(s.teacher()->SollEintragCount(), 0) << "no keys, no entry";
  CreateStandardLehrerSchluessel(s.keys);
  ASSERT_EQ(s.keys.Count(), 4);
  EXPECT_EQ(s.keys[1]->Langname, "Soll-Stunden");
  EXPECT_EQ(s.keys[3]->GetTypKuerzel(), "=");
  TLehrer* l = s.teacher();
  // The 24 hours below come from a fresh plan's options; the entry is booked on the first of the
  // standard keys.
  ASSERT_EQ(l->SollEintragCount(), 1);
  EXPECT_EQ(l->GetSollEintrag(0)->GetSchluessel(), s.keys[0]);
  EXPECT_EQ(l->GetSollEintrag(0)->Stunden, 24);
  // The option is text with a decimal comma. Empty or non-numeric text gives 0 hours, but the
  // entry is still created.
  for (auto [option, hours] : {std::pair{"25,5", 25.5}, {"", 0.0}, {"viel", 0.0}}) {
    s.plan.Optionen.StandardPflichtstunden = option;
    // The option is read when a teacher is added, so each pass needs a new one; earlier teachers
    // are no use for this check.
    EXPECT_EQ(s.teacher()->GetSollEintrag(0)->Stunden, hours) << option;
  }
}

// The walk adds the start entry and "+" entries, subtracts "-" entries and ends after the
// first "S", "K" or "A" entry.
TEST(Lehrer, CalcSollWalksTheAccount) {
  Staff s;
  TLehrerSchluessel* P = s.key("P", 1);
  TLehrerSchluessel* plus = s.key("+", 2);
  TLehrerSchluessel* minus = s.key("-", 3);
  TLehrerSchluessel* S = s.key("S", 5);
  TLehrerSchluessel* I = s.key("I", 6);
  struct Entry {
    TLehrerSchluessel* key;
    double hours;
  };
  struct Case {
    std::vector<Entry> account;
    int start;  // -1: from the compulsory-hours entry
    double soll;
  } cases[] = {
      {{{P, 25}, {plus, 2}, {minus, 1}, {S, 0}, {plus, 5}}, -1, 26},
      {{{P, 25}, {plus, 2}, {minus, 1}, {S, 0}, {plus, 5}}, 2, -1},
      {{{P, 20}, {I, 7}, {plus, 1}}, 0, 21},
      // A start entry of type S is the account's own figure: added, and the walk ends.
      {{{S, 10}, {plus, 2}}, 0, 10},
      {{{plus, 3}, {plus, 2}}, -1, 0},
      {{}, -1, 0},
  };
  for (const Case& c : cases) {
    TLehrer* l = s.teacher();
    // Drops the default entry made from P; otherwise the indices in Case::start would be off by
    // one.
    l->ClearSollEintraege();
    for (const Entry& e : c.account) l->AddSoll(e.key, "", e.hours);
    // A null start makes CalcSoll look for the compulsory-hours entry itself.
    const TLehrerSollEintrag* start = c.start < 0 ? nullptr : l->GetSollEintrag(c.start);
    EXPECT_EQ(l->CalcSoll(start), c.soll);
  }
  TLehrer* other = s.teacher();
  TLehrer* l = s.teacher();
  l->ClearSollEintraege();
  l->AddSoll(P, "", 3);
  // The foreign start yields 0, neither its own 9 hours nor the 3 hours in this teacher's account.
  EXPECT_EQ(l->CalcSoll(other->AddSoll(P, "", 9)), 0) << "an entry of another teacher";
}

TEST(Lehrer, SollStundenOfFactorKeysAndAccounts) {
  Staff s;
  TLehrerSchluessel* P = s.key("P", 1);
  TLehrerSchluessel* K = s.key("K", 7, 0.5);
  TLehrerSchluessel* K0 = s.key("K0", 7, 0);
  TLehrer* l = s.teacher();
  l->ClearSollEintraege();
  l->AddSoll(P, "", 24);
  TLehrerSollEintrag* k = l->AddSoll(K, "", 3);
  TLehrerSollEintrag* k0 = l->AddSoll(K0, "", 3);
  // A key with a factor takes its share of the compulsory hours, 24 * 0.5 = 12, and the 3 hours
  // booked on the entry are ignored. With factor 0 the booked 3 hours count instead.
  EXPECT_EQ(l->CalcSollStunden(k), 12);
  EXPECT_EQ(l->CalcSollStunden(k0), 3);
  EXPECT_EQ(l->CalcSollStunden(nullptr), 0);
  // Removes the P entry, so the K entry moves up to index 0. Its factor then has nothing to
  // multiply and the booked hours are used.
  l->DeleteSollEintrag(0);
  EXPECT_EQ(l->CalcSollStunden(l->GetSollEintrag(0)), 3) << "no compulsory entry: own hours";

  TFach* ma = s.plan.Faecher().AddNew();
  TLehrer* t = s.teacher();
  t->ClearSollEintraege();
  t->AddSoll(P, "", 20);
  TLehrerSollEintrag* konto = t->AddSoll(K, "Mathe", 4);
  // A subject without an account key of its own falls back to the compulsory-hours entry.
  EXPECT_EQ(t->GetSollKonto(ma), t->GetSollEintrag(0));
  ma->SetSollKonto(K);
  EXPECT_EQ(t->GetSollKonto(ma), konto);
  // K0 is a valid key, but this teacher has no entry on it. The index is then -1, with no fallback
  // to the compulsory hours.
  ma->SetSollKonto(K0);
  EXPECT_EQ(t->IndexOfSollKonto(ma), -1);
}

TEST(Lehrer, FindSchluesselByTypTakesTheLast) {
  Staff s;
  s.key("P1", 1);
  TLehrerSchluessel* p2 = s.key("P2", 1);
  TLehrer* l = s.teacher();
  // The search compares the key's type, not its Kuerzel, so "P" finds P2, the later of the two.
  EXPECT_EQ(l->FindSchluesselByTyp("P"), p2);
  EXPECT_EQ(l->FindSchluesselByTyp("S"), nullptr);
  // Letter case does not matter here, and empty text gives type 0.
  EXPECT_EQ(TLehrerSchluessel::TypFromKuerzel("k"), 7);
  EXPECT_EQ(TLehrerSchluessel::TypFromKuerzel(""), 0);
  // The default entry was booked on P1, the first key of the type, although FindSchluesselByTyp
  // answers with the last. The two rules must not be mixed up.
  EXPECT_EQ(l->FindSollEintragByKuerzel("P1"), l->GetSollEintrag(0));
  // The entry's ID is a plain number that can be assigned, independent of its position in the
  // account.
  l->GetSollEintrag(0)->ID = 9;
  EXPECT_EQ(l->SollEintragByID(9), l->GetSollEintrag(0));
  EXPECT_EQ(l->FindSollEintragByID(8), nullptr);
}

TEST(Lehrer, NamesByTheOptions) {
  Staff s;
  TLehrer* l = s.teacher();
  l->Nachname = "Berg";
  l->Vorname = "Anna";
  l->Titel = "Dr.";
  l->Geschlecht = 2;
  struct Case {
    int art;
    bool titel, anrede;
    const char* lang;
  } cases[] = {{0, false, false, "Berg, Anna"}, {1, true, true, "Frau Dr. Berg, A."},
               {3, true, false, "Dr. Anna Berg"}, {4, false, false, "A. Berg"},
               {2, false, true, "Frau Berg"},     {9, false, false, "Berg"}};
  for (const Case& c : cases) {
    s.plan.Optionen.LehrerLangnameArt = c.art;
    s.plan.Optionen.LehrerLangnameTitel = c.titel;
    s.plan.Optionen.LehrerLangnameAnrede = c.anrede;
    EXPECT_EQ(l->GetLangname(), c.lang) << c.art;
  }
  // GetName ignores the options: kind 9 is still set from the last case, yet the first name
  // appears.
  EXPECT_EQ(l->GetName(), "Berg, Anna");
  l->Vorname = "";
  // With no first name, neither a comma nor the dot of an initial may be left behind.
  for (int art : {0, 1, 3, 4}) {
    s.plan.Optionen.LehrerLangnameArt = art;
    EXPECT_EQ(l->GetLangname(), "Berg");
  }
  l->Nachname = "";
  // Without a surname both texts fall back to the Kuerzel.
  EXPECT_EQ(l->GetName(), "Ber");
  EXPECT_EQ(l->GetBezeichnung(), "Ber");
}

TEST(Lehrer, SubjectsAndDepartments) {
  Staff s;
  TLehrer* l = s.teacher();
  TFach* ma = s.plan.Faecher().AddNew();
  ma->Kuerzel = "Ma";
  TFach* de = s.plan.Faecher().AddNew();
  de->Kuerzel = "De";
  TAbteilung* a = s.plan.Abteilungen().AddNew();
  a->Kuerzel = "A";
  l->AddFach(ma);
  // Inserting at 0 puts De before Ma, and the third argument becomes the Wert of the subject
  // entry.
  l->InsertFach(0, de, 3);
  EXPECT_EQ(l->GetFaecherText(), "De, Ma");
  EXPECT_EQ(l->FindFach(de)->Wert, 3);
  l->AddAbteilung(a);
  EXPECT_TRUE(l->HasAbteilung(a));
  EXPECT_EQ(l->GetAbteilungenText(), "A");
  // Deleting a subject from the plan also removes it from the teacher's own list, so no entry is
  // left pointing to it.
  s.plan.Faecher().DeleteStammdatum(de);
  EXPECT_EQ(l->GetFaecherText(), "Ma");
  s.plan.Abteilungen().DeleteStammdatum(a);
  EXPECT_EQ(l->AbteilungCount(), 0);
}

// Deleting a key drops the entries booked on it; deleting an area the supervisions there.
TEST(Lehrer, CascadingDeleteOfKeyAreaAndTeacher) {
  Staff s;
  TLehrerSchluessel* P = s.key("P", 1);
  TLehrerSchluessel* plus = s.key("+", 2);
  TLehrer* l = s.teacher();
  // Two entries on the same key check that the delete removes both, not just the first match. The
  // default entry on P sits at index 0 and must survive.
  l->AddSoll(plus, "", 2);
  l->AddSoll(plus, "", 3);
  TBereich* hof = s.plan.Bereiche().AddNew();
  TBereich* halle = s.plan.Bereiche().AddNew();
  l->Termine.Append()->SetBereich(hof);
  l->Termine.Append()->SetBereich(halle);
  s.plan.LehrerSchluessel().DeleteStammdatum(plus);
  ASSERT_EQ(l->SollEintragCount(), 1);
  EXPECT_EQ(l->GetSollEintrag(0)->GetSchluessel(), P);
  s.plan.Bereiche().DeleteStammdatum(hof);
  ASSERT_EQ(l->TerminCount(), 1);
  EXPECT_EQ(l->GetTermin(0)->GetBereich(), halle);

  TKlasse* k = s.plan.Klassen().AddNew();
  k->SetLehrer2(l);
  TRaum* r = s.plan.Raeume().AddNew();
  r->SetBetreuer(l);
  // The ID is fetched before the delete because the teacher cannot be asked for it afterwards. It
  // then shows that the net holds no links to the removed node.
  int32_t lid = lehrerNodeId(l);
  s.plan.Lehrer().DeleteStammdatum(l);
  EXPECT_EQ(k->GetLehrer2(), nullptr);
  EXPECT_EQ(r->GetBetreuer(), nullptr);
  EXPECT_EQ(s.plan.Net().LinkCountTo(lid), 0u);
}

TEST(Lehrer, RoundTripOfEveryField) {
  Staff s;
  s.plan.SchluesselVerzeichnisse().SetDefaults();
  TLehrerSchluessel* P = s.key("P", 1);
  TLehrer* l = s.teacher();
  l->ClearSollEintraege();
  l->Nachname = "Berg";
  l->Vorname = "Anna";
  l->Titel = "Dr.";
  l->Geschlecht = 2;
  l->Kategorie = 3;
  l->SchulNr = "77";
  l->Zeitrahmen = {1, 2, 3, 4, 5, 6, 7};
  // The month arrays are indexed from 1 to 12. The offsets 10 and 20 give each array its own
  // values, so a mix-up between them would show.
  for (int m = 1; m <= 12; ++m) {
    l->Monatswerte[m] = m;
    l->Vertretungsstunden[m] = 10 + m;
    l->Ausfallstunden[m] = 20 + m;
  }
  l->Symbol = {'B', 'M', 1, 2, 3};
  TLehrerSollEintrag* e = l->AddSoll(P, "Pflicht", 25.5);
  e->ID = 4;
  e->Statistikschluessel = "st";
  e->IstImport = true;
  e->Von = 45000;
  e->SetSchulzweig(s.plan.SchluesselVerzeichnisse().Schulzweige().Append());
  TFehlzeit* f = l->Fehlzeiten.Add();
  (void)f;
  l->Termine.Append();
  std::vector<uint8_t> b = writeList(s.plan.Lehrer());
  // Only the teachers are freed. The keys and school branches stay in the plan, so the loaded
  // links must lead to the same objects, which allows the pointer comparisons below.
  s.plan.Lehrer().FreeAll();
  readBytes(s.plan.Lehrer(), b, PlanFileVersion);
  TLehrer* r = s.plan.Lehrer()[0];
  EXPECT_EQ(r->GetName(), "Berg, Anna");
  EXPECT_EQ(r->Titel, "Dr.");
  EXPECT_EQ(r->Geschlecht, 2);
  EXPECT_EQ(r->Kategorie, 3);
  EXPECT_EQ(r->SchulNr, "77");
  EXPECT_EQ(r->Zeitrahmen[6], 7);
  EXPECT_EQ(r->Monatswerte[12], 12);
  EXPECT_EQ(r->GetAusfallstunden(3), 23);
  // A month outside 1 to 12 gives 0 instead of reading past the array.
  EXPECT_EQ(r->GetAusfallstunden(13), 0);
  EXPECT_EQ(r->Symbol, (std::vector<uint8_t>{'B', 'M', 1, 2, 3}));
  ASSERT_EQ(r->SollEintragCount(), 1) << "the stored account replaces the default entry";
  TLehrerSollEintrag* re = r->GetSollEintrag(0);
  EXPECT_EQ(re->Stunden, 25.5);
  EXPECT_EQ(re->GetSchluessel(), P);
  EXPECT_EQ(re->Bemerkung, "Pflicht");
  EXPECT_EQ(re->ID, 4);
  EXPECT_TRUE(re->IstImport);
  // The test does not assign this flag, so a fresh entry already carries true.
  EXPECT_TRUE(re->IstDienststellenReduktion);
  EXPECT_EQ(re->Von, 45000);
  EXPECT_EQ(re->GetSchulzweig(), s.plan.SchluesselVerzeichnisse().Schulzweige()[0]);
  EXPECT_EQ(r->Fehlzeiten.Count(), 1);
  EXPECT_EQ(r->TerminCount(), 1);
  // Writing again must give identical bytes, which also covers stored fields that have no check of
  // their own above.
  EXPECT_EQ(writeList(s.plan.Lehrer()), b);
}

// The teacher's stream at the versions around each gate, from hand-made bytes.
class LehrerGates : public ::testing::TestWithParam<int> {};

TEST_P(LehrerGates, ReadsTheFieldsTheVersionStores) {
  const int v = GetParam();
  Staff s;
  TLehrerSchluessel* P = s.key("P", 1);
  TFach* ma = s.plan.Faecher().AddNew();
  TRaum* raum = s.plan.Raeume().AddNew();
  Encoder e;
  e.integer(1);
  bytes::planStammdatum(e, v, 900, 1, "Ber");
  if (v >= 25) e.str("Berg").str("Anna");
  if (v > 102) e.str("Dr.");
  if (v > 111) e.byte(2);
  if (v > 119) e.byte(4);
  // Up to 21 the subjects are a bare set of links; from 22 each link is followed by a value, here
  // 6.
  if (v < 22) {
    bytes::linkSet(e, {lehrerNodeId(ma)});
  } else {
    e.integer(1).raw32(lehrerNodeId(ma)).integer(6);
  }
  bytes::linkSet(e, {});                  // departments
  e.integer(1);                           // one account entry
  e.extended(23.5).raw32(lehrerNodeId(P));
  if (v > 21) e.str("stat");
  e.str("Bem");
  if (v > 100) {
    // The ID 8 comes first, then three links, where -1 means no target, and two flags, the second
    // of which is IstImport.
    e.integer(8).raw32(-1).raw32(-1).raw32(-1).boolean(false).boolean(true);
    bytes::date(e, 45000);
    bytes::date(e, 45100);
    e.raw32(-1).raw32(-1);
  }
  if (v > 79) e.raw32(-1).raw32(-1);
  e.raw32(lehrerNodeId(raum));
  for (int i = 0; i < 7; ++i) e.raw32(i);
  if (v > 5) {
    if (v > 25) e.integer(0);             // no absences
    // The monthly values have three forms: twelve from 68, eight from 27, and a single integer
    // before that. The 99 has to be read but goes into no month. The else branches belong to the
    // version tests, since each loop is the whole body of its if.
    if (v >= 68) for (int m = 1; m <= 12; ++m) e.raw32(m);
    else if (v >= 27) for (int m = 1; m <= 8; ++m) e.raw32(m);
    else e.raw32(99);
    for (int m = 1; m <= 12; ++m) e.raw32(100 + m);
    for (int m = 1; m <= 12; ++m) e.raw32(200 + m);
  }
  if (v > 6) e.integer(0);                // no own appointments
  if (v > 66) e.str("SN");
  if (v > 100) e.raw32(-1).integer(3).raw("BMx", 3);
  e.raw32(0x4242);
  TMemoryStream stream = std::move(e).stream();
  TReader r(stream);
  s.plan.Lehrer().LoadFromReader(r, v);
  EXPECT_EQ(rawio::ReadInt32(r), 0x4242) << "every stored byte was read";
  TLehrer* l = s.plan.Lehrer()[0];
  // Before 25 there was no surname field. The long name from the common part moves to Nachname,
  // and Langname is left empty.
  EXPECT_EQ(l->Nachname, v >= 25 ? "Berg" : "Lang") << "old files kept the name as long name";
  EXPECT_EQ(l->Langname, v >= 25 ? "Lang" : "");
  EXPECT_EQ(l->Vorname, v >= 25 ? "Anna" : "");
  EXPECT_EQ(l->Titel, v > 102 ? "Dr." : "");
  EXPECT_EQ(l->Geschlecht, v > 111 ? 2 : 0);
  EXPECT_EQ(l->Kategorie, v > 119 ? 4 : 0);
  ASSERT_EQ(l->FachCount(), 1);
  EXPECT_EQ(l->GetFach(0), ma);
  EXPECT_EQ(l->GetFachEintrag(0)->Wert, v < 22 ? 0 : 6);
  ASSERT_EQ(l->SollEintragCount(), 1);
  TLehrerSollEintrag* se = l->GetSollEintrag(0);
  EXPECT_EQ(se->Stunden, 23.5);
  EXPECT_EQ(se->Statistikschluessel, v > 21 ? "stat" : "");
  EXPECT_EQ(se->Bemerkung, "Bem");
  EXPECT_EQ(se->ID, v > 100 ? 8 : -1);
  EXPECT_EQ(se->IstImport, v > 100);
  EXPECT_EQ(se->Bis, v > 100 ? 45100 : LeeresDatum);
  EXPECT_EQ(l->GetRaum(), raum);
  EXPECT_EQ(l->Zeitrahmen[6], 6);
  EXPECT_EQ(l->Monatswerte[1], v >= 27 ? 1 : 0);
  EXPECT_EQ(l->Monatswerte[8], v >= 27 ? 8 : 0);
  EXPECT_EQ(l->Monatswerte[9], v >= 68 ? 9 : 0) << "files before 68 held eight months";
  EXPECT_EQ(l->Vertretungsstunden[12], v > 5 ? 112 : 0);
  EXPECT_EQ(l->GetAusfallstunden(12), v > 5 ? 212 : 0);
  EXPECT_EQ(l->SchulNr, v > 66 ? "SN" : "");
  EXPECT_EQ(l->Symbol.size(), v > 100 ? 3u : 0u);
}

// The values sit on both sides of each version test above, for example 66, 67 and 68 for SchulNr
// and the twelve months. A new gate needs its last old and first new version added here.
INSTANTIATE_TEST_SUITE_P(Versions, LehrerGates,
                         ::testing::Values(5, 6, 7, 21, 22, 24, 25, 26, 27, 40, 66, 67, 68, 79,
                                           80, 100, 101, 102, 103, 111, 112, 119, 120, 124));

// The teacher's absences (from 26) and own appointments (from 7) with content, at the versions
// around their own gates: periods from 28, reason as a link from 110 (an index before), week
// kinds -1 and -2 swapped up to 32.
class LehrerListenGates : public ::testing::TestWithParam<int> {};

TEST_P(LehrerListenGates, ReadsAbsencesAndOwnAppointments) {
  const int v = GetParam();
  Staff s;
  // The old format stores the reason as an index, so at least two reasons must exist for index 1
  // to be valid.
  TSchluesselVerzeichnis& gruende = s.plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
  while (gruende.Count() < 2) gruende.Append();
  TSchluesselEintrag* krank = gruende.Items(1);
  TRaum* raum = s.plan.Raeume().AddNew();
  TBereich* hof = s.plan.Bereiche().AddNew();
  Encoder e;
  e.integer(1);
  bytes::planStammdatum(e, v, 900, 1, "Ber");
  if (v >= 25) e.str("Berg").str("Anna");
  if (v > 102) e.str("Dr.");
  if (v > 111) e.byte(2);
  if (v > 119) e.byte(4);
  if (v < 22) bytes::linkSet(e, {});
  else e.integer(0);
  bytes::linkSet(e, {});  // departments
  e.integer(0);           // account
  e.raw32(-1);            // room
  for (int i = 0; i < 7; ++i) e.raw32(i);
  if (v > 5) {
    if (v > 25) {
      e.integer(2);
      for (int k = 0; k < 2; ++k) {
        // The two absences run from 46000 to 46003 and from 46010 to 46013.
        e.rawDouble(46000 + 10 * k).rawDouble(46003 + 10 * k);
        if (v > 27) e.integer(2 + k).integer(5 + k);
        // Index 200 must load as no reason, just as the link -1 does from 110 on.
        if (v < 110) e.byte(k == 0 ? 1 : 200);  // the second index lies outside
        else e.raw32(k == 0 ? lehrerNodeId(krank) : -1);
        e.boolean(k == 0);
      }
    }
    // The sizes follow the month counts at four bytes each: 12 * 4 = 48, 8 * 4 = 32, or one
    // integer. The 96 bytes after them are the two further arrays of twelve.
    if (v >= 68) e.zeros(48);
    else if (v >= 27) e.zeros(32);
    else e.zeros(4);
    e.zeros(96);
  }
  if (v > 6) {
    e.integer(2);
    for (int k = 0; k < 2; ++k) {
      e.raw32(9100 + k).raw32(-1);  // node id, no element
      e.byte(uint8_t(1 + k)).raw32(3 + k).raw32(0);
      e.raw32(1).raw32(0);
      e.byte(0);
      // Up to 32 a stored -1 has to load as -2, so both forms give the same WochenTyp below. The
      // positive kind 1 is not affected by the swap.
      e.integer(k == 0 ? (v <= 32 ? -1 : -2) : 1);  // week kind Y, then B
      e.integer(k == 0 ? 0 : 12);
      // 900 is the node ID given to the teacher above, so the appointment links back to its owner.
      e.raw32(lehrerNodeId(raum)).raw32(900).raw32(lehrerNodeId(hof));
    }
  }
  if (v > 66) e.str("");
  if (v > 100) e.raw32(-1).integer(0);
  e.raw32(0x4242);
  TMemoryStream stream = std::move(e).stream();
  TReader r(stream);
  s.plan.Lehrer().LoadFromReader(r, v);
  EXPECT_EQ(rawio::ReadInt32(r), 0x4242) << "every stored byte was read";
  TLehrer* l = s.plan.Lehrer()[0];

  ASSERT_EQ(l->Fehlzeiten.Count(), v > 25 ? 2 : 0);
  if (v > 25) {
    TFehlzeit* a = l->Fehlzeiten[0];
    TFehlzeit* b = l->Fehlzeiten[1];
    EXPECT_EQ(a->VonDatum, 46000);
    EXPECT_EQ(b->BisDatum, 46013);
    EXPECT_EQ(a->VonPosition, v > 27 ? 2 : 0);
    EXPECT_EQ(b->BisPosition, v > 27 ? 6 : 0);
    EXPECT_EQ(a->GetGrund(), krank);
    EXPECT_EQ(b->GetGrund(), nullptr);
    EXPECT_TRUE(a->Verrechnen);
    EXPECT_FALSE(b->Verrechnen);
  }
  ASSERT_EQ(l->TerminCount(), v > 6 ? 2 : 0);
  if (v > 6) {
    TTermin* a = l->GetTermin(0);
    TTermin* b = l->GetTermin(1);
    EXPECT_EQ(a->ID(), 9100);
    EXPECT_EQ(a->Tag, 1);
    EXPECT_EQ(b->Position, 4);
    EXPECT_EQ(a->WochenTyp, -2) << "week kind Y";
    EXPECT_EQ(b->WochenTyp, 1);
    EXPECT_EQ(b->WochenNr, 12);
    EXPECT_EQ(a->GetRaum(), raum);
    EXPECT_EQ(a->GetLehrer(), l);
    EXPECT_EQ(b->GetBereich(), hof);
    EXPECT_EQ(a->GetElement(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, LehrerListenGates,
                         ::testing::Values(6, 7, 25, 26, 27, 28, 32, 33, 109, 110, 124));

TEST(Lehrer, SymbolLengthBeyondTheStreamIsRefused) {
  Staff s;
  TLehrer* l = s.teacher();
  std::vector<uint8_t> b = writeList(s.plan.Lehrer());
  // The symbol is the last field: a count and no bytes. Claim a huge picture instead.
  ASSERT_GE(b.size(), 2u);
  // An empty symbol is stored as a tag byte and a zero byte. Both are removed so that the false
  // size takes their place at the end.
  ASSERT_EQ(b[b.size() - 2], 2);  // Int8 tag of the empty symbol's size 0
  b.pop_back();
  b.pop_back();
  Encoder e;
  // The size is positive, so a check for negative sizes alone would not refuse it; only two facts
  // matter, the claim and the lack of bytes behind it.
  e.integer(0x7FFFFFF0);
  b.insert(b.end(), e.bytes.begin(), e.bytes.end());
  s.plan.Lehrer().FreeAll();
  (void)l;
  EXPECT_THROW(readBytes(s.plan.Lehrer(), b, PlanFileVersion), EReadError);
}

TEST(LehrerSchluessel, GatesOfTheKey) {
  for (int v : {100, 101, 120, 121}) {
    SCOPED_TRACE(v);
    Staff s;
    Encoder e;
    e.integer(1);
    bytes::stammdatum(e, v, 900, 1, "P");
    e.integer(1).extended(0.5);
    if (v > 100) {
      bytes::date(e, 45000);
      bytes::date(e, 45001);
      e.integer(3);
    }
    // The fraction checks that the part of the value after the decimal point survives loading.
    if (v > 120) bytes::date(e, 45002.25);
    readList(s.keys, std::move(e), v);
    TLehrerSchluessel* k = s.keys[0];
    EXPECT_EQ(k->Typ, 1);
    EXPECT_EQ(k->Faktor, 0.5);
    EXPECT_EQ(k->Datum2, v > 100 ? 45001 : LeeresDatum);
    EXPECT_EQ(k->Zahl, v > 100 ? 3 : 0);
    if (v > 120) {
      EXPECT_EQ(k->Geaendert, 45002.25);
    }
  }
}

}  // namespace

}  // namespace tessera
