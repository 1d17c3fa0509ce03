/*
 * Builds, draws, tracks and stores the icon buttons. A button answers to two groups: `group` holds
 * the selected position, while `mirror` holds the id of the button that stands for the slot, and
 * drawing, pressing and finding all stop early for a button that is not current there. A press
 * runs its own event loop until the release, then either calls the double-click procedure or
 * selects through update_rb_group and runs the group's procedure. The record constructor and
 * packdeep handle the same fields in the same order, so the two have to change together.
 */
#include "palettes/iconbuttons/IconButton.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Clock.h"
#include "palettes/ControlProcedures.h"
#include "palettes/ObjectPictures.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/PaletteRecords.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/tiles/PictureDatabase.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowViews.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr std::int32_t kBuiltIntoGroup = 0x10000;
constexpr std::uint32_t kMirrorMarkColour = 0x222222;

void dispose(char**& pic) {
  if (pic) FullDisposeHandle(pic);
  pic = nullptr;
}

// A white picture of `pic`'s size; null (after stop alert 11) when none can be made.
char** blank_like(char** pic) {
  char** blank = pic && *pic ? make_new_pic(pic_rows(pic), pic_columns(pic)) : nullptr;
  if (!blank) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  std::uint32_t* p = pic_pixels(blank);
  // The row count is widened to long before the multiplication, so a large picture does not
  // overflow it.
  std::fill(p, p + long(pic_rows(blank)) * pic_columns(blank), 0xFFFFFFu);
  return blank;
}

// The bounds are the first bytes of the buffer. Without a buffer the result is an empty rectangle
// at the origin.
Rect pic_rect(char** pic) {
  Rect r{};
  if (pic && *pic) std::memcpy(&r, *pic, sizeof r);
  return r;
}

// The range is half open: first id 100 with count 3 takes 100 to 102, and a count of 0 takes no
// id.
bool in_range(const rb_group& g, short id) { return id >= g.first_id && id < g.first_id + g.count; }

// The press point (content coordinates) on the screen.
platform::Point to_screen(const palette_obj& o, platform::Point local) {
  if (!o.palette || !o.palette->window) return local;
  const platform::Rect content = platform::contentRect(*o.palette->window);
  return platform::Point{content.x + local.x, content.y + local.y};
}

// The right and bottom edges lie outside, so two buttons that share an edge never both claim a
// point.
bool inside_rect(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

// The inverse of to_screen, but the result has the vertical coordinate first. Without a window the
// coordinates pass through unchanged.
Point to_local(const palette_obj& o, platform::Point screen) {
  if (!o.palette || !o.palette->window) return Point{short(screen.y), short(screen.x)};
  const platform::Rect content = platform::contentRect(*o.palette->window);
  return Point{short(screen.y - content.y), short(screen.x - content.x)};
}

// A hook that is not set counts as not busy.
bool busy_with_menus() {
  const WindowObjectHooks& hooks = window_object_hooks();
  return (hooks.tearing_off_menu && hooks.tearing_off_menu()) ||
         (hooks.customizing_keys && hooks.customizing_keys());
}

}  // namespace

IconButtonRelease& last_rb_mouse_up() {
  static IconButtonRelease last;
  return last;
}

rect_rb_icon_object::rect_rb_icon_object(const std::uint8_t*& cursor, std::size_t size,
                                         palettes::palette* owner, TQueue* groups, bool* ok)
    : radio_btn_object(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  // The base class takes the header, so the reader gets only what is left. A size below the header
  // gives it 0 bytes, and the first read then fails.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  std::uint8_t zero = 0, selected_byte = 0, pressed_byte = 0;
  std::int8_t disabled_byte = 0;
  short unused = 0;
  const bool whole = in.read(picture_id) && in.read(zero) && in.read(selected_byte) &&
                     in.read(disabled_byte) && in.read(pressed_byte) && in.read(position) && in.read(aux1) &&
                     in.read(unused) && read_name(in, spare_text) && read_name(in, category);
  if (ok) *ok = whole;
  if (!whole) {
    category[0] = 0;
    return;
  }
  // Reached only after a complete read: 12 bytes of numbers and flags and two 64-byte names make
  // the 140.
  cursor += kIconButtonRecordSize;
  record_whole_ = true;
  selected = selected_byte != 0;
  // One signed byte carries two flags: -1 loads as hidden and not disabled, 1 as disabled and not
  // hidden, 0 as neither.
  hidden = disabled_byte < 0;
  disabled = disabled_byte > 0;
  pressed = pressed_byte != 0;
  if (picture_id != -1) picture = load_object_picture(picture_id);
  bool joined = false;
  if (groups)
    for (TQueue* q = groups->Begin(); q != groups->End(); q = q->next) {
      auto* g = static_cast<rb_group*>(q);
      if (!in_range(*g, id)) continue;
      // The sign is tested first because a negative kind could have the mirror bit set as well.
      if (g->group_kind >= 0 && (g->group_kind & kMirrorGroup)) {
        mirror = g;
        // A mirror group's value is a button id, not a position. With first id 40, button 40
        // becomes current on loading, and 41 and 42 stay undrawn until the value names them.
        if (id == g->first_id) {
          g->selected = this;
          g->value = id;
        }
        continue;
      }
      group = g;
      if (selected) g->selected = this;
      // Only the group's first button stands in the category; the others keep the name.
      if (id == g->first_id && !joined) {
        update_table_manager(true, category, this);
        joined = true;
      }
    }
  if (group) {
    flags |= kBuiltIntoGroup;
    home_top = update_rect.top;
    home_left = update_rect.left;
  }
}

rect_rb_icon_object::rect_rb_icon_object(short id_, short type_, std::int32_t flags_,
                                         palettes::palette* owner, palette_state* state_, char** pic,
                                         bool blank, rb_group* group_)
    : radio_btn_object(id_, type_, flags_, owner, state_, static_cast<const Rect*>(nullptr)) {
  // The base gets no rectangle here, so the button's place comes from the bounds stored in the pic
  // buffer.
  state_number = state_ ? state_->number : 0;
  rect = update_rect = pic_rect(pic);
  set_up(pic, blank, group_);
}

rect_rb_icon_object::rect_rb_icon_object(short id_, short type_, std::int32_t flags_,
                                         palettes::palette* owner, palette_state* state_, ::picture* pic,
                                         bool blank, rb_group* group_)
    : radio_btn_object(id_, type_, flags_, owner, state_, pic) {
  // The colour buffer is only a temporary source: set_up makes the button's own picture from it,
  // so it is disposed of here.
  char** colours = picture_colours_to_pic(pic);
  set_up(colours, blank, group_);
  dispose(colours);
}

void rect_rb_icon_object::set_up(char** pic, bool blank, rb_group* group_) {
  picture = blank ? blank_like(pic) : copy_object_picture(pic);
  if (!group_) return;
  // A first id of -1 marks a group without buttons yet. If button 200 comes first, it sets the
  // first id to 200 and gets position 0; 202 as the third gets position 2 and the count becomes 3.
  // Ids have to follow without gaps, because in_range works from the first id and the count.
  if (group_->first_id == -1) group_->first_id = id;
  group_->count = short(group_->count + 1);
  position = short(id - group_->first_id);
  group = group_;
}

char** picture_colours_to_pic(const ::picture* p) {
  if (!p) return nullptr;
  const short rows = short(p->bounds.bottom - p->bounds.top),
              columns = short(p->bounds.right - p->bounds.left);
  char** pic = make_new_pic(rows, columns);
  if (!pic) return nullptr;
  std::uint32_t* out = pic_pixels(pic);
  // Without a colour plane, or where a row cannot be read, that row turns white and the others
  // keep their colours. The mask then clears the top byte of each pixel.
  IPictureDatabase* colours = p->plane(kColourPlane);
  for (short y = 0; y < rows; ++y) {
    std::uint32_t* row = out + std::size_t(y) * std::size_t(columns);
    if (!colours || !colours->pb_get(p->content_top + y, p->content_left, columns, row))
      std::fill(row, row + columns, 0xFFFFFFu);
    for (short x = 0; x < columns; ++x) row[x] &= 0xFFFFFFu;
  }
  return pic;
}

rect_rb_icon_object::~rect_rb_icon_object() {
  // The mirror group must not keep a pointer to a button that is gone.
  if (mirror && mirror->selected == this) mirror->selected = nullptr;
  dispose(picture);
}

bool rect_rb_icon_object::current_in_mirror() const { return !mirror || mirror->value == id; }

bool rect_rb_icon_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || hidden || !palette || !palette->window) return false;
  if (area && !rects_overlap(update_rect, *area)) return false;
  if (!current_in_mirror()) return false;
  platform::Window* window = palette->window;
  {
    // The port has a scope of its own, so it is closed before AlphaBlit draws into the same
    // window.
    PalettePort cr(*window);
    draw_theme_bevel(cr, rect, disabled ? kThemeStateInactive : kThemeStateActive, pressed || selected);
  }
  if (picture) {
    // The icon centred on the button at its own size.
    const short w = pic_columns(picture), h = pic_rows(picture);
    // A 20 wide icon on a 32 wide button at left 10 starts at 10 + 12 / 2 = 16. An icon larger
    // than the button gets a negative offset and overhangs on both sides.
    const short left = short(rect.left + (rect.right - rect.left - w) / 2);
    const short top = short(rect.top + (rect.bottom - rect.top - h) / 2);
    AlphaBlit(window, picture, Rect{top, left, short(top + h), short(left + w)}, area ? *area : update_rect,
              false);
  }
  if (mirror) {
    PalettePort cr(*window);
    // The three lines form a small triangle pointing down in the bottom right corner. With right
    // and bottom at 40 its corners are (36, 36), (38, 36) and (37, 37).
    const short r = rect.right, b = rect.bottom;
    draw_line(cr, short(r - 4), short(b - 4), short(r - 2), short(b - 4), kMirrorMarkColour);
    draw_line(cr, short(r - 2), short(b - 4), short(r - 3), short(b - 3), kMirrorMarkColour);
    draw_line(cr, short(r - 3), short(b - 3), short(r - 4), short(b - 4), kMirrorMarkColour);
  }
  return true;
}

bool rect_rb_icon_object::hit(const platform::Event& event) {
  // This comes before the tests, so a press the button then refuses still takes the focus from the
  // object that had it.
  deactivate_obj_with_focus();
  if (disabled || hidden || busy_with_menus() || !current_in_mirror()) return false;
  // Only groups whose proc_number is -1 are tracked here. The test also guarantees a group for the
  // code after the loop.
  if (!group || group->proc_number != -1) return false;
  const platform::Point start = to_screen(*this, event.where);
  IconButtonRelease& last = last_rb_mouse_up();
  // The times are unsigned, so their order is checked before subtracting. After a release at tick
  // 100 a press at 115 can count as the second click, one at 116 cannot; the pointer may differ by
  // up to 2 in each direction. The last release is shared by all icon buttons.
  const bool twice = last.seen && event.when >= last.when && event.when - last.when < kIconDoubleClickTicks &&
                     std::abs(start.x - last.where.x) < kIconDoubleClickSlop &&
                     std::abs(start.y - last.where.y) < kIconDoubleClickSlop;

  pressed = true;
  Update(true);
  std::uint64_t t0 = event.when;
  bool inside = true;
  platform::Point released = start;
  std::uint64_t released_at = event.when;
  platform::Backend* backend = window_object_hooks().backend;
  auto held_long = [&](std::uint64_t now) {
    return mirror && now > t0 && now - t0 > platform::kDoubleClickTicks;
  };
  // Ends the press without selecting anything and without recording a release, so the next click
  // cannot pair with this one.
  auto open_alternatives = [&] {
    pressed = false;
    if (auto popup = window_object_hooks().popup_tool_change) popup(this, mirror);
    Update(true);
    return true;
  };
  if (backend && palette && palette->window) {
    const bool live = backend->deliversLiveInput();
    for (;;) {
      // A held button with alternatives opens them once the double-click time is over, wherever
      // the pointer is; the wait ends then even when the pointer rests.
      if (live && held_long(platform::clock().ticks())) return open_alternatives();
      std::uint64_t wait = 2;
      if (live && mirror) {
        // The due time is one tick past the double-click time because held_long asks for strictly
        // more. The wait stays at 1 or 2 ticks, and a due time already past gives 0 before the
        // clamp instead of wrapping round.
        const std::uint64_t now = platform::clock().ticks(), due = t0 + platform::kDoubleClickTicks + 1;
        wait = std::clamp<std::uint64_t>(due > now ? due - now : 0, 1, 2);
      }
      const platform::Event e = backend->waitNextEvent(platform::kMouseEvents, live ? wait : 0);
      if (e.type == platform::EventType::Null) {
        if (!live) break;  // nothing more queued: released where the pointer last was
        continue;
      }
      if (e.type == platform::EventType::MouseDown) continue;
      backend->notePointerTaken(e.where);
      released = e.where;
      released_at = e.when;
      // Tested before the release is looked at, so a button let go after the double-click time
      // opens the alternatives too. For input that is not live, this is the test that detects a
      // long hold.
      if (held_long(e.when)) return open_alternatives();
      if (e.type == platform::EventType::MouseUp) break;
      const bool in = inside_rect(update_rect, to_local(*this, e.where));
      if (in == inside) continue;
      inside = in;
      // Coming back onto the button starts the hold time afresh.
      if (in) t0 = e.when;
      pressed = in;
      Update(true);
    }
  }
  // Recorded even when the pointer left the button, since the next press compares itself with any
  // release.
  last = {true, released_at, released};
  if (inside) {
    // A second quick click calls the double-click procedure in place of selecting. When the group
    // has none, it acts like another single click.
    RadioDoubleClickProc double_proc = twice ? rb_dblclick_proc_dispatcher(group->dblclick) : nullptr;
    if (double_proc) {
      double_proc(position);
    } else {
      update_rb_group(group, position, true);
      // The procedure name is length-prefixed, so a first byte of 0 means there is nothing to run.
      if (group->procedure[0])
        if (auto run = window_object_hooks().run_procedure)
          run(group->procedure, this, 0, short(event.modifiers));
    }
  }
  // Cleared only after the procedures have run, so the button looks pressed while they work.
  pressed = false;
  Update(true);
  return true;
}

void rect_rb_icon_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(picture_id);
  out.write(std::uint8_t(0));
  out.write(std::uint8_t(selected ? 1 : 0));
  // Hidden is tested first, so it decides the byte when both flags are set.
  out.write(std::int8_t(hidden ? -1 : disabled ? 1 : 0));
  out.write(std::uint8_t(pressed ? 1 : 0));
  out.write(position);
  out.write(aux1);
  out.write(short(-1));
  write_name(out, spare_text);
  write_name(out, category);
}

void rect_rb_icon_object::translatedeep(short dx, short dy) {
  home_top = short(home_top + dy);
  home_left = short(home_left + dx);
}

palette_obj* rect_rb_icon_object::FindObject(Point pt) {
  // An alternative that is not current lies under the same point as the current button, so it must
  // not answer for it.
  if (!current_in_mirror()) return nullptr;
  return palette_obj::FindObject(pt);
}

void rect_rb_icon_object::SetShort(short value, bool now) {
  update_rb_group(group, value, now);
  // The mirror group receives one more than the group: a value of 3 goes to it as 4.
  update_rb_group(mirror, short(value + 1), now);
}

void rect_rb_icon_object::GetString(unsigned char* out) const {
  // Copies the length byte and the characters, so `out` needs room for name[0] + 1 bytes.
  if (out) std::memcpy(out, name, std::size_t(name[0]) + 1);
}

void rect_rb_icon_object::SetString(const unsigned char* text, bool now) {
  if (!group || !text) return;
  rect_rb_icon_object* named = nullptr;
  TPaletteObjectIterator it;
  it.Init(palette, state, score_card);
  palette_obj* o = nullptr;
  while (!named && it.Next(o)) {
    auto* b = o->type == kIconButtonType ? dynamic_cast<rect_rb_icon_object*>(o) : nullptr;
    // The lengths are compared first, so memcmp runs only over names of equal length. The first
    // match in the iterator's order wins.
    if (b && b->group == group && b->name[0] == text[0] && std::memcmp(b->name + 1, text + 1, text[0]) == 0)
      named = b;
  }
  auto* shown = dynamic_cast<rect_rb_icon_object*>(group->selected);
  // Only the button's selected look is cleared. The group keeps its selected button and value,
  // which is how a later known name finds the button to replace.
  if (!named) {
    if (shown && shown->selected) {
      shown->selected = false;
      shown->Update(now);
    }
    return;
  }
  // An ordinary change of value goes through update_rb_group; the steps further down set the
  // fields directly for the cases where the value alone would not show a change.
  if (shown && group->value != named->position) {
    update_rb_group(group, named->position, now);
    return;
  }
  // Nothing shown yet, or the group's value came back after a name no button has: the button
  // shows selected again.
  if (named->selected && shown == named) return;
  if (shown && shown != named && shown->selected) {
    shown->selected = false;
    shown->Update(now);
  }
  named->selected = true;
  group->selected = named;
  group->value = named->position;
  // The button has to be current in its mirror group before the update, or draw would refuse it.
  if (named->mirror) {
    named->mirror->selected = named;
    named->mirror->value = named->id;
  }
  named->Update(now);
}

void rect_rb_icon_object::Enable(bool enable, bool now) {
  if (disabled == !enable) return;
  if (group) {
    // In a group the change is made for the whole group, not for this button alone.
    enable_disable_rb_group(enable, group, now);
    return;
  }
  disabled = !enable;
  Update(now);
}

}  // namespace palettes
