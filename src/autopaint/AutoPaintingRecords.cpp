/*
 * Builds the built-in styles, holds the shared style lists, and converts a settings record to and
 * from its chunk. Packing copies the record byte for byte and then swaps six fields. Unpacking
 * does the reverse on a private copy, then forces flag bytes, keys and counts into range before
 * returning. Both directions rest on the record's memory layout being the chunk's layout, so a
 * field moved in the record changes the saved format.
 */
#include "autopaint/AutoPaintingRecords.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::int32_t kOne = 65536;

// In 16.16 these levels read as randomness 0.8 (52429 / 65536), pressure 0.85, length and brush
// size 0.75, and rotation about 3.1416 radians. Fields not set here keep the record's zero
// defaults.
constexpr AutoPaintingStyle MakeDefaultStyle() {
  AutoPaintingStyle s;
  s.customStrokeMode = 2;
  s.smartStrokeDetail = kOne;
  s.randomness = 52429;
  s.randomPressure = true;
  s.pressure = 55706;
  s.randomLength = true;
  s.length = 49152;
  s.randomRotation = true;
  s.rotation = 205888;
  s.brushSize = 49152;
  s.numberOfStrokes = kOne;
  return s;
}

constexpr AutoPaintingStyle MakeInitStyle() {
  AutoPaintingStyle s;
  s.customStrokeMode = 2;
  s.smartStrokeDetail = 26214;
  s.shape = 12;
  s.randomness = 26214;
  s.pressure = 26214;
  s.length = 26214;
  s.rotation = 164692;
  s.brushSize = 26214;
  s.numberOfStrokes = 26214;
  return s;
}

// The built-in style's levels, coarse to fine.
struct BuiltinLevel {
  std::int32_t avgStrokeLength, detailsThreshold, loops;
};
// Thresholds fall from 1.0 through 0.75, 0.65, 0.6 and 0.55 to 0.525, then return to 1.0 on the
// last level, while loops climb from 1 to 16.
constexpr BuiltinLevel kBuiltinLevels[] = {
    {2 * kOne, kOne, kOne},        {3 * kOne, kOne, kOne},       {4 * kOne, 49152, kOne},
    {5 * kOne, 0xA666, 2 * kOne},  {5 * kOne, 0x999A, 4 * kOne}, {5 * kOne, 0x8CCD, 7 * kOne},
    {5 * kOne, 0x8666, 11 * kOne}, {5 * kOne, kOne, 16 * kOne},
};

// The fields the chunk keeps big-endian.
constexpr std::size_t kBigEndianFields[] = {
    offsetof(AutoPaintingSettingsRecord, randomness), offsetof(AutoPaintingSettingsRecord, pressure),
    offsetof(AutoPaintingSettingsRecord, length),     offsetof(AutoPaintingSettingsRecord, rotation),
    offsetof(AutoPaintingSettingsRecord, brushSize),  offsetof(AutoPaintingSettingsRecord, speed),
};

// On a big-endian host the swap would turn the six fields little-endian and leave the others
// big-endian, the reverse of the chunk.
static_assert(std::endian::native == std::endian::little, "the chunk's other fields lie as in memory");

// Swapping twice restores the value, so packing and unpacking share this: 1.0 lies in memory as 00
// 00 01 00 and in the chunk as 00 01 00 00.
void SwapFields(std::uint8_t* bytes) {
  for (std::size_t at : kBigEndianFields) {
    std::uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    v = __builtin_bswap32(v);
    std::memcpy(bytes + at, &v, 4);
  }
}

template <std::size_t N>
void Terminate(char (&key)[N]) {
  key[N - 1] = 0;
}

}  // namespace

const AutoPaintingStyle autopainting_default_style = MakeDefaultStyle();
const AutoPaintingStyle autopainting_init_style = MakeInitStyle();

SmartStrokesStyle builtin_smart_strokes_style() {
  // The braces zero the arrays, which leaves the brush keys empty and the levels past the eighth
  // blank.
  SmartStrokesStyle s{};
  s.levelCount = std::int16_t(std::size(kBuiltinLevels));
  for (int i = 0; i < s.levelCount; ++i) {
    s.cloneSourceSmoothing[i] = 4 * kOne;
    s.avgStrokeLength[i] = kBuiltinLevels[i].avgStrokeLength;
    s.minStrokeLength[i] = 2 * kOne;
    s.maxStrokeLength[i] = 8 * kOne;
    s.randStrokeLength[i] = kOne / 4;
    s.strokeSampling[i] = kOne / 4;
    s.gradientThreshold[i] = 15 * kOne;
    s.detailsThreshold[i] = kBuiltinLevels[i].detailsThreshold;
    s.loops[i] = kBuiltinLevels[i].loops;
    s.brushSize[i] = -kOne;
    s.useCloneColor[i] = true;
  }
  return s;
}

// A valid mode writes all four switches, so going from 3 to 1 also clears randomStrokes.
void set_run_mode(AutoPaintingSettingsRecord& settings, std::int16_t strokeMode) {
  if (strokeMode < 1 || strokeMode > 3) return;
  settings.copyCloneSource = strokeMode == 1;
  settings.smartStrokesActive = strokeMode == 2;
  settings.smartSettingsActive = strokeMode == 2;
  settings.randomStrokes = strokeMode == 3;
}

AutoPaintingStylesList& auto_painting_styles() {
  static AutoPaintingStylesList list;
  return list;
}

SmartStrokesStylesList& smart_strokes_styles() {
  static SmartStrokesStylesList list;
  return list;
}

// Returns a copy, so the result stays valid when the list is cleared or refilled.
SmartStrokesStyle smart_strokes_style_or_builtin(int n) {
  const SmartStrokesStyle* entry = smart_strokes_styles().entry(n);
  return entry ? *entry : builtin_smart_strokes_style();
}

std::vector<std::uint8_t> pack_autopainting_settings(const AutoPaintingSettingsRecord& settings) {
  std::vector<std::uint8_t> chunk(kSettingsBytes);
  std::memcpy(chunk.data(), &settings, kSettingsBytes);
  SwapFields(chunk.data());
  return chunk;
}

void make_settings_sound(AutoPaintingSettingsRecord& settings) {
  Terminate(settings.brushCategory);
  Terminate(settings.brushVariant);
  SmartStrokesStyle& style = settings.smartStyle;
  // Keeps loops up to levelCount inside the 20-entry arrays: -3 becomes 0, and 25 becomes 20.
  if (style.levelCount < 0) style.levelCount = 0;
  if (style.levelCount > kSmartLevels) style.levelCount = kSmartLevels;
  for (int i = 0; i < kSmartLevels; ++i) {
    Terminate(style.brushCategory[i]);
    Terminate(style.brushVariant[i]);
  }
  if (settings.strokeName[0] > kStrokeNameMost) settings.strokeName[0] = kStrokeNameMost;
}

bool unpack_autopainting_settings(const std::uint8_t* data, std::size_t size,
                                  AutoPaintingSettingsRecord& settings) {
  if (!data || size != kSettingsBytes) return false;
  std::uint8_t bytes[kSettingsBytes];
  std::memcpy(bytes, data, kSettingsBytes);
  SwapFields(bytes);
  // A bool byte other than 0 or 1 would be undefined as a bool: any non-zero byte is true.
  for (std::size_t at : {offsetof(AutoPaintingSettingsRecord, copyCloneSource),
                         offsetof(AutoPaintingSettingsRecord, smartStrokesActive),
                         offsetof(AutoPaintingSettingsRecord, smartSettingsActive),
                         offsetof(AutoPaintingSettingsRecord, randomStrokes),
                         offsetof(AutoPaintingSettingsRecord, randomPressure),
                         offsetof(AutoPaintingSettingsRecord, randomLength),
                         offsetof(AutoPaintingSettingsRecord, randomRotation)})
    bytes[at] = bytes[at] ? 1 : 0;
  // The flags sit in the nested style, so the two offsets add up: 524 + 11044 = 11568 for level 0.
  const std::size_t clone =
      offsetof(AutoPaintingSettingsRecord, smartStyle) + offsetof(SmartStrokesStyle, useCloneColor);
  for (int i = 0; i < kSmartLevels; ++i) bytes[clone + i] = bytes[clone + i] ? 1 : 0;
  // The flag bytes must be 0 or 1 before this copy, because make_settings_sound only repairs keys
  // and counts.
  std::memcpy(&settings, bytes, kSettingsBytes);
  make_settings_sound(settings);
  return true;
}
