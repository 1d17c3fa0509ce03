/*
 * Builds the one table of script handlers and gives the script sessions their view of the program.
 * At start the table goes to the script registries first, then the session hooks are filled with
 * functions that read the current document, the dialogs and the progress display. When a recording
 * starts, the state entries write the painting state into it in a fixed order, either to one
 * channel or, with a null channel, through the recorders' broadcast forms. At quit, playback,
 * registries, sessions and script files are taken down in that order.
 */
#include "app/hooks/ScriptHooks.h"
#include "mosaic/tools/MosaicTokens.h"
#include "app/colour/GradientCommandTokens.h"

#include "app/brushes/BrushControlBindings.h"
#include "documents/FrameNavigation.h"
#include "docwindow/shapetools/ShapePointDrags.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "docwindow/shapetools/QuickCurveTool.h"
#include "docwindow/tools/TextCreateToken.h"
#include "docwindow/shapetools/WingChangeToken.h"
#include "shapes/quickcurve/QuickCurveClose.h"
#include "shapes/ShapeAttrTokens.h"
#include "docwindow/tools/BucketTokens.h"
#include "app/colour/MixerPaletteCommands.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginFilterToken.h"
#include "app/edit/ClipboardTokens.h"
#include "app/brushes/clone/CloneTokens.h"
#include "app/files/DocumentTokens.h"
#include "app/files/FileTokens.h"
#include "app/menus/MenuChoices.h"
#include "app/scripts/ScriptListView.h"
#include "app/menus/UpdateCategories.h"
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/Alerts.h"
#include "app/effects/EffectScripts.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "materials/weaves/WeaveHooks.h"
#include "materials/weaves/WeaveTokens.h"
#include "materials/weaves/Weaving.h"
#include "materials/gradients/GradientTokens.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/gradients/GradientLibraryTokens.h"
#include "materials/papers/PaperGrain.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "materials/patterns/NozzleState.h"
#include "materials/patterns/NozzleTokens.h"
#include "materials/patterns/PatternTokens.h"
#include "materials/papers/PaperTokens.h"
#include "materials_selectors/LibraryItemBodies.h"
#include "app/files/portfolios/PortfolioLibraryTokens.h"
#include "app/dialogs/Progress.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "app/dialogs/ScriptNameDialog.h"
#include "app/commands/CommandsMenuState.h"
#include "colour/ColourTokens.h"
#include "raster/BrushState.h"
#include "strokes/StrokeUpdates.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerAlign.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoTokens.h"
#include "picture/tree/LayerConvert.h"
#include "picture/tree/LayerCreateToken.h"
#include "picture/tree/LayerQueries.h"
#include "scripting/Playback.h"
#include "selection/floaters/FloaterDuplicate.h"
#include "selection/fills/MagicWand.h"
#include "selection/RemoveSelection.h"
#include "selection/marquee/DrawMode.h"
#include "selection/paths/FrisketSettings.h"
#include "selection/masks/MaskAttributesToken.h"
#include "selection/masks/MaskChannelCommands.h"
#include "selection/masks/LoadSaveSelection.h"
#include "selection/masks/SelectMaskToken.h"
#include "app/layers/LayerMaskCommands.h"
#include "selection/paths/FrisketSelectionToken.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionLibraryTokens.h"
#include "app/selection/ImagePortfolioTokens.h"
#include "selection/paths/IncrementalSelectionToken.h"
#include "selection/floaters/FloatMoveToken.h"
#include "selection/SelectionTranslate.h"
#include "selection/floaters/Imprint.h"
#include "selection/floaters/KillFloater.h"
#include "selection/SelectionCommands.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/SelectionPathTokens.h"
#include "shapes/ShapeHandleTokens.h"
#include "shapes/tween/ShapeTweenToken.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/MakeShapeToken.h"
#include "shapes/selection/SelectionToShapes.h"
#include "shapes/selection/ShapeSelection.h"
#include "scripting/Recorders.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/sessions/Sessions.h"
#include "selection/floaters/FloaterSelection.h"
#include "strokes/CloneControlPoints.h"
#include "strokes/CloneFlags.h"
#include "app/strokes/StrokePlaybackCommands.h"
#include "strokes/StrokeModes.h"
#include "strokes/StrokeTokens.h"
#include "strokes/WaterColorTokens.h"
#include "docwindow/tools/ToolSelector.h"
#include "documents/thumbnails/Thumbnail.h"
#include "materials/LibraryBrowser.h"
#include "docwindow/newfile/NewFileToken.h"
#include "docwindow/tools/ToolTokens.h"
#include "textui/TextParameterToken.h"
#include "app/layers/ReferenceLayerHooks.h"
#include "app/files/NewMovie.h"

namespace app {
namespace {

bool HasDocument() { return canvas::main_buffer != nullptr; }

// Tells a playing script whether the current document has what a token needs. Without a document,
// or for a need not listed here, the answer is false.
bool DocumentOffers(std::uint16_t need) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  bool rect = false;
  // Asked once ahead of the switch because two of the cases use it; rect tells whether the
  // selection is a plain rectangle.
  const bool selection = is_selection(doc, &rect);
  switch (need) {
    case kNeedsFloatingLayer:
      return is_floating(doc);
    case kNeedsSelectionOrFloatingLayer:
      return selection || is_floating(doc);
    case kNeedsNonRectangularSelection:
      // A rectangular selection does not count here, and neither does having no selection at all;
      // both tests are needed to tell the two apart from a free shape.
      return selection && !rect;
    case kNeedsLayers:
      return number_of_floating_pictures(doc) > 0;
    default:
      // The clipboard's layers and watercolour layers are not kept yet: such tokens are skipped.
      return false;
  }
}

// Writes the selection as top, left, bottom, right. A selection from x 10, y 20 to x 110, y 70
// gives {20, 10, 70, 110}. On false the array is left unwritten, so the caller must not read it.
bool RectangularSelection(std::int16_t rect[4]) {
  canvas* doc = canvas::main_buffer;
  bool isRect = false;
  if (!doc || !is_selection(doc, &isRect) || !isRect) return false;
  const Rect& r = doc->selection_rect;
  rect[0] = r.top;
  rect[1] = r.left;
  rect[2] = r.bottom;
  rect[3] = r.right;
  return true;
}

// The pattern the recorders below follow: a given channel gets the direct form, and a null channel
// means the form that names no channel.
void RecordShort(session_channel* channel, std::uint16_t parameter, std::int16_t value) {
  if (channel) rec_short_parameter_change_direct(channel, parameter, value);
  else rec_short_parameter_change(parameter, value);
}

// The brush state's main colour, then its background colour, into a recording that starts (a
// snapshot broadcast to every channel carries no colours).
void RecordColours(session_channel* channel) {
  // The brush state may not exist yet, and a null channel is the broadcast case, so either one
  // records nothing. The number 1 marks the main colour and 0 the background.
  if (!pBSR || !channel) return;
  rec_color_change_direct(channel, 1, pBSR->cur_color);
  rec_color_change_direct(channel, 0, pBSR->bkg_color);
}

void RecordTool(session_channel* channel) { rec_new_mode_direct(channel, CToolSelector::CurrentTool()); }
// Reads through a pointer that connectPictureModel stores in painting_preferences(), so that has
// to run before any snapshot is taken.
void RecordPreserveTransparency(session_channel* channel) {
  RecordShort(channel, kParameterPreserveTransparency, *painting_preferences().preserve_transparency);
}
void RecordPickUpUnderlyingColor(session_channel* channel) {
  // Recorded only while the preference is on; a recording made with it off holds no token for it.
  if (pref_pick_up_underlying_color())
    RecordShort(channel, kParameterPickUpUnderlyingColor, *painting_preferences().pick_up_underlying_color);
}

// The gradient's options, then the library pattern's type and offset (while there is one).
void RecordOptions(session_channel* channel) {
  if (channel) rec_gradation_options_direct(channel);
  else rec_gradation_options();
  rec_pattern_options_direct(channel);
}

void RecordWind(session_channel* channel) {
  if (channel) rec_wind_direction_change_direct(channel);
  else rec_wind_direction_change();
}

void RecordVariant(session_channel* channel) {
  if (channel) rec_current_variant_complete_direct(channel);
  else rec_current_variant_complete();
}

// The paper and its settings; nothing while no paper is loaded.
void RecordPaper(session_channel* channel) {
  // A paper is named by its library file and its own name together, so with either one missing the
  // settings below are left out as well.
  if (GetGrainFileName().empty() || GetCurrentGrainName().empty()) return;
  if (channel) rec_paper_change_direct(channel, GetGrainFileName(), GetCurrentGrainName());
  else rec_paper_change(GetGrainFileName(), GetCurrentGrainName());
  // The two flags are written as 1 or 0 in short parameters, while scale, brightness and contrast
  // below go out as long ones.
  RecordShort(channel, kParameterGrainInverted, GetGrainInverted() ? 1 : 0);
  RecordShort(channel, kParameterDirectionalGrain, GetDirectionalGrain() ? 1 : 0);
  // The braced list needs one pair type, so the three parameters must share a type and so must the
  // three getters; a setting of another type needs its own call.
  for (const auto& [parameter, value] : {std::pair{kParameterPaperScale, GetPaperScale()},
                                         std::pair{kParameterPaperBrightness, GetPaperBrightness()},
                                         std::pair{kParameterPaperContrast, GetPaperContrast()}}) {
    if (channel) rec_long_parameter_change_direct(channel, parameter, value);
    else rec_long_parameter_change(parameter, value);
  }
}

// Of the libraries, the gradient's while one is open with a gradient chosen, the weave's while a
// weave is current, and the selection library while one is open: the portfolio's and the
// pattern's are not kept yet.
void RecordLibraries(session_channel* channel) {
  const std::string library = GetRampFileName();
  const std::string& name = gradient_state.global_ramp_name;
  // Both the library and the gradient's name are needed; an open library with nothing chosen
  // records no gradient.
  if (!library.empty() && !name.empty()) {
    if (channel) rec_gradation_change_direct(channel, library, name);
    else rec_gradation_change(library, name);
  }
  const std::string weaves = weave_library_name();
  const std::string& weave = weaving_state().global_weaving_name;
  // Beyond the two names, a weave must really be current: names that outlast their weave do not
  // get it recorded.
  if (!weaves.empty() && !weave.empty() && global_weaving()) {
    if (channel) rec_weaving_change_direct(channel, weaves, weave);
    else rec_weaving_change(weaves, weave);
  }
  // A resource number of -1 means that no selection library is open. This return leaves the
  // function, so a library added after it would be skipped whenever none is open; add new ones
  // above.
  if (GetFrisketRsrcid() == -1) return;
  if (channel) rec_frisket_library_change_direct(channel, GetFrisketFileName());
  else rec_frisket_library_change(GetFrisketFileName());
}

void RecordNozzle(session_channel* channel) {
  // The file name alone does not count: without a loaded nozzle nothing is recorded.
  if (nozzle_state.nozzle) rec_nozzle_load_direct(channel, nozzle_state.file_name);
}

// The painting state a recording starts with, in its order. An entry of a subsystem that is not
// built yet records nothing.
struct StateEntry {
  // Describes the entry for the reader; the snapshot loop uses only the function beside it.
  const char* what;
  // Null for an entry that records nothing. The entry still keeps its place in the order.
  void (*record)(session_channel* channel);
};
// The order of the rows is the order in which the tokens enter the recording, so moving a row
// changes what playback sets first.
constexpr StateEntry kStateSnapshot[] = {
    {"the complete current brush variant", RecordVariant},
    {"the paper: file, name, parameters 4, 151, 7, 125 and 124", RecordPaper},
    {"the portfolio, gradient, weave, pattern and selection-path libraries", RecordLibraries},
    {"the nozzle", RecordNozzle},
    {"parameter 55: the brush grid", nullptr},
    {"the current tool", RecordTool},
    {"the gradient and pattern options", RecordOptions},
    {"parameter 127: preserve transparency", RecordPreserveTransparency},
    {"parameter 129: pick up underlying colour, when on", RecordPickUpUnderlyingColor},
    {"the wind direction", RecordWind},
};

// The snapshot; a recording that starts then takes the brush state's two colours after it.
void RecordStateEntries(session_channel* channel) {
  // Null entries must be skipped here, as the brush grid's row has no function to call.
  for (const StateEntry& entry : kStateSnapshot)
    if (entry.record) entry.record(channel);
  // The colours stand outside the table because they go only to a given channel; for the
  // broadcast, RecordColours returns at once.
  RecordColours(channel);
}

// The current document drawn small: its longer side fills the thumbnail.
bool DrawDocumentThumbnail(std::uint32_t* pixels) {
  canvas* doc = canvas::main_buffer;
  // An empty document is refused before the division by its longer side below.
  if (!doc || doc->width <= 0 || doc->height <= 0) return false;
  const int longer = std::max(doc->width, doc->height);
  ThumbnailMap map{pixels, kThumbnailSide, kThumbnailSide, kThumbnailSide};
  // The scale is 16.16 fixed point. With a thumbnail side of 64, a document of 1024 by 512 gives
  // (64 << 16) / 1024 = 4096, one sixteenth, and is drawn 64 by 32. The shift is done in 64 bits
  // so that it cannot overflow, and the division rounds down, so the longer side does not grow
  // past the thumbnail.
  return draw_thumbnail(doc, Rect{0, 0, kThumbnailSide, kThumbnailSide}, map,
                        std::int32_t((std::int64_t{kThumbnailSide} << 16) / longer));
}

short AlertChoice(short id, const unsigned char* text) {
  // The text is a Pascal string with its length in the first byte: the bytes 3, O, a, k give Oak.
  // It has no closing zero to rely on, so the length has to be used, and the pointer must not be
  // null.
  const std::string name(reinterpret_cast<const char*>(text + 1), text[0]);
  // The name fills the first alert text, ^0; the number returned is the caution alert's own
  // answer.
  ParamText(name.c_str(), nullptr, nullptr, nullptr);
  return caution_alrt(id);
}

void UpdateBool(short category, bool value, bool redraw) {
  palettes::update_bool_dispatcher(category, value, redraw);
}
void UpdateText(short category, const unsigned char* text, bool redraw) {
  palettes::update_text_dispatcher(category, text, redraw);
}

}  // namespace

// Joins the handlers of all the subsystems into one table. A handler reaches the registries only
// by being in a list named here, so a new token needs an entry in its subsystem's list or a line
// of its own below.
std::span<const script_handler> program_script_handlers() {
  // Built once, at the first call, and kept until the program ends, so the returned span stays
  // valid. Lists are read only at that moment: a handler added to one of them afterwards is not
  // seen.
  static const std::vector<script_handler> handlers = [] {
    std::vector<script_handler> all;
    // The elements of a braced list must share one type, so a subsystem whose function returns
    // another kind of container cannot join this loop and needs one of its own, as further down.
    for (auto list : {session_script_handlers(), stroke_script_handlers(), tool_script_handlers(),
                      layer_script_handlers(), layer_list_script_handlers(), water_color_script_handlers(),
                      colour_script_handlers(), document_script_handlers(), file_script_handlers(),
                      clipboard_script_handlers(), clone_point_script_handlers(),
                      stroke_mode_script_handlers(), clone_flag_script_handlers(), mosaic_script_handlers()})
      all.insert(all.end(), list.begin(), list.end());
    // Handlers that are named one by one: undo and redo, floaters, selections, masks and layer
    // masks. Leaving a name out still compiles, but its handler is then never registered.
    for (script_handler h : {proc_undo,
                             proc_redo,
                             proc_create_floater,
                             proc_convert_to_floater,
                             proc_align,
                             proc_make_shape,
                             proc_convert_to_shape,
                             proc_convert_sel,
                             proc_rect_selection,
                             proc_deselect,
                             proc_marquee_state,
                             proc_invert_selection,
                             proc_remove_selection,
                             proc_reselect,
                             proc_transform_selection,
                             proc_magic_wand_options,
                             proc_magic_wand_down,
                             proc_float_duplicate,
                             proc_frisket_draw_mode,
                             proc_frisket_clear,
                             proc_mask_color,
                             proc_transparent_mask_check_box,
                             proc_select_mask,
                             proc_mask_attributes,
                             proc_new_mask,
                             proc_delete_mask,
                             proc_copy_mask,
                             proc_copy_mask_to_floater,
                             proc_new_layer_mask,
                             proc_delete_layer_mask,
                             proc_apply_layer_mask,
                             proc_new_layer_mask_from_trans,
                             proc_float_delta_move,
                             proc_translate_sel,
                             proc_float_kill,
                             proc_drop_selection,
                             proc_frisket_selection,
                             proc_incremental_frisket_selection})
      all.push_back(h);
    // The paint bucket has three option handlers, the tessary3, the tessary5 and the plain one,
    // and each is registered in its own right next to the others.
    for (script_handler h :
         {proc_tessary3_paintbucket_options, proc_tessary3_paintbucket_down,
          proc_tessary5_paintbucket_options, proc_limit_rect, proc_paintbucket_option, proc_paintbucket_down,
          proc_seed_fill_data, proc_rectangle_fill, proc_threshold_slider})
      all.push_back(h);
    for (script_handler h : {proc_commit_to_floater, proc_revert_to_original}) all.push_back(h);
    all.push_back(proc_stroke_auto_playback);
    all.push_back(proc_plugin);
    // Two separate handlers make new files, this one and the tessary3 one below; neither stands in
    // for the other.
    all.push_back(proc_new_file);
    all.push_back(proc_new_file_tessary3);
    // From here on whole lists alternate with single handlers. Each loop copies the handlers into
    // the table, so the source lists are not needed once it is built.
    for (script_handler h : transform_script_handlers()) all.push_back(h);
    for (script_handler h : shape_handle_script_handlers()) all.push_back(h);
    for (script_handler h : control_point_script_handlers()) all.push_back(h);
    all.push_back(proc_curve_move);
    for (script_handler h : shape_edit_script_handlers()) all.push_back(h);
    all.push_back(proc_wing_change);
    all.push_back(proc_quick_curve_data);
    all.push_back(proc_quick_curve_close);
    for (script_handler h : shape_attribute_script_handlers()) all.push_back(h);
    all.push_back(proc_tween);
    for (script_handler h : path_edit_script_handlers()) all.push_back(h);
    for (script_handler h : selection_path_script_handlers()) all.push_back(h);
    for (script_handler h : selection_library_script_handlers()) all.push_back(h);
    for (script_handler h : image_portfolio_script_handlers()) all.push_back(h);
    for (script_handler h : load_save_selection_script_handlers()) all.push_back(h);
    for (script_handler h : effect_script_handlers()) all.push_back(h);
    for (script_handler h : paper_script_handlers()) all.push_back(h);
    for (script_handler h : gradient_script_handlers()) all.push_back(h);
    for (script_handler h : weave_script_handlers()) all.push_back(h);
    for (script_handler h : nozzle_script_handlers()) all.push_back(h);
    for (script_handler h : pattern_script_handlers()) all.push_back(h);
    for (script_handler h : library_item_body_script_handlers()) all.push_back(h);
    for (script_handler h : portfolio_library_script_handlers()) all.push_back(h);
    for (script_handler h : gradient_command_script_handlers()) all.push_back(h);
    for (script_handler h : clone_script_handlers()) all.push_back(h);
    for (script_handler h : brush_control_script_handlers()) all.push_back(h);
    all.push_back(proc_MixerBrushSize_slider);
    for (script_handler h : text_script_handlers()) all.push_back(h);
    for (script_handler h : text_create_script_handlers()) all.push_back(h);
    return all;
  }();
  // The vector turns into a span over its own storage, so callers share the one table and copy
  // nothing.
  return handlers;
}

bool startScriptParser(AppContext&, std::string& error) {
  // The registries come first: if they cannot be made, the error text is set and the start ends
  // here, with no session hook filled.
  if (!initialize_scripts(program_script_handlers())) {
    error = "the script registries could not be made";
    return false;
  }
  ScriptSessionHooks& host = script_session_hooks();
  host.has_document = HasDocument;
  host.document_offers = DocumentOffers;
  host.rectangular_selection = RectangularSelection;
  host.test_abort = test_abort;
  // Sessions call this with the channel of a recording that starts, or with null to broadcast the
  // snapshot.
  host.record_state_entries = RecordStateEntries;
  // The lambdas of this block only adapt a call to the hook's signature; the answer of the dialog
  // goes back unchanged.
  host.ask_script_name = [](unsigned char* name) { return ask_script_name(name); };
  host.ask_look_name = [](unsigned char* name, short& result) { return ask_look_name(name, result); };
  host.alert_choice = AlertChoice;
  host.update_bool_dispatcher = UpdateBool;
  host.update_text_dispatcher = UpdateText;
  host.end_stroke_playback = stroke_end_playback;
  host.draw_document_thumbnail = DrawDocumentThumbnail;
  host.modal_menu_state = modal_menu_state;
  host.library_browser = library_browser;
  // Without a document the answer is false, and the pointer is tested first so that the flag is
  // never read through null.
  host.document_changed = [] { return canvas::main_buffer && bool(canvas::main_buffer->changed); };
  host.start_undo_for_painting = start_undo_for_painting;
  host.new_frame_select_all = new_frame_select_all;
  host.start_frame_output = start_frame_output;
  host.frame_page_up = frame_page_up;
  // The title arrives as an entry number of string list 1. It is looked up and turned into UTF-8
  // here, because wk_start takes the text itself.
  host.progress_start = [](short title) {
    TKVStringUTF8 text;
    GetIndexString(text, 1, title);
    wk_start(text.ToUTF8());
  };
  host.progress_fraction = [](std::uint16_t fraction, bool allow_abort) {
    return wk_fraction(fraction, allow_abort);
  };
  host.progress_done = [] { wk_done(); };
  // Runs after the assignments above, so anything it sets in the same record stands.
  install_script_list_hooks(host);
  register_script_list_procedures();
  return true;
}

// Undoes the start from the top down: playback is stopped before the registries it runs on are
// taken away, and the sessions go before the script files. The closing loop takes files from the
// back and ends when the list is empty, so it relies on close_script_file removing the file it is
// given.
void stopScriptParser() {
  playback_stop(true);
  terminate_scripts();
  kill_all_sessions();
  while (!script_files().empty()) close_script_file(script_files().back());
}

}  // namespace app
