/*
 * Resizes a document's background, a layer or the layers of a group by four signed margins, as one
 * undoable and recordable step. canvas_size picks the target, opens the undo frame and calls the
 * routine for that kind. The routine builds stores of the new size, copies the kept part through a
 * row buffer, swaps them in and leaves the old ones in the top undo frame. Only then do bounds,
 * selections, paths and annotations move, since that step reads the new size. A frame left without
 * records is dropped; otherwise a token is recorded, which the handlers at the end print, parse
 * and play back.
 */
#include "effects/canvas/CanvasSize.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PaletteUpdates.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Annotations.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/UserMask.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/paths/FrisketTransform.h"
#include "selection/marquee/MarqueeEdges.h"
#include "shapes/ShapeTransFixed.h"

namespace {

struct Margins {
  short top, left, bottom, right;
};

// A picture's content before the resize: its size and where it begins in its stores.
struct Content {
  short height, width;
  // Both are 0 for the document; a layer's bounds may begin further in than the corner of its
  // stores.
  short storeTop, storeLeft;
};

// The part of the old content that the new picture keeps, and where it lands.
struct Overlap {
  short srcTop, srcLeft, dstTop, dstLeft, height, width;
};

// Negative margins move the start in the old content, positive ones the start in the new picture,
// and only negative ones shorten the kept part. With 100 rows, top -10 and bottom 5, srcTop is 10,
// dstTop 0 and the kept height 90, in a new height of 95. The kept height or width drops to zero
// or below when the cuts take all the content, as with top -150 and bottom 100.
Overlap OverlapOf(Margins const& m, Content const& c) {
  return Overlap{short(std::max<short>(0, short(-m.top))),
                 short(std::max<short>(0, short(-m.left))),
                 short(std::max<short>(0, m.top)),
                 short(std::max<short>(0, m.left)),
                 short(c.height + std::min<short>(0, m.top) + std::min<short>(0, m.bottom)),
                 short(c.width + std::min<short>(0, m.left) + std::min<short>(0, m.right))};
}

// The buffer must hold o.width pixels. A kept part of zero or negative size copies nothing, so the
// new store stays as it was filled.
void CopyRows(IPictureDatabase* from, Content const& c, IPictureDatabase* to, Overlap const& o,
              uint32_t* row) {
  for (short i = 0; i < o.height && o.width > 0; ++i) {
    from->pb_get(c.storeTop + o.srcTop + i, c.storeLeft + o.srcLeft, o.width, row);
    to->pb_put(o.dstTop + i, o.dstLeft, o.width, row);
  }
}

// The store `live` of the new size in `made`, the kept part copied; with `fill` the new one is
// filled with it instead of the old one's constant value.
bool ResizedStore(picture_database& live, picture* owner, short height, short width, Content const& c,
                  Overlap const& o, uint32_t* row, uint32_t const* fill, picture_database& made) {
  // Even with a fill of its own the new store takes type, flag and value range from the old one.
  bool const ok = fill ? picture_database::new_database(made, owner, width, height, *fill, live->GetType(),
                                                        live.GetFlag(), live->GetMinVal(), live->GetMaxVal())
                       : picture_database::new_database(made, owner, width, height, live);
  if (!ok) return false;
  CopyRows(live, c, made, o, row);
  return true;
}

// The picture's stores replaced by ones of the new size, the old ones kept in a record of the open
// frame. False, with the picture and the frame as they were, after alert 11 or 249.
bool ResizeStores(picture* p, Margins const& m, Content const& c, uint32_t const* paper, bool document,
                  uint32_t* row) {
  // The record goes into the main buffer's top frame, so the caller must have opened one; having
  // no frame ends the same way as having no memory.
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  auto* s = f ? new (std::nothrow) picture_data_swap : nullptr;
  if (!s) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  short const height = short(m.top + c.height + m.bottom), width = short(m.left + c.width + m.right);
  Overlap const o = OverlapOf(m, c);
  s->is_document = document;
  s->pict = p;
  if (document) {
    // The guides as they were: an undo puts them back with the size.
    auto const* doc = static_cast<canvas const*>(p);
    s->keeps_guides = true;
    s->golden = doc->golden_grid;
    s->layout = doc->layout_grid;
  }
  // The shift of the old content inside the new picture, in the same (left, top) sense that
  // canvas_size_picture_translate takes.
  s->dh = m.left;
  s->dv = m.top;
  host_set_cursor(4);
  f->busy = 1;
  struct Pair {
    picture_database& live;
    picture_database& kept;
  } const pairs[] = {
      {p->color_db, s->colour}, {p->depth_db, s->depth}, {p->mask_db, s->second}, {p->wet_db, s->wet}};
  bool made = true;
  // The new stores gather in the record first and the picture is not touched until all of them
  // exist, so a failure at the third one needs only the record deleted. A store the picture does
  // not have is passed over and stays absent.
  for (Pair const& pair : pairs) {
    if (!pair.live.valid()) continue;
    // Only the document's colour store is filled with the paper colour; layers pass a null `paper`
    // and so use the old constant value throughout.
    uint32_t const* fill = &pair.live == &p->color_db ? paper : nullptr;
    if (!(made = ResizedStore(pair.live, p, height, width, c, o, row, fill, pair.kept))) break;
  }
  f->busy = 0;
  host_set_cursor(-1);
  if (!made) {
    delete s;  // disposes of what was made
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  // The swap gives the new stores to the picture and the old ones to the record. Size, bounds,
  // origin and content corner still have their old values at this point and must be saved before
  // the assignments further down overwrite them.
  for (Pair const& pair : pairs)
    if (pair.kept.valid()) std::swap(pair.live, pair.kept);
  s->height = p->height;
  s->width = p->width;
  s->bounds = p->bounds;
  s->offset_h = p->origin_h;
  s->offset_v = p->origin_v;
  s->keeps_content = !document;
  s->content_left = p->content_left;
  s->content_top = p->content_top;
  s->floating = p->floating;
  insqueue(f->data_swaps.prev, s);
  // This store is dropped rather than resized, and the record keeps no copy of it.
  if (p->marker_wet_db.valid()) p->marker_wet_db.dispose();
  p->height = height;
  p->width = width;
  p->content_left = p->content_top = 0;
  p->floating = 0;
  return true;
}

// Each mask channel of the picture replaced by one of the new size, each in a record of its own.
bool ResizeMaskChannels(picture* p, Margins const& m, Content const& c, uint32_t* row) {
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  short const height = short(m.top + c.height + m.bottom), width = short(m.left + c.width + m.right);
  Content const channel{c.height, c.width, 0, 0};  // channels cover the picture from its corner
  Overlap const o = OverlapOf(m, channel);
  for (queue* q = p->user_masks.next; q && q != &p->user_masks; q = q->next) {
    auto* mask = static_cast<user_mask*>(q);
    if (!mask->database.valid()) continue;
    auto* s = new (std::nothrow) picture_data_swap;
    if (!s) {
      host_stop_alert(kAlertOutOfMemory);
      return false;
    }
    // The channel uses the record's colour slot, and s->mask says which channel it belongs to. The
    // store's width is the packed one, while the copy below counts in mask pixels.
    if (!picture_database::new_database(s->colour, p, packed_mask_width(width), height, mask->database)) {
      delete s;
      host_stop_alert(kAlertUndoPlaneCopy);
      return false;
    }
    for (short i = 0; i < o.height && o.width > 0; ++i) {
      mask->database->pb_get_mask(o.srcTop + i, o.srcLeft, o.width, row, 3, false);
      s->colour->pb_put_mask(o.dstTop + i, o.dstLeft, o.width, row, 3, false);
    }
    std::swap(mask->database, s->colour);
    s->pict = p;
    s->mask = mask;
    s->height = height;
    s->width = width;
    insqueue(f->data_swaps.prev, s);
  }
  return true;
}

// An item of the document moved by whole pixels: a shape by its points, a layer with its layer
// mask, a group or an item carrying members with them.
void MoveItem(cruiser* item, short dx, short dy) {
  // Shapes take the shift in 16.16 fixed point, so 3 pixels become 196608, and none of the
  // whole-pixel steps below run for them.
  if (kind_of(item).shape_item) {
    shape_trans_fixed(static_cast<shape*>(item), int32_t(dx) * 65536, int32_t(dy) * 65536);
    return;
  }
  item->origin_h = short(item->origin_h + dx);
  item->origin_v = short(item->origin_v + dy);
  item->bounds = Rect{short(item->bounds.top + dy), short(item->bounds.left + dx),
                      short(item->bounds.bottom + dy), short(item->bounds.right + dx)};
  if (item->layer_mask) layer_mask_trans_rect(item->layer_mask->origin, dy, dx, true);
  // Members have origins and bounds of their own, so the same shift is applied at each depth of
  // nesting; moving the container alone would leave them behind.
  if (is_container(item))
    for (queue* q = as_group(item)->members.next; q != &as_group(item)->members; q = q->next)
      MoveItem(static_cast<cruiser*>(q), dx, dy);
}

// Each edge is clamped by itself, so a rectangle wholly outside collapses onto the border: rows
// -30 to -5 become 0 to 0.
Rect Clipped(Rect r, picture const* p) {
  return Rect{std::clamp<short>(r.top, 0, p->height), std::clamp<short>(r.left, 0, p->width),
              std::clamp<short>(r.bottom, 0, p->height), std::clamp<short>(r.right, 0, p->width)};
}

// What lives in the picture's own coordinates follows its content.
void MoveContents(picture* pic, short dx, short dy, bool background, bool keepLayers) {
  // Nothing checks this cast, so `background` may be true only when the picture is a canvas.
  auto* doc = background ? static_cast<canvas*>(pic) : nullptr;
  if (dx != 0 || dy != 0) {
    if (doc) {
      Rect& b = doc->selection_bounds;
      b = Rect{short(b.top + dy), short(b.left + dx), short(b.bottom + dy), short(b.right + dx)};
      if (!keepLayers)
        for (queue* q = doc->members.next; q != &doc->members; q = q->next)
          MoveItem(static_cast<cruiser*>(q), dx, dy);
      offset_mask_outline(doc, dx, dy);
    }
    offset_frisket_queue(&pic->friskets, int32_t(dx) * 65536, int32_t(dy) * 65536);
    translate_annotations(pic, short(dx), short(dy));
  }
  if (doc) {
    // This runs for a zero shift too, because cutting only the bottom or right moves nothing yet
    // can leave the selection past the new edge. With 100 rows cut to 60, a selection of rows 40
    // to 80 becomes 40 to 60. The picture must already have its new size.
    doc->selection_bounds = Clipped(doc->selection_bounds, doc);
    // The same content stays under the window's centre, shown at the zoom it had.
    doc->picture_center[0] += int32_t(dx) * 65536;
    doc->picture_center[1] += int32_t(dy) * 65536;
    if (canvas_hooks().zoom_window) canvas_hooks().zoom_window(doc, doc->zoom);
    host_update_void(kUpdateDocumentGeometry);
    inval_picture_rect(doc, nullptr);
  } else {
    host_floater_inval(pic);
  }
}

// The content's place in the stores is worked out from bounds and origin before either changes.
// The translate has to follow ResizeStores, because it derives the new bounds from the new height
// and width. It runs whatever became of the mask channels, since the stores have been swapped by
// then.
bool ResizeLayerPicture(picture* p, Margins const& m, uint32_t* row) {
  Content const c{short(p->bounds.bottom - p->bounds.top), short(p->bounds.right - p->bounds.left),
                  short(p->bounds.top - p->origin_v), short(p->bounds.left - p->origin_h)};
  if (!ResizeStores(p, m, c, nullptr, false, row)) return false;
  bool const masks = ResizeMaskChannels(p, m, c, row);
  canvas_size_picture_translate(p, m.left, m.top, false, false);
  return masks;
}

}  // namespace

bool do_canvas_size_on_background(canvas* doc, short top, short left, short bottom, short right) {
  Margins const m{top, left, bottom, right};
  Content const c{doc->height, doc->width, 0, 0};
  short const height = short(top + c.height + bottom), width = short(left + c.width + right);
  // Cuts that meet or cross are refused before anything is allocated: 100 rows with top -60 and
  // bottom -40 would leave 0.
  if (height < 1 || width < 1) return false;
  // The kept part is never wider than the old or the new picture, so one row of the larger width
  // serves the stores and the mask channels alike.
  effects::RowBuffer row(size_t(std::max(c.width, width)));
  if (!row) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  uint32_t const paper = doc->paper_color | 0xFF000000u;
  if (!ResizeStores(doc, m, c, &paper, true, row.data())) return false;
  bool const masks = ResizeMaskChannels(doc, m, c, row.data());
  // The translate leaves a document's bounds alone, so they are set here; it does move the layers,
  // as `keepLayers` is false.
  doc->bounds = Rect{0, 0, height, width};
  canvas_size_picture_translate(doc, left, top, true, false);
  // The composition guides keep their place and size on the picture.
  doc->PadGoldenGrid(top, left, bottom, right);
  // Both grids change only after ResizeStores has put copies of them in the undo record; padding
  // them earlier would save the changed guides as the old ones.
  doc->PadLayoutGrid(top, left, bottom, right);
  doc->changed = true;
  host_menu_update();
  return masks;
}

bool do_canvas_size_on_floater(layer* item, short top, short left, short bottom, short right) {
  Margins const m{top, left, bottom, right};
  short const oldHeight = short(item->bounds.bottom - item->bounds.top);
  short const oldWidth = short(item->bounds.right - item->bounds.left);
  short const height = short(top + oldHeight + bottom), width = short(left + oldWidth + right);
  if (height < 1 || width < 1 || !item->color_db.valid()) return false;
  effects::RowBuffer row(size_t(std::max(oldWidth, width)));
  if (!row) return false;
  if (!ResizeLayerPicture(item, m, row.data())) return false;
  // A plug-in layer made from a source keeps that source in register with itself.
  if (kind_of(item).plugin_item) {
    auto* plugin = static_cast<cruiser_plugin*>(item);
    // The source gets the same margins through its own bounds and origin, and its old stores go
    // into a separate record of the same undo frame.
    if ((plugin->options & kPluginFromCurrent) && plugin->base_picture &&
        plugin->base_picture->color_db.valid())
      return ResizeLayerPicture(plugin->base_picture, m, row.data());
  }
  return true;
}

// Every image layer gets the same margins, not a share of them, and a member that cannot take them
// does not stop the rest: with top -50 a layer 40 rows high is left alone while one of 200 rows
// becomes 150. Members that are neither groups nor own their planes are passed over.
void do_canvas_size_group(cruiser_group* group, short top, short left, short bottom, short right) {
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* member = static_cast<cruiser*>(q);
    if (kind_of(member).group) do_canvas_size_group(as_group(member), top, left, bottom, right);
    else if (kind_of(member).own_planes)
      do_canvas_size_on_floater(static_cast<layer*>(member), top, left, bottom, right);
  }
  // The group's rectangle follows from its members, so it is computed last; nested groups have
  // done theirs by then.
  compute_group_rect(group);
}

void canvas_size_picture_translate(picture* pic, short dx, short dy, bool background, bool keepLayers) {
  if (!background) {
    // The old area is invalidated before the bounds change, and MoveContents invalidates the new
    // one. The corner moves against the margin so that the old content stays put on the document:
    // a layer at top 50 given 10 rows above begins at 40. Bottom and right then follow from the
    // new size.
    host_floater_inval(pic);
    Rect& b = pic->bounds;
    b.top = short(b.top - dy);
    b.left = short(b.left - dx);
    b.bottom = short(b.top + pic->height);
    b.right = short(b.left + pic->width);
    // The new stores begin at the content's corner.
    pic->origin_h = b.left;
    pic->origin_v = b.top;
  }
  MoveContents(pic, dx, dy, background, keepLayers);
}

void undo_canvas_size_translate(picture* pic, short dx, short dy, bool background) {
  // Bounds and origin are not touched here, and a document's layers move along, as `keepLayers` is
  // false.
  MoveContents(pic, dx, dy, background, false);
}

void canvas_size(bool given, short top, short left, short bottom, short right, CanvasSizeDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // A null target from here on stands for the document's background.
  cruiser* target = selection_is_floating(doc) ? doc->current_layer : nullptr;
  if (target && kind_of(target).shape_item) return;
  if (!target && doc->frame_stack) return;
  if (target && kind_of(target).plugin_item &&
      (static_cast<cruiser_plugin*>(target)->options & kPluginResizing)) {
    host_stop_alert(kAlertLayerNotResizable);
    return;
  }
  if (!given) {
    picture* shown = target && !kind_of(target).group ? static_cast<picture*>(target) : doc;
    if (!dialog || !dialog(shown, &top, &left, &bottom, &right)) return;
  }
  // This picks both the undo name and the token recorded at the end. One positive margin makes the
  // whole step a canvas size, while four zeros count as a crop.
  bool const crop = top <= 0 && left <= 0 && bottom <= 0 && right <= 0;
  // What is about to shrink is invalidated while its old bounds are still known.
  if (top < 0 || left < 0 || bottom < 0 || right < 0) {
    if (target) host_floater_inval(target);
    else inval_picture_rect(doc, &doc->selection_bounds);
  }
  // Once this succeeds, the frame must end either in done_with_undo or in the disposal below.
  if (!init_other_undo(doc, kUndoCanvasSize, crop ? kMenuTextCrop : kMenuTextCanvasSize, false)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return;
  }
  if (!target) {
    do_canvas_size_on_background(doc, top, left, bottom, right);
  } else if (kind_of(target).group) {
    do_canvas_size_group(as_group(target), top, left, bottom, right);
  } else if (kind_of(target).plugin_item) {
    if (do_canvas_size_on_floater(static_cast<layer*>(target), top, left, bottom, right)) {
      // The plug-in hears of the new size only after the layer's stores, and those of its source,
      // have been replaced.
      if (auto resize = effects_hooks().pf_resize) resize(target, top, left, bottom, right);
      host_floater_inval(target);
    }
  } else if (kind_of(target).own_planes) {
    do_canvas_size_on_floater(static_cast<layer*>(target), top, left, bottom, right);
  }
  // Nothing was resized (a size below 1, or no memory): no step to undo and nothing to replay.
  undo_stack_entry* frame = top_undo_frame(doc);
  // The records decide, not the routines' results: a group in which a single member was resized
  // has a record and so keeps its undo step.
  if (frame && emptyqueue(&frame->data_swaps)) {
    unlink_and_dispose_undo(frame);
    update_undo_redo_state();
    return;
  }
  done_with_undo();
  host_menu_update();
  // Crop tokens hold cuts as positive numbers, so margins of -10, 0, -20, 0 are recorded as 10, 0,
  // 20, 0.
  if (crop) rec_crop(short(-top), short(-left), short(-bottom), short(-right));
  else rec_canvas_size(top, left, bottom, right);
  host_update_void(kUpdateDocumentGeometry);
  doc->InvalidateEmbeddedCloneSource();
}

// --- Tokens 135 and 265 ---------------------------------------------------------------------------

namespace {

struct MarginToken {
  std::uint16_t token;
  char const* keyword;
  char const* names[4];
  // For canvas_size this is -32767 rather than -32768, so that any accepted value can change sign
  // and still fit a short; for crop it is 0, so the text form can only cut.
  short least;  // the smallest value the text form takes
};
constexpr MarginToken kCanvasSizeToken{
    kTokenCanvasSize, "canvas_size", {"add_top", "add_left", "add_bottom", "add_right"}, -32767};
constexpr MarginToken kCropToken{kTokenCrop, "crop", {"cut_top", "cut_left", "cut_bottom", "cut_right"}, 0};

// The values come as a reference to an array, so sizeof counts all four shorts, 8 bytes; with a
// plain pointer parameter both the length in the header and the data written would be wrong.
void PutMargins(session_channel* channel, MarginToken const& t, short const (&values)[4]) {
  token_header h{t.token, 0, kTokenHeaderSize + sizeof values};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, values, sizeof values, kValueShorts);
}

// Both tokens share this body and differ only in their MarginToken. `self` is the public function
// that supplies that table, and it is what gets registered, so later calls come back with the
// right one.
bool MarginHandler(short op, session_channel* channel, char** text, MarginToken const& t,
                   script_handler self) {
  switch (op) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(short(t.token), self, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short values[4] = {0, 0, 0, 0};
      for (int i = 0; i < 4; ++i)
        if (!kw_short(text, t.names[i], &values[i], t.least, 32767)) return false;
      if (!assure_eol(text)) return false;
      PutMargins(channel, t, values);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      short values[4] = {0, 0, 0, 0};
      // A nonzero result means the values could not be read. The editor element reads them as well
      // but does nothing further with them.
      if (session_get_bytes(channel, values, sizeof values, kValueShorts)) return false;
      if (op == kHandlerPrintText) {
        char line[160];
        // The names and values come out in the order the parser asks for them. The longest line,
        // canvas_size with four six-character numbers, takes 78 characters.
        std::snprintf(line, sizeof line, "%s %s %d %s %d %s %d %s %d\n", t.keyword, t.names[0], values[0],
                      t.names[1], values[1], t.names[2], values[2], t.names[3], values[3]);
        script_output(line);
      } else if (op == kHandlerPlayBack) {
        // This undoes the sign change made when a crop is recorded: a cut of 10 goes back to
        // canvas_size as a margin of -10.
        short const sign = t.token == kTokenCrop ? -1 : 1;
        canvas_size(true, short(sign * values[0]), short(sign * values[1]), short(sign * values[2]),
                    short(sign * values[3]));
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

void rec_canvas_size(short top, short left, short bottom, short right) {
  PutMargins(nullptr, kCanvasSizeToken, {top, left, bottom, right});
}
void rec_crop(short cutTop, short cutLeft, short cutBottom, short cutRight) {
  PutMargins(nullptr, kCropToken, {cutTop, cutLeft, cutBottom, cutRight});
}

bool proc_canvas_size(short op, session_channel* channel, token_header*, char** text, bool) {
  return MarginHandler(op, channel, text, kCanvasSizeToken, proc_canvas_size);
}
// Passing the crop table is what selects the cut_ names, the lower limit of 0 and the sign change
// on playback.
bool proc_crop(short op, session_channel* channel, token_header*, char** text, bool) {
  return MarginHandler(op, channel, text, kCropToken, proc_crop);
}
