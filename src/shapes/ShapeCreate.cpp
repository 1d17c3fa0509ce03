/*
 * Builds new shapes and keeps the template, shape_defaults, they start from. make_shape copies the
 * template, names the shape, sets its type and flags and lets initialize_shape_data make the
 * bounds, storage and outline, in that order. create_shape adds what a document needs: recording,
 * undo, insertion, selection and redraw. Outlines are stored as n points and a closing copy of the
 * first, so a rectangle or oval has 5 records.
 */
#include "shapes/ShapeCreate.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeBounds.h"
#include "picture/model/UndoSave.h"
#include "shapes/MakeShapeToken.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapesState.h"

ShapesState shapes_state;

namespace {

// Rectangle points are corners; the oval's lack that bit, as its curves run smoothly through them.
constexpr uint32_t kRectangleFlags = kSegmentBezier | kCornerPoint;
constexpr uint32_t kOvalFlags = kSegmentBezier;
// The bits make_shape takes from the template even when the caller gives a flag word of its own.
constexpr uint32_t kTemplateBits = kCruiserFilled | kCruiserStroked | kShapeEvenOdd;

void set(int32_t* p, int32_t x, int32_t y) {
  p[0] = x;
  p[1] = y;
}

// A wing of the oval on its bounding box: 36162 / 65536 of the way from the centre line c to the
// edge e, each product truncated toward zero.
int32_t wing_at(int32_t c, int32_t e) {
  // The two weights add up to 65536. With the centre at pixel 100 and the edge at 200, both in
  // 16.16, the sum is 2937400 + 7232400 = 10169800, about pixel 155.18.
  return int32_t(std::trunc(double(c) * 29374.0 / 65536.0) + std::trunc(double(e) * 36162.0 / 65536.0));
}

// The name format of a type: a printf format with one integer.
short name_entry(short type) {
  switch (type) {
    case kShapeRectangle:
      return 2;
    case kShapeOval:
      return 3;
    case kShapeLine:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

bool init_shape_defaults() {
  // A second call keeps the existing template and whatever colours it has been given since.
  if (shape_defaults) return true;
  shape* s = allocate_shape();
  if (!s) return false;
  s->depth = 1;
  s->selected = false;
  // Only the fill bit is set, yet the stroke gets its width, opacity and colour below, so they are
  // ready once a stroke is turned on.
  s->flags = kCruiserFilled;
  s->shape_type = kShapeFreePath;
  s->cap_join = 0x11;  // round cap, round join
  // Widths and limits are 16.16: 3 pixels are stored as 196608.
  s->stroke_width = 3 << 16;
  s->miter_limit = 7 << 16;
  s->flatness = 1;
  s->fill_opacity = s->stroke_opacity = 0xFFFF;
  s->fill_color = s->stroke_color = 0;
  s->fill_on = s->stroke_on = 1;
  shape_defaults = s;
  return true;
}

void term_shape_defaults() {
  dispose_cruiser(shape_defaults);
  // Clearing the pointer lets make_shape and create_shape see that there is no template, and a
  // later init_shape_defaults build a new one.
  shape_defaults = nullptr;
}

shape* allocate_shape() {
  shape* s = new (std::nothrow) shape;
  if (!s) return nullptr;
  // Cleared, not the construction defaults: the creator sets what the shape is to have.
  s->fill_opacity = s->stroke_opacity = 0;
  return s;
}

short allocate_shape_points(shape* s, short n) {
  if (!s) return -1;
  control_points fresh;
  try {
    // The new records are built aside and swapped in, so a failed allocation leaves the old
    // storage in place with point_count 0. The extra record is for the closing copy: n = 4 gives
    // 5.
    fresh.resize(size_t(n < 0 ? 0 : n) + 1);
  } catch (std::bad_alloc const&) {
    s->point_count = 0;
    return -1;
  }
  s->points.swap(fresh);
  s->point_count = n;
  return 0;
}

void make_shape_name(canvas* doc, shape* s, short type) {
  if (!s) return;
  unsigned number = 0;
  // The counter is raised before use, so a document at 6 names its next shape 7; without a
  // document the number is 0. It stays raised if the shape cannot be finished later.
  if (doc) number = ++doc->next_shape_number;
  TKVStringUTF8 format;
  GetIndexString(format, kShapeNamesList, name_entry(type));
  // The format comes from the string table: only its one integer is put in, never its other
  // directives.
  std::string const text = format.ToUTF8();
  std::string name;
  // With number 7, "Shape %d" becomes "Shape 7"; a format without %d gets a space and the number
  // at its end.
  std::size_t const at = text.find("%d");
  if (at == std::string::npos) name = text + " " + std::to_string(number);
  else name = text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
  s->name = TKVStringUTF8(name);
}

// Each side is a bezier segment whose wings lie on its two end corners, which makes it straight.
// The corners run left top, left bottom, right bottom, right top, and the index modulo 4 leads the
// last side back to the first corner.
void bounds_to_rect_shape(int32_t const* b, shape* s) {
  if (!s || s->points.size() < 5) return;
  int32_t const l = b[0], t = b[1], r = b[2], bt = b[3];
  control_point* p = s->points.data();
  for (int i = 0; i < 5; ++i) p[i] = control_point{};
  int32_t const anchors[4][2] = {{l, t}, {l, bt}, {r, bt}, {r, t}};
  for (int i = 0; i < 4; ++i) {
    p[i].flags = kRectangleFlags;
    set(p[i].anchor, anchors[i][0], anchors[i][1]);
    set(p[i].wing1, anchors[i][0], anchors[i][1]);
    set(p[i].wing2, anchors[(i + 1) % 4][0], anchors[(i + 1) % 4][1]);
  }
  // The closing copy lets code that walks the segments read record i + 1 for the last one without
  // wrapping.
  p[4] = p[0];
}

// Four curves, each a quarter of the oval, run from the bottom centre through the right, top and
// left. A point's two wings belong to the curve that leaves it.
void bounds_to_oval_shape(int32_t const* b, shape* s) {
  if (!s || s->points.size() < 5) return;
  int32_t const l = b[0], t = b[1], r = b[2], bt = b[3];
  // The sum is made in 64 bits: two edges near pixel 20000 add up to about 2.6 billion in 16.16,
  // more than an int32_t holds.
  int32_t const cx = int32_t((int64_t(l) + r) / 2), cy = int32_t((int64_t(t) + bt) / 2);
  control_point* p = s->points.data();
  for (int i = 0; i < 5; ++i) p[i] = control_point{};
  set(p[0].anchor, cx, bt);
  set(p[0].wing1, wing_at(cx, r), bt);
  set(p[0].wing2, r, wing_at(cy, bt));
  set(p[1].anchor, r, cy);
  set(p[1].wing1, r, wing_at(cy, t));
  set(p[1].wing2, wing_at(cx, r), t);
  set(p[2].anchor, cx, t);
  set(p[2].wing1, wing_at(cx, l), t);
  set(p[2].wing2, l, wing_at(cy, t));
  set(p[3].anchor, l, cy);
  set(p[3].wing1, l, wing_at(cy, bt));
  set(p[3].wing2, wing_at(cx, l), bt);
  for (int i = 0; i < 4; ++i) p[i].flags = kOvalFlags;
  p[4] = p[0];
}

short initialize_shape_data(shape* s, Rect const* rect, short n, short type) {
  if (!s) return -1;
  int32_t* f = s->fixed_bounds;
  if (rect) {
    // fixed_bounds runs left, top, right, bottom, while a Rect runs top, left, bottom, right, so
    // the fields cannot be copied in sequence.
    f[0] = int32_t(rect->left) << 16;
    f[1] = int32_t(rect->top) << 16;
    f[2] = int32_t(rect->right) << 16;
    f[3] = int32_t(rect->bottom) << 16;
  } else {
    f[0] = f[1] = f[2] = f[3] = 0;
  }
  // Storage comes before the outline, because the outline builders return without drawing when
  // there are fewer than 5 records.
  if (allocate_shape_points(s, n) != 0) return -1;
  if (type == kShapeRectangle) bounds_to_rect_shape(f, s);
  else if (type == kShapeOval) bounds_to_oval_shape(f, s);
  return 0;
}

shape* make_shape(canvas* doc, Rect const* rect, short type, short n, int32_t flags) {
  shape* s = allocate_shape();
  if (!s) return nullptr;
  // The assignment overwrites every copied field, so the name, type and flags have to be set after
  // it.
  if (shape_defaults) *s = *shape_defaults;
  make_shape_name(doc, s, type);
  s->shape_type = uint16_t(type);
  if (flags != -1) s->flags = uint32_t(flags);
  if (shape_defaults) s->flags |= shape_defaults->flags & kTemplateBits;
  if (initialize_shape_data(s, rect, n, type) != 0) {
    dispose_cruiser(s);
    return nullptr;
  }
  return s;
}

shape* create_shape(canvas* doc, Rect const& rect, short type) {
  if (!doc) return nullptr;
  // Other types start with no points and only the one spare record.
  short const n = (type == kShapeRectangle || type == kShapeOval) ? 4 : 0;
  shape* s = make_shape(doc, &rect, type, n, -1);
  if (!s) {
    host_menu_update();
    host_stop_alert(kAlertShapeNotMade);
    return nullptr;
  }
  if (shape_defaults && shape_defaults->filled()) s->fill_color = shape_defaults->fill_color;
  if (shape_defaults && shape_defaults->stroked()) s->stroke_color = shape_defaults->stroke_color;
  // Bounds and orientation are settled before the shape is inserted, so the list, the selection
  // and the redraw see it finished.
  recompute_shape_bounds(s);
  orient_shape(s, 1);
  rec_make_shape(type, rect, 0);
  // The undo step is opened before add_undo_insert records the insertion in it.
  init_operations_undo(kTokenMakeShape);
  insqueue(doc->members.prev, s);
  add_undo_insert(s, doc);
  selection_select_floater(doc, s, false, false, true);
  doc->changed = true;
  host_menu_update();
  host_mask_list_reset();
  host_flo_reset(true);
  Rect area = s->bounds;
  inval_picture_rect(doc, &area);
  host_set_cursor(-1);
  return s;
}
