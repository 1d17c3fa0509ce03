/*
 * Fills the suite record with engine procedures and with small adapters that read or replace the
 * engine's active procedures. Plug-ins call through that record, so a setter here changes the same
 * globals that the engine itself paints with. Getters skip a null out pointer and still return 0.
 * The parameter query copies the live brush state and the current definition into the packed
 * record, converting floats to 16.16 or 16-bit fractions on the way.
 */
#include "brushengine/PluginBrushSuite.h"

#include <cmath>

#include "brushengine/PaintWell.h"
#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/stores/RegularTile.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/stores/TileProcedures.h"
#include "raster/BrushState.h"

PluginFirstPointProc firstpointproc = nullptr;
PluginNextPointProc nextpointproc = nullptr;
PluginEndProc endproc = nullptr;

namespace {

// The store and tile procedures each kind of set_vector_proc installs (kind 8: neither).
struct ProcKind {
  // A null store marks a kind that leaves both the store and the tile procedure as they are.
  StoreProc store;
  TileProc tile;
};
// Indexed by kind - 1, so the rows must stay in the order of BrushOtherProcTypes.
constexpr ProcKind kProcKinds[] = {
    {pen_store, regular_tile},            // 1
    {pen_store, grain_tile},              // 2
    {clone_store, regular_clone_tile},    // 3
    {clone_store, grain_clone_tile},      // 4
    {wet_store, grain_wet_tile},          // 5
    {pen_mask_store, regular_mask_tile},  // 6
    {pen_mask_store, grain_mask_tile},    // 7
    {nullptr, nullptr},                   // 8
};

// Rounds to the nearest 16.16 value: 1.5 becomes 98304. The result fits only while v stays within
// about -32768 to 32768.
int32_t Fixed(float v) { return int32_t(std::lround(double(v) * 65536.0)); }

int32_t GetVectorProc(VectorProc* out) {
  if (out) *out = vectorproc;
  return 0;
}

int32_t SetVectorProc(VectorProc proc, BrushOtherProcTypes kind) {
  // The range is checked before the table lookup, because kind comes from the plug-in and an enum
  // parameter can hold other values.
  if (kind < kBrushProcPen || kind > kBrushProcVectorOnly) return kBrushSuiteParameterError;
  const ProcKind& k = kProcKinds[kind - 1];
  // The tile procedure is replaced only together with the store. Kind 8 skips both, so the vector
  // method then runs with whatever pair was set before.
  if (k.store) {
    set_storeproc(k.store);
    tileproc = k.tile;
  }
  // A null method is refused only at this point, after the store and tile of the kind are in
  // place; vectorproc keeps its old value.
  if (!proc) return kBrushSuiteParameterError;
  vectorproc = proc;
  return 0;
}

int32_t GetStoreProc(StoreProc* out) {
  // The store procedure goes through its accessor pair, unlike vectorproc and tileproc, which are
  // assigned directly.
  if (out) *out = active_storeproc();
  return 0;
}
int32_t SetStoreProc(StoreProc proc) {
  set_storeproc(proc);
  return 0;
}

int32_t GetColorModifyProc(ColorModifyProc* out) {
  // The slot belongs to the host record and may be absent, which reads as no procedure. The stored
  // type differs from the suite's type, hence the conversion here and the reverse one in the
  // setter.
  if (out) *out = glbTessary.colormodifyproc ? as_color_modify_proc(*glbTessary.colormodifyproc) : nullptr;
  return 0;
}
int32_t SetColorModifyProc(ColorModifyProc proc) {
  // Without a slot the procedure is dropped and the call still reports success.
  if (glbTessary.colormodifyproc) *glbTessary.colormodifyproc = as_brush_proc(proc);
  return 0;
}

int32_t GetLocModifyProc(LocModifyProc* out) {
  if (out) *out = locmodifyproc;
  return 0;
}
int32_t SetLocModifyProc(LocModifyProc proc) {
  locmodifyproc = proc;
  return 0;
}

int32_t GetGeneralProcs(PluginFirstPointProc* first, PluginNextPointProc* next, PluginEndProc* end) {
  if (first) *first = firstpointproc;
  if (next) *next = nextpointproc;
  if (end) *end = endproc;
  return 0;
}
// The three are replaced together, nulls included, so passing three nulls hands the stroke output
// back to the engine.
int32_t SetGeneralProcs(PluginFirstPointProc first, PluginNextPointProc next, PluginEndProc end) {
  firstpointproc = first;
  nextpointproc = next;
  endproc = end;
  return 0;
}

// Accepts the call so that the slot is callable, and ignores the context.
int32_t SetWetUndoContext(void*) { return 0; }

void CloneScreenUpdate(Point pt) {
  if (glbFunc.clone_screen_update) glbFunc.clone_screen_update(pt);
}

// A resaturation or bleed as a 16-bit fraction; a whole one does not fit and is 0xFFFF.
uint16_t Resaturation(float resat) {
  // The sense is reversed for plug-ins: a resat of 0.25 is handed out as 0.75, or 49152, and a
  // resat of 0 as the maximum.
  return resat <= 0 ? 0xFFFF : uint16_t(std::lround((1 - double(resat)) * 65536.0));
}
// Unlike the resaturation, the bleed keeps its sense: 0.25 becomes 16384.
uint16_t Bleed(float bleed) { return bleed >= 1 ? 0xFFFF : uint16_t(std::lround(double(bleed) * 65536.0)); }

// Fails without touching out when the brush state or the definition is missing. The record is
// built in a local and copied at the end, so a caller sees either its old contents or a complete
// set.
int32_t GetBrushParams(BrushParams* out) {
  if (!out || !pBSR || !glbTessary.bdef) return kBrushSuiteParameterError;
  const BrushStateRec& s = *pBSR;
  const BrushDefinition& d = *glbTessary.bdef;
  // Zeroing the record first gives the reserved bytes, which are not assigned below, a defined
  // value.
  BrushParams p{};
  // Colours, grain, opacity and wet mode come from the live state, so they can differ from the
  // definition during a stroke; most of the other fields come from the definition.
  p.cur_color = s.cur_color;
  p.bkg_color = s.bkg_color;
  p.paper_color = s.paper_color;
  p.grain = s.grain;
  p.selection_mode = s.selection_mode;
  p.opacity = s.opacity;
  p.wet_mode = s.wet_mode;
  p.clone_sample = d.clone_sample ? 1 : 0;
  p.random_clone_lookup = s.random_clone_lookup;
  p.radius_log = Fixed(d.radius_log);
  p.base_angle = Fixed(d.base_angle);
  p.thinness = Fixed(d.thinness);
  p.profile = int16_t(d.profile);
  p.clone_type = d.clone_type;
  p.clone_flags = d.clone_flags;
  p.delta_angle = Fixed(d.delta_angle);
  p.min_angle = Fixed(d.min_angle);
  p.factor = Fixed(d.factor);
  p.rand_rad = Fixed(d.rand_rad);
  p.speckle_scale = Fixed(d.speckle_scale);
  p.scale_size = Fixed(d.scale_size);
  // The packed field holds 16 bits, so flags above bit 15 are not passed on.
  p.behavior_flags = uint16_t(d.behavior_flags & 0xFFFF);
  p.advance = Fixed(d.advance);
  p.min_advance = Fixed(d.min_advance);
  p.jitter = Fixed(d.jitter);
  p.h_jitter = Fixed(d.h_jitter);
  p.s_jitter = Fixed(d.s_jitter);
  p.v_jitter = Fixed(d.v_jitter);
  p.radius_animator = d.radius_animator;
  p.jitter_animator = d.jitter_animator;
  p.grain_animator = d.grain_animator;
  p.graduation_animator = d.graduation_animator;
  p.opacity_animator = d.opacity_animator;
  p.angle_animator = d.angle_animator;
  p.bleed_animator = d.bleed_animator;
  p.resat_animator = d.resat_animator;
  p.rank1_animator = d.rank1_animator;
  p.rank2_animator = d.rank2_animator;
  p.rank3_animator = d.rank3_animator;
  p.clone_jitter_amount = d.clone_jitter_amount;
  p.clone_jitter_time_threshold = d.clone_jitter_time_threshold;
  p.njitter = d.njitter;
  p.resaturation = Resaturation(d.resat);
  p.bleed = Bleed(d.bleed);
  p.pressure_radius = d.pressure_radius ? 1 : 0;
  p.wet = d.wet ? 1 : 0;
  p.wet_fringe = Fixed(d.wet_fringe);
  p.post_diffuse = d.post_diffuse;
  p.tapering_resat = d.tapering_resat ? 1 : 0;
  p.contact_angle = Fixed(d.contact_angle);
  p.bristle_scale = Fixed(d.bristle_scale);
  p.turn = Fixed(d.turn);
  p.stroke_type = d.stroke_type;
  *out = p;
  return 0;
}

int32_t GetPictureUpdateProc(PictureUpdateProc* out) {
  if (out) *out = updateproc;
  return 0;
}
int32_t SetPictureUpdateProc(PictureUpdateProc proc) {
  updateproc = proc;
  return 0;
}

}  // namespace

// Assigns 32 of the 35 slots and leaves the host's three untouched, so the order of this call and
// the host's own filling does not matter. A null suite is ignored.
void BrushEngine_kdwBrushInit(AIBrushSuite* suite) {
  if (!suite) return;
  AIBrushSuite& s = *suite;
  s.get_vector_proc = GetVectorProc;
  s.set_vector_proc = SetVectorProc;
  s.get_store_proc = GetStoreProc;
  s.set_store_proc = SetStoreProc;
  s.get_color_modify_proc = GetColorModifyProc;
  s.set_color_modify_proc = SetColorModifyProc;
  s.get_loc_modify_proc = GetLocModifyProc;
  s.set_loc_modify_proc = SetLocModifyProc;
  s.get_general_procs = GetGeneralProcs;
  s.set_general_procs = SetGeneralProcs;
  s.get_pen_rect = get_pen_rect;
  s.set_wet_undo_context = SetWetUndoContext;
  s.get_clone_info = get_clone_info;
  s.get_brush_buffers = get_brush_buffers;
  s.brush_get_grain = brush_get_grain;
  s.get_brush_radius = get_brush_radius;
  s.get_stroke_direction = get_stroke_direction;
  s.clone_screen_update = CloneScreenUpdate;
  s.update_grain_offsets = update_grain_offsets;
  s.update_clone_offsets = update_clone_offsets;
  s.for_all_pen_spans = for_all_pen_spans;
  s.animation_start = animation_start;
  s.get_animation_fraction = get_animation_fraction;
  s.well_init = well_init;
  s.well_preproc = well_preproc;
  s.well_postproc = well_postproc;
  s.clone_sample_color = clone_sample_color;
  s.enumerate_pattern_symmetries = enumerate_pattern_symmetries;
  s.enumerate_pattern_symmetries_fixed = enumerate_pattern_symmetries_fixed;
  s.kdwGetBrushParams = GetBrushParams;
  s.kdwGetPictureUpdateProc = GetPictureUpdateProc;
  s.kdwSetPictureUpdateProc = SetPictureUpdateProc;
}
