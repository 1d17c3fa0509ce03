/*
 * Clips runs to items, reads planes and draws text, with rows and columns sharing one path.
 */
#include "picture/RunAccess.h"

#include "picture/RectOps.h"
#include "raster/RIP.h"
#include "picture/TextCruiser.h"

bool clip_span(int start, int n, int lo, int hi, int origin, Span& sp) {
  // With start 10, n 20, lo 15, hi 25 and origin 12, the result is src 3, k 5 and m 10.
  sp = {start - origin, 0, n};
  if (lo > start) {
    int d = lo - start;
    sp.src += d, sp.k = d, sp.m -= d;
  }
  // Positions before the origin have no source pixel, so they are cut even where the bounds
  // include them.
  if (sp.src < 0) {
    int d = -sp.src;
    sp.m -= d, sp.k += d, sp.src = 0;
  }
  if (hi < start + n) sp.m -= start + n - hi;
  return sp.m > 0;
}

void read_run(IPictureDatabase* pdb, bool column, int across, int along, int n, uint32_t* buf,
              bool extended) {
  // The readers take the row before the column, so a column run swaps along and across.
  if (column) {
    if (extended) RIP_pb_get_column_extended(pdb, along, across, n, buf);
    else RIP_pb_get_column(pdb, along, across, n, buf);
  } else {
    if (extended) RIP_pb_get_extended(pdb, across, along, n, buf);
    else RIP_pb_get(pdb, across, along, n, buf);
  }
}

void render_text_run(text_cruiser* t, RunGeometry const& g, uint32_t* out) {
  Rect clip;
  if (!sect_rect(g.rect(), t->bounds, &clip)) return;
  // The text is drawn in the run's own coordinates: translated by (-h, -v), clipped likewise.
  DTAffine2D to_run;
  to_run.Init(1, 0, 0, 1, float(-g.h), float(-g.v));
  Rect moved{short(clip.top - g.v), short(clip.left - g.h), short(clip.bottom - g.v),
             short(clip.right - g.h)};
  // A column run is drawn n high and one wide, so its pixels are consecutive in out, like a row's.
  t->text.Render(to_run, out, g.column ? g.n : 1, g.column ? 1 : g.n, &moved);
}
