/*
 * Turns the current page format into the paper and printable rectangles of the layout preview, in
 * points, or returns nothing when printing cannot be prepared.
 */
#include "app/windows/InfoPrintPage.h"

#include <cmath>
#include <memory>

#include "documents/print/PrintState.h"

std::optional<InfoPrintPage> info_print_page() {
  PrintingState& s = printing_state();
  // Outside a print command there is no session: one is made for the setting up alone.
  std::unique_ptr<PrintSession> own;
  PrintSession* session = s.session.get();
  if (!session) {
    own = std::make_unique<PrintSession>();
    session = own.get();
  }
  // The order matters: the null tests come after initialisation and guard the dereferences in the
  // validation and below.
  if (!carbon_init_print(session) || !s.page_format || !s.print_settings ||
      !carbon_validate_print(session, s.print_settings.get(), s.page_format.get()))
    return std::nullopt;
  const PageFormat& format = *s.page_format;
  const Rect device = adjusted_page_rect(format);
  // Converts device pixels to points: 3000 pixels at 300 per inch give 720.
  const auto points = [](double pixels, double resolution) {
    return short(std::lround(pixels * 72.0 / resolution));
  };
  const short margin = short(std::lround(kPrintMargin));
  InfoPrintPage page;
  page.paper = Rect{0, 0, short(std::lround(paper_height(format))), short(std::lround(paper_width(format)))};
  page.page = Rect{margin, margin, short(margin + points(device.bottom - device.top, format.vres)),
                   short(margin + points(device.right - device.left, format.hres))};
  page.sizeToFit = GetSizeToFit();
  return page;
}
