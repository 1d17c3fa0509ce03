// Layers of wet media: a watercolour layer (colour, depth, wet paint and mask) and a liquid-ink
// layer (colour, ink depth and mask).
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "outside/lumivane/Emap.h"
#include "strokes/LiquidInk.h"
#include "picture/model/Picture.h"
#include "raster/tiles/PictureDatabase.h"

// The ink depth of a liquid-ink layer where no ink lies: the float -0.5.
constexpr uint32_t kNoInkDepth = 0xBF000000u;

// The stroke machinery's shared state that the brush engine reaches through its host context:
// the rendering buffers that every liquid-ink layer shares while it is painted.
struct StrokesState {
  uint32_t* gRowVal1 = nullptr;
  uint32_t* gRowVal2 = nullptr;
  uint32_t* gScanBuf = nullptr;
  uint32_t* gSoftenBuf = nullptr;
  long gSoftenBufSize = 0;
  // Tests: the watercolour layer's scratch and diffusion rows are refused, as when memory runs out.
  bool refuse_wet_buffers = false;
  // The elements of each of the three liquid-ink rows: the widest liquid-ink layer seen plus one.
  long gRowSize = 0;
  // Tests: the liquid-ink rows are refused, as when memory runs out.
  bool refuse_ink_buffers = false;
  // Tests: the diffusion takes its one-pixel-at-a-time course, which the faster one must match.
  bool plain_wet_passes = false;
  // The stroke points waiting to reach the scripts being recorded as one token.
  BrushSavePnt rec_point_queue[20] = {};
  int16_t nrecpoint = 0;
};

extern StrokesState strokes_state;

class canvas;
struct TBristlePoint;
struct TVectorizationState;

// A layer of wet watercolour: besides its visible colour (the first plane, derived), the water on
// each pixel (float, the mask plane), the dye soaked into the paper (the depth plane) and the dye
// suspended in the water (the wet plane), both dyePixel words. Watercolour brushes paint the
// suspended dye and the water; a diffusion pass moves them (WaterColorDiffusion.cpp); draw_R
// turns the two dye planes into the visible colour (WaterColorRender.cpp).
class water_color_layer : public layer {
 public:
  water_color_layer() { kind = kCruiserWatercolour; }
  // A watercolour layer of height x width with its four planes, colour filled with `fill`; none
  // when a size is below 1 or a plane cannot be had.
  static water_color_layer* Create(short height, short width, uint32_t fill);
  // A new layer for painting on `doc`: its planes first (none inserted or recorded when one
  // cannot be had: stop alert 11), then named, inserted (on top, or above the current layer) and
  // recorded in an undo frame of operation 307. It covers the canvas grown by 50 pixels on every
  // side, rounded up to whole tiles.
  static water_color_layer* Create(canvas* doc, bool insert_above_current);

  // Plane rows in layer coordinates; reads outside the plane give its default (0), writes are
  // clipped to the layer (put_extended).
  void paper_dye_get(short row, short column, short count, uint32_t* buffer);
  void sus_dye_get(short row, short column, short count, uint32_t* buffer);
  void sus_water_get(short row, short column, short count, float* buffer);
  void result_put(short row, short column, short count, const uint32_t* buffer);
  void paper_dye_put(short row, short column, short count, const uint32_t* buffer);
  void sus_dye_put(short row, short column, short count, const uint32_t* buffer);
  void sus_water_put(short row, short column, short count, const float* buffer);
  void put_extended(picture_database& plane, short row, short column, short count, const uint32_t* buffer);

  // The shared scratch rows hold n samples (stop alert 11 and false when they cannot).
  static bool use_scans(long n);
  static bool use_dye_tables();
  bool init_layers();

  // One diffusion pass: false with an empty `changed` when the layer is dry; else true with the
  // rectangle that may have changed (layer coordinates).
  bool suspension_loop(Rect& changed);
  // Each step: false when it could not have its rows (stop alert 11, planes unchanged).
  bool deposit_step();
  bool diffuse_step();
  bool diffuse_step_small();
  static bool use_diffusion_buffers(long n);
  static void use_directional_diffusion_tables();

  // Recomputes the visible colour over r (layer coordinates; the layer's bounds when none).
  void draw_R(const Rect* r, bool save_for_undo);
  // The whole-layer operations on the current canvas's current watercolour layer.
  static void dry_water_color_layer();
  static void wet_entire_water_color_layer();
  // The canvas's image soaks into the current watercolour layer's paper (made when there is
  // none) and the canvas turns white; with `record`, as one undoable step.
  static void load_background_into_water_color_layer(bool record);

  // Turns the layer into an ordinary image layer of its visible colour, in its place and recorded
  // in the current undo frame; false (nothing changed) when the copy cannot be made.
  bool Commit();
  // Shows the layer's state in the layers list: the still drop when dry, else the wet drop's frame
  // of the moment; nothing while no layers list shows it, or when that icon is the one shown.
  void draw_icon();
  static constexpr short kDryIcon = 132;
  static constexpr short kFirstWetIcon = 144;
  static constexpr short kWetIconFrames = 14;
  // The icon drawn last, shared by all watercolour layers.
  static inline short cur_icon_number = 0;

  bool is_dry = false;
  Rect wet_rect{0, 0, 0, 0};
  bool delay_diffusion = false;
  uint32_t paint_ticks = 0;

  // Shared scratch rows, grown on demand.
  static inline uint8_t* paper_scan = nullptr;
  static inline uint32_t* paper_dye_scan = nullptr;
  static inline uint32_t* sus_dye_scan = nullptr;
  static inline float* sus_water_scan = nullptr;
  static inline long n_static_samples = 0;
  // The dye tables: atab turns a colour channel into a dye amount, dtab a sum of two amounts
  // (0..2046) into a channel.
  static inline const uint16_t* atab = nullptr;
  static inline const uint8_t* dtab = nullptr;
  // The wind table: per direction, the chance that the wind bias applies.
  static inline float diffuse_direc_table[16] = {};
  static inline bool diffuse_direc_ready = false;
  static inline float installed_diffuse_direc = 0;
  static inline float installed_diffuse_direc_amount = 0;
  static inline bool installed_diffuse_accurate = false;
};

// The current canvas's new watercolour layer made current (see Create); none when it cannot be
// made or there is no canvas. `automatic`: made for a brush, not asked for.
water_color_layer* do_new_water_color_layer(bool automatic, bool insert_above_current);

// The stroke driver's calls: a dab of paint laid into `target` (its wet rectangle grows), and the
// end of a batch of paint over `area` (a pass when diffusion is not delayed, then the redraw; the
// pass's changed rectangle joins `area`). Both do nothing unless `target` is a watercolour layer.
void water_color_paint_laid(picture* target, const Rect& dab);
void water_color_batch_end(picture* target, Rect& area);

// The idle step: one diffusion pass of the current canvas's current watercolour layer while it
// is wet, its delay has passed and the newest undo frame is its painting's.
void water_color_step();

class liquid_ink_layer : public layer {
 public:
  liquid_ink_layer() {
    kind = kCruiserLiquidInk;
    // The lighting's key light as the ink's relief takes it: the direction (0.3, 0.7, 0), and the
    // same in 4.12 fixed point.
    shading.direction[0] = 0.3f;
    shading.direction[1] = 0.7f;
    shading.light[0] = 1229;
    shading.light[1] = 2867;
  }
  static liquid_ink_layer* Create(short height, short width, uint32_t fill);
  // A layer over `r` of `doc` (the canvas's bounds when none), for reading, duplicating and
  // copying: its origin at r's top left, its size in whole tiles, not inserted; none (stop alert
  // 11) when its planes or the shared rows cannot be had, and none without either.
  static liquid_ink_layer* Create(canvas* doc, Rect const* r);
  // A new layer for painting on `doc`, as the watercolour layer's (its planes first: none
  // inserted or recorded when one or the shared rows cannot be had), recorded in an undo frame
  // of operation 308. On the scratch pad its liquid-ink layer, when it has one, is given instead
  // (no undo frame).
  static liquid_ink_layer* Create(canvas* doc, bool insert_above_current);

  // Turns the layer into an ordinary image layer of its visible image, in its place and recorded
  // in the current undo frame; false (stop alert 11, nothing changed) when the copy cannot be made.
  bool Commit();
  // The shared rows hold the layer's width plus one, and the soften buffer exists; false (stop
  // alert 11, all four let go) when they cannot be had.
  bool assure_private_buffers();

  float threshold = 0;
  float amount = 0;
  // What the layer hands the lighting with each pixel it lights.
  photvecent shading{};
  uint32_t spare_word = 0;

  // Draws the visible image over r (layer coordinates; the layer's bounds when none) from the ink
  // planes: an antialiased edge where the ink height crosses `threshold`, the ink colour inside,
  // lit as a relief by the document's impasto lighting when `amount` is above 0.
  void m2d_draw_R(const Rect* r);
  // The lit colour (0xRRGGBB) of a pixel whose corners have heights a (itself), b (right) and
  // c (below); the colour unchanged without a lighting on the current document.
  uint32_t texture_point(float a, float b, float c, uint32_t colour) const;

  // The rendering buffers that every liquid-ink layer shares while it is painted.
  static inline uint32_t*& gRowVal1 = strokes_state.gRowVal1;
  static inline uint32_t*& gRowVal2 = strokes_state.gRowVal2;
  static inline uint32_t*& gScanBuf = strokes_state.gScanBuf;
  static inline uint32_t*& gSoftenBuf = strokes_state.gSoftenBuf;
  static inline long& gSoftenBufSize = strokes_state.gSoftenBufSize;
  static inline long& gRowSize = strokes_state.gRowSize;
  static constexpr long kSoftenBufElements = 30000;

  // One metaball (with its wrap-around copies) of the current variant at (x, y); `changed`
  // receives the rectangle changed, or kEmptyInkRect when the type lays nothing.
  void RenderLiquidInk(float x, float y, float radius, unsigned long colour, float amount, Rect& changed);
  // A run of metaballs along one bristle's path, from where its state says the last run stopped
  // to the tracking state's point, one every `advance` of the bristle's size (at most 10001);
  // the rest of the path is carried in the state. `changed`: kEmptyInkRect when none was laid.
  // The three floats are not used.
  void RenderLiquidInkVector(TVectorizationState* state, BrushTrackingState* bts, TBristlePoint* bristle,
                             float, float, float, unsigned long colour, Rect& changed);
  // Recomputes the derived fields after a change of the centre, radius or smoothness.
  static void Synchronize(metaball* m);

  // What a metaball's adders are handed: the colour and its mix amount, and the soften arguments
  // of the amount and of the colour.
  struct InkArguments {
    unsigned long colour;
    float colour_amount;
    float soften_amount;
    float soften_colour;
  };
  // Lays the metaball by liquid-ink type `type` (1..9) with its wrap-around copies; `changed`
  // takes its bounds (starts from them when `first`).
  void LayMetaball(metaball* m, int type, const InkArguments& a, Rect& changed, bool first);

  // The adders, each one metaball into this layer's planes.
  void AddHeightMetaball(metaball* m);
  void AddEraseMetaball(metaball* m);
  void AddColorMetaball(metaball* m, unsigned long colour, float amount);
  void AddSoftenMetaball(metaball* m, float soften);
  void AddColorSoftenMetaball(metaball* m, float soften, float amount);

  // Their row forms: count pixels of row y from column x0, dx apart, through the iterator;
  // `selection` is a row of document pixels (top bytes: the selection) or none.
  static void AddHeightMetaballVector(metaball* m, float x0, float dx, float y, short count, ScanLineIter& it,
                                      uint32_t* selection);
  static void AddEraseMetaballVector(metaball* m, float x0, float dx, float y, short count, ScanLineIter& it,
                                     uint32_t* selection);
  static void AddColorMetaballVector(metaball* m, unsigned long colour, float amount, float x0, float dx,
                                     float y, short count, ScanLineIter& it, uint32_t* selection);
  static void AddSoftenMetaballVector(metaball* m, float x0, float dx, float y, short count, ScanLineIter& it,
                                      float* soft, uint32_t* selection);
  static void AddColorSoftenMetaballVector(metaball* m, float amount, float x0, float dx, float y,
                                           short count, ScanLineIter& it, uint32_t* soft,
                                           uint32_t* selection);
};

// The current canvas's new liquid-ink layer made current (see Create); none when it cannot be
// made or there is no canvas. `automatic`: made for a brush, not asked for. Records token 308.
liquid_ink_layer* do_new_liquid_ink_layer(bool automatic, bool insert_above_current);
// Draws every liquid-ink layer of the group (and of the groups in it) again, in list order; the
// lighting they share changed.
void RecomputeLiquidInkGroup(cruiser_group* group);
void recompute_all_liquid_ink_layers();
// The stroke driver's call at the end of a batch of paint over `area` (layer coordinates): the
// liquid-ink target's visible image there. Nothing unless `target` is a liquid-ink layer.
void liquid_ink_batch_end(picture* target, const Rect& area);
// After its planes changed other than by painting (undo and redo, a rectangle filled, its stores
// grown or cut): a liquid-ink layer's visible image over r (its own coordinates; all of it when
// none). Nothing for any other picture.
void redraw_media_layer(picture* p, const Rect* r);

// Where a new watercolour or liquid-ink layer goes and how it is shown: into the document as one
// undo step (at the top, or above the current layer, or above the image layer that holds it), then
// selected, drawn and recorded.
// Inserts `l` as the undo step named by `token`.
void insert_new_media_layer(canvas* doc, layer* l, std::uint16_t token, bool insert_above_current);
// Selects the new layer (recorded unless `automatic`), redraws it and records `token`.
void show_new_media_layer(canvas* doc, layer* l, bool automatic, std::uint16_t token);
