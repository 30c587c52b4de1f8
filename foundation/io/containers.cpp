/*
 * Implements a bounds-checked integer array with its two stream forms, plus the throw helper of
 * the object lists. The compact form is a count followed by the values; the property form names
 * each part and arrives piece by piece through ReadProperty. Both check a count against the bytes
 * left before the array grows, then fill the slots in place.
 */
#include "foundation/io/containers.h"

#include <fmt/printf.h>

namespace tessera {

namespace detail {
void throwListIndexError(int64_t index) {
  throw EListError(fmt::sprintf(tessera::msg::ListIndexError, index));
}
}  // namespace detail

void TIntArray::SetSize(int32_t newSize) {
  if (newSize < 0) throw EIntArrayError();
  // Only slots added here take default_; existing ones keep their values, and shrinking drops the
  // tail.
  values_.resize(static_cast<size_t>(newSize), default_);
}

void TIntArray::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Size()) throw EIntArrayError();
}

int32_t TIntArray::GetValue(int32_t index) const {
  CheckIndex(index);
  return values_[static_cast<size_t>(index)];
}

void TIntArray::SetValue(int32_t index, int32_t value) {
  CheckIndex(index);
  values_[static_cast<size_t>(index)] = value;
}

void TIntArray::Assign(const TIntArray& source) {
  default_ = source.default_;
  values_ = source.values_;
}

namespace {
// A filer integer takes at least two bytes: a count beyond half the rest cannot be real.
void checkIntegerCount(TReader& reader, int64_t count) {
  if (count < 0) throw EIntArrayError();
  // The count is 64 bits wide, so doubling any 32-bit count cannot overflow.
  reader.CheckAvailable(count * 2);
}

void readValues(TReader& reader, std::vector<int32_t>& values) {
  for (auto& v : values) v = reader.ReadInteger();
}
}  // namespace

void TIntArray::LoadFromReader(TReader& reader) {
  int32_t n = reader.ReadInteger();
  checkIntegerCount(reader, n);
  SetSize(n);
  readValues(reader, values_);
}

void TIntArray::SaveToWriter(TWriter& writer) const {
  writer.WriteInteger(Size());
  for (int32_t v : values_) writer.WriteInteger(v);
}

void TIntArray::WriteProperties(TWriter& writer, std::string_view path) const {
  // An empty path gives bare names, while path "A" gives "A.Size".
  std::string prefix = path.empty() ? std::string() : std::string(path) + ".";
  writer.WriteStr(prefix + "DefaultValue");
  writer.WriteInteger(default_);
  writer.WriteStr(prefix + "Size");
  writer.WriteInteger(Size());
  if (!values_.empty()) {
    writer.WriteStr(prefix + "Values");
    for (int32_t v : values_) writer.WriteInteger(v);
  }
}

bool TIntArray::ReadProperty(TReader& reader, std::string_view name) {
  if (name == "DefaultValue") {
    default_ = reader.ReadInteger();
  } else if (name == "Size") {
    int32_t n = reader.ReadInteger();
    checkIntegerCount(reader, n);  // the values follow the size
    SetSize(n);
  } else if (name == "Values") {
    // The values carry no count of their own, so Size must have been read before them.
    checkIntegerCount(reader, Size());
    readValues(reader, values_);
  } else {
    return false;
  }
  return true;
}

}  // namespace tessera
