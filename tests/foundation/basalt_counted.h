// A test object that records when it is freed.
#pragma once

#include <vector>

#include "foundation/basaltboxed.h"

// A boxed integer whose destructor appends its value to a log.
class Counted : public TBasaltLongInt {
 public:
  Counted(int value, std::vector<int>& freed) : TBasaltLongInt(value), freed_(freed) {}
  ~Counted() override { freed_.push_back(Value()); }

 private:
  std::vector<int>& freed_;
};
