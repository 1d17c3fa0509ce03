/*
 * Writes shapes as PostScript text: a comment with the name, the outline, then the fill and stroke
 * operators. print_shape_layer walks the document and gives each visible shape to print_shape,
 * after turning a text item into a temporary group of shapes. print_shape joins the outlines of a
 * shape and its subshapes into one path and paints that path once. paint_ps_path picks the colour
 * route: grey for a plate, else CMYK through the printing profile, else RGB.
 */
#include "documents/print/ShapesPostScript.h"

#include <cstdint>
#include <string>

#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/print/PageProgram.h"
#include "documents/print/PostScriptText.h"
#include "documents/print/PrintFragments.h"
#include "documents/print/PrintPageState.h"
#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/pixels/TemporaryRasters.h"

namespace {

void send(IPSWriter* writer, std::string const& text) { sendstring(writer, text.c_str()); }

// Shape coordinates and line widths are 16.16 fixed point: 0x18000 is 1.5, and a scale of 2 makes
// it 3.0.
double fixed_to_points(int32_t value, float scale) { return value / 65536.0 * double(scale); }

// For 0xFF8000, a shift of 16 gives 1.0, a shift of 8 gives about 0.502 and a shift of 0 gives 0.
double unit(uint32_t colour, int shift) { return ((colour >> shift) & 0xFF) / 255.0; }

// Bit 0x40 of the item or of any group it lies in leaves it out of the picture, and so of the page.
bool hidden_on_page(CruiserIterator const& walk, cruiser* item) {
  if (item->is_hidden()) return true;
  // Level 0 is not asked for; the groups around the item are looked up from level 1 to the current
  // one, and one hidden group is enough.
  for (int level = 1; level <= walk.current_level(); ++level)
    if (cruiser_group* container = walk.container_at(level); container && container->is_hidden()) return true;
  return false;
}

// setgray takes 1 as white, so the ink is turned round: ink 0 gives 1.0 and ink 255 gives 0. With
// both a fill and a stroke, the fill stands between gsave and grestore, because filling uses up
// the current path and the stroke still needs it. A shape with neither sends nothing.
void paint_grey(IPSWriter* writer, shape* s, short plate, char const* fill_op, int cap, int join,
                double width) {
  uint32_t colours[2] = {s->fill_color & 0xFFFFFF, s->stroke_color & 0xFFFFFF};
  uint8_t ink[2] = {0, 0};
  colorconvertcomponent(colours, ink, 2, plate);
  double const fill = (255 - ink[0]) / 255.0, stroke = (255 - ink[1]) / 255.0;
  if (s->filled() && s->stroked())
    send(writer, format_fragment("  gsave\r    %f setgray %s\r  grestore\r  %f setgray %d %d %f s\r", fill,
                                 fill_op, stroke, cap, join, width));
  else if (s->filled()) send(writer, format_fragment("  %f setgray %s\r", fill, fill_op));
  else if (s->stroked()) send(writer, format_fragment("  %f setgray %d %d %f s\r", stroke, cap, join, width));
}

// Through the CMYK printing profile, which reads the colours as the image rows are given to it
// (a byte ignored, then red, green, blue) and gives four bytes a colour, cyan first. False when
// the profile gives no conversion: the shape is painted in RGB rather than in no ink at all.
bool paint_cmyk(IPSWriter* writer, shape* s, CTessaryCMM& profile, char const* fill_op, int cap, int join,
                double width) {
  uint32_t const colours[2] = {s->fill_color & 0xFFFFFF, s->stroke_color & 0xFFFFFF};
  uint8_t pixels[8] = {};
  profile_order(colours, pixels, 2);
  uint8_t inks[8] = {};
  // This return comes before anything is sent, so the caller can still paint the same path in RGB.
  if (!profile.ConvertRGBtoCMYK(pixels, inks, 2)) return false;
  // Colour 0 is the fill and colour 1 the stroke: ink(1, 3) reads inks[7], the black of the
  // stroke.
  auto const ink = [&](int colour, int n) { return inks[4 * colour + n] / 255.0; };
  if (s->filled() && s->stroked())
    send(writer,
         format_fragment("  gsave\r    %f %f %f %f cmyk %s\r  grestore\r  %f %f %f %f cmyk %d %d %f s\r",
                         ink(0, 0), ink(0, 1), ink(0, 2), ink(0, 3), fill_op, ink(1, 0), ink(1, 1), ink(1, 2),
                         ink(1, 3), cap, join, width));
  else if (s->filled())
    send(writer,
         format_fragment("  %f %f %f %f cmyk %s\r", ink(0, 0), ink(0, 1), ink(0, 2), ink(0, 3), fill_op));
  else if (s->stroked())
    send(writer, format_fragment("  %f %f %f %f cmyk %d %d %f s\r", ink(1, 0), ink(1, 1), ink(1, 2),
                                 ink(1, 3), cap, join, width));
  return true;
}

void paint_rgb(IPSWriter* writer, shape* s, char const* fill_op, int cap, int join, double width) {
  uint32_t const f = s->fill_color, t = s->stroke_color;
  if (s->filled() && s->stroked())
    send(writer, format_fragment("  gsave\r    %f %f %f rgb %s\r  grestore\r  %f %f %f rgb %d %d %f s\r",
                                 unit(f, 16), unit(f, 8), unit(f, 0), fill_op, unit(t, 16), unit(t, 8),
                                 unit(t, 0), cap, join, width));
  else if (s->filled())
    send(writer, format_fragment("  %f %f %f rgb %s\r", unit(f, 16), unit(f, 8), unit(f, 0), fill_op));
  else if (s->stroked())
    send(writer, format_fragment("  %f %f %f rgb %d %d %f s\r", unit(t, 16), unit(t, 8), unit(t, 0), cap,
                                 join, width));
}

}  // namespace

void output_ps_path(IPSWriter* writer, shape* s, float xs, float ys, short, short) {
  if (!s) return;
  // The value from lock_shape is handed back to unlock_shape, so no return may be added between
  // the two.
  bool const locked = lock_shape(s);
  if (s->has_points()) {
    control_points const& p = s->points;
    short const n = s->point_count;
    bool const open = s->is_open_path();
    auto x = [&](int32_t v) { return fixed_to_points(v, xs); };
    auto y = [&](int32_t v) { return fixed_to_points(v, ys); };
    // A curve's operands are written across two steps: this one ends with the two control points
    // of the first curve, and the next step supplies its end anchor and the operator.
    send(writer,
         format_fragment("  %6.4f %6.4f m\r  %6.4f %6.4f %6.4f %6.4f", x(p[0].anchor[0]), y(p[0].anchor[1]),
                         x(p[0].wing1[0]), y(p[0].wing1[1]), x(p[0].wing2[0]), y(p[0].wing2[1])));
    int i = 1;
    // With n = 4, an open path makes three curves and ends at p[3], while a closed one makes four
    // and ends at p[4]. A closed path's points therefore need one entry more than point_count.
    for (; i < n && (!open || i + 1 < n); ++i)
      send(writer,
           format_fragment(" %6.4f %6.4f c\r  %6.4f %6.4f %6.4f %6.4f", x(p[i].anchor[0]), y(p[i].anchor[1]),
                           x(p[i].wing1[0]), y(p[i].wing1[1]), x(p[i].wing2[0]), y(p[i].wing2[1])));
    send(writer, format_fragment(" %6.4f %6.4f c\r", x(p[i].anchor[0]), y(p[i].anchor[1])));
    if (!open) send(writer, "  cp\r");
  }
  unlock_shape(s, locked);
}

void paint_ps_path(IPSWriter* writer, shape* s, short plate) {
  if (!s) return;
  char const* fill_op = s->even_odd() ? "eofill" : "fill";
  // The line width has a scale of its own in the page state, apart from the xs and ys given to the
  // outline.
  double const width = fixed_to_points(s->stroke_width, print_page_state().ps_line_width_scale);
  int const cap = s->line_cap(), join = s->line_join();
  if (plate >= 0) {
    paint_grey(writer, s, plate, fill_op, cap, join, width);
    return;
  }
  CTessaryCMM* profile = separation_hooks().printing_pcp;
  if (!profile || !paint_cmyk(writer, s, *profile, fill_op, cap, join, width))
    paint_rgb(writer, s, fill_op, cap, join, width);
}

void print_shape(IPSWriter* writer, shape* s, float xs, float ys, short xo, short yo, short plate) {
  if (!s) return;
  std::string const name = s->name.ToUTF8();
  if (!name.empty()) send(writer, "% " + ps_comment_text(name) + "\r");
  send(writer, "bs\r");
  output_ps_path(writer, s, xs, ys, xo, yo);
  // The subshapes go into the same path before the one paint call, so the fill rule works across
  // all the outlines and a hole stays open. Colours and line width come from the parent shape
  // alone.
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next)
    output_ps_path(writer, static_cast<shape*>(static_cast<cruiser*>(q)), xs, ys, xo, yo);
  paint_ps_path(writer, s, plate);
  send(writer, "es\r");
}

namespace {

// A member of a group: a shape, or a group walked in its turn; nothing else prints as a path.
void print_member(IPSWriter* writer, cruiser* item, float xs, float ys, short xo, short yo, short plate) {
  if (kind_of(item).shape_item) {
    print_shape(writer, static_cast<shape*>(item), xs, ys, xo, yo, plate);
  } else if (kind_of(item).group) {
    cruiser_group* group = as_group(item);
    for (queue* q = group->members.next; q != &group->members; q = q->next)
      print_member(writer, static_cast<cruiser*>(q), xs, ys, xo, yo, plate);
  }
}

}  // namespace

void print_shape_group(IPSWriter* writer, cruiser_group* group, float xs, float ys, short xo, short yo,
                       short plate) {
  if (group) print_member(writer, group, xs, ys, xo, yo, plate);
}

void print_shape_layer(IPSWriter* writer, canvas* doc, float xs, float ys, short xo, short yo, short plate) {
  if (!doc) return;
  send(writer, "%% begin shape layer\r");
  // The y axis of PostScript runs upward and that of the shapes downward, so the origin moves to
  // the top edge and the scale flips y. The names height and fact must be defined by PostScript
  // sent earlier. The offsets take effect here, which is why the outlines ignore them.
  send(writer, format_fragment("gsave %d %d height fact mul add translate 1 -1 scale\r", xo, yo));
  CruiserIterator walk(&doc->members, false, true);
  for (cruiser* item = walk.next_item(); item; item = walk.next_item()) {
    if (hidden_on_page(walk, item) || (item->flags & kCruiserRasterizeMark)) continue;
    if (kind_of(item).shape_item) {
      print_shape(writer, static_cast<shape*>(item), xs, ys, xo, yo, plate);
    } else if (kind_of(item).text_item) {
      cruiser_group* shapes = make_empty_cruiser_group();
      // A text that gets no group is left out, and the walk goes on with the next item.
      if (!shapes) continue;
      convert_text_to_shapes_temporary(static_cast<text_cruiser*>(item), shapes);
      print_shape_group(writer, shapes, xs, ys, xo, yo, plate);
      // The group is in no document list, so it has to be disposed of here after printing.
      dispose_cruiser(shapes);
    }
  }
  send(writer, "grestore\r%% end shape layer\r");
}
