/*
 * Reads, writes and looks up the plan's named records. A static field table per record class
 * describes its stream layout, and loading and saving both run that table, so the order of its
 * entries is the file format. A list makes its records through the factory it was given, fills
 * them from the stream and then owns them. Look-ups scan the list and return the first match.
 * Deletion drops references in other lists before the record is freed.
 */
#include "model/stammdaten.h"

#include "foundation/core/errors.h"
#include "foundation/core/strtools.h"
#include "foundation/core/text.h"
#include "foundation/io/fieldtable.h"
#include "model/stammdaten_felder.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

// ---- TStammdatum ----

std::string TStammdatum::GetBezeichnung() const {
  std::string lang = GetLangname();
  // A name of spaces only trims to nothing and counts as blank; any other is returned with its
  // leading spaces intact.
  if (!TrimLeadingSpaces(lang).empty()) return lang;
  return GetName();
}

// Reaches the plan through the object net, so a record in a net without a plan throws here.
Plan& TStammdatum::GetPlan() const {
  Plan* plan = Net().GetPlan();
  if (!plan) throw EListError("Der Datensatz gehört zu keinem Plan.");
  return *plan;
}

const FieldTable<TStammdatum>& TStammdatum::Fields() {
  static const FieldTable<TStammdatum> table = [] {
    using V = Versions;
    FieldTable<TStammdatum> t(PlanFileVersion);
    felder::NodeID(t);
    t.Add<filer::Integer>(&TStammdatum::ID);
    // Older files knew no "none" and stored 0 for it.
    t.Step(V::Before(105), [](TStammdatum& r, int) {
      // The step stands after the ID entry because it works on the value just read: 0 from a
      // version 104 file becomes -1, while version 105 keeps its 0.
      if (r.ID == 0) r.ID = -1;
    });
    // Files up to version 100 hold no external number, and the record keeps its initial -1.
    t.Add<filer::Integer>(&TStammdatum::IDExtern, V::After(100));
    t.Add<filer::String>(&TStammdatum::Kuerzel);
    t.Add<filer::String>(&TStammdatum::Langname);
    return t;
  }();
  return table;
}

// Fields() is static, not virtual, so a derived record with fields of its own must override
// loading and saving to run its own table.
void TStammdatum::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TStammdatum::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

std::string GetKuerzelText(const TStammdatum* record) {
  return record ? record->Kuerzel : std::string();
}

// ---- TPlanStammdatum ----

TPlanStammdatum::TPlanStammdatum(ObjectNet& net)
    : TStammdatum(net), Geaendert(zeitlib::Now()), Elemente(net) {}

const FieldTable<TPlanStammdatum>& TPlanStammdatum::Fields() {
  static const FieldTable<TPlanStammdatum> table = [] {
    using V = Versions;
    FieldTable<TPlanStammdatum> t(PlanFileVersion);
    // The base fields come first in the stream; moving this entry changes the format.
    t.Include(TStammdatum::Fields());
    t.Add<filer::String>(&TPlanStammdatum::Bemerkung);
    t.Add<filer::Double>(&TPlanStammdatum::Geaendert);
    t.Add<filer::Date>(&TPlanStammdatum::Zusatzdatum, V::After(100));
    t.Add<filer::Int32>(&TPlanStammdatum::Farbe);
    // An empty lock leaves the set before it is written; the element stays in its list.
    t.Custom(
        V::All(), [](TReader&, TPlanStammdatum&, int) {},
        [](TWriter&, const TPlanStammdatum& r, int) {
          // Saving changes the set here although the record is const. The entry must stay ahead of
          // the link set below, or the link to the empty lock would already be written.
          const_cast<TPlanStammdatum&>(r).UnlinkLeereSperrung();
        });
    felder::LinkSet(t, [](auto& r) -> auto& { return r.Elemente; });
    return t;
  }();
  return table;
}

void TPlanStammdatum::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TPlanStammdatum::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

// Keeps the locks last: with three courses and a lock at index 3, the new element goes to 3 and
// the lock moves to 4.
void TPlanStammdatum::AddElement(TNode* element) {
  const int32_t locks = GetSperrungIndex();
  // Read before the set changes, so that tagIndexAnfuegen can tell whether this insertion was the
  // only change.
  const uint64_t vorher = Elemente.Changes();
  if (locks >= 0)
    Elemente.Insert(locks, element);
  else
    Elemente.Add(element);
  tagIndexAnfuegen(element, vorher);
}

// Takes the index as given; the caller must pass one no greater than that of the first lock to
// keep courses ahead of the locks.
void TPlanStammdatum::InsertElement(int32_t index, TNode* element) {
  const uint64_t vorher = Elemente.Changes();
  Elemente.Insert(index, element);
  tagIndexAnfuegen(element, vorher);
}

// ---- TStammdaten ----

TStammdaten::TStammdaten(Plan& plan, ItemClass itemClass)
    : plan_(&plan), itemClass_(std::move(itemClass)) {
  // The handler captures this, so it is tied to this list object's address.
  OnReadItem = [this](TReader& reader) {
    auto item = CreateItem();
    item->LoadFromReader(reader);
    return item;
  };
  OnWriteItem = [](TWriter& writer, TStammdatum& item) { item.SaveToWriter(writer); };
}

std::unique_ptr<TStammdatum> TStammdaten::CreateItem() const { return itemClass_(plan_->Net()); }

// Tries Neu1, Neu2 and so on: with Neu1 and Neu3 taken, the result is Neu2. The name is not
// reserved until the record is added, so two calls without an Add between them give the same name.
std::unique_ptr<TStammdatum> TStammdaten::CreateNeu() const {
  auto item = CreateItem();
  for (int n = 1;; ++n) {
    std::string candidate = "Neu" + std::to_string(n);
    if (!KuerzelExists(candidate)) {
      item->Kuerzel = candidate;
      return item;
    }
  }
}

// Nothing here keeps IDs unique, so the first match wins; -1 finds the first record without a
// number.
TStammdatum* TStammdaten::FindByID(int32_t id) const {
  for (TStammdatum* r : *this)
    if (r->ID == id) return r;
  return nullptr;
}

TStammdatum* TStammdaten::FindByIDExtern(int32_t id) const {
  for (TStammdatum* r : *this)
    if (r->IDExtern == id) return r;
  return nullptr;
}

namespace {

// Whether the short name in upper case is `upper`. A short name of ASCII characters maps byte by
// byte (only a to z change), so it compares without a mapped copy: the imports look names up
// thousands of times in lists of hundreds.
bool gleichInGrossschrift(const std::string& kuerzel, const std::string& upper) {
  for (const char c : kuerzel)
    if (static_cast<unsigned char>(c) >= 0x80) return text::upperCase(kuerzel) == upper;
  // Mapping ASCII keeps the length, so different sizes cannot match; the check also keeps upper[i]
  // in range below.
  if (kuerzel.size() != upper.size()) return false;
  for (size_t i = 0; i < kuerzel.size(); ++i) {
    const char c = kuerzel[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
  }
  return true;
}

}  // namespace

TStammdatum* TStammdaten::FindByKuerzel(std::string_view text, bool caseSensitive,
                                        const TStammdatum* skip) const {
  // Without this, an empty text would match the first record that has no short name.
  if (text.empty()) return nullptr;
  if (caseSensitive) {
    for (TStammdatum* r : *this)
      if (r != skip && r->Kuerzel == text) return r;
    return nullptr;
  }
  const std::string upper = text::upperCase(text);
  for (TStammdatum* r : *this)
    if (r != skip && gleichInGrossschrift(r->Kuerzel, upper)) return r;
  return nullptr;
}

// When renaming a record, pass it as skip, or its own current name counts as taken.
bool TStammdaten::KuerzelExists(std::string_view text, const TStammdatum* skip) const {
  return FindByKuerzel(text, plan_->Optionen.GrossKleinschreibung, skip) != nullptr;
}

std::optional<int32_t> TStammdaten::IndexToVariant(const TStammdatum* record) const {
  int index = IndexOf(record);
  if (index < 0) return std::nullopt;
  return index;
}

void TStammdaten::RemoveReferences(const TNode* obj) {
  for (TStammdatum* r : *this) r->RemoveReferences(obj);
}

void TStammdaten::DeleteStammdatum(TStammdatum* record) {
  // Checked before any reference is dropped, so a record from elsewhere throws and leaves the
  // other lists unchanged.
  if (IndexOf(record) < 0) throw EListError("Der Datensatz gehört nicht zu dieser Liste.");
  // Records that hold owned entries of the record drop them first; plain links clear through
  // the object net when the record is freed.
  if (dynamic_cast<TFach*>(record)) {
    plan_->Klassen().RemoveReferences(record);
    plan_->Stundentafeln().RemoveReferences(record);
    plan_->Lehrer().RemoveReferences(record);
  } else if (dynamic_cast<TLehrerSchluessel*>(record) || dynamic_cast<TBereich*>(record)) {
    plan_->Lehrer().RemoveReferences(record);
  }
  // Comes last because the lists above find their entries by the record's pointer, which dangles
  // once the record is freed.
  Remove(record);
}

// Appends to what the list already holds; it does not clear it first.
void TStammdaten::LoadFromReader(TReader& reader, int version) {
  int32_t count = reader.ReadInteger();
  // Every record takes at least its four id bytes.
  if (count < 0) throw EReadError(tessera::msg::ReadError);
  // The product is widened because a count of 600,000,000 needs 2,400,000,000 bytes, more than an
  // int32_t holds.
  reader.CheckAvailable(int64_t{count} * 4);
  for (int32_t i = 0; i < count; ++i) {
    auto item = CreateItem();
    item->LoadFromReader(reader, version);
    // A record joins the list only once it is fully read; if reading throws, the unique_ptr frees
    // it and the earlier records stay.
    Add(std::move(item));
  }
}

}  // namespace tessera
