// Where a page puts the image (the fit check, size to fit, the room for the separation marks) and
// which pages or plates a job prints.
#include <gtest/gtest.h>

#include <vector>

#include "documents/print/InnerPrint.h"
#include "documents/print/JobPages.h"
#include "documents/print/PrintState.h"

namespace {

TEST(JobPages, PlatesWithinThePagesAskedForCheckTheFitOnTheFirstOnly) {
  struct Case {
    const char* what;
    short type, first, last;
    std::vector<short> plates;
    std::vector<bool> checks;
  } const cases[] = {
      {"separations, pages 2 to 3", 3, 2, 3, {1, 2}, {false, false}},
      {"separations, pages 1 to 9", 3, 1, 9, {0, 1, 2, 3}, {true, false, false, false}},
      {"separations, page 4", 3, 4, 4, {3}, {false}},
      {"raster", 1, 2, 3, {-1}, {true}},
      {"composite", 2, 1, 1, {-1}, {true}},
      {"greyscale", 4, 1, 1, {-2}, {true}},
      {"no such type", 7, 1, 9, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<short> plates;
    std::vector<bool> checks;
    for (JobPage const& p : job_pages(c.type, c.first, c.last)) {
      plates.push_back(p.plate);
      checks.push_back(p.check_fit);
    }
    EXPECT_EQ(plates, c.plates);
    EXPECT_EQ(checks, c.checks);
  }
  const std::vector<JobPage> plates = job_pages(3, 1, 4);
  ASSERT_EQ(plates.size(), 4u);
  EXPECT_EQ(plates[1].progress, 72) << "the magenta plate's title";
}

TEST(PageLayout, TheImageIsCentredAndChecked) {
  PageFormat letter;  // Letter, portrait; the printable area 576 x 756 points
  letter.hres = letter.vres = 300;
  struct Case {
    const char* what;
    short width, height;
    double dpi;
    bool fit, separations;
    short printed_width, printed_height, x, y, alert;
  } const cases[] = {
      // 3000 pixels at 300 dpi: 10 inches on an 8-inch area.
      {"too wide", 3000, 300, 300, false, false, 3000, 300, 1, 1425, 214},
      {"its own size", 600, 300, 300, false, false, 600, 300, 900, 1425, 0},
      // Size to fit fills 99.5 % of the limiting direction: 2400 x 0.995.
      {"size to fit", 100, 50, 72, true, false, 2388, 1194, 6, 978, 0},
      {"separations keep 0.6 inch", 2300, 100, 300, false, true, 2300, 100, 180, 1525, 214},
      {"separations: only the marks overhang", 2100, 100, 300, false, true, 2100, 100, 180, 1525, 213},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PageLayout l = lay_out_page(letter, c.width, c.height, c.dpi, c.fit, false, c.separations, true);
    EXPECT_EQ(l.max_width, 2400);
    EXPECT_EQ(l.max_height, 3150);
    EXPECT_EQ(l.printed_width, c.printed_width);
    EXPECT_EQ(l.printed_height, c.printed_height);
    EXPECT_EQ(l.x_offset, c.x);
    EXPECT_EQ(l.y_offset, c.y);
    EXPECT_EQ(l.fit_alert, c.alert);
  }
  // PostScript pages are laid out in points.
  const PageLayout points = lay_out_page(letter, 600, 300, 300, false, true, false, true);
  EXPECT_EQ(points.max_width, 576);
  EXPECT_EQ(points.printed_width, 144);
}

}  // namespace
