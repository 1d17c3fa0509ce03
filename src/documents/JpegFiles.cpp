// JPEG coding on libjpeg: compressed in memory, then written through a temporary file beside the
// target and renamed over it, so a failed write never costs the old file.
#include "documents/JpegFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "base/ResourceStore.h"
#include "raster/MemoryHelpers.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jump_out(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->jump, 1);
}

void no_message(j_common_ptr) {}

// `fill(row, out)` writes row `row` as width × 3 bytes of RGB.
template <class Fill>
short compress(std::string const& path, int width, int height, Fill fill) {
  if (width < 1 || height < 1 || width > kJpegMaxSide || height > kJpegMaxSide) return kJpegFailed;
  jpeg_compress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jump_out;
  err.mgr.output_message = no_message;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> row(size_t(width) * 3);
  // Nothing with a destructor is made between here and the last libjpeg call.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return kJpegFailed;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  info.smoothing_factor = 0;
  info.density_unit = 1;  // dots per inch
  info.X_density = 72;
  info.Y_density = 72;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    fill(int(info.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return platform::WriteFileAtomically(path, bytes) == 0 ? kJpegOK : kJpegDiskError;
}

// `take(row, rgb)` receives each decoded row as columns × 3 bytes. `alloc(rows, columns)` makes
// the output once the size is known and answers false when it cannot.
template <class Alloc, class Take>
short decompress(std::string const& path, Alloc alloc, Take take) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return kJpegFailed;
  jpeg_decompress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jump_out;
  err.mgr.output_message = no_message;
  JSAMPLE* volatile row = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    std::free(row);
    std::fclose(file);
    return kJpegFailed;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  // A side past 32767 would wrap the signed 16-bit counts the callers keep.
  if (info.image_width < 1 || info.image_height < 1 || info.image_width > JDIMENSION(kJpegMaxSide) ||
      info.image_height > JDIMENSION(kJpegMaxSide) || info.num_components < 1) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return kJpegFailed;
  }
  jpeg_start_decompress(&info);
  int const rows = int(info.output_height);
  int const columns = int(info.output_width);
  row = static_cast<JSAMPLE*>(std::malloc(size_t(columns) * 3));
  if (!row || !alloc(rows, columns)) longjmp(err.jump, 1);
  while (info.output_scanline < info.output_height) {
    int const r = int(info.output_scanline);
    JSAMPROW rows_out[1] = {row};
    jpeg_read_scanlines(&info, rows_out, 1);
    take(r, row);
  }
  // A truncated file gives grey rows and a warning; refuse it rather than keep a damaged picture.
  bool const damaged = err.mgr.num_warnings != 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::free(row);
  std::fclose(file);
  return damaged ? kJpegFailed : kJpegOK;
}

}  // namespace

short jCompressByteMap(std::string const& path, int width, int height, uint8_t const* values) {
  if (!values) return kJpegFailed;
  return compress(path, width, height, [&](int r, JSAMPLE* out) {
    uint8_t const* in = values + size_t(r) * size_t(width);
    for (int c = 0; c < width; ++c) out[3 * c] = out[3 * c + 1] = out[3 * c + 2] = in[c];
  });
}

short jCompressPixMap(std::string const& path, int width, int height, uint32_t const* pixels) {
  if (!pixels) return kJpegFailed;
  return compress(path, width, height, [&](int r, JSAMPLE* out) {
    uint32_t const* in = pixels + size_t(r) * size_t(width);
    for (int c = 0; c < width; ++c) {
      out[3 * c] = JSAMPLE(in[c] >> 16);
      out[3 * c + 1] = JSAMPLE(in[c] >> 8);
      out[3 * c + 2] = JSAMPLE(in[c]);
    }
  });
}

short jDecompressByteMap(std::string const& path, short& rows, short& columns, char**& values) {
  rows = columns = 0;
  values = nullptr;
  char** made = nullptr;
  int width = 0;
  short const result = decompress(
      path,
      [&](int h, int w) {
        width = w;
        made = FullNewHandle(long(h) * w);
        if (made) {
          rows = short(h);
          columns = short(w);
        }
        return made != nullptr;
      },
      [&](int r, JSAMPLE const* rgb) {
        auto* out = reinterpret_cast<uint8_t*>(*made) + size_t(r) * size_t(width);
        for (int c = 0; c < width; ++c)
          out[c] = uint8_t((30 * rgb[3 * c] + 59 * rgb[3 * c + 1] + 11 * rgb[3 * c + 2] + 50) / 100);
      });
  if (result == kJpegOK) {
    values = made;
    return result;
  }
  FullDisposeHandle(made);
  rows = columns = 0;
  return result;
}

short jDecompressPixMap(std::string const& path, short& rows, short& columns, uint32_t*& pixels,
                        bool /*flag*/) {
  rows = columns = 0;
  pixels = nullptr;
  uint32_t* made = nullptr;
  int width = 0;
  short const result = decompress(
      path,
      [&](int h, int w) {
        width = w;
        made = static_cast<uint32_t*>(FullNewPtr(long(h) * w * 4));
        if (made) {
          rows = short(h);
          columns = short(w);
        }
        return made != nullptr;
      },
      [&](int r, JSAMPLE const* rgb) {
        uint32_t* out = made + size_t(r) * size_t(width);
        for (int c = 0; c < width; ++c)
          out[c] = uint32_t(rgb[3 * c]) << 16 | uint32_t(rgb[3 * c + 1]) << 8 | rgb[3 * c + 2];
      });
  if (result == kJpegOK) {
    pixels = made;
    return result;
  }
  std::free(made);
  rows = columns = 0;
  return result;
}
