/*
 * Holds the default parts of the stream interface and the bodies of two in-memory streams. Both
 * memory streams pass their bytes and position to readAt and seekTo, so they treat the end alike:
 * a position may lie beyond it, and a read from there gives 0 bytes.
 */
#include "foundation/io/stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/core/errors.h"

namespace tessera {

int64_t TStream::Size() {
  // Size moves the real position to the end and back, so a derived Seek must support all three
  // origins.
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

namespace {

size_t readAt(const std::vector<uint8_t>& data, size_t& pos, void* buffer, size_t count) {
  // The test comes first because data.size() - pos is unsigned and would wrap for a position past
  // the end.
  size_t n = pos < data.size() ? std::min(count, data.size() - pos) : 0;
  if (n) std::memcpy(buffer, data.data() + pos, n);
  pos += n;
  return n;
}

int64_t seekTo(size_t& pos, size_t size, int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::Begin ? 0
                 : origin == SeekOrigin::Current ? static_cast<int64_t>(pos)
                                                 : static_cast<int64_t>(size);
  int64_t target = base + offset;
  if (target < 0) throw EStreamError(msg::InvalidStreamPosition);
  pos = static_cast<size_t>(target);
  return target;
}

}  // namespace

size_t TMemoryStream::Read(void* buffer, size_t count) { return readAt(data_, pos_, buffer, count); }

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  // With 10 bytes held, position 8 and count 5, 2 bytes are overwritten and 3 appended, giving 13.
  // From position 12, the resize first fills bytes 10 and 11 with zeros.
  size_t overlap = pos_ < data_.size() ? std::min(count, data_.size() - pos_) : 0;
  if (pos_ > data_.size()) data_.resize(pos_);
  if (overlap) std::memcpy(data_.data() + pos_, p, overlap);
  data_.insert(data_.end(), p + overlap, p + count);
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  return seekTo(pos_, data_.size(), offset, origin);
}

std::vector<uint8_t> TMemoryStream::TakeBytes() {
  pos_ = 0;
  return std::exchange(data_, {});
}

size_t TByteReadStream::Read(void* buffer, size_t count) { return readAt(data_, pos_, buffer, count); }

size_t TByteReadStream::Write(const void*, size_t) { throw EWriteError(tessera::msg::WriteError); }

int64_t TByteReadStream::Seek(int64_t offset, SeekOrigin origin) {
  return seekTo(pos_, data_.size(), offset, origin);
}

}  // namespace tessera
