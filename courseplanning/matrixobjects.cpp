/*
 * Maps checked column and row pairs onto the flat integer array underneath.
 */
#include "courseplanning/matrixobjects.h"

#include <algorithm>

namespace tessera {

// Negative sizes count as 0. Asking for 3 columns and 2 rows gives 4 * 3 = 12 cells, with cell (1,
// 2) at index 1 + 2 * 4 = 9.
TIntMatrix::TIntMatrix(int32_t columns, int32_t rows)
    : cols_(std::max(columns, 0) + 1), rows_(std::max(rows, 0) + 1) {
  SetSize(cols_ * rows_);
}

void TIntMatrix::checkCell(int32_t column, int32_t row) const {
  // A column past the end would otherwise land in the next row.
  if (column < 0 || column >= cols_ || row < 0 || row >= rows_) throw EIntArrayError();
}

int16_t TIntMatrix::GetValue(int32_t column, int32_t row) const {
  checkCell(column, row);
  return static_cast<int16_t>(TIntArray::GetValue(GetIndex(column, row)));
}

void TIntMatrix::SetValue(int32_t column, int32_t row, int16_t value) {
  checkCell(column, row);
  TIntArray::SetValue(GetIndex(column, row), value);
}

}  // namespace tessera
