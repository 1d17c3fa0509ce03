// The engine's random generators: two global Park-Miller streams, the seeded CRandom object and
// the airbrush table RIP::RRandomData. Each object registers with the reset registry.
#pragma once

#include <cstdint>

#include "kvcore/KVRandom.h"

int32_t ParkMillerStep(int32_t s);

int32_t start_rnd();
int32_t rnd();
int32_t FixRand();  // 0 to 65,535
int32_t eng_rnd();
float urand();  // in (0, 1)

// The global stream states, for tests and reproducible runs.
int32_t& rnd_seed();
int32_t& eng_rnd_seed();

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

class RRandomData : public IRandomData, public IRandomInitializer {
 public:
  static constexpr int kTableSize = 191;

  static RRandomData* instance();
  int32_t get_airrand_token() override;
  ~RRandomData() override;
  void Reset(int s) override;
  bool HasTable() const { return airrand != nullptr; }

 private:
  RRandomData();
  void buildAirrand();

  static RRandomData* m_instance;
  int32_t* airrand = nullptr;
  int32_t* cursor = nullptr;
  int32_t* end = nullptr;
};

}  // namespace RIP
