/*
 * Implements what palette objects share: building them from a stored header, a rectangle, a
 * picture or another object, then hit testing, moving, resizing, redrawing and packing them. The
 * reading constructor and pack_header follow the same field order, so a change to one needs the
 * same change in the other. Class-specific behaviour is left to virtual methods, many of which do
 * nothing here. Redrawing goes through the owning palette and depends on its current state number.
 */
#include "palettes/PaletteObj.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "kvcore/strings/KVString.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Picture.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

void copy_name(unsigned char (&to)[32], const unsigned char* from) {
  // Byte 0 holds the length, which leaves room for 31 characters; a null source gives an empty
  // name.
  const std::size_t n = from ? std::min<std::size_t>(from[0], 31) : 0;
  to[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(to + 1, from + 1, n);
}

bool contains(const Rect& r, Point pt) {
  // The right and bottom edges are outside: a rectangle from 10 to 20 takes positions 10 to 19, so
  // adjoining objects do not both claim a point.
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

}  // namespace

platform::Window* window_of(const palette_obj* object) {
  return object && object->palette ? object->palette->window : nullptr;
}

std::int32_t default_anchoring(std::int32_t flags) {
  // With neither bit set, OnParentResize would move the left edge alone, and the object would lose
  // width as the palette grows. The vertical pair has the same problem.
  if (!(flags & (kRightFollows | kLeftStays))) flags |= kLeftStays;
  if (!(flags & (kBottomFollows | kTopStays))) flags |= kTopStays;
  return flags;
}

palette_obj::palette_obj() = default;

palette_obj::palette_obj(const std::uint8_t*& cursor, std::size_t size, bool* ok) {
  platform::ByteReader in(cursor, std::min(size, kObjectHeaderSize));
  // The fields are read into a temporary object, so a short record leaves this one at its
  // defaults.
  palette_obj read;
  std::uint8_t stored_name[32] = {};
  const bool whole = in.read(read.id) && in.read(read.type) && in.read(read.flags) &&
                     in.read(read.state_number) && in.read(read.hilite_id) && read_rect(in, read.rect) &&
                     read_rect(in, read.update_rect) && read_rect(in, read.ro_rect) &&
                     read_rect(in, read.extra_rect) && in.readBytes(stored_name, sizeof stored_name);
  if (ok) *ok = whole;
  if (!whole) return;
  // The record carries only a state number; the palette and state pointers stay null here and have
  // to be set separately.
  id = read.id;
  type = read.type;
  flags = default_anchoring(read.flags);
  state_number = read.state_number;
  hilite_id = read.hilite_id;
  rect = read.rect;
  update_rect = read.update_rect;
  ro_rect = read.ro_rect;
  extra_rect = read.extra_rect;
  // A lone carriage return stands for no name.
  const bool lone_return = stored_name[0] == 1 && stored_name[1] == '\r';
  if (!lone_return) copy_name(name, stored_name);
  cursor += kObjectHeaderSize;
}

palette_obj::palette_obj(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                         palette_state* state_, const Rect* r, const unsigned char* name_)
    : id(id_), type(type_), flags(flags_), palette(owner), state(state_) {
  if (r) rect = update_rect = *r;
  copy_name(name, name_);
}

palette_obj::palette_obj(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                         palette_state* state_, const ::picture* pic)
    : id(id_), type(type_), flags(flags_), palette(owner), state(state_) {
  state_number = state_ ? state_->number : 0;
  if (!pic) return;
  rect = update_rect = pic->bounds;
  // The name in the system encoding, cut to whole characters.
  const std::string text = static_cast<std::string>(pic->name);
  std::size_t n = 0;
  while (n < text.size()) {
    // Counting at least one byte per character guarantees that the loop advances.
    const std::size_t next = n + std::size_t(std::max<short>(1, KVStrCharLen(text[n])));
    // A character that would cross the limit is dropped whole: after 30 bytes, a two-byte
    // character would reach 32, so the name ends at 30.
    if (next > 31) break;
    n = next;
  }
  // A final character cut short in the text can push n past its end, so n is limited before the
  // copy.
  n = std::min(n, text.size());
  name[0] = static_cast<unsigned char>(n);
  std::memcpy(name + 1, text.data(), n);
}

palette_obj::palette_obj(const palette_obj* source) {
  if (!source) return;
  id = source->id;
  type = source->type;
  flags = source->flags;
  palette = source->palette;
  state = source->state;
  score_card = source->score_card;
  state_number = source->state_number;
  hilite_id = source->hilite_id;
  rect = source->rect;
  update_rect = source->update_rect;
  ro_rect = source->ro_rect;
  copy_name(name, source->name);
}

palette_obj::~palette_obj() {
  // A listed object left behind would be called by the next refresh of its category.
  leave_every_update_category(this);
  // Passing null takes the object out of its command's menu categories, so that they keep no
  // pointer to it.
  if (filed_as_menu_command)
    if (auto file = window_object_hooks().file_menu_command) file(this, nullptr);
}

bool palette_obj::draw(char**, const Rect*, short) { return false; }
bool palette_obj::hit(const platform::Event&) { return false; }
void palette_obj::packdeep(std::vector<std::uint8_t>&, short) {}
bool palette_obj::keydown(const platform::Event&) { return false; }
void palette_obj::translatedeep(short, short) {}

bool palette_obj::PtInside(Point pt) const {
  // The read-out rectangle counts only for classes that report having one.
  return contains(rect, pt) || (HasRORect() && contains(ro_rect, pt));
}

palette_obj* palette_obj::FindObject(Point pt) { return PtInside(pt) ? this : nullptr; }

void palette_obj::ShowHide(bool) {}

void palette_obj::OnParentResize(short dx, short dy) {
  // Each edge moves on its own. For dx 20, kRightFollows with kLeftStays widens the object by 20,
  // kRightFollows alone shifts it by 20, and kLeftStays alone leaves it in place.
  for (Rect* r : {&rect, &update_rect}) {
    if (flags & kRightFollows) r->right = short(r->right + dx);
    if (!(flags & kLeftStays)) r->left = short(r->left + dx);
    if (flags & kBottomFollows) r->bottom = short(r->bottom + dy);
    if (!(flags & kTopStays)) r->top = short(r->top + dy);
  }
}

void palette_obj::GetString(unsigned char* out) const {
  if (out) out[0] = 0;
}

void palette_obj::AddRemoveUpdateTable(bool) {}

void palette_obj::Update(bool now) {
  // With state 3 showing, only objects numbered 3 are redrawn; a changed value in another state's
  // object causes no drawing.
  if (!palette || state_number != palette->state) return;
  if (now) {
    draw_palette(palette, &update_rect, 0);
  } else if (palette->window && palette->window->visible()) {
    // The delayed form only marks the area for repainting, and the stored edges are turned into a
    // position and a size for it.
    platform::invalidateContent(*palette->window,
                                {update_rect.left, update_rect.top, update_rect.right - update_rect.left,
                                 update_rect.bottom - update_rect.top});
  }
}

void palette_obj::Enable(bool, bool) {}
void palette_obj::SetBool(bool, bool) {}
void palette_obj::SetShort(short, bool) {}
void palette_obj::SetFixed(long, bool) {}
void palette_obj::SetPixel(unsigned long, bool) {}
void palette_obj::SetString(const unsigned char*, bool) {}
void palette_obj::SetPicId(short, bool) {}
short palette_obj::GetCursor(const platform::Event&) { return -1; }
bool palette_obj::HandlesOptionKey(const platform::Event&) { return false; }
void palette_obj::OnPaletteVisibilityChange(bool) {}

void palette_obj::translate(short dx, short dy) {
  for (Rect* r : {&rect, &update_rect, &ro_rect, &extra_rect}) offset_rect(*r, dx, dy);
  translatedeep(dx, dy);
}

// The header is 76 bytes: 12 for the five numbers, 32 for four rectangles and 32 for the name.
void palette_obj::pack_header(std::vector<std::uint8_t>& bytes) const {
  platform::ByteWriter out(bytes);
  out.write(id);
  out.write(type);
  out.write(flags);
  out.write(state_number);
  out.write(hilite_id);
  const Rect stored_ro = StoredRORect();
  for (const Rect* r : {&rect, &update_rect, &stored_ro, &extra_rect}) write_rect(out, *r);
  unsigned char stored[32] = {};
  // Relies on name[0] being at most 31, as the constructors keep it. A five-character name copies
  // 6 bytes and the other 26 stay zero, whatever the name buffer held after its text.
  std::memcpy(stored, name, std::size_t(name[0]) + 1);
  out.writeBytes(stored, sizeof stored);
}

bool track_press(palette_obj& object, bool& pressed, platform::Point start) {
  pressed = true;
  // The pressed look is drawn at once, before any pointer movement is tracked.
  object.Update(true);
  platform::Backend* backend = window_object_hooks().backend;
  platform::Window* window = object.palette ? object.palette->window : nullptr;
  if (!backend || !window) return false;
  const platform::Rect content = platform::contentRect(*window);
  auto inside = [&](platform::Point screen) {
    // Tracking reports screen positions while rect is in content coordinates: with the content at
    // x 300, a pointer at 310 tests as 10. The content origin is taken once, before tracking
    // starts.
    return contains(object.rect, Point{short(screen.y - content.y), short(screen.x - content.x)});
  };
  const platform::Point released = platform::trackMouse(*backend, start, [&](platform::Point at) {
    // Redraws happen only when the pointer crosses the edge, not at every movement.
    if (inside(at) != pressed) {
      pressed = !pressed;
      object.Update(true);
    }
  });
  // The release point is tested again, since it may differ from the last position tracked. An
  // outside release clears the pressed look; an inside one leaves pressed as tracking left it, for
  // the caller to reset.
  const bool in = inside(released);
  if (!in && pressed) {
    pressed = false;
    object.Update(true);
  }
  return in;
}

}  // namespace palettes
