// What the rasterizers' span fillers share: the transfer tables and the layer combine.
#include "picture/display/RasterizeTransfer.h"
#include "picture/display/RasterizeWalk.h"
#include "picture/records/RunAccess.h"
#include "raster/RIP.h"

uint32_t through_transfer(uint32_t p) {
  TransferTableSet const& t = transfer_tables();
  // One missing colour table turns off all three, so a partly made set never shifts a single
  // channel.
  if (!t.red || !t.green || !t.blue) return p;
  return (p & 0xFF000000u) | uint32_t(t.red[(p >> 16) & 0xFF]) << 16 |
         uint32_t(t.green[(p >> 8) & 0xFF]) << 8 | t.blue[p & 0xFF];
}

uint8_t through_alpha_transfer(uint8_t m) {
  TransferTableSet const& t = transfer_tables();
  return t.alpha ? t.alpha[m] : m;
}

void combine_span(RasterSpan const& s, uint32_t* rowbuf) {
  // The span's window position is set first, because the combine call itself gets just two
  // pointers and a count.
  RIP_instance()->SetCombineCoordinates(s.column, s.row);
  run_combine(s.first, rowbuf, s.count);
}
