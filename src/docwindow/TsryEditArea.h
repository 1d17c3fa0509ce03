// A document shown in a platform window: the part of the window's content it covers, the part
// where the picture shows, the document's view transforms and where the display's bands go.
#pragma once

#include <cstdint>

#include "picture/DisplayArea.h"

namespace platform {
class Backend;
class Window;
}  // namespace platform

// The strip the rulers take at the top and left of the content when they are shown.
constexpr short kRulerWidth = 15;

class TsryEditArea : public DisplayArea {
 public:
  // Shows `doc` in `window` (none: the display images but copies nothing); `backend` shows the
  // screen after a redraw (none: nothing is shown). The document's view fields say where.
  TsryEditArea(canvas& doc, platform::Window* window, platform::Backend* backend);

  canvas* GetCanvas() const override { return &doc_; }
  Rect GetContentRect() const override;
  Rect GetImageRect() const override;
  CanvasTransforms const& GetTransforms() const override;
  bool IsBrushLab() const override { return brush_lab_; }
  void SetBrushLab(bool brush_lab) { brush_lab_ = brush_lab; }
  bool HasWindow() const override { return window_ != nullptr; }
  platform::Window* GetWindow() const { return window_; }

  void CopyBand(uint32_t const* pixels, Rect const& band, Rect const& clip) const override;
  void Flush(Rect const& area) const override;

  // Marks the window for its update: the next event wait returns an update event for it. The
  // platform redraws whole windows, so a rectangle only says that something in it changed.
  void Invalidate();
  void Invalidate(Rect const& r);

 private:
  canvas& doc_;
  platform::Window* window_;
  platform::Backend* backend_;
  bool brush_lab_ = false;
};
