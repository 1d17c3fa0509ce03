/*
 * Moves attribute values between one process-wide set of working values, the selected shapes and
 * undo records. The scan fills the working values from the shapes, and the setters write them
 * back, usually through for_each_selected_shape_item. A setter takes no value argument, so the
 * working value must be in place before the walk starts. shape_attr_undo_proc has to run before
 * any setter, because its record takes whatever the shape holds at that moment. Setters change
 * fields only, so a new stroke width needs shape_inval_bounds_proc afterwards.
 */
#include "shapes/ShapeAttributes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "shapes/ShapeBounds.h"

namespace {

// One byte of the record's name holds the length, so this is the longest name that fits without
// long_name.
constexpr std::size_t kUndoNameBytes = sizeof(undo_shape_attr::name) - 1;

// Calls fn on the item itself when it is a shape, or on the shapes at any depth below a group;
// null and other kinds are ignored. A shape's own sub-shapes are not visited.
template <typename Fn>
void EachShape(cruiser* item, Fn const& fn) {
  if (!item) return;
  if (kind_of(item).shape_item) {
    fn(*static_cast<shape*>(item));
    return;
  }
  if (!kind_of(item).group) return;
  auto* g = as_group(item);
  // The next link is read after the callback returns, so fn must not unlink or free the member it
  // is given.
  for (queue* q = g->members.next; q != &g->members; q = q->next) EachShape(static_cast<cruiser*>(q), fn);
}

void SetFlag(shape& s, std::uint32_t bit, bool on) {
  if (on) s.flags |= bit;
  else s.flags &= ~bit;
}

std::string NameOf(unsigned char const* p) { return std::string(reinterpret_cast<char const*>(p + 1), p[0]); }

// Writes a length-prefixed copy. out needs room + 1 bytes, and room must not exceed 255 because
// the length goes into one byte.
void ToPascal(std::string const& text, unsigned char* out, std::size_t room) {
  // A cut that lands on a UTF-8 continuation byte moves back to the start of that character: with
  // room 4 and a three-byte character at bytes 3 to 5, n goes from 4 to 3.
  std::size_t n = std::min(text.size(), room);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

// A selected item is handed over whole and not searched further, so a selected member of a
// selected group causes no second call. The result counts shapes, not calls: a selected group of
// three shapes gives one call and adds 3.
int CountSelected(queue* list, void (*proc)(cruiser*)) {
  int shapes = 0;
  for (queue* q = list->next; q != list; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->selected) {
      proc(item);
      EachShape(item, [&](shape&) { ++shapes; });
    } else if (is_container(item)) {
      shapes += CountSelected(&as_group(item)->members, proc);
    }
  }
  return shapes;
}

}  // namespace

shape_working_values& shape_working() {
  static shape_working_values values;
  return values;
}

void begin_shape_scan() { shape_working().shape_scan_first = true; }

void set_has_fill_proc(cruiser* item) {
  EachShape(item, [](shape& s) { SetFlag(s, kCruiserFilled, shape_working().sn_has_fill != 0); });
}
void set_has_stroke_proc(cruiser* item) {
  EachShape(item, [](shape& s) { SetFlag(s, kCruiserStroked, shape_working().sn_has_stroke != 0); });
}
void set_even_odd_fill_proc(cruiser* item) {
  EachShape(item, [](shape& s) { SetFlag(s, kShapeEvenOdd, shape_working().sn_even_odd_fill != 0); });
}
void set_cap_proc(cruiser* item) {
  EachShape(item, [](shape& s) {
    // The cap sits in the low four bits and the join in the high four, so each of the two setters
    // must keep the other's half: 0x21 with sn_cap 0 becomes 0x20, and with sn_join 1 becomes
    // 0x11.
    s.cap_join = std::uint8_t((s.cap_join & 0xF0) | (shape_working().sn_cap & 0xF));
  });
}
void set_join_proc(cruiser* item) {
  EachShape(item, [](shape& s) {
    s.cap_join = std::uint8_t((s.cap_join & 0x0F) | (shape_working().sn_join & 0xF) << 4);
  });
}
void set_fill_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.fill_color = shape_working().sn_fill; });
}
void set_stroke_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.stroke_color = shape_working().sn_stroke; });
}
void set_fill_opacity_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.fill_opacity = shape_working().sn_fill_opacity; });
}
void set_stroke_opacity_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.stroke_opacity = shape_working().sn_stroke_opacity; });
}
void set_stroke_width_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.stroke_width = shape_working().sn_stroke_width; });
}
void set_miter_limit_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.miter_limit = shape_working().sn_miter_limit; });
}
void set_flatness_proc(cruiser* item) {
  EachShape(item, [](shape& s) {
    // The shape stores whole units, so the 16.16 value is rounded to the nearest: 1.5 (0x18000)
    // gives 2. The sum is 64-bit so that adding the half cannot overflow, and negative values end
    // at 0.
    std::int64_t const rounded = (std::int64_t(shape_working().sn_flatness) + 0x8000) >> 16;
    s.flatness = std::uint16_t(std::clamp<std::int64_t>(rounded, 0, 0xFFFF));
  });
}
void set_name_proc(cruiser* item) {
  EachShape(item, [](shape& s) { s.name.FromCPtr(NameOf(shape_working().sn_name).c_str()); });
}

void shape_inval_proc(cruiser* item) {
  EachShape(item, [](shape& s) { host_inval_floating_selection(canvas::main_buffer, &s); });
}
void shape_inval_bounds_proc(cruiser* item) {
  EachShape(item, [](shape& s) {
    recompute_shape_bounds(&s);
    host_inval_floating_selection(canvas::main_buffer, &s);
  });
}
void save_shape_attr_undo(canvas* doc, shape* s) {
  undo_stack_entry* frame = top_undo_frame(doc);
  if (!frame) return;
  auto* r = new (std::nothrow) undo_shape_attr;
  if (!r) return;
  // The shape must be set first: save_shape_attributes reads through it and leaves the record
  // unfilled when it is null.
  r->shape = s;
  save_shape_attributes(r);
  insqueue(frame->shape_attr_swaps.prev, r);
}
void shape_attr_undo_proc(cruiser* item) {
  EachShape(item, [](shape& s) { save_shape_attr_undo(canvas::main_buffer, &s); });
}

void shape_common_features_scan(cruiser* item) {
  EachShape(item, [](shape& s) {
    shape_working_values& w = shape_working();
    std::uint8_t const has_fill = s.filled() ? 1 : 0, has_stroke = s.stroked() ? 1 : 0,
                       even_odd = s.even_odd() ? 1 : 0;
    auto const cap = std::uint16_t(s.line_cap()), join = std::uint16_t(s.line_join());
    // Brought to 16.16 so that it can be compared with sn_flatness.
    std::int32_t const flatness = std::int32_t(s.flatness) << 16;
    std::string const name = s.name.ToUTF8();
    if (w.shape_scan_first) {
      w.sn_fill = s.fill_color;
      w.sn_stroke = s.stroke_color;
      w.sn_has_fill = has_fill;
      w.sn_has_stroke = has_stroke;
      w.sn_even_odd_fill = even_odd;
      w.sn_cap = cap;
      w.sn_join = join;
      w.sn_fill_opacity = s.fill_opacity;
      w.sn_stroke_opacity = s.stroke_opacity;
      w.sn_stroke_width = s.stroke_width;
      w.sn_miter_limit = s.miter_limit;
      w.sn_flatness = flatness;
      ToPascal(name, w.sn_name, sizeof w.sn_name - 1);
      w.sn_is_single_fill = w.sn_is_single_has_fill = w.sn_is_single_stroke = w.sn_is_single_has_stroke =
          w.sn_is_single_cap = w.sn_is_single_join = w.sn_is_single_even_odd_fill =
              w.sn_is_single_fill_opacity = w.sn_is_single_stroke_opacity = w.sn_is_single_stroke_width =
                  w.sn_is_single_miter_limit = w.sn_is_single_flatness = w.sn_is_single_name = true;
      w.shape_scan_first = false;
      return;
    }
    // Within a scan a mark can only go from true to false, and the values stay those of the first
    // shape: stroke widths 2, 3, 2 leave sn_stroke_width at 2 with its mark cleared.
    w.sn_is_single_fill &= w.sn_fill == s.fill_color;
    w.sn_is_single_stroke &= w.sn_stroke == s.stroke_color;
    w.sn_is_single_has_fill &= w.sn_has_fill == has_fill;
    w.sn_is_single_has_stroke &= w.sn_has_stroke == has_stroke;
    w.sn_is_single_even_odd_fill &= w.sn_even_odd_fill == even_odd;
    w.sn_is_single_cap &= w.sn_cap == cap;
    w.sn_is_single_join &= w.sn_join == join;
    w.sn_is_single_fill_opacity &= w.sn_fill_opacity == s.fill_opacity;
    w.sn_is_single_stroke_opacity &= w.sn_stroke_opacity == s.stroke_opacity;
    w.sn_is_single_stroke_width &= w.sn_stroke_width == s.stroke_width;
    w.sn_is_single_miter_limit &= w.sn_miter_limit == s.miter_limit;
    w.sn_is_single_flatness &= w.sn_flatness == flatness;
    w.sn_is_single_name &= NameOf(w.sn_name) == name;
  });
}

int for_each_selected_shape_item(canvas* doc, void (*proc)(cruiser* item)) {
  if (!doc || !proc) return 0;
  return CountSelected(&doc->members, proc);
}

void save_shape_attributes(undo_shape_attr* r) {
  if (!r || !r->shape || !kind_of(r->shape).shape_item) return;
  auto const* s = static_cast<shape const*>(r->shape);
  r->first_word = std::int32_t(s->flags & ~kShapePointsLocked);
  std::string const name = s->name.ToUTF8();
  ToPascal(name, r->name, kUndoNameBytes);
  // The full text is kept only when the short field had to cut it; an empty long_name tells
  // swap_shape_attributes that the short field is complete.
  r->long_name = name.size() > kUndoNameBytes ? name : std::string();
  r->flags[0] = s->cap_join;
  r->flags[1] = s->reserved_attr;
  r->words[0] = std::int32_t(s->fill_color);
  r->words[1] = std::int32_t(s->stroke_color);
  r->words[2] = s->stroke_width;
  r->words[3] = s->miter_limit;
  r->values[0] = s->flatness;
  r->values[1] = s->fill_opacity;
  r->values[2] = s->stroke_opacity;
}

// Exchanges the record with the shape, so a second call on the same record brings back the state
// before the first. The slots of flags, words and values must match those in
// save_shape_attributes.
void swap_shape_attributes(undo_shape_attr* r) {
  if (!r || !r->shape || !kind_of(r->shape).shape_item) return;
  auto* s = static_cast<shape*>(r->shape);
  // The live state is captured before the first field is overwritten, since it becomes the
  // record's new content.
  undo_shape_attr now;
  now.shape = s;
  save_shape_attributes(&now);
  // The point lock is the live shape's, never the record's.
  s->flags = (std::uint32_t(r->first_word) & ~kShapePointsLocked) | (s->flags & kShapePointsLocked);
  std::string const name = r->long_name.empty() ? NameOf(r->name) : r->long_name;
  s->name.FromCPtr(name.c_str());
  s->cap_join = r->flags[0];
  s->reserved_attr = r->flags[1];
  s->fill_color = std::uint32_t(r->words[0]);
  s->stroke_color = std::uint32_t(r->words[1]);
  s->stroke_width = r->words[2];
  s->miter_limit = r->words[3];
  s->flatness = r->values[0];
  s->fill_opacity = r->values[1];
  s->stroke_opacity = r->values[2];
  // Copied field by field so that the record keeps its shape pointer and its place in the frame's
  // queue.
  r->first_word = now.first_word;
  std::memcpy(r->name, now.name, sizeof r->name);
  r->long_name = std::move(now.long_name);
  std::memcpy(r->flags, now.flags, sizeof r->flags);
  std::memcpy(r->words, now.words, sizeof r->words);
  std::memcpy(r->values, now.values, sizeof r->values);
}
