// Streamable string and integer arrays, a small-integer matrix, and stack and queue shells
// of the base library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/basalt/basaltexceptions.h"
#include "foundation/basalt/basaltlists.h"
#include "foundation/basalt/basaltobjects.h"

namespace tessera {

// Slots 0 .. Capacity-1; Count is the number of leading slots in use, the part that is
// streamed. Put beyond Count makes Count reach the slot.
template <class T, class Error>
class TBasaltArrayBase : public TBasaltPersistent {
 public:
  int Capacity() const { return capacity_; }
  int Count() const { return count_; }
  void Clear();
  // Refuses N < Count or N > 134217727 with the array's error.
  void SetCapacity(int n);
  T Get(int index) const;
  void Put(int index, T value);

 protected:
  explicit TBasaltArrayBase(int capacity) { SetCapacity(capacity); }
  void ReadItems(TBasaltObjectReader& reader);
  void WriteItems(TBasaltObjectWriter& writer);
  virtual T ReadItem(TBasaltObjectReader& reader) = 0;
  virtual void WriteItem(TBasaltObjectWriter& writer, const T& value) = 0;

 private:
  [[noreturn]] static void Fail(const char* text, int value);
  void CheckIndex(int index) const;
  // Only slots up to the last one put are held: a capacity read from a file allocates nothing.
  std::vector<T> items_;
  int capacity_ = 0;
  int count_ = 0;
};

class TBasaltStringArray : public TBasaltArrayBase<std::string, EBasaltStringArrayError> {
  BASALT_CLASS(TBasaltStringArray)
  explicit TBasaltStringArray(int capacity = 0) : TBasaltArrayBase(capacity) {}
  void ReadObject(TBasaltObjectReader& reader) override { ReadItems(reader); }
  void WriteObject(TBasaltObjectWriter& writer) override { WriteItems(writer); }

 protected:
  std::string ReadItem(TBasaltObjectReader& reader) override;
  void WriteItem(TBasaltObjectWriter& writer, const std::string& value) override;
};

class TBasaltIntegerArray : public TBasaltArrayBase<int32_t, EBasaltIntegerArrayError> {
  BASALT_CLASS(TBasaltIntegerArray)
  explicit TBasaltIntegerArray(int capacity = 0) : TBasaltArrayBase(capacity) {}
  void ReadObject(TBasaltObjectReader& reader) override { ReadItems(reader); }
  void WriteObject(TBasaltObjectWriter& writer) override { WriteItems(writer); }

 protected:
  int32_t ReadItem(TBasaltObjectReader& reader) override;
  void WriteItem(TBasaltObjectWriter& writer, const int32_t& value) override;
};

class TBasaltShortIntMatrix : public TBasaltPersistent {
  BASALT_CLASS(TBasaltShortIntMatrix)
  TBasaltShortIntMatrix() = default;
  TBasaltShortIntMatrix(int rows, int cols) { SetSize(rows, cols); }
  // Cells the new size covers keep their values; new cells are 0.
  void SetSize(int rows, int cols);
  int RowCount() const { return static_cast<int>(values_.size()); }
  int ColCount() const { return values_.empty() ? 0 : static_cast<int>(values_[0].size()); }
  bool IsEmpty() const { return RowCount() == 0 || ColCount() == 0; }
  int8_t Get(int row, int col) const;
  void Put(int row, int col, int8_t value);
  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  std::vector<std::vector<int8_t>> values_;
};

// The stack and queue shells hold one linked list and stream it inline.
class TBasaltStack : public TBasaltPersistent {
  BASALT_CLASS(TBasaltStack)
  TBasaltStack() : list_(std::make_unique<TBasaltLinkedList>()) {}
  TBasaltLinkedList& List() { return *list_; }
  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  std::unique_ptr<TBasaltLinkedList> list_;
};

class TBasaltQueue : public TBasaltPersistent {
  BASALT_CLASS(TBasaltQueue)
  TBasaltQueue() : list_(std::make_unique<TBasaltLinkedList>()) {}
  TBasaltLinkedList& List() { return *list_; }
  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  std::unique_ptr<TBasaltLinkedList> list_;
};

}  // namespace tessera
