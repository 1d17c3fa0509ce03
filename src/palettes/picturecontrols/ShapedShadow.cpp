/*
 * Casts an 8-bit mask as a shadow into the offscreen during pass 1, and loads, makes and stores
 * that mask. It comes from a resource, a blank buffer or a picture's own mask, and the object owns
 * it from then on. The object can live with a null mask: draw then returns false.
 */
#include "palettes/picturecontrols/ShapedShadow.h"

#include <cstdio>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/ResourceStore.h"
#include "palettes/WindowObjects.h"
#include "palettes/objects/PackPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/pixels/PicConversions.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr platform::ResType kShadowMaskType = platform::MakeResType("T3P8");
constexpr short kShadowPass = 1;
constexpr long kFullStrength = 0x10000;

void report_missing(short id) {
  char text[64];
  std::snprintf(text, sizeof text, "T3PC loaded failed, id = %d", int(id));
  if (auto f = window_object_hooks().error) f(text);
}

}  // namespace

char** load_shadow_mask(short id) {
  platform::ResourceHandle res = platform::ResourceStore::Instance().Get(kShadowMaskType, id);
  long need = 0;
  if (res && res->data.size() >= std::size_t(kPicHeaderBytes)) {
    std::int16_t r[4];
    std::memcpy(r, res->data.data(), sizeof r);
    // The data begins with top, left, bottom and right as shorts, subtracted as long so that the
    // differences can't wrap. A mask of 20 rows by 30 columns needs the header plus 600 bytes, one
    // per pixel.
    const long rows = long(r[2]) - r[0], columns = long(r[3]) - r[1];
    if (rows > 0 && columns > 0) need = kPicHeaderBytes + rows * columns;
  }
  // `need` stays 0 without a resource, so testing it first also guards the dereference. Bytes
  // beyond `need` are ignored.
  if (need == 0 || std::size_t(need) > res->data.size()) {
    report_missing(id);
    return nullptr;
  }
  char** pic = FullNewHandle(need);
  if (pic) std::memcpy(*pic, res->data.data(), std::size_t(need));
  return pic;
}

shaped_shadow_object::shaped_shadow_object(const std::uint8_t*& cursor, std::size_t size,
                                           palettes::palette* owner, bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  const bool whole = in.read(mask_id);
  if (ok) *ok = whole;
  if (!whole) {
    mask_id = -1;
    return;
  }
  cursor += kShapedShadowRecordSize;
  // `ok` tells only whether the record was read; it stays true when this load fails.
  if (mask_id != -1) mask = load_shadow_mask(mask_id);
}

shaped_shadow_object::shaped_shadow_object(short id_, short type_, std::int32_t flags_,
                                           palettes::palette* owner, palette_state* state_, ::picture* pic,
                                           bool blank)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  mask = !pic    ? nullptr
         : blank ? make_new_pic8(short(rect.bottom - rect.top), short(rect.right - rect.left))
                 : mask_to_pic8(pic);
  if (!mask) host_stop_alert(kAlertOutOfMemory);
}

shaped_shadow_object::~shaped_shadow_object() {
  if (mask) FullDisposeHandle(mask);
}

bool shaped_shadow_object::draw(char** offscreen, const Rect* area, short pass) {
  if (pass != kShadowPass || !area || !offscreen) return false;
  if (!rects_overlap(update_rect, *area) || !rects_overlap(rect, *area)) return false;
  if (!mask || !*mask) return false;
  // The mask's rectangle and the offscreen's, cut to the area together.
  Rect dst = rect;
  intersect_rect(*area, dst);
  Rect src = dst;
  // Both rectangles are the same overlap, seen from two origins. With `rect` {10, 10, 50, 50} and
  // `area` {30, 0, 100, 40} (top, left, bottom, right) the overlap is {30, 10, 50, 40}, so `src`
  // becomes {20, 0, 40, 30} and `dst` {0, 10, 20, 40}.
  offset_rect(src, short(-rect.left), short(-rect.top));
  offset_rect(dst, short(-area->left), short(-area->top));
  shadow_to_pic_general(mask, &src, offscreen, &dst, kFullStrength);
  return true;
}

void shaped_shadow_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(pack_object_picture(mask, mask_id, name, kShadowMaskType));
}

}  // namespace palettes
