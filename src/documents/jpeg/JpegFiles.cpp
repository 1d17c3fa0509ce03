// Small JPEG images on the codec records: coded in memory, then written through a temporary file
// beside the target and renamed over it, so a failed write never costs the old file, or into a
// caller's stream.
#include "documents/jpeg/JpegFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "documents/jpeg/JpegCodec.h"
#include "raster/MemoryHelpers.h"

namespace {

// How a picture is coded: quality and smoothing from 0 to 1, and progressive scans.
struct CoderSettings {
  float quality = 1.0f;
  float smoothing = 0.0f;
  bool progressive = false;
};

// `fill(row, out)` writes row `row` as width 4-byte pixels (0x..RRGGBB), false to stop. The coded
// bytes go to `bytes`; nothing is kept unless the whole picture was coded.
template <class Fill>
short encode(int width, int height, CoderSettings const& settings, std::vector<std::uint8_t>& bytes,
             Fill fill) {
  if (width < 1 || height < 1 || width > kJpegMaxSide || height > kJpegMaxSide) return kJpegFailed;
  std::vector<std::uint32_t> row;
  std::ostringstream out;
  try {
    row.resize(std::size_t(width));
  } catch (std::bad_alloc const&) {
    return kJpegFailed;
  }
  JpegInfo* writer = JpegWriteCreate(nullptr, &out, width, height, 3, JCS_RGB, settings.progressive,
                                     settings.quality, settings.smoothing, 72);
  if (!writer) return kJpegFailed;
  bool ok = !writer->error;
  for (int r = 0; ok && r < height; ++r)
    ok = fill(r, row.data()) &&
         JpegWriteScanline(writer, reinterpret_cast<std::uint8_t const*>(row.data())) == 0;
  if (!ok) writer->error = 1;  // only freed
  bool const warned = JpegWriteDestroy(writer) != 0;
  if (!ok || warned || out.fail()) return kJpegFailed;
  try {
    std::string const coded = out.str();
    bytes.assign(coded.begin(), coded.end());
  } catch (std::bad_alloc const&) {
    return kJpegFailed;
  }
  return kJpegOK;
}

// Written through a temporary file beside `path`, at the highest quality.
template <class Fill>
short compress(std::string const& path, int width, int height, Fill fill) {
  std::vector<std::uint8_t> bytes;
  short const result = encode(width, height, CoderSettings{}, bytes, [&](int r, std::uint32_t* out) {
    fill(r, out);
    return true;
  });
  if (result != kJpegOK) return result;
  return platform::WriteFileAtomically(path, bytes) == 0 ? kJpegOK : kJpegDiskError;
}

// Decodes the JPEG at `path` into `pixels`, rows × columns of 0x00RRGGBB. A header alone may
// promise any size: the image is refused unless its pixels are within `maxPixels`, before any row
// is decoded, and the rows are kept as they arrive, so a file that ends early costs only what it
// held. A file that is damaged or ends early draws warnings from the library: such a picture is
// refused as soon as the first warning shows.
short decode(std::string const& path, std::size_t maxPixels, std::vector<std::uint32_t>& pixels, int& rows,
             int& columns) {
  JpegReadFile file(path);
  if (!file.get()) return kJpegFailed;
  JpegInfo* info = JpegReadCreateTFile(file.get(), kJpegMaxSide, maxPixels);
  if (!info) return kJpegFailed;
  short result = kJpegOK;
  J_COLOR_SPACE const space = info->decompressor ? info->decompressor->jpeg_color_space : JCS_UNKNOWN;
  // Grey and colour only: CMYK and the rest are not supported, rather than guessed at.
  if (info->error || (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_YCbCr)) result = kJpegFailed;
  std::vector<std::uint8_t> row;
  if (result == kJpegOK) {
    try {
      row.resize(std::size_t(info->rowBytes));
    } catch (std::bad_alloc const&) {
      result = kJpegFailed;
    }
  }
  bool const grey = space == JCS_GRAYSCALE;
  for (int r = 0; result == kJpegOK && r < info->height; ++r) {
    if (JpegReadScanline(info, row.data()) != 0 || info->errorBlock->pub.num_warnings != 0) {
      result = kJpegFailed;
      break;
    }
    std::size_t const at = pixels.size();
    try {
      pixels.resize(at + std::size_t(info->width));
    } catch (std::bad_alloc const&) {
      result = kJpegFailed;
      break;
    }
    for (int h = 0; h < info->width; ++h) {
      std::uint8_t const* p = row.data() + (grey ? h : 4 * h);
      pixels[at + std::size_t(h)] =
          grey ? p[0] * 0x010101u : std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
  }
  rows = info->height;
  columns = info->width;
  // Warnings raised while the end of the file is read count too.
  if (result == kJpegOK && (JpegReadFinish(info) != 0 || info->errorBlock->pub.num_warnings != 0))
    result = kJpegFailed;
  JpegReadDestroy(info);
  return result;
}

// `take(rows, columns, pixels)` receives the image once the file has been read whole without a
// complaint, and answers false when it cannot keep it.
template <class Take>
short decompress(std::string const& path, std::size_t maxPixels, Take take) {
  std::vector<std::uint32_t> pixels;
  int rows = 0, columns = 0;
  if (decode(path, maxPixels, pixels, rows, columns) != kJpegOK) return kJpegFailed;
  return take(rows, columns, pixels.data()) ? kJpegOK : kJpegFailed;
}

}  // namespace

short jCompressByteMap(std::string const& path, int width, int height, uint8_t const* values) {
  if (!values) return kJpegFailed;
  return compress(path, width, height, [&](int r, std::uint32_t* out) {
    uint8_t const* in = values + size_t(r) * size_t(width);
    for (int c = 0; c < width; ++c) out[c] = in[c] * 0x010101u;
  });
}

short jCompressPixMap(std::string const& path, int width, int height, uint32_t const* pixels) {
  if (!pixels) return kJpegFailed;
  return compress(path, width, height, [&](int r, std::uint32_t* out) {
    std::copy_n(pixels + size_t(r) * size_t(width), width, out);
  });
}

short jDecompressByteMap(std::string const& path, short& rows, short& columns, char**& values,
                         std::size_t maxPixels) {
  rows = columns = 0;
  values = nullptr;
  return decompress(path, maxPixels, [&](int h, int w, std::uint32_t const* rgb) {
    char** made = FullNewHandle(long(h) * w);
    if (!made) return false;
    auto* out = reinterpret_cast<uint8_t*>(*made);
    for (std::size_t i = 0, n = std::size_t(h) * std::size_t(w); i < n; ++i) {
      unsigned const red = rgb[i] >> 16 & 255, green = rgb[i] >> 8 & 255, blue = rgb[i] & 255;
      out[i] = uint8_t((30 * red + 59 * green + 11 * blue + 50) / 100);
    }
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
  return decompress(path, maxPixels, [&](int h, int w, std::uint32_t const* rgb) {
    auto* made = static_cast<uint32_t*>(FullNewPtr(long(h) * w * 4));
    if (!made) return false;
    std::copy_n(rgb, std::size_t(h) * std::size_t(w), made);
    pixels = made;
    rows = short(h);
    columns = short(w);
    return true;
  });
}

short jCompressRows(std::ostream& out, int width, int height, JpegRowSource const& source, float quality,
                    float smoothing, bool progressive) {
  if (!source) return kJpegFailed;
  // At least 1 per cent: the library's quality 0 is meaningless.
  CoderSettings const settings{std::clamp(quality, 0.01f, 1.0f), std::clamp(smoothing, 0.0f, 1.0f),
                               progressive};
  std::vector<std::uint8_t> bytes;
  short const result =
      encode(width, height, settings, bytes, [&](int r, std::uint32_t* row) { return source(r, row); });
  if (result != kJpegOK) return result;
  out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
  return out.good() ? kJpegOK : kJpegDiskError;
}

short jReadSize(std::string const& path, short& height, short& width) {
  JpegReadFile file(path);
  if (!file.get()) return kJpegFailed;
  JpegInfo* info = JpegReadHeaderTFile(file.get());
  if (!info) return kJpegFailed;
  bool const fits = !info->error && info->width >= 1 && info->height >= 1;
  if (fits) {
    height = short(info->height);
    width = short(info->width);
  }
  JpegReadDestroy(info);
  return fits ? kJpegOK : kJpegFailed;
}

short jReadFrameSize(std::string const& path, short& height, short& width) {
  // The frame header comes before the first scan, after the application segments: a camera's may
  // be large, an icon's are small.
  constexpr std::size_t kLookAhead = 65536;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kJpegFailed;
  // Not cleared first: only what the read gives is looked at, and an icon gives a few kilobytes.
  std::unique_ptr<std::uint8_t[]> const buffer(new std::uint8_t[kLookAhead]);
  in.read(reinterpret_cast<char*>(buffer.get()), std::streamsize(kLookAhead));
  std::size_t const n = std::size_t(in.gcount());
  std::uint8_t const* const bytes = buffer.get();
  if (n < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return kJpegFailed;
  for (std::size_t at = 2; at + 4 <= n;) {
    if (bytes[at] != 0xFF) return kJpegFailed;
    while (at + 2 < n && bytes[at + 1] == 0xFF) ++at;  // fill bytes
    std::uint8_t const marker = bytes[at + 1];
    bool const frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > n) return kJpegFailed;
      int const rows = bytes[at + 5] << 8 | bytes[at + 6];
      int const columns = bytes[at + 7] << 8 | bytes[at + 8];
      if (rows < 1 || columns < 1 || rows > 32767 || columns > 32767) return kJpegFailed;
      height = short(rows);
      width = short(columns);
      return kJpegOK;
    }
    if (marker == 0xDA || marker == 0xD9 || marker == 0x00) return kJpegFailed;
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (at + 4 > n) return kJpegFailed;
    std::size_t const length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length < 2) return kJpegFailed;
    at += 2 + length;
  }
  return kJpegFailed;
}
