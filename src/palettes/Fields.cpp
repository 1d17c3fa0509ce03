/*
 * Implements an edit field that shows a slider's value as text and turns typed text back into a
 * 16.16 number. Showing goes from the bound variable through the report procedure to the one-line
 * field; reading goes back through typed_fixed, unreport_value and the clamp to the range. The
 * field never writes the bound variable itself: Commit runs the named procedure, then shows the
 * variable again. Mouse and key handling share the palette-wide focus object and the editing flag.
 */
#include "palettes/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "palettes/PaletteClicks.h"
#include "palettes/PaletteDrawing.h"
#include "palettes/SliderProcedures.h"
#include "palettes/ThemeText.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "platform/Window.h"
#include "raster/RectFunctions.h"

namespace palettes {

namespace {

bool inside(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

// A double cut toward zero into a long, held to what a 16.16 long carries.
long cut(double x) {
  // std::clamp would let a NaN through, and converting that to long is undefined.
  if (std::isnan(x)) return 0;
  return long(std::trunc(std::clamp(x, -2147483648.0, 2147483647.0)));
}

// The natural logarithm of a positive 16.16 value in 16.16; the lowest long for a value that has
// none, so that the range then holds it at the minimum.
long log_fixed(double v) {
  // Written as a negated test so that zero, negatives and NaN all take this branch.
  if (!(v > 0)) return -2147483647L - 1;
  // For example 131072 (2.0) gives 0.6931 * 65536, which is 45426.
  return cut(std::log(v / 65536.0) * 65536.0 + 0.5);
}

std::string text_of(const unsigned char* pascal) {
  std::string out;
  for (int i = 1; i <= pascal[0]; ++i)
    if (pascal[i] != ' ') out.push_back(static_cast<char>(pascal[i]));
  return out;
}

}  // namespace

// Takes and returns 16.16 numbers. Report numbers without a case here pass through unchanged.
long unreport_value(short report, long v) {
  switch (report) {
    case 1: {
      // 205888 is pi in 16.16 and 11796480 is 180.0, so 90.0 degrees (5898240) becomes 102944,
      // about 1.5708.
      const long a = cut(double(v) * 205888.0 / 65536.0);
      return cut(double(a) / 11796480.0 * 65536.0);
    }
    case 2:
      return log_fixed(double(v / 2));
    case 7:
      // 50.0 per cent is 3276800, which becomes 32768, or 0.5.
      return v / 100;
    case 8:
    case 9:
      return log_fixed(double(v));
    case 10:
      // The typed figure is the part above one: 25.0 becomes 16384 + 65536 = 81920, or 1.25.
      return v / 100 + 65536;
    default:
      return v;
  }
}

bool typed_fixed(const std::string& text, long* out) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  // Marks the end of the numeric run, so "12.5%" is read as 12.5 and stored as 819200. A second
  // point passes this scan, but from_chars stops at it.
  std::size_t end = start;
  if (end < text.size() && text[end] == '-') ++end;
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
  double number = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, number);
  if (ec != std::errc() || ptr == text.data() + start || !std::isfinite(number)) {
    *out = 0;
    return false;
  }
  *out = cut(number * 65536.0 + (number < 0 ? -0.5 : 0.5));
  // The half added above, with the number's sign, makes the truncation in cut round to nearest on
  // both sides of zero.
  return true;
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
  report = slider.report_number;
  // This bit is what HasRORect tests; it enables the arrow strip and the stepping by arrow keys.
  flags |= 0x1000;
  commit_modifiers = modifiers;
  if (slider.sldr) {
    value_source = slider.sldr->value;
    report_text = slider.sldr->report;
  }
  // The address is kept, not the value, so the slider's variable, or the slider itself when it has
  // none, must outlive this field.
  if (!value_source) value_source = &slider.value;
  platform::FontSpec spec;
  spec.size = 10;
  Rect text_rect = rect, view_rect = rect;
  inset_rect(text_rect, 2, 2);
  inset_rect(view_rect, 2, 2);
  // The text is centred in its destination, so the destination stays the view: one wider than
  // the view would centre the number out of sight. One line never wraps, so nothing needs the room.
  field = std::make_unique<OneLineField>(text_rect, view_rect, spec);
  field->set_window(owner ? owner->window : nullptr);
  const short room = short(view_rect.bottom - view_rect.top);
  // Centres the line vertically: a 12-high line in 16 of room moves down 2. A line taller than the
  // room stays at the top.
  if (field->line_height() < room) field->move(0, short((room - field->line_height()) / 2));
  update_table_manager(true, category, this);
  SetFixed(*value_source, false);
}

edit_text_object::~edit_text_object() {
  // Clears the shared focus so that it doesn't go on pointing at a destroyed object.
  if (get_obj_with_focus() == this) set_obj_with_focus(nullptr);
  // A default-constructed object has no field and was never registered by its constructor.
  if (field) update_table_manager(false, category, this);
}

bool edit_text_object::draw(char**, const Rect* area, short pass) {
  // A null area means no clipping test; otherwise an update rectangle outside the area is skipped.
  // The result tells whether anything was painted.
  if (pass != 3 || !field || (area && !rects_overlap(update_rect, *area))) return false;
  platform::Window* window = palette ? palette->window : nullptr;
  if (!window) return false;
  PaintRect(window, rect, 0xFFFFFF, false);
  field->draw(*window, 0x000000);
  return true;
}

void edit_text_object::translatedeep(short dx, short dy) {
  if (field) field->move(dx, dy);
}

void edit_text_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

bool edit_text_object::hit(const platform::Event& event) {
  if (disabled) return false;
  const Point where{short(event.where.y), short(event.where.x)};
  // Another object's focus ends before this one takes it, so the two never edit together.
  if (palette_obj* focus = get_obj_with_focus(); focus && focus != this) deactivate_obj_with_focus();
  if (HasRORect() && inside(ro_rect, where) && !inside(rect, where)) {
    // The arrow strip: the focus ends; the drop-down slider is the strip's own business.
    if (get_obj_with_focus() == this) deactivate_obj_with_focus();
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

bool edit_text_object::keydown(const platform::Event& event) {
  const bool up = event.keyCode == platform::kKeyArrowUp || event.keyCode == 0x7E1E;
  const bool down = event.keyCode == platform::kKeyArrowDown || event.keyCode == 0x7D1F;
  if (HasRORect() && (up || down)) {
    const long v = GetFixed();
    // Steps from the text as it now reads, holds the result to the range and selects it all. Only
    // the text changes; the variable waits for the commit.
    SetFixed(up ? std::min(v + step, maximum) : std::max(v - step, minimum), false, 0, 32767);
    return true;
  }
  if (event.keyCode == platform::kKeyEscape) {
    // Clears the focus directly, where Return goes through deactivate_obj_with_focus.
    if (get_obj_with_focus() == this) set_obj_with_focus(nullptr);
    editing = false;
    if (field) field->activate(false);
    show_value(true);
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
        // The limits span every finite double, so the field's own range plays no part in this
        // refusal.
        parse(text, &ignored, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true);
      }
      show_value(true);
      return true;
    }
    if (get_obj_with_focus() == this) deactivate_obj_with_focus();
    editing = false;
    if (field) field->activate(false);
    return true;
  }
  if (field && field->key(event)) Update(false);
  // Every key is reported as handled, even one the field ignored; only a key the field used causes
  // a redraw.
  return true;
}

void edit_text_object::GetString(unsigned char* out) const {
  out[0] = 0;
  if (!field) return;
  const std::string& t = field->text();
  // The length has to fit one byte, so longer text is cut to 255 bytes; `out` needs room for 256.
  const std::size_t n = std::min<std::size_t>(t.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, t.data(), n);
}

bool edit_text_object::TextIsValue() const {
  if (!HasShort() || !field) return true;
  long ignored = 0;
  return typed_fixed(field->text(), &ignored);
}

long edit_text_object::GetFixed() const {
  long v = 0;
  if (field) typed_fixed(field->text(), &v);
  // With report 7 and a range of 0 to 65536, "150" becomes 98304 and is held to 65536. The minimum
  // must not exceed the maximum, as std::clamp requires.
  return std::clamp(UnreportValue(v), minimum, maximum);
}

void edit_text_object::SetFixed(long value, bool now) {
  // A bound variable overrides `value`, so a caller must change the variable first to see a new
  // number here.
  SetFixed(value_source ? *value_source : value, now, 0, 0);
}

void edit_text_object::SetFixed(long value, bool now, long sel_start, long sel_end) {
  unsigned char text[256] = {};
  if (report_text) {
    report_text(value, text, true);
  } else {
    char c[32];
    const int n = std::snprintf(c, sizeof c, "%4.3f", double(value) / 65536.0);
    // snprintf returns the length it wanted, which can exceed the buffer; at most 31 characters
    // were written.
    text[0] = static_cast<unsigned char>(std::clamp(n, 0, 31));
    std::memcpy(text + 1, c, text[0]);
  }
  const std::string shown = text_of(text);
  unsigned char clean[256] = {static_cast<unsigned char>(shown.size())};
  std::memcpy(clean + 1, shown.data(), shown.size());
  SetString(clean, now, sel_start, sel_end);
}

void edit_text_object::SetString(const unsigned char* text, bool now) { SetString(text, now, 0, 0); }

void edit_text_object::SetString(const unsigned char* text, bool now, long sel_start, long sel_end) {
  if (!field) return;
  field->set_text(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  const std::size_t size = field->text().size();
  // Offsets are held to the text, so 0 and 32767 select all of it: "12.5" gives 0 to 4.
  field->select(std::min<std::size_t>(std::size_t(std::max(0L, sel_start)), size),
                std::min<std::size_t>(std::size_t(std::max(0L, sel_end)), size));
  Update(now);
}

void edit_text_object::show_value(bool select) {
  SetFixed(value_source ? *value_source : GetFixed(), false, 0, select ? 32767 : 0);
}

void edit_text_object::Commit() {
  if (!TextIsValue()) {
    show_value(false);
    return;
  }
  // The typed text is still in place here, so the procedure can read it through GetFixed.
  if (auto run = window_object_hooks().run_procedure) run(procedure, this, 0, commit_modifiers);
  // Shows what the variable holds after the procedure has run, which may differ from what was
  // typed.
  if (value_source) show_value(false);
}

}  // namespace palettes
