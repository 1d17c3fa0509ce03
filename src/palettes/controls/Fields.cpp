/*
 * Implements the palettes' edit field: one line of text that may stand for a number, with an
 * optional drop-down slider opened from a strip at its right. Numbers are 16.16 fixed point in a
 * long, so 1.0 is 65536; a report procedure or fixed_text turns them into text, and typed_fixed
 * with the unreport step turns text back. value_source points to the value the field shows, either
 * the program's variable or own_value. Construction runs make_field, then make_drop_down, which
 * sets value_source, and only then shows the value. Arrow keys on a field with a strip change its
 * text alone, while Commit checks the text, runs the field's procedure and shows the value again.
 */
#include "palettes/controls/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Clock.h"
#include "framework/IndexString.h"
#include "framework/NumberLocale.h"
#include "palettes/controls/DropDownSlider.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/PalettesState.h"
#include "palettes/RecordFields.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowViews.h"
#include "raster/math/RectFunctions.h"

namespace palettes {

namespace {

constexpr std::uint32_t kUpArrowMessage = 0x7E1E;
constexpr std::uint32_t kDownArrowMessage = 0x7D1F;
constexpr std::uint32_t kFrameColour = 0x8E8E8E;
constexpr std::uint32_t kDimmedFrameColour = 0xC8C8C8;
// The drop-down opens this far below the field, after a press held this far still at most.
constexpr short kDropDownGap = 4;
constexpr int kDragSlop = 3;

// The right and bottom edges are outside, so a point on the border between the text area and the
// strip belongs to just one of them.
bool inside(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

// A double cut toward zero into a long, held to what a 16.16 long carries.
long cut(double x) {
  // NaN passes through std::clamp unchanged, and converting it to a long is undefined, so it is
  // caught first.
  if (std::isnan(x)) return 0;
  return long(std::trunc(std::clamp(x, -2147483648.0, 2147483647.0)));
}

// The natural logarithm of a positive 16.16 value in 16.16; the lowest long for a value that has
// none, so that the range then holds it at the minimum.
long log_fixed(double v) {
  // Written as a negated test so that NaN also takes this way out. For 2.0, which is 131072, the
  // result is 45426, or about 0.693.
  if (!(v > 0)) return -2147483647L - 1;
  return cut(std::log(v / 65536.0) * 65536.0 + 0.5);
}

// Drops every space, not only leading ones, so padding from a report procedure never reaches the
// field. The first byte is the length, and the text needs no closing zero.
std::string text_of(const unsigned char* pascal) {
  std::string out;
  for (int i = 1; i <= pascal[0]; ++i)
    if (pascal[i] != ' ') out.push_back(static_cast<char>(pascal[i]));
  return out;
}

// The length has to fit in one byte, so longer text is cut at 255. The caller's buffer must hold
// 256 bytes.
void to_pascal(const std::string& text, unsigned char* out) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

// The user's decimal separator as the one byte the fields hold; '.' when it takes more.
char user_point() {
  const wchar_t point = Vonti::Tessary::Framework::userDecimalPoint();
  return point > 0 && point < 0x80 ? char(point) : '.';
}

// The text size of fields in the interface font: string 15 of list 16031, 10 when it names none.
short edit_text_size() {
  std::wstring text;
  ::GetIndexString(text, 16031, 15);
  const long size = text.empty() ? 0 : std::wcstol(text.c_str(), nullptr, 10);
  return size > 0 && size < 100 ? short(size) : 10;
}

// The anchoring of palette objects, on one rectangle.
void anchor(Rect& r, std::int32_t flags, short dx, short dy) {
  // Each edge moves on its own flag. With dx 5, a rectangle from 10 to 50 becomes 10 to 55 when
  // the right follows and the left stays, and 15 to 55 when the right follows and the left is
  // free.
  if (flags & kRightFollows) r.right = short(r.right + dx);
  if (!(flags & kLeftStays)) r.left = short(r.left + dx);
  if (flags & kBottomFollows) r.bottom = short(r.bottom + dy);
  if (!(flags & kTopStays)) r.top = short(r.top + dy);
}

// The object header's fields at `bytes` (76 bytes and more), read as the header reader does.
bool peek_header(const std::uint8_t* bytes, std::size_t size, short& type, std::int32_t& flags) {
  // Works on its own reader, so the caller's cursor stays at the record's start for the
  // constructor to read the header again. The id is read only to reach the type behind it.
  platform::ByteReader in(bytes, size);
  short id = 0;
  return size >= kObjectHeaderSize && in.read(id) && in.read(type) && in.read(flags);
}

}  // namespace

// Turns a number as the user typed it into the unit the value is kept in, chosen by the field's
// report number. Both sides are 16.16, and numbers not listed pass through unchanged.
long unreport_value(short report, long v) {
  switch (report) {
    case 1: {
      // Multiplies by about 3.1416 (205888 / 65536) and then divides by 180 (11796480 / 65536), so
      // degrees become radians: a typed 90 gives 102944, about 1.5708.
      const long a = cut(double(v) * 205888.0 / 65536.0);
      return cut(double(a) / 11796480.0 * 65536.0);
    }
    case 2:
      // Halved before the logarithm: a typed 4 becomes 2.0 and gives 45426.
      return log_fixed(double(v / 2));
    case 7:
      // A percentage becomes a fraction: a typed 50 is 3276800 and gives 32768, which is 0.5.
      return v / 100;
    case 8:
    case 9:
      return log_fixed(double(v));
    case 10:
      // A percentage on top of the whole: a typed 25 gives 16384 + 65536 = 81920, which is 1.25.
      return v / 100 + 65536;
    default:
      return v;
  }
}

// Reads the number at the start of the text and ignores what follows it, so "12 pt" is 12. Rounds
// to the nearest 16.16 step, 0.1 giving 6554, and holds numbers too large at the ends of the
// range.
bool typed_fixed(const std::string& text, long* out) {
  const char point = user_point();
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::string number_text;
  std::size_t end = start;
  if (end < text.size() && text[end] == '-') number_text.push_back(text[end++]);
  for (; end < text.size(); ++end) {
    const char c = text[end];
    // Both the user's separator and a plain point are accepted, and both are passed on as '.', the
    // only one std::from_chars knows. A second point ends the number there: "1.2.3" reads as 1.2.
    if (c >= '0' && c <= '9') number_text.push_back(c);
    else if (c == '.' || c == point) number_text.push_back('.');
    else break;
  }
  double number = 0;
  const char* first = number_text.data();
  const char* last = first + number_text.size();
  const auto [ptr, ec] = std::from_chars(first, last, number);
  // Empty text, a lone minus or a leading letter ends here with 0 in out, and GetFixed goes on
  // with that 0 because it does not look at the result.
  if (ec != std::errc() || ptr == first || !std::isfinite(number)) {
    *out = 0;
    return false;
  }
  *out = cut(number * 65536.0 + (number < 0 ? -0.5 : 0.5));
  return true;
}

// Three decimals cannot carry every 16.16 value: 1, the smallest step, shows as 0.000 and reads
// back as 0. The text is therefore no substitute for the bound value.
std::string fixed_text(long value) {
  char c[48];
  std::snprintf(c, sizeof c, "%4.3f", double(value) / 65536.0);
  const char point = user_point();
  std::string out;
  for (const char* p = c; *p; ++p)
    if (*p != ' ') out.push_back(*p == '.' ? point : *p);
  return out;
}

// ---- construction ---------------------------------------------------------------------------

edit_text_object::edit_text_object() { type = kEditTextType; }

edit_text_object::edit_text_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                                   bool from_slider, bool* ok) {
  type = kEditTextType;
  palette = owner;
  // Stays false until the whole record has been checked. The caller's cursor also moves only then,
  // so a refused record leaves it where it was.
  if (ok) *ok = false;
  const std::uint8_t* at = cursor;
  bool whole = false;
  const palette_obj header(at, size, &whole);
  if (!whole) return;
  const bool right_type = from_slider ? header.type == kSliderType && (header.flags & kSliderAsEditField)
                                      : header.type == kEditTextType;
  if (!right_type) return;
  platform::ByteReader in(at, size - kObjectHeaderSize);
  std::int32_t initial = 0, lo = 0, hi = 0, step_read = 0;
  std::int16_t font_read = -1, size_read = 0, report_read = -1, proc_read = 0, lo_whole = 0, hi_whole = 0;
  if (from_slider) {
    whole = in.read(initial) && in.read(proc_read) && in.skip(4) && in.read(lo) && in.read(hi) &&
            in.read(step_read) && in.read(font_read) && in.read(size_read) && in.read(report_read) &&
            in.skip(2) && read_name(in, tool_tip) && read_name(in, procedure) && read_name(in, category);
  } else {
    whole = in.read(font_read) && in.read(size_read) && in.read(lo_whole) && in.read(hi_whole) &&
            read_name(in, tool_tip) && read_name(in, procedure) && read_name(in, category);
    // A plain edit record keeps its limits in whole units, so 5 becomes 327680. A slider record's
    // limits are used as read.
    lo = std::int32_t(lo_whole) * 65536;
    hi = std::int32_t(hi_whole) * 65536;
  }
  // A range upside down, a step backwards or a slider with no room left beside its arrow strip
  // is a damaged record: nothing is made of it.
  if (!whole || lo > hi || step_read < 0) return;
  Rect r = header.rect;
  if (from_slider && (r.right - r.left <= kDropDownStripWidth || r.bottom <= r.top)) return;

  id = header.id;
  flags = header.flags;
  state_number = header.state_number;
  hilite_id = header.hilite_id;
  rect = r;
  update_rect = header.update_rect;
  ro_rect = header.ro_rect;
  extra_rect = header.extra_rect;
  std::memcpy(name, header.name, sizeof name);
  font = font_read;
  font_size = size_read;
  minimum = lo;
  maximum = hi;
  if (from_slider) {
    proc_number = proc_read;
    step = step_read;
    report = report_read;
    // The strip is cut from the right end of the record's rectangle. It must be taken before
    // rect.right moves, and update_rect then covers both parts again.
    ro_rect = Rect{rect.top, short(rect.right - kDropDownStripWidth), rect.bottom, rect.right};
    rect.right = ro_rect.left;
    update_rect = Rect{rect.top, rect.left, rect.bottom, ro_rect.right};
    // std::clamp needs its limits in order, which the range check above has made sure of.
    own_value = std::clamp(long(initial), minimum, maximum);
  }
  cursor = at + (from_slider ? kSliderRecordSize : kEditTextRecordSize);
  if (ok) *ok = true;
  make_field(owner);
  if (from_slider) {
    make_drop_down(owner);
    ShowValue(false);
  }
}

edit_text_object::edit_text_object(const slider_object& slider, palettes::palette* owner, palette_state* s,
                                   short modifiers)
    : palette_obj(&slider) {
  type = kEditTextType;
  disabled = false;
  palette = owner;
  state = s;
  state_number = s ? s->number : 0;
  score_card = nullptr;
  minimum = slider.minimum;
  maximum = slider.maximum;
  step = slider.increment;
  std::memcpy(tool_tip, slider.tool_tip, sizeof tool_tip);
  std::memcpy(procedure, slider.procedure, sizeof procedure);
  std::memcpy(category, slider.category, sizeof category);
  proc_number = slider.kept_field;
  report = slider.report_number;
  flags |= kSliderAsEditField;
  commit_modifiers = modifiers;
  // Until the procedure binds the drop-down to the program's variable, the field keeps the value
  // the slider shows.
  own_value = slider.sldr && slider.sldr->value ? *slider.sldr->value : slider.value;
  make_field(owner);
  make_drop_down(owner);
  SetFixed(BoundValue(), false);
}

edit_text_object::edit_text_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                                   palette_state* state_, const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  font = -1;
  font_size = 9;
  make_field(owner);
}

platform::FontSpec edit_text_object::text_font() const {
  platform::FontSpec spec;
  // With font -1 the size comes from the interface's string list and font_size is not looked at.
  // Otherwise a size of 0 or less falls back to 10.
  spec.size = font == -1 ? edit_text_size() : (font_size > 0 ? font_size : 10);
  return spec;
}

void edit_text_object::place_text(const Rect& over) {
  if (!field) return;
  Rect text_rect = over;
  inset_rect(text_rect, 2, 2);
  // The text is centred in its destination, so the destination stays the view: one wider than
  // the view would centre the number out of sight. One line never wraps, so nothing needs the room.
  field->set_rects(text_rect, text_rect);
  const short room = short(text_rect.bottom - text_rect.top);
  // A line lower than the view is moved down by half the spare room: a 12 pixel line in 16 pixels
  // moves by 2. A line that fills the view or is taller stays at the top.
  if (const short line = field->line_height(); line < room) field->move(0, short((room - line) / 2));
}

void edit_text_object::make_field(palettes::palette* owner) {
  field = std::make_unique<OneLineField>(rect, rect, text_font());
  field->set_window(owner ? owner->window : nullptr);
  place_text(rect);
  // Enters the field in the update table under its category. The destructor takes it out with the
  // same category, so the name has to stay unchanged while the field is listed.
  update_table_manager(true, category, this);
}

void edit_text_object::make_drop_down(palettes::palette*) {
  report_text = sldr_reportproc_dispatcher(report);
  // Drawn only in the selector window, where the drop-down moves it when it shows.
  Rect bounds{1, 0, CDropDownSliderControl::kHeight + 1, CDropDownSliderControl::kWidth};
  sldr.reset(make_slider(&bounds, minimum, maximum, nullptr, nullptr, sldr_changeproc_dispatcher(procedure),
                         "", report_text, step, false));
  // With no slider the field holds its own value and drop_down stays empty, which hit checks
  // before it opens anything.
  if (!sldr) {
    value_source = &own_value;
    return;
  }
  // The stuffing procedure may bind the slider to a variable of the program, so value_source is
  // read only after it has run. A slider still without a value gets own_value, and the pointer is
  // never null past this point.
  if (slider_stuffing_proc stuff = sldr_stuffingproc_dispatcher(procedure)) stuff(sldr.get());
  if (!sldr->value) sldr->value = &own_value;
  sldr->owner = this;
  value_source = sldr->value;
  set_slider_value(sldr.get(), *sldr->value);
  drop_down = std::make_unique<CDropDownSliderControl>(sldr.get(), this);
}

edit_text_object::~edit_text_object() {
  if (get_obj_with_focus() == this) set_obj_with_focus(nullptr);
  // The drop-down control keeps a bare pointer to the slider, so it goes first, while the slider
  // still exists. The field is tested below because a refused record never got as far as
  // make_field or the update table.
  drop_down.reset();
  if (field) update_table_manager(false, category, this);
}

edit_text_object* read_edit_text_object(const std::uint8_t*& cursor, std::size_t size,
                                        palettes::palette* owner) {
  short type = 0;
  std::int32_t flags = 0;
  if (!cursor || !peek_header(cursor, size, type, flags)) return nullptr;
  const bool from_slider = type == kSliderType && (flags & kSliderAsEditField);
  if (type != kEditTextType && !from_slider) return nullptr;
  bool ok = false;
  // The constructor cannot return a failure, so it reports through ok and a refused object is
  // deleted here. A field that is returned belongs to the caller.
  auto* made = new edit_text_object(cursor, size, owner, from_slider, &ok);
  if (ok) return made;
  delete made;
  return nullptr;
}

// Writes the fields in the order the constructor reads them for a plain edit record, with the
// limits back in whole units: 327680 is written as 5.
void edit_text_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(std::int16_t(font));
  out.write(std::int16_t(font_size));
  out.write(std::int16_t(minimum / 65536));
  out.write(std::int16_t(maximum / 65536));
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

// ---- drawing and geometry -------------------------------------------------------------------

bool edit_text_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || !field || (area && !rects_overlap(update_rect, *area))) return false;
  platform::Window* window = palette ? palette->window : nullptr;
  if (!window) return false;
  // The white ground comes first because the text is drawn over it, and the frame goes on last.
  PaintRect(window, rect, 0xFFFFFF, false);
  field->draw(*window, disabled ? palettes_state.text_disabled_color : 0x000000);
  PalettePort cr(*window);
  const std::uint32_t frame = disabled ? kDimmedFrameColour : kFrameColour;
  if (HasRORect()) {
    // The frame just outside the text area, its left edge one in; the strip a small bevel button
    // with a triangle pointing down.
    frame_rect(cr, Rect{short(rect.top - 1), rect.left, short(rect.bottom + 1), short(rect.right + 1)},
               frame);
    draw_theme_bevel(cr, ro_rect, disabled ? kThemeStateInactive : kThemeStateActive, false);
    const std::uint32_t ink = disabled ? palettes_state.text_disabled_color : 0x000000;
    // The triangle is a stack of lines, each one pixel shorter at both ends. A strip 12 wide gives
    // lines of 8, 6, 4 and 2 pixels, and the loop stops when the ends meet.
    short left = short(ro_rect.left + 2), right = short(ro_rect.right - 2);
    for (short v = short(ro_rect.bottom - 5); left < right; ++v, ++left, --right)
      draw_line(cr, left, v, short(right - 1), v, ink);
  } else {
    frame_rect(cr,
               Rect{short(rect.top + 1), short(rect.left + 1), short(rect.bottom - 1), short(rect.right - 1)},
               frame);
  }
  return true;
}

void edit_text_object::translatedeep(short dx, short dy) {
  if (field) field->move(dx, dy);
}

void edit_text_object::OnParentResize(short dx, short dy) {
  palette_obj::OnParentResize(dx, dy);
  if (HasRORect()) {
    // The strip keeps to the text area's right end.
    if (flags & kRightFollows) {
      // Both edges move together, so the strip keeps its width even when the text area beside it
      // is stretched.
      ro_rect.left = short(ro_rect.left + dx);
      ro_rect.right = short(ro_rect.right + dx);
    }
    if (flags & kBottomFollows) ro_rect.bottom = short(ro_rect.bottom + dy);
    if (!(flags & kTopStays)) ro_rect.top = short(ro_rect.top + dy);
  }
  if (!field) return;
  // The text and view rectangles are anchored separately, which keeps the offset place_text gave
  // the line for centring.
  Rect text_rect = field->text_rect(), view_rect = field->view_rect();
  anchor(text_rect, flags, dx, dy);
  anchor(view_rect, flags, dx, dy);
  field->set_rects(text_rect, view_rect);
}

void edit_text_object::IdealResize() {
  if (!field) return;
  const platform::FontSpec spec = text_font();
  double width = platform::textWidth("99.999", spec);
  if (sldr && report_text) {
    unsigned char text[256] = {};
    report_text(maximum, text, true);
    std::string widest = text_of(text);
    // Digits and bytes outside ASCII are measured as 9, so that the width rests on the length of
    // the largest value and not on its digits: "100%" is measured as "999%".
    for (char& c : widest)
      if ((c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) c = '9';
    width = std::max(width, platform::textWidth(widest, spec));
  }
  // From the text area's own corner, so that sizing again keeps the field where it is.
  rect = Rect{rect.top, rect.left, short(rect.top + 20), short(rect.left + short(std::ceil(width)) + 4)};
  update_rect = rect;
  place_text(rect);
  if (HasRORect()) {
    // One pixel taller at top and bottom than the text area, because draw puts the frame of a
    // field with a strip just outside it.
    update_rect =
        Rect{short(rect.top - 1), rect.left, short(rect.bottom + 1), short(rect.right + kDropDownStripWidth)};
    ro_rect = Rect{update_rect.top, rect.right, update_rect.bottom, update_rect.right};
  }
}

void edit_text_object::MoveToPalette(palettes::palette* p) {
  palette_obj::MoveToPalette(p);
  if (field) field->set_window(p ? p->window : nullptr);
}

void edit_text_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void edit_text_object::Enable(bool enable, bool now) {
  if (disabled == !enable) return;
  disabled = !enable;
  if (sldr) sldr->disabled = disabled;
  if (disabled) {
    // Whatever was being typed is dropped: a control the program turned off applies nothing.
    if (drop_down) drop_down->Hide();
    if (get_obj_with_focus() == this) set_obj_with_focus(nullptr);
    if (editing) {
      editing = false;
      if (field) field->activate(false);
      ShowValue(false);
    }
  }
  Update(now);
}

// ---- clicks and keys ------------------------------------------------------------------------

bool edit_text_object::hit(const platform::Event& event) {
  if (disabled) return false;
  const Point where{short(event.where.y), short(event.where.x)};
  // Typing in another object is ended before this field acts, so two fields are never being edited
  // at once.
  if (palette_obj* focus = get_obj_with_focus(); focus && focus != this) deactivate_obj_with_focus();
  if (HasRORect() && inside(ro_rect, where) && !inside(rect, where)) {
    // The arrow strip: the typing ends; a press held still for a moment, or dragged sideways,
    // opens the drop-down slider under the field and follows the pointer on it.
    if (get_obj_with_focus() == this) deactivate_obj_with_focus();
    platform::Window* window = palette ? palette->window : nullptr;
    if (!drop_down || !window) return true;
    const platform::Rect content = platform::contentRect(*window);
    const platform::Point start{content.x + where.h, content.y + where.v};
    platform::Point pointer = start;
    bool held = false;
    // Without a backend there is nothing to wait on: held stays false and the slider opens to
    // stay.
    if (platform::Backend* backend = window_object_hooks().backend) {
      held = true;
      const bool live = backend->deliversLiveInput();
      const std::uint64_t deadline = platform::clock().ticks() + platform::kDoubleClickTicks;
      for (;;) {
        const std::uint64_t now = platform::clock().ticks();
        if (live && now >= deadline) break;
        // With live input this waits for what is left of the double-click time, and no event by
        // then means the button is still down. Otherwise it does not wait, and an empty queue is
        // settled by asking for the button's state.
        const platform::Event e = backend->waitNextEvent(platform::kMouseEvents, live ? deadline - now : 0);
        if (e.type == platform::EventType::Null) {
          if (!live) held = (backend->buttonState() & platform::kLeftButton) != 0;
          break;
        }
        if (e.type == platform::EventType::MouseDown) continue;
        backend->notePointerTaken(e.where);
        pointer = e.where;
        if (e.type == platform::EventType::MouseUp) {
          // Released before the time was up: the slider opens and stays, to be dragged by a press
          // of its own.
          held = false;
          break;
        }
        // Only sideways movement cuts the wait short: 4 pixels from the start ends it, 3 does not.
        if (std::abs(e.where.x - start.x) > kDragSlop) break;
      }
    }
    drop_down->ShowSlider({content.x + rect.left, content.y + rect.bottom + kDropDownGap}, held, pointer);
    return true;
  }
  if (!field) return true;
  set_obj_with_focus(this);
  if (!editing) {
    editing = true;
    field->activate(true);
    field->select_all();  // the first click keeps it all selected, so typing replaces it
  } else {
    field->click(where);
  }
  Update(true);
  return true;
}

// An enabled field answers true for every key, even one that changes nothing; only a disabled one
// passes keys on.
bool edit_text_object::keydown(const platform::Event& event) {
  if (disabled) return false;
  const bool up = event.keyCode == platform::kKeyArrowUp || event.keyCode == kUpArrowMessage;
  const bool down = event.keyCode == platform::kKeyArrowDown || event.keyCode == kDownArrowMessage;
  if (HasRORect() && (up || down)) {
    // Steps from the number in the text, so several presses add up before anything is applied. The
    // selection end of 32767 is cut to the text's length by SetString, which selects it all.
    const long v = GetFixed();
    SetFixed(up ? std::min(v + step, maximum) : std::max(v - step, minimum), false, 0, 32767);
    return true;
  }
  if (event.keyCode == platform::kKeyEscape) {
    // The focus is cleared directly, and ShowValue then replaces what was typed with the value in
    // force.
    if (get_obj_with_focus() == this) set_obj_with_focus(nullptr);
    editing = false;
    if (field) field->activate(false);
    ShowValue(true);
    return true;
  }
  if (event.keyCode == platform::kKeyReturn || event.keyCode == platform::kKeyEnter ||
      event.keyCode == platform::kKeyTab) {
    if (!TextIsValue()) {
      // Refused: the number parser tells the user why, nothing is applied, and the value shows
      // again, selected for another try.
      if (auto parse = slider_hooks().get_double_from_string) {
        unsigned char text[256] = {};
        GetString(text);
        double ignored = 0;
        parse(text, &ignored, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true);
      }
      ShowValue(true);
      return true;
    }
    if (get_obj_with_focus() == this) deactivate_obj_with_focus();
    editing = false;
    if (field) field->activate(false);
    return true;
  }
  if (field && field->key(event)) Update(false);
  return true;
}

// ---- values ---------------------------------------------------------------------------------

void edit_text_object::GetString(unsigned char* out) const {
  out[0] = 0;
  if (field) to_pascal(field->text(), out);
}

bool edit_text_object::TextIsValue() const {
  // A field that holds no number takes any text, so its Commit is never refused here.
  if (!HasShort() || !field) return true;
  long ignored = 0;
  return typed_fixed(field->text(), &ignored);
}

long edit_text_object::GetFixed() const {
  long v = 0;
  if (field) typed_fixed(field->text(), &v);
  // The limits are in the kept unit and not the typed one, so the conversion has to come before
  // the clamp.
  return std::clamp(UnreportValue(v), minimum, maximum);
}

long edit_text_object::BoundValue() const { return value_source ? *value_source : GetFixed(); }

void edit_text_object::SetFixed(long value, bool now) {
  // A bound field ignores the value passed in and shows its source. To show another number, as the
  // arrow keys do, call the form with a selection.
  SetFixed(value_source ? *value_source : value, now, 0, 0);
}

void edit_text_object::SetFixed(long value, bool now, long sel_start, long sel_end) {
  unsigned char text[256] = {};
  if (report_text) {
    // The report procedure takes the value in the kept unit and writes it in the user's, the
    // opposite way to unreport_value.
    report_text(value, text, true);
  } else {
    to_pascal(fixed_text(value), text);
  }
  unsigned char clean[256] = {};
  to_pascal(text_of(text), clean);
  SetString(clean, now, sel_start, sel_end);
}

void edit_text_object::SetShort(short value, bool now) {
  unsigned char text[256] = {};
  if (report_text) {
    // Report procedures take 16.16, so the whole number is scaled first: 5 is passed as 327680.
    report_text(long(value) * 65536, text, true);
  } else {
    to_pascal(std::to_string(value), text);
  }
  unsigned char clean[256] = {};
  to_pascal(text_of(text), clean);
  SetString(clean, now);
}

void edit_text_object::SetString(const unsigned char* text, bool now) { SetString(text, now, 0, 0); }

void edit_text_object::SetString(const unsigned char* text, bool now, long sel_start, long sel_end) {
  if (!field) return;
  field->set_text(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  const std::size_t size = field->text().size();
  // Both ends are held between 0 and the text's length, so callers may pass a large end such as
  // 32767 to mean everything.
  field->select(std::min<std::size_t>(std::size_t(std::max(0L, sel_start)), size),
                std::min<std::size_t>(std::size_t(std::max(0L, sel_end)), size));
  Update(now);
}

void edit_text_object::ShowValue(bool select) { SetFixed(BoundValue(), false, 0, select ? 32767 : 0); }

void edit_text_object::Commit() {
  if (!TextIsValue()) {
    // Text that is no number is replaced by the value in force, and the procedure does not run.
    ShowValue(false);
    return;
  }
  // A field that holds its value itself takes the typed one; a bound one hears it from the
  // program once the procedure applied it.
  if (value_source == &own_value && HasShort()) {
    own_value = GetFixed();
    // Keeps the slider in step with the typed number, so that it opens at the right place next
    // time.
    if (sldr) set_slider_value(sldr.get(), own_value);
  }
  if (auto run = window_object_hooks().run_procedure) run(procedure, this, 0, commit_modifiers);
  // The program may have limited or altered the value, so the field reads its source again once
  // the procedure has run. A field with no source keeps the text as typed.
  if (value_source) ShowValue(false);
}

}  // namespace palettes
