/*
 * Keeps one ring of random values and a cursor along a row of paper grain. Init only reserves the
 * draws: it moves the generator on and remembers the state before them, and Fill writes the values
 * from that state at the first read, so when the ring is read does not alter the generator's
 * sequence. Reset rebuilds the ring from a seed.
 */
#include "strokes/WaterColorRandom.h"

#include <new>

#include "brushengine/core/HostRecords.h"
#include "raster/RandomStreams.h"

namespace {
WaterColorRandomBufferReseter sWaterColorRandomBufferReseter;

long positive_mod(long a, long n) { return n <= 0 ? 0 : ((a % n) + n) % n; }

// A ring drawn but not yet written out: its size, the generator's state before its draws, and
// the place to start at.
struct WaitingRing {
  long size = 0;
  int32_t state = 0;
  long place = 0;
};

// A local static, so it is ready even if another file's start-up code gets here first.
WaitingRing& waiting() {
  static WaitingRing ring;
  return ring;
}

}  // namespace

void RandomBuffer::Init(long n) {
  WaitingRing& ring = waiting();
  if (m_pBuffer || ring.size != 0 || n <= 0) return;
  ring.state = urand_skip(n);
  ring.size = n;
  ring.place = 0;
}

long RandomBuffer::Size() { return m_pBuffer ? long(m_pEnd - m_pBuffer) : waiting().size; }

bool RandomBuffer::Fill() {
  if (m_pBuffer) return true;
  WaitingRing& ring = waiting();
  const long n = ring.size;
  if (n <= 0) return false;
  m_pBuffer = new (std::nothrow) float[size_t(n)];
  if (!m_pBuffer) return false;
  ring.size = 0;
  m_pEnd = m_pBuffer + n;
  urand_fill_from(ring.state, m_pBuffer, n);
  m_pCurr = m_pBuffer + ring.place;
  m_nBySixteen = (n + 15) / 16;
  m_pBySixteen = new (std::nothrow) float[size_t(16 * m_nBySixteen)]();
  // For n = 40 each run holds 3 values, and place 35 lands at 3 * 3 + 2 = 11, which is
  // BySixteen(3)[2].
  if (m_pBySixteen)
    for (long i = 0; i < n; ++i) m_pBySixteen[(i % 16) * m_nBySixteen + i / 16] = m_pBuffer[i];
  return true;
}

void RandomBuffer::Dispose() {
  delete[] m_pBuffer;
  delete[] m_pBySixteen;
  m_pBuffer = m_pEnd = m_pCurr = nullptr;
  m_pBySixteen = nullptr;
  m_nBySixteen = 0;
  waiting() = WaitingRing{};
}

void RandomBuffer::Reset(int seed) {
  const long n = Size();
  if (n == 0) return;
  eng_rnd_seed() = seed;
  Dispose();
  Init(n);
  // Seeded again because Init moved the generator on by n draws. The place is set last, since Init
  // zeroes it.
  eng_rnd_seed() = seed;
  waiting().place = positive_mod(seed, n);
}

GrainLineIter::GrainLineIter(long row, long column) {
  const uint8_t* body = glbTessary.grain_body ? *glbTessary.grain_body : nullptr;
  const long ncols = glbTessary.grain_ncols ? *glbTessary.grain_ncols : 0;
  const long nrows = glbTessary.grain_nrows ? *glbTessary.grain_nrows : 0;
  const long stride = glbTessary.grain_x_ncols ? *glbTessary.grain_x_ncols : ncols;
  if (!body || ncols <= 0 || nrows <= 0) return;
  const long row_org = glbTessary.grain_row_org ? *glbTessary.grain_row_org : 0;
  const long col_org = glbTessary.grain_col_org ? *glbTessary.grain_col_org : 0;
  start = body + positive_mod(row - row_org, nrows) * stride;
  end = start + ncols;
  cur = start + positive_mod(column - col_org, ncols);
}
