/*
 * Sends a rectangle's drawing, presses and resizes to its buddy when it has one, and otherwise to
 * procedures looked up by draw_name and hit_name. The constructors that are given a category end
 * in join(), which enters the object in the update table and then asks for the buddy;
 * MoveToPalette() asks again if none was made. In hit() the resize zone is tried before the buddy,
 * so the buddy gets no press that starts a resize.
 */
#include "palettes/controls/QuickDrawRect.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ControlProcedures.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/layers/ThumbListTessary.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

constexpr short kResizeCursor = 119;
constexpr const char* kResizableLists[] = {"Color Set List", "Floater List", "Mask List", "Tracker"};

// Edges are half open: a rectangle ending at 10 does not meet one starting at 10.
bool meets(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Point takes v before h, so y goes first.
Point local(const platform::Event& event) { return Point{short(event.where.y), short(event.where.x)}; }

}  // namespace

quickdraw_rect_object::quickdraw_rect_object(short id_, std::int32_t flags_, palettes::palette* owner,
                                             palette_state* state_, const Rect& r, const char* category_,
                                             const char* hit_name_, const char* draw_name_,
                                             const char* tool_tip_)
    : palette_obj(id_, kQuickDrawRectType, flags_, owner, state_, &r, nullptr) {
  set_name(category, category_);
  set_name(hit_name, hit_name_);
  set_name(draw_name, draw_name_);
  set_name(tool_tip, tool_tip_);
  join();
}

quickdraw_rect_object::quickdraw_rect_object(short id_, short type_, std::int32_t flags_,
                                             palettes::palette* owner, palette_state* state_,
                                             const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {}

quickdraw_rect_object::quickdraw_rect_object(const std::uint8_t*& cursor, std::size_t size,
                                             palettes::palette* owner, bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  // The order must stay the one packdeep() writes: a 2-byte number and four names of 64 bytes make
  // the 258 of the record. The cursor moves on only after a whole read.
  const bool whole = in.read(proc_number) && read_name(in, tool_tip) && read_name(in, hit_name) &&
                     read_name(in, category) && read_name(in, draw_name);
  if (ok) *ok = whole;
  if (!whole) return;
  cursor += kQuickDrawRectRecordSize;
  join();
}

void quickdraw_rect_object::join() {
  update_table_manager(true, category, this);
  buddy.reset(create_buddy(category, this));
}

quickdraw_rect_object::~quickdraw_rect_object() {
  // The buddy goes first: it may still ask for its rectangle.
  buddy.reset();
}

// Draws in pass 3 alone, and a null area draws nothing. The buddy is given the whole rectangle, a
// procedure its own copy of the area; the clipper lives until the return and so covers both. With
// neither of them the result is still true.
bool quickdraw_rect_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || !area || !meets(update_rect, *area) || !palette || !palette->window) return false;
  platform::Window* window = palette->window;
  CRegionClipper clip(*area, window);
  if (buddy) {
    buddy->OnDraw(window, rect);
  } else if (DrawProc proc = draw_proc_dispatcher(draw_name)) {
    Rect r = *area;
    proc(this, &r);
  }
  return true;
}

// With a bottom of 100, v = 97 is in the zone and 96 is not; h is not looked at. The category must
// then equal one of the list names in length and in every byte.
bool quickdraw_rect_object::IsInResizeZone(const Point& pt) const {
  if (pt.v < rect.bottom - kResizeZone) return false;
  const std::size_t n = category[0];
  for (const char* name : kResizableLists)
    if (std::strlen(name) == n && std::memcmp(name, category + 1, n) == 0) return true;
  return false;
}

// A disabled rectangle refuses the press before the focus is touched; otherwise the focus is
// dropped even when nothing takes the press afterwards.
bool quickdraw_rect_object::hit(const platform::Event& event) {
  if (disabled) return false;
  deactivate_obj_with_focus();
  if (IsInResizeZone(local(event))) {
    TrackPaletteResize(palette, event.where, score_card, false);
    return true;
  }
  if (buddy) {
    platform::Window* window = palette ? palette->window : nullptr;
    return buddy->OnHit(window, rect, local(event), long(event.when), event.modifiers);
  }
  if (proc_number != -1) return false;
  ObjectHitProc proc = qd_hit_proc_dispatcher(hit_name);
  if (!proc) return false;
  proc(this, &event);
  return true;
}

void quickdraw_rect_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(proc_number);
  write_name(out, tool_tip);
  write_name(out, hit_name);
  write_name(out, category);
  write_name(out, draw_name);
}

void quickdraw_rect_object::OnParentResize(short dx, short dy) {
  palette_obj::OnParentResize(dx, dy);
  if (buddy) buddy->OnParentResize(dx, dy);
  else if (ParentResizeProc proc = parent_resize_proc_dispatcher(draw_name)) proc(dx, dy);
}

// A buddy already made is kept, and a null palette asks for none.
void quickdraw_rect_object::MoveToPalette(palettes::palette* p) {
  palette_obj::MoveToPalette(p);
  if (p && !buddy) buddy.reset(create_buddy(category, this));
}

void quickdraw_rect_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void quickdraw_rect_object::Enable(bool enable, bool) { disabled = enable ? 0 : 1; }

// Shares its zone test with hit(), so a change to the zone moves the cursor and the press
// together.
short quickdraw_rect_object::GetCursor(const platform::Event& event) {
  return IsInResizeZone(local(event)) ? kResizeCursor : short(-1);
}

// An object of another type under the category gives null, just as a missing one does.
quickdraw_rect_object* qdraw_rect_object(short category) {
  return dynamic_cast<quickdraw_rect_object*>(get_qdraw_rect_object(category));
}

}  // namespace palettes
