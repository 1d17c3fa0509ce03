// The extended runs of the pixel kernels: rows and columns that may reach past the picture,
// filled from the opposite side on a wrap-around picture and from the edge word otherwise.
#include <algorithm>

#include "effects/focus/PixelDatabase.h"
#include "picture/model/Picture.h"

namespace {

// One run along a line of the picture: `across` names the line (a row, or a column), `along` is
// where the run starts on it; the sizes are the picture's in those two directions.
struct Line {
  int across_size = 0;
  int along_size = 0;
  bool wrap = false;
};

Line RowLine(picture* pic) { return Line{pic->height, pic->width, pic->wrap_enabled != 0}; }
Line ColumnLine(picture* pic) { return Line{pic->width, pic->height, pic->wrap_enabled != 0}; }

// A line outside the picture: one period away on a wrap-around picture, else the nearest edge.
int PlaceLine(int at, const Line& l) {
  if (at < 0) at = l.wrap ? at + l.across_size : 0;
  else if (at >= l.across_size) at = l.wrap ? at - l.across_size : l.across_size - 1;
  return std::clamp(at, 0, l.across_size - 1);
}

// Fills buf[0 .. n) from the line starting at `start`, with read(line, first, count, out) reading
// a part that lies inside the picture.
template <typename Read>
void GetExtended(const Line& l, int line, int start, int n, uint32_t* buf, Read read) {
  if (n <= 0 || l.across_size <= 0 || l.along_size <= 0) return;
  line = PlaceLine(line, l);
  const int size = l.along_size;
  if (l.wrap) {
    // Part by part round the picture; a run no longer than the picture wraps at most once.
    for (int done = 0; done < n;) {
      const int at = ((start + done) % size + size) % size;
      const int k = std::min(n - done, size - at);
      read(line, at, k, buf + done);
      done += k;
    }
    return;
  }
  const int first = std::max(start, 0), last = std::min(start + n, size);  // the part inside
  const int lead = std::min(n, std::max(-start, 0));
  const int trail = std::min(n, std::max(start + n - size, 0));
  if (last > first) read(line, first, last - first, buf + lead);
  if (lead > 0) {
    uint32_t edge = 0;
    if (last > first) edge = buf[lead];
    else read(line, 0, 1, &edge);
    std::fill_n(buf, lead, edge);
  }
  if (trail > 0) {
    uint32_t edge = 0;
    if (last > first) edge = buf[n - trail - 1];
    else read(line, size - 1, 1, &edge);
    std::fill_n(buf + (n - trail), trail, edge);
  }
}

// Writes the part of the run that lies inside the picture.
template <typename Write>
void PutExtended(const Line& l, int line, int start, int n, const uint32_t* buf, Write write) {
  if (n <= 0 || line < 0 || line >= l.across_size) return;
  if (start >= l.along_size || start + n < 1) return;
  int skip = 0;
  if (start < 0) {
    skip = -start;
    start = 0;
  }
  const int count = std::min(n - skip, l.along_size - start);
  if (count > 0) write(line, start, count, buf + skip);
}

}  // namespace

void CPixelDatabase::PBGetExtended(picture* pic, picture_database db, short row, short left, short count,
                                   uint32_t* buf) {
  if (!pic || !db.valid()) return;
  GetExtended(RowLine(pic), row, left, count, buf,
              [&](int y, int x, int n, uint32_t* out) { db->pb_get(y, x, n, out); });
}

void CPixelDatabase::PBPutExtended(picture* pic, picture_database db, short row, short left, short count,
                                   const uint32_t* buf) {
  if (!pic || !db.valid()) return;
  PutExtended(RowLine(pic), row, left, count, buf,
              [&](int y, int x, int n, const uint32_t* in) { db->pb_put(y, x, n, in); });
}

void CPixelDatabase::PBGetExtendedColumn(picture* pic, picture_database db, short top, short column,
                                         short count, uint32_t* buf) {
  if (!pic || !db.valid()) return;
  GetExtended(ColumnLine(pic), column, top, count, buf,
              [&](int x, int y, int n, uint32_t* out) { db->pb_get_column(y, x, n, out); });
}

void CPixelDatabase::PBPutExtendedColumn(picture* pic, picture_database db, short top, short column,
                                         short count, const uint32_t* buf) {
  if (!pic || !db.valid()) return;
  PutExtended(ColumnLine(pic), column, top, count, buf,
              [&](int x, int y, int n, const uint32_t* in) { db->pb_put_column(y, x, n, in); });
}

void CPixelDatabase::PBGetExtendedMask(picture* pic, picture_database db, short row, short left, short count,
                                       uint32_t* buf) {
  if (!pic || !db.valid()) return;
  GetExtended(RowLine(pic), row, left, count, buf,
              [&](int y, int x, int n, uint32_t* out) { db->pb_get_mask(y, x, n, out, 0, false); });
}

void CPixelDatabase::PBPutExtendedMask(picture* pic, picture_database db, short row, short left, short count,
                                       const uint32_t* buf) {
  if (!pic || !db.valid()) return;
  PutExtended(RowLine(pic), row, left, count, buf,
              [&](int y, int x, int n, const uint32_t* in) { db->pb_put_mask(y, x, n, in, 0, false); });
}

void CPixelDatabase::PBGetExtendedMaskColumn(picture* pic, picture_database db, short top, short column,
                                             short count, uint32_t* buf) {
  if (!pic || !db.valid()) return;
  GetExtended(ColumnLine(pic), column, top, count, buf,
              [&](int x, int y, int n, uint32_t* out) { db->pb_get_mask_column(y, x, n, out, 0); });
}

void CPixelDatabase::PBPutExtendedMaskColumn(picture* pic, picture_database db, short top, short column,
                                             short count, const uint32_t* buf) {
  if (!pic || !db.valid()) return;
  PutExtended(ColumnLine(pic), column, top, count, buf,
              [&](int x, int y, int n, const uint32_t* in) { db->pb_put_mask_column(y, x, n, in, 0); });
}
