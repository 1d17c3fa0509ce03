/*
 * Places the document's picture on the page and sends it out, as a raster or, when a writer is
 * given, as PostScript. inner_print takes the document, session and page format from shared state,
 * has lay_out_page work out scale and offsets, publishes part of the result in the shared page
 * state, then rasterizes layers temporarily, delivers and releases them. A picture found too large
 * stops the job before any layer is touched. Failure is kept in `aborted` and the session's error,
 * which the final result combines.
 */
#include "documents/print/InnerPrint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "documents/print/PSWriter.h"
#include "documents/print/PageAnnotations.h"
#include "documents/print/PageProgram.h"
#include "documents/print/PrintPageState.h"
#include "documents/print/PrintState.h"
#include "documents/print/QuickPrint.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/TemporaryRasters.h"

namespace {

constexpr short kAlertPageFormat = 89;
constexpr short kAlertImageTooLarge = 214;
constexpr short kAlertMarksTooLarge = 213;
constexpr short kAlertNoRowBuffer = 11;
constexpr short kAlertNoPostScript = 599;
constexpr short kProgressTitles = 1;
constexpr int kBusyCursor = 4;

}  // namespace

PageLayout lay_out_page(PageFormat const& format, short image_width, short image_height, double resolution,
                        bool size_to_fit, bool normalise, bool separations, bool check_fit) {
  PageLayout l;
  l.hres = format.hres;
  l.vres = format.vres;
  l.page = adjusted_page_rect(format);
  // PostScript is laid out in points: a right edge of 2400 at 300 dpi becomes 576. The resolutions
  // are set to 72 only after all four edges were converted with the old ones.
  if (normalise) {
    l.page.left = short(l.page.left * 72.0 / l.hres);
    l.page.right = short(l.page.right * 72.0 / l.hres);
    l.page.top = short(l.page.top * 72.0 / l.vres);
    l.page.bottom = short(l.page.bottom * 72.0 / l.vres);
    l.hres = l.vres = 72;
  }
  l.max_width = short(l.page.right - l.page.left);
  l.max_height = short(l.page.bottom - l.page.top);
  l.image_width = image_width;
  l.image_height = image_height;
  const double width_inches = l.max_width / l.hres, height_inches = l.max_height / l.vres;
  // `scale` is inches per image pixel: at 300 dpi it is 1/300, so 1000 pixels take 240 points.
  // When fitting, separations first give up 1.5 by 2 inches for the marks, and 0.995 keeps the
  // result just inside the page.
  if (!size_to_fit) l.scale = 1.0 / (resolution > 0 ? resolution : 72.0);
  else if (separations)
    l.scale = std::min((width_inches - 1.5) / image_width, (height_inches - 2.0) / image_height) * 0.995;
  else l.scale = std::min(width_inches / image_width, height_inches / image_height) * 0.995;
  l.x_scale = l.scale * l.hres;
  l.y_scale = l.scale * l.vres;
  l.printed_width = short(std::lround(image_width * l.x_scale));
  l.printed_height = short(std::lround(image_height * l.y_scale));
  l.x_offset = short((l.max_width - l.printed_width) / 2);
  l.y_offset = short((l.max_height - l.printed_height) / 2);
  const short inch_06 = short(std::lround(l.hres * 0.6));
  const short v_inch_06 = short(std::lround(l.vres * 0.6));
  if (separations) {
    // Keeps at least 0.6 inch at the left, 43 points at 72 dpi; the step below keeps a full inch
    // under the picture, moving it up if need be.
    l.x_offset = std::max(l.x_offset, inch_06);
    const short inch = short(std::lround(l.vres));
    if (l.y_offset + l.printed_height + inch > l.page.bottom)
      l.y_offset = short(l.page.bottom - (l.printed_height + inch));
  } else {
    if (l.x_offset <= 0) l.x_offset = short(l.page.left + 1);
    if (l.y_offset + l.printed_height > l.page.bottom) l.y_offset = short(l.page.bottom - l.printed_height);
    if (l.y_offset <= 0) l.y_offset = short(l.page.top + 1);
  }
  if (check_fit || !separations) {
    // The right edge and the top are tested, for separations with 0.6 inch added for the marks. A
    // separation too tall was already moved up, so its excess shows at the top.
    int right = l.x_offset + l.printed_width, top = l.y_offset;
    if (separations) {
      right += inch_06;
      top -= v_inch_06;
    }
    if (right > l.page.right || top < l.page.top) {
      // Takes the mark margins off again: if the picture alone passes, the milder alert is chosen,
      // and inner_print warns but carries on.
      const bool image_fits = separations && right - inch_06 <= l.page.right && top + v_inch_06 >= l.page.top;
      l.fit_alert = image_fits ? kAlertMarksTooLarge : kAlertImageTooLarge;
    }
  }
  return l;
}

bool inner_print(IPSWriter* writer, short plate, bool checkFit, short progressTitle, bool deliver,
                 bool alerts) {
  PrintingState& s = printing_state();
  s.aborted = false;
  canvas* doc = canvas::main_buffer;
  PrintSession* session = s.session.get();
  if (!doc || !session) return false;
  std::unique_ptr<uint32_t[]> row(new (std::nothrow)
                                      uint32_t[std::size_t(std::max<short>(doc->width, 0)) + 4]);
  if (!row) {
    if (alerts) host_stop_alert(kAlertNoRowBuffer);
    return false;
  }
  if (!s.page_format) {
    if (alerts) host_stop_alert(kAlertPageFormat);
    s.aborted = true;
    return !s.aborted;
  }
  const bool postscript = writer != nullptr;
  // A negative plate means no separation, and the raster type has none.
  const bool separations = postscript && plate >= 0;
  const PageFormat& format = *s.page_format;
  const PageLayout l = lay_out_page(format, doc->width, doc->height, doc->resolution, GetSizeToFit(),
                                    postscript, separations, checkFit);
  if (l.fit_alert == kAlertMarksTooLarge && alerts) host_stop_alert(kAlertMarksTooLarge);
  if (l.fit_alert == kAlertImageTooLarge) {
    if (alerts) host_stop_alert(kAlertImageTooLarge);
    s.aborted = true;
    session->error = kPrintGeneralError;
    return false;
  }
  PrintPageState& page_state = print_page_state();
  page_state.maxwidth = l.max_width;
  page_state.maxheight = l.max_height;
  page_state.ps_paperwidth = short(std::lround(l.hres * (l.max_width / l.hres)));
  page_state.ps_paperheight = short(std::lround(l.vres * (l.max_height / l.vres)));
  page_state.ps_line_width_scale = float(l.y_scale);

  // The raster type takes every shape and text layer into the pixels for the job; the PostScript
  // types only those that cannot print as paths, and write a shape layer for the rest.
  bool composited = false, shape_layer = false;
  if (!postscript) {
    composited = rasterize_all_shapes_temporary(doc, false) != 0;
  } else {
    shape_layer = mark_cruisers_needing_rasterization(doc, false) > 0;
    rasterize_needed_shapes_temporary(doc);
    // Set even when nothing had to be rasterized, so the release below runs for every PostScript
    // job.
    composited = true;
  }
  resume_mem_with_mainbuf();
  // With `deliver` false the layout, fit check and temporary rasterizing still run, but nothing is
  // sent.
  if (deliver) {
    TKVStringUTF8 title;
    GetIndexString(title, kProgressTitles, progressTitle);
    host_progress_start(title.ToUTF8().c_str());
    host_set_cursor(kBusyCursor);
    std::string spool_format;
    if (!postscript) {
      quickprint(l.image_width, l.image_height, l.printed_width, l.printed_height, l.max_width, l.max_height,
                 l.x_offset, l.y_offset, float(l.x_scale), float(l.y_scale),
                 format.orientation == kLandscape);
    } else if (!s.print_settings ||
               !IncludePostScriptInSpoolFile(s.print_settings->destination, spool_format)) {
      // No return here: the temporary rasters must still be released and the progress closed.
      s.aborted = true;
      if (alerts) host_stop_alert(kAlertNoPostScript);
    } else {
      PostScriptPage page;
      page.doc = doc;
      page.layout = &l;
      page.plate = plate;
      page.shape_layer = shape_layer;
      page.annotations = page_annotations_shown();
      write_postscript_page(writer, page, row.get());
    }
  }
  if (composited) release_all_shapes_temporary(doc);
  if (deliver) host_progress_done();
  if (session->error != 0 && !s.aborted && alerts) host_stop_alert(kAlertPageFormat);
  return !s.aborted && session->error == 0;
}
