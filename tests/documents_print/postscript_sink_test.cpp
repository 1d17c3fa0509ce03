#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GhostscriptRender.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "documents/print/PostScriptSink.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "resources/ResourceIds.h"

namespace {

// Each write as its own piece.
class RecordingWriter : public IPSWriter {
 public:
  std::vector<std::string> pieces;
  bool StartPSFile(const char*) override { return true; }
  bool StartPageHeader(short, short) override { return true; }
  bool EndPageHeader() override { return true; }
  bool EndPage() override { return true; }
  bool FinalizePSFile() override { return true; }
  bool FormingPrologue() override { return false; }
  void PS(const char* data, int length) override {
    pieces.emplace_back(data, length < 0 ? std::strlen(data) : std::size_t(length));
  }
};

// String list 5 as a test gives it; the previous source comes back at the end.
class FragmentsScope {
 public:
  explicit FragmentsScope(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    SetIndexStringSource(&Answer);
  }
  ~FragmentsScope() { SetIndexStringSource(nullptr); }

 private:
  static unsigned char const* Answer(short list, short index) {
    static unsigned char buffer[256];
    if (list != 5 || index < 1 || std::size_t(index) > entries_.size()) return nullptr;
    const std::string& e = entries_[std::size_t(index) - 1];
    buffer[0] = static_cast<unsigned char>(e.size());
    std::memcpy(buffer + 1, e.data(), e.size());
    return buffer;
  }
  static inline std::vector<std::string> entries_;
};

}  // namespace

// 32 bytes a line, each line one piece ending "\r\n", upper-case digits high nibble first.
TEST(PostScriptSink, HexDataLines) {
  std::vector<unsigned char> bytes(80);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xF0 + i * 7);
  struct Case {
    long count;
    std::vector<std::size_t> digits;
  } const cases[] = {{15, {30}}, {80, {64, 64, 32}}, {32, {64}}, {33, {64, 2}}, {0, {}}};
  for (const auto& c : cases) {
    RecordingWriter writer;
    sendhexdata(&writer, bytes.data(), c.count);
    ASSERT_EQ(writer.pieces.size(), c.digits.size()) << c.count << " bytes";
    std::string all;
    for (std::size_t i = 0; i < c.digits.size(); ++i) {
      const std::string& piece = writer.pieces[i];
      ASSERT_EQ(piece.size(), c.digits[i] + 2) << c.count << " bytes, line " << i;
      EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
      all += piece.substr(0, piece.size() - 2);
    }
    std::string expected;
    for (long i = 0; i < c.count; ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", bytes[std::size_t(i)]);
      expected += hex;
    }
    EXPECT_EQ(all, expected) << c.count << " bytes";
  }
}

// Without a writer nothing is sent and nothing breaks; a missing 'TEXT' resource sends nothing.
TEST(PostScriptSink, NothingWithoutAWriterOrAResource) {
  const unsigned char bytes[4] = {1, 2, 3, 4};
  sendstring(nullptr, "lost");
  sendhexdata(nullptr, bytes, 4);
  send_postscript_TEXT_resource(nullptr, resources::kTextShapeProcedures);
  FragmentsScope fragments({"%f %f moveto\n"});
  post_string_two_doubles(nullptr, 1, sendstring, 1, 2);

  RecordingWriter writer;
  send_postscript_TEXT_resource(&writer, 31999);
  sendhexdata(&writer, nullptr, 4);
  EXPECT_TRUE(writer.pieces.empty());
}

// A fragment is filled in with the arguments it is given; one asking for other arguments (an
// edited string table) is sent as nothing rather than read past what was passed.
TEST(PostScriptSink, FragmentsFilledInOrRefused) {
  FragmentsScope fragments({"%f %f moveto\n", "%6.2f %f %.1lf arc\n", "%s show\n", "(100%%) %f\n", "%f %d\n",
                            "%*f %f\n", "plain\n"});
  struct Case {
    short index;
    int doubles;
    const char* sent;  // null: nothing
  } const cases[] = {
      {1, 2, "1.500000 -2.000000 moveto\n"},
      {2, 3, "  1.50 -2.000000 3.0 arc\n"},
      {3, 2, nullptr},
      {4, 2, nullptr},
      {5, 2, nullptr},
      {6, 2, nullptr},
      {2, 2, nullptr},
      {1, 3, nullptr},
      {8, 2, nullptr},
  };
  for (const auto& c : cases) {
    RecordingWriter writer;
    if (c.doubles == 2) post_string_two_doubles(&writer, c.index, sendstring, 1.5, -2);
    else post_string_three_doubles(&writer, c.index, sendstring, 1.5, -2, 3);
    if (!c.sent) {
      EXPECT_TRUE(writer.pieces.empty()) << "entry " << c.index << " with " << c.doubles;
      continue;
    }
    ASSERT_EQ(writer.pieces.size(), 1u) << "entry " << c.index;
    EXPECT_EQ(writer.pieces[0], c.sent);
  }
  RecordingWriter writer;
  post_string(&writer, 7, sendstring);
  post_string(&writer, 4, sendstring);  // as it stands, no formatting
  EXPECT_EQ(writer.pieces, (std::vector<std::string>{"plain\n", "(100%%) %f\n"}));
}

TEST(PostScriptSink, ConversionKinds) {
  const struct {
    const char* pattern;
    const char* kinds;
    bool takes;
  } cases[] = {
      {"%d %d %f", "ddf", true}, {"%c plate", "c", true}, {"(%s) (%s)", "ss", true}, {"100%%", "", true},
      {"%f", "d", false},        {"%ld", "d", false},     {"%n", "", false},         {"%p", "f", false},
      {"%f %f", "f", false},     {"%f", "ff", false},     {"%-6.4f", "f", true},     {"%", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(post_string_takes(c.pattern, c.kinds), c.takes) << c.pattern;
}

// The shipped procedures draw what the shape layer asks: a closed path of curves filled red and
// stroked with a given cap, join and width.
TEST(PostScriptSink, ShippedShapeProceduresDraw) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::int16_t file = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(file, -1);
  RecordingWriter procedures;
  send_postscript_TEXT_resource(&procedures, resources::kTextShapeProcedures);
  store.CloseFile(file);
  ASSERT_EQ(procedures.pieces.size(), 1u) << "one piece, the whole text";
  for (const char* name : {"/m ", "/c ", "/cp ", "/s ", "/rgb ", "/cmyk ", "/bs ", "/es "})
    EXPECT_NE(procedures.pieces[0].find(name), std::string::npos) << name;
  if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";

  ScratchFolder folder;
  const std::string ps = folder / "shape.ps";
  WriteWhole(
      ps, procedures.pieces[0] +
              "bs\n 20 20 m\n 20 20 120 20 120 20 c\n 120 20 120 120 120 120 c\n"
              " 120 120 20 120 20 120 c\n 20 120 20 20 20 20 c\n cp\n"
              " gsave\n 1.000000 0.000000 0.000000 rgb fill\n grestore\n"
              " 0 0 0 1 cmyk 0 0 6.000000 s\nes\n 0 0 1 rgb 200 200 m 250 250 20 0 360 arc fill\nshowpage\n");
  const RenderedPage page = RenderFirstPage(ps, folder / "shape.ppm");
  ASSERT_GT(page.width, 0);
  // PostScript's y grows upwards: the square's centre is 70 points from the bottom.
  const int h = page.height;
  EXPECT_EQ(page.at(70, h - 70), (std::array<int, 3>{255, 0, 0})) << "filled red";
  const auto edge = page.at(20, h - 70);
  EXPECT_TRUE(edge[0] < 80 && edge[1] < 80 && edge[2] < 80) << "stroked in black";
  EXPECT_EQ(page.at(17, h - 70), page.at(20, h - 70)) << "6 points wide";
  EXPECT_EQ(page.at(10, h - 70), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(page.at(250, h - 250), (std::array<int, 3>{0, 0, 255})) << "es restored the state";
}

// Entry N of string list 5 is the string table's "Str#|5_N" as it stands; a missing one reads as
// its key between tildes, "~5_N~". Every entry the page program, the marks and the shape layer
// send is in the shipped table. The next call overwrites the one buffer.
TEST(PostScriptSink, FragmentsOfTheShippedTable) {
  namespace fw = Vonti::Tessary::Framework;
  ASSERT_TRUE(fw::String::Table::instance().load(SourceDir() + "/resources/locale/en/StringData.xml"));
  struct Case {
    short index;
    const char* text;
  } const cases[] = {
      {1, "%f %f moveto %f %f lineto\r"},
      {21, "gsave %d %d translate\r"},
      {24, "grestore\r"},
      {64, "gsave 0 %d translate 1 -1 scale\r"},
      {0, "~5_0~"},
      {68, "~5_68~"},
      {999, "~5_999~"},
  };
  for (const Case& c : cases) EXPECT_STREQ(get_post_string(c.index), c.text) << c.index;
  const char* first = get_post_string(24);
  get_post_string(1);
  EXPECT_STREQ(first, "%f %f moveto %f %f lineto\r") << "one buffer, overwritten";
  for (short used :
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 37, 38, 39, 40,
        41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 63, 64, 65, 66, 67}) {
    const std::string text = get_post_string(used);
    EXPECT_FALSE(text.empty()) << used;
    EXPECT_NE(text.front(), '~') << "entry " << used << " is missing from the shipped table";
  }
}
