#include "foundation/io/stream.h"

#include <algorithm>
#include <cstring>

#include "foundation/core/errors.h"

namespace tessera {

int64_t TStream::Size() {
  int64_t pos = Seek(0, SeekOrigin::Current);
  int64_t end = Seek(0, SeekOrigin::End);
  Seek(pos, SeekOrigin::Begin);
  return end;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(tessera::msg::ReadError);
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(tessera::msg::WriteError);
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  size_t n = pos_ < data_.size() ? std::min(count, data_.size() - pos_) : 0;
  if (n) std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  size_t overlap = pos_ < data_.size() ? std::min(count, data_.size() - pos_) : 0;
  if (pos_ > data_.size()) data_.resize(pos_);
  if (overlap) std::memcpy(data_.data() + pos_, p, overlap);
  data_.insert(data_.end(), p + overlap, p + count);
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::Begin ? 0
                 : origin == SeekOrigin::Current ? static_cast<int64_t>(pos_)
                                                 : static_cast<int64_t>(data_.size());
  int64_t target = base + offset;
  if (target < 0) throw EStreamError("Ungültige Stream-Position");
  pos_ = static_cast<size_t>(target);
  return target;
}

}  // namespace tessera
