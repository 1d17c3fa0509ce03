// The liquid-metal layer's editing, while its dialog is up: the create, select and brush tools in
// the document window, Delete, raindrops, and the size, smoothness and amount sliders that scale
// the selection (or set what new metaballs get when nothing is selected).
#pragma once

#include <cstdint>
#include <functional>

#include "builtins/metal/MetalRecords.h"
#include "raster/RasterTypes.h"

struct BrushSavePnt;

namespace LiquidMetal {

constexpr uint16_t kShiftKey = 0x0200, kOptionKey = 0x0800;
constexpr int kCreateCursor = 15323, kBrushCursor = 15324, kWatchCursor = 4, kBandCursor = 2;

// The next mouse position (window coordinates) while the button is held; false once it is up.
using MouseSource = std::function<bool(Point&)>;

// The metaball that shows most at a window point over metal; none elsewhere.
Metaball* metaball_pick(Point window_point);
void deselect_all_metaballs();
// The tools' presses (an AIEventRecord, window coordinates).
void metaball_create_down(void* event, MouseSource const& mouse);
void metaball_select_down(void* event, MouseSource const& mouse);
int32_t metaball_brush_down(void* event);
void delete_selected_metaballs();
// Drops until `pressed` says the button went down.
void raindrops(uint16_t modifiers, std::function<bool()> const& pressed);

// The stroke tracker's procedures.
void draw_first_point(BrushSavePnt* pt, uint16_t modifiers);
void draw_next_point(BrushSavePnt* pt);
void draw_end();

void size_changeproc();
void smoothness_changeproc();
void amount_changeproc();
// The three sliders show the selection's largest values, or the brush's.
void reset_sliders();

}  // namespace LiquidMetal
