/*
 * Tests the key directories of a plan: their order, default entries, lookups, sorting and byte
 * layout per file version. Keys gives a test a fresh plan, which addEintrag or the SetDefault
 * calls fill. The stream tests compare writtenKeys with bytes built by Encoder, or pass bytes to
 * the reader with a version number, which must come from the caller because these bytes do not
 * carry it. Position matters throughout: directories are addressed by their index in stream order,
 * and course kinds by their place in their directory.
 */
#include "model/schluessel.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "encoder.h"

namespace tessera {

namespace {

using Bytes = std::vector<uint8_t>;

// The plan must stay the first member: members are initialized in declaration order, and both
// references are taken from it.
struct Keys {
  Plan plan;
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  ObjectNet& net = plan.Net();
};

std::vector<std::string> kuerzel(const TSchluesselVerzeichnis& dir) {
  std::vector<std::string> out;
  for (auto* e : dir) out.push_back(e->Kuerzel);
  return out;
}

std::vector<std::string> bezeichnungen(const TSchluesselVerzeichnis& dir) {
  std::vector<std::string> out;
  for (auto* e : dir) out.push_back(e->Bezeichnung);
  return out;
}

// Append creates the entry, so the directory decides its type: in FehlgruendeLehrer it is a
// TFarbSchluesselEintrag, which a caller may cast to. The directory keeps the entry; the reference
// returned is valid only while it stays there. The number -1 is also what the default entries
// carry.
TSchluesselEintrag& addEintrag(TSchluesselVerzeichnis& dir, std::string k, std::string s,
                        std::string b, int32_t nummer = -1) {
  TSchluesselEintrag* e = dir.Append();
  e->Kuerzel = std::move(k);
  e->Schluessel = std::move(s);
  e->Bezeichnung = std::move(b);
  e->Nummer = nummer;
  return *e;
}

Bytes writtenKeys(TSchluessel& keys) {
  TMemoryStream stream;
  {
    // The inner scope ends the writer before the bytes are taken, so nothing it may still hold
    // back is left out.
    TWriter writer(stream);
    keys.SaveToWriter(writer);
  }
  return stream.Bytes();
}

// Entries read are appended to what the directories already hold; a short or impossible stream
// throws EReadError out of here.
void readKeys(TSchluessel& keys, const Bytes& bytes, int version) {
  TMemoryStream stream(bytes);
  TReader reader(stream);
  keys.LoadFromReader(reader, version);
}

// Encodes the part common to both entry types: id, number, short name, key, designation. The
// colour is not included, so callers add it after the entry where the version has one. The cast
// keeps the bit pattern of negative ids: -2 goes out as 0xFFFFFFFE.
void encodeEntry(Encoder& enc, int32_t id, int32_t nummer, const char* k, const char* s,
                 const char* b) {
  enc.raw32(uint32_t(id)).integer(nummer).str(k).str(s).str(b);
}

}  // namespace

TEST(Schluessel, DirectoriesInStreamOrderWithTheirCaptions) {
  // The order is the stream order, so a caption in another place here would mean that files are
  // read into the wrong directory.
  const char* captions[] = {
      "Raumänderungsgründe", "Bildungsgänge", "Dienststellen", "Fachstatus",
      "Fachschwerpunkte", "Fehlgründe Klassen", "Fehlgründe Lehrer", "Lehrerarten",
      "Lehrbereiche", "Lehrer Soll-Ist Änderungsgründe", "Profile", "Raumarten", "Schulformen",
      "Schulstellen", "Schulzweige", "Unterrichtsmerkmale", "Unterrichtsarten",
      "Unterrichtsformen", "Unterrichtskategorien", "Vertretungslehrerarten",
      "Vertretungsqualitäten"};
  Keys k;
  ASSERT_EQ(std::size(captions), size_t(TSchluessel::Anzahl));
  for (int i = 0; i < TSchluessel::Anzahl; ++i) {
    EXPECT_EQ(k.keys.Verzeichnis(i).Caption, captions[i]) << i;
    // Teachers' absence reasons are the one directory with coloured entries; the reasons for
    // classes, one index before, have none.
    EXPECT_EQ(k.keys.Verzeichnis(i).HasFarbEintraege(), i == TSchluessel::iFehlgruendeLehrer);
    EXPECT_TRUE(k.keys.Verzeichnis(i).Empty());
  }
  EXPECT_EQ(&k.keys.FehlgruendeLehrer(), &k.keys.Verzeichnis(6));
  EXPECT_EQ(&k.keys.Unterrichtsarten(), &k.keys.Verzeichnis(16));
  // With 21 directories the valid indexes are 0 to 20, so 21 is the first one refused.
  EXPECT_THROW(k.keys.Verzeichnis(21), EListError);
}

TEST(Schluessel, DefaultEntries) {
  Keys k;
  k.keys.SetDefaults();
  // The order counts as much as the texts: GetUnterrichtsartKurs, GK and LK take the entries at
  // positions 0, 1 and 2.
  const std::vector<std::string> arten = {
      "Kurs", "GK", "LK", "AG", "BU", "BU-P", "BU-WP", "GF", "KF", "LF", "LG", "Modul", "FA", "FP",
      "FP-GF", "FP-KF", "Theorie", "WPU1", "WPU2", "WPU3", "WPU4", "Modul-FÜ", "Modul-FB",
      "KursA", "KursB", "KursC", "PK", "BL"};
  const std::vector<std::string> status = {
      "Standard", "AufgestGK", "Abgew", "AusglK", "Befreit", "Belegt", "Ersatz", "FörderK",
      "Freiw", "MündlPF", "Pflicht", "Projekt", "Wahlb", "WahlPF", "ZusatzK", "P-Modul",
      "WP-Modul", "1PF", "2PF", "3PF", "4PF", "5PF"};
  EXPECT_EQ(kuerzel(k.keys.Unterrichtsarten()), arten);
  EXPECT_EQ(kuerzel(k.keys.Fachstatus()), status);
  for (auto* dir : {&k.keys.Unterrichtsarten(), &k.keys.Fachstatus()})
    for (auto* e : *dir) {
      EXPECT_EQ(e->Schluessel, e->Kuerzel);
      EXPECT_EQ(e->Bezeichnung, "");
      EXPECT_EQ(e->Nummer, -1);
      // Each default entry must also be registered in the plan's net, or links could not find it
      // by id.
      EXPECT_EQ(k.net.Find(e->ID()), e);
    }

  struct Reason { const char* code; const char* text; tessera::TColor farbe; };
  const Reason reasons[] = {{"1", "abwesend", 0xFFFF00}, {"2", "krank", 0x0000FF},
                            {"3", "dienstlich", 0x00FF00}, {"4", "Fortbildung", 0x00FFFF},
                            {"5", "Sonderurlaub", 0x008000}};
  TSchluesselVerzeichnis& fg = k.keys.FehlgruendeLehrer();
  ASSERT_EQ(fg.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    // The list hands out base pointers, so the cast proves that the defaults were created as
    // coloured entries.
    auto* e = dynamic_cast<TFarbSchluesselEintrag*>(fg[i]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Kuerzel, reasons[i].code);
    EXPECT_EQ(e->Schluessel, reasons[i].code);
    EXPECT_EQ(e->Bezeichnung, reasons[i].text);
    EXPECT_EQ(e->Farbe, reasons[i].farbe);
  }
  // The total of 55 shows that SetDefaults fills these three directories and leaves the other 18
  // empty. Room kinds have a call of their own, made below.
  EXPECT_EQ(k.keys.CountEintraege(), 28 + 22 + 5);
  EXPECT_TRUE(k.keys.Raumarten().Empty());

  k.keys.SetDefaultRaumarten(false);
  EXPECT_EQ(bezeichnungen(k.keys.Raumarten()),
            (std::vector<std::string>{"Standard", "Fachraum", "Hörsaal", "Seminar", "Konferenz",
                                      "Klassenraum"}));
  // Room kinds have a designation only; the expected value is a list of six empty short names.
  EXPECT_EQ(kuerzel(k.keys.Raumarten()), std::vector<std::string>(6));
}

TEST(Schluessel, OldAbsenceReasonsAddSevenNumberedOnes) {
  Keys k;
  k.keys.SetDefaultFehlgruendeLehrerAlt(false);
  TSchluesselVerzeichnis& fg = k.keys.FehlgruendeLehrer();
  ASSERT_EQ(fg.Count(), 12);
  EXPECT_EQ(fg[4]->Bezeichnung, "Sonderurlaub");
  // The five usual reasons come first, then seven whose texts are just their number: index 5 gives
  // "6" and index 11 gives "12". All seven share the colour of the first reason.
  for (int i = 5; i < 12; ++i) {
    std::string n = std::to_string(i + 1);
    EXPECT_EQ(fg[i]->Kuerzel, n);
    EXPECT_EQ(fg[i]->Schluessel, n);
    EXPECT_EQ(fg[i]->Bezeichnung, n);
    EXPECT_EQ(static_cast<TFarbSchluesselEintrag*>(fg[i])->Farbe, 0xFFFF00);
  }
}

TEST(Schluessel, DefaultsReplaceEntriesAndTakeNegativeIdsOnRequest) {
  Keys k;
  // This entry has to disappear: the count below is 6, not 7, because setting defaults replaces
  // the content.
  addEintrag(k.keys.Raumarten(), "x", "y", "z");
  k.keys.SetDefaultRaumarten(true);
  ASSERT_EQ(k.keys.Raumarten().Count(), 6);
  EXPECT_EQ(k.keys.Raumarten()[0]->Bezeichnung, "Standard");
  for (auto* e : k.keys.Raumarten()) {
    EXPECT_LT(e->ID(), 0);
    // Known under its fresh id until a load registers it again.
    EXPECT_EQ(k.net.Find(-e->ID()), e);
    // The directory searches by the id the entry shows now, the negative one, while the net still
    // lists it under the positive one.
    EXPECT_EQ(k.keys.Raumarten().FindByID(e->ID()), e);
  }
  k.keys.SetDefaultUnterrichtsarten(true);
  k.keys.SetDefaultFachstatus(true);
  k.keys.SetDefaultFehlgruendeLehrerAlt(true);
  for (int d : {TSchluessel::iUnterrichtsarten, TSchluessel::iFachstatus,
                TSchluessel::iFehlgruendeLehrer})
    for (auto* e : k.keys.Verzeichnis(d)) EXPECT_LT(e->ID(), 0);
  // Replaces the negative entries by new ones with ordinary positive ids, so the earlier request
  // leaves nothing behind.
  k.keys.SetDefaults();
  for (auto* e : k.keys.Unterrichtsarten()) EXPECT_GT(e->ID(), 0);
}

TEST(Schluessel, FindsMatchExactlyOnTheirOwnField) {
  Keys k;
  TSchluesselVerzeichnis& dir = k.keys.Lehrerarten();
  // The texts overlap on purpose. "Y" is the key of a and c but the short name of b, so a search
  // on the wrong field returns the wrong entry. "X" and "x" differ only in case, and a and c share
  // key and designation, where the first in the list wins.
  auto& a = addEintrag(dir, "X", "Y", "Beamter", 7);
  auto& b = addEintrag(dir, "Y", "Z", "Angestellter", 8);
  auto& c = addEintrag(dir, "x", "Y", "Beamter", 9);

  EXPECT_EQ(dir.FindByKuerzel("Y"), &b);
  EXPECT_EQ(dir.FindByKuerzel("x"), &c);
  EXPECT_EQ(dir.FindByKuerzel("Z"), nullptr);
  EXPECT_EQ(dir.FindBySchluessel("Y"), &a);
  EXPECT_EQ(dir.FindBySchluessel("y"), nullptr);
  EXPECT_EQ(dir.FindNummer(9), &c);
  // No entry here has the number -1, since all three were given one, so nothing is found.
  EXPECT_EQ(dir.FindNummer(-1), nullptr);
  EXPECT_EQ(dir.FindByID(b.ID()), &b);
  EXPECT_EQ(dir.FindByID(-1), nullptr);
  EXPECT_EQ(dir.FindBezeichnung("Beamter"), &a);
  EXPECT_EQ(dir.FindBezeichnung("beamter"), nullptr);

  // By stored position: code = first text, short name = second.
  EXPECT_EQ(dir.FindSchluessel("Y"), &b);
  // These names run across the fields: FindSchluessel compares Kuerzel and finds b, while
  // FindKuerzel compares Schluessel and finds a. GetSchluesselCode and GetSchluesselKuerzel follow
  // the same crossing; the two GetEintrag functions return the field they are named after.
  // Swapping one for another compiles and gives wrong texts.
  EXPECT_EQ(dir.FindKuerzel("Y"), &a);
  EXPECT_EQ(GetSchluesselCode(&b), "Y");
  EXPECT_EQ(GetSchluesselKuerzel(&b), "Z");
  EXPECT_EQ(GetEintragKuerzel(&a), "X");
  EXPECT_EQ(GetEintragSchluessel(&a), "Y");
  EXPECT_EQ(GetSchluesselCode(nullptr), "");
  EXPECT_EQ(GetSchluesselKuerzel(nullptr), "");
}

TEST(Schluessel, FindBezeichnungNeverMatchesAnEmptyText) {
  Keys k;
  // The entry really has an empty designation, so a plain comparison would match it. Null is
  // expected because an empty search text counts as no search.
  addEintrag(k.keys.FehlgruendeLehrer(), "1", "1", "");
  EXPECT_EQ(k.keys.FehlgruendeLehrer().FindBezeichnung(""), nullptr);
}

TEST(Schluessel, TextJoinsKeyAndDesignation) {
  struct Case { const char* s; const char* b; const char* text; };
  // The space appears only between two texts that are both present. The short name "K" never shows
  // up in the result.
  const Case cases[] = {{"S", "B", "S B"}, {"", "B", "B"}, {"S", "", "S"}, {"", "", ""}};
  Keys k;
  for (const Case& c : cases)
    EXPECT_EQ(addEintrag(k.keys.Profile(), "K", c.s, c.b).GetText(), c.text);
}

TEST(Schluessel, CourseKindsByPosition) {
  Keys k;
  EXPECT_EQ(k.keys.GetUnterrichtsartKurs(), nullptr);
  auto& kurs = addEintrag(k.keys.Unterrichtsarten(), "Kurs", "Kurs", "");
  auto& gk = addEintrag(k.keys.Unterrichtsarten(), "GK", "GK", "");
  EXPECT_EQ(k.keys.GetUnterrichtsartKurs(), &kurs);
  EXPECT_EQ(k.keys.GetUnterrichtsartGK(), &gk);
  // Two entries fill positions 0 and 1, so position 2 does not exist yet and gives null, as does
  // the negative code below. Once a third entry is added, it is the LK kind by its place.
  EXPECT_EQ(k.keys.GetUnterrichtsartLK(), nullptr);
  EXPECT_EQ(k.keys.GetUnterrichtsartByCode(-1), nullptr);
  auto& lk = addEintrag(k.keys.Unterrichtsarten(), "LK", "LK", "");
  EXPECT_EQ(k.keys.GetUnterrichtsartLK(), &lk);
}

TEST(Schluessel, SortOrdersOnlyTheSortableDirectories) {
  Keys k;
  // key + designation: "10A" sorts before "2B".
  addEintrag(k.keys.Bildungsgaenge(), "a", "2", "B");
  addEintrag(k.keys.Bildungsgaenge(), "b", "10", "A");
  // designation + short name, German collation, case-sensitive.
  addEintrag(k.keys.Schulformen(), "k", "", "Real");
  addEintrag(k.keys.Schulformen(), "k", "", "Gym");
  // Plain byte order would put both capitalised words before "gym" and "Ärzte" last. German
  // collation sorts Ä with A and places "gym" just before "Gym".
  addEintrag(k.keys.Schulformen(), "k", "", "Ärzte");
  addEintrag(k.keys.Schulformen(), "k", "", "gym");
  addEintrag(k.keys.Lehrerarten(), "B", "", "Lehrer");
  // Both designations are equal, so the short name alone decides and turns B, A into A, B.
  addEintrag(k.keys.Lehrerarten(), "A", "", "Lehrer");
  // addressed by position: stays.
  addEintrag(k.keys.Raumarten(), "b", "2", "B");
  addEintrag(k.keys.Raumarten(), "a", "1", "A");
  k.keys.Sort();
  EXPECT_EQ(kuerzel(k.keys.Bildungsgaenge()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(bezeichnungen(k.keys.Schulformen()),
            (std::vector<std::string>{"Ärzte", "gym", "Gym", "Real"}));
  EXPECT_EQ(kuerzel(k.keys.Lehrerarten()), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(kuerzel(k.keys.Raumarten()), (std::vector<std::string>{"b", "a"}));
}

TEST(Schluessel, SortKeepsTheOrderOfEverySortlessDirectory) {
  Keys k;
  for (int i = 0; i < TSchluessel::Anzahl; ++i) {
    // Every text of the first entry sorts after that of the second, so any sort, whichever fields
    // it joins, would swap the two.
    addEintrag(k.keys.Verzeichnis(i), "b", "2", "B");
    addEintrag(k.keys.Verzeichnis(i), "a", "1", "A");
  }
  k.keys.Sort();
  // These six keep their order and the other 15 are sorted. A directory moved from one group to
  // the other fails here with its index.
  const int unsorted[] = {TSchluessel::iRaumaenderungsgruende, TSchluessel::iFachstatus,
                          TSchluessel::iFehlgruendeKlassen, TSchluessel::iFehlgruendeLehrer,
                          TSchluessel::iRaumarten, TSchluessel::iUnterrichtsarten};
  for (int i = 0; i < TSchluessel::Anzahl; ++i) {
    bool keeps = std::find(std::begin(unsorted), std::end(unsorted), i) != std::end(unsorted);
    EXPECT_EQ(k.keys.Verzeichnis(i)[0]->Kuerzel, keeps ? "b" : "a") << i;
  }
}

// The current layout: all 21 directories, colours always.
TEST(Schluessel, WritesEveryDirectoryWithColours) {
  Keys k;
  auto& st = addEintrag(k.keys.Fachstatus(), "Standard", "S", "Stärke", 3);
  auto* fg = static_cast<TFarbSchluesselEintrag*>(&addEintrag(k.keys.FehlgruendeLehrer(), "2", "2", "krank"));
  fg->Farbe = 0x0000FF;
  // Fixed ids make the expected bytes independent of what the net hands out. The -2 also checks
  // that a negative id is written as it is.
  st.SetID(5);
  fg->SetID(-2);

  Encoder enc;
  for (int i = 0; i < TSchluessel::Anzahl; ++i) {
    if (i == TSchluessel::iFachstatus) {
      enc.integer(1);
      encodeEntry(enc, 5, 3, "Standard", "S", "Stärke");
    } else if (i == TSchluessel::iFehlgruendeLehrer) {
      enc.integer(1);
      encodeEntry(enc, -2, -1, "2", "2", "krank");
      enc.raw32(0x0000FF);
    } else {
      // An empty directory still writes its count of 0. Leaving it out would shift all directories
      // after it.
      enc.integer(0);
    }
  }
  EXPECT_EQ(writtenKeys(k.keys), enc.bytes);
}

// Each gate read just below and at the version that brought the field.
TEST(Schluessel, ReadsTheLayoutOfEachVersion) {
  struct Case { int version; bool schwerpunkte; bool merkmale; bool farbe; };
  // Three gates are covered: Fachschwerpunkte come with version 106, colours with 110 and
  // Unterrichtsmerkmale with 121. The pairs 105/106, 109/110 and 120/121 stand on both sides of
  // each.
  const Case cases[] = {{101, false, false, false}, {105, false, false, false},
                        {106, true, false, false},  {109, true, false, false},
                        {110, true, false, true},   {120, true, false, true},
                        {121, true, true, true},    {124, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Encoder enc;
    for (int i = 0; i < TSchluessel::Anzahl; ++i) {
      // Older files have not even a count for such a directory. A reader expecting one would take
      // the next directory's count for it and be off from there on.
      if (i == TSchluessel::iFachschwerpunkte && !c.schwerpunkte) continue;
      if (i == TSchluessel::iUnterrichtsmerkmale && !c.merkmale) continue;
      enc.integer(1);
      // The id 1000 + i and the number i name the directory, so an entry that lands in the wrong
      // one is noticed.
      encodeEntry(enc, 1000 + i, i, "K", "S", "B");
      if (i == TSchluessel::iFehlgruendeLehrer && c.farbe) enc.raw32(0x123456);
    }
    enc.integer(77);  // whatever follows stays unread

    Keys k;
    TMemoryStream stream(enc.bytes);
    {
      TReader reader(stream);
      k.keys.LoadFromReader(reader, c.version);
      EXPECT_EQ(reader.ReadInteger(), 77);
    }
    EXPECT_EQ(k.keys.Fachschwerpunkte().Count(), c.schwerpunkte ? 1 : 0);
    EXPECT_EQ(k.keys.Unterrichtsmerkmale().Count(), c.merkmale ? 1 : 0);
    for (int i = 0; i < TSchluessel::Anzahl; ++i) {
      const TSchluesselVerzeichnis& dir = k.keys.Verzeichnis(i);
      if (dir.Empty()) continue;
      EXPECT_EQ(dir[0]->ID(), 1000 + i);
      EXPECT_EQ(k.net.Find(1000 + i), dir[0]);
      EXPECT_EQ(dir[0]->Nummer, i);
      EXPECT_EQ(dir[0]->Bezeichnung, "B");
    }
    auto* fg = dynamic_cast<TFarbSchluesselEintrag*>(k.keys.FehlgruendeLehrer()[0]);
    ASSERT_NE(fg, nullptr);
    // Before 110 the stream holds no colour, and the entry keeps the 0x008000 it was created with.
    EXPECT_EQ(fg->Farbe, c.farbe ? 0x123456 : 0x008000);
    EXPECT_EQ(dynamic_cast<TFarbSchluesselEintrag*>(k.keys.FehlgruendeKlassen()[0]), nullptr);
  }
}

TEST(Schluessel, ReadAppendsAndRoundTrips) {
  Keys k;
  k.keys.SetDefaults();
  addEintrag(k.keys.Unterrichtsmerkmale(), "M", "m", "Merkmal", 12);
  Bytes bytes = writtenKeys(k.keys);

  Keys other;
  // This entry stays at index 0 and the 28 defaults follow it, which gives 29 entries with "Kurs"
  // at index 1.
  addEintrag(other.keys.Unterrichtsarten(), "alt", "", "");
  readKeys(other.keys, bytes, 124);
  EXPECT_EQ(other.keys.Unterrichtsarten().Count(), 29);
  EXPECT_EQ(other.keys.Unterrichtsarten()[1]->Kuerzel, "Kurs");
  EXPECT_EQ(other.keys.Unterrichtsmerkmale()[0]->Bezeichnung, "Merkmal");
  EXPECT_EQ(static_cast<TFarbSchluesselEintrag*>(other.keys.FehlgruendeLehrer()[1])->Farbe,
            0x0000FF);
  // Ids are taken over from the stream and not handed out anew, since links stored elsewhere refer
  // to them.
  EXPECT_EQ(other.keys.FehlgruendeLehrer()[1]->ID(), k.keys.FehlgruendeLehrer()[1]->ID());
}

TEST(Schluessel, TruncatedStreamIsRefused) {
  Keys k;
  k.keys.SetDefaults();
  Bytes bytes = writtenKeys(k.keys);
  // The cuts range from an empty stream to one that lacks a single byte. The last directory is
  // empty here, so that final cut falls into its count, which must be refused as well.
  for (size_t cut : {size_t(0), size_t(5), bytes.size() / 2, bytes.size() - 1}) {
    Keys other;
    EXPECT_THROW(readKeys(other.keys, Bytes(bytes.begin(), bytes.begin() + long(cut)), 124),
                 EReadError)
        << cut;
  }
}

TEST(Schluessel, ImpossibleCountIsRefused) {
  Encoder enc;
  // A count of a million with nothing behind it must fail as a read error and leave no half-filled
  // directory.
  enc.integer(1000000);
  Keys k;
  EXPECT_THROW(readKeys(k.keys, enc.bytes, 124), EReadError);
  EXPECT_TRUE(k.keys.Raumaenderungsgruende().Empty());
}

TEST(Schluessel, EachPlanReadsIntoItsOwnNet) {
  Keys current;
  current.keys.SetDefaults();
  Bytes bytes = writtenKeys(current.keys);

  Keys other;
  readKeys(other.keys, bytes, 124);
  for (int i = 0; i < TSchluessel::Anzahl; ++i)
    for (int j = 0; j < other.keys.Verzeichnis(i).Count(); ++j) {
      // From here to the end of the loop body this name hides the helper readKeys.
      TSchluesselEintrag* readKeys = other.keys.Verzeichnis(i)[j];
      TSchluesselEintrag* original = current.keys.Verzeichnis(i)[j];
      EXPECT_EQ(other.net.Find(readKeys->ID()), readKeys);
      // Both plans now use the same ids, yet each net must return its own object. A shared net
      // would let the second read replace the entries of the first plan.
      EXPECT_EQ(current.net.Find(readKeys->ID()), original);
    }
  EXPECT_NE(dynamic_cast<TFarbSchluesselEintrag*>(other.keys.FehlgruendeLehrer()[0]), nullptr);
}

TEST(Schluessel, ClearingThePlanRenewsItsDirectoriesCalendarAndOptions) {
  Plan plan;
  plan.SchluesselVerzeichnisse().SetDefaults();
  plan.Kalender().FreieWochentage.fill(true);
  plan.Kalender().AddFreizeit(std::make_unique<TFreizeit>());
  plan.VOptionen().RaumInfos = {"gesperrt"};
  plan.VOptionen().KlassenFarbe = 0;
  plan.Clear();
  EXPECT_EQ(plan.SchluesselVerzeichnisse().CountEintraege(), 0);
  // Clearing must empty the net too, not just the directories, or ids would lead to entries that
  // are gone.
  EXPECT_EQ(plan.Net().NodeCount(), 0u);
  EXPECT_TRUE(plan.Kalender().Freizeiten.Empty());
  // All eight flags were set above; after clearing only index 6 is true, which is the default and
  // not an all-false array.
  EXPECT_EQ(plan.Kalender().FreieWochentage, (std::array<bool, 8>{0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_TRUE(plan.VOptionen().RaumInfos.empty());
  EXPECT_EQ(plan.VOptionen().KlassenFarbe, TVOptionen::DefaultFarbe);
}

TEST(Schluessel, DeletingAnEntryClearsLinksToIt) {
  Keys k;
  k.keys.SetDefaults();
  TNodeLink link(k.net);
  link.SetNode(k.keys.Fachstatus()[1]);
  // The link does not own the entry. Deleting must reset it, since otherwise GetNode would return
  // a pointer to a destroyed object.
  k.keys.Fachstatus().Delete(1);
  EXPECT_EQ(link.ID(), NoNodeID);
  EXPECT_EQ(link.GetNode(), nullptr);
}

// The coloured entry's table lays out each version as the hand-made encoding does.
TEST(Schluessel, EntryTableEncodesOldVersionsAsStored) {
  Keys k;
  auto entry = k.keys.FehlgruendeLehrer().NewEintrag();
  auto& e = dynamic_cast<TFarbSchluesselEintrag&>(*entry);
  e.Nummer = 3;
  e.Kuerzel = "K";
  e.Schluessel = "S";
  e.Bezeichnung = "B";
  e.Farbe = 0x123456;
  // 109 and 110 lie on either side of the colour gate, so the same entry is 4 bytes longer from
  // 110 on.
  for (int v : {109, 110, 124}) {
    SCOPED_TRACE(v);
    Encoder hand;
    encodeEntry(hand, e.ID(), 3, "K", "S", "B");
    if (v >= 110) hand.raw32(0x123456);
    EXPECT_EQ(Encoder().record(TFarbSchluesselEintrag::Fields(), e, v).bytes, hand.bytes);
  }
}

}  // namespace tessera
