/*
 * Resamples the document by one factor and keeps the whole change in one undo frame.
 * apply_resize_request turns a dialog request into a factor and calls resize_the_image, which
 * commits pending layers, opens the frame, and lets ResizeBase handle the base planes and mask
 * channels and ResizeLayer each image layer. A failure in any of these parts undoes the frame.
 * Recording stays outside resize_the_image: the command and script playback each write the token
 * after it succeeds.
 */
#include "effects/canvas/ResizeImage.h"

#include "picture/hooks/CanvasHooks.h"
#include "effects/core/EffectsState.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/canvas/LayerReplacement.h"
#include "picture/model/Annotations.h"
#include "picture/hooks/PaletteUpdates.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/UserMask.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketTransform.h"
#include "transform/CubicTables.h"
#include "transform/ResizePic.h"
#include "transform/ResizeScans.h"
#include "transform_layers/LayerTransforms.h"

namespace {

constexpr short kScaleLabel = 231;  // of the value labels list

// Refers to a field of the shared effects state. can_resize only ever sets it, so it has to be
// cleared before each walk.
cruiser*& gCruiserToCommit = effects::effects_state().run.layer_to_commit;
void can_resize(cruiser* item) {
  if (effects::needs_commit(item)) gCruiserToCommit = item;
}
void commit_for_resize(cruiser* item) {
  if (effects::needs_commit(item)) effects::commit_layer(item, false);
}

// Rounds a size to the nearest pixel: 101 at 0.5 is 50.5, plus 0.5 is 51.
short Scaled(int size, double scale) { return short(std::trunc(size * scale + 0.5)); }

// One plane of `from` (H0 x W0 from its corner) resampled into `to` (H1 x W1).
bool Resample(picture_database& from, picture_database& to, int H0, int W0, int H1, int W1, bool mask) {
  // The scan callbacks get a resize_vars, so each store is assigned to its base part and the pixel
  // size is added beside it.
  resize_vars in, out;
  static_cast<picture_database&>(in) = from;
  static_cast<picture_database&>(out) = to;
  in.height = short(H0);
  in.width = short(W0);
  out.height = short(H1);
  out.width = short(W1);
  // Masks are resampled as their own kind with their own scan functions; other planes go by the
  // type of their tiles.
  tile_data_type const kind = mask ? kResizeMask : from->GetType();
  return resizepic(true, H0, W0, H1, W1, mask ? getmaskscan : getscan, &in, mask ? putmaskscan : putscan,
                   &out, false, kind, from->GetMinVal(), from->GetMaxVal()) == kResizeDone;
}

// The base picture's planes replaced by resampled ones of the new size, the old ones in a record
// of the open frame; then each mask channel the same way. False (the picture as it was, the
// records made so far in the frame) after alert 11 or 249.
bool ResizeBase(canvas* doc, short H1, short W1, double scale) {
  undo_stack_entry* f = top_undo_frame(doc);
  auto* s = f ? new (std::nothrow) picture_data_swap : nullptr;
  if (!s) {
    host_stop_alert(kAlertUndoOutOfMemory);
    return false;
  }
  short const H0 = doc->height, W0 = doc->width;
  // Both members are references: making p.made fills the undo record itself, and the later swap
  // acts directly on the document's planes.
  struct Pair {
    picture_database& live;
    picture_database& made;
  } const pairs[] = {{doc->color_db, s->colour},
                     {doc->depth_db, s->depth},
                     {doc->mask_db, s->second},
                     {doc->wet_db, s->wet}};
  bool made = true;
  for (Pair const& p : pairs) {
    // Planes the document lacks are skipped and stay invalid in the record too, so the swap below
    // passes them over.
    if (!p.live.valid()) continue;
    made = picture_database::new_database(p.made, doc, W1, H1, p.live) &&
           Resample(p.live, p.made, H0, W0, H1, W1, false);
    if (!made) break;
  }
  if (!made) {
    delete s;  // with what was made
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  // Swapping starts only when every plane has been made, so a failure above leaves the document
  // untouched. Afterwards the record holds the old planes.
  for (Pair const& p : pairs)
    if (p.made.valid()) std::swap(p.live, p.made);
  s->is_document = true;
  s->pict = doc;
  s->height = H0;
  s->width = W0;
  s->bounds = doc->bounds;
  s->offset_h = doc->origin_h;
  s->offset_v = doc->origin_v;
  // The point the view is centred on scales with the page, so the page stays where it showed.
  s->keeps_view = true;
  s->keeps_labels = true;
  s->labels = pack_annotations(doc);
  s->keeps_mosaic = effects_hooks().pack_mosaic && effects_hooks().pack_mosaic(doc, s->mosaic);
  // The factor is rounded to 1/65536 steps before it is applied to the centre: 0.5 becomes 32768,
  // and a centre coordinate of 300 becomes 150. The old centre goes into the record first.
  const int64_t scale16 = int64_t(std::trunc(scale * 65536 + 0.5));
  for (int i = 0; i < 2; ++i) {
    s->view_centre[i] = doc->picture_center[i];
    doc->picture_center[i] = int32_t(std::trunc(double(doc->picture_center[i]) * double(scale16) / 65536.0));
  }
  // Once linked, the record belongs to the open frame and must not be deleted here. Later failures
  // rely on the caller's undo instead.
  insqueue(f->data_swaps.prev, s);
  // This store is not among the planes kept in the record, so it is dropped rather than resampled.
  if (doc->marker_wet_db.valid()) doc->marker_wet_db.dispose();
  doc->height = H1;
  doc->width = W1;
  doc->bounds = Rect{0, 0, H1, W1};
  doc->origin_h = doc->origin_v = 0;
  // Must follow pack_annotations above, which keeps the labels as they were for undo.
  resize_annotations(doc, H0, W0, H1, W1);
  if (effects_hooks().resize_mosaic) effects_hooks().resize_mosaic(doc, H0, W0, H1, W1);
  for (queue* q = doc->user_masks.next; q && q != &doc->user_masks; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    if (!m->database.valid()) continue;
    auto* ms = new (std::nothrow) picture_data_swap;
    if (!ms) {
      host_stop_alert(kAlertUndoOutOfMemory);
      return false;
    }
    // The mask's store is as wide as packed_mask_width says, while resampling still works with the
    // pixel widths W0 and W1.
    if (!picture_database::new_database(ms->colour, doc, packed_mask_width(W1), H1, m->database) ||
        !Resample(m->database, ms->colour, H0, W0, H1, W1, true)) {
      // Only this unlinked record is deleted. The base record and those of earlier masks stay in
      // the frame, through which the caller takes them back.
      delete ms;
      host_stop_alert(kAlertUndoPlaneCopy);
      return false;
    }
    std::swap(m->database, ms->colour);
    ms->pict = doc;
    ms->mask = m;
    ms->height = H1;
    ms->width = W1;
    insqueue(f->data_swaps.prev, ms);
  }
  return true;
}

// One image layer replaced by its scaled copy at the scaled place.
bool ResizeLayer(canvas* doc, layer* old, double scale) {
  layer* made = scale_picture(old, scale, scale);
  if (!made) return false;
  // The labels go with the scaled copy; undo brings back the old layer with its own.
  copy_annotations(made, old);
  // The copied labels still fit the old layer's size, so they are scaled from its height and width
  // to those of the copy.
  resize_annotations(
      made, short(old->bounds.bottom - old->bounds.top), short(old->bounds.right - old->bounds.left),
      short(made->bounds.bottom - made->bounds.top), short(made->bounds.right - made->bounds.left));
  // The distance is the scaled corner less the copy's present one: an old left of 40 at 0.5 should
  // land on 20, so a copy whose left is 35 moves by -15.
  replace_layer(doc, old, made, Scaled(old->bounds.left, scale) - made->bounds.left,
                Scaled(old->bounds.top, scale) - made->bounds.top);
  return true;
}

}  // namespace

double resize_scale_for(ResizeRequest const& r, int W0, int H0) {
  // The size test also keeps the division below from meeting a zero pixel count.
  if (r.keepPixels || W0 < 1 || H0 < 1) return 1.0;
  // A request for 400 x 300 on an 800 x 600 document gives the root of 120000 / 480000, which is
  // 0.5. A request for 400 x 1200 gives 1, since the pixel count is the same.
  return std::sqrt((r.width * r.height) / (double(W0) * double(H0)));
}

bool resize_the_image(double scale) {
  canvas* doc = canvas::main_buffer;
  // Refuses to start while frame_stack is set, and rejects infinite, NaN, zero and negative
  // factors before any size is worked out.
  if (!doc || doc->frame_stack || !std::isfinite(scale) || scale <= 0) return false;
  short const H1 = Scaled(doc->height, scale), W1 = Scaled(doc->width, scale);
  if (H1 < 1 || W1 < 1 || H1 > kLargestSide || W1 > kLargestSide) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  gCruiserToCommit = nullptr;
  for_all_floaters_including_group(doc, can_resize);
  if (gCruiserToCommit) {
    // The first commit can be declined, which ends the resize before an undo frame exists. Once it
    // is accepted, the second walk commits the remaining layers.
    if (!effects::commit_layer(gCruiserToCommit, true)) return false;
    for_all_floaters_including_group(doc, commit_for_resize);
  }
  // Kept so that the failure path below can put the flag back after its undo.
  bool const changed = doc->changed;
  if (!init_other_undo(doc, kUndoResize, kMenuTextResizeImage, false)) {
    host_stop_alert(kAlertUndoOutOfMemory);
    return false;
  }
  // Saved here because apply_resize_request sets the new resolution only after this function
  // returns; undoing the resize thus restores the old one as well.
  top_undo_frame(doc)->saved_resolution = doc->resolution;
  if (!init_cubic_tables()) {
    // The frame is already open at this point, so it has to be taken back even though no pixel has
    // changed.
    undo(true);
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  // The document and its layers are resized together or not at all: a part that cannot be made
  // takes the whole step back.
  if (!ResizeBase(doc, H1, W1, scale) ||
      !replace_image_layers(doc, &doc->members, [&](layer* l) { return ResizeLayer(doc, l, scale); })) {
    undo(true);
    doc->changed = changed;
    host_update_void(kUpdateDocumentGeometry);
    return false;
  }
  // The paths take the factor in 1/65536 steps, and both corners are the origin because the page
  // scales from its top left.
  int32_t const scale16 = int32_t(std::trunc(scale * 65536 + 0.5));
  int32_t const corner[2] = {0, 0};
  scale_frisket_queue(&doc->friskets, corner, scale16, scale16, corner);
  Rect& b = doc->selection_bounds;
  // The scaled bounds are widened by 2 pixels on each side and clamped to the new page: at 0.5, a
  // left of 101 becomes 50 - 2 = 48 and a right of 201 becomes 101 + 2 = 103.
  b = Rect{short(std::max(0, int(b.top * scale) - 2)), short(std::max(0, int(b.left * scale) - 2)),
           short(std::min(int(H1), int(b.bottom * scale + 0.5) + 2)),
           short(std::min(int(W1), int(b.right * scale + 0.5) + 2))};
  done_with_undo();
  doc->changed = true;
  // The view is made again at its scale about the scaled centre: the page stays where it showed.
  if (canvas_hooks().zoom_window) canvas_hooks().zoom_window(doc, doc->zoom);
  if (effects_hooks().empty_thumbnails) effects_hooks().empty_thumbnails(doc);
  doc->InvalidateEmbeddedCloneSource();
  inval_picture_rect(doc, nullptr);
  host_menu_update();
  host_update_void(kUpdateDocumentGeometry);
  return true;
}

void apply_resize_request(ResizeRequest const& r) {
  canvas* doc = canvas::main_buffer;
  if (!doc || doc->frame_stack) return;
  double const scale = resize_scale_for(r, doc->width, doc->height);
  bool const resize = scale <= 0.999 || scale >= 1.001;
  // A factor such as 1.0005 is refused with an alert and nothing changes, not even the resolution.
  // Exactly 1 goes on, since it may be a resolution-only request.
  if (!resize && scale != 1.0) {
    host_stop_alert(kAlertResizeTooSmall);
    return;
  }
  // Narrowed to float first, so that the comparison with the document's own value is made in one
  // precision.
  float const resolution = float(r.resolution);
  if (resolution != doc->resolution) {
    // A resolution-only change is its own step; with a resize the resize's step keeps the old one.
    if (!resize) {
      if (!init_other_undo(doc, kUndoResolution, kMenuTextResizeImage, false)) {
        host_stop_alert(kAlertUndoOutOfMemory);
        return;
      }
      top_undo_frame(doc)->saved_resolution = doc->resolution;
      done_with_undo();
      doc->resolution = resolution;
      doc->changed = true;
      host_menu_update();
    }
  }
  if (resize) {
    double const before = doc->resolution;
    // On failure the resolution is left alone and nothing is recorded.
    if (!resize_the_image(scale)) return;
    if (resolution != before) doc->resolution = resolution;
    rec_resize_image(scale);
  }
  host_update_void(kUpdateDocumentGeometry);
}

bool resize_fits(double scale, int W0, int H0) {
  return Scaled(W0, scale) <= kLargestSide && Scaled(H0, scale) <= kLargestSide;
}

void do_resize(ResizeDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc || doc->frame_stack || !dialog) return;
  ResizeRequest r;
  if (dialog(r)) apply_resize_request(r);
}

// Returns a reference to a value that lives as long as the program, so the caller reads and writes
// the choice through the same call.
bool& resize_keeps_pixels() {
  static bool keep = false;
  return keep;
}

// --- Token 79: the header and the factor as an extended real ---------------------------------------

namespace {

// Used for both recording, with a null channel, and script parsing, with the session's channel.
// The header counts kSaneDoubleSize bytes for the value, whereas the call passes the size of the
// double in memory.
void PutScale(session_channel* channel, double scale) {
  token_header h{kTokenResizeImage, 0, kTokenHeaderSize + kSaneDoubleSize};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &scale, sizeof scale, kValueExtended);
}

}  // namespace

void rec_resize_image(double scale) { PutScale(nullptr, scale); }

bool proc_resize_image(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("resize_image", proc_resize_image);
      register_token(short(kTokenResizeImage), proc_resize_image, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      double scale = 0;
      if (!kw_double(text, "scale", &scale, kLeastResizeScale, kMostResizeScale) || !assure_eol(text))
        return false;
      PutScale(channel, scale);
      return true;
    }
    case kHandlerEditorElement:
      add_sl_slider_double(kScaleLabel, get_session_offset(channel), kLeastResizeScale, kMostResizeScale, 0.1,
                           0);
      // The null buffer only steps over the stored factor after the slider has been given its
      // offset.
      return session_get_bytes(channel, nullptr, sizeof(double), kValueExtended) == 0;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      double scale = 0;
      if (session_get_bytes(channel, &scale, sizeof scale, kValueExtended)) return false;
      if (op == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "resize_image scale %8.5f\n", scale);
        script_output(line);
      } else if (resize_the_image(scale)) {
        // Recorded again only when the resize was made. A failed one still returns true here, so
        // false is left for a token that could not be read.
        rec_resize_image(scale);
      }
      return true;
    }
    default:
      return true;
  }
}
