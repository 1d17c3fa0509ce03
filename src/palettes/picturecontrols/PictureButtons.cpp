/*
 * Loads, draws, tracks and stores two kinds of picture button. The two-state button paints
 * straight into the palette's window in pass 3, while the mini button goes into the offscreen in
 * pass 2, and each ignores the other passes. Both hand a press to track_press_with, whose callback
 * sets `pressed` and redraws; the procedure runs only after a release inside. Each object owns its
 * pictures, frees them in its destructor and writes them to the resource file while its record is
 * packed.
 */
#include "palettes/picturecontrols/PictureButtons.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ObjectPictures.h"
#include "palettes/PaletteRecords.h"
#include "palettes/RecordFields.h"
#include "palettes/objects/PackPicture.h"
#include "palettes/UpdateTable.h"
#include "palettes/picturecontrols/PictureControlSupport.h"
#include "palettes/picturecontrols/SoftShadows.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicConversions.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kOffscreenPass = 2;
constexpr short kWindowPass = 3;

// Takes the pointer by reference to clear it, so disposing of the same slot twice does no harm.
void dispose(char**& pic) {
  if (pic) FullDisposeHandle(pic);
  pic = nullptr;
}

std::size_t record_bytes(std::size_t size) {
  return size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0;
}

}  // namespace

// ---- two-state button

button_2_state_object::button_2_state_object(const std::uint8_t*& cursor, std::size_t size,
                                             palettes::palette* owner, bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, record_bytes(size));
  bool whole = true;
  // Once one read fails `whole` stays false and nothing more is read.
  for (short& id_ : picture_ids) whole = whole && in.read(id_);
  whole = whole && in.read(value) && in.read(off_look) && in.read(on_look) && in.read(disabled) &&
          in.read(pressed) && in.read(spare) && in.read(aux1) && in.read(aux2) && read_name(in, tool_tip) &&
          read_name(in, procedure) && read_name(in, category);
  if (ok) *ok = whole;
  if (!whole) {
    // Ids read before the failure are dropped too, so they cannot name pictures that were not
    // loaded.
    picture_ids.fill(-1);
    return;
  }
  cursor += kTwoStateRecordSize;
  for (int i = 0; i < kSlots; ++i)
    if (picture_ids[std::size_t(i)] != -1)
      pictures[std::size_t(i)] = load_object_picture(picture_ids[std::size_t(i)]);
  update_table_manager(true, category, this);
}

button_2_state_object::button_2_state_object(short id_, short type_, std::int32_t flags_,
                                             palettes::palette* owner, palette_state* state_,
                                             const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {}

button_2_state_object::~button_2_state_object() {
  update_table_manager(false, category, this);
  for (char**& pic : pictures) dispose(pic);
}

bool button_2_state_object::draw(char**, const Rect* area, short pass) {
  // `update_rect` is tested here and `rect` again below, because an area may touch the first
  // without reaching the button's face.
  if (pass != kWindowPass || !area || !rects_overlap(update_rect, *area)) return false;
  if (!palette || !palette->window) return false;
  {
    // The block ends the port's life before AlphaBlit draws into the same window.
    PalettePort cr(*palette->window);
    draw_theme_bevel(cr, rect, kThemeStateActive, pressed != 0);
  }
  // Without its picture only the bevel shows.
  if (char** pic = pictures[std::size_t(value ? kOnSlot : kOffSlot)]) {
    Rect clip = rect;
    // Clipped to the area, but still placed by the full `rect`, so a partial redraw does not shift
    // the picture.
    if (rects_overlap(rect, *area)) {
      intersect_rect(*area, clip);
      AlphaBlit(palette->window, pic, rect, clip, false);
    }
  }
  return true;
}

bool button_2_state_object::hit(const platform::Event& event) {
  // A disabled button still answers true for the click; the mini button answers false.
  if (disabled) return true;
  deactivate_obj_with_focus();
  // Decided once, before tracking, and used again after the release.
  const bool track = pictures[kLookSlot] == nullptr;
  const bool inside = track_press_with(*this, screen_point(*this, event.where), [&](bool in) {
    pressed = in ? 1 : 0;
    // While an off button is held down its off look is taken away, and it returns when the pointer
    // leaves.
    if (track && !value) off_look = in ? 0 : 1;
    Update(true);
  });
  // Released elsewhere, the button keeps its value and runs nothing.
  if (!inside) return true;
  value = value ? 0 : 1;
  // The two looks always end as opposites here: value 1 gives off_look 0 and on_look 1.
  if (track) {
    off_look = value ? 0 : 1;
    on_look = value;
  }
  // After a release inside, the tracking has left the button pressed; it must come up before the
  // procedure runs.
  pressed = 0;
  Update(true);
  run_control_procedure(procedure, this, event);
  return true;
}

void button_2_state_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  // The pictures go into the file being written, under the ids the record keeps.
  for (std::size_t slot = 0; slot < pictures.size(); ++slot)
    pack_object_picture(pictures[slot], picture_ids[slot], name);
  platform::ByteWriter out(bytes);
  // Six ids, six bytes, two shorts and three 64-byte names: 12 + 6 + 4 + 192 = 214.
  for (short id_ : picture_ids) out.write(id_);
  for (std::uint8_t b : {value, off_look, on_look, disabled, pressed, spare}) out.write(b);
  out.write(aux1);
  out.write(aux2);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

void button_2_state_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void button_2_state_object::Enable(bool enable, bool now) {
  // `disabled` holds the opposite of `enable`, so equality here means nothing changes and no
  // redraw is needed.
  if (disabled == (enable ? 0 : 1)) return;
  disabled = enable ? 0 : 1;
  Update(now);
}

void button_2_state_object::SetBool(bool on, bool now) {
  if ((value != 0) == on) return;
  value = on ? 1 : 0;
  // Unlike a click, this sets the looks whether or not the look slot has a picture, and it runs no
  // procedure.
  off_look = on ? 0 : 1;
  on_look = on ? 1 : 0;
  Update(now);
}

// ---- mini button

mini_btn_object::mini_btn_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                                 bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, record_bytes(size));
  const bool whole = in.read(picture_id) && in.read(disabled) && in.read(pressed) && in.read(proc_number) &&
                     read_name(in, tool_tip) && read_name(in, procedure) && read_name(in, category);
  if (ok) *ok = whole;
  if (!whole) {
    // Without a whole record there is no picture to load, and the cursor stays at the start of the
    // class record.
    picture_id = -1;
    return;
  }
  cursor += kMiniButtonRecordSize;
  if (picture_id != -1) picture = load_object_picture(picture_id);
  // AddRemoveUpdateTable makes the same test; the two must agree on which buttons belong in the
  // table.
  if (proc_number == -1) update_table_manager(true, category, this);
}

mini_btn_object::mini_btn_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                                 palette_state* state_, ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  picture = buffer_to_pic(pic);
  if (!picture) host_stop_alert(kAlertOutOfMemory);
}

mini_btn_object::~mini_btn_object() {
  update_table_manager(false, category, this);
  dispose(picture);
}

bool mini_btn_object::draw(char** offscreen, const Rect* area, short pass) {
  if (pass != kOffscreenPass || !area || !offscreen || !rects_overlap(update_rect, *area)) return false;
  // The inner shadow below is drawn even when the area misses `rect` and touches just
  // `update_rect`.
  if (rects_overlap(rect, *area)) {
    if (!picture) return false;
    copy_pic_into_offscreen(offscreen, *area, picture, rect, disabled ? PicCopy::Ghosted : PicCopy::Opaque);
  }
  if (pressed)
    render_inside_shadow(&rect, kPaletteShadowSoftness, kPaletteShadowStrength, offscreen, area, false);
  return true;
}

bool mini_btn_object::hit(const platform::Event& event) {
  if (disabled) return false;
  deactivate_obj_with_focus();
  const bool inside = track_press_with(*this, screen_point(*this, event.where), [&](bool in) {
    pressed = in ? 1 : 0;
    Update(true);
  });
  if (!inside) return true;
  // Raised and redrawn first, so the button does not look held down while its procedure runs.
  pressed = 0;
  Update(true);
  run_control_procedure(procedure, this, event);
  return true;
}

void mini_btn_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  // Packing the picture answers the id to store, so the picture is written before the record's
  // first field. The record is 2 + 1 + 1 + 2 + 192 = 198 bytes.
  out.write(pack_object_picture(picture, picture_id, name));
  out.write(disabled);
  out.write(pressed);
  out.write(proc_number);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

void mini_btn_object::AddRemoveUpdateTable(bool add) {
  if (proc_number == -1) update_table_manager(add, category, this);
}

void mini_btn_object::Enable(bool enable, bool now) {
  if (disabled == (enable ? 0 : 1)) return;
  disabled = enable ? 0 : 1;
  Update(now);
}

}  // namespace palettes
