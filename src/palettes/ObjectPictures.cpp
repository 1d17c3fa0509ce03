/*
 * Checks, loads and copies pic buffers, and trusts a buffer's own rectangle only after comparing
 * the size it implies with the bytes present. Loading and copying both size their new handle
 * through picture_bytes, but report failure differently: a message for a bad resource, a stop
 * alert for a failed copy.
 */
#include "palettes/ObjectPictures.h"

#include <cstdio>
#include <cstring>

#include "base/ResourceStore.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace palettes {
namespace {

constexpr platform::ResType kObjectPictureType = platform::MakeResType("T3PC");

void report_missing(short id) {
  char text[64];
  std::snprintf(text, sizeof text, "T3PC loaded failed, id = %d", int(id));
  if (auto f = window_object_hooks().error) f(text);
}

// Bytes of a whole picture with the rectangle at `data`; 0 for an empty or inverted one.
long picture_bytes(const std::uint8_t* data) {
  short r[4];
  // Copied out because `data` need not be aligned for short. A rectangle of 0, 0, 16, 32 needs the
  // header plus 16 * 32 * 4 = 2048 bytes.
  std::memcpy(r, data, sizeof r);
  const long rows = long(r[2]) - r[0], columns = long(r[3]) - r[1];
  return rows > 0 && columns > 0 ? kPicHeaderBytes + rows * columns * 4 : 0;
}

}  // namespace

bool find_object_picture(short id) {
  // Tests existence only, so load_object_picture can still refuse the same id for its size.
  if (platform::ResourceStore::Instance().Get(kObjectPictureType, id)) return true;
  report_missing(id);
  return false;
}

char** load_object_picture(short id) {
  platform::ResourceHandle res = platform::ResourceStore::Instance().Get(kObjectPictureType, id);
  const std::size_t size = res ? res->data.size() : 0;
  // The header must be present before its rectangle is read.
  const long need = size >= std::size_t(kPicHeaderBytes) ? picture_bytes(res->data.data()) : 0;
  if (need == 0 || std::size_t(need) > size) {
    report_missing(id);
    return nullptr;
  }
  char** pic = FullNewHandle(need);
  // Copies only what the rectangle needs; trailing bytes are dropped.
  if (pic) std::memcpy(*pic, res->data.data(), std::size_t(need));
  return pic;
}

char** copy_object_picture(char** pic) {
  const long size = pic && *pic ? GetHandleSize(pic) : 0;
  const long need = size >= kPicHeaderBytes ? picture_bytes(reinterpret_cast<const std::uint8_t*>(*pic)) : 0;
  char** copy = need > 0 && need <= size ? FullNewHandle(need) : nullptr;
  if (!copy) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  std::memcpy(*copy, *pic, std::size_t(need));
  return copy;
}

}  // namespace palettes
