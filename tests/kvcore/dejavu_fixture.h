#pragma once
// The font tests see only the six faces of fonts-dejavu-core: fontconfig's current
// configuration is replaced by one that holds just those files, whatever the machine has.
// The test's own reader of sfnt tables stands apart from the library's, so that outlines and
// kerning are checked against numbers read straight from the font file.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dejavu {

inline const std::string kDir = "/usr/share/fonts/truetype/dejavu/";
inline const std::array<std::string, 6> kCoreFiles = {"DejaVuSans.ttf",     "DejaVuSans-Bold.ttf",
                                                      "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                                      "DejaVuSerif.ttf",    "DejaVuSerif-Bold.ttf"};

// The folder the faces are read from: the package's, unless a test program keeps copies of its
// own (so that what it sees opened there is its own doing). Set it before the first use.
inline std::string& FacesDir() {
  static std::string dir = kDir;
  return dir;
}

// Makes the six core faces fontconfig's only fonts; once per process.
inline void UseCoreFacesOnly() {
  static const bool done = [] {
    FcConfig* config = FcConfigCreate();
    for (const std::string& file : kCoreFiles) {
      const std::string path = FacesDir() + file;
      EXPECT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
          << path << " (package fonts-dejavu-core) is missing";
    }
    EXPECT_TRUE(FcConfigSetCurrent(config));
    FcConfigDestroy(config);  // the current configuration holds its own reference
    // Fontconfig links the scanned faces by offsets, which leak checkers cannot follow; the
    // configuration is given back before they look, at exit.
    std::atexit([] { FcConfigSetCurrent(nullptr); });
    return true;
  }();
  (void)done;
}

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian reads for the test's own table walk.
struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::uint32_t U16(std::size_t at) const { return std::uint32_t(bytes.at(at) << 8 | bytes.at(at + 1)); }
  std::int32_t S16(std::size_t at) const { return std::int16_t(U16(at)); }
  std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
  // Offset of a table from the start of the file, found in the table directory.
  std::size_t Table(const char* tag) const {
    const std::uint32_t want = std::uint32_t(tag[0]) << 24 | std::uint32_t(tag[1]) << 16 |
                               std::uint32_t(tag[2]) << 8 | std::uint32_t(tag[3]);
    for (std::uint32_t i = 0; i < U16(4); ++i)
      if (U32(12 + 16 * i) == want) return U32(12 + 16 * i + 8);
    ADD_FAILURE() << "no table " << tag;
    return 0;
  }
};

struct GlyphBox {
  std::int32_t xMin, yMin, xMax, yMax;
};

// The box that the 'glyf' entry of a glyph records, in font units.
inline GlyphBox GlyfBox(const std::vector<std::uint8_t>& bytes, std::uint32_t glyph) {
  Reader r{bytes};
  const std::size_t head = r.Table("head"), loca = r.Table("loca"), glyf = r.Table("glyf");
  const bool longOffsets = r.S16(head + 50) == 1;
  const std::size_t offset = longOffsets ? r.U32(loca + 4 * glyph) : 2 * r.U16(loca + 2 * glyph);
  const std::size_t at = glyf + offset;
  return {r.S16(at + 2), r.S16(at + 4), r.S16(at + 6), r.S16(at + 8)};
}

inline std::uint32_t UnitsPerEm(const std::vector<std::uint8_t>& bytes) {
  Reader r{bytes};
  return r.U16(r.Table("head") + 18);
}

// The advance width of a glyph in the 'hmtx' table, in font units.
inline std::uint32_t Advance(const std::vector<std::uint8_t>& bytes, std::uint32_t glyph) {
  Reader r{bytes};
  const std::uint32_t metrics = r.U16(r.Table("hhea") + 34);
  return r.U16(r.Table("hmtx") + 4 * std::min(glyph, metrics - 1));
}

// The value of a pair in the first format-0 subtable of the 'kern' table; 0 when absent.
inline std::int32_t KernPair(const std::vector<std::uint8_t>& bytes, std::uint32_t left,
                             std::uint32_t right) {
  Reader r{bytes};
  const std::size_t kern = r.Table("kern");
  const std::size_t sub = kern + 4;
  const std::uint32_t pairs = r.U16(sub + 6);
  for (std::uint32_t i = 0; i < pairs; ++i) {
    const std::size_t at = sub + 14 + 6 * i;
    if (r.U16(at) == left && r.U16(at + 2) == right) return r.S16(at + 4);
  }
  return 0;
}

}  // namespace dejavu
