// Palettes on a headless screen whose drawing is looked at pixel by pixel, with the shared
// temporary pic buffer and the palette background given back when a case ends.
#pragma once

#include <cstdint>

#include "FloatingPalettes.h"
#include "ScopedRestore.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "raster/MemoryHelpers.h"

class PaletteDrawingFixture : public FloatingPalettes {
 protected:
  ScopedRestore<PictureState> picture_{picture_state};
  char** quick_before_ = picture_state.quick_pic;

  void TearDown() override {
    if (picture_state.quick_pic != quick_before_) FullDisposeHandle(picture_state.quick_pic);
    if (background_) FullDisposeHandle(background_);
    FloatingPalettes::TearDown();
  }

  // Leaves no shared offscreen, so the next draw makes one of the capacity a case sets; one that
  // this case's drawing made so far is given back rather than dropped.
  void forget_quick_pic() {
    if (picture_state.quick_pic != quick_before_) FullDisposeHandle(picture_state.quick_pic);
    picture_state.quick_pic = nullptr;
    picture_state.quick_pic_in_use = false;
  }

  // A one-pixel background pattern of 0xRRGGBB.
  void set_background(std::uint32_t rgb) {
    background_ = make_new_pic(1, 1);
    pic_pixels(background_)[0] = rgb;
    palettes::palettes_state.palette_background = background_;
    palettes::palettes_state.palette_background_8bit = false;
  }

  // 0xRRGGBB of a content pixel of the palette's window.
  static std::uint32_t at(palettes::palette* p, int x, int y) {
    const platform::Point o = platform::contentOrigin(*p->window);
    return p->window->surface().pixel(o.x + x, o.y + y) & 0xFFFFFF;
  }
  static void paint_content(palettes::palette* p, std::uint32_t rgb) {
    platform::ContentContext cr(*p->window);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
  }

 private:
  char** background_ = nullptr;
};
