// The text label: values shown through its stored format string, which is outside input and is
// used only when it is one integer conversion; its record; its sizing.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>
#include <vector>

#include "palettes/PaletteRecords.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/TextObject.h"

namespace {

using palettes::format_integer;
using palettes::text_object;

// Puts a length byte before the text, so the input must be at most 255 bytes. NUL bytes inside the
// string are copied like any other.
std::vector<unsigned char> pascal(const std::string& s) {
  std::vector<unsigned char> p(s.size() + 1);
  p[0] = static_cast<unsigned char>(s.size());
  std::memcpy(p.data() + 1, s.data(), s.size());
  return p;
}

// Reads the label by its length byte, not up to a NUL, so leftover bytes after a shorter text do
// not show.
std::string shown(const text_object& t) {
  return std::string(reinterpret_cast<const char*>(t.name + 1), t.name[0]);
}

class TextLabel : public ::testing::Test {
 protected:
  // Lets go of fontconfig's current configuration, which measuring text may have loaded, so that
  // it does not outlive the test.
  void TearDown() override { FcConfigSetCurrent(nullptr); }
};

// The value is narrowed to the size the conversion names: with %hd, 70000 becomes 70000 - 65536 =
// 4464, and with %u, -1 becomes 4294967295. %% is literal text and does not count as a conversion.
// %*d is refused because its width would be read from a second argument, and a format with no
// conversion is refused too.
TEST(TextFormat, TakesOneIntegerConversionAndNothingElseThatFormats) {
  struct Case {
    const char* format;
    long long value;
    const char* expected;  // null: refused
  } cases[] = {
      {"%d", 7, "7"},
      {"%5ld", 7, "    7"},
      {"%-4d|", -3, "-3  |"},
      {"%x", 255, "ff"},
      {"%04X", 255, "00FF"},
      {"%u", -1, "4294967295"},
      {"%hd", 70000, "4464"},
      {"%lld", 5000000000LL, "5000000000"},
      {"Size %d px", 12, "Size 12 px"},
      {"100%% %i", 9, "100% 9"},
      {"%.3d", 5, "005"},
      {"%s", 7, nullptr},
      {"%n", 7, nullptr},
      {"%d%d", 7, nullptr},
      {"%d %s", 7, nullptr},
      {"%*d", 7, nullptr},
      {"%f", 7, nullptr},
      {"%c", 65, nullptr},
      {"%p", 7, nullptr},
      {"%", 7, nullptr},
      {"%l", 7, nullptr},
      {"%zd", 7, nullptr},
      {"no conversion", 7, nullptr},
      {"", 7, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    char out[256] = "untouched";
    const bool took = format_integer(pascal(c.format).data(), c.value, out, sizeof out);
    EXPECT_EQ(took, c.expected != nullptr);
    if (c.expected) {
      EXPECT_STREQ(out, c.expected);
    }
  }
  // The explicit length 5 keeps the NUL and the %s after it; without it the string would end at
  // "%d" and be accepted.
  std::vector<unsigned char> with_nul = pascal(std::string("%d\0%s", 5));
  char out[32];
  EXPECT_FALSE(format_integer(with_nul.data(), 1, out, sizeof out)) << "a stored NUL hides nothing";
}

// A label refilled through its format shows the value; a format that is not one integer conversion
// leaves the label as it was.
TEST_F(TextLabel, ShowsValuesOnlyThroughAnIntegerFormat) {
  struct Case {
    const char* format;
    const char* after_short;
    const char* after_pixel;
  } cases[] = {
      {"%d", "7", "255"},   {"", "was", "was"},     {"%s", "was", "was"},
      {"%n", "was", "was"}, {"%d%d", "was", "was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    text_object t(1, 0, nullptr, nullptr, Rect{0, 0, 20, 100}, "was", nullptr, c.format);
    t.SetShort(7, true);
    EXPECT_EQ(shown(t), c.after_short);
    // An accepted SetShort has left "7" in the label, so the old text is put back to let the
    // SetPixel check start from "was" as well.
    t.SetString(pascal("was").data(), true);
    t.SetPixel(255, true);
    EXPECT_EQ(shown(t), c.after_pixel);
  }
}

// Packs a label built in code and reads it back. The header must come before the deep part, as the
// reading constructor takes both in one pass and leaves the cursor just past the record.
TEST_F(TextLabel, RecordKeepsItsFieldsAndJoinsItsCategory) {
  text_object made(4, 0, nullptr, nullptr, Rect{2, 3, 22, 80}, "Grain", "Bristle Number", "%d%%");
  made.kept_byte = 5;
  made.kept_long = -2;
  std::vector<std::uint8_t> bytes;
  made.pack_header(bytes);
  made.packdeep(bytes, 1);
  ASSERT_EQ(bytes.size(), palettes::kObjectHeaderSize + palettes::kTextRecordSize);
  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  text_object read(cursor, bytes.size(), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(read.kept_byte, 5);
  // This test never assigns kept_width, kept_a or kept_b, so these three lines pin default values,
  // unlike the kept_byte and kept_long set above.
  EXPECT_EQ(read.kept_width, 1);
  EXPECT_EQ(read.kept_a, 9);
  EXPECT_EQ(read.kept_b, -1);
  EXPECT_EQ(read.kept_long, -2);
  EXPECT_EQ(read.type, palettes::kTextType);
  EXPECT_EQ(shown(read), "Grain");
  EXPECT_GE(read.update_rect.right, read.rect.right) << "widened to the text, never narrowed";
  // Shows that the format came through the record: "%d%%" turns 40 into "40%".
  read.SetShort(40, false);
  EXPECT_EQ(shown(read), "40%");
  bool listed = false;
  const short category = short(NameToCategory("Bristle Number"));
  // Passing null starts the walk and a null result ends it. The first label was built with the
  // same category name, so the match is on the address of the one read back.
  for (palettes::palette_obj* o = nullptr; (o = palettes::get_next_obj_in_upd_cat(o, category));)
    listed = listed || o == &read;
  EXPECT_TRUE(listed);
}

TEST_F(TextLabel, EnableRedrawsOnlyOnChangeAndIdealResizeFitsTheText) {
  text_object t(1, 0, nullptr, nullptr, Rect{10, 10, 15, 60}, "", nullptr);
  t.IdealResize();
  EXPECT_EQ(t.rect.right, 60) << "an empty label keeps its width";
  // Rect runs top, left, bottom, right, so the label starts 5 high and becomes 20 high: 10 + 20 =
  // 30.
  EXPECT_EQ(t.rect.bottom, 30);
  t.Enable(false, false);
  EXPECT_EQ(t.disabled, 1);
  // Repeating the request must leave the field at 1 and not count up.
  t.Enable(false, false);
  EXPECT_EQ(t.disabled, 1);
  t.SetString(pascal("Opacity").data(), false);
  t.IdealResize();
  // The width depends on the installed font, so only its sign is checked.
  EXPECT_GT(t.rect.right, t.rect.left);
  EXPECT_EQ(t.update_rect.right, t.rect.right);
}

}  // namespace
