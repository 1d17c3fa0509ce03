// The liquid-metal layer's height field and its rendering: the field (one float a pixel in the
// base picture's colour plane) is the metaballs' soft bumps minus a threshold; where it is above
// 0 the layer shows metal, its edge anti-aliased by the covered part of each pixel, its colour
// taken from the field's slope in an environment map or from the picture beneath, refracted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "builtins/metal/MetalRecords.h"
#include "platform/menus/Menu.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;

namespace LiquidMetal {

constexpr uint32_t kTransparent = 0xFF000000u;
constexpr short kMapMenu = 15320;  // built at run time: the maps, then the clone source
constexpr short kMapStrings = 15322;

// What the metal's operations work on while its dialog is up.
struct Work {
  void* layer = nullptr;
  picture* result = nullptr;
  picture* base = nullptr;
  short nrows = 0, ncols = 0;
  Rect layer_rect{};  // where the layer lies in the document
  Rect global_clip_rect{};
  Rect interest_rect{};
  canvas* m_buffer = nullptr;
  void* doc_window = nullptr;
  // The row buffers, at the end of the private data while it is locked.
  float* rowval1 = nullptr;
  float* rowval2 = nullptr;
  uint32_t* scanbuf = nullptr;
  char** emap_resource = nullptr;
  int environment_map_number = 0;
  int highest_emap_number = 0;
  int clone_source_item = 0;
  bool had_to_revert_emap = false;
  std::unique_ptr<platform::Menu> map_menu;
  uint32_t cur_color = 0;
  float pen_x = 0, pen_y = 0;
  // The selection as the sliders last showed it.
  float last_size = 0, last_smoothness = 0, last_amount = 0, max_amount = 0;
  bool size_any = false, smoothness_any = false, amount_any = false;
  // The stroke in progress.
  uint16_t global_modifiers = 0;
  float brush_spacing = 0, left_to_go = 0;
  int32_t lpt_x = 0, lpt_y = 0;
  float lpressure = 0;
  int dabs_laid = 0;  // dabs of the last stroke point
  // The dialog's sliders of size, smoothness and amount shown anew (items 7, 6, 8), while it is up.
  std::function<void(int item, long value)> show_slider;
};

Work& work();

Point floater_point_to_window_point(Point p);
Point window_point_to_floater_point(Point p);

// The layer's pictures, size and place; `dialog` also fetches the document window.
int32_t fetch_layer(void* layer, bool dialog);

// The height a metaball adds at squared distance `d2` (negative ones subtract).
float contribution(Metaball const& m, float d2);
void add_in_metaball(Metaball& m);
void rem_out_metaball(Metaball& m);
// Field values from the list alone at (x0 + i·step, y).
void metaball_vector(int count, float* out, float x0, float step, float y);
// The field at −threshold and the layer transparent.
void clear_field();

// The part of a pixel inside the metal from its corners' values.
float covered_area(float a, float b, float c, float d);
uint32_t get_tmap(int height, int width, uint32_t const* pixels, int32_t X, int32_t Y);
uint32_t reflect_point(float a, float b, float c);
uint32_t refract_point(short y, short x, float a, float b, float c);
uint32_t total_point(short y, short x, float a, float b, float c);

// A window rectangle rendered; and rendered and redrawn.
void m2d_draw_R(Rect window_rect);
void m2d_redraw_R(Rect window_rect);
void invalidate_all_metaballs();
void redraw_metaball_center(Metaball const& m);

// Drawing in `cur_color` into the layer, layer coordinates.
void paint_rect(Rect r);
void frame_rect(Rect r);
void frame_oval(Rect r);
void move_to(float x, float y);
void line_to(float x, float y);

// The environment maps: the pop-up's menu, the map of a number set up in the private data.
void collect_emaps();
void check_metal_menu();
int get_highest_emap(bool add_items);
bool setup_emap(int n);
bool lock_private_buffers();
void unlock_private_buffers();
void dispose_private_buffers();
char** load_clone_environment();

}  // namespace LiquidMetal
