// The lighting's document chunk: every field big-endian at its fixed offset.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "outside/lumivane/Emap.h"

namespace {

constexpr std::size_t kLightCountAt = 4;
constexpr std::size_t kLightsAt = 6;
constexpr std::size_t kLightSize = 32;
constexpr std::size_t kExposureAt = 646;
constexpr std::size_t kBaseWordsAt = 650;
constexpr std::size_t kAmountAt = 666;
constexpr std::size_t kPictureAt = 668;
constexpr std::size_t kShineAt = 670;
constexpr std::size_t kReflAt = 676;
// The light slots end exactly where the exposure begins: 6 + 20 * 32 = 646. A different kMaxLights
// no longer fits the fixed offsets and stops the build here.
static_assert(kLightsAt + kMaxLights * kLightSize == kExposureAt);

// The value passes through uint16_t so that a negative one is split by its two's-complement bits:
// -2 is stored as FF FE.
void put16(uint8_t* at, int16_t v) {
  at[0] = uint8_t(uint16_t(v) >> 8);
  at[1] = uint8_t(v);
}
void put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (24 - 8 * i));
}
void putf(uint8_t* at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(at, v);
}
int16_t get16(const uint8_t* at) { return int16_t(uint16_t(at[0] << 8 | at[1])); }
uint32_t get32(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}
float getf(const uint8_t* at) {
  uint32_t v = get32(at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// Lets the floats from brightness to blue be walked by index in declaration order, which is also
// their order in the chunk. The assert below proves the span has no gaps, but swapping members
// inside it would still change the stored format unnoticed.
float* light_floats(illuminant& l) { return &l.brightness; }
const float* light_floats(const illuminant& l) { return &l.brightness; }
constexpr int kLightFloats = 7;
static_assert(offsetof(illuminant, blue) - offsetof(illuminant, brightness) == (kLightFloats - 1) * 4);

}  // namespace

void CEmap::pack_emap_impasto(uint8_t* out) const {
  // Clearing first gives the bytes that no field covers (0 to 3, 672 to 675 and 678 to 701) a
  // fixed value of zero.
  std::memset(out, 0, kPackedEmapSize);
  put16(out + kLightCountAt, nlights);
  for (int i = 0; i < kMaxLights; ++i) {
    uint8_t* at = out + kLightsAt + size_t(i) * kLightSize;
    put16(at, lights[i].flags);
    put16(at + 2, lights[i].conc);
    for (int k = 0; k < kLightFloats; ++k) putf(at + 4 + 4 * k, light_floats(lights[i])[k]);
  }
  putf(out + kExposureAt, exposure);
  const int32_t words[4] = {base_a, base_b, base_c, base_d};
  for (int k = 0; k < 4; ++k) put32(out + kBaseWordsAt + 4 * size_t(k), uint32_t(words[k]));
  put16(out + kAmountAt, amount);
  put16(out + kPictureAt, picture);
  put16(out + kShineAt, shine);
  put16(out + kReflAt, refl);
}

bool CEmap::unpack_emap_impasto(const uint8_t* bytes, std::size_t size) {
  if (!bytes || size != kPackedEmapSize) return false;
  const int16_t count = get16(bytes + kLightCountAt);
  if (count < 0 || count > kMaxLights) return false;
  // The lights are gathered in a local array, so a bad float in a later slot can still reject the
  // chunk with the object's own lights intact.
  illuminant read[kMaxLights];
  for (int i = 0; i < kMaxLights; ++i) {
    const uint8_t* at = bytes + kLightsAt + size_t(i) * kLightSize;
    read[i].flags = get16(at);
    read[i].conc = get16(at + 2);
    for (int k = 0; k < kLightFloats; ++k) {
      float v = getf(at + 4 + 4 * k);
      // Only slots below count are tested; a non-finite float in an unused slot does not reject
      // the chunk.
      if (i < count && !std::isfinite(v)) return false;
      light_floats(read[i])[k] = v;
    }
  }
  const float e = getf(bytes + kExposureAt);
  if (!std::isfinite(e)) return false;
  // The last check is behind us, so from here the members are overwritten with no way to fail
  // halfway.
  nlights = count;
  std::memcpy(lights, read, sizeof lights);
  exposure = e;
  int32_t* words[4] = {&base_a, &base_b, &base_c, &base_d};
  for (int k = 0; k < 4; ++k) *words[k] = int32_t(get32(bytes + kBaseWordsAt + 4 * size_t(k)));
  amount = get16(bytes + kAmountAt);
  picture = get16(bytes + kPictureAt);
  shine = get16(bytes + kShineAt);
  refl = get16(bytes + kReflAt);
  return true;
}
