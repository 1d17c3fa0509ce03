// The magic wand: a click (and the drag after it) samples colours into a colour cube; the cube
// grown by the tolerance and softened by the feather gives each colour a membership 0..255; the
// document's selection mask is written from it for the pixels a contiguous search from the click
// finds, or for every pixel of the limit whose colour is in the set. The result replaces, adds to
// or cuts from the selection, and its edge can be antialiased.
#pragma once

#include <cstdint>

#include "raster/combine/FloatLanes.h"
#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;
struct slider;

constexpr short kTokenMagicWandDown = 267;
constexpr short kTokenMagicWandOptions = 268;
// Undo menu text of a wand click.
constexpr short kWandMenuText = 252;
// Property-bar items.
constexpr short kWandAntialiasItem = 339;
constexpr short kWandContiguousItem = 340;
constexpr short kWandFeatherItem = 341;
constexpr short kWandToleranceItem = 343;
constexpr short kWandModeItem = 398;

// 64 x 64 x 32 cells indexed by red >> 2, green >> 2 and blue >> 3 (named hue, saturation and
// value); cell = first + 64 * third + 2048 * second. A bit cube holds a sample, a byte cube the
// membership map.
struct Color_cube {
  uint8_t* data = nullptr;
  int32_t seed_x = 0, seed_y = 0;
  short cell_bits = 1;  // 1 or 8
  short bleed[3] = {0, 0, 0};
  short bits[3] = {6, 6, 5};
  short levels[3] = {4, 4, 8};
  short cells[3] = {64, 64, 32};
  int32_t total = 0;
  int32_t row_bytes = 0, slice_bytes = 0, data_bytes = 0;
};

Color_cube* create_color_cube(bool byte_cells);
void destroy_color_cube(Color_cube* cube);
void clear_cube_data(Color_cube* cube);
void copy_cube_data(Color_cube const* from, Color_cube* to);
void bit_to_byte_color_cube(Color_cube const* bits, Color_cube* bytes);
void set_redundant_cube_info(Color_cube* cube);
inline int32_t cube_cell(int first, int second, int third) { return first + 64 * third + 2048 * second; }
bool cube_bit(Color_cube const* cube, int32_t cell);

struct WandState {
  Color_cube* sample_cube = nullptr;
  Color_cube* map_cube = nullptr;
  bool map_cube_valid = false;
  Point seed_point{0, 0};  // target coordinates
  bool seed_fill_done = false;
  long wand_tolerance = 32L << 16;  // 16.16
  long wand_feather = 0;
  bool wand_antialias = true;
  bool wand_contiguous = true;
  short wand_sel_style = 0;  // 0 new, 1 add, 2 subtract
  short hue_bleed = 4, sat_bleed = 4, val_bleed = 4;
  short hue_decay = 255, sat_decay = 255, val_decay = 255;
  short max_bleed = 64;
  bool wand_rt_limited = false;
  Rect wand_rt_limit{0, 0, 0, 0};
  picture* target = nullptr;  // the picture of the current click
};
WandState& wand_state();

// The three index tables (start-up).
void wand_init();
extern uint8_t hue_trunc_table[256], sat_trunc_table[256], val_trunc_table[256];
// Clears the cubes (making them when missing), the seed and the limit.
void reset_wand_internals();
// Frees both cubes (the end of the program; tests).
void release_wand_cubes();
// Frees the document's wand data block.
void destroy_wand_info(canvas* doc);

void add_to_set(uint32_t pixel);
bool c_in_set(uint32_t value);
// The membership map's cells, the map built first when stale; null without a map. Valid until
// the samples or settings change.
uint8_t const* wand_map_cells();
// c_in_set on cells from wand_map_cells, for loops over many pixels.
inline bool wand_cell_set(uint8_t const* map, uint32_t value) {
  return map[cube_cell(hue_trunc_table[(value >> 16) & 0xFF], sat_trunc_table[(value >> 8) & 0xFF],
                       val_trunc_table[value & 0xFF])] != 0;
}
// The index tables are the plain shifts wand_init makes them, so that cells can be worked out
// eight at a time.
bool wand_tables_are_shifts();
// The colour set's answers for eight colours as the bits of a byte, the first colour's the
// highest; `shifts` as wand_tables_are_shifts answers. Inlined, so no lane crosses a call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
[[gnu::always_inline]] inline uint8_t wand_cells_byte(uint8_t const* map, uint32_t const* eight,
                                                      bool shifts) {
  unsigned byte = 0;
  if (shifts) {
    LaneWords const v = load_lanes(eight);
    LaneWords const cells = ((v >> 18) & 63) | ((v >> 10) & 63) << 11 | ((v >> 3) & 31) << 6;
    for (int k = 0; k < kLanes; ++k) byte = byte << 1 | unsigned(map[cells[k]] != 0);
  } else {
    for (int k = 0; k < kLanes; ++k) byte = byte << 1 | unsigned(wand_cell_set(map, eight[k]));
  }
  return uint8_t(byte);
}
#pragma GCC diagnostic pop
void build_map_cube();
// The pixel with its top byte from the map: m for subtract, 255 - m otherwise.
uint32_t map_cube_to_mask(uint32_t pixel);

// The picture the wand works on: the document's current image, watercolour or liquid-ink layer,
// the document itself when none is current; none for another kind of layer.
picture* wand_picture(canvas* doc);

// A click at document point `point` with the given style. With a new sample the sample starts
// again from the point and its four neighbours; false (nothing selected) when the point lies
// outside the target. The caller may add samples (magic_wand_add_sample) while the button is held,
// and then ends with magic_wand_finish.
bool magic_wand_start(canvas* doc, Point point, short style, bool new_sample);
void magic_wand_add_sample(canvas* doc, Point point);
// Records the two steps and makes the selection.
void magic_wand_finish(canvas* doc, bool force_contiguous);

void wand_setup(canvas* doc, picture* target);
void wand_fill(canvas* doc, bool force_contiguous);
void find_colors_in_rt();
void fillmaskbitset();
void antialias_mask_edge(Rect const* r);

void set_wand_tolerance(long value);
void set_wand_color_feather(long value);
void set_wand_antialias(bool on);
void set_wand_contiguous(bool on);
// Shows the five settings; `mode` is the property bar's selection mode.
void update_wand_info(short mode);
void wand_tolerance_stuffer(slider* s);
void wand_color_feather_stuffer(slider* s);
void wand_tolerance_changeproc();
void wand_feather_changeproc();

void rec_magic_wand_options();
void rec_magic_wand_down(Color_cube const* cube);
void handle_rec_magic_wand_down(session_channel* channel, int32_t x, int32_t y);
bool proc_magic_wand_options(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);
bool proc_magic_wand_down(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);
