/*
 * Prints the composited document by letting the resampler pull source lines through mygetvirtscan
 * and push output lines through makequickscan, which gathers them into a small band and draws it
 * whenever it is full. plan_quickprint settles all sizes beforehand without touching any shared
 * state. Both records advance with each call, so lines must be read and written in order and a
 * record serves one run only. Cancelling sets the shared aborted flag, and the session's error
 * field also stops the output. quickprint itself draws the last, partly filled band.
 */
#include "documents/print/QuickPrint.h"

#include <algorithm>
#include <vector>

#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/print/PrintState.h"
#include "documents/print/RasterPages.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "transform/ResizePic.h"

namespace {

constexpr short kAlertNoMemory = 11;

// Both work on non-negative values: with a step of 4, 13 goes up to 16 or down to 12.
short round_up(short v, short step) { return short((v + step - 1) / step * step); }
short round_down(short v, short step) { return short(v / step * step); }

bool session_failed() {
  PrintSession const* session = printing_state().session.get();
  return session && session->error != 0;
}

// These two adapt the typed line functions to the untyped record pointer that resizepic hands
// back.
short get_line(void* rec, uint32_t* line) {
  return mygetvirtscan(static_cast<mygetvirtscan_rec*>(rec), line);
}
short put_line(void* rec, uint32_t* line) {
  return makequickscan(static_cast<makequickscan_rec*>(rec), line);
}

void draw_band(makequickscan_rec& r, short width, short height) {
  // The profile rewrites the band in place, so a band must come through here only once before it
  // is refilled.
  ApplyProfile(r.band, width, height, r.row_bytes / 4);
  r.port->drawBand(r.band, width, height, r.row_bytes / 4, r.destination);
}

}  // namespace

QuickPrintPlan plan_quickprint(Rect const& port_bounds, short width, short height, short printedWidth,
                               short printedHeight, short maxWidth, short maxHeight, short xOffset,
                               short yOffset, float xScale, float yScale, bool landscape) {
  QuickPrintPlan p;
  // From a scale of 2 up, fewer pixels are rendered and each covers step device pixels. At a scale
  // of 3.7 the step is 3, and a printed width of 1000 gives 333 rendered pixels covering 999.
  if (yScale < 2.0f) {
    p.step = 1;
    p.rendered_width = printedWidth;
    p.rendered_height = printedHeight;
  } else {
    p.step = short(yScale);
    p.rendered_width = short(printedWidth / p.step);
    p.rendered_height = short(printedHeight / p.step);
  }
  Rect& d = p.destination;
  d = port_bounds;
  if (yOffset >= 1) {
    d.top = short(d.top + yOffset);
    d.bottom = short(d.top + p.rendered_height * p.step);
    p.source_rows = height;
  } else {
    // The image starts above the printable area: what lies outside it is not read.
    p.skip_rows = short(-yOffset / yScale + 0.5f);
    // Uses the full rendered height, so it must come before the next line cuts that down. For 500
    // rows at scale 2, offset -100 and a maximum height of 800, 50 rows are skipped, 500 - 100 =
    // 400 are read and 400 are rendered.
    p.source_rows = short(height - short((p.rendered_height * p.step - maxHeight) / yScale + 0.5f));
    p.rendered_height = short(maxHeight / p.step);
  }
  if (xOffset >= 1) {
    d.left = short(d.left + xOffset);
    d.right = short(d.left + p.rendered_width * p.step);
    p.source_columns = width;
  } else {
    p.skip_columns = short(-xOffset / xScale + 0.5f);
    p.source_columns = short(width - short((p.rendered_width * p.step - maxWidth) / xScale + 0.5f));
    p.rendered_width = short(maxWidth / p.step);
  }
  // The edges move inwards to multiples of the step: with step 3, a top of 10 becomes 12 and a
  // bottom of 1009 becomes 1008.
  if (p.step > 1) {
    d.top = round_up(d.top, p.step);
    d.left = round_up(d.left, p.step);
    d.bottom = round_down(d.bottom, p.step);
    d.right = round_down(d.right, p.step);
  }
  p.line_length = landscape ? p.rendered_height : p.rendered_width;
  p.output_lines = landscape ? p.rendered_width : p.rendered_height;
  // A line of 2400 pixels takes 9600 bytes, so 6 lines fit in a band. Above 16384 pixels not even
  // one fits, and band_lines is 0.
  if (p.line_length > 0)
    p.band_lines = short(std::min<int>(kMaxBandBytes / (4 * p.line_length), p.output_lines));
  return p;
}

void quickprint(short width, short height, short printedWidth, short printedHeight, short maxWidth,
                short maxHeight, short xOffset, short yOffset, float xScale, float yScale, bool landscape) {
  PrintingState& s = printing_state();
  RasterPort* port = s.session ? s.session->port : nullptr;
  canvas* doc = canvas::main_buffer;
  // Without an open page or a document there is nothing to draw, and no alert is shown.
  if (!port || !doc) return;
  const QuickPrintPlan p = plan_quickprint(port->bounds(), width, height, printedWidth, printedHeight,
                                           maxWidth, maxHeight, xOffset, yOffset, xScale, yScale, landscape);

  makequickscan_rec out;
  out.landscape = landscape;
  out.count = p.line_length;
  out.total = p.output_lines;
  out.band_lines = p.band_lines;
  out.step = p.step;
  out.destination = p.destination;
  out.port = port;
  out.band_width = landscape ? p.band_lines : p.line_length;
  out.band_height = landscape ? p.line_length : p.band_lines;
  out.row_bytes = short(std::min<int>(out.band_width * 4, 32767));
  out.band_bytes = int32_t(out.band_width) * out.band_height * 4;
  std::vector<uint32_t> band;
  // Checked before the band is allocated, since without a single line per band makequickscan could
  // never fill one.
  if (p.band_lines < 1 || out.band_bytes > kMaxBandBytes) {
    host_stop_alert(kAlertNoMemory);
    return;
  }
  band.assign(std::size_t(out.band_bytes / 4), 0xFFFFFFFFu);
  out.band = band.data();
  out.next = out.band;

  mygetvirtscan_rec in;
  in.landscape = landscape;
  in.report_progress = true;
  // A source line is a row in portrait and a column in landscape, so the skips and counts trade
  // places. last is one past the final line: 50 skipped and 400 read gives 50 to 450.
  if (!landscape) {
    in.first = p.skip_rows;
    in.last = short(p.skip_rows + p.source_rows);
    in.start = p.skip_columns;
    in.length = p.source_columns;
  } else {
    in.first = p.skip_columns;
    in.last = short(p.skip_columns + p.source_columns);
    in.start = p.skip_rows;
    in.length = p.source_rows;
  }
  in.current = in.first;

  composite_start();
  const short result = resizepic(true, in.last - in.first, in.length, out.total, out.count, get_line, &in,
                                 put_line, &out, true, kResizeColour, 0, 0);
  if (result == kResizeFailed) {
    host_stop_alert(kAlertNoMemory);
    return;
  }
  if (result == kResizeCancelled) s.aborted = true;
  // Draws the lines left when the total is no multiple of the band: 800 lines in bands of 6 leave
  // 2. The destination's top or left already stands at this band's start, so only the far edge is
  // set.
  if (out.in_band > 0 && !s.aborted) {
    const short far =
        short((landscape ? out.destination.left : out.destination.top) + out.in_band * out.step);
    if (landscape) {
      out.destination.right = far;
      draw_band(out, out.in_band, out.band_height);
    } else {
      out.destination.bottom = far;
      draw_band(out, out.band_width, out.in_band);
    }
  }
}

// Reads the line at current and steps on, whatever line the caller has in mind. It always returns
// 0, so reading never stops the resampling.
short mygetvirtscan(mygetvirtscan_rec* rec, uint32_t* line) {
  canvas* doc = canvas::main_buffer;
  if (rec->landscape) pb_get_column_composited(doc, rec->start, rec->current, rec->length, line, false);
  else pb_get_composited(doc, rec->current, rec->start, rec->length, line, false);
  ++rec->current;
  // The bar moves while lines are read; the cancel is offered where lines are written.
  if (rec->report_progress && rec->last != rec->first)
    host_progress_report(float(rec->current - rec->first) / float(rec->last - rec->first));
  return 0;
}

short makequickscan(makequickscan_rec* rec, uint32_t* line) {
  PrintingState& s = printing_state();
  const int stride = rec->row_bytes / 4;
  // In portrait the line is copied as one row of the band; in landscape pixel k goes to row k of a
  // single column, and next then moves one pixel right instead of one row down.
  if (!rec->landscape) std::copy(line, line + rec->count, rec->next);
  else
    for (int k = 0; k < rec->count; ++k) rec->next[k * stride] = line[k];
  if (++rec->in_band == rec->band_lines) {
    // The far edge is set from the near one, and after drawing the near edge moves there, so bands
    // join without a gap: top 12 with 6 lines at step 3 gives bottom 30, where the next band
    // starts.
    Rect& d = rec->destination;
    if (rec->landscape) d.right = short(d.left + rec->band_lines * rec->step);
    else d.bottom = short(d.top + rec->band_lines * rec->step);
    draw_band(*rec, rec->band_width, rec->band_height);
    if (rec->landscape) d.left = d.right;
    else d.top = d.bottom;
    std::fill(rec->band, rec->band + rec->band_bytes / 4, 0xFFFFFFFFu);
    rec->next = rec->band;
    rec->in_band = 0;
    if (session_failed()) return 1;
  } else {
    rec->next += rec->landscape ? 1 : stride;
  }
  // Cancelling is checked for every output line. Setting aborted as well as returning 1 also keeps
  // page_close from showing its alert.
  if (host_test_abort()) {
    s.aborted = true;
    return 1;
  }
  ++rec->done;
  if (rec->total > 0 && host_progress_fraction(float(rec->done) / float(rec->total))) {
    s.aborted = true;
    return 1;
  }
  return session_failed() ? 1 : 0;
}

// Does nothing unless set_printing_pcp found an RGB conversion and no CMYK or hexachrome one. The
// stride is in pixels and may exceed the width, as it does for a partly filled landscape band.
void ApplyProfile(uint32_t* pixels, int width, int height, int stride) {
  CTessaryCMM* profile = separation_hooks().printing_pcp_rgb;
  if (!profile || width < 1) return;
  // The profile reads memory-ordered pixels (a byte ignored, then red, green, blue) and gives
  // three bytes a pixel.
  std::vector<uint8_t> in(std::size_t(width) * 4), out(std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixels + std::size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      // A pixel of 0xFF102030 is passed as the bytes 00 10 20 30.
      in[4 * x] = 0;
      in[4 * x + 1] = uint8_t(row[x] >> 16);
      in[4 * x + 2] = uint8_t(row[x] >> 8);
      in[4 * x + 3] = uint8_t(row[x]);
    }
    // If a row fails, it and the rows below keep their colours while those above stay converted.
    if (!profile->ConvertRGBtoRGB(in.data(), out.data(), width)) return;
    for (int x = 0; x < width; ++x)
      row[x] = (row[x] & 0xFF000000u) | uint32_t(out[3 * x]) << 16 | uint32_t(out[3 * x + 1]) << 8 |
               out[3 * x + 2];
  }
}
