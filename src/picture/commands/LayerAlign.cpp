/*
 * Aligns the selected items in two walks over the selection: the first joins their bounds into one
 * target rectangle, the second moves each item against it. The visitor hands its callback nothing
 * but the item, so both walks pass their data through module pointers that are set just before the
 * walk and cleared after it. Shapes are measured and moved in 16.16, other items in whole pixels.
 * The same step can arrive from a script through proc_align, which plays it back through
 * align_proc.
 */
#include "picture/commands/LayerAlign.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>

#include "picture/commands/LayerBounds.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Shape.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(AlignHooks, align_hooks)

namespace {

constexpr int32_t kOne = 65536;
constexpr short kAlignMenuText = 172;
constexpr short kRedrawMargin = 3;

// Left, top, right, bottom in 16.16.
struct FixedBounds {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

FixedBounds fixed_of(Rect const& r) {
  return {int32_t(r.left) * kOne, int32_t(r.top) * kOne, int32_t(r.right) * kOne, int32_t(r.bottom) * kOne};
}

// The rectangle an item is aligned by, in whole pixels; false for items that are not moved.
bool pixel_bounds(cruiser* item, Rect* r) {
  LayerKind const& kind = kind_of(item);
  if (kind.own_planes) {
    // A layer with no visible pixel, or no scan buffer, is placed by its stored bounds instead, so
    // it still takes part.
    if (!compute_minimum_picture_bounds(static_cast<picture*>(item), r)) *r = item->bounds;
    return true;
  }
  if (kind.group || kind.plugin_item) {
    *r = item->bounds;
    return true;
  }
  return false;
}

// The first rectangle is copied, not merged: merging with the zeroed b would stretch the union to
// the document's origin.
struct Union {
  bool first = true;
  FixedBounds b;
  void add(FixedBounds const& f) {
    if (first) {
      b = f;
      first = false;
      return;
    }
    b = {std::min(b.left, f.left), std::min(b.top, f.top), std::max(b.right, f.right),
         std::max(b.bottom, f.bottom)};
  }
};

Union* collecting = nullptr;

void add_floater_bounds(cruiser* item) {
  if (kind_of(item).shape_item) {
    // The path bounds, and the wings too: a handle reaching furthest widens the target.
    auto* s = static_cast<shape*>(item);
    if (!s->has_points()) return;
    int32_t const* f = s->fixed_bounds;
    collecting->add({f[0], f[1], f[2], f[3]});
    int32_t w[4];
    if (auto wings = align_hooks().shape_wing_rect; wings && wings(s, w))
      collecting->add({w[0], w[1], w[2], w[3]});
    return;
  }
  Rect r;
  if (pixel_bounds(item, &r)) collecting->add(fixed_of(r));
}

// Rounds outwards, left and top down, right and bottom up, so nothing is cut off: edges at 1.5 and
// 3.25 become 1 and 4.
Rect whole_pixels(FixedBounds const& b) {
  return Rect{short(b.top >> 16), short(b.left >> 16), short((b.bottom + 0xFFFF) >> 16),
              short((b.right + 0xFFFF) >> 16)};
}

// The union of the selected items' bounds; false when none adds any.
bool selected_union(FixedBounds* out) {
  Union u;
  collecting = &u;
  for_all_selected_floaters(add_floater_bounds);
  collecting = nullptr;
  *out = u.b;
  return !u.first;
}

void redraw_around(Rect r) {
  r = {short(r.top - kRedrawMargin), short(r.left - kRedrawMargin), short(r.bottom + kRedrawMargin),
       short(r.right + kRedrawMargin)};
  if (canvas::main_buffer) inval_picture_rect(canvas::main_buffer, &r);
}

// Origin and bounds move together so that the store and its document rectangle stay in step. A
// group takes its members along, at any depth; their queue is circular, so the walk ends back at
// the group's own head.
void move_item(cruiser* item, short dh, short dv) {
  item->origin_h = short(item->origin_h + dh);
  item->origin_v = short(item->origin_v + dv);
  item->bounds = {short(item->bounds.top + dv), short(item->bounds.left + dh),
                  short(item->bounds.bottom + dv), short(item->bounds.right + dh)};
  if (is_container(item)) {
    cruiser_group* g = as_group(item);
    for (queue* q = g->members.next; q != &g->members; q = q->next)
      move_item(static_cast<cruiser*>(q), dh, dv);
  }
}

struct Alignment {
  short h_just, v_just;
  FixedBounds target;
  Rect target_rect;
};
Alignment const* aligning = nullptr;

void align_floater(cruiser* item) {
  Alignment const& a = *aligning;
  if (kind_of(item).shape_item) {
    // Placed by its path bounds, in 16.16 against the whole-pixel target.
    auto* s = static_cast<shape*>(item);
    auto move = undo_hooks().shape_trans_fixed;
    // Tested before the undo record is added, so a shape that cannot be moved leaves none.
    if (!move || !s->has_points()) return;
    int32_t const* f = s->fixed_bounds;
    int32_t const dh = align_offset_for(a.h_just, a.target.left, a.target.right, f[0], f[2]);
    int32_t const dv = align_offset_for(a.v_just, a.target.top, a.target.bottom, f[1], f[3]);
    add_undo_trans_fixed(item, dh, dv);
    move(item, dh, dv);
    return;
  }
  Rect r;
  if (!pixel_bounds(item, &r)) return;
  Rect const& t = a.target_rect;
  short const dh = short(align_offset_for(a.h_just, t.left, t.right, r.left, r.right));
  short const dv = short(align_offset_for(a.v_just, t.top, t.bottom, r.top, r.bottom));
  add_undo_trans(item, dh, dv);
  move_item(item, dh, dv);
  // A moved layer overhangs the document by other amounts, so its tile border is fitted again;
  // layers without planes of their own are passed over inside that call.
  if (!kind_of(item).group) {
    if (auto* l = dynamic_cast<layer*>(item)) normalize_layer_border(l);
  }
}

// Shared by the recorder, which passes a null channel, and the text parser, so both write the
// layout proc_align reads back: h_just, then v_just.
void write_align(session_channel* channel, short h_just, short v_just) {
  token_header const header{kTokenAlign, 0, kAlignTokenLength};
  short const values[2] = {h_just, v_just};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, sizeof values, kValueShorts);
}

}  // namespace

// Works in whichever unit the four edges share, pixels or 16.16. Centring 20..60 in 10..110 gives
// (10 + 110 - 20 - 60) / 2 = 20, so the item ends at 40..80, with 30 free on either side. An
// unknown code, like kAlignUnchanged, gives 0.
int32_t align_offset_for(short code, int32_t target_lo, int32_t target_hi, int32_t lo, int32_t hi) {
  // In 64 bits: shapes far outside the document would overflow the 16.16 sums.
  int64_t offset = 0;
  switch (code) {
    case kAlignLeading:
      offset = int64_t(target_lo) - lo;
      break;
    case kAlignCentre:
      offset = (int64_t(target_lo) + target_hi - lo - hi) / 2;  // C++ division rounds towards zero
      break;
    case kAlignTrailing:
      offset = int64_t(target_hi) - hi;
      break;
    default:
      break;
  }
  return int32_t(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

bool compute_minimum_picture_bounds(picture* l, Rect* r) {
  if (!l || !r || !l->color_db.valid()) return false;
  canvas* doc = canvas::main_buffer;
  if (doc) inval_picture_rect(doc, &l->bounds);
  int const h = l->height, w = l->width;
  std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[size_t(std::max(h, w))]);
  if (!buffer) return false;
  uint32_t* const px = buffer.get();
  IPictureDatabase* d = l->color_db;
  auto has_content = [px](int n) {
    // The top byte is inverse opacity: 255 is fully transparent, so a lower value counts as
    // visible.
    return std::any_of(px, px + n, [](uint32_t p) { return (p >> 24) < 255; });
  };
  int top = 0;
  while (top < h && (d->pb_get(top, 0, w, px), !has_content(w))) ++top;
  // Past this point a visible pixel is known to exist, so the three scans that follow are sure to
  // stop. The columns are read within the rows already found, which shortens them. In a layer 10
  // high with content in rows 3 to 7, top is 3, bottom 8 and rows 5.
  if (top == h) return false;
  int bottom = h;
  while (bottom > top && (d->pb_get(bottom - 1, 0, w, px), !has_content(w))) --bottom;
  int const rows = bottom - top;
  int left = 0;
  while (left < w && (d->pb_get_column(top, left, rows, px), !has_content(rows))) ++left;
  int right = w;
  while (right > left && (d->pb_get_column(top, right - 1, rows, px), !has_content(rows))) --right;
  *r = Rect{short(top + l->origin_v), short(left + l->origin_h), short(bottom + l->origin_v),
            short(right + l->origin_h)};
  return true;
}

void align_proc(short h_just, short v_just) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  FixedBounds target;
  // The target is fixed before anything moves, so the result does not depend on the order in which
  // items are visited.
  bool const any = selected_union(&target);
  Rect const rect = whole_pixels(target);
  Alignment const a{h_just, v_just, fixed_of(rect), rect};
  if (any) redraw_around(rect);
  // The frame is opened and the document marked changed even when no item gave bounds; the zeroed
  // target then goes unused.
  init_operations_undo(kAlignMenuText);
  if (any) {
    aligning = &a;
    for_all_selected_floaters(align_floater);
    aligning = nullptr;
  }
  if (!doc->changed) {
    doc->changed = true;
    host_menu_update();
  }
  FixedBounds after;
  if (selected_union(&after)) redraw_around(whole_pixels(after));
}

void rec_align(short h_just, short v_just) { write_align(nullptr, h_just, v_just); }

bool proc_align(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("align", proc_align);
      register_token(kTokenAlign, proc_align, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      std::int32_t h = 0, v = 0;
      if (!kw_long(text, "h_just", &h, 0, 3) || !kw_long(text, "v_just", &v, 0, 3)) return false;
      if (!assure_eol(text)) return false;
      if (channel) write_align(channel, short(h), short(v));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      short values[2];
      // Read in all three modes, so the stream ends up behind the token's values whatever is done
      // with them.
      if (session_get_bytes(channel, values, sizeof values, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerEditorElement) return true;  // the values are read; there is no list editor
      if (mode == kHandlerPlayBack) {
        align_proc(values[0], values[1]);
        rec_align(values[0], values[1]);
        return true;
      }
      char line[64];
      std::snprintf(line, sizeof line, "align h_just %d v_just %d\n", values[0], values[1]);
      script_output(line);
      return true;
    }
    default:
      return true;
  }
}
