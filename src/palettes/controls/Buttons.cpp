/*
 * Draws, tracks, saves and loads the two bevelled palette controls, push buttons and radio
 * buttons. A press is followed by track_press and, when released inside, runs the button's named
 * procedure. Radio buttons share an rb_group that holds the selected button and its value, a
 * button's value being its id less the group's first id. The record constructors read a whole
 * record before storing any of it, in the same order in which packdeep writes it. Constructors
 * that enter a button in the update table do so under its category, which must be set first.
 */
#include "palettes/controls/Buttons.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/custom/CustomButtonDrag.h"
#include "palettes/custom/CustomPalCommand.h"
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

// Set by the constructors that take a rectangle, and on buttons read from a record once they are
// complete, which for a radio button means its group was found. The picture constructors leave it
// to the caller's flags.
constexpr std::int32_t kBuilt = 0x10000;
constexpr std::uint64_t kDoubleClickTicks = 16;
constexpr short kCustomMoveCursor = 205;
constexpr short kCustomModalCursor = 154;

// Stores a length byte and then up to 31 characters, with no terminator: "OK" becomes 2, 'O', 'K'.
// Longer labels are cut, and a null label gives length 0.
void set_label(unsigned char (&name)[32], const char* label) {
  const std::size_t n = std::min<std::size_t>(label ? std::strlen(label) : 0, sizeof name - 1);
  name[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(name + 1, label, n);
}

// The press point on the screen, as the press tracking measures it.
platform::Point screen_point(const palette_obj& o, const platform::Event& event) {
  // Without a window there is no content origin to add, so the point is passed on as it came.
  if (!o.palette || !o.palette->window) return event.where;
  const platform::Rect content = platform::contentRect(*o.palette->window);
  return platform::Point{content.x + event.where.x, content.y + event.where.y};
}

// A bevel button with its label centred; sunk while `down`.
void draw_button(const palette_obj& o, bool down, bool disabled) {
  {
    // The inner block ends this drawing context before the label is drawn through the current
    // port.
    PalettePort cr(*o.palette->window);
    // Disabled wins over pressed when the state is chosen.
    const short state = disabled ? kThemeStateInactive : down ? kThemeStatePressed : kThemeStateActive;
    draw_theme_bevel(cr, o.rect, state, down);
  }
  // DrawQDText is given no window, so the button's window is made the current port for the call
  // and the earlier port is put back afterwards.
  platform::Window* saved = platform::currentPort();
  platform::setCurrentPort(o.palette->window);
  DrawQDText(o.name, o.rect, kThemeLabelFont, kJustCenter, disabled);
  platform::setCurrentPort(saved);
}

// Buttons draw on pass 3 only, and a null area means everything. The overlap is tested with
// `update_rect`, which can be wider than `rect`.
bool drawable(const palette_obj& o, const Rect* area, short pass) {
  return pass == 3 && (!area || rects_overlap(o.update_rect, *area)) && o.palette && o.palette->window;
}

void run(const unsigned char* procedure, palette_obj* control, const platform::Event& event) {
  // The first byte is the name's length, so 0 means the button has no procedure.
  if (procedure[0] == 0) return;
  if (auto f = window_object_hooks().run_procedure) f(procedure, control, 0, short(event.modifiers));
}

// The last press on a radio button, for double presses.
struct LastRadioPress {
  // Only compared, never followed. The destructor clears it, so a new button at the same address
  // can't be taken for the old one.
  const radio_btn_object* button = nullptr;
  std::uint64_t when = 0;
};
LastRadioPress& last_radio_press() {
  static LastRadioPress last;
  return last;
}

}  // namespace

push_btn_object::push_btn_object(short id_, std::int32_t flags_, palettes::palette* owner,
                                 palette_state* state_, const Rect& r, const char* label,
                                 const char* procedure_, const char* tool_tip_)
    : palette_obj(id_, kPushButtonType, flags_ | kBuilt, owner, state_, &r, nullptr) {
  set_label(name, label);
  set_name(procedure, procedure_);
  set_name(tool_tip, tool_tip_);
  // Comes after the names are set, because it files the button under `procedure`.
  file_as_command();
}

void push_btn_object::file_as_command() {
  // The button stands for its command: it greys with the command's menu items.
  if (auto file = window_object_hooks().file_menu_command; file && procedure[0]) {
    file(this, procedure);
    filed_as_menu_command = true;
  }
}

push_btn_object::push_btn_object(const std::uint8_t*& cursor, std::size_t size, bool* ok)
    : palette_obj(cursor, size, ok) {
  if (ok && !*ok) return;
  // A size smaller than the header gives an empty reader, so the reads fail instead of the
  // subtraction wrapping round to a huge length.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  std::uint8_t bytes[8] = {};  // four bytes written 0xFF, a zero, disabled, a zero, pressed
  short read_font = 0, read_style = 0, read_size = 0;
  unsigned char read_tip[64] = {}, read_procedure[64] = {}, read_category[64] = {};
  // Everything goes into locals first, so a short record leaves the fields and the cursor as the
  // base constructor left them.
  const bool whole = in.readBytes(bytes, sizeof bytes) && in.read(read_font) && in.read(read_style) &&
                     in.read(read_size) && read_name(in, read_tip) && read_name(in, read_procedure) &&
                     read_name(in, read_category);
  if (ok) *ok = whole;
  if (!whole) return;
  disabled = bytes[5] != 0;
  pressed = bytes[7] != 0;
  font = read_font;
  font_style = read_style;
  font_size = read_size;
  std::memcpy(tool_tip, read_tip, sizeof tool_tip);
  std::memcpy(procedure, read_procedure, sizeof procedure);
  std::memcpy(category, read_category, sizeof category);
  // Moves on by the fixed record size, and only after a complete read.
  cursor += kPushButtonRecordSize;
  flags |= kBuilt;
  file_as_command();
  update_table_manager(true, category, this);
}

push_btn_object::push_btn_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                                 palette_state* state_, const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {}

// The byte order is tied to the record constructor, which takes `disabled` from byte 5 and
// `pressed` from byte 7; a change here needs the same change there.
void push_btn_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  for (int i = 0; i < 4; ++i) out.write(std::uint8_t(0xFF));
  out.write(std::uint8_t(0));
  out.write(std::uint8_t(disabled ? 1 : 0));
  out.write(std::uint8_t(0));
  out.write(std::uint8_t(pressed ? 1 : 0));
  out.write(font);
  out.write(font_style);
  out.write(font_size);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

void push_btn_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

bool push_btn_object::draw(char**, const Rect* area, short pass) {
  if (!drawable(*this, area, pass)) return false;
  draw_button(*this, pressed, disabled);
  return true;
}

bool push_btn_object::hit(const platform::Event& event) {
  // A button counts as custom by the type of its command, not by a flag.
  const bool custom =
      dynamic_cast<const Vonti::Tessary::Commands::CCustomPalCommand*>(command.get()) != nullptr;
  if (custom)
    if (auto modal = window_object_hooks().in_moveable_modal; modal && modal()) return true;
  // A shift-drag moves a custom palette's button or removes it.
  if (is_custom_button_drag(*this, event) && drag_custom_button(this, event) != CustomDragEnd::Click)
    return true;
  // Tested after the drag, so a disabled custom button can still be moved or removed. A drag that
  // turns out to be a plain click also continues from here.
  if (disabled) return false;
  deactivate_obj_with_focus();
  const bool released_inside = track_press(*this, pressed, screen_point(*this, event));
  pressed = false;
  if (!released_inside) return false;
  // Redraws the button raised before its procedure runs.
  Update(true);
  run(procedure, this, event);
  return true;
}

void push_btn_object::IdealResize() {
  const Point size = MeasureQDText(name, kThemeLabelFont);
  // Leaves 16 pixels beyond the label's width: a label 40 wide at left 10 ends at 66. An empty
  // label keeps the present width, while the height becomes 20 in either case.
  if (size.h > 0) rect.right = short(rect.left + size.h + 16);
  rect.bottom = short(rect.top + 20);
  update_rect = rect;
}

// Gives -1 when the button has no cursor of its own to show. The modal test comes first, as in
// `hit`, so Shift does not offer a move that a press would refuse.
short push_btn_object::GetCursor(const platform::Event& event) {
  if (!dynamic_cast<const Vonti::Tessary::Commands::CCustomPalCommand*>(command.get())) return -1;
  if (auto modal = window_object_hooks().in_moveable_modal; modal && modal()) return kCustomModalCursor;
  return (event.modifiers & platform::kShift) ? kCustomMoveCursor : -1;
}

void push_btn_object::Enable(bool enable, bool now) {
  // True when the button is already in the wanted state, which saves a redraw.
  if (disabled == !enable) return;
  disabled = !enable;
  Update(now);
}

radio_btn_object::radio_btn_object(short id_, std::int32_t flags_, palettes::palette* owner,
                                   palette_state* state_, const Rect& r, rb_group* group_, const char* label,
                                   const char* category_, const char* procedure_, const char* double_click_,
                                   const char* tool_tip_)
    : palette_obj(id_, kRadioButtonType, flags_ | kBuilt, owner, state_, &r, nullptr), group(group_) {
  set_label(name, label);
  set_name(category, category_);
  set_name(procedure, procedure_);
  set_name(double_click, double_click_);
  set_name(tool_tip, tool_tip_);
  if (group) join_group(group);
  update_table_manager(true, category, this);
}

// The first button to join sets the group's first id, so ids 12, 13 and 14 become numbers 0, 1 and
// 2. Ids in a group must rise without gaps from the first one, since the record constructor finds
// a group by the range from its first id over its count.
void radio_btn_object::join_group(rb_group* g) {
  group = g;
  if (g->count < 1) g->first_id = id;
  ++g->count;
  number = short(id - g->first_id);
}

radio_btn_object::radio_btn_object(const std::uint8_t*& cursor, std::size_t size, TQueue* groups, bool* ok)
    : palette_obj(cursor, size, ok) {
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  std::uint8_t bytes[4] = {};  // spare, selected, disabled, pressed
  short read_number = 0, read_aux1 = 0, read_aux2 = 0;
  unsigned char read_tip[64] = {}, read_category[64] = {};
  const bool whole = in.readBytes(bytes, sizeof bytes) && in.read(read_number) && in.read(read_aux1) &&
                     in.read(read_aux2) && read_name(in, read_tip) && read_name(in, read_category);
  if (ok) *ok = whole;
  if (!whole) return;
  spare = bytes[0];
  selected = bytes[1] != 0;
  disabled = bytes[2] != 0;
  pressed = bytes[3] != 0;
  number = read_number;
  aux1 = read_aux1;
  aux2 = read_aux2;
  std::memcpy(tool_tip, read_tip, sizeof tool_tip);
  std::memcpy(category, read_category, sizeof category);
  cursor += kRadioButtonRecordSize;
  // Without a group list the button keeps its fields but gets no group, no built flag and no place
  // in the update table; the same happens when no group covers its id.
  if (!groups) return;
  for (TQueue* q = groups->Begin(); q != groups->End(); q = q->next) {
    auto* g = static_cast<rb_group*>(q);
    // The range excludes its end: first id 12 with count 3 takes ids 12 to 14.
    if (id < g->first_id || id >= g->first_id + g->count) continue;
    group = g;
    if (id == g->first_id) g->selected = this;
    flags |= kBuilt;
    update_table_manager(true, category, this);
    return;
  }
}

radio_btn_object::radio_btn_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                                   palette_state* state_, const ::picture* pic, rb_group* group_)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  if (!group_) return;
  // Has to be done before join_group raises the count, which is how the first button is known.
  if (group_->count < 1) group_->group_kind = short(0x8000);  // a group of radio buttons
  join_group(group_);
  // Widens the redraw area to hold the name: left 20 and a name 60 wide reach 95. The area is
  // never made narrower.
  const short reach = short(rect.left + interface_string_width(name) + 15);
  if (reach > update_rect.right) update_rect.right = reach;
}

void radio_btn_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(spare);
  out.write(std::uint8_t(selected ? 1 : 0));
  out.write(std::uint8_t(disabled ? 1 : 0));
  out.write(std::uint8_t(pressed ? 1 : 0));
  out.write(number);
  out.write(aux1);
  out.write(aux2);
  write_name(out, tool_tip);
  write_name(out, category);
}

// Removes each pointer to this button held by the update table, the group and the last press. The
// group is read here, so it must outlive its buttons.
radio_btn_object::~radio_btn_object() {
  update_table_manager(false, category, this);
  if (group && group->selected == this) group->selected = nullptr;
  if (last_radio_press().button == this) last_radio_press() = {};
}

short radio_btn_object::GetShort() const { return group ? short(id - group->first_id) : short(-1); }

// Until the group has a selection, each button answers only to its own value, so 2 is taken by the
// button numbered 2. After that any button of the group can pass on a value, because the work is
// done on the group.
void radio_btn_object::SetShort(short value, bool now) {
  if (!group) return;
  if (!group->selected) {
    // Nothing shown selected yet: this button takes the value when it is its own.
    if (value != GetShort()) return;
    selected = true;
    group->selected = this;
    group->value = value;
    Update(now);
    return;
  }
  // A value no button stands for clears the selection shown but keeps the group's value: the
  // button of that value shows selected again when the value comes back.
  auto* shown = dynamic_cast<radio_btn_object*>(group->selected);
  if (group->value == value && shown && !shown->selected) {
    shown->selected = true;
    shown->Update(now);
    return;
  }
  update_rb_group(group, value, now);
}

bool radio_btn_object::draw(char**, const Rect* area, short pass) {
  if (!drawable(*this, area, pass)) return false;
  // A selected button stays sunk, so a press on it changes nothing in its look.
  draw_button(*this, selected || pressed, disabled);
  return true;
}

bool radio_btn_object::hit(const platform::Event& event) {
  if (disabled) return false;
  deactivate_obj_with_focus();
  const bool released_inside = track_press(*this, pressed, screen_point(*this, event));
  pressed = false;
  if (!released_inside) {
    // Redraws the button without its pressed look; the group and the selection are untouched.
    Update(true);
    return false;
  }
  LastRadioPress& last = last_radio_press();
  // The limit is exclusive: after a press at 100, one at 115 on the same button is a double press
  // and one at 116 is not.
  const bool twice = last.button == this && event.when - last.when < kDoubleClickTicks;
  last = {this, event.when};
  const short position = GetShort();
  // Pressing the button already selected leaves the group alone, but its procedure still runs.
  if (group && group->selected != this) {
    if (auto* old = dynamic_cast<radio_btn_object*>(group->selected)) {
      old->selected = false;
      old->Update(true);
    }
    group->selected = this;
    group->value = position;
  }
  selected = true;
  Update(true);
  run(procedure, this, event);
  // The ordinary procedure has run for both presses by now; the double-press one comes last and
  // gets the button's position, or -1 without a group.
  if (twice)
    if (RadioDoubleClickProc proc = rb_dblclick_proc_dispatcher(double_click)) proc(position);
  return true;
}

void radio_btn_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void radio_btn_object::Enable(bool enable, bool now) {
  if (disabled == !enable) return;
  disabled = !enable;
  Update(now);
}

}  // namespace palettes
