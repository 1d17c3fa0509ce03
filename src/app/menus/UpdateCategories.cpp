/*
 * Turns the state of the program into the state of menu items and palette buttons. Each category
 * number leads to a small function that reads the document, the current layer, the selection or a
 * global setting and answers 1, 0 or kNoCategoryValue. apply_menu_category takes that answer to
 * the records filed under the number and disables, checks or retitles them. A full update enables
 * everything first and then lets the categories disable, so that order must hold. One CategoryPass
 * serves a whole update and remembers its selection answers, so it must not be kept across a
 * change of document or selection.
 */
#include "app/menus/UpdateCategories.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "app/core/Prefs.h"
#include "app/core/ToggleTitles.h"
#include "app/base/ShellGlobals.h"
#include "app/commands/CommandsMenuState.h"
#include "app/windows/InfoPalette.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/ColorSetView.h"
#include "colour/ColourPicker.h"
#include "kvcore/strings/KVString.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/Clipboard.h"
#include "documents/FrameStack.h"
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/PalettesState.h"
#include "platform/windows/Window.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ViewAbort.h"
#include "materials/weaves/Weaving.h"
#include "materials_selectors/BrushLooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerCollapse.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "platform/menus/Menu.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListEditor.h"
#include "shapes/selection/ShapeSelection.h"
#include "shapes/ShapesState.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/tween/ShapeTween.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/SelectionQueries.h"
#include "picture/records/GridDefinition.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"

#include "app/core/SelectionRect.h"

// What the categories tell layers apart by, read from the item's row of the kind table.
enum class LayerClass { none, image, group, shape, plugin, watercolour, liquid_ink, text };
// The order of the tests decides for a row with several flags set: a group is a group whatever
// else it is, and the medium is read only once group, text, shape and plug-in are ruled out. Image
// is what remains of the real pictures. A null layer is none, so callers need not test for it.
static LayerClass class_of(const cruiser* c) {
  if (!c) return LayerClass::none;
  const LayerKind& k = kind_of(c);
  if (k.group) return LayerClass::group;
  if (k.text_item) return LayerClass::text;
  if (k.shape_item) return LayerClass::shape;
  if (k.plugin_item) return LayerClass::plugin;
  if (k.medium == LayerMedium::kWatercolour) return LayerClass::watercolour;
  if (k.medium == LayerMedium::kLiquidInk) return LayerClass::liquid_ink;
  return k.real_picture ? LayerClass::image : LayerClass::none;
}

// The state a pass reads: the document and its current layer at once, the selection the first
// time a category asks for it.
struct CategoryPass {
  // The initialiser of layer reads doc, so doc must stay declared before it.
  canvas* doc = canvas::main_buffer;
  cruiser* layer = doc ? doc->current_layer : nullptr;
  TsryEditArea* area = TsryEditArea::GetCurrent();

  bool selection() { return selection_state().first; }
  bool selection_flag() { return selection_state().second; }
  // Asks is_floating at most once per pass. Without a document the answer is false, and that is
  // remembered too.
  bool floating() {
    if (!floating_) floating_ = doc && is_floating(doc);
    return *floating_;
  }
  // The statistics of the selected layers; all zero and false when none are selected.
  const SelectionStats& stats() {
    // Without a floating selection nothing fills the record, so the four flags about the whole
    // selection are set to false by hand; no layers at all must not read as "shapes only" or "all
    // writable".
    if (!stats_) {
      stats_.emplace();
      if (floating()) floating_selection_stats(&*stats_);
      else
        stats_->shapes_only = stats_->pictures_only = stats_->plugin_layers_only = stats_->all_writable =
            false;
    }
    return *stats_;
  }
  bool one_picture() {
    const SelectionStats& s = stats();
    return floating() && s.pictures == 1 && s.groups == 0 && s.shapes == 0 && !s.has_plugin_layers;
  }
  // Plug-in layers are not part of the sum, so the selected count is tested as well. One picture
  // and one shape give 1 + 0 + 1 + 0 = 2, which is several.
  bool several() {
    const SelectionStats& s = stats();
    return floating() && (s.pictures + s.groups + s.shapes + s.texts > 1 || s.selected > 1);
  }
  LayerClass layer_kind() const { return class_of(layer); }

 private:
  // One call to is_selection yields both answers, and they are stored as a pair so that
  // selection() and selection_flag() speak of the same moment. With no document both are false.
  std::pair<bool, bool> selection_state() {
    if (!selection_) {
      bool flag = false;
      const bool any = doc && is_selection(doc, &flag);
      selection_ = {any, flag};
    }
    return *selection_;
  }
  // An empty optional means "not asked yet", which a plain bool could not tell from an answer of
  // false.
  std::optional<std::pair<bool, bool>> selection_;
  std::optional<bool> floating_;
  std::optional<SelectionStats> stats_;
};

namespace {

constexpr short V(bool b) { return b ? 1 : 0; }
// The third answer beside 1 and 0. apply_menu_category returns at once on it, so the records keep
// the state they had, which in a full update is enabled.
constexpr short kNone = kNoCategoryValue;

// Categories whose state belongs to a part of the program that is not here yet answer as that
// state's absence reads: no shape legality, no script, no colour-set window, no grid...
using Category = short (*)(CategoryPass&);

short always_1(CategoryPass&) { return 1; }
short always_0(CategoryPass&) { return 0; }
short no_value(CategoryPass&) { return kNone; }
short document_open(CategoryPass& p) { return V(p.doc); }
short needs_doc_0(CategoryPass& p) { return p.doc ? 0 : 0; }
// With a document the 0 disables records of enable kind 2; without one they are left as they are.
short needs_doc_2(CategoryPass& p) { return p.doc ? 0 : kNone; }

mask_entry* selected_mask(CategoryPass& p) { return p.doc ? p.doc->selected_mask : nullptr; }
// With no selected mask the test is not run and the category has no value, so the three callers
// need to judge only the mask's type.
short mask_kind_is(CategoryPass& p, bool (*test)(short)) {
  mask_entry* m = selected_mask(p);
  return m ? V(test(static_cast<short>(m->type))) : kNone;
}
// A reference layer: an image layer drawn from its source through a transform not yet committed.
bool image_layer_pending_transform(cruiser* c) {
  // The cast yields null for a null pointer as well as for a layer of another type, and both
  // answer false.
  const auto* l = dynamic_cast<const layer*>(c);
  return l && l->reference_kind != 0;
}

short cat_3(CategoryPass&) { return V(!IsLayerLocked()); }
short cat_4(CategoryPass& p) { return p.floating() ? V(p.stats().all_writable) : kNone; }
short cat_5(CategoryPass& p) { return p.floating() ? V(GetAllLayersUnlocked()) : kNone; }
short cat_6(CategoryPass& p) { return p.doc ? V(p.doc->changed) : 0; }
short cat_7(CategoryPass& p) { return p.doc ? V(p.doc->frame_stack != nullptr) : kNone; }
// Revert needs a file to go back to.
short cat_9(CategoryPass& p) { return p.doc ? V(p.doc->has_been_saved) : 0; }
// Watercolour layers keep no wet flag of their own yet.
short cat_82(CategoryPass& p) { return p.layer_kind() == LayerClass::watercolour ? 0 : kNone; }
// Text layers keep no blur yet.
short cat_108(CategoryPass& p) { return p.layer_kind() == LayerClass::text ? 0 : kNone; }
short cat_10(CategoryPass& p) { return p.doc ? V(p.doc->show_impasto) : 0; }
short cat_11(CategoryPass&) { return V(tracing_paper_usable() && tracing_paper_on()); }
short cat_16(CategoryPass& p) { return V(p.selection()); }
short cat_17(CategoryPass& p) { return V(p.several()); }
// cat_18 and cat_21 are the two sides of the same flag: while there is a selection exactly one of
// them is 1, and without one neither has a value.
short cat_18(CategoryPass& p) { return p.selection() ? V(p.selection_flag()) : kNone; }
short cat_19(CategoryPass& p) { return p.doc ? V(selection_marquee_shown()) : 0; }
// The queue is tested first, so are_rendered_friskets is asked only when there are friskets.
// cat_119 is the exact reverse while a document is open; change the two together.
short cat_20(CategoryPass& p) {
  if (!p.doc) return kNone;
  return emptyqueue(&p.doc->friskets) ? 0 : V(are_rendered_friskets(p.doc));
}
short cat_21(CategoryPass& p) { return p.selection() ? V(!p.selection_flag()) : kNone; }
short cat_22(CategoryPass& p) { return p.doc ? V(can_reselect()) : kNone; }
// A selection counts here alone or with exactly one floating picture; a floating group or shape
// beside it turns the answer to 0.
short cat_23(CategoryPass& p) { return V(p.selection() && (!p.floating() || p.one_picture())); }
short cat_24(CategoryPass& p) { return p.doc ? V(!emptyqueue(&p.doc->mask_list)) : kNone; }
// Types 1 to 4 pass, both ends included. A mask of type 4 gives 1 here and in cat_177, but 0 in
// cat_26.
short cat_25(CategoryPass& p) {
  return mask_kind_is(p, [](short k) { return k >= 1 && k <= 4; });
}
short cat_26(CategoryPass& p) {
  return mask_kind_is(p, [](short k) { return k == 1; });
}
short cat_27(CategoryPass& p) { return V(p.selection() || p.floating()); }
// The selection takes precedence: while there is one the answer is 0, even if a single picture
// floats. With neither a selection nor floating layers there is no value.
short cat_28(CategoryPass& p) {
  if (p.selection()) return 0;
  return p.floating() ? V(p.one_picture()) : kNone;
}
// The tightest enclosing group may be the document itself, which does not count, so a layer lying
// directly in the document gives 0. The group must also class as an image, so a plain group around
// the layer gives 0 too.
short cat_29(CategoryPass& p) {
  if (!p.floating() || p.layer_kind() != LayerClass::image) return 0;
  cruiser_group* g = find_tightest_enclosing_group(p.doc, p.layer);
  return V(g && g != p.doc && class_of(g) == LayerClass::image);
}
// is_container must stay ahead of as_group, whose result is used without a null test.
short cat_30(CategoryPass& p) {
  return V(p.floating() && p.layer_kind() == LayerClass::image && is_container(p.layer) &&
           as_group(p.layer)->has_members());
}
short cat_31(CategoryPass& p) { return p.doc ? V(p.doc->has_members()) : kNone; }
short cat_32(CategoryPass& p) { return V(p.floating()); }
short cat_33(CategoryPass& p) { return p.floating() ? V(p.stats().groups > 0) : kNone; }
short cat_34(CategoryPass& p) {
  if (!p.floating()) return kNone;
  const SelectionStats& s = p.stats();
  return V(s.shapes_only || s.pictures_only || s.plugin_layers_only);
}
short cat_36(CategoryPass& p) { return V(p.floating()); }  // plug-in layers carry no flags yet
short cat_37(CategoryPass& p) {
  return V(p.floating() && p.layer_kind() == LayerClass::image && image_layer_pending_transform(p.layer));
}
short cat_38(CategoryPass& p) {
  return p.doc && p.floating() ? V(p.layer_kind() == LayerClass::plugin) : kNone;
}
short cat_39(CategoryPass& p) { return p.doc ? V(p.layer_kind() == LayerClass::text) : kNone; }
// No document gives no value, but a document without a current layer gives 0. An image layer
// passes only while its transform is pending; a layer of another class passes at once.
short cat_40(CategoryPass& p) {
  if (!p.doc) return kNone;
  if (!p.layer) return 0;
  return V(p.layer_kind() != LayerClass::image || image_layer_pending_transform(p.layer));
}
// A current layer that classes as a plug-in but is not a cruiser_plugin object fails the cast and
// gives 0 rather than no value.
short cat_41(CategoryPass& p) {
  if (!p.doc || !p.floating() || p.layer_kind() != LayerClass::plugin) return kNone;
  const auto* plugin = dynamic_cast<const cruiser_plugin*>(p.layer);
  return V(plugin && (plugin->options & kPluginFromCurrent) != 0);
}
short cat_43(CategoryPass& p) {
  if (!p.doc || !p.floating()) return kNone;
  const LayerClass k = p.layer_kind();
  // The kinds that have options: a plug-in layer's are its kind's dialog.
  return V(k == LayerClass::liquid_ink || k == LayerClass::shape || k == LayerClass::plugin);
}
short cat_44(CategoryPass&) { return V(display_item_marquee); }
short cat_45(CategoryPass&) { return V(drop_store_mask); }
short cat_46(CategoryPass& p) { return p.doc ? V(p.stats().has_shapes) : kNone; }
// The tests run from special to general. Any shape or group among the layers makes the answer
// "shapes only"; failing that, plug-in layers leave the category without a value, and the rest
// gives 0. Two pictures, for example, are not one_picture, have no shapes, groups or plug-ins, and
// so give 0.
short cat_47(CategoryPass& p) {
  if (!p.floating() || p.one_picture()) return kNone;
  const SelectionStats& s = p.stats();
  if (s.has_shapes || s.groups > 0) return V(s.shapes_only);
  return s.has_plugin_layers ? kNone : 0;
}
short cat_48(CategoryPass&) { return V(convert_shapes_to_selections_legal()); }
// The shape commands' legality.
short can_join(CategoryPass&) { return V(join_legal(canvas::main_buffer)); }
short can_average(CategoryPass& p) { return p.doc ? V(average_legal(p.doc)) : kNone; }
// tween_legal returns a code rather than a yes or no; only kTweenLegal counts as 1.
short blend_legal(CategoryPass& p) { return p.doc ? V(tween_legal(p.doc) == kTweenLegal) : kNone; }
short can_compose(CategoryPass& p) { return p.doc ? V(make_compound_legal(p.doc)) : kNone; }
short can_release(CategoryPass& p) { return p.doc ? V(release_compound_legal(p.doc)) : kNone; }
short cat_54(CategoryPass&) { return V(display_shape_marquee); }
// The script list editor: a script shown, a row of it selected, tokens in its clipboard.
short cat_55(CategoryPass&) { return V(script_list_model().current_script != kNoCurrentScript); }
short cat_56(CategoryPass&) { return V(script_list_editor().script_is_selected); }
short cat_57(CategoryPass&) { return V(script_list_editor().script_list_scrap_length > 0); }
short cat_58(CategoryPass&) { return V(scripting_state().full_recording); }
// A palette that is not in the manager has no value, so its record is left alone; one that exists
// without a window counts as hidden and gives 0.
short palette_shown(short index) {
  palettes::palette* pal = palettes::CPaletteMgr::GetAt(index);
  return pal ? V(pal->window && pal->window->visible()) : kNone;
}
short cat_59(CategoryPass&) { return palette_shown(1); }
short cat_60(CategoryPass&) { return palette_shown(2); }
short cat_61(CategoryPass&) { return palette_shown(3); }
short cat_67(CategoryPass&) { return palettes::csw_shown_value(); }
short cat_69(CategoryPass&) { return V(!palettes::palettes_state.palettes_hidden); }
short cat_70(CategoryPass&) { return V(!pdef_differs()); }
short cat_71(CategoryPass&) { return V(prefs.auto_build_brush != 0); }
short cat_74(CategoryPass&) { return V(is_cloning_brush(bdef)); }
short cat_77(CategoryPass&) { return V(bdef.is_computed_brush()); }
// A layer on the clipboard, or text while the text tool edits a text (the system clipboard is
// read only then: asking it on every pass would cost a round trip each time).
short cat_79(CategoryPass&) {
  if (clipboard_state.scrap_cruiser) return V(true);
  const auto typing = view_abort_hooks().typing_text;
  return V(typing && typing() && !read_text_scrap().empty());
}
short cat_80(CategoryPass& p) { return p.doc ? V(p.layer_kind() == LayerClass::watercolour) : kNone; }
// Looks at the current layer's own wet paint if that layer is an image, otherwise at the
// document's, as the document is a picture too. The cast relies on class_of giving image only to
// rows marked real_picture. No wet record at all reads as 0, like fully dry.
short cat_81(CategoryPass& p) {
  if (!p.doc) return kNone;
  picture* owner = p.layer_kind() == LayerClass::image ? static_cast<picture*>(p.layer) : p.doc;
  return owner->digital_wet ? V(!owner->digital_wet->AllDry()) : 0;
}
short cat_83(CategoryPass& p) { return p.doc ? V(p.doc->depth_db.valid()) : kNone; }
short cat_84(CategoryPass&) { return V(!stroke_record && nstroke != 0); }
short cat_85(CategoryPass&) { return V(stroke_playback); }
// The same answer as cat_11, except that without a document it has no value instead of 0.
short cat_86(CategoryPass& p) { return p.doc ? cat_11(p) : kNone; }
short cat_87(CategoryPass& p) { return V(p.doc && p.doc->rulers); }
// Document and rulers can each be null, so they are tested before the field is read. A missing one
// gives 0 and not "no value", so the records are still updated; the guide categories below work
// the same way.
short cat_88(CategoryPass& p) { return V(p.doc && p.doc->rulers && p.doc->rulers->snap_to_ticks); }
short cat_89(CategoryPass& p) { return V(p.doc && p.doc->rulers && p.doc->rulers->shown); }
short cat_90(CategoryPass& p) { return V(p.doc && p.doc->guides); }
short cat_91(CategoryPass& p) { return V(p.doc && p.doc->guides && p.doc->guides->snap); }
short cat_92(CategoryPass& p) { return V(p.doc && p.doc->guides && p.doc->guides->shown); }
// The grid belongs to the program: shown, its perspective form shown, snapping.
short cat_93(CategoryPass&) { return V(grid_tracing); }
// The perspective setting counts only while the grid is shown: with the grid hidden the answer is
// 0 even if the definition is in perspective.
short cat_94(CategoryPass&) { return V(grid_tracing && global_grid_definition.perspective); }
short cat_95(CategoryPass&) { return V(grid_snapping); }
short cat_96(CategoryPass& p) { return p.area ? V(p.area->isFullScreenMode()) : 0; }
// A current weave can be saved.
short cat_99(CategoryPass&) { return V(global_weaving() != nullptr); }
short cat_101(CategoryPass& p) { return p.doc ? V(!emptyqueue(&p.doc->undo_list)) : kNone; }
// The emptiness test must come first, because an empty list has no entry behind next to cast. A
// step that is not a pixel step, or that saved a selection, gives 0, as does a current plug-in
// layer.
short cat_102(CategoryPass& p) {
  if (!p.doc || emptyqueue(&p.doc->undo_list)) return kNone;
  const auto* entry = static_cast<const undo_stack_entry*>(p.doc->undo_list.next);
  if (entry->kind != kUndoPixels || entry->selection_saved || p.layer_kind() == LayerClass::plugin) return 0;
  // No change stamps are kept on layers: a step taken on a layer cannot be shown unchanged since.
  return V(!entry->is_floating);
}
short cat_103(CategoryPass& p) { return p.doc ? V(!emptyqueue(&p.doc->redo_list)) : kNone; }
short cat_104(CategoryPass&) { return V(get_report_rgb() != 0); }
short cat_105(CategoryPass&) { return V(bdef.clone_sample); }
short cat_106(CategoryPass&) { return V(use_stroke_data); }
short cat_107(CategoryPass& p) { return p.doc ? 0 : kNone; }   // documents keep no pattern flag yet
short cat_109(CategoryPass& p) { return p.area ? 0 : kNone; }  // edit areas keep no mode flag yet
// The Info card menu's colour number format and preview.
short cat_121(CategoryPass&) { return V(InfoPal_GetRGBMode() == 0); }
short cat_122(CategoryPass&) { return V(InfoPal_GetRGBMode() == 1); }
short cat_123(CategoryPass&) { return V(InfoPal_GetRGBMode() == 2); }
short cat_124(CategoryPass&) { return V(InfoPal_GetPreviewMode() == 0); }
short cat_125(CategoryPass&) { return V(InfoPal_GetPreviewMode() != 0); }
// Movie ▸ Clear New Frames is checked while the current movie fills new frames with paper.
short cat_117(CategoryPass& p) {
  multiframe_file const* mf = p.doc ? get_frame_stack(p.doc) : nullptr;
  return mf ? V(mf->clear_new_frames != 0) : kNone;
}
// Walks the document's direct members and lets the first selected layer that objects decide. The
// list is a ring that ends at the document's own members head, so next is compared with that head
// before it is cast to a layer. With nothing selected the loop finds no objection and the answer
// is 1.
short cat_118(CategoryPass& p) {
  if (!p.doc) return kNone;
  for (cruiser* c = p.doc->first_member(); c;
       c = c->next == &p.doc->members ? nullptr : static_cast<cruiser*>(c->next)) {
    if (!c->selected) continue;
    if (class_of(c) == LayerClass::watercolour) return 0;
    if (kind_of(c).group && !collapsable_group(as_group(c))) return 0;
  }
  return 1;
}
short cat_119(CategoryPass& p) {
  if (!p.doc) return kNone;
  return V(emptyqueue(&p.doc->friskets) || !are_rendered_friskets(p.doc));
}
short cat_120(CategoryPass& p) { return V(!p.floating() || !p.stats().has_open_group); }
// Any one of three things is enough: a mask on the current layer, a floating selection whose
// current layer is an image, watercolour or liquid ink layer, or a mask in the document's list.
short cat_169(CategoryPass& p) {
  if (!p.doc) return kNone;
  const LayerClass k = p.layer_kind();
  return V((p.layer && p.layer->layer_mask) ||
           (p.floating() &&
            (k == LayerClass::image || k == LayerClass::watercolour || k == LayerClass::liquid_ink)) ||
           !emptyqueue(&p.doc->mask_list));
}
short cat_170(CategoryPass&) { return V(get_color_info_hsv()); }
short cat_171(CategoryPass&) { return V(colorset_grid_shown()); }
short cat_172(CategoryPass&) { return V(colorset_name_shown()); }
// Here 1 also stands for "nothing to work on": no document, no layer, or a layer that has a mask
// already. cat_174 is stricter about the rest. A shape layer without a mask gives 0 here and 1
// there, while an image layer gives 0 in both.
short cat_173(CategoryPass& p) {
  if (!p.doc || !p.layer || p.layer->layer_mask) return 1;
  return V(p.layer_kind() == LayerClass::group || p.layer_kind() == LayerClass::plugin);
}
short cat_174(CategoryPass& p) {
  if (!p.doc || !p.layer || p.layer->layer_mask) return 1;
  return V(p.layer_kind() != LayerClass::image);
}
short cat_175(CategoryPass& p) { return V(!(p.layer && p.layer->layer_mask)); }
// Not simply the reverse of cat_175: with a mask they give 1 and 0, but without one this has no
// value, so its records are left alone while those of cat_175 get a 1.
short cat_176(CategoryPass& p) { return p.layer && p.layer->layer_mask ? 1 : kNone; }
short cat_177(CategoryPass& p) {
  return mask_kind_is(p, [](short k) { return k == 4; });
}
// One selected layer is enough if the current layer is a group; otherwise it takes two. One
// selected image gives 0, one group gives 1.
short cat_179(CategoryPass& p) {
  if (!p.doc) return kNone;
  const short n = count_selected_floaters(p.doc);
  return V(n > 1 || (n == 1 && p.layer_kind() == LayerClass::group));
}

// A brush look has been applied.
short cat_180(CategoryPass&) { return V(!cur_brush_look_name().empty()); }

// Every category with a value of its own; the others carry none (2) and are pushed by the code
// that changes their state.
struct CategoryRow {
  // Used directly as an index into kCategories, so it must lie from 0 to kMenuUpdateCategories -
  // 1.
  short category;
  Category value;
};
// Numbers left out, such as 1, 35 and 42, end up with no_value. That differs from a row with
// always_0, which does disable records of enable kind 2. The rows may stand in any order, but if a
// number came twice the later row would win.
constexpr CategoryRow kCategoryRows[] = {
    {0, always_1},     {2, document_open}, {3, cat_3},        {4, cat_4},        {5, cat_5},
    {6, cat_6},        {7, cat_7},         {8, needs_doc_0},  {9, cat_9},        {10, cat_10},
    {11, cat_11},      {12, always_1},     {13, always_0},    {14, always_0},    {15, always_0},
    {16, cat_16},      {17, cat_17},       {18, cat_18},      {19, cat_19},      {20, cat_20},
    {21, cat_21},      {22, cat_22},       {23, cat_23},      {24, cat_24},      {25, cat_25},
    {26, cat_26},      {27, cat_27},       {28, cat_28},      {29, cat_29},      {30, cat_30},
    {31, cat_31},      {32, cat_32},       {33, cat_33},      {34, cat_34},      {36, cat_36},
    {37, cat_37},      {38, cat_38},       {39, cat_39},      {40, cat_40},      {41, cat_41},
    {43, cat_43},      {44, cat_44},       {45, cat_45},      {46, cat_46},      {47, cat_47},
    {48, cat_48},      {49, can_join},     {50, can_average}, {51, blend_legal}, {52, can_compose},
    {53, can_release}, {54, cat_54},       {55, cat_55},      {56, cat_56},      {57, cat_57},
    {58, cat_58},      {59, cat_59},       {60, cat_60},      {61, cat_61},      {64, always_0},
    {65, always_0},    {66, always_0},     {67, cat_67},      {68, always_0},    {69, cat_69},
    {70, cat_70},      {71, cat_71},       {72, always_0},    {73, always_0},    {74, cat_74},
    {75, always_0},    {76, always_0},     {77, cat_77},      {79, cat_79},      {80, cat_80},
    {81, cat_81},      {82, cat_82},       {83, cat_83},      {84, cat_84},      {85, cat_85},
    {86, cat_86},      {87, cat_87},       {88, cat_88},      {89, cat_89},      {90, cat_90},
    {91, cat_91},      {92, cat_92},       {93, cat_93},      {94, cat_94},      {95, cat_95},
    {96, cat_96},      {97, needs_doc_2},  {98, always_1},    {99, cat_99},      {100, always_1},
    {101, cat_101},    {102, cat_102},     {103, cat_103},    {104, cat_104},    {105, cat_105},
    {106, cat_106},    {107, cat_107},     {108, cat_108},    {109, cat_109},    {117, cat_117},
    {118, cat_118},    {119, cat_119},     {120, cat_120},    {121, cat_121},    {122, cat_122},
    {123, cat_123},    {124, cat_124},     {125, cat_125},    {169, cat_169},    {170, cat_170},
    {171, cat_171},    {172, cat_172},     {173, cat_173},    {174, cat_174},    {175, cat_175},
    {176, cat_176},    {177, cat_177},     {179, cat_179},    {180, cat_180},
};

// The table by number, 0 to 180, derived from the rows.
constexpr std::array<Category, kMenuUpdateCategories> kCategories = [] {
  // Filling with no_value first leaves no null function in the table, which get_update_cat_value
  // relies on when it calls an entry untested. As this runs at compile time, a row with a number
  // outside the table fails to compile.
  std::array<Category, kMenuUpdateCategories> table{};
  table.fill(no_value);
  for (const CategoryRow& row : kCategoryRows) table[row.category] = row.value;
  return table;
}();

// Item 0 marks a palette object, because menu items are numbered from 1.
bool is_palette_object(const menu_updt_table_item* r) { return r->item == 0 && r->object; }

// A record that has neither a live menu with a real item number nor a palette object is passed
// over without effect.
void set_item_enabled(menu_updt_table_item* r, bool enable) {
  if (r->menu && r->menu->menu && r->item != 0) {
    if (enable) r->menu->menu->enableItem(r->item);
    else r->menu->menu->disableItem(r->item);
  } else if (is_palette_object(r)) {
    palettes::enable_disable_palette_object(enable, r->object, false);
  }
}

}  // namespace

// For callers that ask about several categories in a row: they share one pass and so ask for the
// selection and its statistics just once. A number outside the table has no value.
short get_update_cat_value(short category, CategoryPass& pass) {
  if (category < 0 || category >= kMenuUpdateCategories) return kNone;
  return kCategories[category](pass);
}

// Builds a new pass for each call, so the answer reflects the state at this moment, at the price
// of asking for the selection again.
short get_update_cat_value(short category) {
  CategoryPass pass;
  return get_update_cat_value(category, pass);
}

// Sets checks both ways but only ever disables. An item filed under several categories is
// therefore greyed by any one of them, and no later category can undo that; enabling is left to
// the start of complete_menu_update. With enable kind 2, a value of 0 disables the item and a
// value of 1 leaves it as it was. Palette objects take the enable part but have no check mark.
void update_menu_item(menu_updt_table_item* r, bool value) {
  if (!r) return;
  const bool menu_item = r->menu && r->menu->menu && r->item != 0;
  if (value) {
    if (r->enable_kind == 1) set_item_enabled(r, false);
    if (menu_item && r->check_kind == 1) r->menu->menu->checkItem(r->item, true);
    if (menu_item && r->check_kind == 2) r->menu->menu->checkItem(r->item, false);
  } else {
    if (r->enable_kind == 2) set_item_enabled(r, false);
    if (menu_item && r->check_kind == 1) r->menu->menu->checkItem(r->item, false);
    if (menu_item && r->check_kind == 2) r->menu->menu->checkItem(r->item, true);
  }
}

// Takes the title from toggle_title and leaves the old one in place if there is none or it is
// empty. A palette button's palette is redrawn at once so the new title shows.
void update_menu_item_text(short category, menu_updt_table_item* r) {
  if (!r) return;
  std::wstring title;
  if (!toggle_title(category, title) || title.empty()) return;
  if (r->item == 0 && r->object) {
    set_palette_object_titles(r->object, title);
    if (r->object->palette) palettes::draw_palette(r->object->palette, nullptr, 0);
  } else if (r->item != 0 && r->menu && r->menu->menu) {
    r->menu->menu->setItemText(r->item, w_to_utf8(title));
    // A text record has no enable kind, so update_menu_item is not called for it and the item has
    // to be disabled here.
    if (category == 11 && !tracing_paper_usable()) r->menu->menu->disableItem(r->item);
  }
}

// A record with both kinds 0 is retitled whether the value is 0 or 1; the title comes from the
// category number alone. Only a missing value stops it.
void apply_menu_category(short category, short value) {
  if (value == kNone || category < 0 || category >= kMenuUpdateCategories) return;
  // A copy: retitling a palette button redraws its palette, which may file or unfile records.
  const std::vector<menu_updt_table_item*> slots = menu_tables().categories[category].slots;
  for (menu_updt_table_item* r : slots) {
    if (!r) continue;
    if (r->check_kind || r->enable_kind) update_menu_item(r, value != 0);
    else update_menu_item_text(category, r);
  }
}

// Both enabling calls must come before the loop, since the categories only disable: run after it
// they would wipe out its result, and left out they would leave items grey that were disabled by
// an earlier update.
void complete_menu_update() {
  disable_enable_all_tear_off_menus(true);
  disable_enable_all_menu_items(true);
  CategoryPass pass;
  for (short category = 0; category < kMenuUpdateCategories; ++category)
    apply_menu_category(category, get_update_cat_value(category, pass));
  need_DrawMenuBar = true;
}

// Acts on the records filed under the one category that the query returns for the name, in menus
// and palettes alike. The name must not be null, as it is read without a test.
void disable_enable_menu_item_smart(const unsigned char* name, bool enable) {
  std::uint16_t category = kNoUpdateCategory;
  menu_update_table_manager(kMenuUpdtQuery, nullptr, 0, nullptr, name, &category);
  // A name without a category leaves kNoUpdateCategory in place. That is 65535, well above 181, so
  // this one test catches it too.
  if (category >= kMenuUpdateCategories) return;
  // Byte 0 of the name is its length and the text follows without needing a final zero, so the
  // string is built from an explicit count.
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  for (menu_updt_table_item* r : menu_tables().categories[category].slots) {
    if (!r) continue;
    if (r->item != 0 && r->menu && r->menu->menu) {
      const unsigned char* recorded = r->menu->nameOf(r->item);
      // Lengths are compared first, so memcmp reads only bytes that belong to both names, and a
      // name that merely begins with the other does not match.
      if (recorded && recorded[0] == name[0] && std::memcmp(recorded + 1, name + 1, name[0]) == 0) {
        if (enable) r->menu->menu->enableItem(r->item);
        else r->menu->menu->disableItem(r->item);
      }
    } else if (is_palette_object(r) && palettes::get_object_function(r->object) == wanted) {
      palettes::enable_disable_palette_object(enable, r->object, false);
    }
  }
}

// Searches the names recorded for one menu instead of the categories, so it also reaches items
// that are filed under none. Every item with the name is changed, not just the first. A menu that
// is not in the table, or whose names could not be had, is left untouched.
void disable_enable_menu_items_in_menu(const unsigned char* name, platform::Menu* menu, bool enable) {
  if (!menu || !name) return;
  menu_table_item* record = get_menu_table_item(menu->id());
  if (!record || !record->hasNames()) return;
  for (short item = 1; item <= record->count; ++item) {
    const unsigned char* recorded = record->nameOf(item);
    if (recorded && recorded[0] == name[0] && std::memcmp(recorded + 1, name + 1, name[0]) == 0) {
      if (enable) menu->enableItem(item);
      else menu->disableItem(item);
    }
  }
}

// Sets the menus themselves as well as their items. The earlier state of the items is not kept, so
// after enabling, the categories must be applied again to grey what should be grey.
void disable_enable_all_menu_items(bool enable) {
  for (menu_table_item& record : menu_tables().menus) {
    if (!record.menu) continue;
    record.menu->setEnabled(enable);
    for (short item = 1; item <= record.count; ++item) {
      if (enable) record.menu->enableItem(item);
      else record.menu->disableItem(item);
    }
  }
  need_DrawMenuBar = true;
}

// Reaches the palette objects through the category records, so an object filed under several
// categories is set once for each, with the same result. Records of menu items have no object and
// are skipped.
void disable_enable_all_tear_off_menus(bool enable) {
  for (menu_update_category& category : menu_tables().categories)
    for (menu_updt_table_item* r : category.slots)
      if (r && r->object) palettes::enable_disable_palette_object(enable, r->object, false);
}
