/*
 * Keeps the blocks of a plan, names them and moves them to and from the plan file. A block's
 * designation is worked out on request from its class and its place in the class's set, so it can
 * change when that set changes; only a block without class, or of a kind above 2, shows its stored
 * name. The search for free numbers and for duplicates goes by the designation.
 */
#include "model/bloecke.h"

#include <fmt/printf.h>

#include "model/plan.h"

namespace tessera {

namespace {

// Indexed by Blockart, so only kinds 0 to 2 may reach it. The second block of kind 1 in its class
// reads "GK 2".
constexpr const char* BlockFormate[3] = {"%d", "GK %d", "LK %d"};

}  // namespace

// ---- TBlock ----

TBlock::TBlock(ObjectNet& net, TKlasse* klasse, uint8_t blockart)
    : TNode(net), Elemente(net), Blockart(blockart), klasse_(net) {
  klasse_.Set(klasse);
  Plan* plan = net.GetPlan();
  // The number is sought before the block is in the list, so its own name can't occupy one.
  Name = std::to_string(plan ? plan->Blockliste().GetFreieNummer() : 1);
}

std::string TBlock::GetName() const {
  TKlasse* k = GetKlasse();
  if (!k || Blockart > 2) return Name;
  int place = k->GetBloecke(Blockart).IndexOfNode(this) + 1;
  return fmt::sprintf(BlockFormate[Blockart], place);
}

std::string TBlock::GetBezeichnung() const {
  TKlasse* k = GetKlasse();
  return k ? k->Kuerzel + " " + GetName() : GetName();
}

void TBlock::SetName(const std::string& text) {
  if (text == Name) return;
  Plan* plan = Net().GetPlan();
  if (plan && plan->Blockliste().FindBlock(text)) return;
  Name = text;
}

// ---- TBlockliste ----

TBlock* TBlockliste::AddNew(TKlasse* klasse, uint8_t blockart) {
  auto block = std::make_unique<TBlock>(plan_->Net(), klasse, blockart);
  TBlock* p = block.get();
  Add(std::move(block));
  // The list owns the block and the class's set only refers to it. A kind above 2 enters no class
  // set.
  if (klasse && blockart <= 2) klasse->GetBloecke(blockart).Add(p);
  return p;
}

int32_t TBlockliste::GetFreieNummer() const {
  if (plan_->Net().Loading) return 1;
  // With designations "1", "2" and "4" this gives 3.
  for (int32_t n = 1;; ++n)
    if (!FindBlock(std::to_string(n))) return n;
}

TBlock* TBlockliste::FindBlock(const std::string& text) const {
  for (TBlock* b : *this)
    if (b->GetBezeichnung() == text) return b;
  return nullptr;
}

TBlock* TBlockliste::FindLeerenBlock() const {
  for (TBlock* b : *this)
    if (!b->GetKlasse() && b->VeranstaltungCount() == 0) return b;
  return nullptr;
}

// The blocks are freed at once: nothing links an empty block without class.
void TBlockliste::DeleteLeereBloecke() {
  // Runs backwards, because a deletion shifts only entries that were already visited.
  for (int i = Count() - 1; i >= 0; --i) {
    TBlock* b = Items(i);
    if (!b->GetKlasse() && b->VeranstaltungCount() == 0) Delete(i);
  }
}

std::optional<int32_t> TBlockliste::IndexToVariant(const TBlock* block) const {
  int i = IndexOf(block);
  if (i < 0) return std::nullopt;
  return i;
}

}  // namespace tessera

#include "foundation/io/fieldtable.h"
#include "model/stammdaten_felder.h"

namespace tessera {

const FieldTable<TBlock>& TBlock::Fields() {
  static const FieldTable<TBlock> table = [] {
    using V = Versions;
    FieldTable<TBlock> t(PlanFileVersion);
    felder::NodeID(t);
    t.Add<filer::Integer>(&TBlock::altNummer_, V::Until(71));
    t.Add<filer::Byte>(&TBlock::Blockart, V::After(5));
    felder::Link(t, [](auto& b) -> auto& { return b.klasse_; }, V::After(5));
    felder::LinkSet(t, [](auto& b) -> auto& { return b.Elemente; });
    t.Add<filer::String>(&TBlock::Name, V::After(69));
    // Names the block after its old number, including versions 70 and 71, which store a Name as
    // well.
    t.Step(V::Before(72), [](TBlock& b, int) { b.Name = std::to_string(b.altNummer_); });
    return t;
  }();
  return table;
}

void TBlock::LoadFromReader(TReader& reader, int version) { Fields().Read(reader, *this, version); }

void TBlock::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

void TBlockliste::LoadFromReader(TReader& reader, int version) {
  int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(tessera::msg::ReadError);
  // Checks the count against the remaining data before any block is built; counting at least one
  // byte per block keeps the product from vanishing.
  reader.CheckAvailable(int64_t{count} * std::max<int64_t>(1, TBlock::Fields().MinBytes(version)));
  for (int32_t i = 0; i < count; ++i) {
    auto block = std::make_unique<TBlock>(plan_->Net(), nullptr, 0);
    block->LoadFromReader(reader, version);
    Add(std::move(block));
  }
}

void TBlockliste::SaveToWriter(TWriter& writer) {
  // Must come before the count is written, or the count would not match the blocks that follow.
  // Saving therefore changes the list.
  DeleteLeereBloecke();
  writer.WriteInteger(Count());
  for (TBlock* b : *this) b->SaveToWriter(writer);
}

}  // namespace tessera
