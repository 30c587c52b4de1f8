/*
 * Streams the undo records field by field and gives the list of done actions its item reader and
 * writer, while the list of undone actions stores only its count.
 */
#include "model/redolib.h"

#include "model/rawio.h"

namespace tessera {

TAction::TAction(ObjectNet& net)
    : Element(net), Links1(net), Links2(net), Link1(net), Link2(net) {}

// The order and widths must match SaveToWriter exactly, as nothing in the stream marks the fields.
void TAction::LoadFromReader(TReader& r) {
  Art1 = rawio::ReadByte(r);
  Art2 = rawio::ReadByte(r);
  Element.LoadFromReader(r);
  Links1.LoadFromReader(r);
  Links2.LoadFromReader(r);
  Link1.LoadFromReader(r);
  Link2.LoadFromReader(r);
  // Both placements are raw blocks of 21 bytes without a length in front.
  r.Read(Vorher.data(), Vorher.size());
  r.Read(Nachher.data(), Nachher.size());
}

void TAction::SaveToWriter(TWriter& w) const {
  rawio::WriteByte(w, Art1);
  rawio::WriteByte(w, Art2);
  Element.SaveToWriter(w);
  Links1.SaveToWriter(w);
  Links2.SaveToWriter(w);
  Link1.SaveToWriter(w);
  Link2.SaveToWriter(w);
  w.Write(Vorher.data(), Vorher.size());
  w.Write(Nachher.data(), Nachher.size());
}

TActions::TActions(ObjectNet& net) {
  // The net is captured by reference, so it must outlive this list.
  OnReadItem = [&net](TReader& r) {
    auto action = std::make_unique<TAction>(net);
    action->LoadFromReader(r);
    return action;
  };
  OnWriteItem = [](TWriter& w, TAction& action) { action.SaveToWriter(w); };
}

void TRedoneActions::LoadFromReader(TReader& reader) {
  // Without item records nothing but an empty list can be read back.
  if (reader.ReadInteger() != 0) throw EReadError(tessera::msg::ReadError);
}

void TRedoneActions::SaveToWriter(TWriter& writer) { writer.WriteInteger(Count()); }

}  // namespace tessera
