/*
 * Places, draws and picks the colour labels over a document's window. Every operation goes through
 * the same two steps: the label's points are mapped into the window, then the text box is worked
 * out from them and the measured text width, so what is drawn, invalidated and clicked agrees. One
 * walk, each_label, visits the document's labels and then those of its image layers, and drawing,
 * measuring and picking differ only in the function they pass to it. The selection and the display
 * switch are kept in one state shared by all windows.
 */
#include "docwindow/view/AnnotationView.h"

#include <cairo.h>

#include <algorithm>

#include "colour/ColourAnnotations.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr double kLabelSize = 9;

void select_label_font(cairo_t* cr) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kLabelSize);
}

bool is_image_layer(const cruiser* item) { return item && kind_of(item).real_picture; }

// Calls f(owner, annotation) for the labels of `pic`, then for those of its image layers.
template <typename F>
bool each_label(picture* pic, F&& f) {
  // The lists are rings whose head is not a label itself: the walk ends on coming back to the
  // head, and a null link counts as an empty list. `f` returns true to stop. It must not free the
  // label it is given, as the link to the next is read afterwards.
  const auto walk = [&f](picture* owner) {
    for (queue* q = owner->annotations.next; q && q != &owner->annotations; q = q->next)
      if (f(owner, *static_cast<annotation_record*>(q))) return true;
    return false;
  };
  // Two cases share this return: without a picture the answer is false, and when a label of the
  // document stopped the walk it is true.
  if (!pic || walk(pic)) return pic != nullptr;
  for (queue* q = pic->members.next; q && q != &pic->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!is_image_layer(item)) continue;
    if (auto* l = dynamic_cast<picture*>(item); l && walk(l)) return true;
  }
  return false;
}

Rect united(const Rect& a, const Rect& b) {
  // An empty `a` gives way to `b`. Otherwise a total that starts as 0, 0, 0, 0 would always
  // stretch to the window's corner. `b` is not tested, so callers pass one that is not empty.
  if (a.bottom <= a.top || a.right <= a.left) return b;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

}  // namespace

AnnotationViewState& annotation_view_state() {
  static AnnotationViewState s;
  return s;
}

short annotation_text_width(const char* text) {
  // Cairo needs a context to measure text, so a surface of one pixel serves. The font is set by
  // the same function as for drawing, which keeps the box as wide as its text.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  select_label_font(cr);
  cairo_text_extents_t e{};
  cairo_text_extents(cr, text ? text : "", &e);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  // Rounds to the nearest pixel: an advance of 40.6 gives 41, and a null text gives 0.
  return short(e.x_advance + 0.5);
}

void compute_annotation_src_dest(const annotation_record& a, const TsryEditArea& area, const picture* pic,
                                 Point* src, Point* dest) {
  short dh = 0, dv = 0;
  // A layer's points count from its own corner. With bounds.left at 100, a point at h 20 lies at
  // 120 in the document, and only then is it mapped to the window. The document's own labels need
  // no shift.
  if (pic && pic != area.GetCanvas()) dh = pic->bounds.left, dv = pic->bounds.top;
  const auto to_window = [&](Point p) {
    return Point(area.picture_point_to_window_point(DocPoint(p.h + dh, p.v + dv)));
  };
  if (src) *src = to_window(a.src);
  if (dest) *dest = to_window(a.dest);
}

Rect annotation_rect(const TsryEditArea& area, const picture* pic, const annotation_record& a) {
  Point s{}, d{};
  compute_annotation_src_dest(a, area, pic, &s, &d);
  const Rect box = compute_annotation_text_rect(s, d, annotation_text_width(a.text));
  // The extra 1 makes the far edges exclusive and keeps a level or upright line from being empty:
  // points at v 20 and 5 give top 5 and bottom 21, and the margin below makes that 4 and 22.
  const Rect line{std::min(s.v, d.v), std::min(s.h, d.h), short(std::max(s.v, d.v) + 1),
                  short(std::max(s.h, d.h) + 1)};
  Rect r = united(box, line);
  return Rect{short(r.top - 1), short(r.left - 1), short(r.bottom + 1), short(r.right + 1)};
}

Rect total_annotation_rect(const TsryEditArea& area, const picture* pic) {
  Rect total{0, 0, 0, 0};
  const Rect view = area.GetContentRect();
  // The cast only satisfies the walk's signature; the function passed changes neither picture nor
  // label. It returns false each time, so all labels are counted.
  each_label(const_cast<picture*>(pic), [&](picture* owner, annotation_record& a) {
    Rect r = annotation_rect(area, owner, a);
    // Cut to the window's content before joining, so labels scrolled out of view do not enlarge
    // the total.
    r = Rect{std::max(r.top, view.top), std::max(r.left, view.left), std::min(r.bottom, view.bottom),
             std::min(r.right, view.right)};
    if (r.top < r.bottom && r.left < r.right) total = united(total, r);
    return false;
  });
  return total;
}

void draw_annotations(TsryEditArea& area, picture* pic) {
  platform::Window* window = area.GetWindow();
  if (!window || !pic || pic != area.GetCanvas()) return;
  Rect clip{};
  clip_image_area(area, &clip);
  const platform::Point origin = platform::contentOrigin(*window);
  {
    platform::CairoContext context(window->surface());
    cairo_t* cr = context;
    // The surface covers the whole window, frame included, while label points count from the
    // content's corner.
    cairo_translate(cr, origin.x, origin.y);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    select_label_font(cr);
    const AnnotationViewState& state = annotation_view_state();
    each_label(pic, [&](picture* owner, annotation_record& a) {
      Point s{}, d{};
      compute_annotation_src_dest(a, area, owner, &s, &d);
      cairo_set_source_rgb(cr, 0, 0, 0);
      // The half pixel puts the line through pixel centres, so a width of 1 covers exactly one row
      // or column.
      cairo_move_to(cr, s.h + 0.5, s.v + 0.5);
      cairo_line_to(cr, d.h + 0.5, d.v + 0.5);
      cairo_stroke(cr);
      const Rect box = compute_annotation_text_rect(s, d, annotation_text_width(a.text));
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Cairo places text by its baseline, here 9 pixels below the top of the box.
      cairo_move_to(cr, box.left + 2, box.top + 9);
      cairo_show_text(cr, a.text);
      if (&a == state.selected) {
        cairo_save(cr);
        // White under the difference operator inverts what lies beneath, giving white text on
        // black. The save and restore around it bring back the normal operator for the next label.
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_fill(cr);
        cairo_restore(cr);
      }
      return false;
    });
  }
  // Done after the block, when the context that drew on the surface is gone.
  window->surface().markDirty();
}

annotation_record* pick_annotation(const TsryEditArea& area, picture* pic, Point where, picture** owner) {
  annotation_record* found = nullptr;
  each_label(pic, [&](picture* o, annotation_record& a) {
    Point s{}, d{};
    compute_annotation_src_dest(a, area, o, &s, &d);
    const Rect box = compute_annotation_text_rect(s, d, annotation_text_width(a.text));
    // The right and bottom edges lie outside the box. The leader line does not count as a hit, and
    // `owner` is written only when a label is found.
    if (where.v < box.top || where.v >= box.bottom || where.h < box.left || where.h >= box.right)
      return false;
    found = &a;
    if (owner) *owner = o;
    return true;
  });
  return found;
}

void inval_annotation(const TsryEditArea& area, const picture* pic, const annotation_record& a) {
  area.InvalidateWindow(annotation_rect(area, pic, a));
}

void back_annotate(const TsryEditArea& area, const picture* pic, annotation_record& a, std::uint32_t colour) {
  // Needed before the renaming as well as after it: the box's width follows the text, so a shorter
  // name would leave the end of the old box on screen.
  inval_annotation(area, pic, a);
  name_annotation(a, colour);
  inval_annotation(area, pic, a);
}

void toggle_display_annotations() {
  AnnotationViewState& s = annotation_view_state();
  s.display = !s.display;
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) area->Invalidate();
}
