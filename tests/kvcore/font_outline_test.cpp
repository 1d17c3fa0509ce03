/*
 * Tests how glyph outlines are walked and how faces report outlines, metrics and kerning at a
 * given size. A recorder is passed through the walk as user data; the call-backs write a text log
 * into it and widen a bounding box, and the tests compare both with expected values. Hand-built
 * outlines exercise the walk alone. The DejaVu tests take a sized copy of a listed face and check
 * it against numbers read separately from the font file, scaled by size over units per em.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dejavu_fixture.h"
#include "kvcore/fonts/KVFontList.h"
#include "kvcore/fonts/KVFontOutline.h"

namespace {

// Every call-back writes one line; points are printed to the hundredth.
struct Recorder {
  std::ostringstream log;
  // The box starts inside out, so the first point seen sets all four sides.
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
  int contours = 0;
  // Returned by Begin; zero lets the walk go on.
  long failBegin = 0;

  // Curve and Bezier send their control points through here too, so the box covers off-curve
  // points as well as end points. It uses the unrounded coordinates, which the box test needs for
  // its tolerance of 0.001.
  void See(const TOutlinePoint& p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void Put(const TOutlinePoint& p) {
    See(p);
    log << ' ' << std::lround(p.x * 100) / 100.0 << ',' << std::lround(p.y * 100) / 100.0;
  }
};

long Begin(const TOutlinePoint& p, bool cubic, void* c) {
  auto& r = *static_cast<Recorder*>(c);
  r.log << (cubic ? "begin-cubic" : "begin-quad");
  r.Put(p);
  r.log << '\n';
  // Log and count are updated before the return, so a Begin that fails still leaves its line.
  ++r.contours;
  return r.failBegin;
}
long Line(const TOutlinePoint& p, void* c) {
  auto& r = *static_cast<Recorder*>(c);
  r.log << "line";
  r.Put(p);
  r.log << '\n';
  return 0;
}
long Curve(const TOutlinePoint& q, const TOutlinePoint& p, void* c) {
  auto& r = *static_cast<Recorder*>(c);
  r.log << "curve";
  r.Put(q);
  r.Put(p);
  r.log << '\n';
  return 0;
}
long Bezier(const TOutlinePoint& c1, const TOutlinePoint& c2, const TOutlinePoint& p, void* c) {
  auto& r = *static_cast<Recorder*>(c);
  r.log << "bezier";
  r.Put(c1);
  r.Put(c2);
  r.Put(p);
  r.log << '\n';
  return 0;
}
long End(void* c) {
  static_cast<Recorder*>(c)->log << "end\n";
  return 0;
}

// The initializers go by position, so the order has to stay that of the structure's members.
const KVOutlineCallbacks kRecord{Begin, Line, Curve, Bezier, End};

// A hand-built outline: points, their tags, the last point of each contour.
struct Shape {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> ends;
  // The result borrows the vectors' storage. The Shape has to outlive it, and its vectors must not
  // grow while it is in use.
  FT_Outline Outline() {
    FT_Outline o{};
    o.n_points = short(points.size());
    o.points = points.data();
    o.tags = tags.data();
    o.n_contours = short(ends.size());
    o.contours = ends.data();
    return o;
  }
};

constexpr char kOn = FT_CURVE_TAG_ON, kConic = FT_CURVE_TAG_CONIC, kCubic = FT_CURVE_TAG_CUBIC;

TEST(OutlineWalk, MapsSegmentsClosesContoursAndScales) {
  struct Row {
    const char* what;
    Shape shape;
    bool cubic;
    const char* expected;
  };
  // The walk below scales by 0.5, so 100 appears as 50. In the first row the conic point (100,100)
  // becomes control point 50,50 of a curve ending at 0,50, and the closing line leads back to 0,0.
  // Contour ends are inclusive indices: {3, 6} means points 0 to 3 and 4 to 6.
  Row rows[] = {
      {"open quadratic contour gets a closing line",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {kOn, kOn, kConic, kOn}, {3}},
       false,
       "begin-quad 0,0\nline 50,0\ncurve 50,50 0,50\nline 0,0\nend\n"},
      {"a contour that ends on its start needs no closing line",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {kOn, kOn, kOn, kOn}, {3}},
       false,
       "begin-quad 0,0\nline 50,0\nline 50,50\nline 0,0\nend\n"},
      {"cubic segments and one end per contour",
       {{{0, 0}, {30, 60}, {70, 60}, {100, 0}, {200, 0}, {300, 0}, {300, 100}},
        {kOn, kCubic, kCubic, kOn, kOn, kOn, kOn},
        {3, 6}},
       true,
       "begin-cubic 0,0\nbezier 15,30 35,30 50,0\nline 0,0\nend\n"
       "begin-cubic 100,0\nline 150,0\nline 150,50\nline 100,0\nend\n"},
      {"a contour closed by a curve",
       {{{0, 0}, {100, 0}, {50, -50}}, {kOn, kOn, kConic}, {2}},
       false,
       "begin-quad 0,0\nline 50,0\ncurve 25,-25 0,0\nend\n"},
  };
  for (Row& row : rows) {
    Recorder r;
    FT_Outline o = row.shape.Outline();
    EXPECT_EQ(KVDecomposeOutline(o, row.cubic, 0.5f, kRecord, &r), 0) << row.what;
    EXPECT_EQ(r.log.str(), row.expected) << row.what;
  }
}

TEST(OutlineWalk, StopsAtTheFirstFailingCallBack) {
  // The second contour, the single point (10,10), is there so that a walk going on after the
  // failure would have more to visit.
  Shape s{{{0, 0}, {100, 0}, {100, 100}, {0, 0}, {10, 10}}, {kOn, kOn, kOn, kOn, kOn}, {3, 4}};
  FT_Outline o = s.Outline();
  Recorder r;
  r.failBegin = 7;
  // The call-back's own value comes back unchanged, and the log shows that neither a line nor an
  // end follows the failed begin.
  EXPECT_EQ(KVDecomposeOutline(o, false, 1, kRecord, &r), 7);
  EXPECT_EQ(r.log.str(), "begin-quad 0,0\n");
}

class DejaVuFaces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }

  // A copy of a listed face at a size; the list's own faces stay at their size.
  TKVCountedPtr<TKVFont> Face(const char* name, float size) {
    TKVFont* found = nullptr;
    EXPECT_NE(TFontList::GetFontList()->FindFont(TKVDynamicString(name), found), -1) << name;
    IKVFont* clone = nullptr;
    found->Clone(&clone);
    // The counted pointer takes its own reference, so the one that came from Clone is given up
    // right after, leaving the pointer as sole owner.
    TKVCountedPtr<TKVFont> font(dynamic_cast<TKVFont*>(clone));
    clone->Release();
    font->SetSize(size);
    return font;
  }

  // Looks the glyph up through a separate FreeType library, so the expected index does not depend
  // on the code under test. FreeType answers 0 for a character the font lacks.
  static std::uint32_t GlyphIndex(const std::string& file, FT_ULong code) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, (dejavu::kDir + file).c_str(), 0, &face);
    const std::uint32_t index = FT_Get_Char_Index(face, code);
    // The face belongs to the library and has to go first.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return index;
  }
};

// Codes up to 255 are bytes of the system encoding (0x8E is e-acute in the Western one);
// larger codes are Unicode.
TEST_F(DejaVuFaces, AGlyphOutlineFillsTheBoxTheFontFileRecords) {
  const auto bytes = dejavu::FileBytes(dejavu::kDir + "DejaVuSans.ttf");
  const float size = 100;
  // Turns font units into points: with 2048 units per em, size 100 gives about 0.0488 per unit.
  const float scale = size / float(dejavu::UnitsPerEm(bytes));
  struct Row {
    unsigned short code;
    FT_ULong unicode;
  };
  // 0x8E needs translating to Unicode 0xE9, while 0x1E9 lies above 255 and stands for itself, so
  // both ways of reading a code are covered.
  for (const Row& row : {Row{'A', 'A'}, Row{'g', 'g'}, Row{'@', '@'}, Row{0x8E, 0xE9}, Row{0x1E9, 0x1E9}}) {
    SCOPED_TRACE(row.code);
    const std::uint32_t glyph = GlyphIndex("DejaVuSans.ttf", row.unicode);
    const dejavu::GlyphBox box = dejavu::GlyfBox(bytes, glyph);
    auto font = Face("DejaVu Sans", size);
    Recorder r;
    TKVCharacterMetrics m;
    ASSERT_EQ(font->BuildOutline(Begin, Line, Curve, Bezier, End, row.code, m, &r), 0);
    EXPECT_NEAR(r.xMin, box.xMin * scale, 1e-3);
    EXPECT_NEAR(r.yMin, box.yMin * scale, 1e-3);
    EXPECT_NEAR(r.xMax, box.xMax * scale, 1e-3);
    EXPECT_NEAR(r.yMax, box.yMax * scale, 1e-3);
    EXPECT_NEAR(m.fLeftSideBearing, box.xMin * scale, 1e-3);
    EXPECT_NEAR(m.advance.x, dejavu::Advance(bytes, glyph) * scale, 1e-3);
    EXPECT_EQ(m.advance.y, 0);
    EXPECT_GT(r.contours, 0);
    // TrueType outlines are quadratic, so neither "begin-cubic" nor "bezier" may show up in the
    // log.
    EXPECT_EQ(r.log.str().find("cubic"), std::string::npos);
    EXPECT_EQ(r.log.str().find("bezier"), std::string::npos);
    // The interface slot leaves no call-backs behind.
    EXPECT_EQ(font->GetCallBacks().begin, nullptr);
    EXPECT_EQ(font->GetCallBacks().end, nullptr);
  }
}

TEST_F(DejaVuFaces, StoredCallBacksServeTheShortForm) {
  auto font = Face("DejaVu Sans Mono", 12);
  font->SetCallBacks(Begin, Line, Curve, Bezier, End);
  Recorder first, second;
  TKVCharacterMetrics m;
  ASSERT_EQ(font->BuildOutline('o', m, &first), 0);
  // The second call passes no call-backs either; an equal log shows that the stored ones survive
  // the first.
  ASSERT_EQ(font->BuildOutline('o', m, &second), 0);
  // The outer edge and the hole.
  EXPECT_EQ(first.contours, 2);
  EXPECT_EQ(first.log.str(), second.log.str());
}

TEST_F(DejaVuFaces, MetricsComeFromTheHorizontalHeaderInWholePoints) {
  const auto bytes = dejavu::FileBytes(dejavu::kDir + "DejaVuSans.ttf");
  dejavu::Reader r{bytes};
  const std::size_t hhea = r.Table("hhea");
  const double scale = 12.0 / dejavu::UnitsPerEm(bytes);
  auto font = Face("DejaVu Sans", 12);
  KVFontInfo info;
  ASSERT_EQ(font->GetFontInfo(info), kKVNoErr);
  // Offsets 4, 6, 8 and 10 of the hhea table hold ascender, descender, line gap and greatest
  // advance width. The cast drops the fraction instead of rounding.
  EXPECT_EQ(info.ascent, std::int32_t(r.S16(hhea + 4) * scale));
  // The file stores the descender as a negative number below the baseline, while the font reports
  // a positive distance.
  EXPECT_EQ(info.descent, std::int32_t(-r.S16(hhea + 6) * scale));
  EXPECT_EQ(info.leading, std::int32_t(r.S16(hhea + 8) * scale));
  EXPECT_EQ(info.widMax, std::int32_t(r.U16(hhea + 10) * scale));
  // A literal value, so this check does not depend on the table reader used for the others.
  EXPECT_EQ(info.ascent, 11);
}

TEST_F(DejaVuFaces, KerningIsTheKernTablePairTimesTheSize) {
  const auto bytes = dejavu::FileBytes(dejavu::kDir + "DejaVuSans.ttf");
  const std::int32_t pair =
      dejavu::KernPair(bytes, GlyphIndex("DejaVuSans.ttf", 'A'), GlyphIndex("DejaVuSans.ttf", 'V'));
  // These two checks are fatal because the expected values below are written with the literals
  // -131 and 2048. At size 12 the pair comes to -131 / 2048 * 12, about -0.77.
  ASSERT_EQ(pair, -131);
  ASSERT_EQ(dejavu::UnitsPerEm(bytes), 2048u);
  auto font = Face("DejaVu Sans", 12);
  EXPECT_FLOAT_EQ(font->FindKerning('A', 'V'), -131.0f / 2048 * 12);
  for (const char* pair : {"AA", "To", "oo", "LT"}) {
    // Through unsigned char, so that a byte above 127 could not turn into a negative code.
    const auto left = static_cast<unsigned char>(pair[0]), right = static_cast<unsigned char>(pair[1]);
    const std::int32_t value =
        dejavu::KernPair(bytes, GlyphIndex("DejaVuSans.ttf", left), GlyphIndex("DejaVuSans.ttf", right));
    EXPECT_FLOAT_EQ(font->FindKerning(left, right), float(value) / 2048 * 12) << pair;
  }

  // The adjustment is taken when the table is made and added to every pair.
  auto adjusted = Face("DejaVu Sans", 12);
  // Has to come before the first FindKerning on this copy, which is why the font used above, its
  // table already made, is not reused. The adjustment is in ems: for A and V (-0.064 + 0.5) * 12
  // is about 5.23.
  adjusted->SetKerningAdjustment(0.5f);
  EXPECT_FLOAT_EQ(adjusted->FindKerning('A', 'V'), (-131.0f / 2048 + 0.5f) * 12);
  // This pair has no kerning of its own, which leaves the adjustment alone: 6 points.
  EXPECT_FLOAT_EQ(adjusted->FindKerning(0, 0), 0.5f * 12);
}

}  // namespace
