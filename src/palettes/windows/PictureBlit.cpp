/*
 * Draws pictures and icons from resources into a palette window. DrawPikt copies a stored picture,
 * swaps its bytes to native order, centres it and hands it to AlphaBlit, which splits every pixel
 * into a colour and a mask value and lets cairo combine them. DrawColourIcon reads a PNG and
 * paints it directly. Both paths draw through a PalettePort, so the palette's current clip applies
 * on top of the caller's.
 */
#include "palettes/windows/PictureBlit.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ResourceStore.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/WindowObjects.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/surfaces/Png.h"
#include "platform/windows/Window.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr platform::ResType kPiktType = platform::MakeResType("PIKT");
constexpr platform::ResType kColourIconType = platform::MakeResType("cicn");

std::uint16_t swap16(std::uint16_t v) { return std::uint16_t((v >> 8) | (v << 8)); }
// Reverses the four bytes: 0x11223344 becomes 0x44332211.
std::uint32_t swap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// How much of the pixel shows (255: all of it) for a top byte t and a fade f; the mask grey of
// a masked copy is 255 minus this.
unsigned char weight(std::uint32_t t, long fade) {
  // The top byte counts transparency, so 0 is fully shown and 255 not at all. A fade of 0 means no
  // fading and needs its own case, since the product below would be 0 and hide the picture.
  if (fade == 0) return static_cast<unsigned char>(255 - t);
  // (255 - t) x 257 x f is a 16-bit weight in 16.16; its top byte is the mask's.
  const unsigned long long faded = (unsigned long long)(255 - t) * 257ULL * (unsigned long long)fade;
  // For t = 0 the weight is 255 x 257 = 65535. A fade of 65536 gives 255, the full weight, and
  // 32768 gives 127, about half.
  return static_cast<unsigned char>((faded >> 24) & 0xFF);
}

void report(const char* text) {
  if (auto f = window_object_hooks().error) f(text);
}

}  // namespace

void AlphaBlit(platform::Window* window, char** picture, const Rect& dest, const Rect& clip, long fade) {
  if (!window || !picture || !rects_overlap(dest, clip)) return;
  const int w = pic_columns(picture), h = pic_rows(picture);
  // Nothing is scaled here, so the picture must have exactly the size of `dest`; a mismatch is
  // reported and nothing is drawn.
  if (w != dest.right - dest.left || h != dest.bottom - dest.top) {
    report("AlphaBlit: size mismatch");
    return;
  }
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  unsigned char* sdata = cairo_image_surface_get_data(source);
  unsigned char* mdata = cairo_image_surface_get_data(mask);
  const int sstride = cairo_image_surface_get_stride(source), mstride = cairo_image_surface_get_stride(mask);
  const std::uint32_t* pixels = pic_pixels(picture);
  for (int y = 0; y < h; ++y) {
    // cairo chooses the row length of its surfaces, so rows are found by stride, while the
    // picture's own rows are packed `w` pixels apart.
    auto* srow = reinterpret_cast<std::uint32_t*>(sdata + std::ptrdiff_t(y) * sstride);
    unsigned char* mrow = mdata + std::ptrdiff_t(y) * mstride;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixels[std::ptrdiff_t(y) * w + x];
      srow[x] = p & 0xFFFFFF;
      mrow[x] = weight(p >> 24, fade);
    }
  }
  // The pixels were written behind cairo's back, and it must be told before it uses the surfaces.
  cairo_surface_mark_dirty(source);
  cairo_surface_mark_dirty(mask);
  NormalizeQDColors();
  {
    PalettePort cr(*window);
    Rect c = clip;
    // Narrows the copy of the clip to the part inside `dest`; the caller's rectangle is const and
    // stays as it was.
    intersect_rect(dest, c);
    cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source, dest.left, dest.top);
    // Paints the colours through the mask's alpha. Source and mask share one origin, so each pixel
    // meets its own weight.
    cairo_mask_surface(cr, mask, dest.left, dest.top);
  }
  cairo_surface_destroy(mask);
  cairo_surface_destroy(source);
}

void AlphaBlit(platform::Window* window, char** picture, const Rect& dest, const Rect& clip, bool ghost) {
  AlphaBlit(window, picture, dest, clip, ghost ? kGhostFade : 0L);
}

void ByteSwapPIKT(char** picture, bool fromStored) {
  if (!picture || !*picture) return;
  std::uint16_t r[4];
  std::memcpy(r, *picture, sizeof r);
  long count = 0;
  auto count_from = [&](const std::uint16_t* native) {
    // The bounds are signed and ordered top, left, bottom, right. An empty or inverted rectangle
    // gives 0, so only the header is swapped.
    const long rows = std::int16_t(native[2]) - std::int16_t(native[0]);
    const long columns = std::int16_t(native[3]) - std::int16_t(native[1]);
    return rows > 0 && columns > 0 ? rows * columns : 0L;
  };
  // The pixel count needs bounds in native order: going to stored form they are native now, coming
  // from it only after the swap below.
  if (!fromStored) count = count_from(r);
  for (std::uint16_t& v : r) v = swap16(v);
  if (fromStored) count = count_from(r);
  std::memcpy(*picture, r, sizeof r);
  auto* pixels = reinterpret_cast<std::uint32_t*>(*picture + kPicHeaderBytes);
  for (long i = 0; i < count; ++i) {
    std::uint32_t v;
    // Copied through a local with memcpy, so the pixel address need not be aligned for 32-bit
    // access.
    std::memcpy(&v, pixels + i, 4);
    v = swap32(v);
    std::memcpy(pixels + i, &v, 4);
  }
}

void DrawPikt(short id, const Rect& dest, const Rect& clip, platform::Window* const& window) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(kPiktType, id);
  if (!res || res->data.size() < std::size_t(kPicHeaderBytes)) return;
  // A copy to swap: the loaded resource keeps its stored bytes.
  char** pic = FullNewHandle(long(res->data.size()));
  if (!pic) return;
  std::memcpy(*pic, res->data.data(), res->data.size());
  ByteSwapPIKT(pic, true);
  const long need = kPicHeaderBytes + long(pic_rows(pic)) * pic_columns(pic) * 4;
  if (pic_rows(pic) > 0 && pic_columns(pic) > 0 && need <= long(res->data.size())) {
    const short w = pic_columns(pic), h = pic_rows(pic);
    // A picture 32 wide in a space of 40 moves in by 4. One larger than the space gets 0, so it
    // starts at the top left and relies on `clip` to cut the rest.
    const short dh = short(std::max(0, (dest.right - dest.left - w) / 2));
    const short dv = short(std::max(0, (dest.bottom - dest.top - h) / 2));
    // Keeps the picture's own size rather than that of `dest`, as AlphaBlit requires.
    const Rect at{short(dest.top + dv), short(dest.left + dh), short(dest.top + dv + h),
                  short(dest.left + dh + w)};
    // The suffix on 0L selects the fade overload; a plain 0 converts equally well to long and to
    // bool, and the call would be ambiguous.
    AlphaBlit(window, pic, at, clip, 0L);
  }
  FullDisposeHandle(pic);
}

void DrawColourIcon(short id, const Rect& dest, const Rect& clip, platform::Window* const& window) {
  if (!window) return;
  std::string why;
  const platform::Surface icon =
      platform::readPngResource(platform::ResourceStore::Instance(), kColourIconType, id, why);
  // An icon that cannot be read draws nothing, and the reason in `why` is dropped.
  if (icon.empty()) return;
  // Unlike DrawPikt, a larger icon stays centred: 48 wide in a space from 0 to 32 starts at -8 and
  // overhangs both sides until clipped.
  const int left = (dest.left + dest.right - icon.width()) / 2,
            top = (dest.top + dest.bottom - icon.height()) / 2;
  PalettePort cr(*window);
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
  cairo_set_source_surface(cr, icon.cairoSurface(), left, top);
  cairo_paint(cr);
}

}  // namespace palettes
