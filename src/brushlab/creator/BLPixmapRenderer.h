// A view that paints through an off-screen picture: the area being updated is drawn into a pic
// buffer of its size and copied to the window at once, so the window never shows half a drawing.
// When the picture cannot be had the area is drawn in two halves, down to single rows.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "brushlab/creator/BLView.h"

class BLPixmapRenderer : public BLView {
 public:
  BLPixmapRenderer() = default;
  explicit BLPixmapRenderer(Rect const& r) : BLView(r) {}

  // Draws `rect` (window coordinates) through a picture and copies what the clip lets through.
  void render(Rect const& rect);

  // Fills the part of `r` (window coordinates) inside the picture that stands for `area`.
  static void fillPicture(char** picture, Rect const& area, Rect const& r, uint32_t rgb);
  // A cairo context on the picture, its origin moved so that `area`'s top left is at (area.left,
  // area.top): subclasses draw in window coordinates. Text and lines land opaque.
  static void drawInPicture(char** picture, Rect const& area, std::function<void(cairo_t*)> const& draw);

 protected:
  void updateSelf() override;
  // `picture` stands for `rect` (window coordinates): its pixel (0, 0) is rect's top left.
  virtual void drawToPixmap(char** picture, Rect const& rect) {
    (void)picture;
    (void)rect;
  }
  // After the picture went to the window: what draws straight into the window goes here.
  virtual void postPixmapDraw(Rect const& rect) { (void)rect; }
};
