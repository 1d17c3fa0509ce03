// The Huemotive editor's preview: the front canvas as the program line would leave it. The run
// is the command's, its written rows painted into a cache the size of the canvas instead of into
// the pictures; the cache is shown in the editor's preview item.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/huemotive/HuemotiveEvaluator.h"
#include "palettes/controls/PreviewCtrl.h"

class CHuemotivePreviewCtrl : public CPreviewCtrl {
 public:
  // Frees the cache.
  void CleanUp() override;
  // Copies the cache's `source` into `target`; nothing without a cache.
  void DrawPreview(platform::Surface& destination, Rect const& source, Rect const& target) override;

  // Takes the request and rebuilds the cache: the canvas's pixels with the rows the program
  // writes into the canvas painted over them. False when the run failed (the cache keeps what was
  // painted) or there is no canvas.
  bool SetParams(const pic_slice* source, const pic_slice* destination, const channel_operation* code,
                 short count);
  bool HasCache() const { return !cache_.empty(); }
  // A pixel of the cache (0x00RRGGBB), canvas coordinates.
  uint32_t CachePixel(int x, int y) const {
    return cache_[size_t(y) * size_t(width_) + size_t(x)] & 0xFFFFFF;
  }

 private:
  bool UpdateCache();

  std::vector<uint32_t> cache_;
  int width_ = 0, height_ = 0;
  pic_slice source_{}, destination_{};
  bool has_destination_ = false;
  const channel_operation* code_ = nullptr;
  short count_ = 0;
};

// The program's one preview control.
CHuemotivePreviewCtrl& huemotive_preview();
// The compiled program run into the control's cache over the target the command would take (the
// current layer over the canvas beneath it, or the canvas); false when nothing was previewed.
bool preview_program(const channel_operation* code, short count);
