// The brush sliders' readouts: the texts a value shows, the rounding at their edges, and the
// user's decimal point.

#include <gtest/gtest.h>

#include <string>

#include "brushlibrary/SliderReadouts.h"
#include "framework/NumberLocale.h"

namespace {

using Vonti::Tessary::Framework::setUserDecimalPoint;

using Readout = void (*)(long, unsigned char*, bool);

std::string text_of(Readout readout, long value, bool flag) {
  unsigned char out[256];
  out[0] = 99;
  readout(value, out, flag);
  return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
}

class SliderReadouts : public ::testing::Test {
 protected:
  void SetUp() override { setUserDecimalPoint(L'.'); }
  void TearDown() override { setUserDecimalPoint(0); }
};

TEST_F(SliderReadouts, EachReadoutGivesItsTextForAValue) {
  const struct {
    const char* name;
    Readout readout;
    long value;
    bool flag;
    const char* text;
  } cases[] = {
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

TEST_F(SliderReadouts, DecimalTextsTakeTheUsersPointAndWholeNumbersNone) {
  setUserDecimalPoint(L',');
  EXPECT_EQ(text_of(exp_report_proc, 0x10000, false), "5,4");
  EXPECT_EQ(text_of(exp_report_proc_2, 0x10000, false), "2,72");
  EXPECT_EQ(text_of(resat_taper_report_proc, 0x20000, false), "7,4");
  EXPECT_EQ(text_of(radius_log_report_proc, 0x18000, false), "50");
}

}  // namespace
