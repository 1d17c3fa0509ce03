// The separation block: registration marks, the colour bar and the job line, read back entry by
// entry from a recording writer.
#include <gtest/gtest.h>

#include <ctime>

#include "documents/print/PrintMarks.h"
#include "documents/print/Screens.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

struct MarksTest : ::testing::Test {
  TestFragments fragments;
  RecordingWriter out;
  PrintScreenState kept = print_screen_state();
  void SetUp() override { print_screen_state().spot_type = 0; }  // no resources needed
  void TearDown() override { print_screen_state() = kept; }
};

using Rows = std::vector<std::vector<double>>;

TEST_F(MarksTest, RegistrationMarkGeometry) {
  register_mark(&out, 100, 200, 27, 27, record);
  EXPECT_EQ(entry_order(out.pieces), (std::vector<int>{8, 9, 1, 1, 2, 10, 1, 1, 9}));
  EXPECT_EQ(numbers_of(out.pieces, 1), (Rows{{86.5, 200, 113.5, 200},
                                             {100, 186.5, 100, 213.5},
                                             {94.6, 200, 105.4, 200},
                                             {100, 194.6, 100, 205.4}}));
  EXPECT_EQ(numbers_of(out.pieces, 2), (Rows{{100, 200, 5.4}}));
}

// Each plate's tint row lies 6 patches further right; its balance row holds the plate's share of
// the neutral patches (and the black one).
TEST_F(MarksTest, ColourBarOfEachPlate) {
  struct Case {
    short plate;
    int setup_entry;
    Rows tint_row;
    Rows plate_row;
  } const cases[] = {
      {0,
       48,
       {{0, 10, 50}, {0, 20, 50}, {0.95, 30, 50}, {0.75, 40, 50}, {0.5, 50, 50}, {0.25, 60, 50}},
       {{0.5, 10, 40}, {0.5, 70, 40}, {0.55, 130, 40}}},
      {1,
       49,
       {{0, 70, 50}, {0, 80, 50}, {0.95, 90, 50}, {0.75, 100, 50}, {0.5, 110, 50}, {0.25, 120, 50}},
       {{0.5, 10, 40}, {0.5, 70, 40}, {0.45, 130, 40}}},
      {2,
       50,
       {{0, 130, 50}, {0, 140, 50}, {0.95, 150, 50}, {0.75, 160, 50}, {0.5, 170, 50}, {0.25, 180, 50}},
       {{0.5, 10, 40}, {0.4, 70, 40}, {0.35, 130, 40}}},
      {3,
       51,
       {{0, 190, 50}, {0, 200, 50}, {0.95, 210, 50}, {0.75, 220, 50}, {0.5, 230, 50}, {0.25, 240, 50}},
       {{0.5, 190, 40}}},
  };
  for (auto const& c : cases) {
    out.pieces.clear();
    swop_bar(&out, c.plate, 10, 50, 10, 10, record);
    EXPECT_EQ(numbers_of(out.pieces, 3), (Rows{{10}})) << c.plate;
    EXPECT_EQ(numbers_of(out.pieces, 7), c.tint_row) << c.plate;
    EXPECT_EQ(numbers_of(out.pieces, c.setup_entry).size(), 1u) << c.plate;
    EXPECT_EQ(numbers_of(out.pieces, 38), c.plate_row) << c.plate;
    EXPECT_EQ(numbers_of(out.pieces, 47), (Rows{{10 + 60.0 * c.plate + 2, 43}})) << c.plate;
    EXPECT_EQ(numbers_of(out.pieces, 45), (Rows{{70, 30}, {190, 30}})) << c.plate;
    for (short n = 0; n < 4; ++n)
      EXPECT_EQ(numbers_of(out.pieces, short(56 + n)), (Rows{{12 + 60.0 * n, 23}}));
    EXPECT_EQ(numbers_of(out.pieces, 60), (Rows{{12, 53}})) << c.plate;
    EXPECT_EQ(numbers_of(out.pieces, 63).size(), 1u) << c.plate;
  }
}

// A plate of 0.375-inch marks around an image of 300 x 200 points on a letter page at 72 dpi.
TEST_F(MarksTest, MarksAndBarAroundTheImage) {
  print_separation_marks(&out, 0, {0, 0, 792, 612}, {100, 156, 400, 456}, 72, 72, record);
  std::vector<int> const order = entry_order(out.pieces);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), 25);
  EXPECT_EQ(order.back(), 24);
  EXPECT_EQ(numbers_of(out.pieces, 37), (Rows{{58.8348, 101.31}}));
  // Marks are found by their circles (radius 0.2 of 27 points): right, left, top, then the two
  // under the bar.
  EXPECT_EQ(numbers_of(out.pieces, 2),
            (Rows{{483, 250, 5.4}, {129, 250, 5.4}, {306, 73, 5.4}, {117, 427, 5.4}, {495, 427, 5.4}}));
  // The cyan bar starts at mx - 2.25 inches, 0.75 inch under the image, patches 13.5 points.
  Rows const tints = numbers_of(out.pieces, 7);
  ASSERT_EQ(tints.size(), 6u);
  EXPECT_EQ(tints[0], (std::vector<double>{0, 144, 454}));
  EXPECT_EQ(numbers_of(out.pieces, 3), (Rows{{13.5}}));

  // The black plate's tint row starts 18 patches (3.375 inches) further right.
  out.pieces.clear();
  print_separation_marks(&out, 3, {0, 0, 792, 612}, {100, 156, 400, 456}, 72, 72, record);
  EXPECT_EQ(numbers_of(out.pieces, 7).at(0), (std::vector<double>{0, 144 + 243, 454}));
  EXPECT_EQ(numbers_of(out.pieces, 37), (Rows{{70.7107, 45}}));
}

// An image larger than the page is bounded by the page: marks stay on it.
TEST_F(MarksTest, ImageClippedToThePage) {
  print_separation_marks(&out, 1, {0, 0, 792, 612}, {-50, -20, 900, 700}, 72, 72, record);
  Rows const circles = numbers_of(out.pieces, 2);
  ASSERT_EQ(circles.size(), 5u);
  EXPECT_EQ(circles[0], (std::vector<double>{612 + 27, 396, 5.4}));
  EXPECT_EQ(circles[1], (std::vector<double>{-27, 396, 5.4}));
  EXPECT_EQ(circles[2], (std::vector<double>{306, -27, 5.4}));
}

// The document name goes into a PostScript string: ")" cannot end it, a line break cannot end the
// line.
TEST_F(MarksTest, JobLineKeepsTheNameInsideItsString) {
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 20;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  print_job_line(&out, record, "Sun) showpage (\nset", std::mktime(&when), 2);
  ASSERT_EQ(out.pieces.size(), 1u);
  std::string const& line = out.pieces[0];
  EXPECT_EQ(line.rfind("#63 [Sun\\) showpage \\(\\nset] [", 0), 0u) << line;
  EXPECT_NE(line.find("07:05:09"), std::string::npos) << line;
  EXPECT_NE(line.find("[Yellow]\n"), std::string::npos) << line;
  EXPECT_EQ(line.find('\r'), std::string::npos);
}

}  // namespace
