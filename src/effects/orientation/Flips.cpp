/*
 * Mirrors pixels, layers, shapes, mask channels and selection paths about a vertical or horizontal
 * axis, with one shared routine for each kind of command and thin named entry points around it.
 * DoFlip picks one of three routes: the selected mask, the selected layers, or a rectangle of
 * plain pixels, floating the selection first when it is neither of the last two. DoFlipCanvas
 * mirrors the document's own pixels first and then its layers, within one undo frame. Mirror axes,
 * path centres and the abort flag travel through the shared effects state, because the per-item
 * callbacks take no context, so each must be set before a traversal starts.
 */
#include "effects/orientation/Flips.h"
#include "effects/core/EffectsState.h"

#include <algorithm>
#include <cstring>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/masks/MaskFlips.h"
#include "selection/masks/MaskStore.h"
#include "selection/SelectionEffect.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeTransform.h"

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFFu;

// Twice the mirror axis of shapes, and the centre of selection paths (16.16).
int32_t& hz_total = effects::effects_state().run.hz_total;
int32_t& vt_total = effects::effects_state().run.vt_total;
int32_t& flip_center_x = effects::effects_state().run.flip_center_x;
int32_t& flip_center_y = effects::effects_state().run.flip_center_y;
// The last layer that must become an image layer before a canvas flip.
cruiser*& gCruiserToCommit = effects::effects_state().run.layer_to_commit;

// Swaps pixels from both ends towards the middle, so the middle pixel of an odd row stays put.
// With colourOnly the low 24 bits trade places and each top byte keeps its position: 0x11AAAAAA
// and 0x22BBBBBB become 0x11BBBBBB and 0x22AAAAAA.
void Reverse(uint32_t* row, int count, bool colourOnly) {
  for (int i = 0, j = count - 1; i < j; ++i, --j) {
    if (colourOnly) {
      const uint32_t a = row[i], b = row[j];
      row[i] = (a & ~kColourBits) | (b & kColourBits);
      row[j] = (b & ~kColourBits) | (a & kColourBits);
    } else {
      std::swap(row[i], row[j]);
    }
  }
}

// Exchanges two rows' colour (keeping each row's top bytes) or whole pixels.
void Exchange(uint32_t* a, uint32_t* b, int count, bool colourOnly) {
  for (int i = 0; i < count; ++i) {
    if (colourOnly) {
      const uint32_t x = a[i], y = b[i];
      a[i] = (x & ~kColourBits) | (y & kColourBits);
      b[i] = (y & ~kColourBits) | (x & kColourBits);
    } else {
      std::swap(a[i], b[i]);
    }
  }
}

// Gives up a pixel pass: the progress ends and the saved pixels come back.
bool GiveUp(bool outOfMemory) {
  // The alert comes first, then the progress is closed and the frame undone. A caller must
  // therefore have an undo frame open, and whoever receives the false must not undo a second time.
  if (outOfMemory) host_stop_alert(kAlertEffectOutOfMemory);
  effects::wk_done();
  undo(true);
  return false;
}

// Progress is passed as a 16.16 fraction, so 50 of 200 rows gives 16384. A total of zero counts as
// not stopped and avoids the division.
bool Stopped(long done, long total) { return total > 0 && effects::wk_fraction((done << 16) / total, true); }

// The rectangle clipped to the picture; empty when nothing is left.
Rect Clipped(const picture* pic, const Rect& r) {
  // A rectangle wholly outside the picture comes out with right <= left or bottom <= top, so
  // callers must test the size before they use it as a pixel count.
  return Rect{std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min(r.bottom, pic->height),
              std::min(r.right, pic->width)};
}

bool IsImageLayer(const cruiser* item) { return item && kind_of(item).real_picture; }

// Nested groups are searched recursively. An empty group does not qualify, since `any` stays
// false, and an empty group nested inside another disqualifies the outer one as well.
bool IsGroupOfAllShapes(cruiser* item) {
  if (!item || !kind_of(item).group) return false;
  auto* group = static_cast<cruiser_group*>(item);
  bool any = false;
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* member = static_cast<cruiser*>(q);
    if (!(kind_of(member).shape_item || IsGroupOfAllShapes(member))) return false;
    any = true;
  }
  return any;
}

// Reflection is total minus coordinate, where the total is twice the axis. For a union from 10 to
// 30 the total is 40, so a point at 12 lands on 28. The total must be set before transform_shape
// runs this callback.
void hz_proc(int32_t* point) { point[0] = hz_total - point[0]; }
void vt_proc(int32_t* point) { point[1] = vt_total - point[1]; }

// The item is invalidated before and after the transform, so that both the area it leaves and the
// area it enters are redrawn.
void hz_flip_proc(cruiser* item) {
  host_floater_inval(item);
  transform_shape(item, hz_proc);
  host_floater_inval(item);
}
void vt_flip_proc(cruiser* item) {
  host_floater_inval(item);
  transform_shape(item, vt_proc);
  host_floater_inval(item);
}

// Mirrors one image layer into a copy that replaces it in the open frame. When it cannot finish
// (stopped, or out of memory after alert 11) `aborted` is set and the caller takes the frame back.
void FlipImageLayer(layer* source, bool horizontal, bool wholeCanvas) {
  canvas* doc = canvas::main_buffer;
  const short width = short(source->bounds.right - source->bounds.left);
  const short height = short(source->bounds.bottom - source->bounds.top);
  // At least one element is requested, so a layer of zero width does not turn into an empty
  // allocation that might read as out of memory.
  effects::RowBuffer a(size_t(std::max<short>(width, 1))), b(size_t(std::max<short>(width, 1)));
  if (!a || !b) {
    host_stop_alert(kAlertEffectOutOfMemory);
    effects::aborted = true;
    return;
  }
  // Kept apart from copy->bounds: its size is used again below for the paths, which are mirrored
  // in layer coordinates.
  Rect bounds = source->bounds;
  auto* copy = static_cast<layer*>(duplicate_cruiser(source, &bounds));
  if (!copy) {
    host_stop_alert(kAlertEffectOutOfMemory);
    effects::aborted = true;
    return;
  }
  copy->flags = source->flags;
  // Read before the copy enters the list and the source leaves it, since current_layer may no
  // longer point at the source afterwards.
  const bool wasCurrent = doc->current_layer == source;
  insqueue(source->prev, copy);
  // Insertion and deletion are both entered in the open frame, so undoing it removes the copy and
  // brings the source back. This happens before the pixel passes, which lets the caller back out
  // of a half-filled copy with a single undo.
  add_undo_insert(copy, doc);
  add_undo_delete(source, doc);

  effects::wk_start(horizontal ? kProgressFlipHorizontal : kProgressFlipVertical);
  PictureLayerType const stores[] = {kColourPlane, kDepthPlane, kWetPlane};
  for (PictureLayerType store : stores) {
    IPictureDatabase* from = source->plane(store);
    IPictureDatabase* to = copy->plane(store);
    // A plane is mirrored when source and copy both have it.
    if (!from || !to) continue;
    if (horizontal) {
      for (short y = 0; y < height; ++y) {
        // Source and copy each add their own content offset, because the pixels of a layer need
        // not begin at row or column 0 of its store.
        from->pb_get(y + source->content_top, source->content_left, width, a.data());
        Reverse(a.data(), width, false);
        to->pb_put(y + copy->content_top, copy->content_left, width, a.data());
        if (Stopped(y + 1, height)) {
          effects::wk_done();
          return;
        }
      }
    } else {
      for (short y = 0; y < height; ++y) {
        // Destination row y takes source row height - 1 - y: with 4 rows, row 0 receives row 3.
        // Reading and writing different layers means no row is overwritten before it has been
        // read, so one buffer is enough.
        from->pb_get(short(height - 1 - y) + source->content_top, source->content_left, width, a.data());
        to->pb_put(y + copy->content_top, copy->content_left, width, a.data());
        if (Stopped(y + 1, height)) {
          effects::wk_done();
          return;
        }
      }
    }
  }
  effects::wk_done();
  // The layer mask is mirrored about the centre of the layer's bounds while the copy still lies
  // where the source was. Moving the copy first would put that centre somewhere else.
  if (::layer_mask* m = copy->layer_mask) {
    if (horizontal) m->FlipHorizontal(short((copy->bounds.left + copy->bounds.right) / 2));
    else m->FlipVertical(short((copy->bounds.top + copy->bounds.bottom) / 2));
    if (picture_hooks().layer_mask_cover_oversize)
      picture_hooks().layer_mask_cover_oversize(copy, Rect{0, 0, doc->height, doc->width}, false);
  }
  // Paths are mirrored within a rectangle that starts at 0,0, as their coordinates are relative to
  // the layer and not to the canvas.
  const Rect own{0, 0, short(bounds.bottom - bounds.top), short(bounds.right - bounds.left)};
  flip_frisket_queue(&copy->friskets, &own, horizontal);
  if (wholeCanvas) {
    // The offset carries the layer to its mirrored place. On a canvas 100 wide, a layer from 10 to
    // 30 moves by 100 - 30 - 10 = 60 and ends at 70 to 90; the mirror of its right edge is 100 -
    // 30 = 70.
    tran_xoff = horizontal ? short(doc->width - copy->bounds.right - copy->bounds.left) : 0;
    tran_yoff = horizontal ? 0 : short(doc->height - copy->bounds.bottom - copy->bounds.top);
    translate_floater(copy);
    // A canvas flip visits layers that are not selected, so the copy becomes current just when its
    // source was. A flip of the layer alone makes the copy current regardless.
    if (wasCurrent) set_floating_picture(doc, copy);
  } else {
    set_floating_picture(doc, copy);
  }
  host_floater_inval(copy);
}

void FlipLayer(cruiser* item, bool horizontal, bool wholeCanvas) {
  // Traversals go on calling this for the remaining items after one has failed, so the flag turns
  // those calls into no-ops until the command takes the frame back.
  if (effects::aborted || !item) return;
  canvas* doc = canvas::main_buffer;
  if (kind_of(item).shape_item || IsGroupOfAllShapes(item)) {
    Rect u{};
    // Selected shapes share one axis, the middle of their union, so they mirror as a single
    // arrangement and not each about its own centre. This branch walks the whole selection itself,
    // whichever item it was called for.
    calculate_union_floater_rect(&u);
    hz_total = int32_t(u.left + u.right) << 16;
    vt_total = int32_t(u.top + u.bottom) << 16;
    for_all_selected_floaters(horizontal ? hz_flip_proc : vt_flip_proc);
    return;
  }
  if (kind_of(item).group) {
    // A group that is neither all shapes nor all image layers is left as it is.
    if (!is_group_of_all_real_pictures(item)) return;
    auto* group = static_cast<cruiser_group*>(item);
    // The old bounds go into the undo frame before the members are replaced; the new ones are
    // computed after the members have been mirrored.
    add_undo_group_bounds(group);
    for_all_floaters_in_group(group, horizontal ? hz_flip_floating_selection : vt_flip_floating_selection);
    compute_group_rect(group);
    set_floating_picture(doc, group);
    host_floater_inval(group);
    return;
  }
  if (!IsImageLayer(item)) return;
  FlipImageLayer(static_cast<layer*>(item), horizontal, wholeCanvas);
}

// The shared course of Flip Horizontal and Flip Vertical.
void DoFlip(bool horizontal) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  Rect whole{0, 0, doc->height, doc->width};
  const bool maskMode = effects::in_mask_mode(doc);
  if (!maskMode && doc->current_layer) {
    cruiser* item = doc->current_layer;
    const bool shapes = kind_of(item).shape_item || kind_of(item).group;
    // A layer that has to become an image layer is committed before an undo frame is opened here.
    // If that does not happen, the command ends with nothing mirrored. Shapes and groups skip this
    // step, as FlipLayer handles them without it.
    if (!shapes && effects::needs_commit(item) && !effects::commit_layer(item, true)) return;
  }
  bool plain = false, onLayer = false;
  is_selection_effect(doc, &plain, &onLayer, nullptr, nullptr, false);
  if (!maskMode && !onLayer && !plain) {
    // Broadcasts are held back during the floating and resumed before the result is tested, so a
    // failure cannot leave them suspended.
    const bool was = temp_suspend_broadcasting();
    const bool floated = float_selection(doc, doc, false, false, true, true);
    temp_resume_broadcasting(was);
    if (!floated) return;
    // Tested again because floating may have produced a layer. Without one, the flip goes on along
    // the plain pixel route below.
    onLayer = doc->current_layer != nullptr;
  }
  const short text = horizontal ? kMenuTextFlipHorizontal : kMenuTextFlipVertical;
  if (onLayer && !maskMode) {
    init_operations_undo(text);
    effects::aborted = false;
    cruiser* item = doc->current_layer;
    // The shape branch of FlipLayer already visits every selected item, so it is called once.
    // Reaching it through the traversal would repeat the mirror for each selected shape, and with
    // two shapes the second pass would cancel the first.
    if (item && (kind_of(item).shape_item || IsGroupOfAllShapes(item))) FlipLayer(item, horizontal, false);
    else for_all_selected_floaters(horizontal ? hz_flip_floating_selection : vt_flip_floating_selection);
    // Layer passes only leave the abort flag behind and do not undo, so the frame is taken back
    // here.
    if (effects::aborted) {
      undo(true);
      effects::aborted = false;
      return;
    }
    done_with_undo();
    doc->changed = true;
    host_menu_update();
    horizontal ? rec_flip_horizontal() : rec_flip_vertical();
    return;
  }
  effects::aborted = false;
  Rect r = doc->effect_rect;
  bool done;
  if (maskMode) {
    // In mask mode the whole canvas is saved and later invalidated, although the mirroring itself
    // stays within effect_rect.
    save_for_undo_inner(doc, &whole, true, text);
    done = horizontal ? hz_flip_mask_rect(doc, &r) : vt_flip_mask_rect(doc, &r);
  } else {
    save_for_undo(doc, &r, text);
    done = horizontal ? hz_flip_picture_rect(doc, &r) : vt_flip_picture_rect(doc, &r);
  }
  // The pixel and mask passes have already undone the frame through GiveUp, so only the flag is
  // cleared. Another undo here would reach back to an earlier step.
  if (!done) {
    effects::aborted = false;
    return;
  }
  done_with_undo();
  inval_picture_rect(doc, maskMode ? &whole : &r);
  doc->changed = true;
  host_menu_update();
  horizontal ? rec_flip_horizontal() : rec_flip_vertical();
}

// Each match overwrites the previous one, so after the traversal the shared pointer holds the last
// layer that needs a commit, or null when none does.
void can_flip_document(cruiser* item) {
  if (effects::needs_commit(item)) gCruiserToCommit = item;
}
void commit_for_flip(cruiser* item) {
  if (effects::needs_commit(item)) effects::commit_layer(item, false);
}

// The shared course of the canvas flips. The vertical one opens its own frame only outside the
// half-turn rotation, where the horizontal one has opened it.
void DoFlipCanvas(bool horizontal, bool in_rotation) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // The pointer lives in shared state and may still hold a layer from an earlier flip, so it is
  // cleared before the search.
  gCruiserToCommit = nullptr;
  for_all_floaters_including_group(doc, can_flip_document);
  if (gCruiserToCommit) {
    // One layer is committed first, and its failure ends the command before the flip's undo frame
    // is opened. The others then follow with the second argument false.
    if (!effects::commit_layer(gCruiserToCommit, true)) return;
    for_all_floaters_including_group(doc, commit_for_flip);
  }
  // In a half turn the horizontal flip has to run first: it opens the frame and leaves it open,
  // and the vertical flip works inside that frame and closes it. Outside a rotation each flip
  // opens and closes its own.
  const bool opens = horizontal || !in_rotation;
  if (opens) {
    const short text = in_rotation  ? kMenuTextRotateHalfTurn
                       : horizontal ? kMenuTextFlipHorizontal
                                    : kMenuTextFlipVertical;
    if (!init_other_undo(doc, kUndoKindCanvasFlip, text, false)) return;
    save_flip_undo(doc);
  }
  effects::aborted = false;
  Rect all{0, 0, doc->height, doc->width};
  // A pixel pass that does not finish has taken the frame back: nothing else is mirrored.
  if (!(horizontal ? hz_flip_picture_rect(doc, &all, true) : vt_flip_picture_rect(doc, &all, true))) {
    effects::aborted = false;
    return;
  }
  // Runs after the document's own pixels have been mirrored. A failure among the layers undoes the
  // frame here, and that brings the pixels back as well.
  for_all_floaters_in_group(
      doc, horizontal ? hz_flip_floating_selection_canvas : vt_flip_floating_selection_canvas);
  if (effects::aborted) {
    effects::aborted = false;
    undo(true);
    return;
  }
  if (effects_hooks().flip_golden_grid) effects_hooks().flip_golden_grid(doc, horizontal);
  if (effects_hooks().flip_layout_grid) effects_hooks().flip_layout_grid(doc, horizontal);
  // Skipped for the horizontal half of a half turn, whose frame must stay open for the vertical
  // half.
  if (!in_rotation || !horizontal) done_with_undo();
  if (effects_hooks().empty_thumbnails) effects_hooks().empty_thumbnails(doc);
  doc->changed = true;
  inval_picture_rect(doc, nullptr);
  host_menu_update();
  if (!in_rotation) horizontal ? rec_flip_canvas_horizontal() : rec_flip_canvas_vertical();
  host_mask_list_reset();
  if (doc->edit_area) doc->InvalidateEmbeddedCloneSource();
}

// A column of a mask row's store, as words with the value in the top byte.
void GetMaskColumn(user_mask* m, short col, short top, short count, uint32_t* out) {
  // A column is gathered as one-pixel spans, one per row, so FlipMaskRect can treat columns and
  // rows alike as lines of `across` values.
  for (short i = 0; i < count; ++i) get_mask_span(m, short(top + i), col, 1, out + i, 3);
}
void PutMaskColumn(user_mask* m, short col, short top, short count, uint32_t* in) {
  for (short i = 0; i < count; ++i) put_mask_span(m, short(top + i), col, 1, in + i, 3);
}

// Mirrors the selected mask inside the rectangle by exchanging columns (horizontal) or rows.
bool FlipMaskRect(canvas* doc, Rect* rect, bool horizontal) {
  // Having no mask to mirror, or an empty rectangle, counts as success; false is kept for a pass
  // that has already taken the undo frame back.
  if (!effects::in_mask_mode(doc)) return true;
  user_mask* m = doc->selected_mask->mask;
  Rect r = *rect;
  r.left = std::clamp<short>(r.left, 0, doc->width);
  r.top = std::clamp<short>(r.top, 0, doc->height);
  const short width = short(r.right - r.left), height = short(r.bottom - r.top);
  if (width <= 0 || height <= 0) return true;
  const short across = horizontal ? height : width;  // one column or one row
  const short first = horizontal ? r.left : r.top, end = horizontal ? r.right : r.bottom;
  effects::RowBuffer a{size_t(across)}, b{size_t(across)};
  if (!a || !b) return GiveUp(true);
  auto get = [&](short at, uint32_t* out) {
    if (horizontal) GetMaskColumn(m, at, r.top, height, out);
    else get_mask_span(m, at, r.left, width, out, 3);
  };
  auto put = [&](short at, uint32_t* in) {
    if (horizontal) PutMaskColumn(m, at, r.top, height, in);
    else put_mask_span(m, at, r.left, width, in, 3);
  };
  effects::wk_start(horizontal ? kProgressFlipHorizontal : kProgressFlipVertical);
  for (short i = 0; first + i < end - 1 - i; ++i) {
    const short low = short(first + i), high = short(end - 1 - i);
    get(low, a.data());
    get(high, b.data());
    // Both lines have been read by now; writing one before reading the other would lose its
    // content.
    put(low, b.data());
    put(high, a.data());
    // Each step finishes two lines, hence 2 * i + 1 measured against the full count of lines.
    if (Stopped(2 * i + 1, end - first)) return GiveUp(false);
  }
  effects::wk_done();
  return true;
}

}  // namespace

// Works in place with a single row buffer: each row is read whole, reversed and written back. An
// empty clipped rectangle returns true without touching the undo frame.
bool hz_flip_picture_rect(picture* pic, Rect* rect, bool channels) {
  const Rect r = Clipped(pic, *rect);
  const short width = short(r.right - r.left);
  if (width <= 0 || r.bottom <= r.top) return true;
  effects::RowBuffer row{size_t(width)};
  if (!row) return GiveUp(true);
  effects::wk_start(kProgressFlipHorizontal);
  PictureLayerType const stores[] = {kColourPlane, kDepthPlane, kWetPlane};
  for (PictureLayerType store : stores) {
    IPictureDatabase* db = pic->plane(store);
    if (!db) continue;
    for (short y = r.top; y < r.bottom; ++y) {
      db->pb_get(y, r.left, width, row.data());
      Reverse(row.data(), width, store == kColourPlane);
      db->pb_put(y, r.left, width, row.data());
      if (Stopped(y - r.top + 1, r.bottom - r.top)) return GiveUp(false);
    }
  }
  effects::wk_done();
  // Mask channels are mirrored whole, whatever the rectangle, so `channels` belongs with a
  // rectangle that covers the picture, as in the canvas flips. They come last, after the passes
  // that can still be stopped.
  if (channels)
    for (queue* q = pic->user_masks.next; q && q != &pic->user_masks; q = q->next)
      user_mask_flip_horizontal(static_cast<user_mask*>(q));
  return true;
}

bool vt_flip_picture_rect(picture* pic, Rect* rect, bool channels) {
  const Rect r = Clipped(pic, *rect);
  const short width = short(r.right - r.left);
  if (width <= 0 || r.bottom <= r.top) return true;
  effects::RowBuffer upper{size_t(width)}, lower{size_t(width)};
  if (!upper || !lower) return GiveUp(true);
  effects::wk_start(kProgressFlipVertical);
  // Progress counts row pairs, and the lower limit of 1 keeps the total positive for a single row.
  // Five rows give two pairs, 0 with 4 and 1 with 3, and row 2 stays.
  const long half = std::max((r.bottom - r.top) / 2, 1);
  PictureLayerType const stores[] = {kColourPlane, kDepthPlane, kWetPlane};
  for (PictureLayerType store : stores) {
    IPictureDatabase* db = pic->plane(store);
    if (!db) continue;
    for (short top = r.top, bottom = short(r.bottom - 1); top < bottom; ++top, --bottom) {
      db->pb_get(top, r.left, width, upper.data());
      db->pb_get(bottom, r.left, width, lower.data());
      // Two buffers are needed because both rows are read before either is written back.
      Exchange(upper.data(), lower.data(), width, store == kColourPlane);
      db->pb_put(top, r.left, width, upper.data());
      db->pb_put(bottom, r.left, width, lower.data());
      if (Stopped(top - r.top + 1, half)) return GiveUp(false);
    }
  }
  effects::wk_done();
  if (channels)
    for (queue* q = pic->user_masks.next; q && q != &pic->user_masks; q = q->next)
      user_mask_flip_vertical(static_cast<user_mask*>(q));
  return true;
}

bool hz_flip_mask_rect(canvas* doc, Rect* rect) { return FlipMaskRect(doc, rect, true); }
bool vt_flip_mask_rect(canvas* doc, Rect* rect) { return FlipMaskRect(doc, rect, false); }

void hz_flip_floating_selection(cruiser* item) { FlipLayer(item, true, false); }
void vt_flip_floating_selection(cruiser* item) { FlipLayer(item, false, false); }
void hz_flip_floating_selection_canvas(cruiser* item) { FlipLayer(item, true, true); }
void vt_flip_floating_selection_canvas(cruiser* item) { FlipLayer(item, false, true); }

// Mirrors one path and its holes about flip_center_x or flip_center_y, which must hold the centre
// in 16.16 beforehand; flip_frisket_queue sets both. The point loop includes index npoints, so the
// array must hold one point more than the count says.
void flip_frisket(frisket* f, bool horizontal) {
  const int axis = horizontal ? 0 : 1;
  const int32_t twice = 2 * (horizontal ? flip_center_x : flip_center_y);
  if (f->points && f->npoints > 0)
    for (int i = 0; i <= f->npoints; ++i) f->points[2 * i + axis] = twice - f->points[2 * i + axis];
  // The bezier form mirrors with the outline, so that the path keeps one shape in both.
  for (int i = 0; f->bez && i < f->nbez; ++i)
    for (std::size_t at : {kBezierAnchorAt, kBezierFirstControlAt, kBezierSecondControlAt}) {
      // The coordinate goes through memcpy because the bezier records are plain bytes, and reading
      // an int32_t directly from them could break alignment and aliasing rules.
      int32_t v;
      uint8_t* p = f->bez + std::size_t(i) * kBezierRecordBytes + at + std::size_t(axis) * 4;
      std::memcpy(&v, p, 4);
      v = twice - v;
      std::memcpy(p, &v, 4);
    }
  int32_t& lo = horizontal ? f->bounds.min_a : f->bounds.min_b;
  int32_t& hi = horizontal ? f->bounds.max_a : f->bounds.max_b;
  // Mirroring turns the low edge into the high one, so the two change roles: with twice the centre
  // at 100, bounds of 20 to 30 become 70 to 80. Bounds with min above max are left alone.
  if (lo <= hi) {
    const int32_t newLo = twice - hi, newHi = twice - lo;
    lo = newLo;
    hi = newHi;
  }
  for (queue* q = f->holes.next; q && q != &f->holes; q = q->next)
    flip_frisket(static_cast<frisket*>(q), horizontal);
}

void flip_frisket_queue(queue* q, const Rect* rect, bool horizontal) {
  // Multiplying the sum by 32768 halves it and converts it to 16.16 in one step, keeping half
  // pixels: edges 0 and 101 give 50.5, stored as 3309568.
  flip_center_x = int32_t(rect->left + rect->right) * 32768;
  flip_center_y = int32_t(rect->top + rect->bottom) * 32768;
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    // A group keeps its members in `holes`, so those are mirrored as a queue of their own, about
    // the same rectangle. Its bounds are recomputed below once the members are done.
    if (f->group) flip_frisket_queue(&f->holes, rect, horizontal);
    else flip_frisket(f, horizontal);
    frisket_bounds(f);
  }
}

void do_flip_horizontal() { DoFlip(true); }
void do_flip_vertical() { DoFlip(false); }
void do_flip_canvas_horizontal(bool in_rotation) { DoFlipCanvas(true, in_rotation); }
void do_flip_canvas_vertical(bool in_rotation) { DoFlipCanvas(false, in_rotation); }

void rec_flip_horizontal() { rec_token(kTokenFlipHorizontal); }
void rec_flip_vertical() { rec_token(kTokenFlipVertical); }
void rec_flip_canvas_horizontal() { rec_token(kTokenFlipCanvasHorizontal); }
void rec_flip_canvas_vertical() { rec_token(kTokenFlipCanvasVertical); }

namespace {

// The four handlers differ in keyword, token and command only.
bool FlipHandler(short op, session_channel* channel, char** text, const char* keyword, std::uint16_t token,
                 script_handler self, void (*play)()) {
  switch (op) {
    case kHandlerRegister:
      register_keyword(keyword, self);
      register_token(short(token), self, kNeedsDocument);
      return true;
    case kHandlerParseText:
      // Extra text after the keyword makes the parse fail before a token is written to the
      // channel.
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, token);
      return true;
    case kHandlerPrintText:
      script_output((std::string(keyword) + "\n").c_str());
      return true;
    case kHandlerPlayBack:
      play();
      return true;
    default:
      return true;
  }
}

}  // namespace

bool proc_flip_horizontal(short op, session_channel* channel, token_header*, char** text, bool) {
  return FlipHandler(op, channel, text, "flip_horizontal", kTokenFlipHorizontal, proc_flip_horizontal,
                     do_flip_horizontal);
}
bool proc_flip_vertical(short op, session_channel* channel, token_header*, char** text, bool) {
  return FlipHandler(op, channel, text, "flip_vertical", kTokenFlipVertical, proc_flip_vertical,
                     do_flip_vertical);
}
bool proc_flip_canvas_horizontal(short op, session_channel* channel, token_header*, char** text, bool) {
  // Playback passes false for in_rotation, so the flip opens and closes its own undo step and
  // reaches its recorder.
  return FlipHandler(op, channel, text, "flip_canvas_horizontal", kTokenFlipCanvasHorizontal,
                     proc_flip_canvas_horizontal, [] { do_flip_canvas_horizontal(false); });
}
bool proc_flip_canvas_vertical(short op, session_channel* channel, token_header*, char** text, bool) {
  return FlipHandler(op, channel, text, "flip_canvas_vertical", kTokenFlipCanvasVertical,
                     proc_flip_canvas_vertical, [] { do_flip_canvas_vertical(false); });
}
