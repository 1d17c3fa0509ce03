/*
 * Batches the work that follows plug-in edits, so repeated touches of one shape cost one bounds
 * computation and one redraw. plugin_touched_art empties the cache in shapes_state through process
 * when told to or when two entries wait, then merges or appends the new touch. The cache holds
 * plain pointers, so a touched shape must stay alive until its entry is processed.
 */
#include "shapes/ShapePluginTouch.h"

#include "base/hooks/HooksRegistry.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeBounds.h"
#include "picture/tree/LayerVisitors.h"
#include "shapes/ShapesState.h"

JOT_HOOKS_RECORD(PluginArtHooks, plugin_art_hooks)

namespace {

void process(plugin_touch const& t, bool update_bounds) {
  shape* s = t.s;
  if (auto notify = plugin_art_hooks().zadSetPathClosed) notify(s, !s->is_open_path());
  canvas* doc = canvas::main_buffer;
  if (t.bounds_changed && update_bounds) {
    recompute_shape_bounds(s);
    // Only a group holding the shape has a rectangle to follow; a top-level shape answers itself.
    cruiser* top = doc ? real_find_enclosing_group(doc, s) : nullptr;
    if (top && top != s) compute_group_rect(as_group(top));
  }
  if (!doc) return;
  if (t.needs_inval) {
    // Read after the recomputation above, so the redraw covers the new bounds.
    Rect area = s->bounds;
    inval_picture_rect(doc, &area);
  }
  doc->changed = true;
}

}  // namespace

void plugin_touched_art(shape* s, bool bounds_changed, bool needs_inval, bool flush, bool update_bounds) {
  ShapesState& st = shapes_state;
  if (flush || st.touch_count >= 2) {
    // `update_bounds` comes from the call that empties the cache, not from the calls that queued
    // the entries.
    for (int i = 0; i < st.touch_count; ++i) process(st.touchCache[i], update_bounds);
    st.touch_count = 0;
  }
  if (!s) return;
  for (int i = 0; i < st.touch_count; ++i) {
    plugin_touch& t = st.touchCache[i];
    if (t.s != s) continue;
    t.bounds_changed = t.bounds_changed || bounds_changed;
    t.needs_inval = t.needs_inval || needs_inval;
    return;
  }
  st.touchCache[st.touch_count++] = plugin_touch{s, bounds_changed, needs_inval};
}
