// A plane of 32-bit pixels held as rows, read and written row by row through the callbacks that
// the resampling passes take; `stopAfter` makes the writer refuse rows from that count on.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct RowPlane {
  int rows = 0, columns = 0;
  std::vector<uint32_t> words;
  int next = 0;
  int stopAfter = -1;  // put answers 1 from this row on
  uint32_t At(int r, int c) const { return words[size_t(r * columns + c)]; }
};

inline short GetPlaneRow(void* context, uint32_t* row) {
  auto* p = static_cast<RowPlane*>(context);
  std::memcpy(row, p->words.data() + size_t(p->next) * size_t(p->columns),
              sizeof(uint32_t) * size_t(p->columns));
  ++p->next;
  return 0;
}

inline short PutPlaneRow(void* context, uint32_t* row) {
  auto* p = static_cast<RowPlane*>(context);
  p->words.insert(p->words.end(), row, row + p->columns);
  ++p->rows;
  return p->stopAfter >= 0 && p->rows > p->stopAfter ? 1 : 0;
}
