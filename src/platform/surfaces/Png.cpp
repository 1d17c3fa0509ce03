#include "platform/surfaces/Png.h"

#include "base/RegularFile.h"
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/PngInput.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Largest side we accept; cairo image surfaces cannot be larger.
constexpr png_uint_32 kMaxSide = 32767;
constexpr std::size_t kReservedBytes = std::size_t(64) << 20;
// On a little-endian machine a pixel's red, green, blue, alpha bytes read as one word are the
// surface's 0xAABBGGRR.
constexpr bool kRowsAreWords = std::endian::native == std::endian::little;

// libpng reports errors by calling us and expecting a longjmp. Only plain data
// lives in the functions that setjmp, so nothing needs unwinding.
struct PngErrorState {
  char message[256] = "";
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Writes rows already in straight RGBA order. Returns false with state.message set.
bool writeRows(std::FILE* file, int width, int height, png_bytep* rows, PngErrorState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
  if (!png) {
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!state.message[0]) std::snprintf(state.message, sizeof state.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct ReadResult {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Where libpng reads from: an open file or bytes in memory, each knowing how many bytes it has
// left, so that no chunk is believed beyond them.
class FileInput : public PngInput {
 public:
  FileInput(std::FILE* file, std::uint64_t left) : PngInput(left), file_(file) {}

 private:
  bool fetch(png_bytep out, std::size_t n) override { return std::fread(out, 1, n, file_) == n; }
  std::FILE* file_;
};

class MemoryInput : public PngInput {
 public:
  MemoryInput(const png_byte* data, std::size_t size) : PngInput(size), at_(data) {}

 private:
  bool fetch(png_bytep out, std::size_t n) override {
    std::memcpy(out, at_, n);
    at_ += n;
    return true;
  }
  const png_byte* at_;
};

// Reads the whole image as straight RGBA rows into `pixels`. Returns false with
// state.message set. The buffers belong to the caller, so a longjmp out of libpng
// leaves nothing behind in this frame. A header alone may promise any size: the
// pixel count is checked against `maxPixels`, and a plain image's buffer grows
// with the rows actually read, so a short file never costs its promised size.
bool readRows(PngInput& source, std::size_t maxPixels, std::vector<png_byte>& pixels,
              std::vector<png_bytep>& rows, ReadResult& result, PngErrorState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
  if (!png) {
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!state.message[0]) std::snprintf(state.message, sizeof state.message, "out of memory");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Only the chunks the pixels need are read, none beyond the bytes the input has.
  readPngFrom(png, source);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);

  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  if (std::uint64_t(result.width) * result.height > maxPixels) {
    std::snprintf(state.message, sizeof state.message, "%ux%u pixels is more than the %zu allowed",
                  unsigned(result.width), unsigned(result.height), maxPixels);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const png_byte colorType = png_get_color_type(png, info);
  const png_byte bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const std::size_t rowBytes = static_cast<std::size_t>(result.width) * 4;
  if (png_get_rowbytes(png, info) != rowBytes) {
    std::snprintf(state.message, sizeof state.message, "unsupported pixel layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Memory running out is an error like any other: nothing is thrown past libpng.
  try {
    if (passes == 1) {
      // One row at a time, each read into memory taken for it alone. Room for the promised rows is
      // set aside up to a bound (untouched room costs no memory), so that the buffer is not copied
      // over and over as it grows; a larger promise grows beyond it only as rows arrive.
      pixels.reserve(std::min<std::size_t>(std::size_t(rowBytes) * result.height, kReservedBytes));
      for (png_uint_32 y = 0; y < result.height; ++y) {
        pixels.resize(pixels.size() + rowBytes);
        png_read_row(png, pixels.data() + pixels.size() - rowBytes, nullptr);
      }
    } else {
      // Interlaced rows arrive in passes over the whole image; the pixel
      // limit above bounds what this takes.
      pixels.resize(rowBytes * result.height);
      rows.resize(result.height);
      for (png_uint_32 y = 0; y < result.height; ++y) rows[y] = pixels.data() + y * rowBytes;
      png_read_image(png, rows.data());
    }
    rows.resize(result.height);
    for (png_uint_32 y = 0; y < result.height; ++y) rows[y] = pixels.data() + y * rowBytes;
  } catch (const std::bad_alloc&) {
    std::snprintf(state.message, sizeof state.message, "image too large for memory");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool hasPngSignature(const png_byte* bytes, std::size_t size) {
  return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

// Decodes from `source` (positioned at the signature); `name` says in messages what was read.
Surface decode(PngInput& source, const std::string& name, std::size_t maxPixels, std::string& error) {
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  ReadResult result;
  PngErrorState state;
  if (!readRows(source, maxPixels, pixels, rows, result, state)) {
    error = "damaged PNG " + name + ": " + state.message;
    return {};
  }
  if (result.width == 0 || result.height == 0) {
    error = "damaged PNG " + name + ": empty image";
    return {};
  }
  Surface surface;
  try {
    surface = Surface(static_cast<int>(result.width), static_cast<int>(result.height));
  } catch (const std::exception& e) {  // out of memory: the caller gets the promised empty surface
    error = "cannot read PNG " + name + ": " + e.what();
    return {};
  }
  for (png_uint_32 y = 0; y < result.height; ++y) {
    const png_byte* in = rows[y];
    std::uint32_t* out = surface.row(static_cast<int>(y));
    // Opaque pixels, most of a picture, need no multiplying.
    if constexpr (kRowsAreWords) {
      // Read as words, red and blue swap places: a loop the compiler makes wide. A row of opaque
      // pixels is then left as it is.
      std::memcpy(out, in, std::size_t(result.width) * 4);
      std::uint32_t opaque = 0xFF000000u;
      for (png_uint_32 x = 0; x < result.width; ++x) {
        const std::uint32_t w = out[x];
        out[x] = (w & 0xFF00FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu);
        opaque &= w;
      }
      if (opaque != 0xFF000000u) {
        for (png_uint_32 x = 0; x < result.width; ++x) {
          const std::uint32_t a = alphaOf(out[x]);
          if (a == 0) out[x] = 0;  // see-through: all zero
          else if (a != 255) out[x] = premultiply(out[x]);
        }
      }
    } else {
      for (png_uint_32 x = 0; x < result.width; ++x, in += 4)
        out[x] = in[3] == 255 ? packArgb(255, in[0], in[1], in[2])
                              : premultiply(packArgb(in[3], in[0], in[1], in[2]));
    }
  }
  surface.markDirty();
  return surface;
}

}  // namespace

bool writePng(const Surface& surface, const std::string& path, std::string& error) {
  if (surface.empty()) {
    error = "cannot write an empty surface to " + path;
    return false;
  }
  const int width = surface.width();
  const int height = surface.height();
  cairo_surface_flush(surface.cairoSurface());
  std::vector<png_byte> pixels(static_cast<std::size_t>(width) * height * 4);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
    rows[static_cast<std::size_t>(y)] = out;
    const std::uint32_t* in = surface.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = unpremultiply(in[x]);
      *out++ = static_cast<png_byte>(redOf(p));
      *out++ = static_cast<png_byte>(greenOf(p));
      *out++ = static_cast<png_byte>(blueOf(p));
      *out++ = static_cast<png_byte>(alphaOf(p));
    }
  }
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  PngErrorState state;
  if (!writeRows(file.get(), width, height, rows.data(), state)) {
    error = "cannot write PNG " + path + ": " + state.message;
    return false;
  }
  if (std::fclose(file.release()) != 0) {
    error = "cannot write PNG " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

namespace {

Surface readPngFile(const std::string& path, std::string& error, std::size_t maxPixels) {
  // Only a plain file: a named pipe under a picture's name would be waited on for ever.
  FilePtr file(OpenRegularFileStream(path));
  if (!file) {
    error = "cannot open " + path + ": " + OpenErrorText(errno);
    return {};
  }
  png_byte signature[8] = {};
  if (!hasPngSignature(signature, std::fread(signature, 1, sizeof signature, file.get()))) {
    error = path + " is not a PNG file";
    return {};
  }
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return {};
  }
  std::rewind(file.get());
  FileInput source(file.get(), std::uint64_t(info.st_size));
  return decode(source, path, maxPixels, error);
}

Surface readPngBytes(const std::uint8_t* data, std::size_t size, const std::string& name, std::string& error,
                     std::size_t maxPixels) {
  if (!data || !hasPngSignature(data, size)) {
    error = name + " is not a PNG image";
    return {};
  }
  MemoryInput source(data, size);
  return decode(source, name, maxPixels, error);
}

// Messages themselves need memory; when even that fails the reader still
// returns, with whatever message could be made.
template <typename Read>
Surface withoutThrowing(std::string& error, Read read) noexcept {
  try {
    return read();
  } catch (...) {
    try {
      error = "out of memory while reading a PNG";
    } catch (...) {
    }
    return {};
  }
}

}  // namespace

Surface readPng(const std::string& path, std::string& error, std::size_t maxPixels) {
  return withoutThrowing(error, [&] { return readPngFile(path, error, maxPixels); });
}

Surface readPngData(const std::uint8_t* data, std::size_t size, const std::string& name, std::string& error,
                    std::size_t maxPixels) {
  return withoutThrowing(error, [&] { return readPngBytes(data, size, name, error, maxPixels); });
}

Surface readPngResource(ResourceStore& store, ResType type, std::int16_t id, std::string& error) {
  const std::string name = "'" + ResTypeToString(type) + "' " + std::to_string(id);
  ResourceHandle res = store.Get(type, id);
  if (!res) {
    error = name + " is missing";
    return {};
  }
  Surface picture = readPngData(res->data.data(), res->data.size(), name, error);
  store.Release(res);
  return picture;
}

}  // namespace platform
