// JPEG coding on libjpeg: compressed in memory, then written through a temporary file beside the
// target and renamed over it, so a failed write never costs the old file, or into a caller's stream.
#include "documents/JpegFiles.h"

#include <csetjmp>
#include <ostream>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "base/RegularFile.h"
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

// libjpeg's error manager, set to jump back to `err.jump` and to print nothing.
jpeg_error_mgr* jumping_errors(JpegError& err) {
  jpeg_error_mgr* mgr = jpeg_std_error(&err.mgr);
  mgr->error_exit = jump_out;
  mgr->output_message = no_message;
  return mgr;
}

// Opens the plain file at `path`, reads its JPEG header and hands the decompressor to
// `body(info, err)`, whose result is returned; libjpeg's errors, and the body's own jumps to
// `err.jump`, end in kJpegFailed. The file and the decompressor are released on every path. What
// libjpeg's jump may skip lives in the caller's frame.
template <class Body>
short with_header(std::string const& path, Body body) {
  // Only a plain file: a named pipe under a picture's name would be waited on for ever.
  FILE* file = platform::OpenRegularFileStream(path);
  if (!file) return kJpegFailed;
  jpeg_decompress_struct info{};
  JpegError err{};
  info.err = jumping_errors(err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return kJpegFailed;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  short const result = body(info, err);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return result;
}

// How a picture is coded: libjpeg's quality (1..100) and smoothing (0..100), and progressive scans.
struct CoderSettings {
  int quality = 100;
  int smoothing = 0;
  bool progressive = false;
};

// `fill(row, out)` writes row `row` as width × 3 bytes of RGB, false to stop. The coded bytes go to
// `bytes`.
template <class Fill>
short encode(int width, int height, CoderSettings const& settings, std::vector<std::uint8_t>& bytes,
             Fill fill) {
  if (width < 1 || height < 1 || width > kJpegMaxSide || height > kJpegMaxSide) return kJpegFailed;
  jpeg_compress_struct info{};
  JpegError err{};
  info.err = jumping_errors(err);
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
  jpeg_set_quality(&info, settings.quality, TRUE);
  if (settings.progressive) jpeg_simple_progression(&info);
  info.smoothing_factor = settings.smoothing;
  info.density_unit = 1;  // dots per inch
  info.X_density = 72;
  info.Y_density = 72;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    if (!fill(int(info.next_scanline), row.data())) longjmp(err.jump, 1);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  try {
    bytes.assign(buffer, buffer + size);
  } catch (std::bad_alloc const&) {
    std::free(buffer);
    return kJpegFailed;
  }
  std::free(buffer);
  return kJpegOK;
}

// Written through a temporary file beside `path`, at the highest quality.
template <class Fill>
short compress(std::string const& path, int width, int height, Fill fill) {
  std::vector<std::uint8_t> bytes;
  short const result = encode(width, height, CoderSettings{}, bytes, [&](int r, JSAMPLE* out) {
    fill(r, out);
    return true;
  });
  if (result != kJpegOK) return result;
  return platform::WriteFileAtomically(path, bytes) == 0 ? kJpegOK : kJpegDiskError;
}

int Percent(float fraction, int least) {
  float const clamped = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
  int const percent = int(clamped * 100.0f + 0.5f);
  return percent < least ? least : percent;
}

// The memory libjpeg may take for an image of `pixels` pixels: a progressive or multi-scan file
// keeps every coefficient (two bytes a sample, up to four components) until its last scan, and
// row buffers need a little more. Past it libjpeg fails instead of asking for more.
long coder_memory_for(std::uint64_t pixels) { return long(pixels * 8 + 4 * 1024 * 1024); }

// Decodes the JPEG at `path` into `rgb`, rows × columns × 3 bytes. A header alone may promise any
// size: the image is refused unless its pixels are within `maxPixels`, before any row is decoded,
// and the rows are kept as they arrive, so a file that ends early costs only what it held. What
// libjpeg's jump may skip lives in the caller's frame.
short decode(std::string const& path, std::size_t maxPixels, std::vector<JSAMPLE>& rgb, int& rows,
             int& columns) {
  return with_header(path, [&](jpeg_decompress_struct& info, JpegError& err) -> short {
    // Grey and colour only: CMYK and the rest are not supported, rather than guessed at.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_RGB &&
        info.jpeg_color_space != JCS_YCbCr)
      longjmp(err.jump, 1);
    info.out_color_space = JCS_RGB;
    std::uint64_t const pixels = std::uint64_t(info.image_width) * info.image_height;
    // A side past 32767 would wrap the signed 16-bit counts the callers keep.
    if (info.image_width < 1 || info.image_height < 1 || info.image_width > JDIMENSION(kJpegMaxSide) ||
        info.image_height > JDIMENSION(kJpegMaxSide) || info.num_components < 1 || pixels > maxPixels)
      longjmp(err.jump, 1);
    info.mem->max_memory_to_use = coder_memory_for(pixels);
    jpeg_start_decompress(&info);
    // A file that is damaged or ends early draws warnings from libjpeg (and grey rows for what is
    // missing): such a picture is refused, as soon as the first warning shows.
    std::size_t const row_bytes = std::size_t(info.output_width) * 3;
    while (err.mgr.num_warnings == 0 && info.output_scanline < info.output_height) {
      std::size_t const at = rgb.size();
      try {
        rgb.resize(at + row_bytes);
      } catch (std::bad_alloc const&) {
        longjmp(err.jump, 1);
      }
      JSAMPROW rows_out[1] = {rgb.data() + at};
      jpeg_read_scanlines(&info, rows_out, 1);
    }
    // Warnings raised while the end of the file is read count too.
    if (err.mgr.num_warnings == 0) jpeg_finish_decompress(&info);
    bool const damaged = err.mgr.num_warnings != 0;
    rows = int(info.output_height);
    columns = int(info.output_width);
    return damaged ? kJpegFailed : kJpegOK;
  });
}

// `take(rows, columns, rgb)` receives the image once the file has been read whole without a
// complaint, and answers false when it cannot keep it.
template <class Take>
short decompress(std::string const& path, std::size_t maxPixels, Take take) {
  std::vector<JSAMPLE> rgb;
  int rows = 0, columns = 0;
  if (decode(path, maxPixels, rgb, rows, columns) != kJpegOK) return kJpegFailed;
  return take(rows, columns, rgb.data()) ? kJpegOK : kJpegFailed;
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

short jDecompressByteMap(std::string const& path, short& rows, short& columns, char**& values,
                         std::size_t maxPixels) {
  rows = columns = 0;
  values = nullptr;
  return decompress(path, maxPixels, [&](int h, int w, JSAMPLE const* rgb) {
    char** made = FullNewHandle(long(h) * w);
    if (!made) return false;
    auto* out = reinterpret_cast<uint8_t*>(*made);
    for (std::size_t i = 0, n = std::size_t(h) * std::size_t(w); i < n; ++i, rgb += 3)
      out[i] = uint8_t((30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2] + 50) / 100);
    values = made;
    rows = short(h);
    columns = short(w);
    return true;
  });
}

short jDecompressPixMap(std::string const& path, short& rows, short& columns, uint32_t*& pixels,
                        std::size_t maxPixels, bool /*flag*/) {
  rows = columns = 0;
  pixels = nullptr;
  return decompress(path, maxPixels, [&](int h, int w, JSAMPLE const* rgb) {
    auto* made = static_cast<uint32_t*>(FullNewPtr(long(h) * w * 4));
    if (!made) return false;
    for (std::size_t i = 0, n = std::size_t(h) * std::size_t(w); i < n; ++i, rgb += 3)
      made[i] = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    pixels = made;
    rows = short(h);
    columns = short(w);
    return true;
  });
}

short jCompressRows(std::ostream& out, int width, int height, JpegRowSource const& source, float quality,
                    float smoothing, bool progressive) {
  if (!source) return kJpegFailed;
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(std::size_t(width > 0 ? width : 0));
  } catch (std::bad_alloc const&) {
    return kJpegFailed;
  }
  CoderSettings const settings{Percent(quality, 1), Percent(smoothing, 0), progressive};
  std::vector<std::uint8_t> bytes;
  short const result = encode(width, height, settings, bytes, [&](int r, JSAMPLE* rgb) {
    if (!source(r, pixels.data())) return false;
    for (int c = 0; c < width; ++c) {
      rgb[3 * c] = JSAMPLE(pixels[std::size_t(c)] >> 16);
      rgb[3 * c + 1] = JSAMPLE(pixels[std::size_t(c)] >> 8);
      rgb[3 * c + 2] = JSAMPLE(pixels[std::size_t(c)]);
    }
    return true;
  });
  if (result != kJpegOK) return result;
  out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
  return out.good() ? kJpegOK : kJpegDiskError;
}

short jReadSize(std::string const& path, short& height, short& width) {
  return with_header(path, [&](jpeg_decompress_struct& info, JpegError&) -> short {
    bool const fits = info.image_width >= 1 && info.image_height >= 1 &&
                      info.image_width <= JDIMENSION(kJpegMaxSide) &&
                      info.image_height <= JDIMENSION(kJpegMaxSide);
    if (fits) {
      height = short(info.image_height);
      width = short(info.image_width);
    }
    return fits ? kJpegOK : kJpegFailed;
  });
}
