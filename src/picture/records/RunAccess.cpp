#include "picture/records/RunAccess.h"

#include "raster/RIP.h"

bool clip_span(int start, int n, int lo, int hi, int origin, Span& sp) {
  sp = {start - origin, 0, n};
  if (lo > start) {
    int d = lo - start;
    sp.src += d, sp.k = d, sp.m -= d;
  }
  if (sp.src < 0) {
    int d = -sp.src;
    sp.m -= d, sp.k += d, sp.src = 0;
  }
  if (hi < start + n) sp.m -= start + n - hi;
  return sp.m > 0;
}

void read_run(IPictureDatabase* pdb, bool column, int across, int along, int n, uint32_t* buf,
              bool extended) {
  if (column) {
    if (extended) RIP_pb_get_column_extended(pdb, along, across, n, buf);
    else RIP_pb_get_column(pdb, along, across, n, buf);
  } else {
    if (extended) RIP_pb_get_extended(pdb, across, along, n, buf);
    else RIP_pb_get(pdb, across, along, n, buf);
  }
}

void run_combine(uint32_t* dst, uint32_t* src, int m) {
  if (FloatCombineProc proc = RIP_instance()->GetFloatCombineProc()) proc(dst, src, short(m));
}

// A position-dependent pattern (dissolve) advances along a row, so a column run is then combined
// pixel by pixel at each pixel's own position; it shows the same pixels as the rows that cross it.
// Every other method takes the run in one call.
void combine_column(uint32_t* dst, uint32_t* src, int m, int x, int y) {
  if (!IRIP::set_combine_coords) {
    RIP_instance()->SetCombineCoordinates(x, y);
    run_combine(dst, src, m);
    return;
  }
  for (int i = 0; i < m; ++i) {
    RIP_instance()->SetCombineCoordinates(x, y + i);
    run_combine(dst + i, src + i, 1);
  }
}

void combine_pairs(uint32_t* upper, uint32_t* lower, uint32_t* src_upper, uint32_t* src_lower, int cx,
                   int cy) {
  RIP_instance()->SetCombineCoordinates(cx, cy);
  run_combine(upper, src_upper, 2);
  RIP_instance()->SetCombineCoordinates(cx, cy);
  run_combine(lower, src_lower, 2);
}
