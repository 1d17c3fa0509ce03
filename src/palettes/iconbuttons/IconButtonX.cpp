/*
 * Builds, saves and frees an icon button that carries an extra picture beside what its base class
 * holds. The picture comes from a stored record by its id, or from a caller's picture through
 * set_up_second, which copies it or makes a blank one of the same size; packdeep writes it out
 * again. The object owns the handle in second_picture, which is null when there is no picture, and
 * the destructor frees it.
 */
#include "palettes/iconbuttons/IconButtonX.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ObjectPictures.h"
#include "palettes/objects/PackPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace palettes {

rect_rb_icon_X_object::rect_rb_icon_X_object(const std::uint8_t*& cursor, std::size_t size,
                                             palettes::palette* owner, TQueue* groups, bool* ok)
    : rect_rb_icon_object(cursor, size, owner, groups, ok) {
  if (!record_whole_) return;
  const std::size_t read = kObjectHeaderSize + kIconButtonRecordSize;
  // The base constructor has moved the cursor past its own part, while size still counts from the
  // object's start. With size equal to read + 2 the reader gets exactly the two bytes of the id; a
  // size below read gives 0, so the read fails instead of the subtraction wrapping round.
  platform::ByteReader in(cursor, size >= read ? size - read : 0);
  const bool whole = in.read(second_picture_id);
  if (ok) *ok = whole;
  if (!whole) {
    second_picture_id = -1;
    return;
  }
  cursor += 2;
  if (second_picture_id != -1) second_picture = load_object_picture(second_picture_id);
}

rect_rb_icon_X_object::rect_rb_icon_X_object(short id_, short type_, std::int32_t flags_,
                                             palettes::palette* owner, palette_state* state_, char** pic,
                                             bool blank, rb_group* group_)
    : rect_rb_icon_object(id_, type_, flags_, owner, state_, pic, blank, group_) {
  set_up_second(pic, blank);
}

rect_rb_icon_X_object::rect_rb_icon_X_object(short id_, short type_, std::int32_t flags_,
                                             palettes::palette* owner, palette_state* state_, ::picture* pic,
                                             bool blank, rb_group* group_)
    : rect_rb_icon_object(id_, type_, flags_, owner, state_, pic, blank, group_) {
  char** colours = picture_colours_to_pic(pic);
  set_up_second(colours, blank);
  // The second picture is a separate one in both modes, so this temporary conversion is freed
  // here.
  if (colours) FullDisposeHandle(colours);
}

void rect_rb_icon_X_object::set_up_second(char** pic, bool blank) {
  if (!blank) {
    second_picture = copy_object_picture(pic);  // reports stop alert 11 itself
    return;
  }
  second_picture = pic && *pic ? make_new_pic(pic_rows(pic), pic_columns(pic)) : nullptr;
  if (!second_picture) {
    host_stop_alert(kAlertOutOfMemory);
    return;
  }
  std::uint32_t* p = pic_pixels(second_picture);
  std::fill(p, p + long(pic_rows(second_picture)) * pic_columns(second_picture), 0xFFFFFFu);
}

rect_rb_icon_X_object::~rect_rb_icon_X_object() {
  if (second_picture) FullDisposeHandle(second_picture);
}

void rect_rb_icon_X_object::packdeep(std::vector<std::uint8_t>& bytes, short how) {
  rect_rb_icon_object::packdeep(bytes, how);
  // The second picture goes into the file being written, replacing the one of its id.
  platform::ByteWriter out(bytes);
  out.write(pack_object_picture(second_picture, second_picture_id, name));
}

}  // namespace palettes
