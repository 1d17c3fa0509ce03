// Stroke previews: buttons that show a stroke painted with a brush. Computing one costs a
// playback, so requests queue up in a dirty list and are computed one per event-loop turn (a
// zero-delay timer armed at the end of each creator update), oldest first; a hidden button waits
// until it is shown again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLView.h"
#include "brushlibrary/BrushDefinition.h"

class canvas;

// A stroke replayed into a private picture of its own.
class StrokePreview {
 public:
  StrokePreview(int32_t width, int32_t height, float resolution, uint32_t paper);
  virtual ~StrokePreview();
  StrokePreview(StrokePreview const&) = delete;
  StrokePreview& operator=(StrokePreview const&) = delete;

  // `origin` null: the preview's centre (v, h).
  void set_stroke(int16_t id, int16_t resFile, Point const* origin, bool centred, int16_t sample);
  void set_stroke_sample(int16_t sample) { sample_ = sample; }
  void set_checkerboard(uint32_t first, uint32_t second, int16_t size);
  // The first 16-bit value of 'STRK' `stroke`: its point count; 0 when it cannot be loaded.
  int16_t get_stroke_number() const;
  // The pixels, 0x00RRGGBB, width × height; a failed playback shows a red cross over them.
  std::vector<uint32_t> const& get_pixmap();
  // Paints the stroke afresh; the outcome goes to played().
  virtual void playback_stroke();
  bool played() const { return played_; }
  int16_t sample() const { return sample_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Point origin() const { return origin_; }

 protected:
  // A fresh private canvas of the preview's size (string 2 names it; it is never saved); false
  // when it cannot be made.
  bool CreateCanvas();
  void DisposeOfCanvas();
  canvas* getCanvas() const { return canvas_; }
  // The current canvas before the stroke: the checkerboard (on a liquid-ink layer's planes when
  // the canvas paints on one; soaked into a watercolour layer's paper when it has one).
  void fill_background();
  std::vector<uint32_t> pixels;
  bool played_ = true;
  bool crossed = false;

 private:
  canvas* canvas_ = nullptr;
  int32_t width_, height_;
  float resolution_;
  uint32_t paper_;
  int16_t stroke_ = 0, resFile_ = -1;
  Point origin_{};
  bool centred_ = true;
  int16_t sample_ = 0, pace_ = 30;
  uint32_t checkerFirst = 0xFFFFFF, checkerSecond = 0;
  int16_t checkerSize = 10;
};

// A colour mask for a `width` × `height` preview: 0 draws fully, 0xFFFFFF leaves what lies beneath.
// The edge fades over `fade` pixels; the four pixels diagonally inside the corners are clipped.
std::vector<uint32_t> createMask(int16_t width, int16_t height, int32_t fade);

class BLPreviewButton : public BLView {
 public:
  explicit BLPreviewButton(Rect const& r) : BLView(r) {}
  ~BLPreviewButton() override;

  void getStructRgn(BLRegion& rgn) override;
  virtual void recalculatePreview();
  virtual Rect getStrokeRect() const { return getInternalRect(); }
  virtual void calculateStroke();

  // Stroke `id` of the program's resources, centred, sampled every count / 40 points.
  void setStrokeResourceID(int16_t id);
  Rect getInternalRect() const;
  bool removePreviewFromDirty();
  bool waitsToBeShown() const { return recalcWhenShown; }
  StrokePreview* getStrokePreview() const { return preview.get(); }
  void setStrokePreview(std::unique_ptr<StrokePreview> p) { preview = std::move(p); }

  // Arms the timer when a button waits; the timer's turn computes the first one.
  static void processNextPreview();
  static void DrawNextTimer();
  static std::vector<BLPreviewButton*> const& dirtyList();

 protected:
  void create() override;
  void updateSelf() override { draw(false); }
  void showSelf(bool on) override;
  void draw(bool pressed);

 private:
  std::unique_ptr<StrokePreview> preview;
  bool recalcWhenShown = false;
};

// A grid item: its own brush, shown clamped to a radius of 7; a click reports the item.
class BLGridItem : public BLPreviewButton, public BLBroadcaster {
 public:
  explicit BLGridItem(Rect const& r) : BLPreviewButton(r) {}
  void setBrush(BrushDefinition const& b);
  BrushDefinition const& getBrush() const { return brush; }
  void calculateStroke() override;

 protected:
  bool mouseDownSelf(BLEvent const& event) override;
  // Follows the pressed pointer and answers where it was let go (the press itself without a
  // backend).
  virtual Point trackRelease(Point start);

 private:
  BrushDefinition brush;
};

// The preview under the tabs: the dab at its left (80 pixels), the stroke with the current brush
// clamped to a radius of 14 beside it.
class BLMainPreview : public BLPreviewButton {
 public:
  explicit BLMainPreview(Rect const& r) : BLPreviewButton(r) {}
  Rect getDabRect() const;
  Rect getStrokeRect() const override;
  void recalculatePreview() override;
  void calculateStroke() override;
  BrushDefinition const& lastBrush() const { return last; }
  ~BLMainPreview() override;
  // The dab's pixels (0x00RRGGBB, the dab rectangle's size), empty before the first computation.
  std::vector<uint32_t> dabPixels() const;

 protected:
  void updateSelf() override;

 private:
  BrushDefinition last;
  char** dab = nullptr;
};
