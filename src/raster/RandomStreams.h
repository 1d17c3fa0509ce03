// The engine's random generators: two global Park-Miller streams, the seeded CRandom object and
// the airbrush table RIP::RRandomData. Each object registers with the reset registry.
#pragma once

#include <cstdint>
#include <cstring>

#include "kvcore/KVRandom.h"

int32_t ParkMillerStep(int32_t s);

int32_t start_rnd();
int32_t rnd();
int32_t FixRand();  // 0 to 65,535
int32_t eng_rnd();
float urand();  // in (0, 1)
// The next n values of urand into out, in order, and the stream moved on as n calls move it.
void urand_fill(float* out, long n);
// The stream moved on as n draws of urand would move it, without drawing the values; returns the
// state it had before, from which urand_fill_from gives those values when they are wanted.
int32_t urand_skip(long n);
// The n values urand would draw from `state`, the stream itself left where it is.
void urand_fill_from(int32_t state, float* out, long n);

// The global stream states, for tests and reproducible runs.
int32_t& rnd_seed();
int32_t& eng_rnd_seed();
// Sets the global stream's state and whether it is going; a stream not going seeds itself from the
// clock at its next draw.
void set_rnd_state(int32_t seed, bool going);

class CRandom : public IRandomInitializer {
 public:
  static constexpr int kTableSize = 191;

  CRandom();
  ~CRandom() override = default;
  void Reset(int s) override;

  void SetSeed(long s);
  long GetSeed() const { return seed; }
  int32_t Random();
  float URandom();
  float TableValue(int i) const { return table[i]; }

 private:
  void BuildTable();

  int32_t seed;
  int16_t index;
  float scale;
  float table[kTableSize];
};

class IRandomData {
 public:
  virtual int32_t get_airrand_token() = 0;
  virtual ~IRandomData() = default;
};

namespace RIP {

class RRandomData final : public IRandomData, public IRandomInitializer {
 public:
  static constexpr int kTableSize = 191;

  static RRandomData* instance();
  // Inline: the dithered methods draw one token per pixel they change.
  int32_t get_airrand_token() override {
    if (!airrand) return 0;
    const int32_t v = *cursor++;
    if (cursor == end) cursor = airrand;
    return v;
  }
  ~RRandomData() override;
  void Reset(int s) override;
  bool HasTable() const { return airrand != nullptr; }

 private:
  RRandomData();
  void buildAirrand();

  friend class AirrandReader;
  static RRandomData* m_instance;
  int32_t* airrand = nullptr;
  int32_t* cursor = nullptr;
  int32_t* end = nullptr;
};

// A reader's place in the table as a value, for a loop over many pixels to keep in registers:
// taken from the reader and given back to it, it reads the tokens the reader would have.
struct AirrandCursor {
  const int32_t* base;
  const int32_t* cur;
  const int32_t* end;
  int32_t next() {
    const int32_t v = *cur;
    if (++cur == end) cur = base;
    return v;
  }
  // The next eight tokens, as eight next() would give them; false, taking none, where the table
  // would turn among them.
  bool next_eight(int32_t* out) {
    if (end - cur < 8) return false;
    std::memcpy(out, cur, 8 * sizeof *cur);
    cur += 8;
    if (cur == end) cur = base;
    return true;
  }
};

// The tokens of get_airrand_token, in the same order, read for one run of pixels through locals
// that the pixel stores cannot alias; the table's position is handed back when the reader goes.
class AirrandReader {
 public:
  explicit AirrandReader(RRandomData* data) {
    if (!data || !data->airrand) return;
    owner = data;
    at = {data->airrand, data->cursor, data->end};
  }
  ~AirrandReader() {
    if (owner) owner->cursor = owner->airrand + (at.cur - at.base);
  }
  AirrandReader(const AirrandReader&) = delete;
  AirrandReader& operator=(const AirrandReader&) = delete;

  int32_t next() { return at.next(); }
  bool next_eight(int32_t* out) { return at.next_eight(out); }
  // The place as a value for a loop to read from, and the place that loop stopped at.
  AirrandCursor take() const { return at; }
  void give_back(AirrandCursor const& c) { at.cur = c.cur; }

 private:
  static constexpr int32_t kNone[1] = {0};  // no table: every token is 0
  RRandomData* owner = nullptr;
  AirrandCursor at{kNone, kNone, kNone + 1};
};

}  // namespace RIP
