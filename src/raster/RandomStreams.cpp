#include "raster/RandomStreams.h"

#include <new>

#include "kvcore/KVPlatformUtilities.h"

namespace {

constexpr int32_t kFallbackSeed = 19088743;

int32_t g_seed = 0;
bool g_random_going = false;
int32_t g_eng_seed = 0;
bool g_eng_going = false;
float g_randfactor = 0;

int32_t Ticks() { return int32_t(TKVPlatformUtilities::TickCount()); }

}  // namespace

int32_t ParkMillerStep(int32_t s) {
  int32_t r = 16807 * (s % 127773) - 2836 * (s / 127773);
  if (r <= 0) r += 2147483647;
  return r;
}

static void start_eng_rnd() {
  if (!g_eng_going) {
    g_eng_going = true;
    int32_t t = Ticks();
    g_eng_seed = t > 0 ? t : kFallbackSeed;
    g_randfactor = 1.0f / 2147483648.0f;
  }
}

// Reaching a state starts its stream first, so a seed set through it is not replaced by the clock
// on the stream's first draw.
int32_t& rnd_seed() {
  start_rnd();
  return g_seed;
}
int32_t& eng_rnd_seed() {
  start_eng_rnd();
  return g_eng_seed;
}

void set_rnd_state(int32_t seed, bool going) {
  g_seed = seed;
  g_random_going = going;
}

int32_t start_rnd() {
  if (!g_random_going) {
    g_random_going = true;
    g_seed = Ticks();
    if (g_seed == 0) g_seed = kFallbackSeed;
  }
  return g_seed;
}

int32_t rnd() {
  start_rnd();
  // 0 and 2^31 - 1 are fixed points of the step: a stream set back to 0 would give one value for
  // ever, and the airbrush table, which draws until a value falls in its range, would never end.
  if (g_seed == 0 || g_seed == 2147483647) g_seed = kFallbackSeed;
  g_seed = ParkMillerStep(g_seed);
  return g_seed;
}

int32_t FixRand() {
  rnd();
  return (g_seed >> 15) & 0xFFFF;
}

int32_t eng_rnd() {
  start_eng_rnd();
  g_eng_seed = ParkMillerStep(g_eng_seed);
  return g_eng_seed;
}

float urand() {
  eng_rnd();
  return float(g_eng_seed) * g_randfactor;
}

namespace {

// The n values urand draws from `state` into out; returns the state after them.
int32_t fill_from(int32_t state, float* out, long n) {
  for (long i = 0; i < n; ++i) {
    state = ParkMillerStep(state);
    out[i] = float(state) * g_randfactor;
  }
  return state;
}

}  // namespace

void urand_fill(float* out, long n) {
  if (n <= 0) return;
  start_eng_rnd();
  g_eng_seed = fill_from(g_eng_seed, out, n);
}

namespace {

constexpr int64_t kParkMillerModulus = 2147483647;

// 16807^n mod (2^31 - 1): n steps of the generator at once, for a state inside (0, 2^31 - 1).
int64_t park_miller_jump(long n) {
  int64_t result = 1, base = 16807;
  for (unsigned long e = static_cast<unsigned long>(n); e != 0; e >>= 1) {
    if (e & 1) result = result * base % kParkMillerModulus;
    base = base * base % kParkMillerModulus;
  }
  return result;
}

}  // namespace

int32_t urand_skip(long n) {
  start_eng_rnd();
  const int32_t before = g_eng_seed;
  if (n <= 0) return before;
  // A state outside (0, 2^31 - 1) (a seed set by hand) is stepped one at a time until it is
  // inside, where a step is exactly a multiplication modulo 2^31 - 1 and n of them are one.
  int32_t seed = before;
  while (n > 0 && (seed <= 0 || seed >= kParkMillerModulus)) {
    const int32_t next = ParkMillerStep(seed);
    --n;
    if (next == seed) {  // the fixed point 2^31 - 1 stays where it is
      n = 0;
      break;
    }
    seed = next;
  }
  if (n > 0) seed = static_cast<int32_t>(seed * park_miller_jump(n) % kParkMillerModulus);
  g_eng_seed = seed;
  return before;
}

void urand_fill_from(int32_t state, float* out, long n) {
  start_eng_rnd();
  fill_from(state, out, n);
}

CRandom::CRandom() {
  int32_t t = Ticks();
  seed = t > 0 ? t : kFallbackSeed;
  scale = 1.0f / 2147483648.0f;
  BuildTable();
}

void CRandom::BuildTable() {
  for (int i = 0; i < kTableSize; ++i) table[i] = URandom() * 0.6666667f - 0.3333333f;
  index = 0;
}

void CRandom::Reset(int s) {
  seed = s;
  BuildTable();
}

void CRandom::SetSeed(long s) { seed = s > 0 ? int32_t(s) : kFallbackSeed; }

int32_t CRandom::Random() {
  seed = ParkMillerStep(seed);
  return seed;
}

float CRandom::URandom() { return float(Random()) * scale; }

namespace RIP {

RRandomData* RRandomData::m_instance = nullptr;

RRandomData* RRandomData::instance() {
  if (!m_instance) m_instance = new RRandomData();
  return m_instance;
}

RRandomData::RRandomData() { buildAirrand(); }

RRandomData::~RRandomData() { delete[] airrand; }

void RRandomData::buildAirrand() {
  airrand = new (std::nothrow) int32_t[kTableSize];
  if (!airrand) {
    cursor = end = nullptr;
    return;
  }
  for (int i = 0; i < kTableSize; ++i) {
    int32_t v;
    do {
      v = FixRand() & 0x7FFF;
    } while (v >= 21846);
    airrand[i] = v + 5461;
  }
  cursor = airrand;
  end = airrand + kTableSize;
}

void RRandomData::Reset(int s) {
  g_seed = s;
  g_random_going = true;
  delete[] airrand;
  airrand = nullptr;
  buildAirrand();
}

}  // namespace RIP
