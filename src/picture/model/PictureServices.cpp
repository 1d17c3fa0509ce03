// Picture-wide services: annotations, the grey border of edge tiles, redisplay, copying colour
// between pictures and moving stores between them.
#include <algorithm>
#include <memory>
#include <new>

#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/model/Picture.h"
#include "picture/hooks/WindowBackground.h"

void free_annotations(picture* p) {
  if (!p) return;
  while (!emptyqueue(&p->annotations)) {
    queue* a = p->annotations.next;
    remqueue(a);
    delete static_cast<annotation_record*>(a);
  }
  initqueue(&p->annotations);
}

void gray_border(picture* p) {
  if (!p || !p->color_db.valid()) return;
  p->color_db->FillExtraData(p->width, p->height, window_background_color | 0xFF000000u);
}

void inval_picture_rect(canvas* doc, Rect* r) {
  note_display_change(doc, r);
  if (auto inval = canvas_hooks().inval_back) inval(doc, r, nullptr, true, true);
}

void database_new_picture(picture_database& d, picture* p) {
  d.SetOwner(p);
  if (d.valid()) d->database_new_picture();
}

bool clip_boxes(int& sh, int& sv, int& width, int& height, int& dh, int& dv, int source_width,
                int source_height, int dest_width, int dest_height) {
  // Each edge that leaves either picture cuts the same amount from source and destination.
  auto clip_axis = [](int& s, int& d, int& n, int s_size, int d_size) {
    int const before = std::max(-s, -d);
    if (before > 0) {
      s += before;
      d += before;
      n -= before;
    }
    n = std::min({n, s_size - s, d_size - d});
  };
  clip_axis(sh, dh, width, source_width, dest_width);
  clip_axis(sv, dv, height, source_height, dest_height);
  if (width <= 0 || height <= 0) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    return false;
  }
  return true;
}

void blit_pd(Rect const* source, int h, int v, uint32_t mask, picture* from, picture* to) {
  if (!source || !from || !to || !from->color_db.valid() || !to->color_db.valid()) return;
  int sh = source->left, sv = source->top;
  int width = source->right - source->left, height = source->bottom - source->top;
  if (!clip_boxes(sh, sv, width, height, h, v, from->width, from->height, to->width, to->height)) return;
  std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[width]);
  if (!row) return;
  std::unique_ptr<uint32_t[]> under(new (std::nothrow) uint32_t[width]);
  if (!under) return;

  // Within one picture, a destination below an overlapping source is copied from the bottom up,
  // so that no source row is overwritten before it is read.
  bool const overlap = from == to && sh < h + width && h < sh + width && sv < v + height && v < sv + height;
  bool const bottom_up = overlap && v > sv;
  IPictureDatabase* src = from->color_db;
  IPictureDatabase* dst = to->color_db;
  for (int i = 0; i < height; ++i) {
    int const r = bottom_up ? height - 1 - i : i;
    src->pb_get(sv + r, sh, width, row.get());
    if (mask != 0xFFFFFFFFu) {
      dst->pb_get(v + r, h, width, under.get());
      for (int x = 0; x < width; ++x) row[x] = (row[x] & mask) | (under[x] & ~mask);
    }
    dst->pb_put(v + r, h, width, row.get());
  }
}
