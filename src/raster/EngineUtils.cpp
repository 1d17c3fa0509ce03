/*
 * Fills 32-bit words, handles short byte strings and sorts fixed-size records in place. The sort
 * partitions large ranges with an explicit stack instead of recursion and leaves small ones
 * unsorted, then a single insertion pass over the whole array finishes the order.
 */
#include "raster/EngineUtils.h"

#include <cstring>

void longfilllong(void* p, long n, int32_t v) {
  auto* w = static_cast<int32_t*>(p);
  for (long i = 0; i < n; ++i) w[i] = v;
}

// The count is 16 bits wide, so one call fills at most 65535 words.
void filllong(void* p, unsigned short n, int32_t v) { longfilllong(p, n, v); }
void eng_filllong(void* p, unsigned short n, int32_t v) { longfilllong(p, n, v); }

char* cpystr(char* dst, char const* src) {
  while ((*dst = *src++) != 0) ++dst;
  return dst;
}

// An n of zero or less compares nothing and returns true.
bool cmpbuf(char const* a, char const* b, short n) {
  for (short i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Goes by the count and does not stop at a terminator; only the ASCII letters A to Z change.
void lower(char* s, short n) {
  for (short i = 0; i < n; ++i)
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = char(s[i] - 'A' + 'a');
}

namespace {

// Ranges of this many records or fewer are left to the insertion pass.
constexpr long kSmall = 10;

struct Sorter {
  char* base;
  long size;
  bool (*after)(void*, void*);
  // Holds one record, which is why lquicksort refuses sizes above 256.
  unsigned char swapbuf[256];

  char* at(long i) const { return base + i * size; }
  bool after_(long a, long b) const { return after(at(a), at(b)); }
  void swap(long a, long b) {
    if (a == b) return;
    std::memcpy(swapbuf, at(a), size);
    std::memcpy(at(a), at(b), size);
    std::memcpy(at(b), swapbuf, size);
  }

  void run(long n) {
    if (n <= 1) return;
    struct Range {
      long lo, hi;
    };
    // The larger part is pushed and the smaller one continued with, so every push at least halves
    // the range in hand and 64 entries are enough for a long count.
    Range stack[64];
    int sp = 0;
    long lo = 0, hi = n - 1;
    for (;;) {
      if (hi - lo + 1 > kSmall) {
        // Taking the middle record as a pivot candidate keeps already sorted input from splitting
        // badly.
        swap(lo + (hi - lo) / 2, lo + 1);
        // Median of three: first <= second <= last, the second being the pivot.
        if (after_(lo, lo + 1)) swap(lo, lo + 1);
        if (after_(lo + 1, hi)) swap(lo + 1, hi);
        if (after_(lo, lo + 1)) swap(lo, lo + 1);
        long p = lo + 1;
        long i = lo + 2, j = hi - 1;
        // Both scans stop at records equal to the pivot, so long runs of equal records are still
        // divided between the two sides.
        for (;;) {
          while (i <= hi - 1 && after_(p, i)) ++i;
          while (j >= lo + 2 && after_(j, p)) --j;
          if (i >= j) break;
          swap(i, j);
          ++i;
          --j;
        }
        if (j < p) j = p;
        // Puts the pivot in its final place; neither part includes it again.
        swap(p, j);
        long left_n = j - lo, right_n = hi - j;
        bool left_big = left_n > kSmall, right_big = right_n > kSmall;
        if (left_big && right_big) {
          if (left_n > right_n) {
            stack[sp++] = {lo, j - 1};
            lo = j + 1;
          } else {
            stack[sp++] = {j + 1, hi};
            hi = j - 1;
          }
          continue;
        }
        if (left_big) {
          hi = j - 1;
          continue;
        }
        if (right_big) {
          lo = j + 1;
          continue;
        }
      }
      if (sp == 0) break;
      --sp;
      lo = stack[sp].lo;
      hi = stack[sp].hi;
    }
    // One insertion pass from the last record to the first.
    for (long k = n - 2; k >= 0; --k) {
      // Records k + 1 to n - 1 are already in order here, so a record that is not after its
      // neighbour can stay.
      if (!after_(k, k + 1)) continue;
      std::memcpy(swapbuf, at(k), size);
      long m = k + 1;
      // Compares against the saved copy, because the first move overwrites the record's own slot.
      while (m < n && after(swapbuf, at(m))) {
        std::memcpy(at(m - 1), at(m), size);
        ++m;
      }
      std::memcpy(at(m - 1), swapbuf, size);
    }
  }
};

}  // namespace

void lquicksort(char* base, long n, short size, bool (*after)(void*, void*)) {
  // A size out of range returns with the records untouched and no sign of failure.
  if (n <= 1 || size <= 0 || size > 256) return;
  Sorter s{base, size, after, {}};
  s.run(n);
}

void quicksort(char* base, short n, short size, bool (*after)(void*, void*)) {
  lquicksort(base, n, size, after);
}
