// Effects ▸ Esoterica ▸ Auto Clone: the current brush lays dab after dab at random places over
// the area, like a rain of drops, until a click (or, from a script, a given count). With a cloning
// brush the dabs copy the clone source. An area whose tiles do not all fit in memory at once is
// painted cell by cell.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenAutoClone = 73;
constexpr short kMenuTextAutoClone = 73;
constexpr short kAlertRainWatercolour = 51, kAlertRainNotOnWatercolour = 130, kAlertRainNoNozzle = 136,
                kAlertRainNoDrawing = 606;
constexpr int kRainTileSide = 240;

// What the rain needs of the painting engine and the window; start-up's defaults paint with the
// current brush, tests put their own.
struct RainServices {
  // Lays one dab at `x`, `y` (16.16, the drawing picture's coordinates).
  std::function<void(int32_t x, int32_t y)> lay_dab;
  // The area (document coordinates) grown by the largest dab, and whether its tiles fit in memory.
  std::function<bool(const Rect& area, Rect* grown)> fits;
  std::function<void(const Rect& area)> redisplay;  // document coordinates
  std::function<bool()> mouse_down;                 // a waiting press, taken with what follows it
  std::function<uint32_t()> ticks;
  // Builds a nozzle from an open document (the image hose has none); true when one was loaded.
  std::function<bool()> build_nozzle;
  // Tiles across and down of the drawing picture's colour store.
  std::function<void(short* across, short* down)> tiles;
};
RainServices& rain_services();

// The tiles a rectangle (none: the whole picture) may touch: one row and one column more than it
// spans, not the exact count.
short n_tiles_touched(picture* pic, const Rect* rect);

// The cells a painting rectangle `r` is divided into until each fits (`fits` of a cell in the
// drawing picture's coordinates); `xt`, `yt` bound the refinement.
void rain_cells(const Rect& r, short xt, short yt, const std::function<bool(const Rect& cell)>& fits,
                short* nx, short* ny);

// Lays the rain over `r` (the drawing picture's coordinates): until a press, or `count` dabs from
// a script. `whole_fits` chooses one area or cells. Answers the dabs laid.
long rain_over(const Rect& r, short origin_h, short origin_v, bool whole_fits, bool from_script, long count);

long virtual_raindrops(Rect* area, Rect* changed, bool from_script, long count);
void do_auto_clone();
void rec_auto_clone(long count);
bool proc_auto_clone(short op, session_channel* channel, token_header* header, char** text, bool alternate);
