// Streams of appointments, elements and the element list: round trips in today's form, and
// records of every older format version written by hand as those versions stored them.
#include <gtest/gtest.h>

#include "encoder.h"
#include "foundation/core/errors.h"
#include "model/altcodes.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/planversion.h"

namespace tessera {

namespace {

// Records an element of the sample links to.
struct Sample {
  // Declared first because keys and the record pointers below come from it, and members are
  // initialised in declaration order.
  Plan plan;
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TKlasse* k1;
  TKlasse* k2;
  TLehrer* lehrer;
  TRaum* raum;
  TRaum* raum2;
  TFach* fach;
  TPeriode* periode;
  TBlock* block;
  TBereich* bereich;

  // The order of the AddNew calls matters: it decides which node id each record gets. The
  // round-trip test builds a second Sample and relies on equal ids there, so that links stored as
  // ids find the matching records.
  Sample() {
    keys.SetDefaults();
    // Weekly durations are read only within the plan's week.
    plan.Eigenschaft().SetRaster45Minuten();
    k1 = plan.Klassen().AddNew();
    k1->Kuerzel = "11";
    k2 = plan.Klassen().AddNew();
    k2->Kuerzel = "12";
    lehrer = plan.Lehrer().AddNew();
    lehrer->Kuerzel = "MUE";
    raum = plan.Raeume().AddNew();
    raum->Kuerzel = "R1";
    raum2 = plan.Raeume().AddNew();
    raum2->Kuerzel = "R2";
    fach = plan.Faecher().AddNew();
    fach->Kuerzel = "PH";
    periode = plan.Perioden().AddNew();
    block = plan.Blockliste().AddNew(nullptr, 0);
    bereich = plan.Bereiche().AddNew();
  }

  TSchluesselEintrag* art(int i) { return keys.Unterrichtsarten()[i]; }
  TSchluesselEintrag* status(int i) { return keys.Fachstatus()[i]; }
  // Appends a new entry on each call, so a test that writes the id and later compares the entry
  // must keep the returned pointer.
  TSchluesselEintrag* merkmal() { return keys.Unterrichtsmerkmale().Append(); }
};

// Both ids must differ from those the plan hands out itself. Otherwise the checks could not tell
// an id taken from the stream from one assigned on construction.
constexpr int32_t ElementID = 7000;
constexpr int32_t TerminID = 7100;
constexpr TWochenMaske Maske = 0x0F00;
constexpr int32_t OldStatusCode = 5;       // old subject status 5 is index 2 today
constexpr int32_t StatusIndex = 2;
constexpr int32_t ArtIndex = 3;            // "AG"
constexpr int32_t OldArtCode = 6;          // before 47: 6 -> code 1 -> index 3
constexpr int32_t ArtCode47 = 1;           // 47..50: code 1 -> index 3
constexpr uint8_t Status = 0x02;           // closed
constexpr uint16_t Flags = 0x0051;         // bits 0, 4 and 6
constexpr TDateTime Von = 46000, Bis = 46100;

// One appointment as format version v stored it.
void encodeTermin(Encoder& enc, int v, Sample& s, int32_t wochenTyp) {
  // The appointment's own id is stored from version 6 on; an older record begins with the
  // element's id.
  if (v > 5) enc.raw32(TerminID);
  enc.raw32(ElementID);
  enc.byte(3).raw32(4).raw32(0);  // day, position, unit
  enc.raw32(2).raw32(0);          // duration
  // 0x0D sets bits 0, 2 and 3, and the test compares the whole byte.
  enc.byte(0x0D);                 // pinned, lock variant, preset
  enc.integer(wochenTyp);
  enc.integer(9);
  // Deliberately not the element's own room, so a reader that fell back to the element's room
  // would be noticed.
  enc.raw32(s.raum2->TNode::ID());
  // The teacher is stored from version 4 and the area from version 7. For versions 1 to 3 the test
  // expects the reader to fill in the element's teacher.
  if (v >= 4) enc.raw32(s.lehrer->TNode::ID());
  if (v > 6) enc.raw32(s.bereich->TNode::ID());
}

// A course event with every field set, as format version v stored it.
Encoder encodeVeranstaltung(int v, Sample& s, TSchluesselEintrag* merkmal,
                            int statusIndex = StatusIndex) {
  // The calls below must follow the stored field order exactly. One field too many or too few
  // shifts what comes after it, which shows as a wrong value or as bytes left over in readAt.
  Encoder enc;
  enc.raw32(ElementID);
  // Version 1 stores the block link further down, after the course kind.
  if (v > 1) enc.raw32(s.block->ID());
  // From version 113 the subject link stands here; before that it follows the remark. A record
  // holds it once either way.
  if (v > 112) enc.raw32(s.fach->TNode::ID());
  // Up to 60 this single link is the element's class. From 61 to 112 the field is still present
  // beside the class list, and from 113 it is gone.
  if (v <= 60) enc.raw32(s.k1->TNode::ID());
  else if (v <= 112) enc.raw32(s.k2->TNode::ID());  // read and dropped
  if (v > 60) enc.integer(2).raw32(s.k1->TNode::ID()).raw32(s.k2->TNode::ID());
  enc.raw32(s.lehrer->TNode::ID()).raw32(s.raum->TNode::ID());
  enc.integer(1);
  // Up to version 32 the week kinds -1 and -2 have swapped meanings. The appointment gets -2 here
  // and must read as -1, while the event's own field below gets -1 and must read as -2.
  encodeTermin(enc, v, s, v <= 32 ? -2 : -1);
  enc.raw32(s.periode->TNode::ID());
  // Versions 1 and 2 have seven bytes here instead of the eight-byte week mask, and the mask must
  // then read as 0.
  if (v < 3) enc.zeros(7);
  else enc.raw64(Maske);
  enc.integer(v <= 32 ? -1 : -2);  // week kind Y
  enc.integer(42);                 // Zusatzwert
  enc.str("Bemerkung");
  if (v <= 112) enc.raw32(s.fach->TNode::ID());
  // Four forms of the same subject status: an entry id from 101, a 32-bit index from 51 to 100, a
  // one-byte index from 47 to 50, and the old code before 47. In the default case they all lead to
  // the entry at index 2.
  if (v >= 101) enc.raw32(s.status(statusIndex)->ID());
  else if (v >= 51) enc.raw32(statusIndex);
  else if (v >= 47) enc.byte(uint8_t(statusIndex));
  else enc.byte(OldStatusCode);
  enc.integer(3);  // Kursnummer
  // The course kind likewise: an entry id from 101, index 3 from 51 to 100, code 1 from 47 to 50,
  // and old code 6 from 20 to 46. Before 20 the old code is one lower, so 5 is written. Each must
  // end at index 3.
  if (v >= 101) enc.raw32(s.art(ArtIndex)->ID());
  else if (v >= 51) enc.integer(ArtIndex);
  else if (v >= 47) enc.integer(ArtCode47);
  else if (v >= 20) enc.integer(OldArtCode);
  else enc.integer(OldArtCode - 1);
  if (v == 1) enc.raw32(s.block->ID());
  // Before 46 bit 3 of this byte has to become FlagBeifach in VFlags while Status stays 0; from 46
  // the byte is Status itself.
  enc.byte(v < 46 ? 0x08 : Status);  // the old state byte: bit 3 minor subject
  // Records before version 21 have no texts, so the reader must take them from the linked teacher
  // and room, "MUE" and "R1".
  if (v >= 21) enc.str("#LT").str("#RT");
  enc.integer(1).raw32(s.raum2->TNode::ID());
  enc.integer(20);
  if (v > 56) enc.integer(5).integer(30);
  // Two fractions, numerator before denominator: 3/4 for the classes, then 5/6 for the teacher.
  for (int f = 0; f < 2; ++f) {
    const float num = f == 0 ? 3 : 5, den = f == 0 ? 4 : 6;
    if (v < 32) enc.integer(int(num));
    else enc.byte(15).raw(&num, 4);
    // The denominator changes to a float one version after the numerator. A version 32 record
    // therefore holds the numerator 3 as a float and the denominator 4 still as an integer.
    if (v < 33) enc.integer(int(den));
    else enc.byte(15).raw(&den, 4);
  }
  // Before 48 a single byte stands here. It is filled with 0xFF so that a reader which let it
  // reach VFlags would fail the flag check.
  if (v < 48) enc.byte(0xFF);
  else enc.le(Flags, 2);
  enc.integer(11).byte(12).byte(13).byte(0x15);
  enc.raw32(2).raw32(0);  // WochenDauer
  enc.integer(21).integer(22);
  // From here on newer versions append fields at the end, so an older record simply stops earlier
  // and the missing fields must keep their empty defaults.
  if (v > 51) enc.str("N7");
  if (v > 70) enc.rawDouble(Von).rawDouble(Bis);
  if (v > 78) enc.str("Zusatz");
  if (v > 80) enc.raw32(s.raum2->TNode::ID());
  if (v > 107) enc.str("DK");
  if (v > 120) {
    // Four different entries, so that a reader which mixed up form, category, school form and
    // feature would be caught.
    enc.raw32(s.art(5)->ID()).raw32(s.art(6)->ID()).raw32(s.art(7)->ID()).raw32(merkmal->ID());
    enc.str("Hauptlehrer").str("Merk");
  }
  if (v > 123) enc.raw32(s.status(9)->ID());
  return enc;
}

// Reads one object from a hand-written record and checks that the reader used up exactly its
// bytes. The object is registered in the sample's net but not added to the element list, so the
// caller must let it go before the Sample.
template <class T>
std::unique_ptr<T> readAt(Sample& s, Encoder enc, int v) {
  auto stream = std::move(enc).stream();
  TReader reader(stream);
  auto x = std::make_unique<T>(s.plan.Net());
  x->LoadFromReader(reader, v);
  EXPECT_EQ(reader.Remaining(), 0) << "version " << v;
  return x;
}

std::vector<uint8_t> written(const std::function<void(TWriter&)>& write) {
  TMemoryStream out;
  {
    // The writer is destroyed before the bytes are taken, so whatever its destructor still writes
    // is included.
    TWriter w(out);
    write(w);
  }
  return out.Bytes();
}

}  // namespace

// Every format version from 1 to today, so each gate is read at v and v + 1.
TEST(ElementStream, ReadsACourseEventOfEveryVersion) {
  for (int v = 1; v <= PlanFileVersion; ++v) {
    SCOPED_TRACE("version " + std::to_string(v));
    // A new plan for each version, because the same element id is loaded every time.
    Sample s;
    // Must exist before the record is encoded, as the record stores its id.
    TSchluesselEintrag* merkmal = s.merkmal();
    auto e = readAt<TVeranstaltung>(s, encodeVeranstaltung(v, s, merkmal), v);

    EXPECT_EQ(e->ID(), ElementID);
    EXPECT_EQ(e->GetBlock(), s.block);
    EXPECT_EQ(e->GetFach(), s.fach);
    if (v <= 60) {
      ASSERT_EQ(e->GetKlassenCount(), 1);
      EXPECT_EQ(e->GetKlasse(0), s.k1);
      EXPECT_EQ(s.k1->IndexOfElement(e.get()), 0);  // joined right away
    } else {
      ASSERT_EQ(e->GetKlassenCount(), 2);
      EXPECT_EQ(e->GetKlasse(1), s.k2);
    }
    EXPECT_EQ(e->GetLehrer(), s.lehrer);
    EXPECT_EQ(e->GetRaum(), s.raum);
    EXPECT_EQ(e->GetPeriode(), s.periode);
    EXPECT_EQ(e->Wochenmaske, v < 3 ? 0u : Maske);
    EXPECT_EQ(e->WochenTyp, -2);
    EXPECT_EQ(e->Zusatzwert, 42);
    EXPECT_EQ(e->Bemerkung, "Bemerkung");

    EXPECT_EQ(e->GetFachstatus(), s.status(StatusIndex));
    EXPECT_EQ(e->Kursnummer, 3);
    EXPECT_EQ(e->GetUnterrichtsart(), s.art(ArtIndex));
    EXPECT_EQ(e->Status, v < 46 ? 0 : Status);
    EXPECT_EQ(e->LehrerText, v < 21 ? "MUE" : "#LT");
    EXPECT_EQ(e->RaumText, v < 21 ? "R1" : "#RT");
    ASSERT_EQ(e->GetMoeglicheRaeumeCount(), 1);
    EXPECT_EQ(e->GetMoeglicherRaum(0), s.raum2);
    EXPECT_EQ(e->SchuelerVorgabe, 20);
    EXPECT_EQ(e->SchuelerMin, v > 56 ? 5 : 0);
    EXPECT_EQ(e->SchuelerMax, v > 56 ? 30 : 0);
    EXPECT_EQ(e->KlassenFaktor, (TBruch{3, 4}));
    EXPECT_EQ(e->LehrerFaktor, (TBruch{5, 6}));
    const uint16_t defaults = TVeranstaltung::FlagKlassenFaktorPeriode |
                              TVeranstaltung::FlagLehrerFaktorPeriode;
    // Versions 46 and 47 get just the two factor flags. Up to 45 FlagBeifach is added, from bit 3
    // of the old state byte 0x08.
    const uint16_t flags = v >= 48 ? Flags : v <= 45 ? defaults | TVeranstaltung::FlagBeifach
                                                     : defaults;
    EXPECT_EQ(e->VFlags, flags);
    EXPECT_EQ(e->Reserviert1, 11);
    EXPECT_EQ(e->Zusatzwert1, 12);
    EXPECT_EQ(e->Zusatzwert2, 13);
    EXPECT_EQ(e->TageErlaubt, 0x15);
    EXPECT_EQ(e->WochenDauer, (TDauer{2, 0}));
    EXPECT_EQ(e->Reserviert2, 21);
    EXPECT_EQ(e->Reserviert3, 22);
    EXPECT_EQ(e->NummerText, v > 51 ? "N7" : "");
    EXPECT_EQ(e->GueltigVon, v > 70 ? Von : LeeresDatum);
    EXPECT_EQ(e->GueltigBis, v > 70 ? Bis : LeeresDatum);
    EXPECT_EQ(e->Zusatztext, v > 78 ? "Zusatz" : "");
    EXPECT_EQ(e->ReserviertLink.ID(), v > 80 ? s.raum2->TNode::ID() : NoNodeID);
    EXPECT_EQ(e->DifferenzierungsKuerzel, v > 107 ? "DK" : "");
    EXPECT_EQ(e->GetUnterrichtsform(), v > 120 ? s.art(5) : nullptr);
    EXPECT_EQ(e->GetUnterrichtskategorie(), v > 120 ? s.art(6) : nullptr);
    EXPECT_EQ(e->GetSchulform(), v > 120 ? s.art(7) : nullptr);
    EXPECT_EQ(e->GetUnterrichtsmerkmal(), v > 120 ? merkmal : nullptr);
    EXPECT_EQ(e->Lehrerrolle, v > 120 ? "Hauptlehrer" : "");
    EXPECT_EQ(e->Merkmale, v > 120 ? "Merk" : "");
    EXPECT_EQ(e->GetFachschwerpunkt(), v > 123 ? s.status(9) : nullptr);

    ASSERT_EQ(e->GetTerminCount(), 1);
    TTermin* t = e->Termine[0];
    if (v > 5)
      EXPECT_EQ(t->ID(), TerminID);
    else
      EXPECT_NE(t->ID(), TerminID);
    // Taking over the stored id must also move the node's registration in the net, so a look-up by
    // the new id has to find it.
    EXPECT_EQ(s.plan.Net().Find(t->ID()), t);
    EXPECT_EQ(t->GetElement(), e.get());
    EXPECT_EQ(t->GetTagPosition(), (TTagPosition{3, 4, 0}));
    EXPECT_EQ(t->Dauer, (TDauer{2, 0}));
    EXPECT_EQ(t->Flags, 0x0D);
    EXPECT_EQ(t->WochenTyp, -1);
    EXPECT_EQ(t->WochenNr, 9);
    EXPECT_EQ(t->GetRaum(), s.raum2);
    EXPECT_EQ(t->GetLehrer(), s.lehrer);  // before 4: the element's teacher
    EXPECT_EQ(t->GetBereich(), v > 6 ? s.bereich : nullptr);
  }
}

TEST(ElementStream, OldKeyIndicesOutsideTheDirectories) {
  // Course kinds fall back to the first entry, subject states to none.
  for (int v : {30, 49, 60}) {
    SCOPED_TRACE(v);
    Sample x;
    // The value 200 lies outside the directories yet still fits the one-byte status of version 49.
    // Version 30 uses the old code 99 instead, and so does the course kind of version 49. The
    // three versions thus cover old codes, the byte form and the 32-bit form.
    const int32_t beyond = 200;
    Encoder enc;
    enc.raw32(ElementID).raw32(x.block->ID());
    if (v <= 60) enc.raw32(x.k1->TNode::ID());
    enc.raw32(x.lehrer->TNode::ID()).raw32(x.raum->TNode::ID()).integer(0).raw32(x.periode->TNode::ID());
    enc.raw64(0).integer(0).integer(0).str("").raw32(x.fach->TNode::ID());
    if (v >= 51) enc.raw32(beyond);
    else enc.byte(v >= 47 ? beyond : 99);
    enc.integer(0).integer(v >= 51 ? beyond : 99).byte(0);
    if (v >= 21) enc.str("").str("");
    enc.integer(0).integer(0);
    if (v > 56) enc.integer(0).integer(0);
    // The four numbers are numerator, denominator, numerator, denominator, so an odd i is a
    // denominator, which stays an integer up to version 32.
    for (int i = 0; i < 4; ++i) {
      if (v < 32 || (i % 2 == 1 && v < 33)) {
        enc.integer(1);
      } else {
        float one = 1;
        enc.byte(15).raw(&one, 4);
      }
    }
    if (v < 48) enc.byte(0);
    else enc.le(6, 2);
    enc.integer(0).byte(0).byte(0).byte(0).raw32(0).raw32(0).integer(1).integer(6);
    if (v > 51) enc.str("");
    auto e = readAt<TVeranstaltung>(x, std::move(enc), v);
    EXPECT_EQ(e->GetFachstatus(), nullptr);
    EXPECT_EQ(e->GetUnterrichtsart(), x.art(0));
  }
}

TEST(ElementStream, FirstSubjectStatusIsClearedBefore114) {
  for (int v : {113, 114}) {
    // Both versions have the same byte layout and store the status as an entry id, so the
    // differing result comes from the reader's version check alone.
    Sample s;
    auto e = readAt<TVeranstaltung>(s, encodeVeranstaltung(v, s, s.merkmal(), 0), v);
    EXPECT_EQ(e->GetFachstatus(), v < 114 ? nullptr : s.status(0)) << v;
  }
}

TEST(ElementStream, OldestAppointmentWithoutIdTakesTheSeparateCounter) {
  Plan plan;
  ASSERT_EQ(plan.Net().IDCounter(), -1);  // so the first node gets id 0
  TTermin t(plan.Net(), nullptr);
  ASSERT_EQ(t.ID(), 0);
  Encoder enc;
  // A version 3 record: element link, position, duration, flags, week kind, week number and room.
  // It has no id, teacher or area.
  enc.raw32(NoNodeID).byte(1).raw32(2).raw32(0).raw32(1).raw32(0).byte(0).integer(0).integer(0);
  enc.raw32(NoNodeID);
  auto stream = std::move(enc).stream();
  TReader reader(stream);
  t.LoadFromReader(reader, 3);
  EXPECT_EQ(t.ID(), 100001);
  EXPECT_EQ(plan.Net().Find(0), &t);  // still registered under 0
  // The load used up 100001, so the next draw from this counter gives 100002.
  EXPECT_EQ(plan.NextTerminID(), 100002);
}

TEST(ElementStream, RoundTripOfTheElementList) {
  Sample s;
  TElementliste& list = s.plan.Elementliste();
  TVeranstaltung* v = list.AddVeranstaltung();
  v->SetFach(s.fach);
  v->AddKlasse(s.k1);
  v->SetLehrer(s.lehrer);
  v->SetRaum(s.raum);
  v->SetPeriode(s.periode);
  v->SetBlock(s.block);
  v->SetFachstatus(s.status(4));
  v->SetUnterrichtsart(s.art(2));
  v->SetFachschwerpunkt(s.status(5));
  v->SetUnterrichtsform(s.art(8));
  v->Kursnummer = 4;
  v->NummerText = "N";
  v->GueltigVon = Von;
  v->WochenTyp = 3;
  // Set after SetPeriode, which copies the period's weeks into the mask as long as nothing is
  // placed.
  v->Wochenmaske = Maske;
  v->VFlags = 0x7F;
  v->SchuelerMin = 2;
  v->KlassenFaktor = TBruch{1.5f, 2};
  v->AddMoeglicherRaum(s.raum2);
  v->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{2, 0}, true, s.raum2, s.lehrer);
  v->AddTermin(TDauer{1, 0})->SetBereich(s.bereich);
  // Asking for the lock creates it as the second element of the list. It needs an appointment,
  // since an empty lock is not written.
  TSperrung* lock = s.raum->GetSperrung();
  lock->AddTerminAt(TTagPosition{5, 1, 0}, TDauer{3, 0}, false, nullptr, nullptr)->WochenNr = 8;

  const auto bytes = written([&](TWriter& w) { list.SaveToWriter(w); });
  // Links must resolve to this plan's own records, which is why the expectations below name t's
  // records and not s's.
  Sample t;
  // The sample's records have the same ids in the second plan.
  ASSERT_EQ(t.fach->TNode::ID(), s.fach->TNode::ID());
  TMemoryStream in(bytes);
  {
    TReader reader(in);
    t.plan.Elementliste().LoadFromReader(reader, PlanFileVersion);
  }
  TElementliste& copy = t.plan.Elementliste();
  ASSERT_EQ(copy.Count(), 2);
  auto* cv = dynamic_cast<TVeranstaltung*>(copy[0]);
  auto* cl = dynamic_cast<TSperrung*>(copy[1]);
  ASSERT_NE(cv, nullptr);
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(cv->ID(), v->ID());
  EXPECT_EQ(cv->GetFach(), t.fach);
  EXPECT_EQ(cv->GetKlasse(0), t.k1);
  EXPECT_EQ(cv->GetBlock(), t.block);
  EXPECT_EQ(cv->GetFachstatus(), t.status(4));
  EXPECT_EQ(cv->GetUnterrichtsart(), t.art(2));
  EXPECT_EQ(cv->GetFachschwerpunkt(), t.status(5));
  EXPECT_EQ(cv->GetUnterrichtsform(), t.art(8));
  EXPECT_EQ(cv->Kursnummer, 4);
  EXPECT_EQ(cv->NummerText, "N");
  EXPECT_EQ(cv->GueltigVon, Von);
  EXPECT_EQ(cv->GueltigBis, LeeresDatum);
  EXPECT_EQ(cv->WochenTyp, 3);
  EXPECT_EQ(cv->Wochenmaske, Maske);
  EXPECT_EQ(cv->VFlags, 0x7F);
  EXPECT_EQ(cv->SchuelerMin, 2);
  EXPECT_EQ(cv->KlassenFaktor, (TBruch{1.5f, 2}));
  // The text was filled by SetLehrer from the teacher's code and is stored as a text of its own.
  EXPECT_EQ(cv->LehrerText, "MUE");
  EXPECT_EQ(cv->GetMoeglicherRaum(0), t.raum2);
  ASSERT_EQ(cv->GetTerminCount(), 2);
  EXPECT_EQ(cv->Termine[0]->ID(), v->Termine[0]->ID());
  EXPECT_TRUE(cv->Termine[0]->IsFixiert());
  EXPECT_EQ(cv->Termine[0]->GetRaum(), t.raum2);
  EXPECT_EQ(cv->Termine[0]->GetTagPosition(), (TTagPosition{2, 3, 0}));
  EXPECT_EQ(cv->Termine[1]->GetBereich(), t.bereich);
  EXPECT_EQ(cl->GetRaum(), t.raum);
  ASSERT_EQ(cl->GetTerminCount(), 1);
  EXPECT_EQ(cl->Termine[0]->WochenNr, 8);
  EXPECT_EQ(cl->Termine[0]->GetElement(), cl);
  // Written again, the bytes are the same.
  EXPECT_EQ(written([&](TWriter& w) { copy.SaveToWriter(w); }), bytes);
}

TEST(ElementStream, UnknownElementKindFailsTheLoad) {
  Sample s;
  Encoder enc;
  enc.integer(1).integer(2);
  // Enough bytes follow that the load cannot fail merely because the stream ends.
  enc.zeros(200);
  auto stream = std::move(enc).stream();
  TReader reader(stream);
  EXPECT_THROW(s.plan.Elementliste().LoadFromReader(reader, PlanFileVersion), EReadError);
}

TEST(ElementStream, CountsBeyondTheStreamAreRefusedBeforeAnythingIsMade) {
  Sample s;
  // Taken before the loads: a refused count must leave neither an element in the list nor a node
  // in the net.
  const size_t nodes = s.plan.Net().NodeCount();
  {
    auto stream = Encoder().integer(1000000).integer(0).stream();
    TReader reader(stream);
    EXPECT_THROW(s.plan.Elementliste().LoadFromReader(reader, PlanFileVersion), EReadError);
  }
  {
    auto stream = Encoder().integer(-1).stream();
    TReader reader(stream);
    EXPECT_THROW(s.plan.Elementliste().LoadFromReader(reader, PlanFileVersion), EReadError);
  }
  EXPECT_EQ(s.plan.Elementliste().Count(), 0);
  EXPECT_EQ(s.plan.Net().NodeCount(), nodes);
  // An element whose appointment count the rest cannot hold.
  TVeranstaltung v(s.plan.Net());
  Encoder enc;
  // Id, block, subject, no classes, teacher and room, followed by 5000 appointments with just 100
  // bytes left.
  enc.raw32(ElementID).raw32(NoNodeID).raw32(NoNodeID).integer(0).raw32(NoNodeID).raw32(NoNodeID);
  enc.integer(5000);
  enc.zeros(100);
  auto stream = std::move(enc).stream();
  TReader reader(stream);
  EXPECT_THROW(v.LoadFromReader(reader, PlanFileVersion), EReadError);
  EXPECT_EQ(v.GetTerminCount(), 0);
}

// More appointments than one element can hold in all weeks of a plan are refused even where
// the stream holds their bytes: their lengths could no longer be summed.
TEST(ElementStream, AppointmentCountsBeyondThePlansWeeksAreRefused) {
  Sample s;
  // One appointment for each minute of 56 weeks: 56 * 7 * 24 * 60 = 564480.
  const int64_t most = int64_t{56} * 7 * 24 * 60;
  TTermine termine(s.plan.Net(), nullptr);
  // Room for one record more than the limit at the smallest record size, so a check against the
  // remaining bytes passes and the limit itself has to refuse.
  const int64_t bytes = (most + 1) * TTermin::Fields().MinBytes(PlanFileVersion);
  auto stream = Encoder().integer(most + 1).zeros(static_cast<size_t>(bytes)).stream();
  TReader reader(stream);
  // The message is examined because another EReadError would not prove that the count limit was
  // the reason.
  try {
    termine.LoadFromReader(reader, PlanFileVersion);
    ADD_FAILURE() << "loaded";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Terminanzahl"), std::string::npos) << e.what();
  }
  EXPECT_EQ(termine.Count(), 0);
}

}  // namespace tessera

namespace tessera {

// Each session asks every record for its lock (the plan views do) and saves; a lock left
// empty is unlinked at save and not written, so the file never grows.
TEST(ElementStream, RepeatedSaveAndLoadCyclesKeepTheElementCount) {
  std::vector<uint8_t> file;
  std::vector<int> loaded, inMemory;
  for (int cycle = 0; cycle < 5; ++cycle) {
    Plan plan;
    if (cycle == 0) {
      for (const char* name : {"R1", "R2", "R3"}) plan.Raeume().AddNew()->Kuerzel = name;
      for (const char* name : {"A", "B"}) plan.Lehrer().AddNew()->Kuerzel = name;
      plan.Elementliste().AddVeranstaltung()->SetRaum(plan.Raeume()[0]);
    } else {
      TMemoryStream in(file);
      TReader reader(in);
      // Read in the order they were saved, with the records before the elements that link to them.
      plan.Raeume().LoadFromReader(reader, PlanFileVersion);
      plan.Lehrer().LoadFromReader(reader, PlanFileVersion);
      plan.Elementliste().LoadFromReader(reader, PlanFileVersion);
      loaded.push_back(plan.Elementliste().Count());
    }
    // Returns the existing lock or makes a new one. In later cycles R2's lock comes from the file
    // and the other four are new: 2 loaded + 4 = 6.
    for (TRaum* r : plan.Raeume()) r->GetSperrung();
    for (TLehrer* l : plan.Lehrer()) l->GetSperrung();
    if (cycle == 0)
      plan.Raeume()[1]->GetSperrung()->AddTermin(TDauer{1, 0})->SetTag(1);
    // Counted before saving: one course, three room locks and two teacher locks make 6.
    inMemory.push_back(plan.Elementliste().Count());
    file = written([&](TWriter& w) {
      plan.Raeume().SaveToWriter(w);
      plan.Lehrer().SaveToWriter(w);
      plan.Elementliste().SaveToWriter(w);
    });
    EXPECT_EQ(plan.Raeume()[0]->ElementCount(), 1);  // the course; its empty lock left
  }
  // The course and the one lock with an appointment.
  EXPECT_EQ(loaded, (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(inMemory, (std::vector<int>{6, 6, 6, 6, 6}));
}

}  // namespace tessera
