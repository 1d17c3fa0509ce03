/*
 * Tests the resource compiler from manifest lines down to the bytes of single resources. One group
 * opens a resource file that the build has already compiled and compares its contents with literal
 * bytes or with the source files. The other tests write small manifests and sources into scratch
 * folders, or call single compile functions directly, and check the output or the error text. A
 * hand-made PNG header drives the size limit without any real pixels. Each fixture test opens the
 * built file afresh in its own store.
 */
#include "ScratchRoot.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Rescomp.h"
#include "base/ResourceStore.h"
#include "png_chunks.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using platform::MakeResType;
using platform::ResourceStore;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::string kRoundTripDir = TestDataDir() + "/roundtrip/";

// Reads through the stream buffer, so white space and line ends are kept. A file that cannot be
// opened gives an empty result and no error.
Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch folder for one test, removed afterwards.
class TempDir {
 public:
  // The process id separates test processes and the counter separates folders within one, so two
  // live objects do not share a folder.
  TempDir() {
    path_ = ScratchRoot() / ("rescomp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  // The temporary stream closes at the end of its statement, so the file is complete when the path
  // is returned. Binary mode keeps line ends as given. The name must not lead into a subfolder, as
  // none is created here.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }
  // Only forms the path; neither the file nor a folder on the way to it is created.
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// The round-trip file is compiled by the build from data/roundtrip.
class CompiledRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = store_.OpenFile(BinaryDir() + "/tests/rescomp/roundtrip.rsrc", platform::kResPermRead);
    // A failed assertion in SetUp makes the framework skip the test body, so the tests can take an
    // open file for granted.
    ASSERT_GT(file_, 0) << store_.LastError();
  }
  // The array reference accepts only literals of four characters plus the closing zero, so a type
  // such as "STR" does not compile. A missing resource is recorded as a failure and yields empty
  // bytes, which lets the caller's comparison go on without touching a null result.
  Bytes Data(const char (&type)[5], std::int16_t id) {
    auto res = store_.Get(MakeResType(type), id);
    EXPECT_TRUE(res) << type << " " << id;
    return res ? res->data : Bytes();
  }
  ResourceStore store_;
  std::int16_t file_ = -1;
};

TEST_F(CompiledRoundTrip, StringListHasOneStringALine) {
  const std::string expected[] = {"First", "", "Third has UTF-8: caf\xc3\xa9"};
  // The list starts with a two-byte count, high byte first, and each string follows its length
  // byte. Lengths count bytes, not characters: the third string has 21 characters but a length of
  // 22, because its last letter takes two bytes. The empty line still counts as a string.
  Bytes want = {0, 3};
  for (const std::string& s : expected) {
    want.push_back(std::uint8_t(s.size()));
    want.insert(want.end(), s.begin(), s.end());
  }
  EXPECT_EQ(Data("STR#", 200), want);
  EXPECT_EQ(store_.Get(MakeResType("STR#"), 200)->name(), "List");
}

TEST_F(CompiledRoundTrip, FilesKeptAsTheyAre) {
  EXPECT_EQ(Data("TEXT", 201), FileBytes(kRoundTripDir + "readme.txt"));
  EXPECT_FALSE(store_.Get(MakeResType("TEXT"), 201)->hasName());
  EXPECT_EQ(Data("PNGI", 203), FileBytes(kRoundTripDir + "icon.png"));
  EXPECT_EQ(Data("PNG ", 204), FileBytes(kRoundTripDir + "picture.png"));
}

TEST_F(CompiledRoundTrip, CursorBitsMaskAndHotSpot) {
  Bytes cursor = Data("CURS", 202);
  // 68 bytes are 34 words: 16 image rows, 16 mask rows and the two hot spot values. The size has
  // to be asserted first because row() reads without a bounds check.
  ASSERT_EQ(cursor.size(), 68u);
  // Reads word number "at", high byte first. In a picture row the top bit is x = 0, so x = 7 is
  // 0x0100, and x = 6 to 8 together are 0x0200 + 0x0100 + 0x0080 = 0x0380.
  auto row = [&](int at) { return (cursor[at * 2] << 8) | cursor[at * 2 + 1]; };
  EXPECT_EQ(row(0), 0x0100);           // top of the vertical arm: black at x = 7
  EXPECT_EQ(row(16 + 0), 0x0380);      // with a white rim either side
  EXPECT_EQ(row(16 + 7) & 0x0100, 0);  // the centre is open
  EXPECT_EQ(row(32), 7);               // hot spot v
  EXPECT_EQ(row(33), 7);               // hot spot h
}

TEST_F(CompiledRoundTrip, HexAndRecordSources) {
  EXPECT_EQ(Data("DATA", 205), (Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}));
  // Numbers are stored high byte first: the f32 bytes are 1.5 and the f64 bytes are -0.25.
  // Alignment counts from the start of the record, so after 41 bytes "align 4" adds three zeros to
  // reach 44, and "pad 2" then adds two whatever the position, ending at 46.
  const Bytes record = {
      0x01, 0xff, 0xff, 0x12, 0x34, 0xff, 0xfe, 0xca, 0xfe, 0xba, 0xbe, 0xff, 0xff, 0xff, 0xfd,  // integers
      0x3f, 0xc0, 0x00, 0x00, 0xbf, 0xd0, 0,    0,    0,    0,    0,    0,                       // f32, f64
      'P',  'N',  'G',  ' ',  3,    'p',  '"',  's',  'c',  0,    't',  'A',  0x0a, 0x0b,        // 41 bytes
      0,    0,    0,                                                                             // align 4
      0,    0};                                                                                  // pad 2
  EXPECT_EQ(Data("DATA", -206), record);
  auto res = store_.Get(MakeResType("DATA"), -206);
  EXPECT_TRUE(res->hasName());  // "" is a name, - is none
  EXPECT_EQ(res->name(), "");
}

TEST_F(CompiledRoundTrip, MenuSource) {
  // Each item starts with six bytes: 0 for enabled or 1 for disabled, the key or 0, the modifiers,
  // two bytes that end in the submenu id, and the length of the text after them. A separator is
  // stored as a disabled item named "-".
  const Bytes menu = {0, 1,   0, 5, 'T', 'o', 'o', 'l', 's', 0,   5,    // version, enabled, title, 5 items
                      0, 'B', 0, 0, 0,   5,   'B', 'r', 'u', 's', 'h',  // key B
                      0, 'E', 3, 0, 0,   6,   'E', 'r', 'a', 's', 'e', 'r',  // Shift and Option with E
                      1, 0,   0, 0, 0,   1,   '-',                           // separator
                      1, 0,   0, 0, 0,   6,   'L', 'o', 'c', 'k', 'e', 'd',  // disabled
                      0, 0,   0, 0, 208, 4,   'M', 'o', 'r', 'e'};           // opens menu 208
  EXPECT_EQ(Data("MENU", 207), menu);
}

// The same three resources are listed in two orders and must serialize to identical bytes, so
// moving lines about in a manifest does not change the built file.
TEST(Rescomp, OutputDoesNotDependOnLineOrder) {
  TempDir dir;
  dir.Write("a.hex", "01");
  dir.Write("b.hex", "02");
  platform::ResourceFileImage first, second;
  ASSERT_TRUE(
      rescomp::CompileManifest(dir.Write("m1.txt", "DATA 2 - b.hex\nTEXT 1 - a.hex\nDATA 1 - a.hex\n"), first)
          .ok);
  ASSERT_TRUE(rescomp::CompileManifest(
                  dir.Write("m2.txt", "DATA 1 - a.hex\nDATA 2 - b.hex\nTEXT 1 - a.hex\n"), second)
                  .ok);
  Bytes a, b;
  ASSERT_EQ(platform::SerializeResourceFile(first, a), platform::kResOK);
  ASSERT_EQ(platform::SerializeResourceFile(second, b), platform::kResOK);
  EXPECT_EQ(a, b);
}

TEST(Rescomp, RunWritesAFileTheStoreReads) {
  TempDir dir;
  dir.Write("s.txt", "one\ntwo\n");
  // The folder "out" does not exist yet, so Run has to create it before writing.
  const std::string out = dir.Path("out/Test.rsrc");
  ASSERT_TRUE(rescomp::Run(dir.Write("m.txt", "STR# 128 \"Two\" s.txt\n"), out).ok);
  ResourceStore store;
  ASSERT_GT(store.OpenFile(out), 0);
  // The newline after "two" ends that string and does not start an empty third one.
  EXPECT_EQ(store.Get(MakeResType("STR#"), 128)->data, (Bytes{0, 2, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'}));
}

// Each bad manifest or source gives an error that names the problem.
TEST(Rescomp, BadInputIsReportedWithItsPlace) {
  struct Case {
    const char* manifest;
    const char* source;  // written as src.<ext> where the manifest names it
    const char* sourceName;
    const char* errorPart;
  };
  const std::string longLine(256, 'x');
  const Case cases[] = {
      {"STR 1 - src.txt", "a", "src.txt", "four characters"},
      {"STR# 40000 - src.txt", "a", "src.txt", "bad resource id"},
      {"STR# 1x - src.txt", "a", "src.txt", "bad resource id"},
      {"STR# 1 \"open src.txt", "a", "src.txt", "missing closing"},
      {"STR# 1 -", "a", "src.txt", "expected: type id name source"},
      {"STR# 1 - src.txt\nSTR# 1 - src.txt", "a", "src.txt", "listed twice"},
      {"STR# 1 - missing.txt", "a", "src.txt", "cannot read"},
      {"DATA 1 - src.qqq", "anything", "src.qqq", "no compiler for '.qqq'"},
      {"STR# 1 - src.txt color=red", "a", "src.txt", "unknown option 'color'"},
      {"STR# 1 - src.txt nonsense", "a", "src.txt", "expected key=value"},
      {"STR# 1 - src.txt", nullptr, "src.txt", "line 2 has 256 bytes"},
      {"DATA 1 - src.hex", "abc", "src.hex", "odd number"},
      {"DATA 1 - src.hex", "zz", "src.hex", "not a hex digit"},
      {"DATA 1 - src.rec", "u8 256", "src.rec", "does not fit in u8"},
      {"DATA 1 - src.rec", "i16 -32769", "src.rec", "does not fit in i16"},
      {"DATA 1 - src.rec", "u8 1\nword 3", "src.rec", "line 2: unknown field kind 'word'"},
      {"DATA 1 - src.rec", "type 'ABC'", "src.rec", "four characters in single quotes"},
      {"DATA 1 - src.rec", "pstr \"unclosed", "src.rec", "missing closing"},
      {"DATA 1 - src.rec", "align 0", "src.rec", "above 0"},
      {"CURS 1 - src.png", "not a png", "src.png", "hotspot=x,y"},
      {"CURS 1 - src.png hotspot=1,1", "not a png", "src.png", "not a readable PNG"},
      {"PNGI 1 - src.png", "\x89PNG\r\n\x1a\n", "src.png", "not a readable PNG"},
      {"DATA 1 - src.menu", "title \"A\"", "src.menu", "compiled as type MENU"},
      {"MENU 1 - src.menu", "", "src.menu", "a menu needs a title"},
      {"MENU 1 - src.menu", "# none\nitem \"A\"", "src.menu", "line 2: a menu starts with its title"},
      {"MENU 1 - src.menu", "title A", "src.menu", "line 1: expected a string in double quotes"},
      {"MENU 1 - src.menu", "title \"A\"\ntitle \"B\"", "src.menu", "line 2: a menu has one title"},
      {"MENU 1 - src.menu", "title \"A\" hidden", "src.menu", "unknown title option 'hidden'"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" bold", "src.menu", "line 2: unknown item option 'bold'"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" key=BC", "src.menu", "key= takes one character"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" key=\x01", "src.menu", "a printable character"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" submenu=256", "src.menu", "a submenu id is 1 to 255"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" submenu=0", "src.menu", "a submenu id is 1 to 255"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" submenu=7x", "src.menu", "a submenu id is 1 to 255"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\"\nitem \"C\" key=C submenu=9", "src.menu",
       "line 3: item 2: an item that opens a submenu has no key equivalent"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"B\" shift", "src.menu", "modifier keys without a key"},
      {"MENU 1 - src.menu", "title \"A\"\nitem \"-\"", "src.menu", "a separator is written 'separator'"},
      {"MENU 1 - src.menu", "title \"A\"\nseparator x", "src.menu", "a separator takes no options"},
      {"MENU 1 - src.menu", "title \"A\"\nheading \"B\"", "src.menu", "unknown menu line 'heading'"},
      {"MENU 1 - src.menu hotspot=1,1", "title \"A\"", "src.menu", "unknown option 'hotspot'"},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so no source left by an earlier row can be found by a later one.
    TempDir dir;
    // A null source selects the text with the overlong line, which is built at run time and so
    // does not fit the table's literals.
    std::string source = c.source ? c.source : "short\n" + longLine + "\n";
    dir.Write(c.sourceName, source);
    platform::ResourceFileImage image;
    rescomp::Result r = rescomp::CompileManifest(dir.Write("manifest.txt", c.manifest), image);
    EXPECT_FALSE(r.ok) << c.manifest;
    EXPECT_THAT(r.error, ::testing::HasSubstr(c.errorPart)) << c.manifest;
    // The manifest is named in each message, even when the mistake lies in the source file.
    EXPECT_THAT(r.error, ::testing::HasSubstr("manifest.txt:")) << c.manifest;
  }
}

TEST(Rescomp, CursorAndIconSizesAreChecked) {
  const Bytes icon = FileBytes(kRoundTripDir + "icon.png");  // 32 x 32
  Bytes out;
  EXPECT_THAT(rescomp::CompileCursor(icon, 0, 0, out).error, ::testing::HasSubstr("16 x 16"));
  const Bytes cursor = FileBytes(kRoundTripDir + "cursor.png");
  // With 16 columns the last valid position is 15, so 16 is the first value refused.
  EXPECT_THAT(rescomp::CompileCursor(cursor, 16, 0, out).error, ::testing::HasSubstr("hot spot"));
  EXPECT_TRUE(rescomp::CheckPng(cursor, true).ok);  // 16 x 16 is the smallest icon
  EXPECT_TRUE(rescomp::CheckPng(icon, true).ok);
}

using pngtest::AppendChunk;

// A header promising a picture and almost no data: what a small hostile file
// looks like.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  for (std::uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(std::uint8_t(v >> s));
  // Eight bits a channel, colour type 6 (red, green, blue and alpha), then the standard
  // compression and filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  // AppendChunk writes correct checksums, so the file is not turned away for a damaged chunk
  // before its size is looked at.
  AppendChunk(png, "IHDR", ihdr);
  AppendChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00});
  AppendChunk(png, "IEND", {});
  return png;
}

TEST(Rescomp, PicturesLargerThanTheResourceLimitAreRefused) {
  struct Case {
    std::uint32_t width, height;
    // 4096 x 4096 is the largest size that passes the limit; one more pixel in either direction is
    // too many.
    bool tooLarge;
  } cases[] = {{32767, 32767, true}, {4097, 4096, true}, {4096, 4097, true}, {4096, 4096, false}};
  for (const Case& c : cases) {
    const rescomp::Result r = rescomp::CheckPng(PngHeader(c.width, c.height), false);
    EXPECT_FALSE(r.ok);  // none has pixel data
    // The 4096 x 4096 header must fail too, but with another message, so the error text is
    // compared and not just the result. For the larger sizes the limit has to be reported ahead of
    // the missing pixels.
    EXPECT_EQ(r.error.find("larger than a resource picture") != std::string::npos, c.tooLarge)
        << c.width << "x" << c.height << ": " << r.error;
  }
}

TEST(Rescomp, StringListEdges) {
  Bytes out;
  // Empty input is a list of no strings, not a list with one empty string.
  ASSERT_TRUE(rescomp::CompileStringList("", out).ok);
  EXPECT_EQ(out, (Bytes{0, 0}));
  ASSERT_TRUE(rescomp::CompileStringList("a\r\nb", out).ok);  // CRLF and no final newline
  // The carriage return is not part of "a", and the last line counts without a newline. The same
  // vector is reused, so this also shows that earlier output is replaced, not extended.
  EXPECT_EQ(out, (Bytes{0, 2, 1, 'a', 1, 'b'}));
  // The longest string allowed: a two-byte count, one length byte of 255 and the text make 258
  // bytes.
  ASSERT_TRUE(rescomp::CompileStringList(std::string(255, 'y'), out).ok);
  EXPECT_EQ(out.size(), 2u + 1 + 255);
}

}  // namespace
