// The record of procedures that plug-in brushes paint through, handed to them under the suite name
// "KDW Go Plugin Brush", and the packed brush parameters they read. Both are binary interfaces to
// plug-ins: their layouts are pinned below and never change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brushengine/Animation.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/BrushTracking.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushlibrary/BrushDefinition.h"

inline constexpr char kBrushSuiteName[] = "KDW Go Plugin Brush";
// The one error of the suite: the four characters "PARM".
constexpr int32_t kBrushSuiteParameterError =
    int32_t('P') << 24 | int32_t('A') << 16 | int32_t('R') << 8 | 'M';

// The kinds handed to set_vector_proc: which store and tile procedures come with the vector method.
enum BrushOtherProcTypes : int16_t {
  kBrushProcPen = 1,
  kBrushProcPenGrain = 2,
  kBrushProcClone = 3,
  kBrushProcCloneGrain = 4,
  kBrushProcWetGrain = 5,
  kBrushProcMask = 6,
  kBrushProcMaskGrain = 7,
  kBrushProcVectorOnly = 8,
};

// The parameters kdwGetBrushParams fills: packed, multi-byte fields in the machine's byte order.
#pragma pack(push, 1)
struct BrushParams {
  uint32_t cur_color, bkg_color, paper_color;
  int32_t grain;
  int16_t selection_mode;
  int32_t opacity;
  uint8_t wet_mode, clone_sample, random_clone_lookup, reserved1;
  int32_t radius_log, base_angle, thinness;
  int16_t profile;
  uint8_t clone_type, clone_flags;
  int32_t delta_angle, min_angle, factor, rand_rad, speckle_scale, scale_size;
  uint16_t behavior_flags;
  int32_t advance, min_advance, jitter, h_jitter, s_jitter, v_jitter;
  int8_t radius_animator, jitter_animator, grain_animator, graduation_animator, opacity_animator,
      angle_animator, bleed_animator, resat_animator, rank1_animator, rank2_animator, rank3_animator;
  uint8_t reserved2;
  int16_t clone_jitter_amount, clone_jitter_time_threshold, njitter;
  uint16_t resaturation, bleed;
  uint8_t pressure_radius, wet;
  int32_t wet_fringe;
  int16_t post_diffuse, tapering_resat;
  int32_t contact_angle, bristle_scale, turn;
  int16_t stroke_type;
};
#pragma pack(pop)
static_assert(sizeof(BrushParams) == 138);
static_assert(offsetof(BrushParams, selection_mode) == 16 && offsetof(BrushParams, opacity) == 18);
static_assert(offsetof(BrushParams, radius_log) == 26 && offsetof(BrushParams, profile) == 38);
static_assert(offsetof(BrushParams, behavior_flags) == 66 && offsetof(BrushParams, advance) == 68);
static_assert(offsetof(BrushParams, radius_animator) == 92 && offsetof(BrushParams, rank3_animator) == 102);
static_assert(offsetof(BrushParams, clone_jitter_amount) == 104 &&
              offsetof(BrushParams, resaturation) == 110);
static_assert(offsetof(BrushParams, bleed) == 112 && offsetof(BrushParams, wet_fringe) == 116);
static_assert(offsetof(BrushParams, contact_angle) == 124 && offsetof(BrushParams, stroke_type) == 136);

// A plug-in brush's own handling of a stroke's first and next points and its end.
using PluginFirstPointProc = void (*)(picture* drawing, BrushTrackingState* bts);
using PluginNextPointProc = void (*)(BrushTrackingState* bts);
using PluginEndProc = void (*)();
// The plug-in host's own three entries (registering a brush, driving a stroke, the brush enables);
// the engine never calls them. `track` hands each point to the plug-in's procedures.
struct _t_AIPluginOpaque;
class canvas;
using PluginTrackFirstProc = void (*)(BrushSavePnt* pt, uint16_t modifiers);
using PluginTrackNextProc = void (*)(BrushSavePnt* pt);
using PluginTrackEndProc = void (*)();
using PluginAddBrushProc = int32_t (*)(_t_AIPluginOpaque* plugin, void const* data);
using PluginTrackProc = int32_t (*)(void const* event, canvas* document, PluginTrackFirstProc first,
                                    PluginTrackNextProc next, PluginTrackEndProc end);
using PluginBrushEnablesProc = int32_t (*)(void* brush, int32_t enables);

struct AIBrushSuite {
  PluginAddBrushProc add_brush;
  int32_t (*get_vector_proc)(VectorProc* out);
  int32_t (*set_vector_proc)(VectorProc proc, BrushOtherProcTypes kind);
  int32_t (*get_store_proc)(StoreProc* out);
  int32_t (*set_store_proc)(StoreProc proc);
  int32_t (*get_color_modify_proc)(ColorModifyProc* out);
  int32_t (*set_color_modify_proc)(ColorModifyProc proc);
  int32_t (*get_loc_modify_proc)(LocModifyProc* out);
  int32_t (*set_loc_modify_proc)(LocModifyProc proc);
  int32_t (*get_general_procs)(PluginFirstPointProc* first, PluginNextPointProc* next, PluginEndProc* end);
  int32_t (*set_general_procs)(PluginFirstPointProc first, PluginNextPointProc next, PluginEndProc end);
  void (*get_pen_rect)(pen_header* dab, Point pt, Rect* out);
  int32_t (*set_wet_undo_context)(void* context);
  void (*get_clone_info)(picture** source, short* delta_h, short* delta_v, bool* is_pattern);
  void (*get_brush_buffers)(uint32_t** clone_buffer, short* height, short* width, uint32_t** composite_buffer,
                            short* composite_width);
  uint8_t* (*brush_get_grain)(short x, short y, short count);
  int32_t (*get_brush_radius)();
  int32_t (*get_stroke_direction)();
  void (*clone_screen_update)(Point pt);
  void (*update_grain_offsets)();
  void (*update_clone_offsets)(Point pt, bool stroke);
  void (*for_all_pen_spans)(pen_header* dab, Point pt, Rect* clip, void* context, PenRectProc setup,
                            PenRowProc row, PenSpanProc span);
  int (*animation_start)();
  int32_t (*get_animation_fraction)(BrushAnimators animator, bool invert, float direction_angle,
                                    BrushAngleTreatment treatment, BrushTrackingState* bts,
                                    BrushController controller);
  uint32_t (*well_init)(BrushSavePnt* pt, uint32_t c, bool from_clone, bool map);
  void (*well_preproc)(Point pt, int32_t radius, uint32_t c, float resat, BrushTrackingState* bts);
  uint32_t (*well_postproc)(BrushTrackingState* bts);
  void (*clone_sample_color)(long* pos);
  void (*enumerate_pattern_symmetries)(picture* p, Point pt, long* pos, void* context,
                                       SymmetryStoreProc proc);
  void (*enumerate_pattern_symmetries_fixed)(picture* p, long* pos, void* context,
                                             SymmetryStoreProcFixed proc);
  PluginTrackProc track;
  int32_t (*kdwGetBrushParams)(BrushParams* out);
  PluginBrushEnablesProc kdwSetBrushEnables;
  int32_t (*kdwGetPictureUpdateProc)(PictureUpdateProc* out);
  int32_t (*kdwSetPictureUpdateProc)(PictureUpdateProc proc);
};
// 35 native pointers; each procedure at its slot number x 8.
static_assert(sizeof(void*) != 8 || sizeof(AIBrushSuite) == 280);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, get_vector_proc) == 1 * 8);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, get_general_procs) == 9 * 8);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, brush_get_grain) == 15 * 8);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, for_all_pen_spans) == 21 * 8);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, enumerate_pattern_symmetries_fixed) == 29 * 8);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, track) == 30 * 8);
static_assert(sizeof(void*) != 8 || offsetof(AIBrushSuite, kdwSetPictureUpdateProc) == 34 * 8);

// Fills the engine's slots of a suite the plug-in host made; the host fills add_brush, track and
// kdwSetBrushEnables.
void BrushEngine_kdwBrushInit(AIBrushSuite* suite);

// The plug-in brush's procedures while one paints; none otherwise. While any is set the stroke
// output yields to it.
extern PluginFirstPointProc firstpointproc;
extern PluginNextPointProc nextpointproc;
extern PluginEndProc endproc;
