// Undo records of plan-element placements, the lists of done and undone changes, and the
// change-log file object. Nothing records into them yet; the planners offer no undo.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/containers.h"
#include "model/objectnet.h"

namespace tessera {

// One change of a plan element's placement.
class TAction {
 public:
  explicit TAction(ObjectNet& net);

  uint8_t Art1 = 0, Art2 = 0;
  TNodeLink Element;
  TNodeLinkSet Links1, Links2;
  TNodeLink Link1, Link2;
  std::array<uint8_t, 21> Vorher{}, Nachher{};  // placement before and after

  void LoadFromReader(TReader& reader);
  void SaveToWriter(TWriter& writer) const;
};

class TActions : public TObjectContainer<TAction> {
 public:
  explicit TActions(ObjectNet& net);
};

// Undone changes; its stream form holds only the count.
class TRedoneActions : public TObjectContainer<TAction> {
 public:
  void LoadFromReader(TReader& reader) override;
  void SaveToWriter(TWriter& writer) override;
};

class TProtokolldatei {
 public:
  std::string Dateiname;
  uint8_t Modus = 2;
  std::array<uint8_t, 21> Position{};
};

}  // namespace tessera
