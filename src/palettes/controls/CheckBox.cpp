/*
 * Draws a check box with its label, tracks presses on it and reads and writes its stored record. A
 * completed press flips `check_value`, redraws and then runs the named procedure, whereas a value
 * set through `SetBool` redraws without running it. The constructors that take texts or a record
 * enter the object in the update table under its category, and `AddRemoveUpdateTable` enters or
 * removes it later. The record constructor and `packdeep` must keep the same field order.
 */
#include "palettes/controls/CheckBox.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/RecordFields.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kLabelGap = 4;
constexpr std::int32_t kBuilt = 0x10000;
constexpr std::uint32_t kTick = 0x202020, kInactiveTick = 0xA8A8A8;

// Centres the box vertically at the left edge of `r`. For a top of 10 and a bottom of 30, (20 -
// 13) / 2 gives 3, so the box runs from 13 to 26.
Rect box_of(const Rect& r) {
  const short top = short(r.top + (r.bottom - r.top - kCheckBoxSize) / 2);
  return Rect{top, r.left, short(top + kCheckBoxSize), short(r.left + kCheckBoxSize)};
}

}  // namespace

check_box_object::check_box_object(short id_, std::int32_t flags_, palettes::palette* owner,
                                   palette_state* state_, const Rect& r, const char* label,
                                   const char* category_, const char* procedure_, const char* tool_tip_)
    : palette_obj(id_, kCheckBoxType, flags_ | kBuilt, owner, state_, &r, nullptr) {
  // `name` holds its length in byte 0, so one byte of the array is lost to the text and a longer
  // label is cut. A null label gives an empty name.
  const std::size_t n = std::min<std::size_t>(label ? std::strlen(label) : 0, sizeof name - 1);
  name[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(name + 1, label, n);
  set_name(category, category_);
  set_name(procedure, procedure_);
  set_name(tool_tip, tool_tip_);
  update_table_manager(true, category, this);
}

check_box_object::check_box_object(const std::uint8_t*& cursor, std::size_t size, bool* ok)
    : palette_obj(cursor, size, ok) {
  if (ok && !*ok) return;
  // `size` counts the header too, so only the remainder may be read; a size below the header
  // leaves zero bytes and the first read fails.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  std::uint8_t bytes[4] = {};
  short read_font = 0, read_style = 0, read_size = 0;
  unsigned char read_tip[64] = {}, read_procedure[64] = {}, read_category[64] = {};
  // Everything is read into locals first, so a short record leaves the members at their defaults
  // and the cursor where it was. The fields add up to 4 + 3 × 2 + 3 × 64 = 202 bytes.
  const bool whole = in.readBytes(bytes, sizeof bytes) && in.read(read_font) && in.read(read_style) &&
                     in.read(read_size) && read_name(in, read_tip) && read_name(in, read_procedure) &&
                     read_name(in, read_category);
  if (ok) *ok = whole;
  if (!whole) return;
  check_value = bytes[0];
  disabled = bytes[1];
  pressed = bytes[2] != 0;
  spare = bytes[3];
  font = read_font;
  font_style = read_style;
  font_size = read_size;
  std::memcpy(tool_tip, read_tip, sizeof tool_tip);
  std::memcpy(procedure, read_procedure, sizeof procedure);
  std::memcpy(category, read_category, sizeof category);
  cursor += kCheckBoxRecordSize;
  // The label reaches past the box's frame: it is redrawn as far as it goes.
  const short reach = short(rect.left + interface_string_width(name) + 15);
  if (reach > update_rect.right) update_rect.right = reach;
  flags |= kBuilt;
  update_table_manager(true, category, this);
}

check_box_object::check_box_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                                   palette_state* state_, const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {}

bool check_box_object::draw(char**, const Rect* area, short pass) {
  // Only pass 3 draws; false tells the caller that nothing was drawn.
  if (pass != 3 || (area && !rects_overlap(update_rect, *area)) || !palette || !palette->window) return false;
  const Rect box = box_of(rect);
  {
    // The inner block ends the life of this port before the label is drawn through the current
    // port.
    PalettePort cr(*palette->window);
    // Disabled takes precedence over pressed.
    const short state = disabled ? kThemeStateInactive : pressed ? kThemeStatePressed : kThemeStateActive;
    draw_theme_bevel(cr, box, state, false);
    if (check_value) {
      set_rgb(cr, disabled ? kInactiveTick : kTick);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, box.left + 3, box.top + 6.5);
      cairo_line_to(cr, box.left + 5.5, box.top + 9.5);
      cairo_line_to(cr, box.left + 10, box.top + 3);
      cairo_stroke(cr);
    }
  }
  // The label goes to the current port, which is switched to the palette's window and put back
  // afterwards.
  platform::Window* saved = platform::currentPort();
  platform::setCurrentPort(palette->window);
  DrawQDText(name, Rect{rect.top, short(box.right + kLabelGap), rect.bottom, rect.right}, kThemeLabelFont,
             kJustLeft, disabled != 0);
  platform::setCurrentPort(saved);
  return true;
}

bool check_box_object::hit(const platform::Event& event) {
  if (disabled) return false;
  deactivate_obj_with_focus();
  platform::Point start = event.where;
  if (palette && palette->window) {
    // `track_press` gets the start in global coordinates: with the content at (100, 50), a press
    // at (5, 8) becomes (105, 58).
    const platform::Rect content = platform::contentRect(*palette->window);
    start = platform::Point{content.x + event.where.x, content.y + event.where.y};
  }
  if (!track_press(*this, pressed, start)) return false;
  pressed = false;
  // The value changes before the redraw and the procedure, so both see the new state.
  check_value = check_value ? 0 : 1;
  Update(true);
  if (auto run = window_object_hooks().run_procedure) run(procedure, this, 0, short(event.modifiers));
  return true;
}

void check_box_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(check_value);
  out.write(disabled);
  out.write(std::uint8_t(pressed ? 1 : 0));
  out.write(spare);
  out.write(font);
  out.write(font_style);
  out.write(font_size);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

void check_box_object::IdealResize() {
  const Point size = MeasureQDText(name, kThemeLabelFont);
  // The 20 extra pixels cover the 13-pixel box and the 4-pixel gap, with 3 to spare. An empty
  // label keeps the old width.
  if (size.h > 0) rect.right = short(rect.left + size.h + 20);
  rect.bottom = short(rect.top + 20);
  update_rect = rect;
}

void check_box_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void check_box_object::Enable(bool enable, bool now) {
  disabled = enable ? 0 : 1;
  Update(now);
}

void check_box_object::SetBool(bool value, bool now) {
  // Compares truth, not bytes: a stored value of 5 already counts as true and stays 5, without a
  // redraw.
  if ((check_value != 0) == value) return;
  check_value = value ? 1 : 0;
  Update(now);
}

}  // namespace palettes
