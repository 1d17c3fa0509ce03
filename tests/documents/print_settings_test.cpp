// The shipped printer settings file: its printer sets the separation model up through the
// resource store's flippers, and the model separates and predicts plausibly.
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "colour/ColourHooks.h"
#include "colour/Separation.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "framework/BundleResources.h"

namespace {

namespace fw = Vonti::Tessary::Framework;

TEST(PrintSettings, TheShippedPrinterSeparatesAndPredicts) {
  InstallFlippers();
  fw::SetBundleResourceFolder(BinaryDir() + "/resources");
  ColourHooks const saved = colour_hooks();
  static int alerts = 0;
  alerts = 0;  // the test may run more than once in one process
  colour_hooks().stop_alrt = [](short) { return short(++alerts); };
  unsigned char const printer[] = "\x18Jotterine Four-Ink Press";  // entry 190 of list 1
  ASSERT_TRUE(separation_setup(printer));
  EXPECT_EQ(alerts, 0);
  struct Case {
    uint32_t rgb, inks;
  } const cases[] = {
      {0x000000, 0x000000FF},  // the grey component all goes to black
      {0xFFFFFF, 0x00000000},  // paper
      {0x00FFFF, 0xFF000000},  // cyan ink alone
      {0xFF00FF, 0x00FF0000}, {0xFFFF00, 0x0000FF00},
  };
  for (Case const& c : cases) EXPECT_EQ(RGB_to_CMYK(c.rgb), c.inks) << std::hex << c.rgb;
  // Half black prints darker than half: 15 % dot gain.
  uint32_t const grey = RGB_to_CMYK(0x808080);
  EXPECT_GT(int(grey & 0xFF), 150);
  EXPECT_LT(int(grey & 0xFF), 180);
  uint32_t inks[] = {0x00000000, 0x000000FF, 0xFF000000, 0xFFFFFFFF};
  colorunconvert(inks, inks, 4);
  for (int ch : {0, 8, 16}) {
    EXPECT_GE(int(inks[0] >> ch & 0xFF), 250) << "paper is white";
    EXPECT_LE(int(inks[1] >> ch & 0xFF), 70) << "black ink alone is a deep grey";
  }
  EXPECT_EQ(inks[3], 0u) << "every ink in full is black";
  EXPECT_LT(int(inks[2] >> 16 & 0xFF), 100) << "cyan takes red away";
  EXPECT_GT(int(inks[2] & 0xFF), 200) << "and leaves blue";
  separation_terminate();
  unsigned char const other[] = "\x05Other";
  EXPECT_FALSE(separation_setup(other));
  EXPECT_EQ(alerts, 1) << "alert 158: no such printer";
  colour_hooks() = saved;
  fw::SetBundleResourceFolder("");
}

}  // namespace
