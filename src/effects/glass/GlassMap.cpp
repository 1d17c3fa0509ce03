/*
 * Builds one row of displacement values at a time from paper grain, pixel differences, luminance
 * or a mask, or reads them back from a blurred store. Both row builders also leave the picture's
 * own pixels in the shared line1, because the sampler later writes over that line and keeps some
 * of its bytes. Row -1 and a span one column too long are accepted, so a caller can take
 * differences with the row above and the column to the right. Paper grain and clone pixels are
 * looked up in canvas coordinates, the picture and the store in their own.
 */
#include "effects/glass/GlassMap.h"

#include <algorithm>
#include <cstdlib>

#include "effects/core/EffectsHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

// Mask values are requested in byte 3 of each entry, so they are taken out again with >> 24.
constexpr short kMaskByte = 3;

// The picture's place on the canvas: paper, clone source and masks are read in canvas coordinates.
short OffsetH(const picture* p) { return p->is_document ? 0 : p->origin_h; }
short OffsetV(const picture* p) { return p->is_document ? 0 : p->origin_v; }

// The row above the top: row 0, or the last row when the picture wraps round.
short RowWithin(short row, short rows, bool wrap) {
  if (row < 0) return wrap ? short(rows - 1) : short(0);
  return row;
}

// Reads `count` entries of a line, the last one filled by the edge rule when the span passes the
// right edge: a copy of the entry before it, or (wrap-around) the line's column 0.
template <class Read>
void ReadSpan(Read read, short x, short count, short width, bool wrap, uint32_t* buf) {
  if (count <= 0) return;
  // A single column of overrun is handled. With width 100, x 90 and count 11, columns 90 to 99 are
  // read and entry 10 repeats column 99, or takes column 0 when wrapping.
  if (x + count > width) {
    read(x, short(count - 1), buf);
    // A one-entry span that starts past the edge has no neighbour to copy and becomes 0.
    if (!wrap) buf[count - 1] = count > 1 ? buf[count - 2] : 0u;
    else if (x != 0) read(0, 1, buf + count - 1);
    else buf[count - 1] = buf[0];
  } else {
    read(x, count, buf);
  }
}

void ReadPictureRow(picture* pic, short row, short x, short count, uint32_t* buf) {
  const bool wrap = pic->wrap_enabled != 0;
  row = RowWithin(row, pic->height, wrap);
  ReadSpan([&](short c, short n, uint32_t* to) { pic->color_db->pb_get(row, c, n, to); }, x, count,
           pic->width, wrap, buf);
}

inline uint32_t Luminance(uint32_t p) {
  // The weights add up to 100, so white gives 25500 / 100 = 255 and the result stays within 0 to
  // 255.
  return (30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF)) / 100;
}

inline uint32_t Difference(uint32_t a, uint32_t b) {
  const int d = std::abs(int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF)) +
                std::abs(int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF)) +
                std::abs(int(a & 0xFF) - int(b & 0xFF));
  return uint32_t(d / 3);
}

}  // namespace

void xget_mask_span(canvas* doc, user_mask* mask, short row, short x, short count, uint32_t* buf) {
  if (!doc || !mask || count <= 0) return;
  const short width = doc->width, height = doc->height;
  const bool wrap = doc->wrap_enabled != 0;
  row = short(std::clamp<int>(row, 0, height - 1));
  // k entries lie left of the canvas and e lie right of it. For width 100, x -2 and count 105 that
  // is k = 2, e = 3 and 100 entries inside. The inside part is read first, because without wrap
  // both ends are filled from its outermost entries.
  const int k = x < 0 ? -x : 0;
  const int e = std::max(0, x + count - width);
  const int inside = count - k - e;
  if (inside > 0) get_mask_span(mask, row, short(std::max<int>(x, 0)), short(inside), buf + k, kMaskByte);
  if (k > 0) {
    if (wrap) get_mask_span(mask, row, short(width - k), short(k), buf, kMaskByte);
    else std::fill(buf, buf + k, inside > 0 ? buf[k] : 0u);
  }
  if (e > 0) {
    if (wrap) get_mask_span(mask, row, 0, short(e), buf + k + std::max(inside, 0), kMaskByte);
    else std::fill(buf + count - e, buf + count, inside > 0 ? buf[k + inside - 1] : 0u);
  }
}

void compute_delbuf(GlassLines& lines, picture* pic, short row, short x, short count, short using_source,
                    bool inverted, int16_t* out) {
  if (!pic || !out || count <= 0 || !lines.ready(count) || !pic->color_db.valid()) return;
  mask_entry* entry = nullptr;
  // Values above the separator carry a mask number: 6 asks for mask 1, 8 for mask 3. They are
  // folded onto the separator so that one case below serves all masks; a plain 5 has no entry and
  // returns early.
  if (using_source > kGlassSeparator) {
    entry = get_indexed_mask(using_source - kGlassSeparator, false);
    using_source = kGlassSeparator;
  }
  if (using_source == kGlassNone || (using_source == kGlassSeparator && !entry)) return;
  const bool wrap = pic->wrap_enabled != 0;
  row = RowWithin(row, pic->height, wrap);
  uint32_t* line1 = lines.line1.data();
  uint32_t* line2 = lines.line2.data();
  // Read for every source, even paper, since line1 must hold the picture's pixels when this
  // returns.
  ReadPictureRow(pic, row, x, count, line1);
  // Taken after the row has been brought inside the picture, so row -1 looks up the grain or clone
  // of the row really read.
  const short crow = short(row + OffsetV(pic)), ccol = short(x + OffsetH(pic));
  const EffectsHooks& host = effects_hooks();
  auto write = [&](auto value) {
    for (short i = 0; i < count; ++i) {
      const uint32_t v = value(i);
      out[i] = int16_t(inverted ? 255 - v : v);
    }
  };
  switch (using_source) {
    case kGlassPaper: {
      uint8_t* grain = lines.grain.data();
      if (host.grain_get) host.grain_get(crow, ccol, count, grain);
      else std::fill(grain, grain + count, uint8_t(0));
      // Paper runs the other way round: high grain is low glass.
      for (short i = 0; i < count; ++i) out[i] = int16_t(inverted ? grain[i] : 255 - grain[i]);
      return;
    }
    case kGlassCloneDifference:
      // Without a clone hook the picture is compared with itself, so the differences are 0 and the
      // map is flat.
      if (host.clone_get) host.clone_get(crow, ccol, count, line2);
      else std::copy(line1, line1 + count, line2);
      write([&](short i) { return Difference(line1[i], line2[i]); });
      return;
    case kGlassLuminance:
      write([&](short i) { return Luminance(line1[i]); });
      return;
    case kGlassCloneLuminance:
      if (host.clone_get_lum) host.clone_get_lum(crow, ccol, count, line2);
      else std::copy(line1, line1 + count, line2);
      write([&](short i) { return Luminance(line2[i]); });
      return;
    case kGlassSeparator: {
      if (entry->type == kMaskUser || entry->type == kMaskFloaterUser || entry->type == kMaskLayer) {
        xget_mask_span(canvas::main_buffer, entry->mask, crow, ccol, count, line2);
        write([&](short i) { return line2[i] >> 24; });
      } else if (entry->type == kMaskFloater) {
        write([&](short i) { return line1[i] >> 24; });
      }
      return;
    }
    default:
      return;
  }
}

void load_delbuf(GlassLines& lines, picture* pic, IPictureDatabase* store, short rows, short columns,
                 short count, int16_t* out, short row, short x) {
  if (!pic || !store || !out || count <= 0 || !lines.ready(count)) return;
  const bool wrap = pic->wrap_enabled != 0;
  uint32_t* line1 = lines.line1.data();
  const short storeRow = RowWithin(row, rows, wrap);
  ReadSpan([&](short c, short n, uint32_t* to) { store->pb_get(storeRow, c, n, to); }, x, count, columns,
           wrap, line1);
  // line1 serves as scratch for the store's values, so they must be moved to `out` before the
  // picture's row is read over them.
  for (short i = 0; i < count; ++i) out[i] = int16_t(line1[i]);
  ReadPictureRow(pic, row, x, count, line1);
  canvas* doc = canvas::main_buffer;
  mask_entry* selected = doc ? doc->selected_mask : nullptr;
  if (selected && selected->mask &&
      (selected->type == kMaskUser || selected->type == kMaskFloaterUser || selected->type == kMaskLayer)) {
    const short maskRow = RowWithin(row, pic->height, wrap);
    ReadSpan(
        [&](short c, short n, uint32_t* to) { get_mask_span(selected->mask, maskRow, c, n, to, kMaskByte); },
        x, count, pic->width, wrap, line1);
  }
}
