// The watercolour diffusion's random numbers: a ring of uniform values drawn from the engine's
// seeded generator at start-up and remade from a seed when the program's generators are reset
// (so a replay diffuses the same way); and the walk along a row of the paper grain. The ring's
// draws are taken from the generator at once, but its values are written out only when the
// diffusion first reads them: start-up need not fill 80 KB that most sessions never read.
#pragma once

#include <cstdint>

#include "kvcore/KVRandom.h"

class RandomBuffer {
 public:
  // n values of urand when no ring exists; nothing otherwise.
  static void Init(long n);
  // Whether the ring's values are written out yet (the first read writes them).
  static bool IsFilled() { return m_pBuffer != nullptr; }
  static void Dispose();
  // The value at the current place, moving on; at the end the first value comes back, and the
  // place stays at the start (so it is returned twice in a row).
  static float Next() {
    if (!m_pBuffer && !Fill()) return 0.0f;
    if (m_pCurr == m_pEnd) {
      m_pCurr = m_pBuffer;
      return *m_pBuffer;
    }
    return *m_pCurr++;
  }
  // n values in a row as n calls of Next would give them, when they lie before the ring's end
  // (the place moves past them); none otherwise, the place unmoved.
  static const float* Take(long n) {
    if (!m_pBuffer && !Fill()) return nullptr;
    if (m_pEnd - m_pCurr < n) return nullptr;
    const float* at = m_pCurr;
    m_pCurr += n;
    return at;
  }
  // The ring remade from `seed`, its place at element seed mod n.
  static void Reset(int seed);
  static long Size();
  // The ring read sixteen values apart, so that the pixels that each take sixteen values in a row
  // can read one candidate's values side by side: BySixteen(k)[j] is the value at place
  // k + 16 j (k in 0..15) while that lies before the ring's end. Only while HasBySixteen (the
  // copy could be made).
  static bool HasBySixteen() { return (m_pBuffer || Fill()) && m_pBySixteen != nullptr; }
  static const float* BySixteen(long k) { return m_pBySixteen + k * m_nBySixteen; }
  // The place of a value in the ring.
  static long PlaceOf(const float* at) { return long(at - m_pBuffer); }

 private:
  // Writes out the waiting ring; false when there is none (or no memory for it).
  static bool Fill();

  static inline float* m_pBuffer = nullptr;
  static inline float* m_pEnd = nullptr;
  static inline float* m_pCurr = nullptr;
  // The ring's values by place mod 16, each run m_nBySixteen long.
  static inline float* m_pBySixteen = nullptr;
  static inline long m_nBySixteen = 0;
};

class WaterColorRandomBufferReseter : public IRandomInitializer {
 public:
  void Reset(int seed) override { RandomBuffer::Reset(seed); }
};

// One row of the current paper grain, from (row, column) aligned by the grain's row and column
// origins, wrapping at the row's end.
class GrainLineIter {
 public:
  GrainLineIter(long row, long column);
  GrainLineIter& operator++() {
    if (cur && ++cur == end) cur = start;
    return *this;
  }
  int operator*() const { return cur ? *cur : 0; }

 private:
  const uint8_t* start = nullptr;
  const uint8_t* end = nullptr;
  const uint8_t* cur = nullptr;
};
