/*
 * Decides which vector items have to go out as pixels, and makes or frees the temporary rasters
 * that shapes carry for that. The marking pass walks the layer list from the top down and sets
 * kCruiserRasterizeMark; the rasterising pass reads that mark when marked_only is set, so marking
 * has to come first. The rasters belong to the shape and stay on it until a releasing mark pass, a
 * new rasterisation or its destructor frees them. Text takes another way: it is converted to
 * shapes inside an undo frame that is opened and removed here.
 */
#include "picture/TemporaryRasters.h"

#include <vector>

#include "picture/CruiserIterator.h"
#include "picture/Picture.h"
#include "picture/PictureHost.h"
#include "picture/RectOps.h"
#include "picture/UndoFrame.h"
#include "raster/RIP.h"
#include "picture/Frisket.h"
#include "picture/Shape.h"
#include "picture/TextCruiser.h"

namespace {
constexpr short kMenuTextConvertText = 309;
constexpr short kBlurNone = 2;       // the blur method that blurs nothing
constexpr short kShadowBlurred = 2;  // a shadow drawn with a blur

void set_mark(cruiser* item, bool on) {
  if (on) item->flags |= kCruiserRasterizeMark;
  else item->flags &= ~kCruiserRasterizeMark;
}
bool marked(cruiser const* item) { return (item->flags & kCruiserRasterizeMark) != 0; }

bool is_vector(cruiser const* item) { return item->kind == kCruiserShape || item->kind == kCruiserText; }

void detach_rasters(shape* s) {
  dispose_cruiser(s->fill_raster);
  dispose_cruiser(s->stroke_raster);
  s->fill_raster = nullptr;
  s->stroke_raster = nullptr;
}

// A blur counts only with both a blurring method and an amplitude above 0, so a method left set at
// amplitude 0 keeps the text a vector. A shadow of the blurred kind counts whatever its amplitude.
bool text_needs_raster(CText const& t) {
  return (t.GetBlurMethod() != kBlurNone && t.GetBlurAmplitude() > 0) ||
         t.GetShadowMethod() == kShadowBlurred ||
         (t.GetShadowBlurMethod() != kBlurNone && t.GetShadowBlurAmplitude() > 0);
}

// A plain image layer cut out by a bezier path can go out as that path over its pixels.
bool is_plain_path_layer(cruiser* item) {
  auto* l = dynamic_cast<layer*>(item);
  if (!l || l->opacity != 65535 || l->composite_method != 0 || l->feather_amount != 0) return false;
  for (queue* q = l->friskets.next; q != &l->friskets; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    // One rendered path with points is enough; other paths of the layer do not change the answer.
    if ((f->flags & kFrisketRendered) && f->points) return true;
  }
  return false;
}
}  // namespace

void resume_mem_with_mainbuf() { RIP_memory_prep((unsigned long long)RIP_GetDesiredFreeMem()); }

bool cruiser_has_transparency(cruiser* item) {
  if (item->is_hidden()) return true;
  switch (item->kind) {
    case kCruiserGroup:
      return false;
    case kCruiserShape: {
      auto* s = static_cast<shape*>(item);
      short method = s->fill_method();
      // This test comes before the filled flag is looked at, so such a method makes even an
      // unfilled shape count as transparent.
      if (method != 0 && method != 8) return true;
      // An opacity matters only for a part that is switched on: a stroke opacity of 30000 on a
      // shape without a stroke leaves it opaque.
      return (s->filled() && s->fill_opacity < 65535) || (s->stroked() && s->stroke_opacity < 65535);
    }
    case kCruiserText: {
      CText const& t = static_cast<text_cruiser*>(item)->text;
      return t.GetOpacity() < 1.0f || (t.GetShadowMethod() != 0 && t.GetShadowOpacity() < 1.0f);
    }
    default: {
      auto* l = dynamic_cast<layer*>(item);
      if (!l) return item->view_mask;
      return l->item_mask || l->background_mask || l->opacity < 65535 || l->composite_method != 0 ||
             l->view_mask;
    }
  }
}

// Returns how many items stay unmarked, not how many were marked. With an image layer without a
// path on top, an opaque shape overlapping it and a group below, the first two are marked and the
// result is 1.
short mark_cruisers_needing_rasterization(picture* p, bool release) {
  if (!p) return 0;
  CruiserIterator it(&p->members, false, false);
  for (cruiser* c = it.prev_item(); c; c = it.prev_item()) set_mark(c, false);

  short count = 0;
  std::vector<cruiser*> above;  // the items decided so far, all above the current one
  it.Start(&p->members, false, false);
  for (cruiser* x = it.prev_item(); x; x = it.prev_item()) {
    if (is_vector(x)) {
      if (x->is_hidden()) {
        set_mark(x, false);
        ++count;
      } else {
        if (release && x->kind == kCruiserShape) detach_rasters(static_cast<shape*>(x));
        bool covered = false;
        for (cruiser* a : above) {
          if (!sect_rect(a->bounds, x->bounds, nullptr)) continue;
          // An image layer covers whatever its own mark says, and a marked vector item will be
          // pixels too, so marks spread downwards. If shape A lies under an image and shape B
          // under A, B is marked even where it does not touch the image itself. This relies on
          // each item above having been decided already.
          if (a->kind == kCruiserImageLayer || (is_vector(a) && marked(a))) {
            covered = true;
            break;
          }
        }
        bool mark = cruiser_has_transparency(x) ||
                    (x->kind == kCruiserText && text_needs_raster(static_cast<text_cruiser*>(x)->text)) ||
                    covered;
        set_mark(x, mark);
        if (!mark) ++count;
      }
    } else if (x->kind == kCruiserImageLayer) {
      bool plain = is_plain_path_layer(x);
      set_mark(x, !plain);
      if (plain) ++count;
    } else {
      set_mark(x, false);
      ++count;
    }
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
    if (c->kind != kCruiserShape) continue;
    auto* s = static_cast<shape*>(c);
    resume_mem_with_mainbuf();
    if (marked_only && !marked(s)) continue;
    if (s->is_hidden() && !include_hidden) continue;
    // A shape with neither a fill nor a stroke of some width has nothing to rasterise, so it is
    // passed over without counting as a failure.
    if (!s->filled() && !(s->stroked() && s->stroke_width > 0)) continue;
    if (s->point_count == 1) continue;
    layer* fill = nullptr;
    layer* stroke = nullptr;
    // One of the two rasters may exist when the call fails, so both are disposed of. The earlier
    // rasters go as well, which leaves the shape with none instead of outdated ones. The alert
    // appears once per call, and the remaining shapes are still tried.
    if (!rasterize_shape_into_floaters(s, &fill, &stroke)) {
      dispose_cruiser(fill);
      dispose_cruiser(stroke);
      detach_rasters(s);
      if (!alerted) host_stop_alert(kAlertOutOfMemory);
      alerted = true;
      continue;
    }
    detach_rasters(s);  // rasters of an earlier pass (a hidden shape keeps them)
    s->fill_raster = fill;
    s->stroke_raster = stroke;
    ++count;
    // Without marked_only no marking pass is required beforehand, so the mark is set here to show
    // that the shape now goes out as pixels.
    if (!marked_only) set_mark(s, true);
  }
  return count;
}

short rasterize_needed_shapes_temporary(picture* p) { return rasterize_shape_list(p, true, false); }
short rasterize_all_shapes_temporary(picture* p, bool include_hidden) {
  return rasterize_shape_list(p, false, include_hidden);
}
// Releasing runs through the marking pass, so it also recomputes the marks, and the result counts
// unmarked items rather than freed rasters. Hidden shapes keep theirs.
short release_all_shapes_temporary(picture* p) { return mark_cruisers_needing_rasterization(p, true); }

void convert_text_to_shapes_temporary(text_cruiser* text, cruiser_group* into) {
  if (!text || !into) return;
  canvas* doc = canvas::main_buffer;
  // Only the frame opened here is taken off again, whatever the text code records meanwhile.
  undo_stack_entry* ours = init_operations_undo(kMenuTextConvertText) && doc ? doc->undo_frame : nullptr;
  text->text.GenerateShapes(doc, into);
  // Disposing of the frame does not undo anything: the generated shapes stay in the group. The
  // pointer is null when no frame could be opened.
  dispose_undo_stack_entry(ours);
}
