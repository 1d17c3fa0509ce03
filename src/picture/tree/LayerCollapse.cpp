/*
 * Flattens a group into one new image layer. The group's rectangle is computed first, a
 * transparent layer is made over it, and collapse_proc then walks the items recursively,
 * bottom-most first, merging each into that layer row by row; vector items become temporary
 * rasters on the way. One entry point puts the layer in the group's place with undo records,
 * alerts and progress, the other just hands the layer back. Both use the shared object counter, so
 * each resets it before drawing.
 */
#include "picture/tree/LayerCollapse.h"

#include <algorithm>
#include <vector>

#include "framework/IndexString.h"
#include "outside/lumivane/Depth.h"
#include "picture/model/Compositor.h"
#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/records/LayerCollapseScan.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/LayerMask.h"
#include "picture/tree/LayerNaming.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "raster/combine/CombineSetup.h"
#include "raster/RIP.h"
#include "base/hooks/HooksRegistry.h"

uint16_t collapse_object = 0;
int16_t collapse_n_objects = -1;

JOT_HOOKS_RECORD(LayerCollapseHooks, layer_collapse_hooks)

namespace {

constexpr uint32_t kTransparentBlack = 0xFF000000;
constexpr short kDepthMethodRelief = 1;

void count_object(bool progress) {
  ++collapse_object;
  // A total of zero or less turns reporting off, while the counting goes on.
  if (collapse_n_objects > 0 && progress)
    host_progress_fraction(float(collapse_object) / float(collapse_n_objects));
}

// Merges `source` over its bounds into `dst` (clipped to dst's picture).
void merge_rows(layer* source, picture* dst, layer_mask const* mask, bool use_proc, bool copy_onto_empty) {
  Rect const& b = source->bounds;
  int const top = std::max<int>(b.top, dst->origin_v),
            bottom = std::min<int>(b.bottom, dst->origin_v + dst->height);
  int const left = std::max<int>(b.left, dst->origin_h),
            right = std::min<int>(b.right, dst->origin_h + dst->width);
  if (top >= bottom || left >= right || !source->color_db.valid()) return;
  int const w = right - left;
  std::vector<uint32_t> src(static_cast<size_t>(w)), out(static_cast<size_t>(w)), depth_src, depth_out;
  // Depth is merged only when both sides have a depth plane and the item is drawn with the combine
  // procedure and is not media, so rasters of vector items leave it alone.
  bool const depth =
      use_proc && source->depth_db.valid() && !kind_of(source).media() && dst->depth_db.valid();
  if (depth) {
    depth_src.resize(size_t(w));
    depth_out.resize(size_t(w));
  }
  if (use_proc) float_combine_setup(source, true);
  // Each picture is read at its own offset. With the overlap starting at 40, a source origin of 10
  // and a destination origin of 40, reading starts at source column 30 and writing at column 0.
  int const sh = left - source->origin_h, th = left - dst->origin_h;
  for (int v = top; v < bottom; ++v) {
    int const sv = v - source->origin_v, tv = v - dst->origin_v;
    get_wet_combined(static_cast<picture*>(source), short(sv), short(sh), short(w), src.data());
    if (mask) mask_item_run(mask, v, left, w, src.data());
    dst->color_db->pb_get(tv, th, w, out.data());
    // Set anew for each row in destination coordinates, so that a position-dependent method such
    // as dissolve takes its pattern from where the pixels land.
    RIP_instance()->SetCombineCoordinates(th, tv);
    collapse_scan(src.data(), out.data(), short(w), source->use_mask, source->mask_inverted, source->opacity,
                  use_proc, copy_onto_empty);
    dst->color_db->pb_put(tv, th, w, out.data());
    if (depth) {
      source->depth_db->pb_get(sv, sh, w, depth_src.data());
      dst->depth_db->pb_get(tv, th, w, depth_out.data());
      Lumivane::depth_composite_add(depth_out.data(), depth_src.data(), src.data(), kCollapseDepthScale, w);
      dst->depth_db->pb_put(tv, th, w, depth_out.data());
    }
  }
}

layer_mask const* mask_to_apply(cruiser* item, bool apply_masks) {
  return apply_masks && item->layer_mask && item->layer_mask->enabled ? item->layer_mask : nullptr;
}

// Nothing to draw counts as success, while a missing or failed rasterizer stops the whole
// collapse. The rasters are disposed of here, each as soon as it is merged and counted.
bool collapse_vector(cruiser* item, picture* dst, bool apply_masks, bool progress) {
  auto rasterize = rasterizer_of(item);
  if (!rasterize) return false;
  layer* rasters[2] = {nullptr, nullptr};
  int count = 0;
  RasterOutcome const outcome = rasterize(item, rasters, &count);
  if (outcome == RasterOutcome::kNothingToDraw) return true;
  if (outcome == RasterOutcome::kFailed) return false;
  host_floater_inval(item);
  for (int i = 0; i < count; ++i) {
    merge_rows(rasters[i], dst, mask_to_apply(item, apply_masks), false, true);
    count_object(progress);
    dispose_picture_scrap(rasters[i]);
  }
  return true;
}

// The list runs from the bottom-most member up, so later members are painted over earlier ones.
// The first failure ends the walk.
bool collapse_members(cruiser_group* group, picture* dst, bool apply_masks) {
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    if (!collapse_proc(static_cast<cruiser*>(q), dst, apply_masks, true)) return false;
  }
  return true;
}

bool any_watercolour(cruiser_group* group) {
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (kind_of(item).medium == LayerMedium::kWatercolour) return true;
    if (is_container(item) && any_watercolour(as_group(item))) return true;
  }
  return false;
}

// A group adds nothing for itself, only its contents; an image layer with two attached image
// layers counts 3. The sum is capped at 32767 to fit the short.
short count_objects(cruiser_group* group) {
  int n = 0;
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (kind_of(item).vector) {
      auto count = layer_collapse_hooks().count_objects;
      n += count ? count(item) : 1;
    } else if (!kind_of(item).group) {
      n += 1;
    }
    if (is_container(item)) n += count_objects(as_group(item));
  }
  return short(std::min(n, 32767));
}

// A layer over the group's bounds, placed there, with a depth plane when the document has one.
layer* make_collapse_layer(canvas* doc, cruiser_group* group) {
  layer* l = make_floating_picture(doc, &group->bounds, kTransparentBlack);
  if (!l) return nullptr;
  l->bounds = group->bounds;
  // The origin is moved back by the content's inset: with bounds.left 100 and content_left 4 it
  // becomes 96, and the content starts at 100.
  l->origin_h = short(group->bounds.left - l->content_left);
  l->origin_v = short(group->bounds.top - l->content_top);
  l->painted_mask = true;
  l->use_mask = 1;
  if (doc && doc->depth_db.valid()) {
    auto create = layer_collapse_hooks().create_impasto_db;
    if (create && create(l)) l->depth_method = kDepthMethodRelief;
  }
  return l;
}

}  // namespace

// The sources' opacity is already worked into the pixels, so the layer starts at full opacity;
// carrying it over would apply it twice. l->bounds must be set before the call, as the selection
// bounds are copied from it.
void take_item_attributes(layer* l, cruiser const* item) {
  l->selected = item->selected;
  l->name = item->name;
  l->depth = item->depth;
  l->open = item->open;
  l->opacity = 65535;
  l->feather = 0;
  l->feathered = 0;
  l->use_mask = 1;
  l->mask_inverted = 0;
  l->painted_mask = true;
  l->selection_bounds = l->bounds;
}

namespace {}  // namespace

// An item that is no group, vector or layer is passed over as success. False comes from a null
// argument or a vector item that cannot be rasterized; it travels straight up the recursion and
// can leave dst partly drawn.
bool collapse_proc(cruiser* item, picture* dst, bool apply_masks, bool progress) {
  if (!item || !dst) return false;
  if (kind_of(item).group) {
    auto* group = as_group(item);
    if (!collapse_members(group, dst, apply_masks)) return false;
    compute_group_rect(group);
    canvas* doc = canvas::main_buffer;
    if (doc && doc->current_layer == item) host_floater_inval(item);
    return true;
  }
  if (kind_of(item).vector) return collapse_vector(item, dst, apply_masks, progress);
  auto* source = dynamic_cast<layer*>(item);
  if (!source) return true;
  layer_mask const* mask = mask_to_apply(item, apply_masks);
  // With a mask to apply, a liquid ink layer is read from its cached picture if that is a layer,
  // otherwise from its own pixels.
  if (mask && kind_of(item).medium == LayerMedium::kLiquidInk && item->GetCachedPicture()) {
    if (auto* cached = dynamic_cast<layer*>(item->GetCachedPicture())) source = cached;
  }
  merge_rows(source, dst, mask, true, source->layer_composite_method != kCompositeMethodDissolve);
  count_object(progress);
  // Members attached to an image layer are drawn over it, as the compositors draw them.
  if (is_container(item)) return collapse_members(as_group(item), dst, apply_masks);
  return true;
}

// Must run before make_collapse_layer, which sizes and places the new layer by the bounds computed
// here.
short collapsed_group_rect(cruiser_group* group) {
  if (!group) return 0;
  compute_group_rect(group);
  return count_objects(group);
}

// A null group stands for the current layer. Watercolour at any depth rules the collapse out.
bool collapsable_group(cruiser_group* group) {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return false;
  cruiser* item = group ? group : doc->current_layer;
  if (!item || !kind_of(item).group) return false;
  return !any_watercolour(as_group(item));
}

bool collapse_group(cruiser_group* group) {
  canvas* doc = canvas::main_buffer;
  if (!group) group = doc && doc->current_layer ? as_group(doc->current_layer) : nullptr;
  if (!collapsable_group(group)) return false;
  short const n = collapsed_group_rect(group);
  layer* l = make_collapse_layer(doc, group);
  if (!l) {
    host_stop_alert(kAlertCollapseFailed);
    return false;
  }
  collapse_object = 0;
  collapse_n_objects = n;
  TKVStringUTF8 title;
  GetIndexString(title, kCollapseProgressList, kCollapseProgressEntry);
  host_progress_start(title.ToUTF8().c_str());
  bool const drawn = collapse_proc(group, l, true, true);
  host_progress_done();
  if (!drawn) {
    // Nothing of the group may vanish: it stays, and nothing is recorded.
    host_stop_alert(kAlertCollapseFailed);
    dispose_picture(l);
    return false;
  }
  // The layer enters the list only once drawing has succeeded. It goes right below the group,
  // whose links still mark the place.
  insqueue(group->prev, l);
  add_undo_insert(l, doc);
  add_undo_delete(group, doc);
  take_item_attributes(l, group);
  if (l->name.Length() == 0) name_this_layer(l);
  if (l->selected && doc->current_layer == group) set_floating_picture(doc, l);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  host_floater_inval(l);
  return true;
}

// Adds no undo record and shows no alert; the layer is returned unlinked and the group stays where
// it is. Members are drawn with progress on, so the total of -1 is what keeps them from reporting
// it.
layer* collapse_group_2(cruiser_group* group) {
  if (!group || !kind_of(group).group) return nullptr;
  canvas* doc = canvas::main_buffer;
  collapsed_group_rect(group);
  layer* l = make_collapse_layer(doc, group);
  if (!l) return nullptr;
  collapse_object = 0;
  collapse_n_objects = -1;
  if (!collapse_proc(group, l, true, false)) {
    dispose_picture(l);
    return nullptr;
  }
  take_item_attributes(l, group);
  if (l->selected && doc && doc->current_layer == group) set_floating_picture(doc, l);
  return l;
}

// True as soon as one item found is neither a group nor a real picture, or is a floating picture
// with a non-zero reference_kind; an empty group gives false.
bool group_needs_commit(cruiser* item) {
  if (!item) return false;
  LayerKind const& kind = kind_of(item);
  if (kind.group) {
    auto* group = as_group(item);
    for (queue* q = group->members.next; q != &group->members; q = q->next) {
      if (group_needs_commit(static_cast<cruiser*>(q))) return true;
    }
    return false;
  }
  if (kind.real_picture) {
    auto const* l = static_cast<layer const*>(item);
    return l->floating && l->reference_kind != 0;
  }
  return true;
}
