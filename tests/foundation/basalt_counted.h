// Test helpers of the base library: an object that records when it is freed, and the message
// of the error a call raises.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltexceptions.h"

namespace tessera {

// A boxed integer whose destructor appends its value to a log.
class Counted : public TBasaltLongInt {
 public:
  Counted(int value, std::vector<int>& freed) : TBasaltLongInt(value), freed_(freed) {}
  ~Counted() override { freed_.push_back(Value()); }

 private:
  std::vector<int>& freed_;
};

// The message of the error the call raises; empty when it raises none.
inline std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

}  // namespace tessera
