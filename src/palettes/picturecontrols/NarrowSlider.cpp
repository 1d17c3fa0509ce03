/*
 * Draws, drags and stores the narrow slider. thumb_rect is the centre of it: it turns `value`, and
 * during a drag `drag_offset`, into the thumb's place, and sets `drag_value` to the nearest
 * position as it goes. hit runs the whole drag in one call, changing `drag_offset`, redrawing and
 * moving the hilite from group to group, and takes over `drag_value` at the end. The object sits
 * in the update table under `category`, so the constructor that reads a record adds it and the
 * destructor takes it out.
 */
#include "palettes/picturecontrols/NarrowSlider.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/PaletteMgr.h"
#include "palettes/RecordFields.h"
#include "palettes/WindowObjects.h"
#include "palettes/UpdateTable.h"
#include "palettes/picturecontrols/PictureControlSupport.h"
#include "palettes/picturecontrols/SoftShadows.h"
#include "palettes/windows/PaletteClicks.h"
#include "platform/windows/Frame.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kShadowPass = 1;
constexpr short kOffscreenPass = 2;
constexpr short kNoSplit = -1;

// `size` counts the header too. Without the test a size below the header's would wrap round to a
// huge unsigned length.
std::size_t record_bytes(std::size_t size) {
  return size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0;
}

}  // namespace

NarrowSliderThumb& narrow_slider_thumb() {
  static NarrowSliderThumb thumb;
  return thumb;
}

narrow_slider_object::narrow_slider_object(const std::uint8_t*& cursor, std::size_t size,
                                           palettes::palette* owner, bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, record_bytes(size));
  // Reading stops at the first field that does not fit. The fields must come in the order packdeep
  // writes them.
  const bool whole = in.read(proc_number) && in.read(value) && in.read(count) && in.read(drag_offset) &&
                     in.read(drag_value) && in.read(drag_hilite_id) && in.read(hilite_base) &&
                     in.read(dragging) && in.read(spare) && read_name(in, tool_tip) &&
                     read_name(in, procedure) && read_name(in, category);
  if (ok) *ok = whole;
  if (!whole) return;
  // The caller's cursor moves only once the whole record has been read; until then `in` does the
  // advancing.
  cursor += kNarrowSliderRecordSize;
  // A stored drag never goes on.
  dragging = 0;
  // Has to wait until `category` is read, since the table files the object under that name.
  update_table_manager(true, category, this);
}

narrow_slider_object::narrow_slider_object(short id_, short type_, std::int32_t flags_,
                                           palettes::palette* owner, palette_state* state_,
                                           const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  Rect shadow;
  get_outside_shadow_rect(&rect, kPaletteShadowOffset, kPaletteShadowOffset, kPaletteShadowSoftness, &shadow);
  merge_rect(shadow, update_rect);
}

narrow_slider_object::~narrow_slider_object() { update_table_manager(false, category, this); }

Rect narrow_slider_object::thumb_rect() {
  const NarrowSliderThumb& thumb = narrow_slider_thumb();
  // Fewer than two positions, or a track no longer than the thumb: it stays at the top and drags
  // change nothing.
  const int step = count >= 2 ? (rect.bottom - rect.top - thumb.height) / (count - 1) : 0;
  int y = 0;
  if (step > 0) {
    // A stored value off the track draws at its nearest end.
    y = step * std::clamp<int>(value, 0, count - 1);
    if (dragging) {
      // Held on the track, so the rounding below stays within 0 to count - 1.
      y = std::clamp(y + drag_offset, 0, (count - 1) * step);
      // Adding half a step rounds to the nearest position. With steps of 20, value 1 and an offset
      // of 13, y is 33 and (10 + 33) / 20 gives position 2.
      drag_value = short((step / 2 + y) / step);
    }
  } else if (dragging) {
    drag_value = value;
  }
  return Rect{short(rect.top + y), rect.left, short(rect.top + y + thumb.height),
              short(rect.left + thumb.width)};
}

bool narrow_slider_object::draw(char** offscreen, const Rect* area, short pass) {
  if (pass != kShadowPass && pass != kOffscreenPass) return false;
  if (!area || !offscreen) return true;
  const Rect thumb = thumb_rect();
  if (pass == kOffscreenPass) {
    if (rects_overlap(thumb, *area))
      copy_pic_into_offscreen(offscreen, *area, narrow_slider_thumb().picture, thumb, PicCopy::ThroughMask);
  } else if (!dragging) {
    render_outside_shadow(&thumb, kPaletteShadowOffset, kPaletteShadowOffset, kPaletteShadowSoftness,
                          kPaletteShadowStrength, offscreen, area, false);
  }
  return true;
}

bool narrow_slider_object::hit(const platform::Event& event) {
  deactivate_obj_with_focus();
  dragging = 0;
  Rect grab = thumb_rect();
  grab.top -= kThumbGrabMargin;
  grab.left -= kThumbGrabMargin;
  grab.bottom += kThumbGrabMargin;
  grab.right += kThumbGrabMargin;
  const int h = event.where.x, v = event.where.y;
  // Right and bottom edges are outside. A press beyond the margin leaves the hilites as they were
  // and is answered false.
  if (h < grab.left || h >= grab.right || v < grab.top || v >= grab.bottom) return false;

  // The x of the thumb's centre, handed to update_hilite for the position labels; the group lit
  // for the whole drag gets kNoSplit.
  const short split = short(rect.left + narrow_slider_thumb().width / 2);
  update_hilite(state, drag_hilite_id, kNoSplit, true, true);
  update_hilite(state, short(value + hilite_base), split, true, true);
  dragging = 1;
  drag_offset = 0;
  thumb_rect();  // the drag starts on the current position
  redraw_now(*this, update_rect);
  // The position whose label is lit now, so that exactly that one is put out when the thumb moves
  // on.
  short last = value;

  auto follow = [&](platform::Point at, const platform::Point& start) {
    // Measured from the press and not from the previous point, so rounding errors cannot pile up.
    const short offset = short(at.y - start.y);
    if (offset == drag_offset) return;
    drag_offset = offset;
    thumb_rect();
    redraw_now(*this, rect);
    // The thumb follows each pixel, but the labels change only when the nearest position does.
    if (drag_value == last) return;
    update_hilite(state, short(last + hilite_base), kNoSplit, false, true);
    last = drag_value;
    update_hilite(state, short(last + hilite_base), split, true, true);
  };
  if (platform::Backend* backend = window_object_hooks().backend) {
    const platform::Point start = screen_point(*this, event.where);
    // The release counts as the last place the pointer moved to.
    const platform::Point released =
        platform::trackMouse(*backend, start, [&](platform::Point at) { follow(at, start); });
    follow(released, start);
  }
  // Cleared before the procedure runs and before the last redraw, so both find a slider at rest
  // and the thumb settles on its step.
  dragging = 0;
  if (drag_value != value) {
    // Stored first, so that the procedure sees the new position through GetShort.
    value = drag_value;
    run_control_procedure(procedure, this, event);
  }
  update_hilite(state, drag_hilite_id, kNoSplit, false, true);
  update_hilite(state, short(last + hilite_base), kNoSplit, false, true);
  redraw_now(*this, update_rect);
  return true;
}

void narrow_slider_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  // Seven shorts, two bytes and three 64-byte names: 14 + 2 + 192 = 208, the size packsizedeep
  // answers.
  for (short v : {proc_number, value, count, drag_offset, drag_value, drag_hilite_id, hilite_base})
    out.write(v);
  out.write(dragging);
  out.write(spare);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

void narrow_slider_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void narrow_slider_object::SetShort(short v, bool now) {
  // An unchanged value costs no redraw. The procedure is not run from here; that belongs to a drag
  // by the user.
  if (v == value) return;
  value = v;
  Update(now);
}

}  // namespace palettes
