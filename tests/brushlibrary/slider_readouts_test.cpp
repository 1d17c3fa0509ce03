// The brush sliders' readouts: the texts a value shows, the rounding at their edges, and the
// user's decimal point.

#include <gtest/gtest.h>

#include <string>

#include "ScopedRestore.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/settings/SliderReadouts.h"
#include "framework/NumberLocale.h"

namespace {

using Vonti::Tessary::Framework::setUserDecimalPoint;

using Readout = void (*)(long, unsigned char*, bool);

// Calls each slider readout with a 16.16 fixed-point value and compares the text it writes. The
// readouts fill a Pascal string, a length byte followed by the characters, which this helper turns
// into a std::string. It presets the length to 99, so a readout that writes nothing does not pass
// for one that gives an empty text. The fixture sets the decimal point before each test, and the
// localized angle also depends on the entry_text hook.
std::string text_of(Readout readout, long value, bool flag) {
  unsigned char out[256];
  out[0] = 99;
  readout(value, out, flag);
  return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
}

class SliderReadouts : public ::testing::Test {
 protected:
  // A fixed point keeps the expected texts the same whatever the machine's own number format is.
  void SetUp() override { setUserDecimalPoint(L'.'); }
  void TearDown() override { setUserDecimalPoint(0); }
};

TEST_F(SliderReadouts, EachReadoutGivesItsTextForAValue) {
  // 0x10000 stands for 1.0. So 0x50000 is 5, e^5 is 148.41, and the diameter readout doubles it to
  // 296.8; a size step of 0x18000 is 1.5, or 50 percent above 100. The flag adds the percent sign
  // to the size step but changes nothing in the second exponential readout.
  const struct {
    const char* name;
    Readout readout;
    long value;
    bool flag;
    const char* text;
  } cases[] = {
      // Radians in whole degrees, halves rounded up.
      {"angle", angle_report_proc, 0, false, "0"},
      {"angle", angle_report_proc, 0x19220, false, "90"},   // pi / 2
      {"angle", angle_report_proc, 0x6487F, false, "360"},  // 2 pi
      {"angle", angle_report_proc, 571, false, "0"},        // 0.4992 degrees
      {"angle", angle_report_proc, 572, false, "1"},        // 0.5001 degrees
      {"angle", angle_report_proc, -0x19220, false, "-90"},
      // The diameter of a logarithmic radius: 2 e^v, one decimal, no leading blank.
      {"exp", exp_report_proc, 0, false, "2.0"},
      {"exp", exp_report_proc, 0x10000, false, "5.4"},
      {"exp", exp_report_proc, 0x50000, false, "296.8"},
      {"exp", exp_report_proc, -0xA0000, false, "0.0"},
      // e^v with two decimals.
      {"exp 2", exp_report_proc_2, 0, false, "1.00"},
      {"exp 2", exp_report_proc_2, 0x10000, false, "2.72"},
      {"exp 2", exp_report_proc_2, 0x50000, true, "148.41"},
      {"exp 2", exp_report_proc_2, -0xA0000, false, "0.00"},
      // The size step as the percentage above 100, to the nearest whole number.
      {"radius log", radius_log_report_proc, 0x10000, false, "0"},
      {"radius log", radius_log_report_proc, 0x10147, false, "0"},  // 100.499 %
      {"radius log", radius_log_report_proc, 0x1014B, false, "1"},  // 100.505 %
      {"radius log", radius_log_report_proc, 0x18000, false, "50"},
      {"radius log", radius_log_report_proc, 0x20000, true, "100%"},
      {"radius log", radius_log_report_proc, 0xA0000, false, "900"},
      {"radius log", radius_log_report_proc, 0, false, "-100"},
      // The resaturation taper's distance.
      {"taper", resat_taper_report_proc, 0x20000, false, "7.4"},
      {"taper", resat_taper_report_proc, 0, false, "1.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_of(c.readout, c.value, c.flag), c.text) << c.name << " " << std::hex << c.value;
}

TEST_F(SliderReadouts, TheLocalizedAngleTakesTheProgramsDegreeFormatWhenItIsOne) {
  ScopedRestore<BrushLibraryHooks> hooks{brush_library_hooks()};
  // Without this hook there is no format to ask for, and the localized angle must still give its
  // number.
  brush_library_hooks().entry_text = nullptr;
  EXPECT_EQ(text_of(angle_report_proc, 0x19220, true), "90") << "no texts: the plain number";
  // The one format accepted here has a single %d followed by the degree sign in UTF-8. The others
  // are not used at all, so the plain number shows instead of a half-formatted text.
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"%d\xC2\xB0", "90\xC2\xB0"},
      {"%d%s", "90"},  // a second conversion is not a degree format
      {"%s", "90"},
      {"", "90"},
  };
  // Static so that the hook can read it without a capture; each case then changes the format
  // without setting the hook again.
  static std::string format;
  // Other lists and entries get an empty text, so asking for the wrong one would show as a missing
  // degree sign.
  brush_library_hooks().entry_text = [](short list, short index) {
    return list == 1 && index == 373 ? format : std::string();
  };
  for (const auto& c : cases) {
    format = c.format;
    EXPECT_EQ(text_of(angle_report_proc, 0x19220, true), c.text) << c.format;
    EXPECT_EQ(text_of(angle_report_proc, 0x19220, false), "90") << "not localized";
  }
}

TEST_F(SliderReadouts, DecimalTextsTakeTheUsersPointAndWholeNumbersNone) {
  // Replaces the point that SetUp chose.
  setUserDecimalPoint(L',');
  EXPECT_EQ(text_of(exp_report_proc, 0x10000, false), "5,4");
  EXPECT_EQ(text_of(exp_report_proc_2, 0x10000, false), "2,72");
  EXPECT_EQ(text_of(resat_taper_report_proc, 0x20000, false), "7,4");
  // The size step is shown as a whole number and so has no decimal comma to take.
  EXPECT_EQ(text_of(radius_log_report_proc, 0x18000, false), "50");
}

}  // namespace
