// Print type 1: the composited document resampled to about its own size on the page and drawn
// band by band into the page's port, each band at most 64 KiB of pixels whatever the document's
// size; the document is composited a line at a time as the resampler asks. In landscape the
// document is read column by column and the bands are columns of the page.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class RasterPort;

// The source lines of the job (rows, or columns in landscape).
struct mygetvirtscan_rec {
  bool landscape = false;
  short start = 0;   // first pixel of each line
  short length = 0;  // pixels per line
  short first = 0, last = 0;
  short current = 0;  // next line to read
  bool report_progress = false;
};

// The output lines going into bands.
struct makequickscan_rec {
  bool landscape = false;
  short count = 0;  // pixels per output line
  short total = 0;  // output lines in all
  short row_bytes = 0;
  uint32_t* next = nullptr;
  short done = 0;
  short in_band = 0;
  short band_lines = 0;
  short step = 1;
  Rect destination{0, 0, 0, 0};
  uint32_t* band = nullptr;
  short band_width = 0, band_height = 0;
  RasterPort* port = nullptr;
  int32_t band_bytes = 0;
};

// Band pixels never exceed this.
inline constexpr int kMaxBandBytes = 65536;

// What quickprint works out before it draws: the step, the rendered size, the source region and
// the destination of the first band.
struct QuickPrintPlan {
  short step = 1;
  short rendered_width = 0, rendered_height = 0;
  short skip_rows = 0, source_rows = 0;
  short skip_columns = 0, source_columns = 0;
  Rect destination{0, 0, 0, 0};
  short line_length = 0;  // pixels per output line
  short output_lines = 0;
  short band_lines = 0;  // 0: no band fits
};
QuickPrintPlan plan_quickprint(Rect const& port_bounds, short width, short height, short printedWidth,
                               short printedHeight, short maxWidth, short maxHeight, short xOffset,
                               short yOffset, float xScale, float yScale, bool landscape);

// Prints the page into the session's current port. Sizes and offsets are in device pixels, the
// scales device pixels per image pixel.
void quickprint(short width, short height, short printedWidth, short printedHeight, short maxWidth,
                short maxHeight, short xOffset, short yOffset, float xScale, float yScale, bool landscape);

short mygetvirtscan(mygetvirtscan_rec* rec, uint32_t* line);
// 1 stops the resampling.
short makequickscan(makequickscan_rec* rec, uint32_t* line);
// Through the printing RGB profile when one is set: every pixel's red, green and blue replaced by
// the profile's, the top byte kept.
void ApplyProfile(uint32_t* pixels, int width, int height, int stride);
