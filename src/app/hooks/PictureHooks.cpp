#include "app/hooks/GridHooks.h"
#include "app/autopaint/UnderpaintingManager.h"
#include "app/hooks/PictureHooks.h"

#include <vector>

#include "brushengine/clone/CloneCorners.h"
#include "docwindow/grids/CompositionGridHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "app/edit/ClipboardCommands.h"
#include "app/effects/PreviewPane.h"
#include "documents/Clipboard.h"
#include "docwindow/layertools/LayerCornerInfo.h"
#include "app/menus/MenuChoices.h"
#include "app/commands/CommandsMenuState.h"
#include "picture/hooks/UndoHooks.h"
#include "app/menus/UpdateCategories.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/SysBeep.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Progress.h"
#include "app/dialogs/SysBeep.h"
#include "app/dialogs/Cursor.h"
#include "app/hooks/DocumentHooks.h"
#include "app/hooks/EffectHooks.h"
#include "app/layers/LayersPaletteHooks.h"
#include "effects/canvas/CanvasSize.h"
#include "app/windows/PaletteHooks.h"
#include "palettes/UpdateTable.h"
#include "app/layers/ReferenceLayerHooks.h"
#include "app/hooks/plugins/PluginHooks.h"
#include "mosaic/MosaicChunk.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileRender.h"
#include "app/selection/SelectionHooks.h"
#include "app/hooks/SelectionCommandHooks.h"
#include "app/shapes/ShapeHooks.h"
#include "app/text/TextHooks.h"
#include "app/hooks/StrokeHooks.h"
#include "app/edit/ToolTrackingHooks.h"
#include "app/dialogs/StringTableIds.h"
#include "app/base/DispatcherHooks.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Annotations.h"
#include "picture/model/Compositor.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/commands/LayerSelect.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternState.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/display/Pixmap.h"
#include "raster/RIP.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketTransform.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "scripting/Playback.h"
#include "scripting/ScriptingHooks.h"
#include "shapes/selection/SelectionPath.h"
#include "strokes/MediaLayers.h"

namespace app {

namespace {
// The picture model names these texts by number; they are the string table's.
static_assert(kAlertNoMemoryForRevert == kAlertNoMemoryForNewSize);
static_assert(kCanvasMaskNameList == kSplashList && kCanvasMaskNameEntry == kCanvasMaskName);
static_assert(kAlertPathUnreadable == kAlertLayerPathUnreadable &&
              kAlertPathNotInDocument == kAlertLayerPathNotInDocument);

void PictureStopAlert(short id) { stop_alert(id); }
void PictureNoteAlert(short id) { note_alrt(id); }
void PictureSysBeep() { SysBeep(1); }
short UnitsPreference() { return short(prefs.units); }
void PictureProgressStart(char const* title) { wk_start(std::string(title ? title : "")); }
bool PictureProgressFraction(float fraction) { return wk_fraction(fraction, true); }
void ScriptingStopAlert(short id) { stop_alert(id); }
void ScriptingError(const char* message) { error(message); }
bool RecomputeCurrentMaskBounds() { return recompute_due_mask_bounds(canvas::main_buffer); }
}  // namespace

bool initCompositing(AppContext&, std::string& error) {
  if (!composite_init()) error = "not enough memory for the compositing buffers";
  return error.empty();
}

void installPictureHooks() {
  PictureHooks& picture = picture_hooks();
  picture.stop_alert = PictureStopAlert;
  picture.note_alert = PictureNoteAlert;
  picture.sys_beep = PictureSysBeep;
  picture.progress_start = PictureProgressStart;
  picture.progress_fraction = PictureProgressFraction;
  picture.progress_done = wk_done;
  picture.progress_report = [](float fraction) { wk_fraction(fraction, false); };
  picture.test_abort = test_abort;
  picture.set_cursor = [](int id) { CCursor::set_cursor(id); };
  // The layer controls and the layers list follow the current layer through these.
  picture.flo_reset = flo_reset;
  picture.toggle_tracing_paper = toggle_tracing_paper;
  picture.clone_tracing = tracing_paper_shown;
  picture.init_flo_list = init_flo_list;
  // The tree's own updates: the layers list drawn again after layers were added, grouped, locked
  // or removed (category 192).
  picture.update_void_dispatcher = palettes::update_void_dispatcher;
  // The menus and the page's unsaved mark brought up to date after each stroke, undo and layer step.
  picture.menu_update = menu_update;
  // The Info palette's layer rectangle, and the palette controls a tool or layer step enables.
  picture.update_layer_corner_info = update_layer_corner_info;
  picture.enable_disable_objects_in_updt_cat = palettes::enable_disable_objects_in_updt_cat;
  // A liquid-ink layer's image follows its ink through undo, fills and grown stores.
  picture.redraw_media_layer = redraw_media_layer;
  // Moved and duplicated layers carry their selection paths along.
  picture.translate_frisket_queue = [](queue* friskets, int32_t const* delta) {
    translate_frisket_queue(friskets, delta[0], delta[1]);
  };
  picture.translate_annotations = translate_annotations;
  canvas_hooks().units_preference = UnitsPreference;
  install_composition_grid_hooks();
  canvas_hooks().clone_points_to_corners = set_clone_src_cp_to_corners;
  // A clone source that goes away leaves the library's pattern as the source, when there is one.
  canvas_hooks().clone_source_lost = [] {
    if (::picture* pattern = GetCurrentPatternFromLibrary()) set_clone_to_pattern(pattern);
  };
  install_canvas_window_hooks();
  install_grid_snapping();
  // The underpainting runs on the rebuilt clone source and commits or reverts with undo.
  canvas_hooks().do_underpainting = app::DoUnderpainting;
  undo_hooks().reset_underpainting = app::ResetUnderpainting;
  undo_hooks().apply_underpainting = app::ApplyUnderpainting;
  dispatcher_hooks().recompute_mask_bounds = RecomputeCurrentMaskBounds;
  // The undo records its steps as script tokens: the registries' alerts and memory come from here.
  scripting_hooks().stop_alert = ScriptingStopAlert;
  scripting_hooks().error = ScriptingError;
  scripting_hooks().memory_prep = RIP_memory_prep;
  scripting_hooks().beep = [] { SysBeep(1); };
  scripting_hooks().error_scripting = [](short code) { error_scripting(code); };
  // A playing script takes one step on each idle pass; Escape or Ctrl+period stops it.
  dispatcher_hooks().playback_step = idle_playback_step;
  dispatcher_hooks().playback_abort = abort_playback;
  // A user event, or the pointer off the document window's content, takes the brush ghost away.
  dispatcher_hooks().erase_ghost = [] {
    if (CTool* tool = CToolSelector::GetCurrentTool()) tool->EraseGhost(TsryEditArea::GetCurrent(), false);
  };
  installToolTrackingHooks();
  install_undo_selection_hooks();
  install_mask_hooks();
  undo_hooks().undo_paste_enables = undo_paste_enables;
  // The selection adjuster's last rubber band, which the undo frames keep.
  undo_hooks().rubber_band_rect = frisket_rubber_band_rect;
  undo_hooks().update_cut_copy_paste_state = update_cut_copy_paste_state;
  register_cut_copy_paste_sources();
  // No other program's picture comes in here: a resume only brings the enable states up to date.
  dispatcher_hooks().update_private_scrap = update_cut_copy_paste_state;
  // A press in a dialog's preview pane drags the part it shows.
  dispatcher_hooks().preview_mouse_down = preview_mouse_down;
  undo_hooks().canvas_size_picture_translate = undo_canvas_size_translate;
  install_reference_layer_model_hooks();
  install_plugin_layer_model_hooks();
  install_mosaic_hooks();
  install_marquee_hooks();
  install_selection_command_hooks();
  install_frisket_path_hooks();
  install_strokes_hooks();
  install_shape_hit_tests();
  install_shape_finder();
  install_shape_geometry_hooks();
  install_text_renderer();
  // Layer paths of recorded layer steps, and the palette controls the layer operations update.
  install_selection_path_hooks();
  install_palette_hooks();
  install_layers_palette_hooks();
  install_preview_pane_hooks();
}

bool connectPictureModel(AppContext&, std::string& error) {
  installPictureHooks();
  // The layers palette's painting preferences are bytes of the preference record.
  painting_preferences() = PaintingPreferences{&prefs.pick_up_underlying_color, &prefs.auto_select_layer,
                                               &prefs.preserve_transparency};
  if (!picture_init()) error = "not enough memory for the display pixmaps";
  return error.empty();
}

void releasePictureModel() { picture_term(); }

namespace {

// Undo frames name the picture they changed; the mosaic lives on its document.
canvas* mosaic_document_of(picture* p) {
  if (auto* doc = dynamic_cast<canvas*>(p)) return doc;
  return canvas::main_buffer;
}

}  // namespace

bool startMosaicRecords(AppContext&, std::string&) {
  init_mosaic_allocation();
  return true;
}

void install_mosaic_hooks() {
  UndoHooks& undo = undo_hooks();
  undo.rerender_mosaic_rect = [](picture* p, Rect const& r) {
    canvas* doc = mosaic_document_of(p);
    if (!doc || r.bottom <= r.top || r.right <= r.left) return;
    rerender_mosaic_rect(doc, fixed_bounds{r.left * 65536, r.top * 65536, r.right * 65536, r.bottom * 65536},
                         false);
  };
  undo.mosaic_tile_bounds = [](queue const* tile) {
    return tile_pixel_bounds(static_cast<mosaic_tile const*>(tile));
  };
  undo.free_mosaic_tile = [](queue* tile) { free_mosaic_tile(static_cast<mosaic_tile*>(tile)); };
  undo.swap_mosaic_colours = [](queue* tile, uint32_t* attributes) {
    auto* t = static_cast<mosaic_tile*>(tile);
    std::swap(t->color, attributes[0]);
  };
  undo.rerender_mosaic = [](picture* p) {
    canvas* doc = mosaic_document_of(p);
    if (doc) rerender_mosaic_rect(doc, fixed_bounds{0, 0, doc->width * 65536, doc->height * 65536}, true);
  };
  undo.swap_mosaic_chunk = [](canvas* doc, std::vector<std::uint8_t>& packed) {
    std::vector<std::uint8_t> now;
    if (!pack_mosaic_tiles(doc, now)) return;
    dispose_mosaic(doc);
    unpack_mosaic_tiles(doc, packed.data(), packed.size());
    packed = std::move(now);
  };
  canvas_hooks().dispose_mosaic = [](canvas* doc) {
    dispose_mosaic(doc);
    free_td(doc);
  };
}

}  // namespace app
