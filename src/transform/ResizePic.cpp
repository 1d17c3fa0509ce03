#include "transform/ResizePic.h"

#include <array>
#include <cstddef>
#include <deque>
#include <new>
#include <vector>

using std::size_t;

namespace {

// The source span [first, end) that target index `t` of `target` covers in `source`.
struct Span {
  int first;
  int end;
};

Span cover(int t, int source, int target) {
  int first = int(int64_t(t) * source / target);
  int end = int((int64_t(t + 1) * source + target - 1) / target);
  if (end <= first) end = first + 1;
  if (end > source) end = source;
  return {first, end};
}

using Sums = std::vector<std::array<uint32_t, 4>>;

// One source row squeezed or stretched across, as byte sums with their pixel counts.
void across(uint32_t const* row, int source, int target, Sums& out, std::vector<uint32_t>& counts) {
  for (int t = 0; t < target; ++t) {
    Span s = cover(t, source, target);
    std::array<uint32_t, 4> sum{};
    for (int x = s.first; x < s.end; ++x)
      for (int b = 0; b < 4; ++b) sum[size_t(b)] += (row[x] >> (8 * b)) & 0xFF;
    out[size_t(t)] = sum;
    counts[size_t(t)] = uint32_t(s.end - s.first);
  }
}

}  // namespace

bool resizepic(short, int source_rows, int source_columns, int target_rows, int target_columns,
               resize_reader reader, void* reader_state, resize_writer writer, void* writer_state, int, int,
               double, double) {
  if (source_rows < 1 || source_columns < 1 || target_rows < 1 || target_columns < 1 || !reader || !writer)
    return false;
  try {
    std::vector<uint32_t> in(static_cast<size_t>(source_columns));
    std::vector<uint32_t> out(static_cast<size_t>(target_columns));
    std::vector<uint32_t> counts(static_cast<size_t>(target_columns));
    // The squeezed source rows still needed, the first being source row `base`.
    std::deque<Sums> window;
    int base = 0;
    int read = 0;
    for (int t = 0; t < target_rows; ++t) {
      Span s = cover(t, source_rows, target_rows);
      while (base < s.first && !window.empty()) {
        window.pop_front();
        ++base;
      }
      if (window.empty()) base = read;
      while (read < s.end) {
        reader(reader_state, in.data());
        ++read;
        if (read - 1 < s.first) {  // a row no target row covers
          base = read;
          continue;
        }
        Sums sums(static_cast<size_t>(target_columns));
        across(in.data(), source_columns, target_columns, sums, counts);
        window.push_back(std::move(sums));
      }
      uint32_t const rows = uint32_t(s.end - s.first);
      for (int c = 0; c < target_columns; ++c) {
        std::array<uint32_t, 4> sum{};
        for (int r = s.first; r < s.end; ++r)
          for (int b = 0; b < 4; ++b) sum[size_t(b)] += window[size_t(r - base)][size_t(c)][size_t(b)];
        uint32_t const n = rows * counts[size_t(c)];
        uint32_t pixel = 0;
        for (int b = 0; b < 4; ++b) pixel |= ((sum[size_t(b)] + n / 2) / n) << (8 * b);
        out[size_t(c)] = pixel;
      }
      writer(writer_state, out.data());
    }
    // The reader is called for every source row, as callers that walk a store expect.
    while (read < source_rows) {
      reader(reader_state, in.data());
      ++read;
    }
  } catch (std::bad_alloc const&) {
    return false;
  }
  return true;
}
