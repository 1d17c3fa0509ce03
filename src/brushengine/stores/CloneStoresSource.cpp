#include "brushengine/stores/CloneStoresSource.h"

#include <algorithm>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/clone/CloneReads.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "picture/model/Picture.h"

bool find_clone_source(CloneSource* out) {
  *out = CloneSource{};
  get_clone_info(&out->source, &out->dh, &out->dv, &out->pattern);
  if (!out->source || !glbFunc.kdwGetPictureSize) return false;
  return glbFunc.kdwGetPictureSize(out->source, &out->rows, &out->columns) == 0;
}

Rect source_rect_of(Rect r, const CloneSource& source, bool offset) {
  const Point org = drawing_layer_origin();
  const short dv = short(org.v + (offset ? source.dv : 0));
  const short dh = short(org.h + (offset ? source.dh : 0));
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

void read_source_row(const CloneSource& source, short y, short x, short count, uint32_t* out, bool offset) {
  if (!offset) {
    clone_get_composited(y, x, count, out);
    return;
  }
  short th = source.dh, tv = source.dv;
  // An offset clone maps every point by one translation, which need not be the offset (no pairs:
  // none at all).
  if ((glbTessary.clone_max ? *glbTessary.clone_max : 0) < 2) map_clone_short_short(0, 0, &th, &tv);
  clone_get_composited(short(y - tv), short(x - th), count, out);
}

void fill_clone_buffer(picture* dest, const Rect& r, const Rect& s, const CloneSource& source,
                       uint32_t* buffer, short width) {
  const short count = short(s.right - s.left);
  // The part of s that lies in the source's columns.
  const short x0 = std::max<short>(s.left, 0), x1 = std::min<short>(s.right, source.columns);
  for (int y = s.top; y < s.bottom; ++y) {
    uint32_t* row = buffer + (y - s.top) * width;
    const bool in_rows = y >= 0 && y < source.rows;
    if (source.pattern || (in_rows && x0 == s.left && x1 == s.right)) {
      read_source_row(source, short(y), s.left, count, row);
      continue;
    }
    clipped_pic_get(dest, short(r.top + (y - s.top)), r.left, short(r.right - r.left), row);
    // Only the source's own pixels go over them: the reads fill beside the source with paper.
    if (in_rows && x1 > x0) read_source_row(source, short(y), x0, short(x1 - x0), row + (x0 - s.left));
  }
}
