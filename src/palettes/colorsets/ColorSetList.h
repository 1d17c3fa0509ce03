// The colour-set palette's swatch list: the current colour set as a grid of swatches (one named
// row per entry when names show), drawn, pressed (load, Command-press store, double press rename),
// scrolled and named in tool tips. The palette reaches it through the "Color Set List" procedures
// and the list buddy that forwards to them.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "palettes/controls/PalettedBuddy.h"
#include "raster/RasterTypes.h"

namespace platform {
struct Event;
}

namespace palettes {

class palette_obj;

// The double-press time of swatch presses, in ticks.
constexpr long kSwatchDoubleTime = 30;

// Draws entry `index` in `cell`, clipped to the list rectangle `list`; a cell without an entry,
// or reaching past the list's right edge, is erased.
void draw_color_thumbnail2(cairo_t* cr, short index, const Rect& cell, const Rect& list);
void draw_colorset_list(palette_obj* object, Rect* update);
void colorset_list_hit(palette_obj* object, const platform::Event* event);
void colorset_scroll_metrics(palette_obj* scroll_bar, short* minimum, short* maximum, short* value,
                             short* page);
void colorset_scroll_hit(palette_obj* scroll_bar, const platform::Event* event);
void colorset_parent_resize(short dh, short dv);
// The entry named under a point of the list (length-prefixed); false with no entry there.
bool colorset_tool_tip(const Rect& list, const Point& where, unsigned char* text);

class CColorSetBuddy : public CPalettedBuddy {
 public:
  explicit CColorSetBuddy(palette_obj* list) : list_(list) {}
  bool OnHit(platform::Window* const& window, const Rect& bounds, const Point& where, long when,
             unsigned short modifiers) override;
  void OnDraw(platform::Window* const& window, const Rect& bounds) override;
  void OnToolTip(const Rect& bounds, const Point& where, unsigned char* text) override;
  void OnParentResize(short dh, short dv) override;

 private:
  palette_obj* list_;
};

void register_color_set_list_procedures();

}  // namespace palettes
