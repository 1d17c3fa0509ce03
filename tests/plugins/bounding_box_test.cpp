// The bounding box that sizes an acquired document: the first line must name PostScript, the box
// is the first "%%BoundingBox:" line, its four numbers have at most four integer digits, and the
// edges round halves upwards before the 20-pixel margin is added.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "plugins/PluginRuns.h"

namespace {

// Writes small texts to scratch files, runs getBoundingBox over them and checks the size that
// follows from the rounded edges plus the margin. Files are written in binary mode so that
// carriage returns and zero bytes reach the reader unchanged, and the calling loop removes each
// one after use. A second test calls getfixed and round_fixed directly, without a file.
std::string Scratch(const std::string& leaf, const std::string& text) {
  const char* tmp = std::getenv("TMPDIR");
  std::string const path = std::string(tmp && *tmp ? tmp : "/tmp") + "/jot_bbox_" + leaf;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

TEST(BoundingBox, SizesANewDocument) {
  struct Case {
    const char* name;
    std::string text;
    int result;
    int width, height;  // of the new document when read
  };
  // In "fractions" the left edge -10.5 rounds to -10 and the right edge 100.25 to 100, so the
  // width is 100 + 10 + 20 = 130. The explicit length in "zero_ended" keeps the zeros inside the
  // text, where a plain literal would end at the first.
  Case const cases[] = {
      {"letter", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n", 0, 632, 812},
      {"fractions", "%!PS\r%%Creator: x\r%%BoundingBox:\t-10.5 0 100.25 50\r", 0, 130, 70},
      {"zero_ended", std::string("%!PS\0%%BoundingBox: 1 2 3 4\0", 29), 0, 22, 22},
      {"not_postscript", "GIF89a\n%%BoundingBox: 0 0 1 1\n", 10, 0, 0},
      {"deferred", "%!PS\n%%BoundingBox: (atend)\n", 10, 0, 0},
      {"five_digits", "%!PS\n%%BoundingBox: 0 0 10000 10\n", 10, 0, 0},
      {"three_numbers", "%!PS\n%%BoundingBox: 0 0 10\n", 10, 0, 0},
      {"no_box", "%!PS\n%%Title: none\n", 10, 0, 0},
      {"lone_point", "%!PS\n%%BoundingBox: . 0 1 1\n", 10, 0, 0},
  };
  for (Case const& c : cases) {
    std::string const path = Scratch(c.name, c.text);
    int32_t box[4] = {};
    EXPECT_EQ(getBoundingBox(path, box), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(round_fixed(box[2]) - round_fixed(box[0]) + 20, c.width) << c.name;
      EXPECT_EQ(round_fixed(box[3]) - round_fixed(box[1]) + 20, c.height) << c.name;
    }
    std::remove(path.c_str());
  }
  int32_t box[4];
  // A file that cannot be opened answers 1, apart from the 10 for a file without a usable box.
  EXPECT_EQ(getBoundingBox("/nonexistent/jot/file.eps", box), 1);
}

TEST(BoundingBox, NumbersKeepFourFractionDigits) {
  struct Case {
    const char* text;
    bool read;
    int32_t value;
    size_t used;
  };
  // used counts the characters passed over: "1.000099" is read to its end, 8 characters, though
  // digits past the fourth add nothing, and "-0.5 " stops before the space at 4.
  for (Case c :
       {Case{"12", true, 12 << 16, 2}, Case{"-0.5 ", true, -(1 << 15), 4}, Case{".25", true, 1 << 14, 3},
        Case{"7.", true, 7 << 16, 2}, Case{"1.000099", true, 1 << 16, 8}, Case{"9999", true, 9999 << 16, 4},
        Case{"10000", false, 0, 0}, Case{"-", false, 0, 0}, Case{"x1", false, 0, 0}}) {
    const char* s = c.text;
    int32_t value = 0;
    EXPECT_EQ(getfixed(s, value), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(size_t(s - c.text), c.used) << c.text;
    }
  }
  EXPECT_EQ(round_fixed(-(10 << 16) - (1 << 15)), -10) << "halves round upwards";
  EXPECT_EQ(round_fixed((100 << 16) + (1 << 14)), 100);
}

}  // namespace
