/*
 * Makes the small pictures and extra blocks stored with a saved document, and reads the thumbnail
 * and size back from a RIFF file without loading its picture. Functions returning a char** hand
 * over a new block that the caller must dispose of, or null on failure. On reading, the header is
 * fetched from the start of the stream and put into machine byte order, then its resource offset
 * leads to a chain of entries searched for the thumbnail. Reading moves the stream's position and
 * does not restore it.
 */
#include "documents/thumbnails/DocumentPreviews.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "colour/TessaryCMM.h"
#include "documents/riff/DataStream.h"
#include "documents/thumbnails/Thumbnail.h"
#include "documents/jpeg/JpegEntry.h"
#include "kvcore/files/KVStream.h"
#include "outside/ribbolt/RiffHeader.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "documents/riff/RiffStream.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "base/BigEndian.h"

namespace {

constexpr int32_t kFixedOne = 65536;
constexpr int kPreviewLongest = 512;
constexpr float kPreviewQuality = 0.55f;

}  // namespace

char** createThumbnail(canvas* doc) {
  if (!doc || doc->height <= 0 || doc->width <= 0) return nullptr;
  short height = doc->height, width = doc->width;
  // A 16.16 fixed-point factor: a longer side of twice kThumbnailLongest gives 32768, one half.
  // The product is taken in 64 bits so that it cannot overflow before the division.
  int32_t scale = int32_t(int64_t(kThumbnailLongest) * kFixedOne / std::max(height, width));
  short th = 0, tw = 0;
  adjustBoundsByScale(height, width, th, tw, scale);
  // The block is the header followed by rows of 4-byte pixels without padding, which is why the
  // map's last value, like its width, is tw.
  long const bytes = kThumbnailHeader + long(th) * tw * 4;
  char** block = FullNewHandle(bytes);
  if (!block) return nullptr;
  // Pixels the drawing does not touch stay all ones; the bounds then overwrite the start of the
  // header.
  std::memset(*block, 0xFF, std::size_t(bytes));
  Rect const bounds{0, 0, th, tw};
  std::memcpy(*block, &bounds, sizeof bounds);
  ThumbnailMap map{reinterpret_cast<uint32_t*>(*block + kThumbnailHeader), tw, th, tw};
  if (!draw_thumbnail(doc, bounds, map, scale)) {
    FullDisposeHandle(block);
    return nullptr;
  }
  return block;
}

bool createJPEGPreview(canvas* doc, mystringbuf& buffer) {
  if (!doc || doc->height <= 0 || doc->width <= 0) return false;
  // The composite scaled to at most 512 pixels on its longer side.
  int const longest = std::max(doc->height, doc->width);
  // The divisor is never below 512, so small pictures are not enlarged: 2048 by 1024 becomes 512
  // by 256, while 300 by 200 stays as it is. The lower limit of 1 matters for narrow strips: 5 by
  // 10000 would otherwise scale to a height of 0.
  short const h =
      short(std::max(1, int(int64_t(doc->height) * kPreviewLongest / std::max(longest, kPreviewLongest))));
  short const w =
      short(std::max(1, int(int64_t(doc->width) * kPreviewLongest / std::max(longest, kPreviewLongest))));
  canvas* preview = make_picture(h, w, TKVStringUTF8(), 0x00FFFFFF, false);
  if (!preview) return false;
  // Every preview pixel is the composite's pixel under it (point sampling).
  std::vector<uint32_t> source(std::size_t(doc->width));
  std::vector<uint32_t> pixels(static_cast<std::size_t>(w));
  IPictureDatabase* colour = preview->plane(kColourPlane);
  composite_start();
  for (short r = 0; r < h; ++r) {
    // Whole source rows are fetched, but only those that are needed: from 2048 rows to 512,
    // preview row 3 takes row 12. As r stays below h, the result stays below the document's
    // height.
    pb_get_composited(doc, short(int64_t(r) * doc->height / h), 0, doc->width, source.data(), false);
    for (short c = 0; c < w; ++c) pixels[std::size_t(c)] = source[std::size_t(int64_t(c) * doc->width / w)];
    colour->pb_put(r, 0, w, pixels.data());
  }
  std::ostream out(&buffer);
  bool const ok = create_JPEG(out, preview, kPreviewQuality, kPreviewQuality) == 0;
  preview->Dispose();
  return ok;
}

char** getEmbeddedThumbnail(TKViostream* stream, RIFF_Header const& header) {
  if (!stream || header.resources == 0) return nullptr;
  // An end offset of 0 means the resources run to the end of the stream.
  long end = header.endOffset;
  if (end == 0) {
    stream->seek(0, TKViostream::end);
    end = stream->tell();
  }
  long at = long(header.resources);
  while (at + long(sizeof(resource_header)) <= end) {
    resource_header entry{};
    stream->clear();
    stream->seek(at, TKViostream::beg);
    stream->read(reinterpret_cast<char*>(&entry), sizeof entry);
    if (stream->gcount() != long(sizeof entry)) return nullptr;
    swap_resource_header(&entry);
    // The length is the step to the next entry, so zero or less would keep the loop from
    // advancing. With 100 bytes left before the end, an entry claiming 101 ends the search.
    if (long(entry.length) <= 0 || long(entry.length) > end - at) return nullptr;
    if (entry.type == platform::fourCharCode("RETP")) {
      long const size = long(entry.dataLength);
      // dataOffset counts from the start of the entry, and the data must lie wholly inside it: in
      // an entry of 1000 bytes, an offset of 40 allows at most 960.
      if (size < kThumbnailHeader || entry.dataOffset + size > long(entry.length)) return nullptr;
      char** block = FullNewHandle(size);
      if (!block) return nullptr;
      stream->seek(at + entry.dataOffset, TKViostream::beg);
      stream->read(*block, size);
      if (stream->gcount() != size) {
        FullDisposeHandle(block);
        return nullptr;
      }
      // The data is still in file order; it is converted in place so the caller gets the same
      // layout createThumbnail builds.
      ByteSwapper(1, static_cast<unsigned long>(entry.type), size, *block);
      return block;
    }
    at += long(entry.length);
  }
  return nullptr;
}

char** read_RIFF_preview(TKViostream* stream) {
  if (!stream) return nullptr;
  RIFF_Header header{};
  stream->clear();
  stream->seek(0, TKViostream::beg);
  stream->read(reinterpret_cast<char*>(&header), sizeof header);
  if (stream->gcount() != long(sizeof header)) return nullptr;
  riffByteSwapHeader(&header);
  return getEmbeddedThumbnail(stream, header);
}

// The outputs are written only after every check has passed, so a caller can preset them and see
// whether they changed.
void read_RIFF_size(TKViostream* stream, short* height, short* width) {
  if (!stream || !height || !width) return;
  RIFF_Header header{};
  stream->clear();
  stream->seek(0, TKViostream::beg);
  stream->read(reinterpret_cast<char*>(&header), sizeof header);
  if (stream->gcount() != long(sizeof header)) return;
  riffByteSwapHeader(&header);
  // The mask clears the fourth hex digit from the right, so 0x23000 passes as 0x20000, while
  // 0x20001 is refused.
  if ((header.version & 0xFFFF0FFF) != 0x20000 && header.version != 0x21000 && header.version != 0x22000)
    return;
  // The upper limit also guarantees that both values fit a short.
  if (header.rows == 0 || header.width == 0 || header.rows > 16382 || header.width > 16382) return;
  *height = short(header.rows);
  *width = short(header.width);
}

char** save_background_color(canvas* doc) {
  if (!doc) return nullptr;
  char** block = FullNewHandle(4);
  // The four bytes are copied in this machine's order; no swap happens here.
  if (block) std::memcpy(*block, &doc->paper_color, 4);
  return block;
}

// Asks the colour manager for the size first, then has it fill a block of exactly that size. The
// profile comes from the colour manager alone, so it is the same for every document.
char** save_embedded_profile(canvas*) {
  CTessaryCMM& cmm = GetTessaryCMM();
  std::int32_t size = 0;
  if (cmm.GetExportProfileSize(true, size) != kCMSuccess || size <= 0) return nullptr;
  char** block = FullNewHandle(size);
  if (!block) return nullptr;
  if (cmm.SaveExportProfileToBuffer(*block, size, true) != kCMSuccess) {
    FullDisposeHandle(block);
    return nullptr;
  }
  return block;
}
