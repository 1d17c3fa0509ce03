// The shipped printer settings file: its printer sets the separation model up through the
// resource store's flippers, and the model separates into inks that print the colour again.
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
  // The grid inverts the printer's own model, black growing with the colour's darkness: black
  // is every ink in full, paper none, each ink's own colour that ink alone.
  struct Case {
    uint32_t rgb;
    int low[4], high[4];  // each ink's range, cyan first
  } const cases[] = {
      {0x000000, {240, 240, 240, 255}, {255, 255, 255, 255}},
      {0xFFFFFF, {0, 0, 0, 0}, {2, 2, 2, 0}},
      {0x00FFFF, {250, 0, 0, 0}, {255, 3, 3, 0}},
      {0xFF00FF, {0, 250, 0, 0}, {3, 255, 3, 0}},
      {0xFFFF00, {0, 0, 250, 0}, {3, 3, 255, 0}},
      // Half grey: a quarter black, the rest in equal inks.
      {0x808080, {150, 150, 150, 56}, {220, 220, 220, 72}},
  };
  for (Case const& c : cases) {
    uint32_t const inks = RGB_to_CMYK(c.rgb);
    for (int ink = 0; ink < 4; ++ink) {
      int const v = int(inks >> (24 - 8 * ink) & 0xFF);
      EXPECT_GE(v, c.low[ink]) << std::hex << c.rgb << " ink " << ink;
      EXPECT_LE(v, c.high[ink]) << std::hex << c.rgb << " ink " << ink;
    }
  }
  // Every display colour is within the printer's reach: a colour comes back through the inks as
  // it went, where no channel is in its darkest tones.
  for (uint32_t rgb : {0x808080u, 0xC86432u, 0x40A0E0u, 0xF0F0F0u, 0x60C060u, 0xFFFF00u, 0x4080FFu}) {
    uint32_t separated = RGB_to_CMYK(rgb), back = 0;
    colorunconvert(&separated, &back, 1);
    for (int ch : {0, 8, 16})
      EXPECT_NEAR(int(back >> ch & 0xFF), int(rgb >> ch & 0xFF), 2) << std::hex << rgb;
  }
  uint32_t inks[] = {0x00000000, 0x000000FF, 0xFF000000, 0xFFFFFFFF};
  colorunconvert(inks, inks, 4);
  for (int ch : {0, 8, 16}) {
    EXPECT_GE(int(inks[0] >> ch & 0xFF), 250) << "paper is white";
    EXPECT_LE(int(inks[1] >> ch & 0xFF), 70) << "black ink alone is black";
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
