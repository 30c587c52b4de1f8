/*
 * Manages the 21 key directories of a plan: their entries, lookups, sorting, default contents and
 * storage. Each entry class has a field table that includes the table of its base class, and a
 * further table streams the directories one after another. On loading, the file version travels
 * from that table into each directory, which keeps it in readVersion_ while its entries are read.
 * A directory's index ties together its caption, sort order, place in the stream and version
 * range, so these must stay in step.
 */
#include "model/schluessel.h"

#include "foundation/core/text.h"
#include "foundation/io/fieldtable.h"
#include "model/namentabellen.h"
#include "model/planversion.h"

namespace tessera {

namespace {

constexpr int CurrentVersion = PlanFileVersion;
constexpr int ColoursFromVersion = 110;

// The names give the texts compared, in order of weight; None marks directories that Sort leaves
// alone.
enum class SortOrder { None, KeyDesignation, DesignationShortName };

struct DirectorySpec {
  const char* caption;
  SortOrder order;
};

// In stream order.
constexpr DirectorySpec Directories[TSchluessel::Anzahl] = {
    {"Raumänderungsgründe", SortOrder::None},
    {"Bildungsgänge", SortOrder::KeyDesignation},
    {"Dienststellen", SortOrder::DesignationShortName},
    {"Fachstatus", SortOrder::None},
    {"Fachschwerpunkte", SortOrder::DesignationShortName},
    {"Fehlgründe Klassen", SortOrder::None},
    {"Fehlgründe Lehrer", SortOrder::None},
    {"Lehrerarten", SortOrder::DesignationShortName},
    {"Lehrbereiche", SortOrder::DesignationShortName},
    {"Lehrer Soll-Ist Änderungsgründe", SortOrder::KeyDesignation},
    {"Profile", SortOrder::DesignationShortName},
    {"Raumarten", SortOrder::None},
    {"Schulformen", SortOrder::DesignationShortName},
    {"Schulstellen", SortOrder::DesignationShortName},
    {"Schulzweige", SortOrder::DesignationShortName},
    {"Unterrichtsmerkmale", SortOrder::DesignationShortName},
    {"Unterrichtsarten", SortOrder::None},
    {"Unterrichtsformen", SortOrder::DesignationShortName},
    {"Unterrichtskategorien", SortOrder::KeyDesignation},
    {"Vertretungslehrerarten", SortOrder::KeyDesignation},
    {"Vertretungsqualitäten", SortOrder::KeyDesignation},
};

// Directories added to the file format later are stored only above these versions.
constexpr Versions storedIn(int index) {
  // A file of version 105 therefore holds 19 directories, one of version 120 holds 20 and one of
  // version 121 all 21.
  if (index == TSchluessel::iFachschwerpunkte) return Versions::After(105);
  if (index == TSchluessel::iUnterrichtsmerkmale) return Versions::After(120);
  return Versions::All();
}

// Key and designation are joined without a gap, so key "B" with "Abitur" sorts as "BAbitur". In
// the other order the short name decides only between equal designations. Sort never passes None.
std::string sortText(const TSchluesselEintrag& e, SortOrder order) {
  if (order == SortOrder::KeyDesignation) return e.Schluessel + e.Bezeichnung;
  return e.Bezeichnung + " " + e.Kuerzel;
}

constexpr const char* StandardRaumarten[] = {"Standard", "Fachraum", "Hörsaal",
                                             "Seminar",  "Konferenz", "Klassenraum"};

struct FehlgrundSpec {
  const char* code;
  const char* bezeichnung;
  tessera::TColor farbe;
};

constexpr FehlgrundSpec StandardFehlgruendeLehrer[] = {
    {"1", "abwesend", tessera::clAqua},    {"2", "krank", tessera::clRed},
    {"3", "dienstlich", tessera::clLime},  {"4", "Fortbildung", tessera::clYellow},
    {"5", "Sonderurlaub", tessera::clGreen},
};

// The new entry belongs to the directory; the reference is for filling in its texts. With
// negativeIDs an entry that was given id 57 ends up with -57.
TSchluesselEintrag& addDefault(TSchluesselVerzeichnis& dir, bool negativeIDs) {
  TSchluesselEintrag* e = dir.Append();
  // Fresh negative ids collide with no stored id; a load renumbers only an unbroken run from -1.
  if (negativeIDs) e->SetID(-e->ID());
  return *e;
}

template <size_t N>
void fillCodes(TSchluesselVerzeichnis& dir, bool negativeIDs, const char* const (&codes)[N]) {
  // Emptying the directory first makes a code's position in the array its position in the
  // directory, which GetUnterrichtsartByCode depends on.
  dir.FreeAll();
  for (const char* code : codes) {
    TSchluesselEintrag& e = addDefault(dir, negativeIDs);
    e.Kuerzel = code;
    e.Schluessel = code;
  }
}

}  // namespace

// --- entries ---

namespace {

using V = Versions;

FieldTable<TCustomSchluessel> customFields() {
  FieldTable<TCustomSchluessel> t(PlanFileVersion);
  // The node's own data comes first in the stream. The calls name TNode explicitly because the
  // class's own LoadFromReader and SaveToWriter go through this very table and would recurse
  // without end.
  t.Custom(
      V::All(), [](TReader& r, TCustomSchluessel& e, int) { e.TNode::LoadFromReader(r); },
      [](TWriter& w, const TCustomSchluessel& e, int) { e.TNode::SaveToWriter(w); });
  t.Add<filer::Integer>(&TCustomSchluessel::Nummer);
  return t;
}

// The order of the calls is the order in the stream: base fields, then the three texts. Moving a
// line would make existing files unreadable.
FieldTable<TSchluesselEintrag> eintragFields() {
  FieldTable<TSchluesselEintrag> t(PlanFileVersion);
  t.Include(TCustomSchluessel::Fields());
  t.Add<filer::String>(&TSchluesselEintrag::Kuerzel);
  t.Add<filer::String>(&TSchluesselEintrag::Schluessel);
  t.Add<filer::String>(&TSchluesselEintrag::Bezeichnung);
  return t;
}

FieldTable<TFarbSchluesselEintrag> farbEintragFields() {
  FieldTable<TFarbSchluesselEintrag> t(PlanFileVersion);
  t.Include(TSchluesselEintrag::Fields());
  // Files older than version 110 hold no colour, so the entry keeps the value it was created with.
  t.Add<filer::Int32>(&TFarbSchluesselEintrag::Farbe, V::From(ColoursFromVersion));
  return t;
}

}  // namespace

const FieldTable<TCustomSchluessel>& TCustomSchluessel::Fields() {
  // Built on the first call. A derived table asks for this one through Fields(), so the base table
  // is complete before it is included, whatever the order of static initialisation.
  static const FieldTable<TCustomSchluessel> table = customFields();
  return table;
}

void TCustomSchluessel::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

// Without a version the data is taken to be in the current format.
void TCustomSchluessel::LoadFromReader(TReader& reader) { LoadFromReader(reader, CurrentVersion); }

void TCustomSchluessel::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

// Key "12" with designation "Sport" gives "12 Sport"; if either is empty the other stands alone,
// without a stray blank.
std::string TSchluesselEintrag::GetText() const {
  if (Schluessel.empty()) return Bezeichnung;
  if (Bezeichnung.empty()) return Schluessel;
  return Schluessel + " " + Bezeichnung;
}

const FieldTable<TSchluesselEintrag>& TSchluesselEintrag::Fields() {
  static const FieldTable<TSchluesselEintrag> table = eintragFields();
  return table;
}

void TSchluesselEintrag::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TSchluesselEintrag::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TFarbSchluesselEintrag>& TFarbSchluesselEintrag::Fields() {
  static const FieldTable<TFarbSchluesselEintrag> table = farbEintragFields();
  return table;
}

void TFarbSchluesselEintrag::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TFarbSchluesselEintrag::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

std::string GetEintragKuerzel(const TSchluesselEintrag* entry) {
  return entry ? entry->Kuerzel : std::string();
}

std::string GetEintragSchluessel(const TSchluesselEintrag* entry) {
  return entry ? entry->Schluessel : std::string();
}

// --- one directory ---

TSchluesselVerzeichnis::TSchluesselVerzeichnis(ObjectNet& net, std::string caption,
                                               Eintragsart art)
    : Caption(std::move(caption)),
      net_(&net),
      art_(art),
      readVersion_(CurrentVersion) {
  // The item hook receives only the reader, so the version reaches the entries through
  // readVersion_. It captures this, which means a directory must stay at its address; TSchluessel
  // holds each one by pointer.
  OnReadItem = [this](TReader& reader) {
    auto entry = NewEintrag();
    entry->LoadFromReader(reader, readVersion_);
    return entry;
  };
  OnWriteItem = [](TWriter& writer, TSchluesselEintrag& entry) { entry.SaveToWriter(writer); };
}

// Entries made here for a Farbe directory are of the derived type. The casts in SaveToWriter and
// in the default lists rest on that, so nothing else may be added to such a directory.
std::unique_ptr<TSchluesselEintrag> TSchluesselVerzeichnis::NewEintrag() const {
  if (art_ == Eintragsart::Farbe) return std::make_unique<TFarbSchluesselEintrag>(*net_);
  return std::make_unique<TSchluesselEintrag>(*net_);
}

TSchluesselEintrag* TSchluesselVerzeichnis::Append() {
  // Add returns the index of the new entry, which Items turns into a pointer; the directory
  // remains the owner.
  return Items(Add(NewEintrag()));
}

// Writes the same layout that LoadFromReader expects for this version: the count, then each entry
// with the fields that version knows.
void TSchluesselVerzeichnis::SaveToWriter(TWriter& writer, int version) const {
  writer.WriteInteger(Count());
  for (const TSchluesselEintrag* e : *this) {
    if (art_ == Eintragsart::Farbe)
      TFarbSchluesselEintrag::Fields().WriteVersion(
          writer, static_cast<const TFarbSchluesselEintrag&>(*e), version);
    else
      TSchluesselEintrag::Fields().WriteVersion(writer, *e, version);
  }
}

void TSchluesselVerzeichnis::LoadFromReader(TReader& reader, int version) {
  readVersion_ = version;
  // The destructor puts the current version back even if reading throws, so that a later load
  // without an explicit version does not use the old one.
  struct Restore {
    int& v;
    ~Restore() { v = CurrentVersion; }
  } restore{readVersion_};
  TObjectContainer::LoadFromReader(reader);
}

namespace {
// Searches from the front, so among duplicates the first entry wins; null when none fits.
template <class Pred>
TSchluesselEintrag* findFirst(const TSchluesselVerzeichnis& dir, Pred pred) {
  for (TSchluesselEintrag* e : dir)
    if (pred(*e)) return e;
  return nullptr;
}
}  // namespace

TSchluesselEintrag* TSchluesselVerzeichnis::FindByKuerzel(std::string_view text) const {
  return findFirst(*this, [&](const TSchluesselEintrag& e) { return e.Kuerzel == text; });
}

TSchluesselEintrag* TSchluesselVerzeichnis::FindBySchluessel(std::string_view text) const {
  return findFirst(*this, [&](const TSchluesselEintrag& e) { return e.Schluessel == text; });
}

TSchluesselEintrag* TSchluesselVerzeichnis::FindNummer(int32_t value) const {
  return findFirst(*this, [&](const TSchluesselEintrag& e) { return e.Nummer == value; });
}

TSchluesselEintrag* TSchluesselVerzeichnis::FindByID(int32_t id) const {
  return findFirst(*this, [&](const TSchluesselEintrag& e) { return e.ID() == id; });
}

TSchluesselEintrag* TSchluesselVerzeichnis::FindBezeichnung(std::string_view text) const {
  // Many entries may lack a designation, and an empty text would find the first of them. The
  // searches by Kuerzel and Schluessel have no such test and do match empty fields.
  if (text.empty()) return nullptr;
  return findFirst(*this, [&](const TSchluesselEintrag& e) { return e.Bezeichnung == text; });
}

// --- the 21 directories ---

TSchluessel::TSchluessel(ObjectNet& net) : net_(net) {
  for (int i = 0; i < Anzahl; ++i) {
    // Only the teachers' absence reasons carry colours.
    auto art = i == iFehlgruendeLehrer ? TSchluesselVerzeichnis::Eintragsart::Farbe
                                       : TSchluesselVerzeichnis::Eintragsart::Normal;
    verzeichnisse_[i] =
        std::make_unique<TSchluesselVerzeichnis>(net, Directories[i].caption, art);
  }
}

TSchluessel::~TSchluessel() {
  // The directories are released here by hand because the scope ends with this body; left to the
  // member destructors, they would be freed after it.
  BulkFreeScope bulk(net_);
  for (auto& dir : verzeichnisse_) dir.reset();
}

TSchluesselVerzeichnis& TSchluessel::Verzeichnis(int index) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= Anzahl) tessera::detail::throwListIndexError(index);
  return *verzeichnisse_[static_cast<size_t>(index)];
}

// The code is simply the position in the directory, which is why this directory is never sorted.
// Null for a code outside it.
TSchluesselEintrag* TSchluessel::GetUnterrichtsartByCode(int code) const {
  const TSchluesselVerzeichnis& dir = Unterrichtsarten();
  return code >= 0 && code < dir.Count() ? dir[code] : nullptr;
}

// Not a full inverse of GetUnterrichtsartByCode: null and every entry other than the two course
// kinds give 0, whatever their position.
int TSchluessel::GetUnterrichtsartCode(const TSchluesselEintrag* entry) const {
  if (!entry) return 0;
  if (entry == GetUnterrichtsartGK()) return 1;
  if (entry == GetUnterrichtsartLK()) return 2;
  return 0;
}

int TSchluessel::CountEintraege() const {
  int n = 0;
  for (const auto& dir : verzeichnisse_) n += dir->Count();
  return n;
}

void TSchluessel::Sort() {
  for (int i = 0; i < Anzahl; ++i) {
    SortOrder order = Directories[i].order;
    // The others keep their order: their entries are addressed by position.
    if (order == SortOrder::None) continue;
    verzeichnisse_[i]->Sort([order](const TSchluesselEintrag& a, const TSchluesselEintrag& b) {
      return tessera::text::compareNames(sortText(a, order), sortText(b, order),
                                         tessera::text::Case::Sensitive) < 0;
    });
  }
}

// Only the designation is filled in; short name and key are left as the entry was created.
void TSchluessel::SetDefaultRaumarten(bool negativeIDs) {
  TSchluesselVerzeichnis& dir = Raumarten();
  dir.FreeAll();
  for (const char* name : StandardRaumarten) addDefault(dir, negativeIDs).Bezeichnung = name;
}

void TSchluessel::SetDefaultUnterrichtsarten(bool negativeIDs) {
  fillCodes(Unterrichtsarten(), negativeIDs, namen::StandardUnterrichtsartenCodes);
}

void TSchluessel::SetDefaultFachstatus(bool negativeIDs) {
  fillCodes(Fachstatus(), negativeIDs, namen::StandardFachstatusCodes);
}

void TSchluessel::SetDefaultFehlgruendeLehrer(bool negativeIDs) {
  TSchluesselVerzeichnis& dir = FehlgruendeLehrer();
  dir.FreeAll();
  for (const FehlgrundSpec& spec : StandardFehlgruendeLehrer) {
    // The cast holds because the constructor set this directory up with Eintragsart::Farbe.
    auto& e = static_cast<TFarbSchluesselEintrag&>(addDefault(dir, negativeIDs));
    e.Kuerzel = e.Schluessel = spec.code;
    e.Bezeichnung = spec.bezeichnung;
    e.Farbe = spec.farbe;
  }
}

// The five standard reasons come first, then 6 to 12 with the number as short name, key and
// designation alike, which makes twelve entries.
void TSchluessel::SetDefaultFehlgruendeLehrerAlt(bool negativeIDs) {
  SetDefaultFehlgruendeLehrer(negativeIDs);
  TSchluesselVerzeichnis& dir = FehlgruendeLehrer();
  for (int n = 6; n <= 12; ++n) {
    auto& e = static_cast<TFarbSchluesselEintrag&>(addDefault(dir, negativeIDs));
    e.Kuerzel = e.Schluessel = e.Bezeichnung = std::to_string(n);
    e.Farbe = tessera::clAqua;
  }
}

// Each call empties its directory first, so existing entries are lost. Room kinds are not among
// these defaults and need their own call.
void TSchluessel::SetDefaults() {
  SetDefaultUnterrichtsarten(false);
  SetDefaultFachstatus(false);
  SetDefaultFehlgruendeLehrer(false);
}

namespace {

// Each directory is a counted list of entries read by the entries' own tables.
const FieldTable<TSchluessel>& directoryFields() {
  static const FieldTable<TSchluessel> table = [] {
  FieldTable<TSchluessel> t(PlanFileVersion);
  // The index is captured by value, since the callbacks run long after the loop has ended. The
  // passed version goes on to the directory, whose entries choose their fields by it.
  for (int i = 0; i < TSchluessel::Anzahl; ++i)
    t.Custom(
        storedIn(i),
        [i](TReader& r, TSchluessel& keys, int v) { keys.Verzeichnis(i).LoadFromReader(r, v); },
        [i](TWriter& w, const TSchluessel& keys, int v) { keys.Verzeichnis(i).SaveToWriter(w, v); },
        filer::Integer::MinBytes);
  return t;
  }();
  return table;
}

}  // namespace

// Directories that the given version does not store are not read and keep their present entries.
void TSchluessel::LoadFromReader(TReader& reader, int version) {
  directoryFields().Read(reader, *this, version);
}

void TSchluessel::SaveToWriter(TWriter& writer) const {
  directoryFields().Write(writer, *this);
}

void TSchluessel::SaveToWriter(TWriter& writer, int version) const {
  directoryFields().WriteVersion(writer, *this, version);
}

}  // namespace tessera
