// The converter of the earlier planning program's plan files, over files the tests write from
// the format's layout: versions, master data, lessons, blocks, and damaged or hostile files.
#include "coverplanner/plnkonverter.h"

#include <gtest/gtest.h>

#include <random>

#include "coverplanner/plnschreiber.h"
#include "coverplanner/vertretungsrahmen.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {
namespace {

using namespace tessera::testing_pln;

class PlnTest : public ::testing::Test {
 protected:
  // The previous services are kept so that the destructor can put them back; otherwise later tests
  // would reach a destroyed object.
  PlnTest() : old_(InstallUserServices(&services)) {}
  ~PlnTest() override { InstallUserServices(old_); }

  std::unique_ptr<Plan> Convert(const Datei& d) { return ConvertBytes(d.Bytes()); }
  // Builds a new plan for each call, so no conversion sees leftovers of another. An exception
  // passes on to the test, and the half-filled plan is freed with its pointer. The file name
  // serves the message that the refusal tests compare.
  std::unique_ptr<Plan> ConvertBytes(const std::string& bytes) {
    auto plan = std::make_unique<Plan>();
    ConvertPlnBytes(*plan, bytes, "alt.pln");
    return plan;
  }
  // A file of each master-data kind, its references set.
  static Datei Schule(char version) {
    // References are zero-based positions in the lists of this description. Class 12b names
    // department 0, teacher 0, room 0, hour table 0 and class 1 (5a) as its integration class;
    // references left out stay -1, which means none.
    Datei d;
    d.version = version;
    d.klassen = {{"12b", "Zwölf b", 77, 0, {}, 0, 0, 0, 1, 3, 22}, {"5a", "Fünf a", 0}};
    // The closing 3 is the teacher's rest: three more bytes at the end of the record that a reader
    // has to pass over, or the rooms that follow would be read from the wrong place.
    d.lehrer = {{"MUE", "Notiz", "Müller", 12, 0, {}, 9, {}, {0}, 3}};
    d.raeume = {{"101", "Raum 101", 5, 0, {}, 1, 0, 30}};
    d.faecher = {{"M", "Mathematik", 3, {0}}, {"Ph", "Physik", 4}, {"D", "Deutsch", 0}};
    d.tafeln = {{"ST", 2, {{"M", 4.5}}}};
    d.abteilungen = {{"SI", "Sek I", 8}};
    d.gebaeude = {{"", "Altbau", 0, 4}};
    d.schluessel = {{"S", "Soll", 0, 's'}};
    return d;
  }

  // Declared ahead of old_, because members are built in this order and the initializer of old_
  // already hands out the address of services.
  ScriptedUserServices services;
  UserServices* old_;
};

TEST_F(PlnTest, EachVersionReadsItsOwnFields) {
  // The columns say which fields arrive from a file of that version. Ids and weekdays begin with
  // '2', the building with '3', and the factor is missing from '%' alone, although the writer puts
  // 3/2 into each of the five files.
  struct Fall {
    char version;
    bool ids, weekdays, building, factor;
  } faelle[] = {
      {'%', false, false, false, false}, {'\'', false, false, false, true},
      {'1', false, false, false, true},  {'2', true, true, false, true},
      {'3', true, true, true, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.version);
    Datei d = Schule(f.version);
    d.vonTag = 2;
    d.bisTag = 4;
    Element e;
    e.kurs = "M";
    e.klasse = 1;
    e.zaehler = 3;
    e.nenner = 2;
    // With this bit set the fraction is expected back as 3/2. With flags 0, as in the test of the
    // event's weeks, a single number scaled by the weeks arrives instead.
    e.flags = 0x02;
    d.elemente = {e};
    auto plan = Convert(d);
    EXPECT_EQ(plan->Klassen()[0]->ID, f.ids ? 77 : -1);
    EXPECT_EQ(plan->Klassen()[1]->ID, -1);  // 0 is none
    EXPECT_EQ(plan->Lehrer()[0]->ID, f.ids ? 12 : -1);
    // Before version '2' the file holds no weekdays, and the plan is expected to run from day 1 to
    // day 6 rather than from 2 to 4.
    EXPECT_EQ(plan->Eigenschaft().VonWochentag, f.weekdays ? 2 : 1);
    EXPECT_EQ(plan->Eigenschaft().BisWochentag, f.weekdays ? 4 : 6);
    EXPECT_EQ(plan->Raeume()[0]->GetGebaeude() != nullptr, f.building);
    auto* v = dynamic_cast<TVeranstaltung*>(plan->Elementliste()[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->KlassenFaktor, (f.factor ? TBruch{3, 2} : TBruch{1, 1}));
  }
}

TEST_F(PlnTest, MasterDataAndTheirReferencesArrive) {
  auto plan = Convert(Schule('3'));
  const TEigenschaft& e = plan->Eigenschaft();
  EXPECT_EQ(e.ZeitraumVon, zeitlib::EncodeDate(2026, 8, 1));
  // The file carries a single date, so both ends of the period are set to it.
  EXPECT_EQ(e.ZeitraumBis, e.ZeitraumVon);
  EXPECT_EQ(e.StdProTag, 8);
  TKlasse* k12 = plan->Klassen()[0];
  EXPECT_EQ(k12->Langname, "Zwölf b");
  // The class record has no field for the level; the 12 can only come from the short name "12b".
  EXPECT_EQ(k12->Stufe, 12);
  EXPECT_EQ(k12->Kursmodus, 2);
  EXPECT_EQ(plan->Klassen()[1]->Kursmodus, 0);
  EXPECT_EQ(k12->GetLehrer1(), plan->Lehrer()[0]);
  EXPECT_EQ(k12->GetRaum(), plan->Raeume()[0]);
  EXPECT_EQ(k12->GetIntegrKlasse(), plan->Klassen()[1]);
  EXPECT_EQ(k12->GetStundentafel(), plan->Stundentafeln()[0]);
  EXPECT_EQ(k12->Schuelerzahl, 22);
  TLehrer* mue = plan->Lehrer()[0];
  EXPECT_EQ(mue->Nachname, "Müller");
  EXPECT_EQ(mue->Zeitrahmen[6], 9);
  EXPECT_EQ(mue->Abteilungen.Count(), 1);
  EXPECT_EQ(plan->Raeume()[0]->Kapazitaet, 30);
  EXPECT_EQ(plan->Faecher()[0]->Fachraeume.Count(), 1);
  ASSERT_EQ(plan->Stundentafeln()[0]->EintragCount(), 1);
  EXPECT_DOUBLE_EQ(plan->Stundentafeln()[0]->GetEintrag(0)->Soll, 4.5);
  // A building keeps an empty short name; a teacher key gets its type from the letter.
  EXPECT_EQ(plan->Gebaeude()[0]->Kuerzel, "");
  EXPECT_EQ(plan->Gebaeude()[0]->Wegzeit, 4);
  EXPECT_EQ(plan->LehrerSchluessel()[0]->Typ, 5);
}

// The number counts every item made from the class list on (master data, lock elements and
// lock appointments), whatever the plan held before.
TEST_F(PlnTest, EmptyShortNamesAreNumberedFromTheClassList) {
  Datei d = Schule('2');
  d.klassen[0].sperren[2] = 0x03;  // class 1, its lock element, two lock appointments
  d.klassen[1].kuerzel = "";      // 5
  // A subject called "N.N." is treated like one with an empty short name and gets a number as
  // well.
  d.faecher[2].kuerzel = "N.N.";  // teacher 6, room 7, subjects 8 to 10
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // An empty plan whose node numbers ran on through rooms made and deleted.
    auto plan = std::make_unique<Plan>();
    // Round 0 makes no rooms and round 1 makes and deletes 40. The same names are expected in
    // both, so the number has to be counted from the start of the class list and not taken from
    // the plan's running counter.
    for (int i = 0; i < 40 * round; ++i) plan->Raeume().DeleteStammdatum(plan->Raeume().AddNew());
    ConvertPlnBytes(*plan, d.Bytes(), "alt.pln");
    EXPECT_EQ(plan->Klassen()[1]->Kuerzel, "+5+");
    EXPECT_EQ(plan->Faecher()[2]->Kuerzel, "+10+");
  }
}

TEST_F(PlnTest, CourseLabelsNameSubjectNumberAndKind) {
  struct Fall {
    const char* label;
    int16_t klasse;
    const char* fach;
    int nummer, art;
    bool beifach;
  } faelle[] = {
      {"M3", 1, "M", 3, 0, false},  {"Ph-12", 1, "Ph", 12, 0, false},
      {"D+", 1, "D", 0, 0, true},   {"m", 0, "M", 0, 1, false},
      {"M", 0, "M", 0, 2, false},   {"Q7", 1, nullptr, 7, 0, false},
      {"Ph/", 1, "Ph", -1, 0, false},
  };
  // Class 1 is the lower-school 5a, where the kind stays 0; class 0 is 12b, where the case of the
  // label decides: "m" gives 1 and "M" gives 2, both for subject M. The hyphen in "Ph-12"
  // separates and is no minus sign. "Q7" names no known subject but keeps its number 7, and a
  // label ending in a slash gives -1.
  Datei d = Schule('2');
  for (const Fall& f : faelle) {
    Element e;
    e.kurs = f.label;
    e.klasse = f.klasse;
    d.elemente.push_back(e);
  }
  auto plan = Convert(d);
  for (size_t i = 0; i < std::size(faelle); ++i) {
    const Fall& f = faelle[i];
    SCOPED_TRACE(f.label);
    // Lessons keep the order of the file and this school has no locks, so element i belongs to
    // case i.
    auto* v = dynamic_cast<TVeranstaltung*>(plan->Elementliste()[int(i)]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetFach() ? v->GetFach()->Kuerzel : std::string("-"), f.fach ? f.fach : "-");
    EXPECT_EQ(v->Kursnummer, f.nummer);
    EXPECT_EQ(v->GetUnterrichtsartCode(), f.art);
    EXPECT_EQ(v->IsBeifach(), f.beifach);
  }
}

TEST_F(PlnTest, HourTableCodesChooseTheCourseKindByCase) {
  Datei d = Schule('2');
  d.faecher = {{"Bio", "Biologie", 1}};
  // The four spellings find the one subject "Bio" without regard to case, and the spelling then
  // picks the kind: exactly as the short name gives Kurs, all capitals LK, all small letters GK.
  // "BIo" fits none of these and falls to the first kind in the directory.
  d.tafeln = {{"ST", 1, {{"Bio", 1}, {"BIO", 2}, {"bio", 3}, {"BIo", 4}, {"Chemie", 5}}}};
  auto plan = Convert(d);
  const TSchluessel& s = plan->SchluesselVerzeichnisse();
  TStundentafel* t = plan->Stundentafeln()[0];
  ASSERT_EQ(t->EintragCount(), 4);  // no subject Chemie
  EXPECT_EQ(t->GetEintrag(0)->GetUnterrichtsart(), s.GetUnterrichtsartKurs());
  EXPECT_EQ(t->GetEintrag(1)->GetUnterrichtsart(), s.GetUnterrichtsartLK());
  EXPECT_EQ(t->GetEintrag(2)->GetUnterrichtsart(), s.GetUnterrichtsartGK());
  EXPECT_EQ(t->GetEintrag(3)->GetUnterrichtsart(), s.Unterrichtsarten()[0]);
}

TEST_F(PlnTest, LockBitsGiveOneAppointmentPerPosition) {
  Datei d = Schule('2');
  // The array index is the day less one and the bit number the position less one, so index 1 with
  // bits 2 and 3 set gives day 2, positions 3 and 4. Adjacent positions are not joined into one
  // appointment of length 2.
  d.klassen[0].sperren[1] = 0b1100;  // day 2, positions 3 and 4
  auto plan = Convert(d);
  TSperrung* s = plan->Klassen()[0]->GetSperrung();
  ASSERT_EQ(s->GetTerminCount(), 2);
  EXPECT_EQ(s->GetTermin(0)->GetTagPosition(), (TTagPosition{2, 3, 0}));
  EXPECT_EQ(s->GetTermin(1)->GetTagPosition(), (TTagPosition{2, 4, 0}));
  EXPECT_EQ(s->GetTermin(0)->GetDauer(), 1);
}

TEST_F(PlnTest, WeekMasksThatAreNotSetLeaveTheWeeks) {
  const Maske leer{}, voll{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03}, erste{0x01, 0, 0, 0, 0, 0, 0};
  // An empty mask and one with its first 50 bits set both count as not set. Read literally, the
  // full mask would switch off week 1 of the plan, and the empty one would leave the element
  // without a single week.
  for (const Maske& m : {leer, voll}) {
    Datei d = Schule('2');
    d.planMaske = m;
    Element e;
    e.maske = m;
    d.elemente = {e};
    auto plan = Convert(d);
    EXPECT_TRUE(plan->Eigenschaft().IsWocheAktiv(1));
    EXPECT_TRUE(plan->Elementliste()[0]->IsAlleWochen());
  }
  Datei d = Schule('2');
  d.planMaske = erste;
  Element e;
  e.maske = {0x02, 0, 0, 0, 0, 0, 0};  // the element: a set bit is a week it takes part in
  d.elemente = {e};
  auto plan = Convert(d);
  EXPECT_FALSE(plan->Eigenschaft().IsWocheAktiv(1));  // the plan: a set bit is a week off
  EXPECT_TRUE(plan->Eigenschaft().IsWocheAktiv(2));
  // Week 53 is inactive here although the mask sets no bit beyond the first.
  EXPECT_FALSE(plan->Eigenschaft().IsWocheAktiv(53));
  EXPECT_TRUE(plan->Elementliste()[0]->IsInWoche(2));
  EXPECT_FALSE(plan->Elementliste()[0]->IsInWoche(3));
}

TEST_F(PlnTest, AFactorFollowsTheEventsWeeks) {
  struct Fall {
    uint16_t zaehler, nenner;
    int wochen;  // of the 40
    float faktor;
  } faelle[] = {
      {2, 1, 20, 1.0f},    // 2 × 20 / 40
      {1, 2, 38, 0.475f},  // 1 × 38 / (2 × 40): no whole number
      {3, 0, 40, 3.0f},    // denominator 0 counts as 1
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.faktor);
    Datei d = Schule('2');
    // The plan's 40 weeks are the divisor of the expected factors.
    d.wochen = 40;
    Element e;
    e.zaehler = f.zaehler;
    e.nenner = f.nenner;
    // Eight weeks go into one byte, lowest bit first: week index 8 is bit 0 of byte 1, and 38
    // weeks fill bytes 0 to 3 and six bits of byte 4.
    for (int w = 0; w < f.wochen; ++w) e.maske[size_t(w / 8)] |= uint8_t(1u << (w % 8));
    d.elemente = {e};
    auto plan = Convert(d);
    auto* v = dynamic_cast<TVeranstaltung*>(plan->Elementliste()[0]);
    // The scaled factor is kept as one number over 1, since 0.475 has no whole numerator over the
    // denominator 2. Class and teacher get the same value.
    EXPECT_EQ(v->KlassenFaktor, (TBruch{f.faktor, 1}));
    EXPECT_EQ(v->LehrerFaktor, (TBruch{f.faktor, 1}));
    EXPECT_FALSE(v->VFlags & TVeranstaltung::FlagKlassenFaktorPeriode);
  }
}

TEST_F(PlnTest, LessonsArePlacedAndPinnedAheadOfTheLocks) {
  Datei d = Schule('2');
  // A lock makes an element of its own in the same list. It has to come after the lesson, because
  // blocks and lessons are addressed by their position in the file.
  d.klassen[1].sperren[0] = 1;
  Element e;
  e.kurs = "M";
  e.klasse = 1;
  e.lehrer = 0;
  // Three hours but two placements: the third appointment must still be made and stay unplaced.
  e.dauer = 3;
  e.schueler = 17;
  e.kommentar = "Notiz";
  e.raeume = {0};
  e.plaetze = {{1, 2, 0, true}, {3, 5, -1, false}};
  d.elemente = {e};
  auto plan = Convert(d);
  auto* v = dynamic_cast<TVeranstaltung*>(plan->Elementliste()[0]);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(plan->Elementliste()[1]->IstSperrung);
  ASSERT_EQ(v->GetTerminCount(), 3);
  EXPECT_EQ(v->GetTermin(0)->GetTagPosition(), (TTagPosition{1, 2, 0}));
  EXPECT_TRUE(v->GetTermin(0)->IsFixiert());
  EXPECT_EQ(v->GetTermin(0)->GetRaum(), plan->Raeume()[0]);
  EXPECT_EQ(v->GetTermin(1)->GetTagPosition(), (TTagPosition{3, 5, 0}));
  EXPECT_FALSE(v->GetTermin(1)->IsFixiert());
  EXPECT_TRUE(v->GetTermin(2)->IsUnplaced());
  EXPECT_EQ(v->GetLehrer(), plan->Lehrer()[0]);
  EXPECT_EQ(v->SchuelerVorgabe, 17);
  EXPECT_EQ(v->Bemerkung, "Notiz");
  EXPECT_EQ(v->GetMoeglicheRaeumeCount(), 1);
}

TEST_F(PlnTest, BlocksFollowTheirChainAndEndAtAnyElementSeen) {
  struct Fall {
    const char* name;
    std::vector<int16_t> naechste;
    std::vector<uint8_t> flags;
    std::vector<int> mitglieder;  // of the first block; none for no block
  } faelle[] = {
      {"alone", {-1}, {0x08}, {}},
      {"chain", {1, 2, -1}, {0x08, 0, 0}, {0, 1, 2}},
      {"cycle not through the start", {1, 2, 1}, {0x08, 0, 0}, {0, 1, 2}},
      {"out of range", {1, 99}, {0x08, 0}, {0, 1}},
      {"back to the start", {1, 0}, {0x08, 0}, {0, 1}},
  };
  // Bit 0x08 marks the element that opens a block, and naechstes leads to the next member. A lone
  // start makes no block. In the chain 0, 1, 2, 1 the walk has to stop at the second visit to 1; a
  // check for the start element alone would go round forever. Index 99 simply ends the chain, so
  // the two members before it remain.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Datei d = Schule('2');
    for (size_t i = 0; i < f.naechste.size(); ++i) {
      Element e;
      e.kurs = "M";
      e.klasse = 0;
      e.naechstes = f.naechste[i];
      e.flags = f.flags[i];
      d.elemente.push_back(e);
    }
    auto plan = Convert(d);
    if (f.mitglieder.empty()) {
      EXPECT_EQ(plan->Blockliste().Count(), 0);
      continue;
    }
    ASSERT_EQ(plan->Blockliste().Count(), 1);
    TBlock* b = plan->Blockliste()[0];
    ASSERT_EQ(b->VeranstaltungCount(), int(f.mitglieder.size()));
    for (size_t i = 0; i < f.mitglieder.size(); ++i)
      EXPECT_EQ(b->GetVeranstaltung(int(i)), plan->Elementliste()[f.mitglieder[i]]);
    // An upper-school class holds the block, named by the running number.
    EXPECT_EQ(b->GetKlasse(), plan->Klassen()[0]);
    EXPECT_EQ(b->Blockart, 2);
  }
}

TEST_F(PlnTest, TargetHoursLoseTheirFirstSIAndEqualsEntries) {
  Datei d = Schule('2');
  d.schluessel = {{"S", "", 0, 's'}, {"I", "", 0, 'i'}, {"G", "", 0, '='}, {"P", "", 0, 'p'}};
  // Each pair is hours and key index, with distinct hours so that the survivors can be told apart.
  // Key 0 occurs twice: the 1 is dropped as the first S entry and the 2 stays. The 5 stays because
  // its letter 'p' is not among those dropped.
  d.lehrer[0].soll = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 77}, {7, -1}};
  auto plan = Convert(d);
  const TSollEintraege& soll = plan->Lehrer()[0]->SollEintraege;
  std::vector<double> stunden;
  for (const TLehrerSollEintrag* s : soll) stunden.push_back(s->Stunden);
  // 1 (S), 3 (I) and 4 (=) go; the entries with a key outside the list keep no key.
  EXPECT_EQ(stunden, (std::vector<double>{2, 5, 6, 7}));
  // Index 2 is the entry of 6 hours, whose key 77 lies beyond the four keys written.
  EXPECT_EQ(soll[2]->GetSchluessel(), nullptr);
  EXPECT_DOUBLE_EQ(soll[0]->Stunden, 2);
}

TEST_F(PlnTest, DamagedFilesAreRefusedWithTheirMessage) {
  // Gives true only for the expected exception with the exact message. An exception of another
  // type is not caught here and fails the test.
  auto refused = [&](const std::string& bytes) {
    try {
      ConvertBytes(bytes);
    } catch (const EFremdDatei& e) {
      return std::string(e.what()) == "Kann LATTICE-Datei \"alt.pln\" nicht öffnen!";
    }
    return false;
  };
  Datei d = Schule('3');
  Element e;
  e.kurs = "M";
  e.klasse = 0;
  e.naechstes = 1;
  e.flags = 0x08;
  e.dauer = 2;
  e.plaetze = {{1, 1, 0, false}};
  d.elemente = {e, e};
  d.lehrer[0].soll = {{1.5, 0}};
  const std::string gut = d.Bytes();
  // The undamaged file has to load first, otherwise the refusals below would prove nothing.
  ASSERT_NO_THROW(ConvertBytes(gut));
  // Tries each shorter beginning of the file, from empty to one byte less than whole, so a cut
  // inside a length, a record or the last collection is covered.
  for (size_t n = 0; n < gut.size(); ++n) ASSERT_TRUE(refused(gut.substr(0, n))) << n;

  // Each change breaks one limit of the valid description: day 6 in a week of 1 to 5, position 9
  // of 8, lock bit 15 for a position 16, or 41 hours where the week has 5 × 8 = 40.
  struct Fall {
    const char* name;
    std::function<void(Datei&)> change;
  } faelle[] = {
      {"class index", [](Datei& x) { x.elemente[0].klasse = 5; }},
      {"teacher index", [](Datei& x) { x.klassen[0].lehrer1 = 1; }},
      {"room of a placement", [](Datei& x) { x.elemente[0].plaetze[0].raum = 3; }},
      {"day outside the week", [](Datei& x) { x.elemente[0].plaetze[0].tag = 6; }},
      {"position outside the day", [](Datei& x) { x.elemente[0].plaetze[0].position = 9; }},
      {"lock outside the day", [](Datei& x) { x.klassen[0].sperren[0] = 0x8000; }},
      {"subject room", [](Datei& x) { x.faecher[0].raeume = {4}; }},
      {"impossible date", [](Datei& x) { x.tag = 31; x.monat = 2; }},
      {"no positions", [](Datei& x) { x.positionen = 0; }},
      {"more hours than the week", [](Datei& x) { x.elemente[0].dauer = 41; }},
      {"weekdays", [](Datei& x) { x.vonTag = 5; x.bisTag = 2; }},
  };
  for (const Fall& f : faelle) {
    Datei x = d;
    f.change(x);
    EXPECT_TRUE(refused(x.Bytes())) << f.name;
  }
  // A count the rest of the file cannot hold is refused before anything is made.
  std::string gross = Datei{}.Bytes();
  // An empty collection takes four words, or 8 bytes, so this is where the first one, the lessons,
  // begins. Bytes 2 and 3 are the low and high half of its count, which becomes 65535.
  const size_t kopf = gross.size() - 9 * 8;  // the nine empty collections
  gross[kopf + 2] = char(0xFF);
  gross[kopf + 3] = char(0xFF);
  EXPECT_TRUE(refused(gross));
}

// A damaged file is refused with the message, or it loads whole: flipped bits may change a
// text, a value or a lock, never how many master data, lessons and blocks arrive.
TEST_F(PlnTest, FlippedFilesAreRefusedOrKeepTheirCounts) {
  Datei d = GrosseDatei(3);
  d.klassen[0].sperren[2] = 3;
  d.lehrer[0].soll = {{2, 0}};
  d.schluessel = {{"S", "", 0, 's'}};
  const std::string gut = d.Bytes();
  // Lock elements share the list with the lessons, and a flipped lock bit may add or remove one,
  // so lessons are counted by their type and not by the length of the list.
  auto zahlen = [](const Plan& p) {
    int events = 0;
    for (int i = 0; i < p.Elementliste().Count(); ++i)
      events += dynamic_cast<const TVeranstaltung*>(p.Elementliste()[i]) != nullptr;
    return std::vector<int>{p.Klassen().Count(),       p.Lehrer().Count(),
                            p.Raeume().Count(),        p.Faecher().Count(),
                            p.Stundentafeln().Count(), p.Abteilungen().Count(),
                            p.Gebaeude().Count(),      p.LehrerSchluessel().Count(),
                            events,                    p.Blockliste().Count()};
  };
  const std::vector<int> erwartet = zahlen(*ConvertBytes(gut));
  // The fixed seed gives the same 300 damaged files in each run, so a failing index can be
  // repeated.
  std::mt19937 rng(48);
  int refused = 0, loaded = 0;
  for (int i = 0; i < 300; ++i) {
    std::string b = gut;
    for (int k = 0; k < 4; ++k) b[rng() % b.size()] ^= char(1u << (rng() % 8));
    try {
      const auto plan = ConvertBytes(b);
      EXPECT_EQ(zahlen(*plan), erwartet) << i;
      ++loaded;
    } catch (const EFremdDatei& e) {
      EXPECT_STREQ(e.what(), "Kann LATTICE-Datei \"alt.pln\" nicht öffnen!") << i;
      ++refused;
    }
  }
  // Both outcomes must occur, otherwise one of the two branches above would have gone untested.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST_F(PlnTest, AnAbortInTheProgressWindowRefusesTheConversion) {
  // The abort comes out as the same exception type as a damaged file, so a caller needs one
  // handler for both.
  services.AbortAfterSteps(3);
  EXPECT_THROW(Convert(Schule('2')), EFremdDatei);
}

}  // namespace
}  // namespace tessera::coverdesk
