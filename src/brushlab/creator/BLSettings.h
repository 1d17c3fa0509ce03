// What the Brush Creator remembers between runs: one 240-byte record, 'BLSE' 0 of the settings
// file. The resource store's byte-order rule for 'BLSE' turns it between disk and native order,
// so in memory it is a plain native record.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

constexpr int16_t kBLSettingsId = 0;
constexpr int16_t kBLCreatorLayoutId = 1;  // the palettes while the creator was shown
constexpr int16_t kBLUserLayoutId = 2;     // the palettes from just before it was

struct BLSettings {
  int32_t version = 1;  // below 1: the whole record is ignored
  int32_t currentTab = 0;
  float randomizerAmount = 0;
  Rect windowBounds{0, 0, 0, 0};  // the content, global
  uint32_t userColor = 0;         // the scratch pad's colour, 0x00RRGGBB
  int32_t panelCount = 0;         // at most 20
  int32_t panelOrder[20] = {};
  int32_t currentPanel = 0;
  unsigned char transposerCategory[64] = {};  // length-prefixed keys
  unsigned char transposerVariant[64] = {};
};
static_assert(sizeof(BLSettings) == 240, "the stored record is 240 bytes");

// 'BLSE' 0 of the settings file; false (and `out` untouched) when there is none, or one shorter
// than the record.
bool read_bl_settings(BLSettings& out);
// Replaces a record of another size; false when it could not be written.
bool write_bl_settings(BLSettings const& settings);
