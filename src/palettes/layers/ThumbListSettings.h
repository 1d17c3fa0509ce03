// The thumbnail size of the layer list and of the mask list, each one of four modes (none, small,
// medium, large), kept in the settings file as 'ThSz' 1 (layers) and 2 (masks).
#pragma once

#include <cstdint>

namespace palettes {

constexpr std::uint32_t kThumbSizeType = 0x5468537A;  // 'ThSz'
constexpr short kFloaterModeId = 1;
constexpr short kMaskModeId = 2;
// The update categories the lists redraw through.
constexpr short kFloaterListCategory = 192;
constexpr short kMaskListCategory = 222;

// The thumbnail size of a mode: 14 (no thumbnails), 32, 64, 96; 14 for any other mode.
short thumbnail_size_of_mode(int mode);

class CThumbListSettings {
 public:
  static CThumbListSettings& GetThumbListSettings() { return m_ThumbList; }

  void Init() { ReadSettings(); }
  // A stored mode out of range reads as small.
  void ReadSettings();
  // The 32-bit value of 'ThSz' `id` in the settings file; 1 when missing or unreadable.
  static long ReadSettings(short id);
  void WriteSettings();
  // Replaces 'ThSz' `id` by a 4-byte one holding `value`; silently nothing when it cannot.
  static void WriteSettings(short id, long value);

  short GetFloaterThumbnailSize() const { return thumbnail_size_of_mode(floater_mode_); }
  short GetMaskThumbnailSize() const { return thumbnail_size_of_mode(mask_mode_); }
  short GetFloaterMenuMode() const { return floater_mode_; }
  short GetMaskMenuMode() const { return mask_mode_; }
  // A mode below 4 that differs from the current one is stored and its list redrawn.
  void FloatersThumbnailModeChange(short mode);
  void MasksThumbnailModeChange(short mode);

 private:
  static CThumbListSettings m_ThumbList;
  std::uint8_t floater_mode_ = 1;
  std::uint8_t mask_mode_ = 1;
};

}  // namespace palettes
