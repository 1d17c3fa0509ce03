// Colour cursors come from indexed PNGs: the palette is the colour table in its
// order, each pixel keeps its palette index, and the mask and black-and-white
// form follow the alpha and brightness as for plain cursors.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Rescomp.h"
#include "png_chunks.h"
#include "base/CursorData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

using pngtest::AppendChunk;
using pngtest::Put32;

// Raw bytes as a zlib stream of one stored block, no compression needed.
Bytes Stored(const Bytes& raw) {
  Bytes z = {0x78, 0x01, 0x01};
  const std::uint16_t n = std::uint16_t(raw.size());
  z.insert(z.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
  z.insert(z.end(), raw.begin(), raw.end());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

// A 16 x 16 PNG; colour type 3 with `palette` and indices, or 6 with the
// palette's colours written out.
Bytes Png(const std::vector<Rgba>& palette, const std::array<std::uint8_t, 256>& index, bool indexed) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  Put32(ihdr, 16);
  Put32(ihdr, 16);
  ihdr.insert(ihdr.end(), {8, std::uint8_t(indexed ? 3 : 6), 0, 0, 0});
  AppendChunk(png, "IHDR", ihdr);
  Bytes raw;
  for (int y = 0; y < 16; ++y) {
    raw.push_back(0);
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t i = index[std::size_t(y * 16 + x)];
      if (indexed) raw.push_back(i);
      else raw.insert(raw.end(), palette[i].begin(), palette[i].end());
    }
  }
  if (indexed) {
    Bytes plte, trns;
    for (const Rgba& c : palette) {
      plte.insert(plte.end(), c.begin(), c.begin() + 3);
      trns.push_back(c[3]);
    }
    AppendChunk(png, "PLTE", plte);
    AppendChunk(png, "tRNS", trns);
  }
  AppendChunk(png, "IDAT", Stored(raw));
  AppendChunk(png, "IEND", {});
  return png;
}

// Palette: 0 red, 1 white, 2 clear (the table's last entry). The left half is
// red, the top-right quarter white, the rest clear.
struct Fixture {
  std::vector<Rgba> palette = {{200, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}};
  std::array<std::uint8_t, 256> index{};
  Fixture() {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) index[std::size_t(y * 16 + x)] = x < 8 ? 0 : y < 8 ? 1 : 2;
  }
};

TEST(ColourCursor, PaletteBecomesTheTableAndPixelsKeepTheirIndices) {
  Fixture f;
  Bytes out;
  const rescomp::Result r = rescomp::CompileColourCursor(Png(f.palette, f.index, true), 3, 5, out);
  ASSERT_TRUE(r.ok) << r.error;
  const std::optional<platform::ColourCursor> c = platform::DecodeColourCursor(out);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->table.size(), 3u);
  EXPECT_EQ(c->table[0].rgb, (RGBColor{200 * 257, 0, 0}));
  EXPECT_EQ(c->table[1].rgb, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(c->table[i].value, std::int16_t(i));
  EXPECT_EQ(c->pixels, f.index);
  EXPECT_EQ(c->bits.hotH, 3);
  EXPECT_EQ(c->bits.hotV, 5);
  // Mask: red and white pixels; black-and-white form: red is dark, white is light.
  EXPECT_EQ(c->bits.mask[0], 0xFFFF);
  EXPECT_EQ(c->bits.mask[12], 0xFF00);
  EXPECT_EQ(c->bits.data[0], 0xFF00);
}

TEST(ColourCursor, RefusesWhatIsNotAnIndexedSixteenSquare) {
  Fixture f;
  Bytes out;
  struct Case {
    const char* what;
    Bytes png;
    const char* error;
  } cases[] = {
      {"true colour", Png(f.palette, f.index, false), "indexed PNG"},
      {"not a PNG", Bytes{'n', 'o'}, "not a readable PNG"},
  };
  for (const Case& c : cases) {
    const rescomp::Result r = rescomp::CompileColourCursor(c.png, 7, 7, out);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
  }
  EXPECT_FALSE(rescomp::CompileColourCursor(Png(f.palette, f.index, true), 16, 0, out).ok) << "hot spot";
}

}  // namespace
