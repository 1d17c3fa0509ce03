/*
 * Fills the shared hook tables through which the picture model, the undo code and the dispatcher
 * reach the selection code. The install functions only assign; the work happens later, when a hook
 * is called. undo_hooks() is filled by three of them, each setting different members, so none
 * overwrites another's. Lambdas stand where a hook's signature differs from the function behind
 * it, or where the current document has to be looked up at the time of the call.
 * startSelectionPaths also sets up the path buffers and is the one step here that can report a
 * failure.
 */
#include "app/selection/SelectionHooks.h"

#include <cstdint>

#include "autopaint/AutoPainting.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/selection/CropHooks.h"
#include "docwindow/tools/CropRect.h"
#include "app/base/DispatcherHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/masks/Feather.h"
#include "effects/core/FloodFill.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketPaths.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/masks/LayerMasks.h"
#include "selection/fills/MagicWand.h"
#include "selection/masks/MaskDisplay.h"
#include "selection/RemoveSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffectHooks.h"
#include "transform/ResizePic.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskRestore.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeEdges.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace app {
namespace {

// The current edit area's marquee: its view, window surface and picture-to-window conversion.
bool PutCurrentMarquee(bool animate) {
  // Without a current edit area, or with one that has no canvas, nothing is drawn and the caller
  // gets false.
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return false;
  MarqueeView view;
  const TKVRect& bounds = area->GetBounds();
  view.view = Rect{short(bounds.top), short(bounds.left), short(bounds.bottom), short(bounds.right)};
  view.area = area;
  // The callbacks capture nothing and get their edit area back as an untyped pointer. view.area
  // must therefore hold a TsryEditArea, or the casts here and in flush are invalid.
  view.picture_fixed_to_window_point = [](const void* a, int32_t* in, Point* out) {
    static_cast<const TsryEditArea*>(a)->picture_fixed_to_window_point(in, out);
  };
  // An area without a window leaves the surface and origin at the view's defaults; put_marquee is
  // still called.
  if (platform::Window* window = area->GetWindow()) {
    view.surface = &window->surface();
    const platform::Point origin = platform::contentOrigin(*window);
    view.origin_h = origin.x;
    view.origin_v = origin.y;
  }
  view.flush = [](const void* a, Rect const& rows) { static_cast<const TsryEditArea*>(a)->Flush(rows); };
  return put_marquee(area->GetCanvas(), view, animate);
}

}  // namespace

void install_marquee_hooks() {
  canvas_hooks().cleanup_edges = cleanup_edges;
  // A document rebuilt by revert keeps no active selection.
  canvas_hooks().selection_none = do_selection_none;
  // The wand's map, the saved selection, the crop rectangle and the auto-painting settings go with
  // their document.
  canvas_hooks().dispose_document_states = [](canvas* doc) {
    destroy_wand_info(doc);
    destroy_selection_backup(doc);
    destroy_crop_info(doc);
    AutoPainting::instance().ForgetDocument(doc);
  };
  // inval_marquee_bits takes no document, so the one the hook passes is dropped.
  undo_hooks().inval_marquee_bits = [](canvas*) { inval_marquee_bits(); };
  dispatcher_hooks().put_marquee = PutCurrentMarquee;
  // The crop hooks are installed along with the marquee's, so a caller of this function needs no
  // separate call for them.
  install_crop_hooks();
}

void install_floater_selection_hooks() {
  // h is a reference to the shared table. A copy would take the assignments and lose them on
  // return.
  LayerSelectionHooks& h = layer_selection_hooks();
  h.is_floating = is_floating;
  h.is_selection = is_selection;
  h.deselect_floater = deselect_floater;
  h.select_floater = select_floater;
  layer_command_hooks().drop = drop;
  layer_command_hooks().drop_all = drop_all;
  // With its layer mask the painting target, the delete command is the layer mask's, not the
  // layer's.
  layer_command_hooks().is_layer_mask_selected = layer_mask::IsLayerMaskSelected;
}

void install_frisket_path_hooks() {
  FrisketHooks& h = frisket_hooks();
  h.delete_all_representatives = delete_all_representatives;
  h.rerender_all_friskets = rerender_all_friskets;
  h.clear_friskets = clear_friskets;
  // The wrapper gives the hook exactly these three arguments and no result.
  h.render_frisket_queue = [](picture* p, queue* friskets, Rect* r) { render_frisket_queue(p, friskets, r); };
}

void install_mask_display_hooks() {
  BandImagingHooks& h = band_imaging_hooks();
  h.get_visible_user_mask = get_visible_user_mask;
  h.is_layer_mask_visible = is_layer_mask_visible;
  h.mask_overlay = mask_overlay;
}

void install_mask_hooks() {
  picture_hooks().mask_list_reset = mask_list_reset;
  picture_hooks().layer_mask_cover_oversize = [](cruiser* item, Rect const& r, bool force) {
    layer_mask_cover_oversize(item, r, force);
  };
  canvas_hooks().dispose_mask_params = dispose_mask_params;
  // mask_channels hands out the address of the document's own list, not a copy, and null when
  // there is no document.
  UndoHooks& undo = undo_hooks();
  // A canvas flip mirrors the document's channels too: its frame keeps a copy of each.
  undo.mask_channels = [](canvas* doc) { return doc ? &doc->user_masks : nullptr; };
  undo.apply_layer_mask = [](cruiser* item) { apply_layer_mask(item); };
  // Redone: the mask is made again from the layer's transparency over the document.
  undo.new_layer_mask_from_trans = [](cruiser* item) {
    // An item that is not a picture is left alone. With no current document the item's own bounds
    // serve as the area.
    auto* p = dynamic_cast<picture*>(item);
    canvas* doc = canvas::main_buffer;
    if (p) copy_transparency_to_layer_mask(p, p, doc ? doc->bounds : item->bounds, true);
  };
}

void install_mask_restore_hooks() {
  SelectionWriteHooks& h = selection_write_hooks();
  // mask_restore exists with and without a mask argument; the lambdas' fixed signatures pick which
  // form each hook calls.
  h.mask_restore = [](uint32_t* f, uint32_t const* o, int n) { mask_restore(f, o, n); };
  h.mask_restore_frisket = [](uint32_t* f, uint32_t const* o, uint32_t const* m, int n) {
    mask_restore(f, o, m, n);
  };
  h.mask_restore_alpha = mask_restore_alpha;
}

void install_undo_selection_hooks() {
  UndoHooks& h = undo_hooks();
  // The hook takes source then destination, copy_frisket_queue the reverse, so the arguments are
  // swapped here. The cast relies on the copy leaving the source queue unchanged.
  h.copy_frisket_queue = [](queue const* from, queue* to) {
    return copy_frisket_queue(to, const_cast<queue*>(from));
  };
  h.free_frisket_queue = free_frisket_queue;
  // The restored paths are drawn into the mask they describe, over what the mask held.
  h.rerender_friskets = [](picture* p) {
    // Both calls take a pointer to the rectangle, so they get a local copy and selection_bounds
    // cannot be changed through it. The clear has to come first: after the rendering it would act
    // on the paths just drawn.
    Rect r = p->selection_bounds;
    clear_friskets(p, &r, false);
    render_frisket_queue(p, &p->friskets, &r);
  };
  // The current document is read when the hook runs, not when it is installed, so the list rebuilt
  // belongs to whichever document is current then.
  h.redo_fri_list = [] { redo_fri_list(canvas::main_buffer); };
  h.fri_reset = fri_reset;
}

// The result is judged by `error` alone, so the caller must pass it in empty: text already in it
// would count as a failure. The hooks are set before frisket_init and stay set even if that fails.
bool startSelectionPaths(AppContext&, std::string& error) {
  selection_effect_hooks().resizepic = resizepic;
  selection_effect_hooks().feather_frisket_rendering = feather_frisket_rendering;
  selection_effect_hooks().flood_fill = flood_fill;
  selection_effect_hooks().abort_flood = abort_flood;
  // The dispatcher's name differs from the function behind it: "do_selection_remove" runs
  // remove_current_selection, which is bound without a document argument.
  DispatcherFunctions::instance().bind("do_selection_remove", &remove_current_selection);
  if (!frisket_init()) error = "not enough memory for the selection paths";
  return error.empty();
}

// Counterpart of frisket_init; the hooks and the dispatcher binding are left in place.
void stopSelectionPaths() { frisket_term(); }

}  // namespace app
