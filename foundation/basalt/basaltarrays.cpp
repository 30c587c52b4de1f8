/*
 * Implements the containers and their stream forms. The array template keeps the capacity, which
 * bounds the indexes, apart from the slots really held, which grow only through Put; its string
 * and integer classes add just the reading and writing of one item. Matrix and arrays write their
 * sizes ahead of the cells and check them on reading before memory is taken. Stack and queue leave
 * their whole stream form to the linked list they own.
 */
#include "foundation/basalt/basaltarrays.h"

#include <fmt/printf.h>

#include "foundation/basalt/basaltexceptions.h"
#include "foundation/basalt/basaltpersistence.h"

namespace tessera {

namespace {
constexpr int kMaxCapacity = 134217727;
// Bounds each side by itself, which matters when the other is 0 and the comparison with the
// stream's length does not apply.
constexpr int kMaxMatrixSide = 1 << 20;
constexpr const char* kIndexText = msg::ListIndexError;
}  // namespace

template <class T, class E>
void TBasaltArrayBase<T, E>::Fail(const char* text, int value) {
  throw E(fmt::sprintf(text, value));
}

// The capacity drops to 0 as well, so a SetCapacity must come before the next Put.
template <class T, class E>
void TBasaltArrayBase<T, E>::Clear() {
  items_.clear();
  count_ = 0;
  capacity_ = 0;
}

template <class T, class E>
void TBasaltArrayBase<T, E>::SetCapacity(int n) {
  // Refusing n below the count means that shrinking never drops a used slot; as the count is at
  // least 0, negative sizes are refused too.
  if (n < count_ || n > kMaxCapacity) Fail(tessera::basaltmsg::ListCapacityExhausted, n);
  capacity_ = n;
  if (items_.size() > static_cast<size_t>(n)) items_.resize(static_cast<size_t>(n));
}

template <class T, class E>
void TBasaltArrayBase<T, E>::CheckIndex(int index) const {
  // The original let an index beyond the capacity write into foreign memory.
  if (index < 0 || index >= capacity_) Fail(kIndexText, index);
}

template <class T, class E>
T TBasaltArrayBase<T, E>::Get(int index) const {
  CheckIndex(index);
  // A slot within the capacity that is not held yet reads as T{}, an empty string or 0, and takes
  // no memory.
  return static_cast<size_t>(index) < items_.size() ? items_[static_cast<size_t>(index)] : T{};
}

template <class T, class E>
void TBasaltArrayBase<T, E>::Put(int index, T value) {
  CheckIndex(index);
  // In an empty array of capacity 10, Put(5, v) creates slots 0 to 5, the first five with T{}, and
  // the count becomes 6.
  if (static_cast<size_t>(index) >= items_.size()) items_.resize(static_cast<size_t>(index) + 1);
  items_[static_cast<size_t>(index)] = std::move(value);
  if (index >= count_) count_ = index + 1;
}

template <class T, class E>
void TBasaltArrayBase<T, E>::WriteItems(TBasaltObjectWriter& writer) {
  // Capacity, count, items: ReadItems depends on this order.
  writer.WriteInteger(capacity_);
  writer.WriteInteger(count_);
  for (int i = 0; i < count_; ++i) WriteItem(writer, Get(i));
}

template <class T, class E>
void TBasaltArrayBase<T, E>::ReadItems(TBasaltObjectReader& reader) {
  int capacity = reader.ReadInteger();
  int count = reader.ReadInteger();
  // Tested ahead of Clear, so a count outside 0 to capacity leaves the old contents in place.
  if (count < 0 || count > capacity) Fail(tessera::basaltmsg::ListCapacityExhausted, count);
  Clear();
  // Must precede the loop, since Put checks each index against the capacity.
  SetCapacity(capacity);
  for (int i = 0; i < count; ++i) Put(i, ReadItem(reader));
  count_ = count;
}

// The template's members are defined in this source file, so each item type in use needs its
// instantiation here.
template class TBasaltArrayBase<std::string, EBasaltStringArrayError>;
template class TBasaltArrayBase<int32_t, EBasaltIntegerArrayError>;

std::string TBasaltStringArray::ReadItem(TBasaltObjectReader& reader) { return reader.ReadString(); }
void TBasaltStringArray::WriteItem(TBasaltObjectWriter& writer, const std::string& value) {
  writer.WriteString(value);
}

int32_t TBasaltIntegerArray::ReadItem(TBasaltObjectReader& reader) { return reader.ReadInteger(); }
void TBasaltIntegerArray::WriteItem(TBasaltObjectWriter& writer, const int32_t& value) {
  writer.WriteInteger(value);
}

// --- matrix ------------------------------------------------------------------------------------

void TBasaltShortIntMatrix::SetSize(int rows, int cols) {
  if (rows < 0 || cols < 0) throw EBasaltCollectionError(fmt::sprintf(kIndexText, rows < 0 ? rows : cols));
  values_.resize(static_cast<size_t>(rows));
  for (auto& row : values_) row.resize(static_cast<size_t>(cols), 0);
}

int8_t TBasaltShortIntMatrix::Get(int row, int col) const {
  // The message carries the row when that is out of range, otherwise the column.
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
    throw EBasaltCollectionError(fmt::sprintf(kIndexText, row < 0 || row >= RowCount() ? row : col));
  return values_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TBasaltShortIntMatrix::Put(int row, int col, int8_t value) {
  // Called only for its range check, which throws before the write.
  Get(row, col);
  values_[static_cast<size_t>(row)][static_cast<size_t>(col)] = value;
}

void TBasaltShortIntMatrix::WriteObject(TBasaltObjectWriter& writer) {
  writer.WriteInteger(RowCount());
  writer.WriteInteger(ColCount());
  // A matrix without cells consists of its two sizes alone, and ReadObject stops after them
  // likewise.
  if (IsEmpty()) return;
  for (const auto& row : values_)
    for (int8_t v : row) writer.WriteShortInt(v);
}

void TBasaltShortIntMatrix::ReadObject(TBasaltObjectReader& reader) {
  // The product is formed in 64 bits, as two sides of 1048576 would give 2^40 and overflow an int.
  int rows = reader.ReadCount();
  int cols = reader.ReadCount();
  // Each cell takes a byte of the stream; an empty matrix still makes a row vector.
  if (rows > kMaxMatrixSide || cols > kMaxMatrixSide ||
      (rows != 0 && cols != 0 && int64_t{rows} * cols > reader.Remaining()))
    throw EBasaltStreamReaderError(tessera::basaltmsg::NotAllRead);
  values_.clear();
  if (rows == 0 || cols == 0) {
    // Keeps the shape: 3 rows of 0 columns come back as three empty rows.
    SetSize(rows, cols);
    return;
  }
  for (int r = 0; r < rows; ++r) {
    std::vector<int8_t> row(static_cast<size_t>(cols));
    reader.Read(row.data(), row.size());
    values_.push_back(std::move(row));
  }
}

// --- stack and queue ---------------------------------------------------------------------------

void TBasaltStack::WriteObject(TBasaltObjectWriter& writer) { writer.WriteInline(list_.get()); }
// Fills the list already owned instead of replacing it, so references obtained from List() stay
// valid.
void TBasaltStack::ReadObject(TBasaltObjectReader& reader) {
  reader.ReadInto(list_.get(), &TBasaltLinkedList::ClassInfo());
}
void TBasaltQueue::WriteObject(TBasaltObjectWriter& writer) { writer.WriteInline(list_.get()); }
void TBasaltQueue::ReadObject(TBasaltObjectReader& reader) {
  reader.ReadInto(list_.get(), &TBasaltLinkedList::ClassInfo());
}

BASALT_DEFINE_CLASS(TBasaltStringArray, TBasaltPersistent, BASALT_FACTORY(TBasaltStringArray), {})
BASALT_DEFINE_CLASS(TBasaltIntegerArray, TBasaltPersistent, BASALT_FACTORY(TBasaltIntegerArray), {})
BASALT_DEFINE_CLASS(TBasaltShortIntMatrix, TBasaltPersistent, BASALT_FACTORY(TBasaltShortIntMatrix), {})
BASALT_DEFINE_CLASS(TBasaltStack, TBasaltPersistent, BASALT_FACTORY(TBasaltStack), {})
BASALT_DEFINE_CLASS(TBasaltQueue, TBasaltPersistent, BASALT_FACTORY(TBasaltQueue), {})

}  // namespace tessera
