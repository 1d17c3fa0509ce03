// The mixer's two file formats as bytes: colour lines counted, skipped and held to a byte; the
// pad header in any order with its defaults; pixel bytes that look like line breaks; the exact
// size of the pixel block and what a short block does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/MixerFiles.h"

namespace {

// Slot i holds i + 1, so a swatch that no line set is recognised by its own old value.
constexpr MixerSwatches kUnset = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Only red changes from line to line, which shows which line reached which slot.
std::string colour_lines(int count, int first_red = 0) {
  std::string text = "Swatches: 11\n";
  for (int i = 0; i < count; ++i) text += "R: " + std::to_string(first_red + i) + ", G: 20, B: 30\n";
  return text;
}

struct ColoursCase {
  const char* what;
  std::string text;
  int set;
  MixerSwatches expected;
};

class MixerColoursText : public ::testing::TestWithParam<ColoursCase> {};

// Starting from kUnset checks two things at once: the number of lines taken, and that slots beyond
// that number keep what they held.
TEST_P(MixerColoursText, SetsTheSwatchesItsLinesGive) {
  const ColoursCase& c = GetParam();
  MixerSwatches swatches = kUnset;
  EXPECT_EQ(read_mixer_colors_text(c.text, swatches), c.set);
  EXPECT_EQ(swatches, c.expected);
}

// The swatches that colour_lines describes, packed as 0x00RRGGBB: first_reds(3, 50) begins
// 0x32141E, 0x33141E, 0x34141E. The count must not pass the eleven slots, which is why fourteen
// lines are compared with first_reds(11, 100).
MixerSwatches first_reds(int count, int first_red) {
  MixerSwatches s = kUnset;
  for (int i = 0; i < count; ++i) s[i] = std::uint32_t(first_red + i) << 16 | 20 << 8 | 30;
  return s;
}

// A valid colour padded to 316 characters, so its length is the only reason to skip it.
const std::string kLong = "R: 1, G: 2, B: 3" + std::string(300, ' ');

// The number in the heading line is not relied on: "Swatches: 11" followed by three colours sets
// three. A skipped line uses up no slot, so the next good line goes into the first free one, as
// 0x040404 does after four bad lines. Even a leading space makes a line bad. When channels are
// held to a byte, 300 becomes 0xFF and -4 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerColoursText,
    ::testing::Values(
        ColoursCase{"eleven", colour_lines(11, 100), 11, first_reds(11, 100)},
        ColoursCase{"more than eleven: the first eleven", colour_lines(14, 100), 11, first_reds(11, 100)},
        ColoursCase{"fewer: only those", colour_lines(3, 50), 3, first_reds(3, 50)},
        ColoursCase{"none", "Swatches: 11\n", 0, kUnset},
        ColoursCase{"carriage returns and blank lines",
                    "Swatches: 11\r\n\r\nR: 5, G: 6, B: 7\r\rR: 8, G: 9, B: 10", 2,
                    MixerSwatches{0x050607, 0x08090A, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        ColoursCase{"lines not starting with R or short of a number",
                    " R: 1, G: 1, B: 1\nG: 2, B: 2\nR: 3, G: 3\nRed\nR: 4, G: 4, B: 4\n", 1,
                    MixerSwatches{0x040404, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        ColoursCase{"a line longer than ours is skipped", kLong + "\nR: 9, G: 9, B: 9\n" + kLong, 1,
                    MixerSwatches{0x090909, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        ColoursCase{"channels out of range are held to a byte", "R: 300, G: -4, B: 255\n", 1,
                    MixerSwatches{0xFF00FF, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MixerColoursFile, WritesTheCountLineThenOneLinePerSwatchAndReadsBack) {
  const MixerSwatches written = {0xE01D2D, 0xF1A710, 0xFAF003, 0x8ECB2E, 0x039940, 0x59B3D0,
                                 0x354F97, 0x3C0A4F, 0x070707, 0xB7B7B7, 0xFFFFFF};
  const std::string text = mixer_colors_text(written);
  // 37 characters are the heading with its line feed (13), the whole first colour line (21) and
  // the "R: " that opens the second.
  EXPECT_EQ(text.substr(0, 37), "Swatches: 11\nR: 224, G: 29, B: 45\nR: ");
  EXPECT_EQ(text.substr(text.size() - 23), "R: 255, G: 255, B: 255\n");
  MixerSwatches read = kUnset;
  EXPECT_EQ(read_mixer_colors_text(text, read), 11);
  EXPECT_EQ(read, written);
}

// A pad of the given size whose pixels differ from one another in every byte.
struct Pad {
  long width, height;
  std::vector<std::uint32_t> pixels;
  Pad(long w, long h) : width(w), height(h), pixels(std::size_t(w * h)) {
    // The multiplier is odd, so modulo 2 to the 32nd no two pixels get the same value and a
    // misplaced pixel shows up. Pixel 0 is always 0.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u);
  }
  // Points into the pad's own vector, so it is valid only while the pad lives. The stride equals
  // the width: the rows have no gaps.
  MixerPadPixels view() const { return {pixels.data(), width, height, width}; }
};

// Leaves out the size, because the writer takes it from the pixel view. expect adds the size and
// the two flags for headers that were read.
MixerPadHeader settings(float scale, float px, float py, std::uint32_t background) {
  MixerPadHeader h;
  h.scale = scale;
  h.pan_x = px;
  h.pan_y = py;
  h.background = background;
  return h;
}

TEST(MixerPadFile, WritesTheHeaderThenExactlyFourBytesAPixel) {
  const Pad pad(800, 800);
  const std::string bytes = mixer_pad_file_bytes(settings(0.5f, 0.25f, 1.0f, 0xFF102030), pad.view());
  // Compared character for character, including the comma after the background's B where R and G
  // have a colon. The background's alpha is not written: 0xFF102030 appears as 16, 32, 48.
  const std::string header =
      "Mixer File Version: 1\n"
      "Scale: 0.500000,  PanX: 0.250000, PanY: 1.000000\n"
      "Mixer Background -  R: 16, G: 32, B, 48\n"
      "Mixer Width: 800,  Mixer Height: 800\n"
      "Mixer Image Binary data (AARRGGBB):\n";
  ASSERT_EQ(bytes.substr(0, header.size()), header);
  // 800 * 800 * 4 bytes, with nothing after the block.
  EXPECT_EQ(bytes.size() - header.size(), 2560000u);
  // Alpha, red, green, blue whatever the machine's order.
  const std::uint32_t p = pad.pixels[801];
  // Pixel 801 is row 1, column 1, so it also shows that the second row follows the first without
  // padding.
  const std::string second_row = bytes.substr(header.size() + 801 * 4, 4);
  EXPECT_EQ(second_row, std::string({char(p >> 24), char(p >> 16), char(p >> 8), char(p)}));
}

class MixerPadRoundTrip : public ::testing::TestWithParam<std::uint32_t> {};

// The block begins right after the line break that ends the marker line. A reader that went on
// skipping line breaks would swallow a first pixel such as 0x0A0D0A0D and shift all the others.
TEST_P(MixerPadRoundTrip, KeepsEveryPixelWhateverItsFirstByte) {
  Pad pad(800, 800);
  pad.pixels[0] = GetParam();
  // These fractions come out exactly in six decimals, so the values read back can be compared for
  // equality. The background returns with alpha 0xFF, which the reader supplies.
  const std::string bytes = mixer_pad_file_bytes(settings(2.0f, 0.125f, 0.75f, 0xFFA0B0C0), pad.view());
  const MixerPadHeader h = read_mixer_pad_header(bytes);
  ASSERT_TRUE(h.marker);
  EXPECT_TRUE(h.recognised);
  EXPECT_EQ(h.scale, 2.0f);
  EXPECT_EQ(h.pan_x, 0.125f);
  EXPECT_EQ(h.pan_y, 0.75f);
  EXPECT_EQ(h.background, 0xFFA0B0C0u);
  EXPECT_EQ(h.width, 800);
  EXPECT_EQ(h.height, 800);
  std::vector<std::uint32_t> read(pad.pixels.size(), 0);
  ASSERT_TRUE(copy_mixer_pad_block(bytes, h, read.data(), 800, 800, 800));
  EXPECT_EQ(read, pad.pixels);
}

// Alpha 10 and 13 are a line feed and a carriage return; a second one after the first.
INSTANTIATE_TEST_SUITE_P(FirstPixels, MixerPadRoundTrip,
                         ::testing::Values(0x0A112233u, 0x0D445566u, 0x0A0D0A0Du, 0xFF000000u, 0u));

struct HeaderCase {
  const char* what;
  std::string text;
  MixerPadHeader expected;
};

class MixerPadHeaderLines : public ::testing::TestWithParam<HeaderCase> {};

// The expected header also holds the defaults for every line its text leaves out, so a value
// changed by mistake fails as surely as one not read.
TEST_P(MixerPadHeaderLines, GiveTheirValuesAndLeaveTheRestAtTheDefaults) {
  const HeaderCase& c = GetParam();
  const MixerPadHeader h = read_mixer_pad_header(c.text);
  EXPECT_EQ(h.scale, c.expected.scale);
  EXPECT_EQ(h.pan_x, c.expected.pan_x);
  EXPECT_EQ(h.pan_y, c.expected.pan_y);
  EXPECT_EQ(h.background, c.expected.background);
  EXPECT_EQ(h.width, c.expected.width);
  EXPECT_EQ(h.height, c.expected.height);
  EXPECT_EQ(h.recognised, c.expected.recognised);
  EXPECT_EQ(h.marker, c.expected.marker);
  // Each text with a marker line ends right after it, so the pixel block has to start at the very
  // end of the text.
  if (h.marker) {
    EXPECT_EQ(h.block, c.text.size());
  }
}

MixerPadHeader expect(float scale, float px, float py, std::uint32_t bg, long w, long h, bool recognised,
                      bool marker) {
  MixerPadHeader e = settings(scale, px, py, bg);
  e.width = w;
  e.height = h;
  e.recognised = recognised;
  e.marker = marker;
  return e;
}

// A line can be recognised without giving its value: a background with two numbers sets recognised
// but keeps 0xFFFFFFF0. A scale line cut short still gives its scale, while both pans stay at 0.5.
// The marker is a separate flag, false when its line is absent even if other lines were known.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerPadHeaderLines,
    ::testing::Values(
        HeaderCase{"reordered",
                   "Mixer Width: 800,  Mixer Height: 800\nMixer Background -  R: 1, G: 2, B, 3\n"
                   "Scale: 4.000000,  PanX: 0.000000, PanY: 1.000000\nMixer File Version: 1\n"
                   "Mixer Image Binary data (AARRGGBB):\n",
                   expect(4, 0, 1, 0xFF010203, 800, 800, true, true)},
        HeaderCase{"no background line",
                   "Mixer File Version: 1\nMixer Width: 800,  Mixer Height: 800\n"
                   "Mixer Image Binary data (AARRGGBB):\n",
                   expect(1, 0.5f, 0.5f, 0xFFFFFFF0, 800, 800, true, true)},
        HeaderCase{"a scale line cut short keeps the pan",
                   "Scale: 0.250000,  Pan\nMixer Image Binary data (AARRGGBB):\n",
                   expect(0.25f, 0.5f, 0.5f, 0xFFFFFFF0, 0, 0, true, true)},
        HeaderCase{"unknown lines and carriage returns",
                   "hello\r\nMixer Width: 10,  Mixer Height: 20\r\n\r\nMixer Image Binary data (AARRGGBB):\n",
                   expect(1, 0.5f, 0.5f, 0xFFFFFFF0, 10, 20, true, true)},
        HeaderCase{"a background of two numbers keeps the default", "Mixer Background -  R: 1, G: 2\n",
                   expect(1, 0.5f, 0.5f, 0xFFFFFFF0, 0, 0, true, false)},
        HeaderCase{"nothing of ours", "just text\n", expect(1, 0.5f, 0.5f, 0xFFFFFFF0, 0, 0, false, false)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A 4 by 3 pad needs 48 bytes and gets 47. The size has to be checked before the first pixel is
// copied, or the kept pixels would be partly overwritten.
TEST(MixerPadFile, AShortBlockIsRefusedAndThePixelsKept) {
  const Pad pad(4, 3);
  std::string bytes = mixer_pad_file_bytes(MixerPadHeader{}, pad.view());
  bytes.pop_back();
  const MixerPadHeader h = read_mixer_pad_header(bytes);
  std::vector<std::uint32_t> kept(12, 0x12345678);
  EXPECT_FALSE(copy_mixer_pad_block(bytes, h, kept.data(), 4, 3, 4));
  EXPECT_EQ(kept, std::vector<std::uint32_t>(12, 0x12345678));
  // A longer block is fine: the pad takes what it needs.
  bytes += "xyz!";
  // The header read earlier still fits, since bytes were only removed and added at the end. The
  // block is now 51 bytes long, and its 48th is the added "x", so only the success is checked.
  EXPECT_TRUE(copy_mixer_pad_block(bytes, h, kept.data(), 4, 3, 4));
}

// The stride counts pixels, not bytes. The third word of each row must not reach the file, so the
// block is 16 bytes rather than 24, and on reading the zeros in those places must stay.
TEST(MixerPadFile, RowsFollowTheirStrideBothWays) {
  // Two rows of two pixels kept three words apart.
  const std::vector<std::uint32_t> strided = {0x01020304, 0x05060708, 0xDEAD, 0x090A0B0C, 0x0D0E0F10, 0xBEEF};
  const std::string bytes = mixer_pad_file_bytes(MixerPadHeader{}, {strided.data(), 2, 2, 3});
  const MixerPadHeader h = read_mixer_pad_header(bytes);
  EXPECT_EQ(bytes.substr(h.block), std::string("\1\2\3\4\5\6\7\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16));
  std::vector<std::uint32_t> read(6, 0);
  ASSERT_TRUE(copy_mixer_pad_block(bytes, h, read.data(), 2, 2, 3));
  EXPECT_EQ(read, (std::vector<std::uint32_t>{0x01020304, 0x05060708, 0, 0x090A0B0C, 0x0D0E0F10, 0}));
}

}  // namespace
