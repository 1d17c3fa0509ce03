/*
 * Paints a picture through its own mask into a palette's offscreen, with an indicator and a dimmed
 * overlay above it, and passes presses on to procedures looked up by name. A stored record or a
 * given picture fills the object, which owns its three pictures and frees them at the end. Update
 * runs the indicator procedure, requests the repaint and then sets update_rect, the area that draw
 * tests before anything else. The category name ties the object to the update table, so joining
 * and leaving must use the same name.
 */
#include "palettes/controls/Masked24Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ControlProcedures.h"
#include "palettes/ObjectPictures.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/RecordFields.h"
#include "palettes/objects/PackPicture.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/UpdateTable.h"
#include "palettes/PaletteHost.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/pixels/PicConversions.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kComputePass = 2;
constexpr long kDisabledLevel = 0x8000;  // one half in 16.16
constexpr long kOverlayLevel = 0x9999;
constexpr long kFullLevel = 0x10000;

// The copy is the caller's to dispose of. Its size is the header plus four bytes a pixel; a null
// or emptied handle gives null, as does a failed allocation.
char** copy_pic(char** pic) {
  if (!pic || !*pic) return nullptr;
  const long bytes = kPicHeaderBytes + long(pic_rows(pic)) * pic_columns(pic) * 4;
  char** copy = FullNewHandle(bytes);
  if (copy) std::memcpy(*copy, *pic, std::size_t(bytes));
  return copy;
}

void dispose(char**& pic) {
  if (pic) FullDisposeHandle(pic);
  pic = nullptr;
}

// A picture wholly outside its shape.
char** blank_pic(const Rect& r) {
  char** pic = make_new_pic(short(r.bottom - r.top), short(r.right - r.left));
  if (pic) {
    uint32_t* p = pic_pixels(pic);
    std::fill(p, p + long(pic_rows(pic)) * pic_columns(pic), uint32_t(kOutsideShape) << 24);
  }
  return pic;
}

// Copies the part of `pic` placed at `where` that falls inside `area` into the offscreen (whose
// origin is the area's top left) through the picture's mask, at strength `level` (16.16).
void blit_masked(char** offscreen, const Rect& area, char** pic, const Rect& where, long level) {
  Rect dst = area;
  if (!rects_overlap(where, area)) return;
  intersect_rect(where, dst);
  const short columns = pic_columns(offscreen), rows = pic_rows(offscreen);
  const short width = pic_columns(pic), height = pic_rows(pic);
  uint32_t* out = pic_pixels(offscreen);
  const uint32_t* in = pic_pixels(pic);
  for (short y = dst.top; y < dst.bottom; ++y) {
    const int py = y - where.top, oy = y - area.top;
    // The rectangle may be larger than the picture or reach past the offscreen, so both indexes
    // are checked before they are used.
    if (py < 0 || py >= height || oy < 0 || oy >= rows) continue;
    for (short x = dst.left; x < dst.right; ++x) {
      const int px = x - where.left, ox = x - area.left;
      if (px < 0 || px >= width || ox < 0 || ox >= columns) continue;
      const uint32_t s = in[std::size_t(py) * width + px];
      // The mask is inverted into an opacity and scaled by the level. An unmasked pixel weighs 255
      // at full level, 127 at kDisabledLevel and 152 at kOverlayLevel.
      const long weight = long(255 - (s >> 24)) * level / kFullLevel;  // of 255
      if (weight <= 0) continue;
      uint32_t& d = out[std::size_t(oy) * columns + ox];
      uint32_t blended = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const long a = (s >> shift) & 0xFF, b = (d >> shift) & 0xFF;
        // Adding 127 rounds the division to the nearest value: 255 over 0 at weight 127 gives 127.
        blended |= uint32_t((a * weight + b * (255 - weight) + 127) / 255) << shift;
      }
      // The offscreen keeps its own top byte; just the three colour bytes are blended.
      d = (d & 0xFF000000u) | blended;
    }
  }
}

void move_rect(Rect& r, short dx, short dy) { offset_rect(r, dx, dy); }

}  // namespace

char** make_ring_marker(short side) {
  if (side < 1) return nullptr;
  char** pic = make_new_pic(side, side);
  if (!pic) return nullptr;
  uint32_t* p = pic_pixels(pic);
  const double c = side / 2.0, outer = c, inner = c - 2;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      // The first factor fades the outer edge and the second the inner one, each over one pixel.
      // With side 11, c is 5.5 and inner 3.5: distance 4 is fully covered, 5 is half covered (mask
      // 128), and the centre is not covered at all.
      const double cover = std::clamp(outer - d, 0.0, 1.0) * std::clamp(d - inner + 1, 0.0, 1.0);
      const uint32_t colour = d < c - 1 ? 0xFFFFFF : 0x000000;
      p[y * side + x] = uint32_t(std::lround(255 * (1 - cover))) << 24 | colour;
    }
  return pic;
}

masked_24_bit_object::masked_24_bit_object(const std::uint8_t*& cursor, std::size_t size,
                                           palettes::palette* owner, bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  // A size below the header leaves the reader no bytes, so the reads fail instead of the
  // subtraction wrapping round.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  const bool whole = in.read(picture_id) && in.read(indicator_id) && read_rect(in, overlay_rect) &&
                     in.read(overlay_id) && in.read(proc_number) && in.read(redraw_whole) &&
                     in.read(disabled) && read_name(in, tool_tip) && read_name(in, hit_name) &&
                     read_name(in, category) && read_name(in, indicator_name);
  if (ok) *ok = whole;
  if (!whole) return;
  // The cursor moves past the record only after a complete read, and always by the fixed record
  // size.
  cursor += kMasked24RecordSize;
  if (picture_id != -1) picture = load_object_picture(picture_id);
  if (indicator_id != -1) indicator = load_object_picture(indicator_id);
  if (overlay_id != -1) overlay = load_object_picture(overlay_id);
  update_table_manager(true, category, this);
}

masked_24_bit_object::masked_24_bit_object(short id_, short type_, std::int32_t flags_,
                                           palettes::palette* owner, palette_state* state_, char** pic,
                                           const Rect& r, bool redraw)
    : palette_obj(id_, type_, flags_, owner, state_, &r, nullptr) {
  picture = pic ? copy_pic(pic) : blank_pic(r);
  redraw_whole = redraw ? 1 : 0;
}

masked_24_bit_object::masked_24_bit_object(short id_, short type_, std::int32_t flags_,
                                           palettes::palette* owner, palette_state* state_, ::picture* pic,
                                           bool redraw)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  picture = pic ? buffer_to_pic(pic) : nullptr;
  // A null `pic` raises the alert too, since it leaves no picture either.
  if (!picture) host_stop_alert(kAlertOutOfMemory);
  redraw_whole = redraw ? 1 : 0;
}

masked_24_bit_object::~masked_24_bit_object() {
  // Leaves the table while the category name and the object are still intact.
  update_table_manager(false, category, this);
  dispose(picture);
  dispose(indicator);
  dispose(overlay);
}

void masked_24_bit_object::set_procedures(const char* hit, const char* ind) {
  set_name(hit_name, hit);
  set_name(indicator_name, ind);
}

void masked_24_bit_object::set_category(const char* name) {
  // Leaving comes before the renaming because the table is given the current name; the other way
  // round, the removal would carry the new category.
  update_table_manager(false, category, this);
  set_name(category, name);
  update_table_manager(true, category, this);
}

// The held indicator is freed first, so `pic` must be a different handle. The place `at` enters
// update_rect at the next Update that finds an indicator procedure.
void masked_24_bit_object::set_indicator(char** pic, const Rect& at) {
  dispose(indicator);
  indicator = pic;
  extra_rect = at;
  flags |= kDrawsIndicator;
}

bool masked_24_bit_object::in_shape(Point p) const {
  if (p.h < rect.left || p.h >= rect.right || p.v < rect.top || p.v >= rect.bottom) return false;
  if (!picture) return false;
  const int x = p.h - rect.left, y = p.v - rect.top;
  if (y >= pic_rows(picture) || x >= pic_columns(picture)) return false;
  // Partly masked pixels count as inside: a top byte of 254 is still a hit, 255 is not.
  return (pic_pixels(picture)[std::size_t(y) * pic_columns(picture) + x] >> 24) != kOutsideShape;
}

// Paints from the bottom up: main picture, indicator, overlay. The result is true once the area
// meets update_rect and there is a main picture, even if none of the three rectangles meets the
// area.
bool masked_24_bit_object::draw(char** offscreen, const Rect* area, short pass) {
  if (pass != kComputePass || !area || !offscreen) return false;
  if (!rects_overlap(update_rect, *area)) return false;
  if (!picture) return false;
  if (rects_overlap(rect, *area)) {
    // The background goes into the picture itself, so it has to come before the drawing procedure,
    // which then works on top of it.
    if (flags & kFillsBackground) background_fill(picture, rect.top, rect.left);
    if (redraw_whole)
      if (ObjectProc compute = m24_draw_proc_dispatcher(hit_name)) compute(this);
    blit_masked(offscreen, *area, picture, rect, disabled ? kDisabledLevel : kFullLevel);
  }
  if ((flags & kDrawsIndicator) && indicator && rects_overlap(extra_rect, *area))
    blit_masked(offscreen, *area, indicator, extra_rect, disabled ? kDisabledLevel : kFullLevel);
  // The overlay has one strength, whether or not the object is disabled.
  if (overlay && rects_overlap(overlay_rect, *area))
    blit_masked(offscreen, *area, overlay, overlay_rect, kOverlayLevel);
  return true;
}

bool masked_24_bit_object::hit(const platform::Event& event) {
  if (disabled) return false;
  // The focus is given up before the lookup, so a press does this even when no hit procedure is
  // found.
  deactivate_obj_with_focus();
  ObjectHitProc proc = m24_hit_proc_dispatcher(hit_name);
  if (!proc) return false;
  proc(this, &event);
  return true;
}

bool masked_24_bit_object::HandlesOptionKey(const platform::Event&) {
  return m24_handles_optionkey_dispatcher(hit_name);
}

short masked_24_bit_object::GetCursor(const platform::Event& event) {
  return proc_number >= 0 ? palette_host_category_cursor(proc_number, event) : short(-1);
}

// The fields must keep the order in which the stored constructor reads them and add up to
// kMasked24RecordSize: 18 bytes of numbers and rectangle plus four names of 64 make 274.
void masked_24_bit_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(pack_object_picture(picture, picture_id, name));
  out.write(pack_object_picture(indicator, indicator_id, name));
  write_rect(out, overlay_rect);
  out.write(pack_object_picture(overlay, overlay_id, name));
  out.write(proc_number);
  out.write(redraw_whole);
  out.write(disabled);
  write_name(out, tool_tip);
  write_name(out, hit_name);
  write_name(out, category);
  write_name(out, indicator_name);
}

void masked_24_bit_object::translatedeep(short dx, short dy) { move_rect(overlay_rect, dx, dy); }

void masked_24_bit_object::OnParentResize(short dx, short dy) {
  // It moves, never stretches: its pictures keep their size.
  short h = 0, v = 0;
  // An edge that follows alone takes the whole change, and one whose opposite stays takes half,
  // which keeps the object centred. For dx 10 that is 10 or 5; without kRightFollows it is 0.
  if (flags & kRightFollows) h = (flags & kLeftStays) ? short(dx / 2) : dx;
  if (flags & kBottomFollows) v = (flags & kTopStays) ? short(dy / 2) : dy;
  for (Rect* r : {&rect, &update_rect, &extra_rect, &overlay_rect}) move_rect(*r, h, v);
}

void masked_24_bit_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void masked_24_bit_object::Update(bool now) {
  ObjectProc ind = indicator_proc_dispatcher(indicator_name);
  // Saved before the procedure runs, as that may move extra_rect; the old place must be repainted
  // too or the indicator would leave a trace there.
  const Rect old_extra = extra_rect;
  if (ind) ind(this);
  if (!palette) return;
  // Repaints only while the object's state is the one the palette shows and its card is open.
  if (state_number == palette->state && score_card && !score_card->closed) {
    auto refresh = [&](const Rect& r) {
      if (now) {
        Rect area = r;
        draw_palette(palette, &area, 0);
      } else if (palette->window && palette->window->visible()) {
        // Changes edges into origin and size: left 10 and right 30 become x 10 and width 20.
        platform::invalidateContent(*palette->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
      }
    };
    if (redraw_whole) refresh(rect);
    if (ind) {
      refresh(old_extra);
      refresh(extra_rect);
    }
  }
  // Starts again from rect each time, so the area shrinks back when the indicator returns from
  // outside it.
  update_rect = rect;
  if (ind) merge_rect(extra_rect, update_rect);
}

void masked_24_bit_object::Enable(bool enable, bool now) {
  disabled = enable ? 0 : 1;
  Update(now);
}

}  // namespace palettes
