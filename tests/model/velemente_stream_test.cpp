// Streams of the substitution records: round trips in today's form, records of older format
// versions written by hand as those versions stored them, and the plan file's sections.
#include <gtest/gtest.h>

#include "encoder.h"
#include "foundation/core/errors.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/planversion.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Whole day numbers, so no time of day is involved; they differ so that a reader mixing up the two
// dates of a record is noticed.
constexpr TDateTime Tag1 = 46300, Tag2 = 46302;

// A plan holding one of each thing a substitution record can link to. The plan owns all of them
// and the raw pointers are valid only as long as it lives; it is declared first because keys is
// bound to it during construction.
struct VElementeSample {
  Plan plan;
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TKlasse* klasse;
  TLehrer* lehrer;
  TRaum* raum;
  TFach* fach;
  TVeranstaltung* kurs;
  TTermin* termin;
  TTermin* termin2;
  TKlassenVE* abwesenheit;
  TLehrerVE* partner;

  VElementeSample() {
    keys.SetDefaults();
    klasse = plan.Klassen().AddNew();
    klasse->Kuerzel = "7b";
    lehrer = plan.Lehrer().AddNew();
    lehrer->Kuerzel = "MUE";
    raum = plan.Raeume().AddNew();
    raum->Kuerzel = "R1";
    fach = plan.Faecher().AddNew();
    fach->Kuerzel = "PH";
    kurs = plan.Elementliste().AddVeranstaltung();
    termin = kurs->AddTermin(TDauer{1, 0});
    termin2 = kurs->AddTermin(TDauer{1, 0});
    // NewVE hands over ownership, so the address is kept before the move into the list leaves a
    // empty.
    auto a = plan.KlassenVEListe().NewVE();
    abwesenheit = a.get();
    plan.KlassenVEListe().Add(std::move(a));
    partner = plan.LehrerVEListe().Add(plan.LehrerVEListe().NewVE());
  }

  // The index counts into the directories filled by SetDefaults and has to lie below their Count.
  TSchluesselEintrag* art(int i) { return keys.Unterrichtsarten()[i]; }
  TSchluesselEintrag* grund(int i) { return keys.FehlgruendeLehrer()[i]; }
  TSchluesselEintrag* vart(int) { return keys.Vertretungslehrerarten().Append(); }
};

// A date in this form takes nine bytes, the marker byte and the eight of the double; the offset
// calculation in ReadsWhatTheVersionStored counts on that. The absence records store their dates
// without the marker.
Encoder& date(Encoder& enc, TDateTime d) { return enc.byte(17).rawDouble(d); }

constexpr int32_t RecordID = 8100;
constexpr int VArtIndex = 2;
constexpr int GrundIndex = 1;

// A teacher change record with every field set, as format version v stored it.
Encoder encodeLehrerVE(int v, VElementeSample& s, uint8_t typ, uint8_t merkmal, int artIndex,
                       TSchluesselEintrag* vart, TSchluesselEintrag* qual) {
  // A test v > n means that the field is stored from version n + 1 on: a version 41 record starts
  // with its text, a version 42 record with its ID. The order of the calls is the order in the
  // file, so a field must not be moved, and a new one needs its own version test.
  Encoder enc;
  if (v > 41) enc.raw32(RecordID);
  enc.str("Info").str("Bem");
  if (v > 38) enc.byte(typ);
  enc.byte(merkmal);
  date(enc, Tag1);
  if (v > 40) enc.raw32(3);
  // Links are stored as four-byte node IDs. The reader can resolve them only if the record it
  // fills belongs to the net of the same sample plan.
  enc.raw32(s.termin->TNode::ID()).raw32(s.fach->TNode::ID()).raw32(s.lehrer->TNode::ID()).raw32(s.raum->TNode::ID());
  if (v > 69) {
    enc.raw32(s.klasse->TNode::ID());
    // Versions 70 to 100 store the position in the directory, later ones the ID of the entry.
    // artIndex therefore matters only in that range, while VArtIndex must name the same entry for
    // both forms to give one expected result.
    if (v > 100) enc.raw32(s.art(VArtIndex)->TNode::ID());
    else enc.integer(artIndex);
    enc.integer(2);
  }
  // Up to version 109 the reason is a one-byte position, afterwards an ID; both stand for the same
  // entry here.
  if (v > 109) enc.raw32(s.grund(GrundIndex)->TNode::ID());
  else enc.byte(GrundIndex);
  // Four bytes that exist up to version 110 and end up in no field. The reader still has to step
  // over them, or every later field would be read from the wrong place.
  if (v < 111) enc.raw32(0x7777);
  enc.boolean(true);
  date(enc, Tag2);
  if (v > 34) enc.raw32(5);
  if (v > 44) enc.raw32(2);
  if (v > 35) enc.raw32(1);
  enc.raw32(s.termin2->TNode::ID());
  if (v > 41) enc.raw32(s.abwesenheit->TNode::ID());
  if (v > 45) enc.raw32(s.partner->TNode::ID());
  // The two entries are dereferenced only from version 101 on, so callers with older versions may
  // pass null.
  if (v > 100) enc.raw32(vart->TNode::ID()).raw32(qual->TNode::ID());
  return enc;
}

class LehrerVEVersion : public ::testing::TestWithParam<int> {};

TEST_P(LehrerVEVersion, ReadsWhatTheVersionStored) {
  const int v = GetParam();
  VElementeSample s;
  TSchluesselEintrag* vart = s.keys.Vertretungslehrerarten().Append();
  TSchluesselEintrag* qual = s.keys.Vertretungsqualitaeten().Append();
  // This kind and mark come back unchanged in every version tested here; the combinations that the
  // reader converts are checked in OldKindsAndMarksAreConverted.
  auto in = encodeLehrerVE(v, s, vetyp::Raum, vemerkmal::Verschoben, VArtIndex, vart, qual).stream();
  TReader r(in);
  TLehrerVE rec(s.plan.Net());
  // Up to version 41 the stream carries no ID, and the record must then keep the one it received
  // on creation.
  const int32_t idAtCreation = rec.ID();
  rec.LoadFromReader(r, v);
  EXPECT_EQ(r.Remaining(), 0);

  EXPECT_EQ(rec.ID(), v > 41 ? RecordID : idAtCreation);
  EXPECT_EQ(rec.Info, "Info");
  EXPECT_EQ(rec.Bemerkung, "Bem");
  EXPECT_EQ(rec.Typ, v > 38 ? vetyp::Raum : vetyp::Lehrer);
  EXPECT_EQ(rec.Merkmal, vemerkmal::Verschoben);
  EXPECT_EQ(rec.Datum, Tag1);
  EXPECT_EQ(rec.Position, v > 40 ? 3 : 0);
  EXPECT_EQ(rec.GetTermin(), s.termin);
  EXPECT_EQ(rec.GetVFachGesetzt(), s.fach);
  EXPECT_EQ(rec.GetVLehrerGesetzt(), s.lehrer);
  EXPECT_EQ(rec.GetVRaumGesetzt(), s.raum);
  EXPECT_EQ(rec.GetKlasse(), v > 69 ? s.klasse : nullptr);
  EXPECT_EQ(rec.GetVKursart(), v > 69 ? s.art(VArtIndex) : nullptr);
  EXPECT_EQ(rec.VKursNummer, v > 69 ? 2 : 0);
  EXPECT_EQ(rec.GetGrund(), s.grund(GrundIndex));
  EXPECT_TRUE(rec.Widerspruch);
  EXPECT_EQ(rec.Datum2, Tag2);
  EXPECT_EQ(rec.Position2, v > 34 ? 5 : 0);
  EXPECT_EQ(rec.Stunden, v > 44 ? 2 : 0);
  EXPECT_EQ(rec.Verrechnet, v > 35 ? 1 : 0);
  EXPECT_EQ(rec.GetTermin2(), s.termin2);
  EXPECT_EQ(rec.GetKlassenVE(), v > 41 ? s.abwesenheit : nullptr);
  EXPECT_EQ(rec.GetPartner(), v > 45 ? s.partner : nullptr);
  EXPECT_EQ(rec.GetArt(), v > 100 ? vart : nullptr);
  EXPECT_EQ(rec.GetQualitaet(), v > 100 ? qual : nullptr);

  // The tests' encoder of old versions follows the same table as the reader.
  Encoder again;
  // Writes the record that was just read back in the old version, through its field table, so that
  // the result can be compared byte for byte with the handwritten form.
  again.record(TLehrerVE::Fields(), rec, v);
  auto expected = encodeLehrerVE(v, s, rec.Typ, rec.Merkmal, VArtIndex, vart, qual);
  if (v < 111) {  // the dropped 4 bytes are written as 0
    auto& b = expected.bytes;
    // Counts back from the end to the dropped bytes: 4 for themselves, 1 for the flag, 9 for the
    // second date, then each field that the version stores after them. For version 45 that is 4 +
    // 1 + 9 + 4 + 4 + 4 + 4 + 4 = 34 bytes before the end. A field added to encodeLehrerVE behind
    // the dropped bytes must be added here too if versions below 111 store it.
    const size_t at = b.size() - (4 + 1 + 9 + (v > 34) * 4 + (v > 44) * 4 + (v > 35) * 4 + 4 +
                                  (v > 41) * 4 + (v > 45) * 4 + (v > 100) * 8);
    for (size_t i = at; i < at + 4; ++i) b[i] = 0;
  }
  if (v > 41) {
    EXPECT_EQ(again.bytes, expected.bytes);
  }
}

// Every version step in encodeLehrerVE has a value below and one above it, for example 41 and 42
// for the ID or 110 and 111 for the dropped bytes. A new step needs its two neighbours here.
INSTANTIATE_TEST_SUITE_P(Versions, LehrerVEVersion,
                         ::testing::Values(30, 35, 36, 39, 41, 42, 45, 46, 69, 70, 100, 101, 109,
                                           110, 111, PlanFileVersion));

TEST(LehrerVEStream, OldKindsAndMarksAreConverted) {
  // Each case gives the version, the kind and mark as written, and the pair expected after
  // reading. A cancelled teacher record becomes Freistellung in version 45 but stays as it is in
  // version 50; a Zusatz without a mark becomes Vertretung in version 70 but not in version 76.
  struct Case {
    int v;
    uint8_t typ, merkmal;
    uint8_t typRead, merkmalRead;
  };
  const Case cases[] = {
      {45, vetyp::Lehrer, vemerkmal::Entfall, vetyp::Freistellung, vemerkmal::Entfall},
      {50, vetyp::Lehrer, vemerkmal::Entfall, vetyp::Lehrer, vemerkmal::Entfall},
      {70, vetyp::Zusatz, vemerkmal::Keine, vetyp::Zusatz, vemerkmal::Vertretung},
      {76, vetyp::Zusatz, vemerkmal::Keine, vetyp::Zusatz, vemerkmal::Keine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    VElementeSample s;
    // Null is allowed for the two entries because all versions in the table lie below 101.
    auto in = encodeLehrerVE(c.v, s, c.typ, c.merkmal, 0, nullptr, nullptr).stream();
    TReader r(in);
    TLehrerVE rec(s.plan.Net());
    rec.LoadFromReader(r, c.v);
    EXPECT_EQ(rec.Typ, c.typRead);
    EXPECT_EQ(rec.Merkmal, c.merkmalRead);
  }
}

TEST(LehrerVEStream, KeyIndexOutsideTheDirectoryLeavesTheLinkEmpty) {
  VElementeSample s;
  const int count = s.keys.Unterrichtsarten().Count();
  // The positions just before the first and just after the last entry. Version 100 is the last one
  // that stores a position, so only such files can carry one that fits no entry.
  for (int index : {-1, count}) {
    auto in = encodeLehrerVE(100, s, 0, 4, index, nullptr, nullptr).stream();
    TReader r(in);
    TLehrerVE rec(s.plan.Net());
    rec.LoadFromReader(r, 100);
    EXPECT_EQ(rec.GetVKursart(), nullptr) << index;
  }
  // The last valid position must still find its entry, which rules out a range check that is one
  // too strict.
  auto in = encodeLehrerVE(100, s, 0, 4, count - 1, nullptr, nullptr).stream();
  TReader r(in);
  TLehrerVE rec(s.plan.Net());
  rec.LoadFromReader(r, 100);
  EXPECT_EQ(rec.GetVKursart(), s.art(count - 1));
}

// Deleting the partner of a record that is its own partner would free the record itself.
TEST(LehrerVEStream, ARecordThatIsItsOwnPartnerLosesThatLinkOnLoad) {
  Plan source;
  TLehrerVEListe& list = source.LehrerVEListe();
  TLehrerVE* selbst = list.Add(list.NewVE());
  TLehrerVE* a = list.Add(list.NewVE());
  TLehrerVE* b = list.Add(list.NewVE());
  // One record points to itself and two point to each other, so the load has to tell a self link
  // from an ordinary mutual one.
  selbst->SetPartner(selbst);
  a->SetPartner(b);
  b->SetPartner(a);
  TMemoryStream out;
  {
    TWriter w(out);
    list.SaveToWriter(w);
  }
  // A second, empty plan, so the links can only be resolved among the loaded records. The first of
  // the pair names a partner that comes after it in the stream, so its link must hold although the
  // target is read later.
  Plan plan;
  TMemoryStream in(out.Bytes());
  TReader r(in);
  TLehrerVEListe& loaded = plan.LehrerVEListe();
  loaded.LoadFromReader(r, PlanFileVersion);
  ASSERT_EQ(loaded.Count(), 3);
  TLehrerVE* ownPartner = loaded[0];
  EXPECT_EQ(ownPartner->GetPartner(), nullptr);
  // With the link gone there is no partner to delete: the call reports false and the list keeps
  // its three records.
  EXPECT_FALSE(loaded.DeletePartner(ownPartner));
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded[0], ownPartner);
  EXPECT_EQ(loaded[1]->GetPartner(), loaded[2]);  // a pair stays a pair
  EXPECT_EQ(loaded[2]->GetPartner(), loaded[1]);
}

TEST(LehrerVEStream, CurrentFormRoundTripsEveryField) {
  VElementeSample s;
  // Both records use the net of the same plan, so equal links compare as equal pointers.
  // Positions, hours and course number all have different values, which makes two swapped fields
  // visible, and the text contains umlauts to cover characters outside ASCII.
  TLehrerVE a(s.plan.Net());
  a.Info = "Vertretung für MÜ";
  a.Bemerkung = "Raum 1";
  a.Typ = vetyp::Aufsicht;
  a.Merkmal = vemerkmal::Tausch;
  a.Datum = Tag1;
  a.Position = 4;
  a.Datum2 = Tag2;
  a.Position2 = 6;
  a.Stunden = 3;
  a.Verrechnet = 1;
  a.VKursNummer = 9;
  a.Widerspruch = true;
  a.SetTermin(s.termin);
  a.SetTermin2(s.termin2);
  a.SetKlassenVE(s.abwesenheit);
  a.SetPartner(s.partner);
  a.SetKlasse(s.klasse);
  a.SetVFach(s.fach);
  a.SetVLehrer(s.lehrer);
  a.SetVRaum(s.raum);
  a.SetVKursart(s.art(1));
  a.SetGrund(s.grund(2));
  a.SetArt(s.keys.Vertretungslehrerarten().Append());
  a.SetQualitaet(s.keys.Vertretungsqualitaeten().Append());
  TMemoryStream out;
  {
    // The writer is destroyed before the bytes are taken, so anything it writes on destruction is
    // part of them.
    TWriter w(out);
    a.SaveToWriter(w);
  }
  TMemoryStream in(out.Bytes());
  TReader r(in);
  TLehrerVE b(s.plan.Net());
  b.LoadFromReader(r);
  EXPECT_EQ(b.ID(), a.ID());
  EXPECT_EQ(b.Info, a.Info);
  EXPECT_EQ(b.Bemerkung, a.Bemerkung);
  EXPECT_EQ(b.Typ, a.Typ);
  EXPECT_EQ(b.Merkmal, a.Merkmal);
  EXPECT_EQ(b.Datum, a.Datum);
  EXPECT_EQ(b.Position, a.Position);
  EXPECT_EQ(b.Datum2, a.Datum2);
  EXPECT_EQ(b.Position2, a.Position2);
  EXPECT_EQ(b.Stunden, a.Stunden);
  EXPECT_EQ(b.Verrechnet, a.Verrechnet);
  EXPECT_EQ(b.VKursNummer, a.VKursNummer);
  EXPECT_EQ(b.Widerspruch, a.Widerspruch);
  EXPECT_EQ(b.GetTermin(), a.GetTermin());
  EXPECT_EQ(b.GetTermin2(), a.GetTermin2());
  EXPECT_EQ(b.GetKlassenVE(), a.GetKlassenVE());
  EXPECT_EQ(b.GetPartner(), a.GetPartner());
  EXPECT_EQ(b.GetKlasse(), a.GetKlasse());
  EXPECT_EQ(b.GetVFachGesetzt(), a.GetVFachGesetzt());
  EXPECT_EQ(b.GetVLehrerGesetzt(), a.GetVLehrerGesetzt());
  EXPECT_EQ(b.GetVRaumGesetzt(), a.GetVRaumGesetzt());
  EXPECT_EQ(b.GetVKursart(), a.GetVKursart());
  EXPECT_EQ(b.GetGrund(), a.GetGrund());
  EXPECT_EQ(b.GetArt(), a.GetArt());
  EXPECT_EQ(b.GetQualitaet(), a.GetQualitaet());
}

// ---- absences, resets, credited hours ----

TEST(AbwesenheitStream, ClassAndRoomAbsencesByVersion) {
  // The versions lie on both sides of the steps: positions from 28, the room's reason from 37, the
  // ID from 42.
  for (int v : {27, 28, 36, 37, 41, 42, PlanFileVersion}) {
    SCOPED_TRACE(v);
    VElementeSample s;
    TNode* linked = s.partner;
    Encoder k;
    if (v > 41) k.raw32(RecordID);
    k.str("K").str("");
    // These dates are bare doubles, without the marker byte that date() writes.
    k.rawDouble(Tag1).rawDouble(Tag2);
    if (v > 27) k.integer(2).integer(5);
    k.raw32(s.klasse->TNode::ID());
    // The linked records follow as a count and then one ID each.
    k.integer(1).raw32(linked->TNode::ID());
    auto kin = std::move(k).stream();
    TReader kr(kin);
    TKlassenVE ka(s.plan.Net());
    ka.LoadFromReader(kr, v);
    EXPECT_EQ(kr.Remaining(), 0);
    EXPECT_EQ(ka.Info, "K");
    EXPECT_EQ(ka.VonDatum, Tag1);
    EXPECT_EQ(ka.BisDatum, Tag2);
    EXPECT_EQ(ka.VonPosition, v > 27 ? 2 : 0);
    EXPECT_EQ(ka.BisPosition, v > 27 ? 5 : 0);
    EXPECT_EQ(ka.GetKlasse(), s.klasse);
    ASSERT_EQ(ka.Verknuepfungen.Count(), 1);
    EXPECT_EQ(ka.Verknuepfungen.GetNode(0), linked);

    Encoder rm;
    if (v > 41) rm.raw32(RecordID + 1);
    rm.str("R").str("b");
    rm.rawDouble(Tag1).rawDouble(Tag2);
    if (v > 27) rm.integer(1).integer(4);
    rm.raw32(s.raum->TNode::ID());
    // Older room absences have no reason, and the link then stays null.
    if (v > 36) rm.raw32(s.grund(0)->TNode::ID());
    auto rin = std::move(rm).stream();
    TReader rr(rin);
    TRaumVE ra(s.plan.Net());
    ra.LoadFromReader(rr, v);
    EXPECT_EQ(rr.Remaining(), 0);
    EXPECT_EQ(ra.Bemerkung, "b");
    EXPECT_EQ(ra.VonPosition, v > 27 ? 1 : 0);
    EXPECT_EQ(ra.BisPosition, v > 27 ? 4 : 0);
    EXPECT_EQ(ra.GetRaum(), s.raum);
    EXPECT_EQ(ra.GetGrund(), v > 36 ? s.grund(0) : nullptr);
  }
}

TEST(AbwesenheitStream, ResetsAndCreditedHoursByVersion) {
  for (int v : {27, 28, 44, 45, PlanFileVersion}) {
    SCOPED_TRACE(v);
    VElementeSample s;
    Encoder z;
    if (v > 41) z.raw32(RecordID);
    z.str("").str("");
    date(z, Tag1);
    if (v < 28) date(z, Tag2);  // the second date of old files wins
    z.byte(11).raw32(7).raw32(s.lehrer->TNode::ID());
    if (v > 44) z.raw32(s.abwesenheit->TNode::ID());
    auto zin = std::move(z).stream();
    TReader zr(zin);
    TZurueckVE za(s.plan.Net());
    za.LoadFromReader(zr, v);
    EXPECT_EQ(zr.Remaining(), 0);
    EXPECT_EQ(za.Datum, v < 28 ? Tag2 : Tag1);
    EXPECT_EQ(za.Monat, 11);
    EXPECT_EQ(za.Stunden, 7);
    EXPECT_EQ(za.GetLehrer(), s.lehrer);
    EXPECT_EQ(za.GetKlassenVE(), v > 44 ? s.abwesenheit : nullptr);
  }
  VElementeSample s;
  Encoder a;
  // This record starts directly with the teacher, with neither an ID nor texts before it.
  a.raw32(s.lehrer->TNode::ID()).rawDouble(Tag1).integer(3).integer(2);
  auto ain = std::move(a).stream();
  TReader ar(ain);
  TAnrechenStd rec(s.plan.Net());
  rec.LoadFromReader(ar, 75);
  EXPECT_EQ(rec.GetLehrer(), s.lehrer);
  EXPECT_EQ(rec.Datum, Tag1);
  EXPECT_EQ(rec.Position, 3);
  EXPECT_EQ(rec.Stunden, 2);
}

TEST(AbwesenheitStream, NewRecordsStartToday) {
  // The clock stands at three quarters of day 46500, and the four records are created before it is
  // reset. Their dates must be 46500 without the fraction, because a remaining time of day would
  // break comparisons with whole days.
  zeitlib::SetUhr(46500.75);
  Plan plan;
  TKlassenVE k(plan.Net());
  TRaumVE r(plan.Net());
  TZurueckVE z(plan.Net());
  TAnrechenStd a(plan.Net());
  zeitlib::ResetUhr();
  for (TDateTime d : {k.VonDatum, k.BisDatum, r.VonDatum, r.BisDatum, z.Datum, a.Datum})
    EXPECT_EQ(d, 46500);
  EXPECT_EQ(z.Monat, 1);
  EXPECT_EQ(k.VonPosition, 0);
  // Created after the clock was reset: a teacher change record starts with date 0 and does not
  // depend on today.
  TLehrerVE l(plan.Net());
  EXPECT_EQ(l.Typ, 0);
  EXPECT_EQ(l.Merkmal, vemerkmal::Keine);
  EXPECT_EQ(l.Datum, 0);
}

// ---- the plan file's sections ----

void fillSections(VElementeSample& s) {
  // The sample already holds one class absence and one teacher change, so after this the five
  // lists have 1, 2, 1, 1 and 1 entries.
  auto l = s.plan.LehrerVEListe().NewVE();
  l->Datum = Tag1;
  l->SetTermin(s.termin);
  s.plan.LehrerVEListe().Add(std::move(l));
  auto r = s.plan.RaumVEListe().NewVE();
  r->SetRaum(s.raum);
  s.plan.RaumVEListe().TObjectContainer::Add(std::move(r));
  auto z = s.plan.ZurueckVEListe().NewVE();
  z->SetLehrer(s.lehrer);
  s.plan.ZurueckVEListe().TObjectContainer::Add(std::move(z));
  auto a = s.plan.AnrechenStunden().NewVE();
  a->SetLehrer(s.lehrer);
  a->Stunden = 4;
  s.plan.AnrechenStunden().TObjectContainer::Add(std::move(a));
  s.plan.VOptionen().LehrerInfos = {"krank"};
}

TEST(VertretungsdatenSections, AllFiveListsRoundTripInTheirOrder) {
  VElementeSample s;
  fillSections(s);
  TMemoryStream out;
  {
    TWriter w(out);
    SaveVertretungsdaten(w, s.plan);
  }
  // Read into a plan that knows the same nodes.
  Plan& p = s.plan;
  auto counts = [&p] {
    return std::vector<int>{p.KlassenVEListe().Count(), p.LehrerVEListe().Count(),
                            p.RaumVEListe().Count(), p.ZurueckVEListe().Count(),
                            p.AnrechenStunden().Count()};
  };
  const std::vector<int> before = counts();
  TMemoryStream in(out.Bytes());
  TReader r(in);
  // Emptied so that the text found after loading can only come from the stream.
  p.VOptionen().LehrerInfos.clear();
  LoadVertretungsdaten(r, PlanFileVersion, p);
  EXPECT_EQ(r.Remaining(), 0);
  const std::vector<int> after = counts();
  // Loading appends to the lists instead of replacing them: 1, 2, 1, 1 and 1 entries become 2, 4,
  // 2, 2 and 2. That is also why Last() below is a loaded record and not the one from
  // fillSections.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], 2 * before[i]) << i;
  EXPECT_EQ(p.VOptionen().LehrerInfos, std::vector<std::string>{"krank"});
  EXPECT_EQ(p.AnrechenStunden().Last()->Stunden, 4);
  EXPECT_EQ(p.RaumVEListe().Last()->GetRaum(), s.raum);
}

TEST(VertretungsdatenSections, OldFilesHaveFewerLists) {
  struct Case {
    int v;
    bool any, resets, credited;
  };
  for (const Case c : {Case{25, false, false, false}, Case{26, true, false, false},
                       Case{45, true, true, false}, Case{75, true, true, true}}) {
    SCOPED_TRACE(c.v);
    Plan plan;
    Encoder enc;
    if (c.any) {
      // An empty list is just its count of 0: three lists in version 26, a fourth for the resets
      // in version 45 and a fifth for the credited hours in version 75. Version 25 has none, and
      // nothing may be read.
      enc.integer(0).integer(0).integer(0);
      if (c.resets) enc.integer(0);
      if (c.credited) enc.integer(0);
    }
    enc.byte(0x55);  // whatever follows belongs to someone else
    auto in = std::move(enc).stream();
    TReader r(in);
    LoadVertretungslisten(r, c.v, plan);
    // Exactly the marker byte is left. One list too few would leave more, one too many would run
    // into the marker.
    EXPECT_EQ(r.Remaining(), 1);
  }
}

TEST(VertretungsdatenSections, ACountLargerThanTheStreamIsRefused) {
  Plan plan;
  Encoder enc;
  // A count with no records behind it. It has to end in EReadError with the list still empty, not
  // with entries made up from missing data.
  enc.integer(1000000);
  auto in = std::move(enc).stream();
  TReader r(in);
  EXPECT_THROW(plan.LehrerVEListe().LoadFromReader(r, PlanFileVersion), EReadError);
  EXPECT_EQ(plan.LehrerVEListe().Count(), 0);
}

}  // namespace

}  // namespace tessera
