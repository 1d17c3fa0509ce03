/*
 * Paints a picture straight into the palette's window and turns a press on it into a call of its
 * named procedure. A stored button is read in the field order that packdeep writes, then joined to
 * the menu update table. Its look follows the flags, `disabled` and `on`, which Update repaints
 * after a change. The object owns its pic buffer, whichever constructor supplied it, until the
 * destructor or a new id in SetPicId disposes of it.
 */
#include "palettes/picturecontrols/RectPictureButton.h"

#include <cstdio>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ObjectPictures.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/custom/CustomButtonDrag.h"
#include "palettes/objects/PackPicture.h"
#include "palettes/picturecontrols/PictureControlSupport.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicConversions.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kWindowPass = 3;
constexpr short kShiftCursor = 205;

void dispose(char**& pic) {
  if (pic) FullDisposeHandle(pic);
  pic = nullptr;
}

void tell(const char* text) {
  if (auto f = window_object_hooks().error) f(text);
}

}  // namespace

// The cursor moves on only once all three fields are in, by 130 bytes: 2 for the id and 64 for
// each name. A short record does not move it, leaves the id at -1 and joins no table.
rect_picture_object::rect_picture_object(const std::uint8_t*& cursor, std::size_t size,
                                         palettes::palette* owner, bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  const bool whole = in.read(picture_id) && read_name(in, tool_tip) && read_name(in, procedure);
  if (ok) *ok = whole;
  if (!whole) {
    picture_id = -1;
    return;
  }
  cursor += kRectPictureRecordSize;
  if (picture_id != -1) picture = load_object_picture(picture_id);
  join_tables();
}

rect_picture_object::rect_picture_object(short id_, short type_, std::int32_t flags_,
                                         palettes::palette* owner, palette_state* state_, ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  picture = buffer_to_pic(pic);
  if (!picture) host_stop_alert(kAlertOutOfMemory);
}

rect_picture_object::rect_picture_object(short id_, short type_, std::int32_t flags_,
                                         palettes::palette* owner, const Rect& r, char** picture_)
    : palette_obj(id_, type_, flags_, owner, nullptr, &r, nullptr), picture(picture_) {}

rect_picture_object::~rect_picture_object() { dispose(picture); }

void rect_picture_object::join_tables() {
  if (!procedure[0]) return;
  if (auto file = window_object_hooks().file_menu_command) {
    file(this, procedure);
    filed_as_menu_command = true;
  }
  update_table_manager(true, procedure, this);
}

bool rect_picture_object::draw(char**, const Rect* area, short pass) {
  if (pass != kWindowPass || !area || !rects_overlap(update_rect, *area)) return false;
  if (!palette || !palette->window || !picture) return false;
  if (flags & kClickable) {
    // The port lives only in this block, so it is gone before AlphaBlit draws into the same
    // window.
    PalettePort cr(*palette->window);
    draw_theme_bevel(cr, rect, disabled ? kThemeStateInactive : kThemeStateActive, (flags & kHilited) || on);
  }
  if (rects_overlap(rect, *area)) {
    Rect clip = rect;
    intersect_rect(*area, clip);
    AlphaBlit(palette->window, picture, rect, clip, disabled != 0);
  }
  return true;
}

bool rect_picture_object::hit(const platform::Event& event) {
  const bool drag = is_custom_button_drag(*this, event);
  // Being disabled stops a press but not a custom drag. A drag that ends as anything but a click
  // is used up here without running the procedure.
  if (disabled && !drag) return false;
  if (drag) {
    const CustomDragEnd end = drag_custom_button(this, event);
    if (end != CustomDragEnd::Click) return true;
  } else {
    deactivate_obj_with_focus();
  }
  flags |= kHilited;
  Update(true);
  // The callback redraws at each border crossing, so after a release outside the button already
  // looks unpressed and the code below returns without another Update.
  const bool inside = track_press_with(*this, screen_point(*this, event.where), [&](bool in) {
    if (in) flags |= kHilited;
    else flags &= ~std::int32_t(kHilited);
    Update(true);
  });
  flags &= ~std::int32_t(kHilited);
  if (!inside) return true;
  Update(true);
  // Runs last, once the highlight is cleared and redrawn; no member is touched afterwards, which
  // matters if the procedure removes the button.
  run_control_procedure(procedure, this, event);
  return true;
}

void rect_picture_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(pack_object_picture(picture, picture_id, name));
  write_name(out, tool_tip);
  write_name(out, procedure);
}

void rect_picture_object::Enable(bool enable, bool now) {
  if (disabled == (enable ? 0 : 1)) return;
  disabled = enable ? 0 : 1;
  Update(now);
}

void rect_picture_object::SetBool(bool value, bool now) {
  if (on == (value ? 1 : 0)) return;
  on = value ? 1 : 0;
  Update(now);
}

void rect_picture_object::SetPicId(short id, bool now) {
  // A button made from a pic buffer starts with id -1, so asking it for -1 keeps its picture. If
  // loading another id gives null, draw paints nothing until a later id loads.
  if (picture_id == id) return;
  picture_id = id;
  dispose(picture);
  if (id == -1) {
    char text[64];
    std::snprintf(text, sizeof text, "rect_picture_object: rcid not valid, id = %d", int(id));
    tell(text);
  } else {
    picture = load_object_picture(id);
  }
  Update(now);
}

short rect_picture_object::GetCursor(const platform::Event& event) {
  return (event.modifiers & platform::kShift) ? kShiftCursor : -1;
}

}  // namespace palettes
