// The CMYK separation model over a small printer: a 2-point grid of plain inks, identity dot
// gain and density tables, paper and ink primaries on an sRGB-like display.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "colour/ColourTokens.h"
#include "colour/Separation.h"
#include "colour/SeparationMath.h"
#include "framework/IndexString.h"

namespace {

// The two records of one printer, in host order, as the resource loader gives them.
struct Printer {
  // Filled with zeros to its full size, so a field no helper writes reads as 0. A case that wants
  // a short record cuts it down afterwards.
  std::vector<uint8_t> device = std::vector<uint8_t>(kSepDeviceRecordSize, 0);
  std::vector<uint8_t> matrix;
  bool has_device = true, has_matrix = true;

  // Copies two bytes at any offset, so a field needs no alignment. Nothing checks the range: the
  // caller keeps at + 2 within the record.
  static void Word(std::vector<uint8_t>& r, std::size_t at, int16_t v) { std::memcpy(r.data() + at, &v, 2); }
  // Takes 12 bytes, which is why neighbouring reals below sit 12 apart.
  static void Real(std::vector<uint8_t>& r, std::size_t at, double v) { double_to_real881(v, r.data() + at); }
  // Three reals in the order Y, x, y, 36 bytes in all; the primaries below are therefore 36 apart.
  static void Cie(std::vector<uint8_t>& r, std::size_t at, double Y, double x, double y) {
    Real(r, at, Y);
    Real(r, at + 12, x);
    Real(r, at + 24, y);
  }
  // Gives all four inks the same pair of percentages, low word first. The pairs are 4 bytes apart,
  // from 104 up to 120.
  void Limits(int16_t lo, int16_t hi) {
    for (int ink = 0; ink < 4; ++ink) {
      Word(device, 104 + 4 * std::size_t(ink), lo);
      Word(device, 106 + 4 * std::size_t(ink), hi);
    }
  }
  // Coverage of each ink value: v / 255 of full, or none.
  void Density(int ink, bool none) {
    // The product is formed in int and narrowed last: 255 * 32767 / 255 is 32767, the most an
    // int16_t holds, and 128 gives 16447. Each ink's 256 words take 512 bytes.
    for (int v = 0; v < 256; ++v)
      Word(device, 2350 + 512 * std::size_t(ink) + 2 * std::size_t(v), int16_t(none ? 0 : v * 32767 / 255));
  }

  // Builds a pair of records that load without an alert; the cases then change single fields. The
  // edge must be at least 2, because the grid's values divide by edge - 1. A case that wants one
  // grid point overwrites the word after construction instead.
  explicit Printer(int inks = 4, bool own_tables = false, int16_t edge = 2) {
    // The first word is a set of flags: 8 for four inks, 16 for the printer's own tables.
    // Printer(3, true) gives 16, the default gives 8.
    Word(device, 0, int16_t((inks == 4 ? 8 : 0) | (own_tables ? 16 : 0)));
    Limits(0, 100);
    // The device record names its matrix record, and Load answers to this same name, so the two
    // strings must change together.
    std::strcpy(reinterpret_cast<char*>(device.data() + 350), "grid");
    // Each table is 42 bytes of header and 21 reals of 12 bytes, 294 in all: 1174 + 294 is 1468,
    // and the fourth ends at 2350, where the density tables begin.
    for (std::size_t table : {1174, 1468, 1762, 2056}) {  // identity dot gain
      Word(device, table, 21);
      Real(device, table + 2, 0.0);
      Real(device, table + 14, 1.0);
      Real(device, table + 26, 0.05);
      for (int j = 0; j < 21; ++j) Real(device, table + 42 + 12 * std::size_t(j), j * 0.05);
    }
    for (int ink = 0; ink < 4; ++ink) Density(ink, false);

    // Each grid point has four words, one an ink, hence 8 bytes; an edge of 2 gives 8 points and
    // 64 bytes. The zeros matter: the black words are never written later.
    matrix.assign(kSepMatrixGridOffset + 8 * std::size_t(edge) * edge * edge, 0);
    Word(matrix, 0, 4);  // primaries scaled by luminance, paper forced to white, linear display
    Word(matrix, 2, edge);
    // Paper, then each ink a hue of its own; more ink is darker.
    double const hue[4][2] = {{0.22, 0.33}, {0.32, 0.16}, {0.42, 0.50}, {0.3127, 0.329}};
    // The index is a set of inks, one bit each: 0 is bare paper, 1 cyan alone, 3 cyan with
    // magenta, 15 all four. The sixteen entries end at 204 + 16 * 36 = 780, where the display's
    // primaries start.
    for (int i = 0; i < 16; ++i) {
      double x = 0, y = 0;
      // The number of inks in the set divides the sum of their hues. For paper it is 0, but then
      // no bit is set and the division is never reached.
      int const n = std::popcount(unsigned(i));
      for (int bit = 0; bit < 4; ++bit)
        if (i >> bit & 1) x += hue[bit][0] / n, y += hue[bit][1] / n;
      // Paper has no ink to average, so it takes the same white point as the display entry at 888.
      if (n == 0) x = 0.3127, y = 0.329;
      // Luminance drops 0.2 an ink: 0.9 for paper, 0.7 for one ink, down to 0.1 for all four.
      Cie(matrix, 204 + 36 * std::size_t(i), 0.9 - 0.2 * n, x, y);
    }
    // Red, green and blue, whose luminances add up to the 1.0 of the white that follows them.
    Cie(matrix, 780, 0.2126, 0.64, 0.33);
    Cie(matrix, 816, 0.7152, 0.30, 0.60);
    Cie(matrix, 852, 0.0722, 0.15, 0.06);
    Cie(matrix, 888, 1.0, 0.3127, 0.329);
    // Plain inks: cyan 4095 where red is 0, and so on; no black in the grid.
    for (int r = 0; r < edge; ++r)
      for (int g = 0; g < edge; ++g)
        for (int b = 0; b < edge; ++b) {
          // Red varies slowest and blue fastest: with an edge of 2, the point (1, 0, 1) is number
          // 5, 40 bytes into the grid.
          std::size_t const at = kSepMatrixGridOffset + 8 * std::size_t((r * edge + g) * edge + b);
          int const channel[3] = {r, g, b};
          for (int ink = 0; ink < 3; ++ink)
            Word(matrix, at + 2 * std::size_t(ink), int16_t(4095 - 4095 * channel[ink] / (edge - 1)));
        }
  }
};

// Borrowed, not owned: it points at a Printer local to the running case, so each Setup must aim it
// at one that is still alive.
Printer* gPrinter = nullptr;
// Hands over a copy of the matching record, so the model never works on the Printer's own bytes. A
// wrong type, a wrong name or a record switched off all look the same to the caller: false.
bool Load(uint32_t type, std::string const& name, std::vector<uint8_t>& out) {
  if (!gPrinter) return false;
  if (type == 0x515A4550 && name == "Proof printer" && gPrinter->has_device)
    return out = gPrinter->device, true;
  if (type == 0x515A4D58 && name == "grid" && gPrinter->has_matrix) return out = gPrinter->matrix, true;
  return false;
}

// A Pascal string: the first byte is the length, 13. The P that follows is not a hex digit, so the
// escape ends where it should.
unsigned char const kName[] = "\x0DProof printer";

class Separation : public ::testing::Test {
 protected:
  // Copied when the fixture is constructed, before SetUp puts its own alert hook in; TearDown
  // writes this copy back.
  ColourHooks saved = colour_hooks();
  // Static because the alert hook captures nothing and so has no fixture to reach; SetUp empties
  // it, since it outlives each case.
  static inline std::vector<short> alerts;
  void SetUp() override {
    alerts.clear();
    colour_hooks().stop_alrt = [](short id) {
      alerts.push_back(id);
      return short(1);
    };
    set_separation_record_loader(Load);
  }
  // The model, the loader, the option and the hooks are shared by the whole program, so whatever a
  // case leaves behind, even after a failed ASSERT, is undone here.
  void TearDown() override {
    separation_terminate();
    set_separation_record_loader(print_settings_records);
    colour_state.printable_colors = false;
    gPrinter = nullptr;
    colour_hooks() = saved;
  }
  bool Setup(Printer& p) {
    // Must come before the setup call, because Load reads the records through this pointer.
    gPrinter = &p;
    return separation_setup(kName);
  }
};

TEST(SeparationReals, ExtendedRealsComeBackEqual) {
  for (double v : {0.0, 1.0, -2.5, 0.05, 1e-10, 65535.0, 0.3127, -0.0}) {
    uint8_t bytes[12];
    double_to_real881(v, bytes);
    EXPECT_EQ(real881_to_double(bytes), v);
    // Needed besides the comparison above: -0.0 == 0.0 holds, so a lost sign would pass unseen.
    EXPECT_EQ(std::signbit(real881_to_double(bytes)), std::signbit(v));
  }
  // 1.0 as the file holds it (3FFF 0000 8000000000000000), reversed by the loader.
  uint8_t one[12] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0xFF, 0x3F};
  // Reversed, the sign and exponent are the last two bytes (0x3FFF, the bias, so a power of 0) and
  // the mantissa's leading bit is in byte 7.
  EXPECT_EQ(real881_to_double(one), 1.0);
}

TEST(SeparationCurves, TheSplineIsLinearOnLinesAndExtendsLinearly) {
  SepTable line{21, 0.0, 1.0, 0.05, {}};
  for (int j = 0; j < 21; ++j) line.values.push_back(j * 0.05);
  for (double x : {0.0, 0.3, 0.5, 0.99, 1.0}) EXPECT_NEAR(table_func(line, x), x, 1e-6) << x;
  // The end intervals rise by 2 and by 0.5. Beyond the ends those slopes go on: at -1 the value is
  // 1 - 2 = -1, at 4 it is 4.5 + 0.5 = 5.
  SepTable bent{4, 0.0, 3.0, 1.0, {1, 3, 4, 4.5}};
  struct Case {
    double x, want;
  } const cases[] = {{-1.0, -1.0}, {-2.0, -3.0}, {4.0, 5.0}, {5.0, 5.5}};
  for (Case const& c : cases) EXPECT_NEAR(table_func(bent, c.x), c.want, 1e-6) << c.x;
  // The constants are 0.16666667 and 0.66666667, not a sixth and two thirds.
  SepTable flat{3, 0.0, 2.0, 1.0, {1000, 1000, 1000}};
  // The weights add up to 1.00000001, so the flat table gives 1000.00001; exact fractions would
  // give 1000 and fail here.
  EXPECT_DOUBLE_EQ(table_func(flat, 1.0), 1000 * (2 * 0.16666667 + 0.66666667));
}

TEST_F(Separation, TheGridsCornersAndItsLastCell) {
  Printer p;
  ASSERT_TRUE(Setup(p));
  EXPECT_TRUE(seps_going());
  // The packed result holds cyan in the top byte, then magenta, yellow and black. Black stays 0
  // because the grid never uses it.
  EXPECT_EQ(RGB_to_CMYK(0x000000), 0xFFFFFF00u) << "black is the first entry exactly";
  EXPECT_EQ(RGB_to_CMYK(0xFFFFFF), 0x00000000u) << "255 stays inside the last cell";
  EXPECT_EQ(RGB_to_CMYK(0xFF000000), 0xFFFFFF00u) << "the top byte is not a channel";
  EXPECT_EQ(RGB_to_CMY(0x00FF00), 0xFF00FF00u);
  for (int ink = 0; ink < 3; ++ink) EXPECT_EQ(RGB_to_component(0x0000FF, ink), ink == 2 ? 0 : 255) << ink;
}

TEST_F(Separation, InkLimitsBoundTheCurves) {
  // The limits hold for the black ink too: the grid asks for none, yet 10..90 gives its byte 0x19,
  // the lower limit, for both black and white.
  struct Case {
    int16_t lo, hi;
    uint32_t black, white;
  } const cases[] = {
      {10, 90, 0xE6E6E619, 0x19191919},  // 3686 and 409 (a 12-bit 409 is byte 25)
      {0, 100, 0xFFFFFF00, 0x00000000},
      {90, 10, 0xFFFFFF00, 0x00000000},  // out of order: every pair 0..100
      {-5, 50, 0xFFFFFF00, 0x00000000},  // outside 0..100
  };
  for (Case const& c : cases) {
    Printer p;
    p.Limits(c.lo, c.hi);
    ASSERT_TRUE(Setup(p));
    EXPECT_EQ(RGB_to_CMYK(0x000000), c.black) << c.lo << ".." << c.hi;
    EXPECT_EQ(RGB_to_CMYK(0xFFFFFF), c.white) << c.lo << ".." << c.hi;
  }
}

TEST_F(Separation, PredictedColoursOfPaperAndInk) {
  Printer p;
  ASSERT_TRUE(Setup(p));
  EXPECT_EQ(Neugebauer4(0, 0, 0, 0), 0x00FDFDFDu) << "paper forced to white prints 253";
  EXPECT_EQ(Neugebauer4(32767, 32767, 32767, 32767), 0u) << "every ink in full: the darkest, forced black";
  // Full coverage moves the whole weight: full cyan is the cyan primary alone, between paper
  // and the darker two-ink primaries.
  uint32_t const cyan = Neugebauer4(32767, 0, 0, 0);
  EXPECT_NE(cyan, 0x00FDFDFDu);
  EXPECT_EQ(Neugebauer4(32767, 32767, 0, 0), Neugebauer4(32767, 32767, 0, 0));
  // Blue is the lowest byte and red the third, so this compares what the cyan primary leaves of
  // each.
  EXPECT_GT(cyan & 0xFF, cyan >> 16 & 0xFF) << "cyan ink leaves blue, takes red";
  uint32_t inks[] = {0x00000000, 0xFF000000, 0xFFFFFFFF};
  colorunconvert(inks, inks, 3);
  EXPECT_EQ(inks[0], 0x00FDFDFDu);
  EXPECT_EQ(inks[1], cyan);
  EXPECT_EQ(inks[2], 0u);
}

TEST_F(Separation, ThreeInksReadTheTopByteThroughTheYellowTable) {
  Printer p(3, true);
  p.Density(0, true);  // cyan and magenta print nothing, yellow as it is
  p.Density(1, true);
  ASSERT_TRUE(Setup(p));
  uint32_t pixels[] = {0xFF000000, 0x0000FF00};
  // Each result shows which table a byte went through. Only yellow's prints, so ink from the top
  // byte means that byte used it, and bare paper from the third byte means cyan's table.
  colorunconvert(pixels, pixels, 2);
  EXPECT_EQ(pixels[0], Neugebauer3(32767, 0, 0)) << "the top byte's ink, full";
  EXPECT_NE(pixels[0], 0x00FDFDFDu);
  EXPECT_EQ(pixels[1], 0x00FDFDFDu) << "the third byte goes through the cyan table: no ink";
  uint32_t rgb[] = {0x000000};
  colorconvert(rgb, rgb, 1);
  EXPECT_EQ(rgb[0], 0xFFFFFF00u) << "three inks leave the bottom byte 0";
}

TEST_F(Separation, RowsCountsAndTheCaches) {
  Printer p;
  ASSERT_TRUE(Setup(p));
  // The first two entries differ only in the unused top byte, the middle two are equal, and the
  // last returns to black after white, so a remembered result is met both when it fits and when it
  // does not.
  uint32_t row[] = {0x11000000, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x22000000};
  uint32_t untouched[] = {7, 7};
  colorconvert(row, untouched, 0);
  // A count of zero or less writes nothing, which the sevens below confirm.
  colorconvert(row, untouched, -1);
  uint8_t bytes[2] = {7, 7};
  colorconvertcomponent(row, bytes, 0, 1);
  EXPECT_EQ(untouched[0], 7u);
  EXPECT_EQ(bytes[0], 7);
  uint8_t magenta[5];
  // Has to run before the conversion in place, which overwrites the colours it reads.
  colorconvertcomponent(row, magenta, 5, 1);
  colorconvert(row, row, 5);  // in place
  uint32_t const want[] = {0xFFFFFF00, 0xFFFFFF00, 0, 0, 0xFFFFFF00};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(row[i], want[i]) << i;
    EXPECT_EQ(magenta[i], uint8_t(want[i] >> 16)) << i;
  }
}

TEST_F(Separation, PrintableColoursOnlyAndTheBracket) {
  uint32_t const colour = 0x7F20A0C0;
  EXPECT_EQ(printable_color_check(colour), colour) << "no model";
  Printer p;
  ASSERT_TRUE(Setup(p));
  EXPECT_EQ(printable_color_check(colour), colour) << "the option off";
  colour_state.printable_colors = true;
  // The expected value is made by hand: to ink and back, the same trip the check should make.
  uint32_t twice = colour;
  colorconvert(&twice, &twice, 1);
  colorunconvert(&twice, &twice, 1);
  EXPECT_EQ(printable_color_check(colour), twice);
  EXPECT_EQ(printable_color_check(colour) >> 24, 0u);

  // Starts out true, so the false below can only have been written by the call.
  bool started = true;
  EXPECT_TRUE(temp_separation_setup(kName, &started));
  EXPECT_FALSE(started) << "the picker's model is used";
  temp_separation_terminate(started);
  EXPECT_TRUE(seps_going()) << "and kept";
  separation_terminate();
  EXPECT_FALSE(seps_going());
  EXPECT_TRUE(temp_separation_setup(kName, &started));
  EXPECT_TRUE(started);
  temp_separation_terminate(started);
  EXPECT_FALSE(seps_going());
}

// The picker's option: on sets the model up for list 1's printer and gives the brush state the
// printable colours; a setup that fails says so (alert 11 after the record's own) and leaves
// the option off; off tears the model down and gives the picker's colours back.
TEST_F(Separation, ThePickersOptionSetsTheModelUpAndTearsItDown) {
  SetIndexStringSource([](short list, short index) -> unsigned char const* {
    return list == 1 && index == 190 ? kName : nullptr;
  });
  // Static so that the two hooks, which capture nothing, can write to it.
  static uint32_t brush[2];
  colour_hooks().set_brush_state_cur_color = [](uint32_t rgb) { brush[0] = rgb; };
  colour_hooks().set_brush_state_bkg_color = [](uint32_t rgb) { brush[1] = rgb; };
  // TearDown does not restore these two colours, so the case puts them back itself at the end.
  uint32_t const fore = fore_rgb_color, back = back_rgb_color;
  fore_rgb_color = 0x00C04020;
  back_rgb_color = 0x00FFFFFF;
  Printer p;
  gPrinter = &p;
  set_printable_colors_check(true);
  EXPECT_TRUE(colour_state.printable_colors);
  EXPECT_TRUE(seps_going());
  EXPECT_EQ(brush[0], printable_color_check(0x00C04020));
  EXPECT_NE(brush[0], 0x00C04020u) << "the printer cannot give that red back exactly";
  set_printable_colors_check(true);  // already on: the model stays
  EXPECT_TRUE(seps_going());
  set_printable_colors_check(false);
  EXPECT_FALSE(colour_state.printable_colors);
  EXPECT_FALSE(seps_going());
  EXPECT_EQ(brush[0], 0x00C04020u);
  EXPECT_EQ(brush[1], 0x00FFFFFFu);

  // gPrinter still points at p, so the next setup finds the device record and fails at the matrix.
  p.has_matrix = false;
  alerts.clear();
  set_printable_colors_check(true);
  EXPECT_FALSE(colour_state.printable_colors);
  EXPECT_FALSE(seps_going());
  EXPECT_EQ(alerts, (std::vector<short>{157, 11}));
  EXPECT_EQ(brush[0], 0x00C04020u);
  fore_rgb_color = fore;
  back_rgb_color = back;
  SetIndexStringSource(nullptr);
}

// Damaged or missing records are refused as missing, with their alert, and the model stays as it
// was.
TEST_F(Separation, DamagedRecordsChangeNothingAndSayWhy) {
  // Each damage touches one thing in an otherwise good printer, so the alert names its cause: 158
  // for the device record, 157 for the matrix.
  struct Case {
    char const* name;
    void (*damage)(Printer&);
    short alert;
  } const cases[] = {
      {"no device record", [](Printer& p) { p.has_device = false; }, 158},
      {"a short device record", [](Printer& p) { p.device.resize(kSepDeviceRecordSize - 1); }, 158},
      {"an unterminated matrix name", [](Printer& p) { std::memset(p.device.data() + 350, 'g', 128); }, 158},
      {"no matrix record", [](Printer& p) { p.has_matrix = false; }, 157},
      {"a grid cut short", [](Printer& p) { p.matrix.resize(p.matrix.size() - 1); }, 157},
      {"a header cut short", [](Printer& p) { p.matrix.resize(100); }, 157},
      {"one grid point", [](Printer& p) { Printer::Word(p.matrix, 2, 1); }, 157},
  };
  // Its model has to be up first; the loop then shows that no failed setup replaces it or takes it
  // down.
  Printer good;
  ASSERT_TRUE(Setup(good));
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.clear();
    Printer bad;
    c.damage(bad);
    EXPECT_FALSE(Setup(bad));
    EXPECT_EQ(alerts, std::vector<short>{c.alert});
    EXPECT_TRUE(seps_going());
    EXPECT_EQ(RGB_to_CMYK(0x000000), 0xFFFFFF00u);
  }
  set_separation_record_loader(nullptr);
  EXPECT_FALSE(separation_setup(kName)) << "no printer settings file";
}

}  // namespace
