// Effects ▸ Esoterica ▸ Growth: branching figures, plant- or lightning-like, grown from a point of
// the document while the dialog is open. Each branch is one tapered thick line with round ends.
// The radial form puts every level's tips on a ring around the root, each node sharing its
// angle among its children; the fractal form sends a few main branches out and forks every tip in
// two at an angle that shrinks level by level. Each form has an estimating twin that makes the
// same random draws and only measures, so the undo frame saves exactly what the figure covers.
#pragma once

#include <array>
#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;
class picture_database;

constexpr short kMenuTextGrowth = 147;
constexpr short kGrowthDialog = 41;
constexpr short kGrowthProgressTitle = 415;
constexpr short kAlertGrowthNoDrawing = 606;
constexpr short kAlertGrowthNoUndo = 249;
constexpr int32_t kGrowthFullTurn = 411776;  // one turn in 16.16 radians
constexpr int32_t kGrowthLargestSize = 300;  // picture pixels

// The generator's parameters (16.16 unless said), kept for the run of the program.
struct GrowthSettings {
  short maxlevel = 8;  // a call at this level draws nothing
  std::array<short, 14> nbranch{3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  int32_t ringdist_ratio = 49152;
  int32_t halfwidth_ratio = 49152;
  int32_t angle_allotment_deviation_amount = 32768;
  int32_t halfwidth_fraction = 4096;
  int32_t fork_angle = 65536;
  int32_t angle_ratio = 65536;
  bool hard_edges = true;
  bool fractal_branches = true;
  int32_t total_size = 0;  // the radius the figure reaches
  int32_t initial_ringdist = 0, initial_halfwidth = 0;
  bool do_progress_dialog = false;
  // Set once the first figure grown in the open dialog has opened the command's undo frame.
  bool any_growth_yet = false;
};
GrowthSettings& growth_settings();

// initial_ringdist and initial_halfwidth from total_size, so that the ring distances of all levels
// add up to the size.
void compute_dependents();

// The radial and fractal forms and their estimating twins. Points are 16.16 (x, y); true when
// something was drawn (measured), with the union of everything below the call in `out`. A figure
// starts with (root, root, 0, 0, kGrowthFullTurn, 0, &rect, initial_halfwidth, initial_ringdist).
bool branch(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b, int32_t radius,
            Rect* out, int32_t halfwidth, int32_t ringdist);
bool branch2(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b, int32_t radius,
             Rect* out, int32_t halfwidth, int32_t ringdist);
bool branch_estimate(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b,
                     int32_t radius, Rect* out, int32_t halfwidth, int32_t ringdist);
bool branch2_estimate(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b,
                      int32_t radius, Rect* out, int32_t halfwidth, int32_t ringdist);

// The picture size of a drag of `window_pixels` at `one_pixel` (16.16 picture pixels a window
// pixel): at most kGrowthLargestSize, 16.16; 0 for no drag.
int32_t growth_size(double window_pixels, int32_t one_pixel);

// Grows one figure of radius `size` (16.16) at `where` (target pixels) into `target`, the canvas
// or its current layer, in the current colour through a coverage plane. The first figure of an
// open dialog opens undo frame 147. False when nothing was drawn (alerts 606, 11, 249 say why).
bool render_tree(canvas* doc, picture* target, Point where, int32_t size);
// The preview: the figure for the current parameters, always from the same seed, across a
// buffer of rows x cols pixels (white, the figure in the current colour).
void growth_rect(uint32_t* buffer, short rows, short cols);

// The steps around the drawing: the tiles of `r` saved for undo, the coverage of `r` cleared, and
// the coverage composited onto the target in the current colour, a shaped selection obeyed.
void touch_tile_rect(picture* pic, const Rect* r);
void zero_temp_mask_rect(picture_database& plane, const Rect* r);
void composite_temp_mask_to_image(canvas* doc, picture* target, picture_database& plane, const Rect* r);

// The command: the target resolved (a layer committed first), then `dialog` runs with it and
// grows figures until OK or Cancel. True when the dialog ran; without one nothing more happens.
using GrowthDialog = bool (*)(canvas* doc, picture* target);
bool do_growth(GrowthDialog dialog);
