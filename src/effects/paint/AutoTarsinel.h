// Effects ▸ Esoterica ▸ Auto Tarsinel: the canvas repainted with dabs of the current brush on a
// grid of cells, each dab turned along the contours of the clone source's smoothed luminance. The
// luminance lives in the canvas's mask bytes during the run; they are put back before it ends.
// No dialog and no settings; token 106 carries no values.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenAutoTarsinel = 106;
constexpr short kMenuTextAutoTarsinel = 106;
constexpr short kAlertTarsinelWet = 215, kAlertTarsinelNoDrawing = 606, kAlertTarsinelNoUndo = 249;

// What the run needs of the painting engine; start-up's defaults paint with the current brush,
// tests put their own.
struct TarsinelServices {
  // Lays one dab at `x`, `y` (16.16, canvas coordinates) with direction value `angle`; answers its
  // rectangle.
  std::function<Rect(int32_t x, int32_t y, long angle)> lay_dab;
  std::function<bool()> wet_brush;
  std::function<bool()> drawing_buffer;
  std::function<float()> brush_area;
  // The point set's x, y pairs; false without it.
  std::function<bool(std::vector<double>& points)> point_set;
};
TarsinelServices& tarsinel_services();

// The point set ('PST2' 1) as points in the unit square.
bool unpack_pset();
void delete_pset();
const std::vector<double>& pset_points();  // x, y of each point

// The row `row` (clamped into the picture) from column `col`, edge pixels repeated outside.
void xpb_get(picture* p, short row, short col, short count, uint32_t* dst);
// The mask bytes of `rect` averaged over a disk of `radius`, four times; false when stopped or
// out of memory (alert 11).
bool lowpass(picture* p, const Rect& rect, float radius);
// The mask bytes' differences at distance k above and right of the point (u, v) of the effect
// rectangle; true when strong enough to give a direction.
bool load_gradient(picture* p, const Rect& rect, double u, double v, double& gx, double& gy, short k);
// The direction value of a dab at (u, v): from the first distance k that gives a gradient, else 0.
long tarsinel_direction(picture* p, const Rect& rect, double u, double v);
// The grid: cells across and down, and the exact cell size (1 / s).
void tarsinel_grid(int w, int h, float density, float area, int points, int& cells, double& d);

bool auto_tarsinel(float density, float radius, Rect* bounds);
void do_auto_tarsinel(short from_script = 0);
void rec_auto_tarsinel();
bool proc_auto_tarsinel(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);
