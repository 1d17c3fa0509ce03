// A mixer pad set up fresh for each case, a view of its own pixels, and a pointer the case scripts:
// where the mouse is at the press and where each later mouse event takes it before the release.
// The pad, the swatches, the hooks and the colours are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "colour_mixer/ColorMixHooks.h"

struct ScriptedPointer {
  static inline Point at{0, 0};
  static inline std::vector<Point> moves;
  static inline size_t next = 0;
  static inline std::vector<std::pair<std::string, bool>> refreshes;

  static Point mouse(const ColorMixView&) { return at; }
  static ColorMixTrack track(const ColorMixView&, double, Point* where) {
    if (next >= moves.size()) return kTrackReleased;
    at = moves[next++];
    *where = at;
    return kTrackMoved;
  }
  static void refresh(const char* category, bool redraw) { refreshes.emplace_back(category, redraw); }
};

class MixerPadTest : public ::testing::Test {
 protected:
  MixerPadTest()
      : hooks_(color_mix_hooks()),
        colour_hooks_(colour_hooks()),
        colours_(colour_state),
        swatches_(CColorMixCanvas::m_nSwatchColour),
        current_swatch_(CColorMixCanvas::m_nCurrentSwatch) {
    color_mix_hooks() = {};
    color_mix_hooks().mouse_location = ScriptedPointer::mouse;
    color_mix_hooks().track_mouse = ScriptedPointer::track;
    colour_hooks().update_void = ScriptedPointer::refresh;
    colour_hooks().update_short = nullptr;
    ScriptedPointer::at = {0, 0};
    ScriptedPointer::moves.clear();
    ScriptedPointer::next = 0;
    ScriptedPointer::refreshes.clear();
    pad().ResetForTest();
    pad().PaintTool().SetToolSize(24);
    pad().SmearTool().SetToolSize(24);
  }
  ~MixerPadTest() override { pad().ResetForTest(); }

  static CColorMixCanvas& pad() { return color_mix_canvas(); }
  static uint32_t EditedColour() {
    return (colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color) &
           0xFFFFFF;
  }

  // A view of w x h pixels whose control sits at (left, top) in its window.
  ColorMixView View(long w, long h, short left = 0, short top = 0) {
    image.assign(size_t(w * h), 0xFF000000);
    ColorMixView v;
    v.pixels = image.data();
    v.width = w, v.height = h, v.row_pixels = w;
    v.control = Rect{top, left, short(top + h), short(left + w)};
    return v;
  }

  // A press at `from` (window coordinates), moving through `path`, released at the end.
  unsigned char Drag(const ColorMixView& v, Point from, std::vector<Point> path) {
    ScriptedPointer::at = from;
    ScriptedPointer::moves = std::move(path);
    ScriptedPointer::next = 0;
    return pad().ColorMixCanvasLDown(&v, Point{short(from.v - v.control.top), short(from.h - v.control.left)},
                                     0);
  }

  std::vector<uint32_t> image;

 private:
  ScopedRestore<ColorMixHooks> hooks_;
  ScopedRestore<ColourHooks> colour_hooks_;
  ScopedRestore<ColourState> colours_;
  ScopedRestore<std::array<uint32_t, kMixSwatchCount>> swatches_;
  ScopedRestore<unsigned long> current_swatch_;
};
