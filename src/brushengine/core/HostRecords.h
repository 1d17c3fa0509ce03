// How the brush engine reaches the application: a record of pointers to the application's own
// variables and a table of its procedures, both handed over once at start-up (BEInit). The engine
// reads and writes the pointed-to variables in place, so a change on either side is seen by the
// other at once; it never calls an entry that is still null (a service the program lacks).
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "raster/RasterTypes.h"

struct BrushDefinition;
struct HSVColor;
struct set_color;
struct gradient_ramp;
struct CBrushGlobals;
struct CBrushTable;
struct aa_pen;
struct mask_entry;
using BrushProc = void (*)();

struct TessaryGlobalContext {
  set_color*** color_set_handle;
  short* n_colors_in_set;
  ClonePoint* clone_src;   // four points
  ClonePoint* clone_dest;  // four points
  short* clone_awaiting;
  short* clone_delta_h;
  short* clone_delta_v;
  short* clone_org_h;   // four values
  short* clone_org_v;   // four values
  short* clone_dest_h;  // four values
  short* clone_dest_v;  // four values
  short* master_clone_delta_h;
  short* master_clone_delta_v;
  short* clone_cnt;
  short* clone_max;
  uint8_t* clone_following;
  short* grain_x_offset;
  short* grain_y_offset;
  short* grain_ncols;
  short* grain_nrows;
  short* grain_x_ncols;
  short* grain_row_org;
  short* grain_col_org;
  short* gGrainMin;
  short* gGrainMax;
  short* gGrainMedian;
  short* penpic_nrows;
  short* penpic_ncols;
  short* n_rad_steps;
  short* n_ang_steps;
  short* n_squeeze_steps;
  short* clone_buf_height;
  short* clone_buf_width;
  Rect* wellbuf_rect;
  HSVColor* fore_hsv_color;
  uint32_t* fore_rgb_color;
  uint32_t* back_rgb_color;
  short* nvector;
  uint32_t* draw_extents_timestamp;
  short* main_rsrcid;
  short* application_rsrcid;
  uint8_t* preserve_transparency;     // the preferences' preserve-transparency byte
  uint8_t* pick_up_underlying_color;  // the preferences' pick-up-underlying-colour byte
  int32_t* cur_radius;
  uint32_t* last_dab_color;
  int32_t* stroke_direc;
  gradient_ramp** sample_ramp;
  BrushProc* standard_colormodifyproc;
  BrushProc* colormodifyproc;
  BrushProc* storeproc;
  CBrushGlobals** fBrushGlobals;
  aa_pen*** pen_vector;
  uint8_t** grain_body;
  CBrushTable** fBrushes;
  picture** clone_source;
  picture** main_drawing_picture;
  canvas** main_drawing_buffer;
  canvas** main_buffer;
  mask_entry** main_drawing_mask;
  uint8_t* main_drawing_undo;
  BrushStateRec* BSR;
  BrushDefinition* bdef;
  BrushDefinition* built_bdef;
  uint32_t** gRowVal1;
  uint32_t** gScanBuf;
  uint32_t** gSoftenBuf;
  long* gSoftenBufSize;
  short* replaying_stroke;
  int32_t* vpower;
  int32_t* vscale;
};

struct TessaryGlobalFunctions {
  // The plug-in host's picture access; each answers 0 or a four-character result code.
  int32_t (*kdwTouchCanvas)();
  int32_t (*kdwTouchRect)(Rect* r, picture* p, short plane);
  int32_t (*kdwGetPictureSize)(picture* p, short* rows, short* columns);
  int32_t (*kdwGetPicturePixel)(picture* p, PictureLayerType kind, uint32_t* out, short x, short y);
  int32_t (*kdwGetPicturePixelInterp)(picture* p, PictureLayerType kind, uint32_t* out, int32_t x,
                                      int32_t y);  // 16.16 position
  int32_t (*kdwGetPictureRow)(picture* p, PictureLayerType kind, short row, short first, short count,
                              uint32_t* out);
  int32_t (*kdwPutPictureRow)(picture* p, PictureLayerType kind, short row, short first, short count,
                              uint32_t* in);
  void (*clone_screen_update)(Point pt);
  void (*fc_max_mask_flat)(uint32_t* dst, uint32_t* src, short count);
  void (*fc_max_mask_norm)(uint32_t* dst, uint32_t* src, short count);
  void (*fc_max_mask_inv)(uint32_t* dst, uint32_t* src, short count);
  void (*fc_opacity_mask_flat)(uint32_t* dst, uint32_t* src, short count);
  void (*fc_opacity_mask_norm)(uint32_t* dst, uint32_t* src, short count);
  void (*fc_opacity_mask_inv)(uint32_t* dst, uint32_t* src, short count);
  uint32_t (*load_pixel_layer)(picture* p, PictureLayerType kind, short x, short y);
  uint32_t (*load_pixel)(picture* p, short x, short y);
  uint32_t (*load_averaged_pixel)(picture* p, short x, short y, long radius);
  uint32_t (*load_averaged_pixel_depth)(picture* p, short x, short y, long radius);
  uint32_t (*load_averaged_pixel_composited)(canvas* c, short x, short y, long radius);
  uint32_t (*load_pixel_mask)(picture* p, user_mask* mask, short x, short y);
  uint32_t (*load_pixel_composited)(canvas* c, short x, short y);
  uint32_t (*load_pixel_composited_below_floater)(canvas* c, cruiser* stop, short x, short y);
  uint32_t (*load_median_dye_pixel)(picture* p, PictureLayerType kind, short x, short y, long radius);
  void (*pixel_combine)(picture* layer, uint32_t* destination, uint32_t* source);  // in place
  void (*save_pixel_layer)(picture* p, PictureLayerType kind, short x, short y, uint32_t value);
  uint32_t (*pb_get_tmap)(picture* p, long x, long y);
  uint32_t (*pb_get_tmap_alpha)(picture* p, long x, long y);
  uint32_t (*pb_get_tmap_composited)(canvas* c, long x, long y);
  uint32_t (*pb_get_tmap_composited_below_floater)(canvas* c, cruiser* stop, long x, long y);
  uint32_t (*pb_get_tmap_dd)(picture* p, long x, long y);
  uint32_t (*pb_get_cubic_tmap_alpha)(picture* p, long x, long y);
  void (*pb_get_composited_below_floater)(canvas* c, layer* l, short row, short first, short last,
                                          uint32_t* out);
  void (*pb_get_tmap_neighborhood)(picture* p, PictureLayerType kind, long x, long y, uint32_t* top,
                                   uint32_t* bottom, unsigned short* fx, unsigned short* fy,
                                   const FixRect* bounds, long shift);
  void (*pb_get_composited)(canvas* c, short row, short first, short count, uint32_t* out, bool flag);
  int (*GetOrgX)(cruiser* item);
  int (*GetOrgY)(cruiser* item);
  void (*set_arrow_cursor)();
  void (*set_wait_cursor)();
  void (*SetDeformableBristleGhost)(int a, int b, int c, int d, Point* points, int e, int f);
  void (*inval_picture_rect)(canvas* c, Rect* r);
  void (*save_for_undo)(canvas* c, Rect* r, short kind);
  void (*save_floating_for_undo)(canvas* c, Rect* r, short kind);
  void (*done_with_undo)();
  void (*rec_dry)();
  void (*add_clone_dest_cp)(Point pt);
  void (*composite_start)();
  void (*set_drawing_buffer)();
  void (*test_update_ramp)();
  short (*get_methods_category)();
  uint32_t (*interpolate_neighborhood)(const uint32_t* top, const uint32_t* bottom, unsigned short fx,
                                       unsigned short fy);
  // The two above at many positions in one call: false when the picture lacks the plane.
  bool (*pb_get_tmap_points)(picture* p, PictureLayerType kind, const long* x, const long* y, int count,
                             uint32_t* out);
  // And along a line of positions (x + i * dx, y + i * dy).
  bool (*pb_get_tmap_line)(picture* p, PictureLayerType kind, long x, long y, long dx, long dy, int count,
                           uint32_t* out);
  bool (*wk_fraction)(uint16_t fraction, bool allow_abort);
  void (*build_brush_notify_change)();
  void (*wk_start)(unsigned char const* title);
  void (*wk_done)();
  bool (*try_reuse_dab_from_current_variant)();
  void (*float_combine_setup)(layer* l, bool alpha);
  void (*start_undo_stroke_start)();
  short (*stop_alert)(short alert);
  void (*grain_get)(short row, short column, short count, uint8_t* destination);
  bool (*GetDirectionalGrain)();
  // True when the tile could not be saved into the undo store (it must not be written then).
  bool (*touch_tile)(IPictureDatabase* store, short column, short row, bool save,
                     IPictureDatabase* undo_store);
  void (*error)(const char* text);
  void (*Tessary_draw_picture)(canvas* c, Rect* r, void* region);
  void (*printable_color_check)(uint32_t* colour);
  short (*get_draw_style_brush_value)();
  void (*InvalidateMixerWells)();
  // True when the colour mixer holds brush wells: their 100 colours went into both arrays.
  bool (*GetMixerBrushWells)(uint32_t* colours, uint32_t* colours2, bool* flag);
  void (*CopyToMixerBrushWells)(uint32_t* colours, bool flag);
  // The 100 x 100 grid of the bristle-blend brush, its element i x 100 + j for cell (i, j).
  void (*CopyTo2DMixerBrushWells)(uint32_t* colours);
  // True when the mixer's grid holds colours.
  bool (*ChargeWellFromMixer)();
  uint32_t (*MixerWellColor)(float x, float y);
  bool (*RIP_memory_prep)(unsigned long long bytes);
  void (*finish_batch_draw)();
  void (*output_point_update)(Rect* r, short update, bool flag);
};

constexpr int kHostVariableCount = 70;
constexpr int kHostFunctionCount = 76;
static_assert(sizeof(TessaryGlobalContext) == kHostVariableCount * sizeof(void*));
static_assert(sizeof(TessaryGlobalFunctions) == kHostFunctionCount * sizeof(void (*)()));

// The engine's copies of the two records; all zero before BEInit.
extern TessaryGlobalContext glbTessary;
extern TessaryGlobalFunctions glbFunc;

// Copies both records and caches the brush state's address in pBSR.
void BEInit(const TessaryGlobalContext& context, const TessaryGlobalFunctions& functions);
