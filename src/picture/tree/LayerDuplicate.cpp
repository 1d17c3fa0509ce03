/*
 * Copies an item by its kind and then adds what all kinds share: bounds, name and layer mask.
 * Groups and raster layers copy their members through the same entry point, so a whole tree is
 * duplicated by recursion, and one member that cannot be copied makes the copies of all its
 * holders fail too. Raster copies are allocated first, then filled plane by plane under a progress
 * window, and only then given attributes, selection paths, reference image and members. A document
 * can also be copied into a layer, using the same plane copier.
 */
#include "picture/tree/LayerDuplicate.h"

#include <algorithm>
#include <memory>
#include <new>

#include "framework/IndexString.h"
#include "picture/model/Annotations.h"
#include "picture/model/GroupBounds.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"

namespace {

constexpr short kWatercolourCompositeMethod = 1;

// The planes a raster copy carries, in the order they are copied.
constexpr picture_database picture::*kCopiedPlanes[] = {
    &picture::color_db, &picture::mask_db, &picture::wet_db, &picture::marker_wet_db, &picture::depth_db};

// Each member of `from`, duplicated in list order and appended to `to`; with `where`, each member
// keeps its place relative to the group's top-left.
bool append_member_copies(cruiser_group* from, cruiser_group* to, Rect const* where) {
  // Each copy is linked after the last entry, which keeps the source's order. Copies made before a
  // failure stay linked in `to`, so the caller cleans up by disposing of `to` as a whole.
  for (queue* q = from->members.next; q != &from->members; q = q->next) {
    auto* member = static_cast<cruiser*>(q);
    Rect member_where;
    Rect const* mw = nullptr;
    if (where) {
      // The offset is that between the two top-left corners; sizes do not change. With the group's
      // left at 10 and `where` at 50, dh is 40, and a member spanning 30 to 60 is asked for at 70
      // to 100.
      short const dh = short(where->left - from->bounds.left), dv = short(where->top - from->bounds.top);
      member_where = {short(member->bounds.top + dv), short(member->bounds.left + dh),
                      short(member->bounds.bottom + dv), short(member->bounds.right + dh)};
      mw = &member_where;
    }
    cruiser* copy = duplicate_cruiser(nullptr, member, mw);
    if (!copy) return false;
    insqueue(to->members.prev, copy);
  }
  return true;
}

cruiser* duplicate_group(cruiser_group* group, Rect const* where) {
  // The bounds must be current before the members are copied, since their offsets are measured
  // from the group's top-left corner.
  compute_group_rect(group);
  cruiser_group* copy = make_empty_cruiser_group();
  if (!copy) return nullptr;
  if (!append_member_copies(group, copy, where)) {
    dispose_cruiser(copy);
    return nullptr;
  }
  copy->AddNote(group->note);
  copy->open = group->open;
  return copy;
}

// The frisket rectangle and list and the annotations, moved by the copy's offset (dh, dv).
void copy_placed_state(picture* source, layer* copy, short dh, short dv) {
  Rect const& fr = source->selection_bounds;
  if (fr.bottom > fr.top && fr.right > fr.left)
    copy->selection_bounds = {short(fr.top + dv), short(fr.left + dh), short(fr.bottom + dv),
                              short(fr.right + dh)};
  if (auto copy_friskets = undo_hooks().copy_frisket_queue; copy_friskets && !emptyqueue(&source->friskets)) {
    if (copy_friskets(&source->friskets, &copy->friskets)) {
      // The offsets are passed on multiplied by 65536, so a dh of 3 becomes 196608. Only the
      // copy's list is moved, and only when copying it succeeded.
      int32_t const delta[2] = {int32_t(dh) * 65536, int32_t(dv) * 65536};
      if (auto translate = picture_hooks().translate_frisket_queue) translate(&copy->friskets, delta);
    }
  }
  copy_annotations(copy, source, dh, dv);
}

// Shares the source's reference image with the copy, or makes the copy an ordinary layer.
void share_reference(layer const* from, layer* to) {
  // The kind stays 0 until a share has been obtained. A pyramid that cannot be shared therefore
  // leaves an ordinary layer, not one that claims a reference it does not hold.
  to->reference_kind = 0;
  if (from->reference_kind == 1 && from->reference_source) {
    ++from->reference_source->ref_count;
    to->reference_source = from->reference_source;
  } else if (from->reference_kind == 2 && from->reference_pyramid) {
    auto share = layer_copy_hooks().share_pyramid;
    if (!share || !share(from->reference_pyramid)) return;
    to->reference_pyramid = from->reference_pyramid;
  } else {
    return;
  }
  to->reference_kind = from->reference_kind;
  to->reference_transform = from->reference_transform;
  to->interpolation = from->interpolation;
  to->retain_mask = from->retain_mask;
}

// The planes of `from` over its bounds copied row by row into `to`; false when a plane cannot be
// made or the user stops.
bool copy_planes(picture* from, layer* to, uint32_t* row) {
  Rect const& b = from->bounds;
  // Bounds minus origin turns a document position into a raster one, separately for each picture:
  // bounds left 120 with origin 100 reads from column 20, and with a target origin of 112 writes
  // to column 8.
  int const sv = b.top - from->origin_v, sh = b.left - from->origin_h;
  int const dv = b.top - to->origin_v, dh = b.left - to->origin_h;
  // Rows and columns are cut to what the target can hold below and right of its start. They never
  // exceed the size of the source's bounds, for which the row buffer was allocated.
  int const rows = std::min(b.bottom - b.top, to->height - dv);
  int const width = std::min(b.right - b.left, to->width - dh);
  int const planes = int(std::size(kCopiedPlanes));
  for (int p = 0; p < planes; ++p) {
    picture_database& source = from->*kCopiedPlanes[p];
    if (!source.valid()) continue;
    picture_database& target = to->*kCopiedPlanes[p];
    if (!target.valid() && !picture_database::new_database(target, to, to->width, to->height, source))
      return false;
    IPictureDatabase* s = source;
    IPictureDatabase* t = target;
    for (int y = 0; y < rows; ++y) {
      s->pb_get(sv + y, sh, width, row);
      t->pb_put(dv + y, dh, width, row);
      // The fraction counts all five planes, including ones the source lacks, so it jumps over
      // those. With 100 rows, row index 49 of the second plane gives 150 / 500, or 0.3. A true
      // answer stops the copy.
      if (host_progress_fraction(float(p * rows + y + 1) / float(planes * rows))) return false;
    }
  }
  return true;
}

// Copies every plane of `from` over its bounds into `to` under the progress window.
bool copy_planes_with_progress(picture* from, layer* to) {
  int const width = std::max(1, from->bounds.right - from->bounds.left);
  std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[size_t(width)]);
  if (!row) return false;
  TKVStringUTF8 title;
  GetIndexString(title, kDuplicateProgressList, kDuplicateProgressEntry);
  host_progress_start(title.ToUTF8().c_str());
  bool const copied = copy_planes(from, to, row.get());
  host_progress_done();
  return copied;
}

// Media layers come from their hook, and without it there is no copy. Other layers get a floating
// picture when a place is given, or else a raster of the source's full size, built in `into` if
// the caller supplied one.
layer* make_raster_copy(layer* into, layer* source, Rect const* where) {
  canvas* doc = canvas::main_buffer;
  Rect const& at = where ? *where : source->bounds;
  uint32_t const fill = source->color_db.valid() ? source->color_db->GetConstValue() : 0xFF000000;
  if (kind_of(source).media()) {
    auto make = layer_copy_hooks().make_media_layer;
    return make ? make(source->kind, doc, at) : nullptr;
  }
  if (where) return make_floating_picture(doc, where, fill);
  return make_picture_scrap(into ? into : new (std::nothrow) layer, source->height, source->width, fill);
}

cruiser* duplicate_raster(layer* into, layer* source, Rect const* where) {
  // This writes to the source: its content offsets are recomputed from bounds and origin, because
  // the shift of paths and annotations below is the difference between the two layers' content
  // offsets.
  source->content_left = short(source->bounds.left - source->origin_h);
  source->content_top = short(source->bounds.top - source->origin_v);
  layer* copy = make_raster_copy(into, source, where);
  if (!copy) return nullptr;
  copy->kind = source->kind;
  copy->bounds = source->bounds;
  copy->origin_h = short(copy->bounds.left - copy->content_left);
  copy->origin_v = short(copy->bounds.top - copy->content_top);
  short const dh = short(copy->content_left - source->content_left);
  short const dv = short(copy->content_top - source->content_top);

  if (!copy_planes_with_progress(source, copy)) {
    dispose_picture(copy);
    return nullptr;
  }

  copy->use_mask = source->use_mask;
  copy->mask_inverted = source->mask_inverted;
  copy->opacity = source->opacity;
  copy->background_mask = source->background_mask;
  copy->background_inverted = source->background_inverted;
  copy->painted_mask = source->painted_mask;
  copy->layer_composite_method = source->layer_composite_method;
  copy->depth_method = source->depth_method;
  copy_placed_state(source, copy, dh, dv);
  share_reference(source, copy);

  // Members are copied without a place of their own, so the layer's `where` is not passed down to
  // them.
  if (!append_member_copies(source, copy, nullptr)) {
    dispose_picture(copy);
    return nullptr;
  }
  copy->AddNote(source->note);
  LayerKind const& kind = kind_of(source);
  if (kind.media()) {
    if (auto settings = layer_copy_hooks().copy_media_settings) settings(copy, source);
    // Set last, since both the attribute copy above and the settings hook run before it; a
    // watercolour copy ends with this method whatever the source had.
    if (kind.medium == LayerMedium::kWatercolour) copy->layer_composite_method = kWatercolourCompositeMethod;
  }
  return copy;
}

// The tests run from the special kinds down, and whatever is left is treated as a raster layer,
// which the cast depends on. A shape, text or plug-in item whose hook is not installed gives no
// copy.
cruiser* copy_by_kind(layer* into, cruiser* item, Rect const* where) {
  auto const& hooks = layer_copy_hooks();
  LayerKind const& kind = kind_of(item);
  if (kind.group) return duplicate_group(as_group(item), where);
  if (kind.shape_item) return hooks.copy_shape ? hooks.copy_shape(item) : nullptr;
  if (kind.text_item) return hooks.copy_text ? hooks.copy_text(item) : nullptr;
  if (kind.plugin_item) return hooks.copy_plugin ? hooks.copy_plugin(item) : nullptr;
  return duplicate_raster(into, static_cast<layer*>(item), where);
}

}  // namespace

cruiser* duplicate_cruiser(layer* into, cruiser* item, Rect const* where) {
  // Only an image or watercolour layer is copied into a layer the caller made.
  if (into &&
      (where || !item || !(kind_of(item).real_picture || kind_of(item).medium == LayerMedium::kWatercolour)))
    return nullptr;
  if (!item) return nullptr;
  canvas* doc = canvas::main_buffer;
  if (!doc) where = nullptr;
  cruiser* copy = copy_by_kind(into, item, where);
  if (!copy) return nullptr;
  copy->bounds = item->bounds;
  copy->name = item->name;
  // The mask is copied over the whole document area, or over the item's bounds when no document is
  // current.
  Rect const mask_area = doc ? Rect{0, 0, doc->height, doc->width} : item->bounds;
  if (item->layer_mask) copy_layer_mask(item, copy, mask_area);
  return copy;
}

layer* create_layer_from_canvas(canvas* doc) {
  if (!doc) return nullptr;
  Rect const area{0, 0, doc->height, doc->width};
  uint32_t const fill = doc->color_db.valid() ? doc->color_db->GetConstValue() : 0xFF000000;
  layer* l = make_floating_picture(canvas::main_buffer, &area, fill);
  if (!l) return nullptr;
  l->bounds = area;
  l->origin_h = short(area.left - l->content_left);
  l->origin_v = short(area.top - l->content_top);
  Rect const saved_bounds = doc->bounds;
  // copy_planes copies only what lies within the source's bounds, so the document's are widened to
  // its full rectangle for the call. They are put back before the result is tested, so a stopped
  // copy leaves the document's bounds as they were.
  doc->bounds = area;
  bool const copied = copy_planes_with_progress(doc, l);
  doc->bounds = saved_bounds;
  if (!copied) {
    dispose_picture(l);
    return nullptr;
  }
  l->use_mask = 0;
  l->mask_inverted = 0;
  l->opacity = 0;
  l->layer_composite_method = kDocumentLayerCompositeMethod;
  l->depth_method = 0;
  // The copied area starts at 0, 0 in the document, so the layer's content offsets are themselves
  // the shift for paths and annotations.
  copy_placed_state(doc, l, l->content_left, l->content_top);
  l->reference_kind = 0;
  l->AddNote(doc->note);
  l->name = doc->name;
  return l;
}
