/*
 * Builds the two records through which the brush engine reaches the application and passes them to
 * BEInit. One holds addresses of live variables, so both sides work on the same storage and no
 * later synchronising is needed; the other holds function pointers. A layout check on colour set
 * entries stops the build if their size or the place of the colour changes, because the engine
 * reads them by fixed offsets. Neither builder changes application state, and only InitBrushEngine
 * brings the records together.
 */
#include "app/brushes/BrushEngineHost.h"

#include <cstddef>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/core/Prefs.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "app/dialogs/Progress.h"
#include "app/base/ShellGlobals.h"
#include "brushengine/ColourJitter.h"
#include "colour/ColorSets.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/Brush.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "colour/Separation.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "materials/papers/PaperGrain.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/MaskReads.h"
#include "picture/pixels/PictureAverages.h"
#include "picture/model/PictureComposites.h"
#include "picture/pixels/SamplingBicubic.h"
#include "picture/model/UndoSave.h"
#include "plugins/PluginTrack.h"
#include "strokes/CloneControlPoints.h"
#include "strokes/WaterColorTokens.h"
#include "plugins/PictureAccess.h"
#include "raster/RIP.h"
#include "selection/masks/LayerMasks.h"
#include "strokes/MediaLayers.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeUpdates.h"

// The engine reads colour set entries by this layout.
static_assert(sizeof(set_color) == kColorSetEntryBytes && offsetof(set_color, color) == kColorSetEntryRGB);

// Every variable lives in the record of the subsystem that owns it; prefs and the brush state
// record are records of their own.
TessaryGlobalContext brush_engine_host_context() {
  // These must stay references. The record returned below carries addresses of their members, and
  // with a copy in place of a reference those addresses would point into a local that ends with
  // this function.
  ColourState& colour = colour_state;
  BrushEngineState& engine = brush_engine_state;
  MaterialsState& materials = materials_state;
  BrushLibraryState& library = brush_library_state;
  ShellState& shell = shell_state();
  BrushObjectsState& objects = brush_objects_state;
  PictureState& pictures = picture_state;
  StrokesState& strokes = strokes_state;
  // Addresses are handed over rather than values so that later changes are seen: if
  // n_colors_in_set goes from 32 to 256 after start-up, the engine reads 256 through the same
  // pointer. The same holds for variables that are themselves replaced, such as the colour set
  // handle. Designated initializers must follow the declaration order of TessaryGlobalContext, and
  // a pointer member left out becomes null without an error. Names do not always match across the
  // two sides: fore_hsv_color is filled from fore_hsv_view.
  return TessaryGlobalContext{
      .color_set_handle = &colour.color_set_handle,
      .n_colors_in_set = &colour.n_colors_in_set,
      .clone_src = engine.clone_src,
      .clone_dest = engine.clone_dest,
      .clone_awaiting = &engine.clone_awaiting,
      .clone_delta_h = &engine.clone_delta_h,
      .clone_delta_v = &engine.clone_delta_v,
      .clone_org_h = engine.clone_org_h,
      .clone_org_v = engine.clone_org_v,
      .clone_dest_h = engine.clone_dest_h,
      .clone_dest_v = engine.clone_dest_v,
      .master_clone_delta_h = &engine.master_clone_delta_h,
      .master_clone_delta_v = &engine.master_clone_delta_v,
      .clone_cnt = &engine.clone_cnt,
      .clone_max = &engine.clone_max,
      .clone_following = &engine.clone_following,
      .grain_x_offset = &materials.grain_x_offset,
      .grain_y_offset = &materials.grain_y_offset,
      .grain_ncols = &materials.grain_ncols,
      .grain_nrows = &materials.grain_nrows,
      .grain_x_ncols = &materials.grain_x_ncols,
      .grain_row_org = &materials.grain_row_org,
      .grain_col_org = &materials.grain_col_org,
      .gGrainMin = &materials.gGrainMin,
      .gGrainMax = &materials.gGrainMax,
      .gGrainMedian = &materials.gGrainMedian,
      .penpic_nrows = &library.penpic_nrows,
      .penpic_ncols = &library.penpic_ncols,
      .n_rad_steps = &library.n_rad_steps,
      .n_ang_steps = &library.n_ang_steps,
      .n_squeeze_steps = &library.n_squeeze_steps,
      .clone_buf_height = &library.clone_buf_height,
      .clone_buf_width = &library.clone_buf_width,
      .wellbuf_rect = &library.wellbuf_rect,
      .fore_hsv_color = &colour.fore_hsv_view,
      .fore_rgb_color = &colour.fore_rgb_color,
      .back_rgb_color = &colour.back_rgb_color,
      .nvector = &library.nvector,
      .draw_extents_timestamp = &engine.draw_extents_timestamp,
      .main_rsrcid = &shell.main_rsrcid,
      .application_rsrcid = &shell.application_rsrcid,
      .preserve_transparency = &prefs.preserve_transparency,
      .pick_up_underlying_color = &prefs.pick_up_underlying_color,
      .cur_radius = &engine.cur_radius,
      .last_dab_color = &engine.last_dab_color,
      .stroke_direc = &engine.stroke_direc,
      .sample_ramp = &materials.sample_ramp,
      .standard_colormodifyproc = &engine.standard_colormodifyproc,
      .colormodifyproc = &engine.colormodifyproc,
      .storeproc = &engine.storeproc,
      .fBrushGlobals = &objects.fBrushGlobals,
      .pen_vector = &library.pen_vector,
      .grain_body = &materials.grain_body,
      .fBrushes = &objects.fBrushes,
      .clone_source = &pictures.clone_source,
      .main_drawing_picture = &pictures.main_drawing_picture,
      .main_drawing_buffer = &pictures.main_drawing_buffer,
      .main_buffer = &pictures.main_buffer,
      .main_drawing_mask = &pictures.main_drawing_mask,
      .main_drawing_undo = &engine.main_drawing_undo,
      .BSR = &BSR,
      .bdef = &library.bdef,
      .built_bdef = &library.built_bdef,
      .gRowVal1 = &strokes.gRowVal1,
      .gScanBuf = &strokes.gScanBuf,
      .gSoftenBuf = &strokes.gSoftenBuf,
      .gSoftenBufSize = &strokes.gSoftenBufSize,
      .replaying_stroke = &engine.replaying_stroke,
      .vpower = &engine.vpower,
      .vscale = &engine.vscale,
  };
}

// Collects the application's procedures into one record, returned by value. Nothing is called
// while it is filled, except that the lambdas and casts are turned into plain function pointers.
TessaryGlobalFunctions brush_engine_host_functions() {
  // The braces set every pointer to null first, so a procedure that is not assigned below reads as
  // null instead of holding an indeterminate value.
  TessaryGlobalFunctions f{};
  // A bare function name is accepted only if its signature fits the record's field. Changing a
  // parameter or return type of one of these functions therefore stops the build here, and the
  // field in the engine's record has to change with it.
  f.kdwTouchCanvas = kdwTouchCanvas;
  f.kdwGetPictureSize = kdwGetPictureSize;
  f.kdwTouchRect = kdwTouchRect;
  f.kdwGetPicturePixel = kdwGetPicturePixel;
  f.kdwGetPicturePixelInterp = kdwGetPicturePixelInterp;
  f.kdwGetPictureRow = kdwGetPictureRow;
  f.kdwPutPictureRow = kdwPutPictureRow;
  f.clone_screen_update = clone_screen_update;
  f.fc_max_mask_flat = fc_max_mask_flat;
  f.fc_max_mask_norm = fc_max_mask_norm;
  f.fc_max_mask_inv = fc_max_mask_inv;
  f.fc_opacity_mask_flat = fc_opacity_mask_flat;
  f.fc_opacity_mask_norm = fc_opacity_mask_norm;
  f.fc_opacity_mask_inv = fc_opacity_mask_inv;
  f.load_pixel_layer = load_pixel_layer;
  f.get_methods_category = get_methods_category;
  f.load_pixel = load_pixel;
  f.load_averaged_pixel = load_averaged_pixel;
  f.load_averaged_pixel_depth = load_averaged_pixel_depth;
  f.load_averaged_pixel_composited = load_averaged_pixel_composited;
  f.load_pixel_mask = load_pixel_mask;
  f.load_pixel_composited = load_pixel_composited;
  f.load_pixel_composited_below_floater = load_pixel_composited_below_floater;
  f.load_median_dye_pixel = load_median_dye_pixel;
  f.pixel_combine = pixel_combine;
  f.save_pixel_layer = save_pixel_layer;
  f.pb_get_tmap = pb_get_tmap;
  f.pb_get_tmap_alpha = pb_get_tmap_alpha;
  f.pb_get_tmap_composited = pb_get_tmap_composited;
  f.pb_get_tmap_composited_below_floater = pb_get_tmap_composited_below_floater;
  f.pb_get_tmap_dd = pb_get_tmap_dd;
  f.pb_get_cubic_tmap_alpha = pb_get_cubic_tmap_alpha;
  f.pb_get_tmap_neighborhood = pb_get_tmap_neighborhood;
  f.GetOrgX = GetOrgX;
  f.GetOrgY = GetOrgY;
  f.set_arrow_cursor = set_arrow_cursor;
  f.set_wait_cursor = set_wait_cursor;
  f.SetDeformableBristleGhost = SetDeformableBristleGhost;
  f.inval_picture_rect = inval_picture_rect;
  // A function pointer carries no default arguments, so each lambda spells out a call with exactly
  // these three and discards any result. Having no captures, the lambdas convert to plain
  // pointers, and a capture added here would no longer compile.
  f.save_for_undo = [](canvas* c, Rect* r, short kind) { save_for_undo(c, r, kind); };
  f.save_floating_for_undo = [](canvas* c, Rect* r, short kind) { save_floating_for_undo(c, r, kind); };
  f.done_with_undo = done_with_undo;
  f.rec_dry = rec_dry;
  // An offset clone's first stroke after a source click sets the destination at its first point.
  f.add_clone_dest_cp = add_clone_dest_cp;
  f.interpolate_neighborhood = interpolate_neighborhood;
  f.pb_get_tmap_points = pb_get_tmap_points;
  f.pb_get_tmap_line = pb_get_tmap_line;
  // The cast names the exact signature wanted, which is how one overload is picked by hand. It
  // cannot turn a function into one with other parameters: if no function with this signature
  // exists, the build fails.
  f.wk_fraction = static_cast<bool (*)(uint16_t, bool)>(wk_fraction);
  f.wk_start = static_cast<void (*)(unsigned char const*)>(wk_start);
  f.wk_done = wk_done;
  f.start_undo_stroke_start = start_undo_stroke_start;
  // Wrapped so that the engine sees a procedure without parameters or result, whatever the
  // function itself may declare beyond what this call uses.
  f.set_drawing_buffer = [] { set_drawing_buffer(); };
  f.finish_batch_draw = finish_batch_draw;
  f.output_point_update = output_point_update;
  f.float_combine_setup = float_combine_setup;
  // The form taking a single alert number is chosen by its signature, as with the wk_ procedures
  // above.
  f.stop_alert = static_cast<short (*)(short)>(stop_alert);
  f.grain_get = grain_get;
  f.GetDirectionalGrain = GetDirectionalGrain;
  f.RIP_memory_prep = RIP_memory_prep;
  f.touch_tile = touch_tile;
  f.try_reuse_dab_from_current_variant = try_reuse_dab_from_current_variant;
  // build_brush_notify_change stays empty: the Brush Creator's controller fills it.
  // True while the brush tool draws straight segments: each point is then a line from the stroke's first.
  f.get_draw_style_brush_value = [] { return short(get_draw_style_brush_value() ? 1 : 0); };
  // Dabs and replayed strokes lay down the printable neighbour while Printable Colors Only is on.
  f.printable_color_check = [](uint32_t* colour) { *colour = printable_color_check(*colour); };
  f.InvalidateMixerWells = InvalidateMixerWells;
  f.GetMixerBrushWells = GetMixerBrushWells;
  f.CopyToMixerBrushWells = CopyToMixerBrushWells;
  f.CopyTo2DMixerBrushWells = CopyTo2DMixerBrushWells;
  f.ChargeWellFromMixer = ChargeWellFromMixer;
  f.MixerWellColor = MixerWellColor;
  return f;
}

// Both records are temporaries that end with this statement, so an address of a record itself must
// not be kept beyond the call. The pointers inside them remain good, as they lead to application
// state and functions. The two arguments may be evaluated in either order, which is harmless
// because neither builder depends on the other.
void InitBrushEngine() { BEInit(brush_engine_host_context(), brush_engine_host_functions()); }
