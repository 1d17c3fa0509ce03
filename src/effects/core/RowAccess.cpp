/*
 * Moves runs of 32-bit values between a caller's buffer and a plane or mask channel, along rows or
 * columns, where a run may hang over the picture's edge. The public methods only pick the
 * direction. Get and Put cut the run down to its inside part, which ReadRun and WriteRun transfer;
 * Get then makes up the outside values by the edge rule, while Put drops them. The makers at the
 * end bind a store, its size and both rules. A null picture gets size zero, so reads return the
 * pad value and writes do nothing.
 */
#include "effects/core/RowAccess.h"

#include <algorithm>

#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr short kTopByte = 3;

// One run of the store along a row (`column` false) or a column; `at` is the row (or column) and
// `from` the first column (or row); the run lies inside the store.
void ReadRun(const RowAccess& a, bool column, short at, short from, short count, uint32_t* buf) {
  if (count <= 0) return;
  if (a.mask) {
    if (!column) {
      get_mask_span(a.mask, at, from, count, buf, kTopByte);
    } else {
      // A column of a mask is fetched one pixel at a time, as one-pixel row spans, so it costs a
      // call for each row.
      for (short i = 0; i < count; ++i) get_mask_span(a.mask, short(from + i), at, 1, buf + i, kTopByte);
    }
  } else if (a.plane) {
    if (column) a.plane->pb_get_column(from, at, count, buf);
    else a.plane->pb_get(at, from, count, buf);
  }
}

void WriteRun(const RowAccess& a, bool column, short at, short from, short count, const uint32_t* buf) {
  // A mask is written directly whatever the write rule says. ObeySelection without a picture falls
  // through to a plain write to the plane.
  if (a.mask) {
    auto* words = const_cast<uint32_t*>(buf);  // the mask writes only read the words
    if (!column) {
      put_mask_span(a.mask, at, from, count, words, kTopByte);
    } else {
      for (short i = 0; i < count; ++i) put_mask_span(a.mask, short(from + i), at, 1, words + i, kTopByte);
    }
  } else if (a.write == WriteRule::ObeySelection && a.pic) {
    if (column) pic_put_column_obey_frisket(a.pic, from, at, count, buf, nullptr);
    else pic_put_obey_frisket(a.pic, at, from, count, buf, nullptr);
  } else if (a.plane) {
    if (column) a.plane->pb_put_column(from, at, count, buf);
    else a.plane->pb_put(at, from, count, buf);
  }
}

void Fill(uint32_t* buf, int count, uint32_t value) { std::fill(buf, buf + count, value); }

// The shared read: `length` is the extent along the run, `across` the extent it is clamped in.
void Get(const RowAccess& a, bool column, short at, short from, short count, uint32_t* buf) {
  if (count <= 0) return;
  const int length = column ? a.height : a.width;
  const int across = column ? a.width : a.height;
  // An empty picture has no edge pixel to repeat, and the modulo of the Wrap branch would divide
  // by zero, so the whole run becomes pad.
  if (length <= 0 || across <= 0) {
    Fill(buf, count, a.pad);
    return;
  }
  // This happens before the edge rule is looked at, so Wrap and Constant also read the nearest row
  // or column when `at` lies outside. The rule governs only positions along the run.
  at = short(std::clamp<int>(at, 0, across - 1));
  const int start = from, end = from + count;
  // With length 10, from -3 and count 8, end is 5, so inLeft 0 and inRight 5 give a left pad of 3,
  // and five values are read to buf + 3. A run wholly outside has inLeft equal to inRight and
  // reads nothing here.
  const int inLeft = std::clamp(start, 0, length), inRight = std::clamp(end, 0, length);
  const int leftPad = inLeft - start;  // before the picture
  const int rightPad = end - std::max(inRight, inLeft);
  uint32_t* inside = buf + leftPad;
  const int insideCount = inRight - inLeft;
  ReadRun(a, column, at, short(inLeft), short(insideCount), inside);
  if (a.edge == EdgeRule::Wrap) {
    // Each pad position reads the picture position congruent to it modulo the length.
    int i = 0;
    // Fills the pads in stretches that stop at the picture's end or where the inside part begins.
    // With length 4, from -6 and count 12, it reads positions 2 to 3, then 0 to 3, skips the four
    // values already read, and ends with positions 0 to 1.
    while (i < count) {
      const int pos = start + i;
      if (pos >= inLeft && pos < inRight) {
        i += insideCount;
        continue;
      }
      const int wrapped = ((pos % length) + length) % length;
      int run = std::min(count - i, length - wrapped);
      if (pos < inLeft) run = std::min(run, inLeft - pos);
      ReadRun(a, column, at, short(wrapped), short(run), buf + i);
      i += run;
    }
    return;
  }
  uint32_t first = a.pad, last = a.pad;
  if (a.edge == EdgeRule::Repeat) {
    if (insideCount > 0) {
      first = inside[0];
      last = inside[insideCount - 1];
    } else {
      // The whole run lies on one side: repeat that side's edge pixel.
      uint32_t edge = 0;
      ReadRun(a, column, at, short(end <= 0 ? 0 : length - 1), 1, &edge);
      first = last = edge;
    }
  }
  // When nothing lies inside, the two pads do not describe the buffer, so the whole of it takes
  // the one value.
  if (insideCount > 0) {
    Fill(buf, leftPad, first);
    Fill(inside + insideCount, rightPad, last);
  } else {
    Fill(buf, count, first);
  }
}

void Put(const RowAccess& a, bool column, short at, short from, short count, const uint32_t* buf) {
  const int length = column ? a.height : a.width;
  const int across = column ? a.width : a.height;
  // Unlike a read, a write to a row or column outside the picture is dropped, not moved to the
  // nearest one.
  if (at < 0 || at >= across || from >= length || from + count < 1) return;
  int start = from, n = count;
  const uint32_t* src = buf;
  if (start < 0) {
    // Steps over the values that belong before the picture: from -3 with count 8 writes buf[3] to
    // buf[7] at positions 0 to 4.
    src -= start;
    n += start;
    start = 0;
  }
  n = std::min(n, length - start);
  if (n > 0) WriteRun(a, column, at, short(start), short(n), src);
}

}  // namespace

void RowAccess::get(short row, short col, short count, uint32_t* buf) const {
  Get(*this, false, row, col, count, buf);
}
void RowAccess::get_column(short col, short row, short count, uint32_t* buf) const {
  Get(*this, true, col, row, count, buf);
}
void RowAccess::put(short row, short col, short count, const uint32_t* buf) const {
  Put(*this, false, row, col, count, buf);
}
void RowAccess::put_column(short col, short row, short count, const uint32_t* buf) const {
  Put(*this, true, col, row, count, buf);
}

namespace {
RowAccess Over(picture* p, IPictureDatabase* plane, EdgeRule edge, WriteRule write) {
  RowAccess a;
  a.plane = plane;
  a.pic = p;
  a.width = p ? p->width : 0;
  a.height = p ? p->height : 0;
  a.edge = edge;
  a.write = write;
  return a;
}
}  // namespace

RowAccess soften_rows(picture* p, bool wrap) {
  return Over(p, p ? p->plane(kColourPlane) : nullptr, wrap ? EdgeRule::Wrap : EdgeRule::Repeat,
              WriteRule::ObeySelection);
}
RowAccess feather_rows(picture* p, bool wet) {
  return Over(p, p ? p->plane(wet ? kWetPlane : kColourPlane) : nullptr, EdgeRule::Repeat, WriteRule::Plain);
}
RowAccess feather_mask_rows(user_mask* m) {
  // The edge and write rules keep their defaults, Repeat and Plain. Without a current document the
  // size stays zero, so reads give 0 and writes are dropped.
  RowAccess a;
  a.mask = m;
  if (canvas* doc = canvas::main_buffer) {
    a.width = doc->width;
    a.height = doc->height;
  }
  return a;
}
RowAccess disc_rows(picture* p) {
  return Over(p, p ? p->plane(kColourPlane) : nullptr, EdgeRule::Repeat, WriteRule::Plain);
}
RowAccess shadow_rows(picture* p) {
  RowAccess a = Over(p, p ? p->plane(kColourPlane) : nullptr, EdgeRule::Constant, WriteRule::Plain);
  a.pad = 0xFF000000u;
  return a;
}
RowAccess displacement_rows(IPictureDatabase* store, short height, short width, bool wrap) {
  RowAccess a;
  a.plane = store;
  a.width = width;
  a.height = height;
  a.edge = wrap ? EdgeRule::Wrap : EdgeRule::Repeat;
  return a;
}
