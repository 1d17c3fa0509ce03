/*
 * Checks compareWithReference and countDifferingPixels on small images whose differing pixels are
 * placed by hand, so the expected counts are known. Before a fixture test runs, an 8 by 6 picture
 * of one colour is written to ref.png, and options() names an out folder that the fixture leaves
 * uncreated, so a test can tell whether the comparison wrote anything. The tests of
 * countDifferingPixels alone touch no files and need no fixture. Differing pixels are expected as
 * 0xFFFF0000 in the difference image.
 */
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

#include "ScratchRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class ImageCompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test: test programs of several builds may run side by side.
    dir_ = ScratchRoot() / ("image-compare-test-" + std::to_string(::getpid()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder of the same name; an old "out" in it would fail
    // the test that expects nothing written.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    reference_ = Surface(8, 6);
    reference_.fill(0xFF204060);
    std::string error;
    // A fatal failure in SetUp makes gtest skip the test body, so nothing is compared with a
    // reference that was not written.
    ASSERT_TRUE(writePng(reference_, referencePath(), error)) << error;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string referencePath() const { return (dir_ / "ref.png").string(); }
  ImageCompareOptions options(int tolerance = 0) const { return {tolerance, (dir_ / "out").string()}; }

  fs::path dir_;
  Surface reference_;
};

TEST_F(ImageCompareTest, SameImageMatchesAndWritesNothing) {
  const auto r = compareWithReference(reference_, referencePath(), options());
  EXPECT_TRUE(r.same) << r.message;
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

TEST_F(ImageCompareTest, CountsDifferingPixelsAndWritesActualAndDifference) {
  Surface actual = reference_.clone();
  actual.setPixel(0, 0, 0xFF214060);  // off by one: within tolerance 1
  actual.setPixel(7, 5, 0xFFFFFFFF);
  actual.setPixel(3, 2, 0x00000000);  // alpha differs

  // At tolerance 0 all three changed pixels count. At 1 the pixel at (0, 0) drops out, as 0x21 -
  // 0x20 = 1. At 255 none is left, since no 8-bit channel can differ by more.
  struct Case {
    int tolerance;
    std::size_t differing;
  } cases[] = {{0, 3}, {1, 2}, {255, 0}};
  for (const Case& c : cases) {
    const auto r = compareWithReference(actual, referencePath(), options(c.tolerance));
    EXPECT_EQ(r.same, c.differing == 0);
    EXPECT_EQ(r.differingPixels, c.differing) << "tolerance " << c.tolerance;
  }

  // The last case of the loop matched, so the images are compared again exactly to get a failing
  // result with its message and paths.
  const auto r = compareWithReference(actual, referencePath(), options());
  ASSERT_FALSE(r.same);
  EXPECT_NE(r.message.find("3 pixels differ"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(r.diffPath), std::string::npos) << r.message;
  std::string error;
  const Surface written = readPng(r.actualPath, error);
  ASSERT_FALSE(written.empty()) << error;
  EXPECT_EQ(written.pixel(7, 5), 0xFFFFFFFFu);
  const Surface diff = readPng(r.diffPath, error);
  ASSERT_FALSE(diff.empty()) << error;
  EXPECT_EQ(diff.pixel(7, 5), 0xFFFF0000u);
  EXPECT_EQ(diff.pixel(3, 2), 0xFFFF0000u);
  EXPECT_NE(diff.pixel(4, 4), 0xFFFF0000u);
}

TEST(CountDifferingPixels, AnAreaKeepsItsOwnTolerance) {
  Surface a(8, 6), b(8, 6);
  a.fill(0xFF204060);
  b.fill(0xFF204060);
  b.setPixel(1, 1, 0xFF284060);  // 8 apart, inside the area
  b.setPixel(5, 4, 0xFF284060);  // 8 apart, outside it
  // Covers x 0 to 3 and y 0 to 2: (1, 1) lies in it, (5, 4) does not.
  const Rect area{0, 0, 4, 3};
  struct Case {
    const char* name;
    ImageCompareOptions options;
    bool inside, outside;  // which of the two differs
  } const cases[] = {
      {"exact everywhere", {0, "", {}}, true, true},
      {"loose in the area", {0, "", {{area, 8}}}, false, true},
      {"loose everywhere but exact in the area", {8, "", {{area, 0}}}, true, false},
      {"the later of two areas counts", {0, "", {{area, 8}, {area, 0}}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface diff;
    // The two flags add up as 0 or 1 each, so a case expects 0, 1 or 2 differing pixels.
    EXPECT_EQ(countDifferingPixels(a, b, c.options, &diff), std::size_t(c.inside + c.outside));
    EXPECT_EQ(diff.pixel(1, 1) == 0xFFFF0000u, c.inside);
    EXPECT_EQ(diff.pixel(5, 4) == 0xFFFF0000u, c.outside);
  }
}

TEST_F(ImageCompareTest, SizeMismatchAndMissingReferenceFailWithTheActualImageWritten) {
  struct Case {
    std::string reference;
    const char* expect;
  } cases[] = {{referencePath(), "size differs"}, {(dir_ / "absent.png").string(), "no usable reference"}};
  for (const Case& c : cases) {
    const auto r = compareWithReference(Surface(4, 4), c.reference, options());
    EXPECT_FALSE(r.same);
    EXPECT_NE(r.message.find(c.expect), std::string::npos) << r.message;
    EXPECT_TRUE(fs::exists(r.actualPath)) << r.message;
  }
}

TEST(CountDifferingPixels, PixelsOutsideTheCommonPartOfUnequalImagesDiffer) {
  Surface a(5, 3), b(3, 4);
  a.fill(0xFF102030);
  b.fill(0xFF102030);
  Surface diff;
  // 15 + 12 pixels, 9 in common and alike: 6 only in a, 3 only in b.
  EXPECT_EQ(countDifferingPixels(a, b, 0, &diff), 9u);
  // Swapping the images must not change the count, and the difference image may be left out.
  EXPECT_EQ(countDifferingPixels(b, a, 0), 9u);
  ASSERT_EQ(diff.width(), 5);
  EXPECT_EQ(diff.pixel(4, 0), 0xFFFF0000u);
  EXPECT_NE(diff.pixel(1, 1), 0xFFFF0000u);
}

}  // namespace
}  // namespace platform
