// The records of auto-painting: a style (a named recipe of brush, underpainting and kind of run),
// a smart-strokes style (up to 20 levels of smart strokes) and the settings a run reads, which
// every document keeps and saves as its 'APST' chunk. Values are 16.16 fixed point, angles 16.16
// radians. The settings keep the chunk's layout in memory, so that the chunk is the record with
// six fields turned big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kSmartLevels = 20;
inline constexpr int kKeyBytes = 256;
inline constexpr int kStrokeNameMost = 100;

struct AutoPaintingStyle {
  std::int32_t smartBlur = 0;
  std::int16_t edgeEffect = 0;  // 0 none, 1 rectangle, 2 oval, 3 jagged
  std::int16_t colorScheme = 0;
  std::int16_t paper = 0;  // negative: the paper is left alone
  char brushCategory[kKeyBytes] = {};
  char brushVariant[kKeyBytes] = {};
  std::int16_t customStrokeMode = 0;  // 1 copy, 2 smart strokes, 3 random strokes
  std::int16_t smartStrokeStyle = 0;  // 1-based in the smart-strokes list
  std::int32_t smartStrokeDetail = 0;
  std::int16_t shape = 0;  // item of the stroke menu
  std::int32_t randomness = 0;
  bool randomPressure = false;
  std::int32_t pressure = 0;
  bool randomLength = false;
  std::int32_t length = 0;
  bool randomRotation = false;
  std::int32_t rotation = 0;
  std::int32_t brushSize = 0;
  std::int32_t numberOfStrokes = 0;
};

struct SmartStrokesStyle {
  std::int16_t levelCount = 0;
  std::int32_t cloneSourceSmoothing[kSmartLevels];
  std::int32_t avgStrokeLength[kSmartLevels];
  std::int32_t minStrokeLength[kSmartLevels];
  std::int32_t maxStrokeLength[kSmartLevels];
  std::int32_t randStrokeLength[kSmartLevels];
  std::int32_t strokeSampling[kSmartLevels];
  std::int32_t gradientThreshold[kSmartLevels];
  std::int32_t detailsThreshold[kSmartLevels];
  std::int32_t loops[kSmartLevels];
  char brushCategory[kSmartLevels][kKeyBytes];
  char brushVariant[kSmartLevels][kKeyBytes];
  std::int32_t brushSize[kSmartLevels];  // 0 automatic, negative the user's radius
  bool useCloneColor[kSmartLevels];
  std::uint32_t color[kSmartLevels];  // RGB, when the clone colour is not used
};

// Filled by the constructor of AutoPainting's state (AutoPaintingStyles.cpp); plain here so that
// the layout checks below see the record as the chunk holds it.
struct AutoPaintingSettingsRecord {
  char brushCategory[kKeyBytes];
  char brushVariant[kKeyBytes];
  bool copyCloneSource;
  bool smartStrokesActive;
  bool smartSettingsActive;
  std::int16_t smartStrokeStyle;
  std::int32_t smartStrokeDetail;
  SmartStrokesStyle smartStyle;
  bool randomStrokes;
  unsigned char strokeName[1 + kStrokeNameMost];  // length byte, then the characters
  std::int16_t shape;
  std::int32_t randomness;
  bool randomPressure;
  std::int32_t pressure;
  bool randomLength;
  std::int32_t length;
  bool randomRotation;
  std::int32_t rotation;
  std::int32_t brushSize;
  std::int32_t speed;  // 1.0 fastest
  std::int32_t numberOfStrokes;
};

inline constexpr std::size_t kSmartStylesBytes = 11144;
inline constexpr std::size_t kSettingsBytes = 11812;
static_assert(sizeof(SmartStrokesStyle) == kSmartStylesBytes);
static_assert(offsetof(SmartStrokesStyle, avgStrokeLength) == 84);
static_assert(offsetof(SmartStrokesStyle, loops) == 644);
static_assert(offsetof(SmartStrokesStyle, brushVariant) == 5844);
static_assert(offsetof(SmartStrokesStyle, brushSize) == 10964);
static_assert(offsetof(SmartStrokesStyle, useCloneColor) == 11044);
static_assert(offsetof(SmartStrokesStyle, color) == 11064);
static_assert(sizeof(AutoPaintingSettingsRecord) == kSettingsBytes);
static_assert(offsetof(AutoPaintingSettingsRecord, copyCloneSource) == 512);
static_assert(offsetof(AutoPaintingSettingsRecord, smartStrokeStyle) == 516);
static_assert(offsetof(AutoPaintingSettingsRecord, smartStyle) == 524);
static_assert(offsetof(AutoPaintingSettingsRecord, randomStrokes) == 11668);
static_assert(offsetof(AutoPaintingSettingsRecord, shape) == 11770);
static_assert(offsetof(AutoPaintingSettingsRecord, randomness) == 11772);
static_assert(offsetof(AutoPaintingSettingsRecord, pressure) == 11780);
static_assert(offsetof(AutoPaintingSettingsRecord, rotation) == 11796);
static_assert(offsetof(AutoPaintingSettingsRecord, speed) == 11804);
static_assert(offsetof(AutoPaintingSettingsRecord, numberOfStrokes) == 11808);

// The style used when no style file exists, and the blank custom style that every style read
// from a file starts from.
extern const AutoPaintingStyle autopainting_default_style;
extern const AutoPaintingStyle autopainting_init_style;

// The 8-level smart-strokes style used when no smart-strokes style file exists. Its levels paint
// with the user's brush: empty keys, size -1 (the user's radius) and the clone colour.
SmartStrokesStyle builtin_smart_strokes_style();

// The kind of run a stroke mode names: 1 copy, 2 smart strokes with their settings, 3 random
// strokes; any other mode leaves the four switches as they are.
void set_run_mode(AutoPaintingSettingsRecord& settings, std::int16_t strokeMode);

// A fixed-size list of styles read from files: entries past its room are skipped.
template <class Style, int Room>
struct StyleList {
  std::int16_t count = 0;
  std::array<Style, Room> styles{};

  static constexpr int kRoom = Room;
  // False when the list is full and the style is left out.
  bool append(const Style& style) {
    if (count >= Room) return false;
    styles[count++] = style;
    return true;
  }
  // Entry n, counted from 1; null for 0 or past the count.
  const Style* entry(int n) const { return n >= 1 && n <= count ? &styles[n - 1] : nullptr; }
  void clear() { count = 0; }
};

using AutoPaintingStylesList = StyleList<AutoPaintingStyle, 30>;
using SmartStrokesStylesList = StyleList<SmartStrokesStyle, 20>;
AutoPaintingStylesList& auto_painting_styles();
SmartStrokesStylesList& smart_strokes_styles();

// Smart-strokes list entry n, or the built-in style when n names no entry (0, as the fixed
// style records hold, or past the list).
SmartStrokesStyle smart_strokes_style_or_builtin(int n);

// The 'APST' chunk: the record with randomness, pressure, length, rotation, brush size and speed
// big-endian, everything else little-endian.
std::vector<std::uint8_t> pack_autopainting_settings(const AutoPaintingSettingsRecord& settings);
// False, `settings` untouched, for a chunk of any other size. Keys are terminated and the level
// count and stroke name length clamped, whatever the chunk holds.
bool unpack_autopainting_settings(const std::uint8_t* data, std::size_t size,
                                  AutoPaintingSettingsRecord& settings);
// Terminated keys and counts within their room.
void make_settings_sound(AutoPaintingSettingsRecord& settings);
