// libpng reports its errors by a long jump to the buffer of its record: every call that can fail
// runs in a small function of its own that holds nothing with a destructor.
#include "documents/png/PngFiles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <csetjmp>
#include <memory>
#include <vector>

#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ImportTarget.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFile.h"
#include "kvcore/files/KVStream.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "platform/surfaces/PngInput.h"
#include "raster/RIP.h"

namespace {

// The progress of the one PNG being read or written.
struct PngStatus {
  png_structp png = nullptr;
  long done = 0;
  long total = 0;
};
PngStatus gPngStatus;

// Registers `png` for the progress for as long as it lives.
class StatusScope {
 public:
  // Scopes must not overlap: the destructor clears the shared record outright instead of restoring
  // an earlier one, so an outer PNG would stop reporting.
  StatusScope(png_structp png, long total) { gPngStatus = PngStatus{png, 0, total}; }
  ~StatusScope() { gPngStatus = PngStatus{}; }
  StatusScope(StatusScope const&) = delete;
  StatusScope& operator=(StatusScope const&) = delete;
};

void silent_warning(png_structp, png_const_charp) {}
// libpng requires that its error procedure does not return; the jump goes back into the wrapper
// that made the call.
void jump_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

constexpr png_byte kSignatureBytes = 8;

// The rest of a document stream, read as libpng asks.
class StreamInput : public platform::PngInput {
 public:
  StreamInput(TKViostream* stream, std::uint64_t left) : PngInput(left), stream_(stream) {}

 private:
  bool fetch(png_bytep out, std::size_t n) override {
    stream_->read(reinterpret_cast<char*>(out), long(n));
    return !stream_->fail() && std::size_t(stream_->gcount()) == n;
  }
  TKViostream* stream_;
};

// The bytes from the stream's position to its end; the position stays.
std::uint64_t bytes_left(TKViostream* stream) {
  long const here = stream->tell();
  stream->seek(0, TKViostream::end);
  long const end = stream->tell();
  // Going to the end may leave a state flag set, which is cleared before the seek back.
  stream->clear();
  stream->seek(here, TKViostream::beg);
  // With 8 signature bytes taken from a 1000-byte file this gives 992; an end at or before the
  // position gives 0.
  return end > here ? std::uint64_t(end - here) : 0;
}

// The reader's record and its information, and the input it reads.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<StreamInput> input;
  // The body runs before the members are destroyed, so libpng lets go of its record while `input`
  // still exists. A half-made reader works too: `info` may be null, and libpng ignores a null
  // record.
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The header of a PNG after its signature; false on a libpng error. Of the ancillary chunks only
// the resolution is read.
bool read_header(PngReader& r) {
  // Arms the jump for this call only; a libpng error below comes back here as a second return of
  // setjmp, with 1. Each wrapper has to arm it anew, since a buffer set by a finished function
  // must not be jumped to.
  if (setjmp(png_jmpbuf(r.png))) return false;
  platform::readPngFrom(r.png, *r.input, "pHYs");
  // has_signature has already taken these 8 bytes from the stream; without this libpng would look
  // for the signature in the first chunk.
  png_set_sig_bytes(r.png, kSignatureBytes);
  // A header promising more than a document can hold is refused before any buffer is made.
  png_set_user_limits(r.png, kMaxDocumentSide, kMaxDocumentSide);
  png_read_info(r.png, r.info);
  return true;
}

// Takes up to 8 bytes and does not put them back, so the stream must stand at the start of the
// PNG.
bool has_signature(TKViostream* stream) {
  png_byte sig[kSignatureBytes] = {};
  stream->read(reinterpret_cast<char*>(sig), kSignatureBytes);
  return stream->gcount() == kSignatureBytes && png_sig_cmp(sig, 0, kSignatureBytes) == 0;
}

// Expects the signature to be taken already, because the input is limited to what then remains. On
// failure whatever was made stays in `r` for its destructor.
bool make_reader(PngReader& r, TKViostream* stream) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_error, silent_warning);
  if (!r.png) return false;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return false;
  r.input = std::make_unique<StreamInput>(stream, bytes_left(stream));
  return true;
}

// How the rows are read: the transformations set and the passes of an interlaced file; false on
// a libpng error.
bool set_transforms(PngReader& r, int& passes) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  // 16-bit samples lose their low byte, so 8 bits is the deepest sample that getColor and the
  // converters meet.
  png_set_strip_16(r.png);
  int const type = png_get_color_type(r.png, r.info);
  // Three-byte pixels get a fourth byte of 255, so that RGB and RGBA rows both step by 4 bytes.
  if (type == PNG_COLOR_TYPE_RGB) png_set_filler(r.png, 255, PNG_FILLER_AFTER);
  // Only true colour is swapped to blue, green, red; palette indices and grey samples have no
  // order to change.
  if (type & PNG_COLOR_MASK_COLOR && !(type & PNG_COLOR_MASK_PALETTE)) png_set_bgr(r.png);
  // 1 for a plain file, 7 for an interlaced one. It must be asked for before the update below,
  // which fixes the row layout and makes the row size and bit depth describe the transformed rows.
  passes = png_set_interlace_handling(r.png);
  png_set_read_status_fn(r.png, png_readwrite_row_status_fn);
  png_read_update_info(r.png, r.info);
  return true;
}

bool read_rows(PngReader& r, png_bytepp rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  return true;
}

bool read_row(PngReader& r, png_bytep row) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_row(r.png, row, nullptr);
  return true;
}

// The classes of image the rows are stored by.
enum class PngKind { rgb, rgbAlpha, palette, greyTransparent, greyAlpha, grey };

PngKind kind_of(int type, bool transparency) {
  switch (type) {
    case PNG_COLOR_TYPE_RGB:
      return PngKind::rgb;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return PngKind::rgbAlpha;
    case PNG_COLOR_TYPE_PALETTE:
      return PngKind::palette;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return PngKind::greyAlpha;
    default:
      return transparency ? PngKind::greyTransparent : PngKind::grey;
  }
}

std::uint32_t grey_pixel(unsigned g) { return g * 0x010101u; }

// One stored row as the program's pixels.
struct RowConverter {
  PngKind kind;
  int depth;
  std::uint32_t palette[256];
  // In the units of the unscaled sample; -1 matches none, as samples are not negative.
  int transparentLevel;

  // `row` must be in the layout set_transforms asked for and hold `width` pixels, and `out` must
  // have room for as many. Samples below 8 bits arrive still packed, which is why the palette and
  // plain grey kinds go through getColor.
  void convert(png_bytep row, int width, std::uint32_t* out) const {
    switch (kind) {
      case PngKind::rgb: {
        for (int h = 0; h < width; ++h, row += 4)
          out[h] = 0xFF000000u | std::uint32_t(row[2]) << 16 | std::uint32_t(row[1]) << 8 | row[0];
        break;
      }
      case PngKind::rgbAlpha: {
        for (int h = 0; h < width; ++h, row += 4) {
          unsigned const a = row[3];
          if (a == 255) {  // most pixels: over white they are themselves
            out[h] = 0xFF000000u | std::uint32_t(row[2]) << 16 | std::uint32_t(row[1]) << 8 | row[0];
            continue;
          }
          // The alpha is laid over itself as if it were a colour: 128 gives 191, and 0 gives 255,
          // so a fully transparent pixel ends as opaque white, 0xFFFFFFFF.
          out[h] = std::uint32_t(png_over_white(a, a)) << 24 |
                   std::uint32_t(png_over_white(row[2], a)) << 16 |
                   std::uint32_t(png_over_white(row[1], a)) << 8 | png_over_white(row[0], a);
        }
        break;
      }
      case PngKind::palette:
        for (int h = 0; h < width; ++h) out[h] = palette[getColor(row, h, depth, false)];
        break;
      case PngKind::greyTransparent:
        for (int h = 0; h < width; ++h) {
          // The match is made before scaling, since the level is in the file's units: level 1 of a
          // 2-bit file would be 85 once stretched.
          int const sample = getColor(row, h, depth, false);
          out[h] = sample == transparentLevel ? grey_pixel(255)
                                              : grey_pixel(unsigned(getColor(row, h, depth, true)));
        }
        break;
      case PngKind::greyAlpha:
        for (int h = 0; h < width; ++h, row += 2) out[h] = grey_pixel(png_over_white(row[0], row[1]));
        break;
      case PngKind::grey:
        for (int h = 0; h < width; ++h) out[h] = grey_pixel(unsigned(getColor(row, h, depth, true)));
        break;
    }
  }
};

// The palette laid over white by its transparency, the top byte 0.
void make_palette(PngReader& r, RowConverter& conv) {
  std::fill(std::begin(conv.palette), std::end(conv.palette), 0u);
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(r.png, r.info, &colours, &count);
  png_bytep alpha = nullptr;
  int alphas = 0;
  png_color_16p unused = nullptr;
  png_get_tRNS(r.png, r.info, &alpha, &alphas, &unused);
  for (int i = 0; i < count && i < 256; ++i) {
    // The transparency table may be shorter than the palette; entries past its end are opaque. An
    // alpha of 0 turns its entry into 0xFFFFFF.
    unsigned const a = alpha && i < alphas ? alpha[i] : 255;
    unsigned red = colours[i].red, green = colours[i].green, blue = colours[i].blue;
    if (alpha) {
      red = png_over_white(red, a);
      green = png_over_white(green, a);
      blue = png_over_white(blue, a);
    }
    conv.palette[i] = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
  }
}

double resolution_of(PngReader& r) {
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  if (!png_get_pHYs(r.png, r.info, &x, &y, &unit) || unit != PNG_RESOLUTION_METER || x == 0) return 72.0;
  return png_resolution_from_ppm(x);
}

void file_not_opened(TKVStringUTF8 const& path) {
  platform::setParamText(1, path.ToUTF8());
  show_message_box(kFileNotOpenedKey, kMessageInformation);
}

// The writer's record and its information.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool write_header(PngWriter& w, TKViostream* stream, canvas* doc) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, stream, png_tessary_write_data, png_tessary_flush_ptr);
  // Rows are handed over as 32-bit words, which lie in memory as blue, green, red, alpha on a
  // little-endian machine; libpng swaps them to the file's red-first order.
  png_set_bgr(w.png);
  png_set_write_status_fn(w.png, png_readwrite_row_status_fn);
  // Rounded down: 150 dpi is 5905.5 per metre and is stored as 5905. Less than one unit is lost,
  // under 0.0254 dpi, so png_resolution_from_ppm finds the whole number again within its 0.05.
  double const ppm = std::floor(double(doc->resolution) / 0.0254);
  png_uint_32 const perMetre = ppm <= 0 ? 0 : ppm >= 4294967295.0 ? 0xFFFFFFFFu : png_uint_32(ppm);
  png_set_pHYs(w.png, w.info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_set_IHDR(w.png, w.info, png_uint_32(doc->width), png_uint_32(doc->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  return true;
}

bool write_row(PngWriter& w, std::uint32_t* row) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_write_row(w.png, reinterpret_cast<png_bytep>(row));
  return true;
}

bool write_end(PngWriter& w) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_write_end(w.png, w.info);
  return true;
}

}  // namespace

void png_tessary_read_data(png_structp png, png_bytep bytes, png_size_t count) {
  auto* stream = static_cast<TKViostream*>(png_get_io_ptr(png));
  stream->read(reinterpret_cast<char*>(bytes), long(count));
  if (stream->fail() || std::size_t(stream->gcount()) != count) png_error(png, "read error");
}

void png_tessary_write_data(png_structp png, png_bytep bytes, png_size_t count) {
  auto* stream = static_cast<TKViostream*>(png_get_io_ptr(png));
  stream->write(reinterpret_cast<char const*>(bytes), long(count));
  // png_error jumps out to the wrapper. libpng compresses into a buffer first, so a failed write
  // can surface at a later row or only in write_end.
  if (stream->fail()) png_error(png, "write error");
}

void png_tessary_flush_ptr(png_structp png) {
  auto* stream = static_cast<TKViostream*>(png_get_io_ptr(png));
  stream->FlushBuffer();
}

void png_readwrite_row_status_fn(png_structp png, png_uint_32, int) {
  if (png != gPngStatus.png || gPngStatus.total <= 0) return;
  // The bar runs from a quarter to the full width: 100 steps done of 200 show 0.625. It is
  // reported before counting, so the first step shows 0.25.
  host_progress_report(float(0.25 + 0.75 * double(gPngStatus.done) / double(gPngStatus.total)));
  ++gPngStatus.done;
}

int getColor(png_bytep row, int index, int depth, bool scale) {
  if (depth < 1 || depth > 8) return 0;
  int const perByte = 8 / depth;
  // Sample 5 at depth 2 is the second of its byte: byte 1, shift 4, mask 3. From 0x20 this takes
  // 2, and scaling gives (2 * 255 + 1) / 3 = 170.
  int const shift = 8 - depth - (index % perByte) * depth;
  int const sample = (row[index / perByte] >> shift) & (255 >> (8 - depth));
  if (!scale) return sample;
  int const top = (1 << depth) - 1;
  return (sample * 255 + top / 2) / top;
}

double png_resolution_from_ppm(std::uint32_t perMetre) {
  double const dpi = double(perMetre) * 0.0254;
  // Whole pixels per metre cannot hold most resolutions in inches: 150 dpi is stored as 5905.
  double const meant = std::round(dpi);
  return std::fabs(dpi - meant) <= 0.05 ? meant : dpi;
}

std::uint8_t png_over_white(unsigned c, unsigned a) {
  // Divides by 255 without a division: the 128 rounds, and adding the high byte corrects the shift
  // by 8. For black at alpha 128, 32513 gives 127. Both arguments must be at most 255.
  unsigned const x = a * c + (255 - a) * 255 + 128;
  return std::uint8_t((x + (x >> 8)) >> 8);
}

void read_PNG_size(TKViostream* stream, short* height, short* width) {
  if (!stream || !height || !width || !has_signature(stream)) return;
  PngReader r;
  if (!make_reader(r, stream) || !read_header(r)) return;
  *height = short(png_get_image_height(r.png, r.info));
  *width = short(png_get_image_width(r.png, r.info));
}

// Works in a fixed order: signature, header, size check, transformations, buffers, and only then
// the target, so that a failure before Begin leaves nothing to abandon. Once Begin has succeeded,
// a failed read goes through Abandon.
canvas* open_PNG(TKViostream* stream, TKVStringUTF8 const& path, bool revert, bool /*flag*/) {
  if (!stream || !has_signature(stream)) return nullptr;
  PngReader r;
  if (!make_reader(r, stream)) {
    host_stop_alert(kAlertImageNoMemory);
    return nullptr;
  }
  if (!read_header(r)) {
    file_not_opened(path);
    return nullptr;
  }
  png_uint_32 const width = png_get_image_width(r.png, r.info);
  png_uint_32 const height = png_get_image_height(r.png, r.info);
  if (!image_size_accepted(long(height), long(width), path)) return nullptr;
  int const type = png_get_color_type(r.png, r.info);
  int passes = 1;
  if (!set_transforms(r, passes)) {
    file_not_opened(path);
    return nullptr;
  }
  RowConverter conv{};
  // Asked for after the update in set_transforms, so a 16-bit file gives 8 here.
  conv.depth = png_get_bit_depth(r.png, r.info);
  conv.transparentLevel = -1;
  bool const transparency = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
  conv.kind = kind_of(type, transparency);
  if (conv.kind == PngKind::palette) make_palette(r, conv);
  if (conv.kind == PngKind::greyTransparent) {
    png_color_16p level = nullptr;
    png_get_tRNS(r.png, r.info, nullptr, nullptr, &level);
    // Compared as stored in the file: a 16-bit level against the sample stripped to 8 bits.
    int const stored = level ? level->gray : -1;
    conv.transparentLevel = stored < 0                                              ? -1
                            : png_get_bit_depth(r.png, r.info) == 8 && stored > 255 ? stored >> 8
                                                                                    : stored;
  }
  std::size_t const rowBytes = png_get_rowbytes(r.png, r.info);
  // An interlaced file fills its rows over several passes and is read whole; any other is read and
  // put a row at a time.
  bool const interlaced = passes > 1;
  png_uint_32 const buffered = interlaced ? height : 1;
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  try {
    pixels.assign(rowBytes * buffered, 0);
    rows.resize(buffered);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertImageNoMemory);
    return nullptr;
  }
  for (png_uint_32 v = 0; v < buffered; ++v) rows[v] = pixels.data() + rowBytes * v;
  ImportTarget target;
  if (!target.Begin(short(height), short(width), path, revert, 0)) {
    host_stop_alert(kAlertPictureNotMade);
    return nullptr;
  }
  {
    FormatProgress const progress(kPngStringList, kPngReadingTitle);
    // A row is reported by libpng and again by the loop below. The seven passes of an interlaced
    // file bring about 1.875 rows for each row of the image, which together with the loop makes
    // just under 3.
    StatusScope const status(r.png, long(height) * (passes > 1 ? 3 : 2));
    // Rows never filled must not become a document.
    if (interlaced && !read_rows(r, rows.data())) {
      target.Abandon();
      file_not_opened(path);
      return nullptr;
    }
    std::vector<std::uint32_t> out(width);
    for (png_uint_32 v = 0; v < height; ++v) {
      png_bytep const row = rows[interlaced ? v : 0];
      if (!interlaced && !read_row(r, row)) {
        target.Abandon();
        file_not_opened(path);
        return nullptr;
      }
      conv.convert(row, int(width), out.data());
      target.PutRow(short(v), out.data());
      png_readwrite_row_status_fn(r.png, v, 0);
    }
  }
  double const resolution = resolution_of(r);
  canvas* doc = target.Finish(false);
  if (doc) doc->resolution = float(resolution);
  return doc;
}

short create_PNG(canvas* doc, bool /*flag*/) {
  if (!doc || doc->width < 1 || doc->height < 1) return 1;
  std::unique_ptr<SaveFileStream> file =
      hsave_open(doc, long(doc->width) * doc->height * 2, kPngFileType, kAnyCreator);
  if (!file) return 1;
  // Declared after `file`, hence destroyed first, while the stream it writes to still exists.
  PngWriter w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_error, silent_warning);
  if (w.png) w.info = png_create_info_struct(w.png);
  std::vector<std::uint32_t> row;
  try {
    row.assign(std::size_t(doc->width), 0);
  } catch (std::bad_alloc const&) {
    row.clear();
  }
  if (!w.png || !w.info || row.empty()) {
    host_stop_alert(kAlertImageNoMemory);
    return 1;
  }
  bool ok = write_header(w, file.get(), doc);
  if (ok) {
    FormatProgress const progress(kPngStringList, kPngWritingTitle);
    StatusScope const status(w.png, 2L * doc->height);
    composite_start();
    for (short v = 0; ok && v < doc->height; ++v) {
      pb_get_composited(doc, v, 0, doc->width, row.data(), false);
      for (std::uint32_t& p : row) p |= 0xFF000000u;  // every saved pixel is opaque
      png_readwrite_row_status_fn(w.png, png_uint_32(v), 0);
      ok = write_row(w, row.data());
    }
    // Writes the closing chunk, without which the file is incomplete; skipped after a failed row,
    // since libpng's record must not be written with after an error.
    ok = ok && write_end(w);
  }
  // Only a complete file replaces the old one.
  if (!ok || !file->Commit()) {
    host_stop_alert(kAlertImageDiskFull);
    return 1;
  }
  return 0;
}
