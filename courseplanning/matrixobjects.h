// A two-dimensional matrix of small integers, kept row by row in an integer array.
#pragma once

#include <cstdint>

#include "foundation/io/containers.h"

namespace tessera {

class TIntMatrix : public TIntArray {
 public:
  // One more column and row than asked, so that cells can match a grid with a fixed row and
  // column.
  TIntMatrix(int32_t columns, int32_t rows);

  int32_t ColCount() const { return cols_; }
  int32_t RowCount() const { return rows_; }
  int32_t GetIndex(int32_t column, int32_t row) const { return column + row * cols_; }

  using TIntArray::GetValue;
  using TIntArray::SetValue;
  // Values pass as 16-bit signed numbers; a cell outside raises the array's index error.
  int16_t GetValue(int32_t column, int32_t row) const;
  void SetValue(int32_t column, int32_t row, int16_t value);

 private:
  void checkCell(int32_t column, int32_t row) const;
  int32_t cols_ = 0, rows_ = 0;
};

}  // namespace tessera
