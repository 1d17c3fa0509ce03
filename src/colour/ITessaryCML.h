// A colour-management engine: finds profiles, builds transforms and runs them over pixels. The
// facade (CTessaryCMM) forwards every request to the current one.
#pragma once

#include <cstdint>

// A rectangle of host-ordered pixels (0x00RRGGBB, top byte left alone) as the display hands it
// over: `row_bytes` between rows from `base`.
struct CMBitMap {
  uint32_t* base;
  int32_t row_bytes;
};

// A rectangle of a bit map: top and left inclusive, bottom and right exclusive.
struct CMRect {
  int32_t top, left, bottom, right;
};

class ITessaryCML {
 public:
  virtual ~ITessaryCML() = default;
  // Starts the engine, finds the profiles and builds the transforms; true when started.
  virtual bool Initialize() = 0;
  // Releases every profile and transform and stops the engine.
  virtual void DeIntialize() = 0;
  // True when no profile could be found.
  virtual bool CreateProfileGroups() = 0;
  // Chooses the profiles the transforms use.
  virtual void CompleteOptions() = 0;
  // True when the transforms were built.
  virtual bool RebuildTransforms() = 0;
  virtual void FreeAllProfiles() = 0;
  // Writes the colours that `n` memory-ordered pixels (byte 0 ignored, then red, green, blue) will
  // show when printed; nothing without a preview transform.
  virtual void MatchPixelsPreview(void const* src, void* dst, int32_t n) = 0;
  // Converts `rect` of `bitmap` for the output preview into `dst`, which has the bit map's layout.
  virtual int32_t OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) = 0;
  virtual int32_t GetID() const = 0;
};
