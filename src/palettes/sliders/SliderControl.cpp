#include "palettes/sliders/SliderControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteRecords.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/PalettesState.h"
#include "palettes/RecordFields.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/TextState.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {

namespace {

constexpr std::uint32_t kUpArrowMessage = 0x7E1E;    // the key message of the up arrow
constexpr std::uint32_t kDownArrowMessage = 0x7D1F;  // and of the down arrow
constexpr int kTrackToBoxGap = 4;                    // pixels between the track's end and the value box
// A slider's row: its track, its value box beside it. A control taller than that by a line of
// text at least shows its title above the track, two pixels clear of the track's frame.
constexpr short kTrackRowHeight = 16;
constexpr short kTitleToTrack = 2;
constexpr short kLeastTitleBand = 10;

bool is_empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool inside(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

// Palettes hand their objects the press in content coordinates.
Point local_point(const platform::Event& event) { return Point{short(event.where.y), short(event.where.x)}; }

bool is_up(const platform::Event& e) {
  return e.keyCode == platform::kKeyArrowUp || e.keyCode == kUpArrowMessage;
}
bool is_down(const platform::Event& e) {
  return e.keyCode == platform::kKeyArrowDown || e.keyCode == kDownArrowMessage;
}

std::string without_blanks(const unsigned char* text) {
  std::string out;
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] != ' ') out.push_back(static_cast<char>(text[i]));
  return out;
}

// A 16.16 number, its integer part held to what 16.16 can carry.
long whole_part(double x) { return long(std::trunc(std::clamp(x, -32768.0, 32767.0))); }
long fixed_of(double x) { return long(std::trunc(std::clamp(x, -2147483648.0, 2147483647.0))); }

}  // namespace

slider_object::slider_object() { type = kSliderType; }

slider_object::slider_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                             palette_state* st, ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, st, pic) {}

slider_object::slider_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                             bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  std::uint8_t zero = 0, disabledByte = 0;
  std::int32_t v = 0, lo = 0, hi = 0, step = 0;
  const bool whole = in.read(v) && in.read(kept_field) && in.read(kept_byte1) && in.read(kept_byte2) &&
                     in.read(disabledByte) && in.read(zero) && in.read(lo) && in.read(hi) && in.read(step) &&
                     in.read(kept_field2) && in.read(kept_field3) && in.read(report_number) &&
                     in.read(kept_field4) && read_name(in, tool_tip) && read_name(in, procedure) &&
                     read_name(in, category);
  if (ok) *ok = whole;
  if (!whole) return;
  cursor += kSliderRecordSize;
  value = v;
  minimum = lo;
  maximum = hi;
  increment = step;
  disabled = disabledByte != 0;
  build(owner);
}

void slider_object::bind(palettes::palette* owner) {
  palette = owner;
  flags = default_anchoring(flags);
  build(owner);
}

Rect slider_object::StoredRORect() const {
  if (!laid_out_) return ro_rect;
  return Rect{short(ro_rect.top + 1), ro_rect.left, short(ro_rect.bottom - 1), ro_rect.right};
}

void slider_object::build(palettes::palette* owner) {
  Rect bounds = rect;
  // A control with room above its track row has its title there, where a user reads it: the track
  // and the value box keep to the bottom row, and the title's rows are redrawn with them.
  Rect title_band{};
  if (rect.bottom - rect.top >= kTrackRowHeight + kTitleToTrack + kLeastTitleBand) {
    bounds.top = short(rect.bottom - kTrackRowHeight);
    title_band = Rect{rect.top, rect.left, short(bounds.top - kTitleToTrack), rect.right};
    ro_rect.top = std::max(ro_rect.top, bounds.top);
  }
  ro_rect.top = short(ro_rect.top - 1);
  ro_rect.bottom = short(ro_rect.bottom + 1);
  laid_out_ = true;
  update_rect.top = is_empty(title_band) ? ro_rect.top : std::min(rect.top, ro_rect.top);
  update_rect.bottom = ro_rect.bottom;
  bounds.bottom = short(bounds.bottom + 3);
  // A value box inside the control's rectangle ends the track where the box begins, so that every
  // value can be reached by a press and the thumb is never hidden under the box.
  if (ro_rect.left > bounds.left && ro_rect.left < bounds.right)
    bounds.right = short(std::max<int>(bounds.left, ro_rect.left - kTrackToBoxGap));
  char title[32] = {};
  std::memcpy(title, name + 1, name[0]);
  platform::Window* window = owner ? owner->window : nullptr;
  // A hidden window is drawn whole when it shows: the slider is bound without being drawn now
  // (a start builds the states of hidden palettes by the hundred).
  const bool drawn_now = window && window->visible();
  sldr.reset(make_slider(&bounds, minimum, maximum, drawn_now ? &value : nullptr, window,
                         sldr_changeproc_dispatcher(this), title, sldr_reportproc_dispatcher(report_number),
                         increment, false));
  if (sldr) {
    sldr->value = &value;
    // A drawn slider leaves the text state at font 0, 12 points (its title's drawing ends so), and
    // the value field below takes its size from it: the same whether drawn now or not.
    if (!drawn_now && sldr->has_title) {
      TextFont(0);
      TextSize(12);
    }
    sldr->title_rect = title_band;
    set_slider_bgdrawproc(sldr.get(), draw_palette_slider_bg);
    if (slider_stuffing_proc stuff = sldr_stuffingproc_dispatcher(this)) stuff(sldr.get());
    // The indicator of the variable now bound, before anything is drawn or clicked.
    if (sldr->value) sldr->position = slider_position_for(sldr.get(), *sldr->value);
    redo_indicator(sldr.get());
    sldr->palette_owned = true;
    sldr->owner = this;
    sldr->disabled = disabled;
  }
  update_rect.bottom = short(update_rect.bottom + 1);
  // The field in the 9-point label font, centred vertically when its line is lower than its box.
  const platform::TextAndColourState saved = platform::currentTextState();
  if (auto label = slider_hooks().set_label_font) label();
  platform::FontSpec font;
  font.size = platform::currentTextState().size > 0 ? platform::currentTextState().size : 9;
  platform::currentTextState() = saved;
  Rect text_rect = ro_rect, view_rect = ro_rect;
  inset_rect(text_rect, 2, 2);
  inset_rect(view_rect, 1, 1);
  field = std::make_unique<OneLineField>(text_rect, view_rect, font);
  field->set_window(window);
  const short room = short(text_rect.bottom - text_rect.top);
  if (const short line = field->line_height(); line < room) field->move(0, short((room - line) / 2));
  update_table_manager(true, category, this);
}

slider_object::~slider_object() = default;

void slider_object::value_text(unsigned char* out, bool flag) const {
  out[0] = 0;
  const long v = sldr && sldr->value ? *sldr->value : value;
  if (sldr && sldr->report) {
    sldr->report(v, out, flag);
    return;
  }
  char c[32];
  const int n = std::snprintf(c, sizeof c, "%ld", v);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, c, std::size_t(n));
}

void slider_object::UpdateTextWithCurrentValue(bool select) {
  if (!field) return;
  unsigned char text[256] = {};
  value_text(text, true);
  field->set_text(without_blanks(text));
  if (select) field->select_all();
}

void slider_object::DrawWithEditText() {
  draw_slider(sldr.get());
  platform::Window* window = palette ? palette->window : nullptr;
  if (!window) return;
  PaintRect(window, ro_rect, 0xFFFFFF, false);
  {
    // The edit-text frame, just outside the field.
    PalettePort cr(*window);
    cairo_set_source_rgb(cr, 0x8E / 255.0, 0x8E / 255.0, 0x8E / 255.0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, ro_rect.left - 0.5, ro_rect.top - 0.5, ro_rect.right - ro_rect.left + 1,
                    ro_rect.bottom - ro_rect.top + 1);
    cairo_stroke(cr);
  }
  if (!field) return;
  if (!text_editing) UpdateTextWithCurrentValue(true);
  field->draw(*window, disabled ? palettes_state.text_disabled_color : 0x000000);
}

bool slider_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || (area && !rects_overlap(update_rect, *area))) return false;
  DrawWithEditText();
  return true;
}

bool slider_object::hit(const platform::Event& event) {
  if (disabled) return false;
  Point where = local_point(event);
  if (inside(ro_rect, where) && report_number != -1) {
    if (palette_obj* focus = get_obj_with_focus(); focus && focus != this) deactivate_obj_with_focus();
    if (!field) return false;
    if (!text_editing) {
      set_obj_with_focus(this);
      unsigned char text[256] = {};
      value_text(text, false);
      field->set_text(without_blanks(text));
      field->select_all();  // the first click keeps it all selected, so typing replaces it
      field->activate(true);
      text_editing = true;
    } else {
      field->click(where);
    }
    Update(true);
    return true;
  }
  if (inside(ro_rect, where)) return false;  // no report: the field takes no clicks
  if (get_obj_with_focus()) deactivate_obj_with_focus();
  const std::optional<Rect> saved = palette_clip();
  palette_clip() = update_rect;
  tracking = true;
  track_slider(sldr.get(), &where);
  tracking = false;
  palette_clip() = saved;
  if (auto run = window_object_hooks().run_procedure) run(procedure, this, 0, short(event.modifiers));
  if (field) {
    set_obj_with_focus(this);
    UpdateTextWithCurrentValue(false);
    field->select(field->text().size(), field->text().size());
    field->activate(true);
  }
  return true;
}

bool slider_object::keydown(const platform::Event& event) {
  if (is_up(event) || is_down(event)) {
    const long current = GetFixed();
    const long next =
        is_up(event) ? std::min(maximum, current + increment) : std::max(minimum, current - increment);
    set_slider_value(sldr.get(), next);
    text_editing = false;
    UpdateTextWithCurrentValue(true);
    Update(false);
    return true;
  }
  if (event.keyCode == platform::kKeyEscape) {
    // The typed text is dropped: the field shows the value again and nothing is applied.
    if (get_obj_with_focus() == this) set_obj_with_focus(nullptr);
    text_editing = false;
    if (field) field->activate(false);
    UpdateTextWithCurrentValue(true);
    Update(false);
    return true;
  }
  if (event.keyCode == platform::kKeyReturn || event.keyCode == platform::kKeyEnter ||
      event.keyCode == platform::kKeyTab) {
    if (text_editing && !TypedTextIsNumber()) {
      // Told by the number parser; the field shows the value again, selected for another try.
      UpdateTextWithCurrentValue(true);
      Update(false);
      return true;
    }
    // The typed value is stored and the command applies it, as when the field loses the focus.
    GetFixed();
    if (get_obj_with_focus() == this) deactivate_obj_with_focus();
    text_editing = false;
    if (field) field->activate(false);
    Update(false);
    return true;
  }
  if (field && field->key(event)) {
    text_editing = true;
    Update(false);
  }
  return true;
}

bool slider_object::TypedTextIsNumber() const {
  auto parse = slider_hooks().get_double_from_string;
  if (!field || !parse) return true;
  unsigned char text[256] = {};
  WideToPascal(utf8_to_w(field->text()), text);
  double x = 0;
  return parse(text, &x, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true);
}

long slider_object::GetFixed() const {
  auto* self = const_cast<slider_object*>(this);
  if (text_editing && field) {
    unsigned char text[256] = {};
    WideToPascal(utf8_to_w(field->text()), text);
    convert_readout_value_to_dval(text, self);
  }
  return sldr && sldr->value ? *sldr->value : value;
}

void convert_readout_value_to_dval(unsigned char* text, slider_object* object) {
  if (!object || !text || object->report_number == -1 || !object->sldr) return;
  auto parse = slider_hooks().get_double_from_string;
  double x = 0;
  if (!parse || !parse(text, &x, 1.0, 0.0, true)) return;
  if (!std::isfinite(x)) return;
  slider* s = object->sldr.get();
  long stored = 0;
  switch (object->report_number) {
    case 1:
      stored = fixed_of(x / 57.29577951308232 * 65536.0 + 0.5);
      break;
    case 2:
      // Zero and negative numbers have no logarithm: they give the minimum.
      if (x <= 0) return set_slider_value(s, s->min);
      stored = fixed_of(std::trunc(std::log(x) * 65536.0 + 0.5) * 0.5);
      break;
    case 3:
    case 4:
    case 5:
      stored = fixed_of(65536.0 * x + 0.5);
      break;
    case 6:
    case 11:
      stored = whole_part(x) << 16;
      break;
    case 7:
      stored = fixed_of(double(whole_part(x) << 16) / 6553600.0 * 65536.0);
      break;
    case 8:
    case 9:
      if (x <= 0) return set_slider_value(s, s->min);
      stored = fixed_of(std::log(x) * 65536.0 + 0.5);
      break;
    case 10:
      stored = (whole_part(x) << 16) / 100 + 65536;
      break;
    default:  // 0, and numbers beyond the table
      return;
  }
  set_slider_value(s, stored);
}

void slider_object::Update(bool now) {
  if (!palette || state_number != palette->state) return;
  Rect r = update_rect;
  r.top = short(r.top - 1);
  r.right = short(r.right + 1);
  r.bottom = short(r.bottom + 1);
  if (now) {
    draw_palette(palette, &r, 0);
  } else if (palette->window && palette->window->visible()) {
    platform::invalidateContent(*palette->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
}

void slider_object::Enable(bool enable, bool now) {
  const bool off = !enable;
  if (disabled == off && (!sldr || sldr->disabled == off)) return;
  disabled = off;
  if (sldr) sldr->disabled = off;
  Update(now);
}

void slider_object::SetShort(short, bool now) {
  if (sldr && sldr->value) Update(now);
}

void slider_object::SetFixed(long, bool now) {
  if (sldr && sldr->value) Update(now);
}

void slider_object::translatedeep(short dx, short dy) {
  if (sldr) {
    offset_rect(sldr->slide_rect, dx, dy);
    offset_rect(sldr->track_rect, dx, dy);
    offset_rect(sldr->indicator_rect, dx, dy);
    if (!is_empty(sldr->title_rect)) offset_rect(sldr->title_rect, dx, dy);
  }
  if (field) field->move(dx, dy);
}

void slider_object::MoveToPalette(palettes::palette* p) {
  palette_obj::MoveToPalette(p);
  platform::Window* window = p ? p->window : nullptr;
  set_slider_window(sldr.get(), window);
  if (field) field->set_window(window);
}

void slider_object::OnParentResize(short dx, short dy) {
  palette_obj::OnParentResize(dx, dy);
  if (!sldr) return;
  slider* s = sldr.get();
  const bool titled = !is_empty(s->title_rect);
  if (flags & kRightFollows) {
    s->slide_rect.right = short(s->slide_rect.right + dx);
    s->track_rect.right = short(s->track_rect.right + dx);
    if (titled) s->title_rect.right = short(s->title_rect.right + dx);
    offset_rect(s->indicator_rect, dx, 0);
    offset_rect(ro_rect, dx, 0);
    if (field) field->move(dx, 0);
  }
  if (!(flags & kLeftStays)) {
    s->slide_rect.left = short(s->slide_rect.left + dx);
    s->track_rect.left = short(s->track_rect.left + dx);
  }
  for (Rect* r : {&s->slide_rect, &s->track_rect, &s->indicator_rect}) {
    if (flags & kBottomFollows) r->bottom = short(r->bottom + dy);
    if (!(flags & kTopStays)) r->top = short(r->top + dy);
  }
  // The title keeps above the track, from the track's left edge.
  if (titled && !(flags & kTopStays)) offset_rect(s->title_rect, 0, dy);
  if (titled && !(flags & kLeftStays)) s->title_rect.left = short(s->title_rect.left + dx);
  s->length = short(std::max(0, s->slide_rect.right - s->slide_rect.left));
  if (s->value) s->position = slider_position_for(s, *s->value);
  redo_indicator(s);
}

void slider_object::set_title(const unsigned char* title) {
  const std::size_t n = title ? std::min<std::size_t>(title[0], 31) : 0;
  name[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(name + 1, title + 1, n);
  if (sldr && title) set_slider_title(sldr.get(), name);
  Update(false);
}

bool slider_object::PtInside(Point pt) const {
  // The field takes clicks too: they start typing.
  return pt_in_slider(pt, sldr.get()) || inside(ro_rect, pt) || (!sldr && inside(rect, pt));
}

void slider_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void slider_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(std::int32_t(value));
  out.write(kept_field);
  out.write(kept_byte1);
  out.write(kept_byte2);
  out.write(std::uint8_t(disabled ? 1 : 0));
  out.write(std::uint8_t(0));
  out.write(std::int32_t(minimum));
  out.write(std::int32_t(maximum));
  out.write(std::int32_t(increment));
  out.write(kept_field2);
  out.write(kept_field3);
  out.write(report_number);
  out.write(kept_field4);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

short draw_palette_slider_bg(void* owner, Rect* area, bool draw, short h, short, const unsigned char* text,
                             unsigned long colour) {
  const short width = MeasureQDText(text, kThemeLabelFont).h;
  if (!owner) return width;
  auto* object = static_cast<slider_object*>(owner);
  palettes::palette* p = object->palette;
  if (!p || !p->window || !p->window->visible() || !area) return false;
  const platform::Rect content = platform::contentRect(*p->window);
  const Rect shown{0, 0, short(content.height), short(content.width)};
  if (!rects_overlap(*area, shown)) return false;
  if (draw) {
    platform::Window* before = platform::currentPort();
    platform::setCurrentPort(p->window);
    // A text above the track keeps to its own rows; beside the track it takes the control's.
    const bool above = object->sldr && area->bottom <= object->sldr->track_rect.top;
    const short top = above ? area->top : object->update_rect.top;
    const short bottom = above ? area->bottom : object->update_rect.bottom;
    // One pixel beyond the rounded width, so that the text is never cut for a fraction of one.
    DrawQDText(text, Rect{top, h, bottom, short(h + width + 1)}, kThemeLabelFont, 0, colour);
    platform::setCurrentPort(before);
  }
  return true;
}

}  // namespace palettes
