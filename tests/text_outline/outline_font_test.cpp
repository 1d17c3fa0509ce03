// Outline fonts: glyph bitmaps per size and sub-pixel phase, the bitmap queue and its limits,
// drawing and advancing, kerning, and the list of fonts with the interface font.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "kvcore/dejavu_fixture.h"
#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/fonts/KVProgramFaces.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/math/FixedConversions.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace {

class OutlineFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    ASSERT_TRUE(converter_);
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    sans_ = list_->LoadFont(TKVDynamicString("DejaVu Sans"));
    ASSERT_NE(sans_, nullptr);
  }
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  std::unique_ptr<CFontList> list_;
  CFont* sans_ = nullptr;
};

constexpr long Px(double pixels) { return long(pixels * 65536); }

TEST_F(OutlineFonts, TwelvePixelsUseFourPhasesTwentyFourOne) {
  struct Case {
    double size, x;
    int bitmap;  // index of the distinct bitmap expected, in order of first use
    short column;
  };
  const Case cases[] = {
      {12, 10.0, 0, 10},   {12, 10.25, 1, 10}, {12, 10.5, 2, 10}, {12, 10.75, 3, 10},
      {12, 10.125, 1, 10},  // (10.125 x 4 + 0.5) rounded down is 41: the 10.25 phase
      {24, 10.0, 4, 10},   {24, 10.25, 4, 10}, {24, 10.5, 4, 11}, {24, 10.75, 4, 11},
  };
  std::vector<TGlyphBitmap*> seen;
  for (Case c : cases) {
    CFixedPoint2 at(Px(c.x), 0);
    short column = -1;
    TGlyphBitmap* b = sans_->GetCharacterBitmap('g', Px(c.size), at, column);
    ASSERT_NE(b, nullptr);
    if (size_t(c.bitmap) == seen.size()) seen.push_back(b);
    EXPECT_EQ(b, seen.at(size_t(c.bitmap))) << c.size << " px at " << c.x;
    EXPECT_EQ(column, c.column) << c.size << " px at " << c.x;
  }
  EXPECT_EQ(std::set<TGlyphBitmap*>(seen.begin(), seen.end()).size(), 5u);
}

TEST_F(OutlineFonts, SpaceAdvancesWithoutDrawing) {
  CRect whole(0, 0, 20, 40);
  CPicture picture(&whole);
  picture.Fill(CPixel{0x00FFFFFF});
  CFixedPoint2 at(Px(2), Px(15));
  TCharacterMetrics m;
  sans_->GetMetrics(' ', m);
  ASSERT_GT(m.advanceX, 0);
  const long built = sans_->BitmapsBuilt();
  sans_->CachedDrawCharacter(&picture, ' ', Px(16), at, CPixel{0}, 0x10000, 0, nullptr);
  EXPECT_EQ(at.x, Px(2) + ZFixMul(m.advanceX, Px(16)));
  EXPECT_EQ(sans_->BitmapsBuilt(), built);
  for (short y = 0; y < 20; ++y)
    for (short x = 0; x < 40; ++x) ASSERT_EQ(picture.RowPointer(y)[x].Get(), 0x00FFFFFFu);
}

// 300 pixels make a 'W' bitmap of far more than 32767 pixels (more than 65536 too, which a 16-bit
// count would wrap to a small block): it is refused, nothing is drawn, the position stays.
TEST_F(OutlineFonts, GlyphTooLargeForABitmapIsRefusedWithoutOverrun) {
  CRect whole(0, 0, 400, 400);
  CPicture picture(&whole);
  picture.Fill(CPixel{0x00FFFFFF});
  CFixedPoint2 at(Px(10), Px(300));
  short column;
  EXPECT_EQ(sans_->GetCharacterBitmap('W', Px(300), at, column), nullptr);
  sans_->CachedDrawCharacter(&picture, 'W', Px(300), at, CPixel{0}, 0x10000, 0, nullptr);
  EXPECT_EQ(at.x, Px(10));
  EXPECT_EQ(picture.RowPointer(200)[150].Get(), 0x00FFFFFFu);
}

TEST_F(OutlineFonts, FullQueueTakesOverTheOldestLargeEnoughBitmap) {
  CFixedPoint2 at(0, 0);
  short column;
  TGlyphBitmap* first = sans_->GetCharacterBitmap('W', Px(40), at, column);  // the oldest, and large
  ASSERT_NE(first, nullptr);
  for (long size = 0; sans_->BitmapCount() < kOneByteBitmapLimit; ++size)
    for (char c = 'a'; c <= 'z' && sans_->BitmapCount() < kOneByteBitmapLimit; ++c)
      ASSERT_NE(sans_->GetCharacterBitmap(c, Px(23) + size * 4096, at, column), nullptr);
  const long built = sans_->BitmapsBuilt();
  TGlyphBitmap* next = sans_->GetCharacterBitmap('o', Px(30), at, column);
  EXPECT_EQ(next, first);  // the same block, taken over
  EXPECT_EQ(sans_->BitmapCount(), kOneByteBitmapLimit);
  // 'W' lost its bitmap: the next use renders it again.
  TGlyphBitmap* again = sans_->GetCharacterBitmap('W', Px(40), at, column);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(sans_->BitmapsBuilt(), built + 2);
}

TEST_F(OutlineFonts, KerningIsZeroInTwoByteMode) {
  const int32_t oneByte = sans_->GetKerningOffset('A', 'V');
  EXPECT_LT(oneByte, 0);  // DejaVu Sans kerns "AV" tighter
  bool previous = KVSetJapanSystem(true);
  {
    CFont twoByte(sans_->Font(), converter_.get(), list_.get());
    EXPECT_TRUE(twoByte.TwoByte());
    EXPECT_EQ(twoByte.GetKerningOffset('A', 'V'), 0);
    // Two-byte mode draws from the outlines; a carriage return only advances.
    CRect whole(0, 0, 30, 60);
    CPicture picture(&whole);
    picture.Fill(CPixel{0x00FFFFFF});
    CFixedPoint2 at(Px(2), Px(20));
    twoByte.CachedDrawCharacter(&picture, 13, Px(16), at, CPixel{0}, 0x10000, 0, nullptr);
    EXPECT_GT(at.x, Px(2));
    twoByte.CachedDrawCharacter(&picture, 'H', Px(16), at, CPixel{0}, 0x10000, 0, nullptr);
    long dark = 0;
    for (short y = 0; y < 30; ++y)
      for (short x = 0; x < 60; ++x) dark += (picture.RowPointer(y)[x].Get() & 0xFF) < 128;
    EXPECT_GT(dark, 10);
  }
  KVSetJapanSystem(previous);
}

TEST_F(OutlineFonts, ScriptsFollowTheFaceLetters) {
  EXPECT_TRUE(sans_->WorksWithScript(0));   // Roman
  EXPECT_TRUE(sans_->WorksWithScript(7));   // DejaVu has Cyrillic
  EXPECT_FALSE(sans_->WorksWithScript(1));  // but no Japanese
  EXPECT_TRUE(sans_->WorksWithScript(99));  // a script not known here
  EXPECT_EQ(sans_->GetFontScript(), 0);
}

// The faces this program draws with are copies in a folder of its own: a watch on the package's
// folder would also see the other test programs that run beside this one open its files.
class PrivateFaceCopies : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = ScratchRoot() / ("jot-outline-faces-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    for (const std::string& file : dejavu::kCoreFiles)
      std::filesystem::copy_file(dejavu::kDir + file, dir_ / file,
                                 std::filesystem::copy_options::overwrite_existing);
    dejavu::FacesDir() = dir_.string() + "/";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
};
[[maybe_unused]] ::testing::Environment* const face_copies =
    ::testing::AddGlobalTestEnvironment(new PrivateFaceCopies);

// The names of the files opened in the font folder since the watch began.
struct FontFolderOpens {
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  FontFolderOpens() { EXPECT_GE(inotify_add_watch(fd, dejavu::FacesDir().c_str(), IN_OPEN), 0); }
  ~FontFolderOpens() { close(fd); }
  std::set<std::string> Files() {
    std::set<std::string> names;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if (event->len) names.insert(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    return names;
  }
};

// Listing the fonts and asking which scripts they write read fontconfig's cached list only; a
// face's file is opened when text is first drawn with it, and no other file with it.
TEST_F(OutlineFonts, FaceFilesAreOpenedOnlyWhenTextIsDrawnWithThem) {
  FontFolderOpens opens;
  CFontList fonts(TFontList::GetFontList(), converter_.get());
  fonts.AddAllOutlineFonts();
  int listed = 0;
  for (CQueue* q = fonts.Fonts().Begin(); q != fonts.Fonts().End(); q = q->next, ++listed) {
    EXPECT_TRUE(static_cast<CFont*>(q)->WorksWithScript(0));
    EXPECT_FALSE(static_cast<CFont*>(q)->WorksWithScript(1));  // DejaVu has no Japanese
  }
  EXPECT_EQ(listed, int(dejavu::kCoreFiles.size()));
  const std::set<std::string> listing = opens.Files();
  EXPECT_TRUE(listing.empty()) << *listing.begin() << " was opened";
  CFont* serif = fonts.LoadFont(TKVDynamicString("DejaVu Serif Bold"));
  ASSERT_NE(serif, nullptr);
  short column = -1;
  CFixedPoint2 at(0, 0);
  EXPECT_NE(serif->GetCharacterBitmap('g', Px(12), at, column), nullptr);
  for (const std::string& file : opens.Files()) EXPECT_EQ(file, "DejaVuSerif-Bold.ttf");
}

// Fake faces of a list of their own: names and types only.
struct FakeFaces {
  TKVCountedPtr<TFontList> list;
  std::vector<TKVFont*> faces;
  FakeFaces() {
    TFontList* made = new TFontList;
    list = made;
    made->Release();
  }
  TKVFont* Add(const char* name, KVFontType type) {
    TKVFont* f = nullptr;
    TKVFont::Create(&f);
    f->SetName(TKVDynamicString(name));
    f->SetDisplayName(TKVDynamicString(name));
    f->SetStyleName(TKVDynamicString("Regular"));
    f->SetFontType(type);
    f->SetFontStyle(0);
    EXPECT_TRUE(list->InsertFontOrdered(f));
    faces.push_back(f);
    return f;
  }
  ~FakeFaces() {
    for (TKVFont*& f : faces) ReleaseIfNotNull(&f);
  }
};

std::vector<std::string> DisplayNames(CFontList& fonts) {
  std::vector<std::string> names;
  for (CQueue* q = fonts.Fonts().Begin(); q != fonts.Fonts().End(); q = q->next) {
    TKVString const& n = static_cast<CFont*>(q)->Font()->DisplayName();
    names.emplace_back(n.StrGet(), n.ByteLength());
  }
  return names;
}

TEST(OutlineFontList, SortsByDisplayNameSkipsOtherTypesAndAddsOnlyNewFaces) {
  FakeFaces fake;
  fake.Add("b", kKVFontTypeTrueType);
  fake.Add("a", kKVFontTypePostScript);
  fake.Add("c", kKVFontTypeTrueType);
  fake.Add("bitmap", kKVFontTypeUnknown);
  std::unique_ptr<CScanConverter> sc(CScanConverter::Create());
  CFontList fonts(static_cast<TFontList*>(fake.list), sc.get());
  fonts.AddAllOutlineFonts();
  EXPECT_EQ(DisplayNames(fonts), (std::vector<std::string>{"a", "b", "c"}));

  CFont* b = fonts.LoadFont(TKVDynamicString("B"));  // case does not count
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b, fonts.LoadFont(TKVDynamicString("b")));
  EXPECT_EQ(fonts.GetFont(b->Font()), b);
  EXPECT_EQ(fonts.LoadFont(TKVDynamicString("nothing like it")), nullptr);

  fake.Add("aa", kKVFontTypeTrueType);
  fonts.AddAllOutlineFonts();  // a second time: only the new face, at the end
  EXPECT_EQ(DisplayNames(fonts), (std::vector<std::string>{"a", "b", "c", "aa"}));
  TKVFont* loose = nullptr;
  TKVFont::Create(&loose);
  loose->SetDisplayName(TKVDynamicString("z"));
  ASSERT_NE(fonts.GetFont(loose), nullptr);
  EXPECT_EQ(DisplayNames(fonts).size(), 5u);
  ReleaseIfNotNull(&loose);
  EXPECT_EQ(fonts.GetFont(nullptr), nullptr);
}

// The program's list before its first need: the interface font is made from its file, with its
// family's number, and draws at once, no installed font listed. Listing them (the font menu asks
// for the fonts) gives the same fonts in the same order as listing at once: the early font takes
// the place of the list's face of its file, and keeps its glyphs; when the list has no face of
// that file, the early font still draws for whoever holds it but is not listed.
TEST(OutlineFontList, TheProgramListServesItsOwnFacesFirstAndListsAtFirstNeed) {
  static TFontList* listed = nullptr;
  const auto source = [] { return listed; };
  std::unique_ptr<CScanConverter> sc(CScanConverter::Create());
  for (const bool hasInterfaceFile : {true, false}) {
    SCOPED_TRACE(hasInterfaceFile ? "the list has the interface font's file" : "it has another copy");
    FakeFaces fake;
    fake.Add("b", kKVFontTypeTrueType);
    TKVFont* sans = fake.Add("DejaVu Sans", kKVFontTypeTrueType);
    sans->SetFaceFile(TKVDynamicString(hasInterfaceFile ? kvcore::InterfaceFontFiles()[0].c_str()
                                                        : (dejavu::FacesDir() + "DejaVuSans.ttf").c_str()),
                      0);
    fake.Add("a", kKVFontTypePostScript);
    listed = static_cast<TFontList*>(fake.list);
    CFontList atOnce(listed, sc.get());
    atOnce.AddAllOutlineFonts();

    CFontList program(sc.get(), source);
    EXPECT_TRUE(program.Waiting());
    CFont* early = program.LoadFont(TKVDynamicString("dejavu sans"));
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(program.Waiting()) << "the interface font listed every font";
    EXPECT_EQ(early->Font()->GetFontNum(), kKVSystemFontFamily);
    EXPECT_EQ(program.LoadFont(TKVDynamicString("DejaVu Sans")), early);
    short column = -1;
    CFixedPoint2 at(0, 0);
    ASSERT_NE(early->GetCharacterBitmap('g', Px(12), at, column), nullptr);
    const long built = early->BitmapsBuilt();

    EXPECT_EQ(DisplayNames(program), DisplayNames(atOnce));  // asking for the fonts lists them
    EXPECT_FALSE(program.Waiting());
    CFont* listedSans = program.LoadFont(TKVDynamicString("DejaVu Sans"));
    ASSERT_NE(listedSans, nullptr);
    EXPECT_EQ(listedSans->Font(), sans);
    EXPECT_EQ(listedSans == early, hasInterfaceFile);
    at = CFixedPoint2(0, 0);
    ASSERT_NE(early->GetCharacterBitmap('g', Px(12), at, column), nullptr);
    EXPECT_EQ(early->BitmapsBuilt(), built) << "the glyph was not kept";
  }
  listed = nullptr;
}

// A name no program face has lists the installed fonts to find it.
TEST_F(OutlineFonts, TheProgramListListsForANameItsOwnFacesLack) {
  CFontList program(converter_.get());
  CFont* serif = program.LoadFont(TKVDynamicString("DejaVu Serif Bold"));
  ASSERT_NE(serif, nullptr);
  EXPECT_FALSE(program.Waiting());
  EXPECT_EQ(DisplayNames(program), DisplayNames(*list_));
  EXPECT_EQ(program.LoadFont(TKVDynamicString("No Such Face")), nullptr);
}

struct OutlineStateRestore {
  ~OutlineStateRestore() { term_object_procs(); }
};

TEST_F(OutlineFonts, InterfaceFontIsLoadedByNameOrLeftNull) {
  OutlineStateRestore restore;
  std::string error;
  ASSERT_TRUE(init_object_procs(TKVDynamicString("No Such Face"), error));
  EXPECT_NE(the_scan_converter, nullptr);
  EXPECT_EQ(the_bezier_evaluator->Depth(), 9);
  EXPECT_EQ(UI_font, nullptr);
  ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error));
  ASSERT_NE(UI_font, nullptr);
  EXPECT_EQ(g_nUIFontID, UI_font->Font()->GetFontNum());
}

// A line of interface text: compared with its reference image, and drawn twice from the same
// bitmaps, each rendered once.
TEST_F(OutlineFonts, InterfaceTextLineMatchesItsReferenceAndRendersEachBitmapOnce) {
  OutlineStateRestore restore;
  std::string error;
  ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error));
  ASSERT_NE(UI_font, nullptr);
  const std::string line = "Brush size 12.5 px - Jotterine";
  const long size = Px(13);

  long measured = 0;
  for (char c : line) {
    TCharacterMetrics m;
    UI_font->GetMetrics((unsigned char)c, m);
    measured += ZFixMul(m.advanceX, int32_t(size));
  }
  EXPECT_EQ(UI_font->BitmapsBuilt(), 0);  // measuring renders nothing

  CRect whole(0, 0, 24, 220);
  CPicture picture(&whole);
  auto draw = [&] {
    picture.Fill(CPixel{0x00FFFFFF});
    CFixedPoint2 at(Px(4.3), Px(17));
    for (char c : line)
      UI_font->CachedDrawCharacter(&picture, (unsigned char)c, size, at, CPixel{0x00203040}, 0x10000, 0,
                                   nullptr);
    return at.x - Px(4.3);
  };
  EXPECT_EQ(draw(), measured);
  const long built = UI_font->BitmapsBuilt();
  EXPECT_GT(built, 10);
  EXPECT_EQ(draw(), measured);
  EXPECT_EQ(UI_font->BitmapsBuilt(), built);

  platform::Surface surface(220, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 220; ++x)
      surface.setPixel(x, y, 0xFF000000u | (picture.RowPointer(short(y))[x].Get() & 0xFFFFFF));
  platform::ImageCompareOptions options;
  options.outputDir = (ScratchRoot() / "jotterine-text-diffs").string();
  const auto result =
      platform::compareWithReference(surface, TestDataDir() + "/interface_text_line.png", options);
  EXPECT_TRUE(result.same) << result.message;
}

}  // namespace
