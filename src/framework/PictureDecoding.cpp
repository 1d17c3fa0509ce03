#include "framework/PictureDecoding.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace Vonti::Tessary::Framework {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void noMessage(j_common_ptr) {}

// libjpeg's errors jump back to the caller's setjmp on `err`, and its warnings say nothing.
void jumpOnError(jpeg_decompress_struct& info, JpegError& err) {
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jumpOut;
  err.mgr.output_message = noMessage;
}

// Reads the header and starts decoding as `space`; false (and `info` destroyed) when the bytes are
// no JPEG or the picture is empty or too large. Called after the caller's setjmp, which a libjpeg
// error jumps back to.
bool startDecoding(jpeg_decompress_struct& info, const unsigned char* bytes, std::size_t size,
                   J_COLOR_SPACE space) {
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = space;
  const std::size_t pixelCount = std::size_t(info.image_width) * std::size_t(info.image_height);
  if (info.image_width == 0 || info.image_height == 0 || pixelCount > kPictureMaxPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  return true;
}

// Decodes into `pixels` (RGB, 3 bytes a pixel), which the caller owns so that a jump out of
// libjpeg skips no destructor. False when the bytes are no readable JPEG.
bool decodeRgb(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& pixels, int& width,
               int& height) {
  jpeg_decompress_struct info{};
  JpegError err{};
  jumpOnError(info, err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (!startDecoding(info, bytes, size, JCS_RGB)) return false;
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  pixels.resize(std::size_t(width) * std::size_t(height) *
                3);  // outside libjpeg: a throw cannot cross a jump
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * std::size_t(width) * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

#ifdef JCS_EXTENSIONS
// Decodes straight into a new image, libjpeg writing each row as the image's own words (blue,
// green, red, alpha bytes: 0xAARRGGBB on a little-endian machine), with the same colours as RGB
// rows. Null when the bytes are no readable JPEG; `image` holds what is made so far, so that a
// jump out of libjpeg can release it.
bool decodeIntoImage(const unsigned char* bytes, std::size_t size, cairo_surface_t*& image) {
  jpeg_decompress_struct info{};
  JpegError err{};
  jumpOnError(info, err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    if (image) cairo_surface_destroy(image);
    image = nullptr;
    return false;
  }
  if (!startDecoding(info, bytes, size, JCS_EXT_BGRA)) return false;
  image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(info.output_width), int(info.output_height));
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    jpeg_destroy_decompress(&info);
    cairo_surface_destroy(image);
    image = nullptr;
    return false;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = data + std::ptrdiff_t(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(image);
  return true;
}
#endif

}  // namespace

cairo_surface_t* decodeJpeg(const unsigned char* bytes, std::size_t size) {
  if (!bytes || size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return nullptr;
#ifdef JCS_EXTENSIONS
  if constexpr (std::endian::native == std::endian::little) {
    cairo_surface_t* image = nullptr;
    return decodeIntoImage(bytes, size, image) ? image : nullptr;
  }
#endif
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
  if (!decodeRgb(bytes, size, pixels, width, height)) return nullptr;
  return makeImage(width, height, [&](int y, std::uint32_t* out) {
    const unsigned char* in = pixels.data() + std::size_t(y) * std::size_t(width) * 3;
    for (int x = 0; x < width; ++x, in += 3)
      out[x] = 0xFF000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
  });
}

}  // namespace Vonti::Tessary::Framework
