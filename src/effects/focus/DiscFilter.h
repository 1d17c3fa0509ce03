// The neighbourhood filter behind Soften (the mean over a disc), Motion Blur (the mean over a
// turned ellipse), High Pass (the value minus the local mean, centred on 128) and Sharpen (an
// unsharp mask with separate amounts above and below the mean). The kernel is a set of horizontal
// spans whose running sums slide one pixel at a time, so a pixel costs one step per kernel row
// whatever the kernel's width; source rows live in a ring that advances one row per output row.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class picture;

enum DiscFilterKind : short {
  kDiscSoften = 0,
  kDiscHighPass = 1,
  kDiscSharpen = 2,
  kDiscMotionBlur = 3,
};

// One kernel row. Counts and sums are wide enough for every radius the text form admits (Soften
// up to 200: a kernel of about 126,000 pixels, weighted sums past 32 bits).
struct _span {
  short start = 0;                   // leftmost column, relative to the centre column
  const uint32_t* cursor = nullptr;  // the source pixel at the span's left end
  short width = 0;
  int64_t weight_sum = 0;
  int64_t sum1 = 0, sum2 = 0, sum3 = 0;
};

// The kernel of a radius, angle (radians) and thinness, in single precision with both ends of a
// row floored: kernel rows first_y .. last_y, one span each, no gaps.
struct DiscKernel {
  short first_y = 0, last_y = 0;
  short min_left = 0, max_right = 0;
  int32_t pixels = 0;        // the sum of the span widths
  std::vector<_span> spans;  // top row first; `cursor` unset
  bool empty() const { return spans.empty(); }
};
// Empty when the ellipse degenerates (no run then).
DiscKernel disc_kernel(float radius, float angle, float thinness);

using span_sum_proc = void (*)(_span* span);
using span_slide_proc = void (*)(_span* spans, short count, uint32_t* out, uint32_t centre);
using row_convert_proc = void (*)(uint32_t* row, short count);

// Filters `rect` of `pic` (its coordinates, inside it) with the kind's settings: for Sharpen `a`
// and `b` are the highlight and shadow amounts (0..1), for Motion Blur the angle and thinness.
// The selected mask row decides the channel: a mask channel (kinds 2 to 4), the layer's
// transparency (kind 1) or colour. With `obey_selection` a shaped selection keeps what lies
// outside it; with `preview` the rows go to the dialog's preview pane and nothing changes.
// False when memory runs out (alert 11), the user stops the run (its rows are undone) or the
// kernel degenerates.
bool apply_disc_filter(short kind, picture* pic, Rect* rect, float radius, float a, float b,
                       bool obey_selection, bool preview);
bool apply_disc_filter_inner(picture* pic, Rect* rect, float radius, bool obey_selection, bool weighted,
                             bool preview, float angle, float thinness, short title, span_sum_proc sum,
                             span_slide_proc slide, row_convert_proc convert_in, row_convert_proc convert_out,
                             row_convert_proc show);

// The pixel count of the last kernel set up, and the Sharpen amounts scaled by 256.
extern int32_t& ret_pixels;
extern long &usm_h_amount, &usm_s_amount;
