/*
 * Decides which picture items go out as pixels and makes or releases the temporary rasters behind
 * them. One walk goes through the members with prev_item and settles each item from those already
 * settled above it, leaving the answer in kCruiserRasterizeMark; a second walk reads or sets that
 * flag while it calls each kind's rasterize hook. The marks must therefore be current before
 * rasterize_needed_shapes_temporary runs. Text is turned into shapes separately, inside an undo
 * frame that is removed afterwards.
 */
#include "picture/pixels/TemporaryRasters.h"

#include <vector>

#include "picture/model/CruiserIterator.h"
#include "picture/records/Frisket.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RectOps.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"

namespace {
constexpr short kMenuTextConvertText = 309;

void set_mark(cruiser* item, bool on) {
  if (on) item->flags |= kCruiserRasterizeMark;
  else item->flags &= ~kCruiserRasterizeMark;
}
bool marked(cruiser const* item) { return (item->flags & kCruiserRasterizeMark) != 0; }

// A plain image layer cut out by a bezier path can go out as that path over its pixels.
bool is_plain_path_layer(cruiser* item) {
  auto* l = dynamic_cast<layer*>(item);
  // Full opacity (65535), method 0 and no feather are all required, because a path over raw pixels
  // carries none of these effects.
  if (!l || l->opacity != 65535 || l->layer_composite_method != 0 || l->feather != 0) return false;
  // The friskets form a ring with the list head inside the layer, so the walk ends on reaching the
  // head again, and an empty ring answers false.
  for (queue* q = l->friskets.next; q != &l->friskets; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    if ((f->flags & kFrisketRendered) && f->points) return true;
  }
  return false;
}
}  // namespace

void resume_mem_with_mainbuf() { RIP_memory_prep((unsigned long long)RIP_GetDesiredFreeMem()); }

bool cruiser_has_transparency(cruiser* item) {
  if (item->is_hidden()) return true;
  auto has_transparency = kind_of(item).has_transparency;
  return has_transparency && has_transparency(item);
}

short mark_cruisers_needing_rasterization(picture* p, bool release) {
  if (!p) return 0;
  CruiserIterator it(&p->members, false, false);
  for (cruiser* c = it.prev_item(); c; c = it.prev_item()) set_mark(c, false);

  short count = 0;
  std::vector<cruiser*> above;  // the items decided so far, all above the current one
  it.Start(&p->members, false, false);
  for (cruiser* x = it.prev_item(); x; x = it.prev_item()) {
    LayerKind const& kind = kind_of(x);
    if (kind.vector) {
      // Tested before cruiser_has_transparency, which answers true for a hidden item and would get
      // it marked.
      if (x->is_hidden()) {
        set_mark(x, false);
        ++count;
      } else {
        if (release && kind.release_rasters) kind.release_rasters(x);
        // An image layer above, or a vector item above that goes out as pixels, hides part of it.
        bool covered = false;
        for (cruiser* a : above) {
          if (!sect_rect(a->bounds, x->bounds, nullptr)) continue;
          LayerKind const& above_kind = kind_of(a);
          // A real_picture item covers whether marked or not, a vector item only when marked. So a
          // shape under an overlapping unmarked shape can still go out as vector.
          if (above_kind.real_picture || (above_kind.vector && marked(a))) {
            covered = true;
            break;
          }
        }
        bool mark = cruiser_has_transparency(x) || (kind.needs_raster && kind.needs_raster(x)) || covered;
        set_mark(x, mark);
        if (!mark) ++count;
      }
    } else if (kind.real_picture) {
      bool plain = is_plain_path_layer(x);
      set_mark(x, !plain);
      if (plain) ++count;
    } else {
      set_mark(x, false);
      ++count;
    }
    // Added only after its own mark is settled, since the items below read that mark.
    above.push_back(x);
  }
  return count;
}

short rasterize_shape_list(picture* p, bool marked_only, bool include_hidden) {
  if (!p) return 0;
  short count = 0;
  bool alerted = false;
  CruiserIterator it(&p->members, false, true);
  for (cruiser* c = it.next_item(); c; c = it.next_item()) {
    LayerKind const& kind = kind_of(c);
    if (!kind.rasterize) continue;
    resume_mem_with_mainbuf();
    if (marked_only && !marked(c)) continue;
    if (c->is_hidden() && !include_hidden) continue;
    switch (kind.rasterize(c)) {
      case RasterOutcome::kNothingToDraw:
        break;
      case RasterOutcome::kFailed:
        // One alert per call is enough; the walk goes on, so later items still get their rasters.
        if (!alerted) host_stop_alert(kAlertOutOfMemory);
        alerted = true;
        break;
      case RasterOutcome::kMade:
        ++count;
        // In marked_only mode the item already carries the mark. Otherwise it is set only once a
        // raster exists.
        if (!marked_only) set_mark(c, true);
        break;
    }
  }
  return count;
}

short rasterize_needed_shapes_temporary(picture* p) { return rasterize_shape_list(p, true, false); }
short rasterize_all_shapes_temporary(picture* p, bool include_hidden) {
  return rasterize_shape_list(p, false, include_hidden);
}
// The answer is the number of unmarked items, not of rasters released.
short release_all_shapes_temporary(picture* p) { return mark_cruisers_needing_rasterization(p, true); }

void convert_text_to_shapes_temporary(text_cruiser* text, cruiser_group* into) {
  if (!text || !into) return;
  canvas* doc = canvas::main_buffer;
  // Only the frame opened here is taken off again, whatever the text code records meanwhile.
  undo_stack_entry* ours = init_operations_undo(kMenuTextConvertText) && doc ? top_undo_frame(doc) : nullptr;
  // Shapes are generated even when no undo frame was opened and `ours` is null.
  text->text->GenerateShapes(doc, into);
  unlink_and_dispose_undo(ours);
}
