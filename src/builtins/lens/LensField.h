// The liquid lens's displacement field: one float a pixel for dx in the base picture's colour
// plane and one for dy in its wet plane, edited by soft round dabs (metaballs) and shown as the
// composite beneath the layer sampled at each pixel plus its displacement.
#pragma once

#include <cstdint>
#include <functional>

#include "builtins/frame/BuiltinFrame.h"
#include "raster/RasterTypes.h"

struct AIBrushSuite;
struct BrushSavePnt;
class canvas;
class picture;

namespace LiquidLens {

enum Kind : uint8_t { kLoad = 1, kErase = 2, kTwirlCW = 3, kTwirlCCW = 4, kBulge = 5, kPinch = 6 };

struct Metaball {
  Metaball* next = nullptr;
  Metaball* prev = nullptr;
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float radius = 0;
  float smoothness = 0;
  uint32_t spare = 0;
  uint8_t negative = 0;
  uint8_t kind = kLoad;
  float left = 0, top = 0, right = 0, bottom = 0;
  float inner_radius = 0, outer_radius = 0;
  float inner_radius_sq = 0, outer_radius_sq = 0;
  float inv_band = 0;
  Rect radius_rect{}, radius_frect{}, outer_rect{}, handle_rect{}, handle_frect{};
  Point center{};
};

// The settings all lens layers share for the run; the 16.16 values are the sliders'.
struct Settings {
  int16_t tool = 3;
  uint8_t kind = kLoad;
  int32_t global_scale = 65536;
  int32_t global_smoothness = 65536;
  int32_t global_size = 10 * 65536;
  int32_t global_spacing = 52953;
  float brush_radius = 10.0f;
  float brush_smoothness = 1.0f;
  float erase_opacity = 0.5f;
  int16_t dialog_x = 100, dialog_y = 100;
};

// What every handler fetches again for the layer it works on.
struct Work {
  builtin::FrameState frame;
  AIBrushSuite* brush = nullptr;
  void* floater = nullptr;
  picture* result = nullptr;
  picture* base = nullptr;
  short display_nrows = 0, display_ncols = 0;
  Rect global_clip_rect{};
  canvas* m_buffer = nullptr;
  void* doc_window = nullptr;
  Rect floater_rect{};
  uint32_t* rowval1 = nullptr;
  uint32_t* rowval2 = nullptr;
  uint32_t* scanbuf = nullptr;
  void* dab_buffer = nullptr;
  long dab_buffer_size = 0;
  bool nested_drawing = false;
  // The stroke in progress.
  uint16_t global_modifiers = 0;
  float brush_spacing = 0;
  float left_to_go = 0;
  int32_t lpt_x = 0, lpt_y = 0;
  int dabs_laid = 0;  // dabs of the last stroke point, for the tests
};

Settings& settings();
Work& work();

short myfloor(float f);
short myceiling(float f);
short myround(float f);

// The rest of a metaball's shape once its radii are known: its bounds, and its rectangles, handle
// and centre in layer and window coordinates (`to_window` maps a layer point). The liquid metal's
// metaballs take theirs the same way.
template <class Ball>
void place_metaball(Ball& m, Point (*to_window)(Point)) {
  m.left = m.x - m.outer_radius;
  m.top = m.y - m.outer_radius;
  m.right = m.x + m.outer_radius;
  m.bottom = m.y + m.outer_radius;
  auto const window = [to_window](Rect r) {
    Point const a = to_window(Point{r.top, r.left});
    Point const b = to_window(Point{r.bottom, r.right});
    return Rect{a.v, a.h, b.v, b.h};
  };
  m.radius_frect = Rect{myfloor(m.y - m.radius), myfloor(m.x - m.radius), myceiling(m.y + m.radius),
                        myceiling(m.x + m.radius)};
  m.radius_rect = window(m.radius_frect);
  m.outer_rect = window(Rect{myfloor(m.top), myfloor(m.left), myceiling(m.bottom), myceiling(m.right)});
  short const rx = myround(m.x), ry = myround(m.y);
  m.handle_frect = Rect{short(ry - 2), short(rx - 2), short(ry + 3), short(rx + 3)};
  m.handle_rect = window(m.handle_frect);
  m.center = to_window(Point{ry, rx});
}

// The size and smoothness sliders' changes: a slider at 0 keeps the radius or rim it had.
void size_changeproc();
void smoothness_changeproc();

void calc_dependents(Metaball& m);
// The weight of a pixel at squared distance `d2`; false when the pixel is left alone.
bool metaball_weight(Metaball const& m, float d2, float& w);
// The stored field at a layer point, bilinear, clamped to the layer.
void vector_field_value(float x, float y, float& dx, float& dy);
// The metaball's operation added into the field; every sample reads the field as it was before.
void add_in_metaball(Metaball const& m);
// The layer's colour from the field over a rectangle in layer coordinates.
void m2d_render(Rect r);
// A window rectangle rendered and redrawn.
void m2d_draw_R(Rect window_rect);
uint32_t displace_point(short row, short column, float dx, float dy);

Point floater_point_to_window_point(Point p);
Point window_point_to_floater_point(Point p);

// The working state of a layer; `dialog` also fetches the document window. Frees nothing.
int32_t fetch_layer(void* layer, bool dialog);
// The three row buffers; the first failure's code.
int32_t allocate_rows();
void free_buffers();
// n·n·8 bytes for a dab of the current radius and smoothness.
int32_t allocate_dab_buffer();
// Both field planes zero, the colour transparent.
void clear_field();

// The tools' mouse-downs (window point in `event`, an AIEventRecord).
int32_t metaball_stroke_down(void* event, uint8_t kind);
void metaball_create_down(void* event, std::function<bool(Point&)> const& mouse);
// Drops until `pressed` says the button went down.
void raindrops(std::function<bool()> const& pressed);

// The stroke tracker's procedures, for the tracker and the tests.
void draw_first_point(BrushSavePnt* pt, uint16_t modifiers);
void draw_next_point(BrushSavePnt* pt);
void draw_end();

}  // namespace LiquidLens
