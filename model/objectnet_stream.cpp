// Stream forms of nodes, links and link sets.
#include <fmt/printf.h>

#include <climits>

#include "foundation/core/errors.h"
#include "model/objectnet.h"
#include "model/rawio.h"

namespace tessera {

void TNode::LoadFromReader(TReader& reader) {
  int32_t id = rawio::ReadInt32(reader);
  // Past MaxInt the counter could not move on.
  if (id == INT32_MAX)
    throw EReadError(fmt::sprintf("Die Datei enthält eine ungültige Objekt-ID (%d).", id));
  net_->Remove(*this);
  id_ = id;
  net_->RaiseIDCounter(id);
  net_->Add(*this);
}

void TNode::SaveToWriter(TWriter& writer) const { rawio::WriteInt32(writer, id_); }

void TNodeLink::LoadFromReader(TReader& reader) {
  int32_t id = rawio::ReadInt32(reader);
  if (id != id_) node_ = nullptr;  // a cache of the old target would be wrong now
  setId(id);
}

void TNodeLink::SaveToWriter(TWriter& writer) const { rawio::WriteInt32(writer, id_); }

void TNodeLinkSet::LoadFromReader(TReader& reader) {
  int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(tessera::msg::ReadError);
  reader.CheckAvailable(int64_t{count} * 4);
  links_.reserve(links_.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) appendLink().LoadFromReader(reader);
}

void TNodeLinkSet::SaveToWriter(TWriter& writer) const {
  writer.WriteInteger(Count());
  for (const auto& link : links_) link->SaveToWriter(writer);
}

}  // namespace tessera
