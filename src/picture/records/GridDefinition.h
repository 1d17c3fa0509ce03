// The grid record shared by the grid shown over every document window and by the grid paper
// effect: spacing, offsets, thickness, colours, kind and entry units, then the perspective grid's
// fields. Two instances live for the run, with the flags that show the grid and snap to it.
#pragma once

#include <cstddef>
#include <cstdint>

// The kinds of the rectangular grid.
enum GridKind : int16_t { kGridLines = 1, kGridVertical = 2, kGridHorizontal = 3, kGridDots = 4 };

struct grid_def {
  float offsetX = 0;  // first vertical line, picture pixels
  float offsetY = 0;  // first horizontal line
  float spacingX = 12;
  float spacingY = 12;
  float thickness = 1;
  uint32_t lineColor = 0x008080FFu;   // 0x00RRGGBB
  uint32_t paperColor = 0x00FFFFFFu;  // 0x00RRGGBB
  int16_t kind = kGridLines;
  int16_t unitsX = 1;  // the units the values are shown in
  int16_t unitsY = 1;
  int16_t unitsThickness = 1;
  uint8_t transparent = 0;  // grid paper leaves the paper unfilled
  uint8_t perspective = 0;  // the shown grid is the perspective grid
  // The perspective grid, points in picture pixels: the vanishing point (its row is the horizon)
  // and the control point (its row is the grid's front line); the line switches; whether the
  // perspective tool is current (the horizon and the handles are drawn); the cell size (0 is drawn
  // as 10); the two colours; the request to fit the points to the next picture drawn.
  int16_t vanishingY = 100;
  int16_t vanishingX = 400;
  int16_t cornerY = 400;
  int16_t cornerX = 100;
  uint8_t horizontalLines = 1;
  uint8_t verticalLines = 1;
  uint8_t toolActive = 0;
  uint8_t pad49 = 0;
  int16_t perspectiveSpacing = 100;
  uint32_t horizontalColor = 0x008080FFu;  // the floor lines and the horizon
  uint32_t verticalColor = 0x008000FFu;    // the converging lines
  uint8_t reserved60[2] = {6, 255};        // kept as read
  uint8_t resetToDocument = 1;
  uint8_t pad63 = 0;
  uint8_t reserved64[4] = {1, 0, 0, 0};
};
static_assert(sizeof(grid_def) == 68);
static_assert(offsetof(grid_def, kind) == 28 && offsetof(grid_def, transparent) == 36);
static_assert(offsetof(grid_def, vanishingY) == 38 && offsetof(grid_def, perspectiveSpacing) == 50);
static_assert(offsetof(grid_def, horizontalColor) == 52 && offsetof(grid_def, resetToDocument) == 62);

constexpr std::size_t kGridDefBytes = sizeof(grid_def);

// The grids of the run: the one shown over the documents and the settings of the grid paper effect
// (its perspective bytes stay zero); whether the grid shows (every run starts with it hidden) and
// whether points snap to it (initially on). Named below by the fields' own names.
struct GridState {
  grid_def shown;
  grid_def paper;
  bool tracing = false;
  bool snapping = true;
  GridState();
};
GridState& grid_state();
extern grid_def& global_grid_definition;
extern grid_def& grid_paper_definition;
extern bool& grid_tracing;
extern bool& grid_snapping;

// Whether a record's spacings can be drawn and snapped to: both at least one pixel and finite.
// A damaged record or a played token may hold anything; a smaller spacing would never end a loop.
bool grid_spacing_usable(grid_def const& def);

// Snaps a 16.16 picture point (x, y) in place to the nearest line of the shown grid, only while it
// is shown and snapping is on: x for kinds 1, 2 and 4, y for kinds 1, 3 and 4; an exact half goes
// toward zero.
void snap_point_to_grid(int32_t* point);

// The record's 68 bytes, as the settings file keeps them before its byte-order rule runs.
void grid_def_packer(grid_def const& def, uint8_t* out);
void grid_def_unpacker(uint8_t const* in, grid_def& def);
