// The splash screen: its layout file (platform choice, partial items, glory-shot slots), which
// glory shots it shows, how a shot is scaled into its slot, its text and faces, and its look over
// the start-up screen (JOT_WRITE_REFERENCES=1 writes the reference anew).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "kvcore/fonts/FontSetup.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/Screen.h"
#include "platform/windows/WindowLook.h"
#include "workspace/BrandedText.h"
#include "workspace/ContentFiles.h"
#include "workspace/SplashScreen.h"
#include "workspace/WorkspaceHost.h"

namespace {

namespace fs = std::filesystem;
using RectF = CSplashScreen::Thumbnails::RectF;

const fs::path kShipped = fs::path(SourceDir()) / "resources/locale/en";

// The splash finds its faces in fontconfig's current configuration, which is given back at the
// end as the program gives it back at quit: the leak checker then finds none of it.
struct ReleaseFontConfiguration : ::testing::Environment {
  void TearDown() override { FcConfigSetCurrent(nullptr); }
};
::testing::Environment* const kReleaseFonts =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontConfiguration);

class SplashScreenTest : public ::testing::Test {
 protected:
  SplashScreenTest() {
    root = ScratchRoot() / ("jot-splash-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    fs::create_directories(root / "Splash Screen/Default");
    fs::create_directories(root / "locale/en");
    std::ofstream(root / "locale/en/StringData.xml")
        << R"(<strings><category key="Branding"/><string key="Copyright" value="Painted here."/></strings>)";
    fs::copy_file(kShipped / "Splash Screen/Default/splash.png", root / "Splash Screen/Default/splash.png");
    Vonti::Tessary::Framework::SetBundleResourceFolder(root.string());
    Vonti::Tessary::Framework::String::Table::finalize();
    shown() = &backend;
    workspace_host_hooks().backend = [] { return shown(); };
    workspace_host_hooks().no_alerts = [] { return true; };
    workspace_host_hooks().log_alert = [](const std::string&) {};
  }
  ~SplashScreenTest() override {
    DisposeSplash();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void writeLayout(const std::string& text) {
    std::ofstream(root / "Splash Screen/Default/splash.layout") << text;
  }
  // `count` glory shots, named shot-00.jpg on, copied round from the shipped ones.
  void writeShots(int count) {
    const fs::path folder = root / "Welcome/images/GloryShots";
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "shot-%02d.jpg", i);
      char shipped[32];
      std::snprintf(shipped, sizeof shipped, "shot-%02d.jpg", i % 6 + 1);
      fs::copy_file(kShipped / "Welcome/images/GloryShots" / shipped, folder / name);
    }
  }
  static int& serial() {
    static int n = 0;
    return n;
  }
  static platform::Backend*& shown() {
    static platform::Backend* b = nullptr;
    return b;
  }

  fs::path root;
  platform::HeadlessBackend backend{800, 600};
  ScopedRestore<WorkspaceHostHooks> hooks{workspace_host_hooks()};
};

TEST_F(SplashScreenTest, LayoutFillsWhatItNamesAndKeepsTheRest) {
  const struct {
    const char* what;
    const char* layout;
    int item;
    TextItem expected;  // text is not compared
  } cases[] = {
      // The first element is meant for another platform: the second is taken, whatever it says.
      {"platform choice",
       R"(<l><major-message platform="win"><layout x="1" y="2" width="3" height="4"/></major-message>
            <major-message><layout x="10" y="20" width="30" height="40"/><font size="9" face="Serif"/></major-message></l>)",
       0,
       {{20, 10, 60, 40}, 9.0f, 0, L"", "Serif"}},
      {"first meant for this platform",
       R"(<l><major-message platform="mac"><layout x="1" y="2" width="3" height="4"/></major-message>
            <major-message><layout x="10" y="20" width="30" height="40"/></major-message></l>)",
       0,
       {{2, 1, 6, 4}, 14.0f, 0, L"", ""}},
      {"only another platform's",
       R"(<l><version platform="win"><font size="30"/></version></l>)",
       2,
       {{320, 530, 340, 605}, 14.0f, 0, L"", ""}},
      // Only a colour: the rectangle stays 380, 340, 150, 20.
      {"colour only",
       R"(<l><minor-message platform="mac"><color red="1" green="2" blue="3" alpha="4"/></minor-message></l>)",
       1,
       {{340, 380, 360, 530}, 14.0f, 0x04010203u, L"", ""}},
      // Missing attributes read as 0.
      {"missing attributes",
       R"(<l><copyright platform="mac"><layout x="5"/><font/></copyright></l>)",
       3,
       {{0, 5, 0, 5}, 0.0f, 0, L"", ""}},
      {"damaged file",
       R"(<l><major-message platform="mac"><layout x="5")",
       0,
       {{320, 380, 340, 530}, 14.0f, 0, L"", ""}},
  };
  for (const auto& c : cases) {
    writeLayout(c.layout);
    CSplashScreen splash;
    splash.Init();
    const TextItem& got = splash.textItem(c.item);
    EXPECT_EQ(got.rect.top, c.expected.rect.top) << c.what;
    EXPECT_EQ(got.rect.left, c.expected.rect.left) << c.what;
    EXPECT_EQ(got.rect.bottom, c.expected.rect.bottom) << c.what;
    EXPECT_EQ(got.rect.right, c.expected.rect.right) << c.what;
    EXPECT_EQ(got.size, c.expected.size) << c.what;
    EXPECT_EQ(got.color, c.expected.color) << c.what;
    EXPECT_EQ(got.face, c.expected.face) << c.what;
    EXPECT_EQ(splash.textItem(CBrandedWindow::kVersion).text, L"1.0.067") << c.what;
  }
}

TEST_F(SplashScreenTest, CopyrightComesFromTheStringTableOnlyWhenTheLayoutPlacesIt) {
  writeLayout(R"(<l><major-message platform="mac"/></l>)");
  CSplashScreen without;
  without.Init();
  EXPECT_EQ(without.textItem(CBrandedWindow::kCopyright).text, L"");
  writeLayout(R"(<l><copyright platform="mac"/></l>)");
  CSplashScreen with;
  with.Init();
  EXPECT_EQ(with.textItem(CBrandedWindow::kCopyright).text, L"Painted here.");
}

TEST_F(SplashScreenTest, GloryShotSlotsComeFromTheFirstFourDestinations) {
  writeLayout(R"(<l><gloryshots platform="mac"><source x="1.5" y="2" width="30" height="20"/>
      <destination order="2" index="7" x="10" y="11" width="12" height="13"/>
      <destination order="9" index="1" x="1" y="1" width="1" height="1"/>
      <destination order="-1" index="1" x="1" y="1" width="1" height="1"/>
      <destination order="2" index="5" x="20" y="21" width="22" height="23"/>
      <destination order="0" index="4" x="1" y="1" width="1" height="1"/>
    </gloryshots></l>)");
  CSplashScreen splash;
  splash.Init();
  const auto& t = splash.thumbnails();
  EXPECT_EQ(t.source, (RectF{1.5f, 2, 30, 20}));
  // The later slot 2 overwrites the earlier; orders outside 0-3 address nothing; the fifth is not read.
  EXPECT_EQ(t.destination[2], (RectF{20, 21, 22, 23}));
  EXPECT_EQ(t.index[2], 5);
  EXPECT_EQ(t.destination[0], RectF{});
  EXPECT_EQ(t.index[0], 0);
}

TEST(GloryShots, FirstLaunchTakesTheLayoutsChoiceElseFourAtRandom) {
  std::vector<std::string> ten;
  for (int i = 0; i < 10; ++i) ten.push_back("s" + std::to_string(i));
  const std::vector<std::string> three(ten.begin(), ten.begin() + 3);
  // Draws 0, then the middle of what is left, then the top end of the range.
  const std::vector<long> draws = {0, 1073741824L, 2147483647L, 0};
  const struct {
    const char* what;
    const std::vector<std::string>* shots;
    bool first;
    std::uint16_t index[4];
    std::vector<std::string> expected;
  } cases[] = {
      {"first launch", &ten, true, {0, 1, 2, 3}, {"s0", "s1", "s2", "s3"}},
      {"first launch, own order", &ten, true, {9, 0, 4, 4}, {"s9", "s0", "s4", "s4"}},
      {"index 10 is past the list", &ten, true, {0, 1, 2, 10}, {"s0", "s5", "s9", "s1"}},
      {"later launch", &ten, false, {0, 1, 2, 3}, {"s0", "s5", "s9", "s1"}},
      {"fewer than four", &three, true, {0, 1, 2, 0}, {}},
      {"fewer than four, later", &three, false, {0, 1, 2, 0}, {}},
  };
  for (const auto& c : cases) {
    std::size_t next = 0;
    const auto random = [&] { return draws[next++ % draws.size()]; };
    EXPECT_EQ(CSplashScreen::ChooseGloryShots(*c.shots, c.first, c.index, random), c.expected) << c.what;
  }
}

TEST_F(SplashScreenTest, GloryShotsAreTheJpegFilesOfTheWelcomeFolder) {
  writeShots(3);
  const fs::path folder = root / "Welcome/images/GloryShots";
  fs::create_directories(folder / "inner.jpg");
  std::ofstream(folder / "notes.txt") << "x";
  std::ofstream(folder / "upper.JPG") << "x";
  std::ofstream(folder / "long.jpeg") << "x";
  std::vector<std::string> names;
  for (const std::string& path : CSplashScreen::GloryShotFiles())
    names.push_back(fs::path(path).filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"shot-00.jpg", "shot-01.jpg", "shot-02.jpg", "upper.JPG"}));
}

TEST_F(SplashScreenTest, ADamagedShotLeavesItsSlotEmpty) {
  writeLayout(
      R"(<l><gloryshots platform="mac"><destination order="0" index="0"/><destination order="1" index="1"/>
      <destination order="2" index="2"/><destination order="3" index="3"/></gloryshots></l>)");
  writeShots(4);
  std::ofstream(root / "Welcome/images/GloryShots/shot-01.jpg", std::ios::trunc) << "not a picture";
  CSplashScreen splash;
  splash.Init();  // no workspace yet: the first launch
  const auto& t = splash.thumbnails();
  EXPECT_NE(t.image[0], nullptr);
  EXPECT_EQ(t.image[1], nullptr);
  EXPECT_NE(t.image[2], nullptr);
  EXPECT_NE(t.image[3], nullptr);
}

// Pixels of a 40 x 30 window after drawing a 20 x 10 image (left half red, right half blue).
TEST(ScaledSubimage, TheSourcePartFillsTheDestination) {
  platform::Surface image(20, 10);
  {
    platform::CairoContext c(image);
    cairo_set_source_rgb(c.get(), 1, 0, 0);
    cairo_rectangle(c.get(), 0, 0, 10, 10);
    cairo_fill(c.get());
    cairo_set_source_rgb(c.get(), 0, 0, 1);
    cairo_rectangle(c.get(), 10, 0, 10, 10);
    cairo_fill(c.get());
  }
  const struct {
    const char* what;
    RectF source, destination;
    struct Probe {
      int x, y;
      std::uint32_t pixel;
    } probes[4];
  } cases[] = {
      // Equal: the image at its own size at the window's origin (its bottom left), clipped.
      {"equal",
       {0, 0, 15, 30},
       {0, 0, 15, 30},
       {{5, 25, 0xFFFF0000}, {12, 25, 0xFF0000FF}, {17, 25, 0}, {5, 15, 0}}},
      // The right half scaled up into a 20 x 20 slot at (20, 5) from the bottom.
      {"scaled",
       {10, 0, 10, 10},
       {20, 5, 20, 20},
       {{25, 10, 0xFF0000FF}, {35, 20, 0xFF0000FF}, {19, 15, 0}, {30, 26, 0}}},
      // No usable source: drawn at its own size from the window's origin, clipped.
      {"empty source",
       {0, 0, 0, 0},
       {0, 0, 40, 30},
       {{5, 25, 0xFFFF0000}, {15, 25, 0xFF0000FF}, {25, 25, 0}, {5, 19, 0}}},
  };
  for (const auto& c : cases) {
    platform::Surface window(40, 30);
    {
      platform::CairoContext context(window);
      CSplashScreen::DrawScaledSubimage(context.get(), image.cairoSurface(), c.source, c.destination, 30);
    }
    for (const auto& p : c.probes)
      EXPECT_EQ(window.pixel(p.x, p.y), p.pixel) << c.what << " at " << p.x << "," << p.y;
  }
}

TEST(BrandedText, AFaceNoFontHasDrawsInTheInterfaceFace) {
  EXPECT_TRUE(workspace::HasFontFamily("DejaVu Sans"));
  EXPECT_FALSE(workspace::HasFontFamily("Nonesuch Grotesque Display"));
  EXPECT_FALSE(workspace::HasFontFamily(""));
  const auto draw = [](const std::string& faceName) {
    platform::Surface s(120, 40);
    platform::CairoContext c(s);
    cairo_font_face_t* face = workspace::BrandedFontFace(faceName);
    workspace::DrawCentredTextBox(c.get(), "Wet paint dries", 0, 0, 120, 40, face, 14, 0x000000);
    cairo_font_face_destroy(face);
    return s;
  };
  const platform::Surface unknown = draw("Nonesuch Grotesque Display"), empty = draw("");
  const platform::Surface dejavu = draw("DejaVu Sans");
  int inked = 0, differ = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      inked += unknown.pixel(x, y) != 0;
      differ += unknown.pixel(x, y) != empty.pixel(x, y);
      differ += unknown.pixel(x, y) != dejavu.pixel(x, y);
    }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(differ, 0);
}

// The splash's faces are looked for among the program's own fonts first, by their files: a family
// of the content folder is had without reading fontconfig's configuration.
TEST(BrandedText, AFamilyOfTheContentFolderIsFoundBeforeTheFontConfigurationIsRead) {
  const fs::path folder = ScratchRoot() / ("jot-branded-fonts-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", folder / "Mono.ttf",
                fs::copy_options::overwrite_existing);
  // A setup started afresh on the configuration the tests have.
  FcConfig* kept = FcConfigReference(nullptr);
  kvcore::ReleaseFontSetup();
  FcConfigSetCurrent(kept);
  FcConfigDestroy(kept);
  kvcore::StartFontSetup(folder.string());
  EXPECT_TRUE(workspace::HasFontFamily("dejavu sans mono"));
  EXPECT_TRUE(workspace::HasFontFamily("DejaVu Sans"));  // the interface font's file
  EXPECT_TRUE(kvcore::FontSetupWaiting()) << "fontconfig was asked";
  EXPECT_FALSE(workspace::HasFontFamily("Nonesuch Grotesque Display"));  // asked, as nothing else knows
  EXPECT_FALSE(kvcore::FontSetupWaiting());
  kvcore::ForgetOwnFonts();
  fs::remove_all(folder);
}

TEST(BrandedText, LinesWrapAtWordsAndCutWordsWiderThanTheBox) {
  platform::Surface s(10, 10);
  platform::CairoContext c(s);
  cairo_font_face_t* face = workspace::BrandedFontFace("");
  cairo_set_font_face(c.get(), face);
  cairo_set_font_size(c.get(), 10);
  const struct {
    const char* text;
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 1000, {"one two three"}},
      {"one two\nthree", 1000, {"one two", "three"}},
      {"one two three", 40, {"one", "two", "three"}},
      {"", 40, {""}},
      {"abcdefghijklmnop", 30, {"abcde", "fghij", "klmn", "op"}},
  };
  for (const auto& cs : cases) {
    const std::vector<std::string> lines = workspace::WrapToWidth(c.get(), cs.text, cs.width);
    if (cs.width >= 1000 || cs.text[0] == '\0') {
      EXPECT_EQ(lines, cs.lines) << cs.text;
      continue;
    }
    // Every line fits and together they hold the words in order.
    std::string joined;
    for (const std::string& line : lines) {
      cairo_text_extents_t e;
      cairo_text_extents(c.get(), line.c_str(), &e);
      EXPECT_LE(e.x_advance, cs.width) << cs.text << ": " << line;
      joined += line;
    }
    std::erase(joined, ' ');
    std::string bare = cs.text;
    std::erase(bare, ' ');
    EXPECT_EQ(joined, bare) << cs.text;
    EXPECT_GT(lines.size(), 1u) << cs.text;
  }
  cairo_font_face_destroy(face);
}

TEST_F(SplashScreenTest, EmptyMessagesKeepWhatTheSplashShowed) {
  fs::copy_file(kShipped / "Splash Screen/Default/splash.layout",
                root / "Splash Screen/Default/splash.layout");
  ShowSplash();
  CSplashScreen* splash = current_splash_screen();
  ASSERT_NE(splash, nullptr);
  const struct {
    const wchar_t *major, *minor, *shownMajor, *shownMinor;
  } steps[] = {{L"Starting", L"Reading the brushes", L"Starting", L"Reading the brushes"},
               {L"", L"Opening the papers", L"Starting", L"Opening the papers"},
               {L"Almost there", L"", L"Almost there", L"Opening the papers"},
               {L"", L"", L"Almost there", L"Opening the papers"}};
  for (const auto& s : steps) {
    set_splash_screen_info(s.major, s.minor);
    EXPECT_EQ(splash->textItem(CBrandedWindow::kMajorMessage).text, s.shownMajor);
    EXPECT_EQ(splash->textItem(CBrandedWindow::kMinorMessage).text, s.shownMinor);
  }
  DisposeSplash();
  EXPECT_EQ(current_splash_screen(), nullptr);
  EXPECT_TRUE(backend.screen().windowsBackToFront().empty());
  set_splash_screen_info(L"nobody", L"listens");  // no splash: nothing happens
}

// The first run copies the shipped libraries into the user's folder: the splash names each file
// as it is copied, and a copy already there leaves the line as it was.
TEST_F(SplashScreenTest, AContentFileCopiedForTheUserIsNamedOnTheMinorLine) {
  fs::copy_file(kShipped / "Splash Screen/Default/splash.layout",
                root / "Splash Screen/Default/splash.layout");
  std::ofstream(root / "Harbour Papers.dat") << "papers";
  std::ofstream(root / "Harbour Nozzles.dat") << "nozzles";
  const std::string user = (root / "user").string();
  fs::create_directories(user);
  ShowSplash();
  CSplashScreen* splash = current_splash_screen();
  ASSERT_NE(splash, nullptr);
  set_splash_screen_info(L"Starting", L"");
  DataFile papers, nozzles;
  papers.Initialize(root.string(), -1, &user);
  nozzles.Initialize(root.string(), -1, &user);
  const struct {
    DataFile* content;
    const char* name;
    const wchar_t* shownMinor;
  } steps[] = {{&papers, "Harbour Papers.dat", L"Harbour Papers.dat"},
               {&nozzles, "Harbour Nozzles.dat", L"Harbour Nozzles.dat"},
               {&papers, "Harbour Papers.dat", L"Harbour Nozzles.dat"}};
  for (const auto& s : steps) {
    EXPECT_EQ(s.content->Open(s.name, 3, 0, false), kContentNoErr) << s.name;
    EXPECT_EQ(splash->textItem(CBrandedWindow::kMajorMessage).text, L"Starting") << s.name;
    EXPECT_EQ(splash->textItem(CBrandedWindow::kMinorMessage).text, s.shownMinor) << s.name;
  }
  EXPECT_TRUE(fs::exists(root / "user/Harbour Papers.dat"));
}

TEST_F(SplashScreenTest, WithoutAPictureStartUpGoesOnWithoutASplash) {
  fs::remove(root / "Splash Screen/Default/splash.png");
  ShowSplash();
  EXPECT_EQ(current_splash_screen(), nullptr);
  EXPECT_TRUE(backend.screen().windowsBackToFront().empty());
  // No resource folder at all.
  fs::remove_all(root / "Splash Screen");
  ShowSplash();
  EXPECT_EQ(current_splash_screen(), nullptr);
}

// Each new message is drawn over the pictures the splash holds now: the same pixels as clearing
// the window and drawing its background and text afresh, also once its shots are read again and
// after a line too long for its box.
TEST_F(SplashScreenTest, EachMessageShowsTheCurrentPicturesUnderItsText) {
  fs::copy_file(kShipped / "Splash Screen/Default/splash.layout",
                root / "Splash Screen/Default/splash.layout");
  writeShots(4);
  ShowSplash();
  CSplashScreen* splash = current_splash_screen();
  ASSERT_NE(splash, nullptr);
  platform::Surface& shown = splash->window()->surface();
  const auto drawnAfresh = [&] {
    platform::Surface fresh(shown.width(), shown.height());
    fresh.fill(0);
    TextItem items[CBrandedWindow::kTextItemCount];
    for (int i = 0; i < CBrandedWindow::kTextItemCount; ++i) items[i] = splash->textItem(i);
    platform::CairoContext context(fresh);
    splash->DrawWindowBackground(context);
    splash->DisplayText(context, items, CBrandedWindow::kTextItemCount);
    return fresh;
  };
  const auto samePixels = [](const platform::Surface& a, const platform::Surface& b) {
    for (int y = 0; y < a.height(); ++y)
      if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * 4) != 0) return false;
    return true;
  };
  const struct {
    const wchar_t *major, *minor;
    bool shotsGone;  // the shots are read again from a folder that has none left
  } steps[] = {{L"Starting", L"Reading the brushes", false},
               {L"", L"Opening the papers", false},
               {L"Almost there", L"", true},
               {L"Opening the brushes, the papers, the patterns and the nozzles of the workspace",
                L"Opening the weaves", false},
               {L"Ready", L"", false}};
  for (const auto& s : steps) {
    if (s.shotsGone) {
      fs::remove_all(root / "Welcome");
      splash->LoadImages();
    }
    set_splash_screen_info(s.major, s.minor);
    const platform::Surface fresh = drawnAfresh();
    EXPECT_TRUE(samePixels(shown, fresh)) << "after " << std::string(s.major, s.major + std::wcslen(s.major));
  }
}

TEST_F(SplashScreenTest, TheSplashFloatsCentredOverTheStartUpScreen) {
  fs::copy_file(kShipped / "Splash Screen/Default/splash.layout",
                root / "Splash Screen/Default/splash.layout");
  writeShots(10);
  // A document and a palette already up: the splash stands above both.
  backend.screen()
      .createWindow(platform::WindowLayer::Document, "Untitled-1", {40, 60, 500, 400})
      .surface()
      .fill(0xFFF4F0E6);
  backend.screen()
      .createWindow(platform::WindowLayer::Floating, "Colours", {600, 40, 180, 300})
      .surface()
      .fill(0xFF9AA8B8);
  ShowSplash();
  set_splash_screen_info(L"Starting Jotterine", L"Reading the brushes");
  CSplashScreen* splash = current_splash_screen();
  ASSERT_NE(splash, nullptr);
  platform::Window* w = splash->window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->bounds().x, (800 - 640) / 2);
  EXPECT_EQ(w->bounds().y, (600 - 480) / 2);
  EXPECT_TRUE(platform::windowLook(*w).frameless);
  EXPECT_EQ(backend.screen().windowsBackToFront().back(), w);
  backend.screen().compose();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "splash-over-start-up.png", 2,
                                        "jot-workspace-diffs");
}

// On a screen nobody looks at the splash reads its pictures and draws itself only once the screen
// is read: until then it holds only the picture's size, and presents read nothing. Read, it shows
// what the splash drawn at once shows.
TEST_F(SplashScreenTest, PaintedWhenReadItReadsNothingUntilTheScreenIsRead) {
  fs::copy_file(kShipped / "Splash Screen/Default/splash.layout",
                root / "Splash Screen/Default/splash.layout");
  writeShots(10);
  backend.screen()
      .createWindow(platform::WindowLayer::Document, "Untitled-1", {40, 60, 500, 400})
      .surface()
      .fill(0xFFF4F0E6);
  backend.screen()
      .createWindow(platform::WindowLayer::Floating, "Colours", {600, 40, 180, 300})
      .surface()
      .fill(0xFF9AA8B8);
  ShowSplash(CBrandedWindow::Painting::WhenRead);
  set_splash_screen_info(L"Starting Jotterine", L"Reading the brushes");
  CSplashScreen* splash = current_splash_screen();
  ASSERT_NE(splash, nullptr);
  platform::Window* w = splash->window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->bounds(), (platform::Rect{(800 - 640) / 2, (600 - 480) / 2, 640, 480}));
  EXPECT_EQ(backend.screen().windowsBackToFront().back(), w);
  backend.present();
  backend.present({0, 0, 100, 100});
  EXPECT_TRUE(w->paintOwed()) << "nothing read the screen";
  EXPECT_EQ(splash->image(), nullptr);
  for (cairo_surface_t* shot : splash->thumbnails().image) EXPECT_EQ(shot, nullptr);
  EXPECT_EQ(splash->pictureWidth(), 640);
  EXPECT_EQ(splash->pictureHeight(), 480);
  referencescreens::ExpectLikeReference(backend.screen().surface(), "splash-over-start-up.png", 2,
                                        "jot-workspace-diffs");
  EXPECT_FALSE(w->paintOwed());
  EXPECT_NE(splash->image(), nullptr);
  for (cairo_surface_t* shot : splash->thumbnails().image) EXPECT_NE(shot, nullptr);
  DisposeSplash();
  EXPECT_EQ(backend.screen().windowsBackToFront().back()->title(), "Colours");
}

// Drawn at once or when read, the splash's pixels are the same after every message, whether or not
// they were read between; one that goes unread is never drawn, and one without a picture shows
// neither way.
TEST_F(SplashScreenTest, DrawnWhenReadOrAtOnceTheSplashShowsTheSamePixels) {
  fs::copy_file(kShipped / "Splash Screen/Default/splash.layout",
                root / "Splash Screen/Default/splash.layout");
  writeShots(4);  // the first launch's four: both splashes show the same
  CSplashScreen atOnce, whenRead;
  whenRead.SetPainting(CBrandedWindow::Painting::WhenRead);
  for (CSplashScreen* splash : {&atOnce, &whenRead}) {
    splash->Init();
    ASSERT_TRUE(splash->DoDialog(true));
  }
  const struct {
    const wchar_t *major, *minor;
    bool read;
  } steps[] = {
      {L"Starting", L"", false},
      {L"", L"Reading the brushes", true},
      {L"", L"Opening the papers", true},
      {L"Opening the brushes, the papers, the patterns and the nozzles of the workspace", L"", false},
      {L"Ready", L"Opening the weaves", true}};
  bool readBefore = false;
  for (const auto& s : steps) {
    const std::string step(s.major, s.major + std::wcslen(s.major));
    atOnce.SetInfo(s.major, s.minor);
    whenRead.SetInfo(s.major, s.minor);
    EXPECT_EQ(whenRead.textItem(CBrandedWindow::kMinorMessage).text,
              atOnce.textItem(CBrandedWindow::kMinorMessage).text);
    if (!s.read) {
      // Once drawn, a message is drawn over what shows, as at once.
      EXPECT_EQ(whenRead.window()->paintOwed(), !readBefore) << step;
      continue;
    }
    readBefore = true;
    const platform::Surface& want = atOnce.window()->surface();
    const platform::Surface& got = whenRead.window()->surface();
    int differ = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) differ += got.pixel(x, y) != want.pixel(x, y);
    EXPECT_EQ(differ, 0) << "after " << step;
  }

  CSplashScreen unread;
  unread.SetPainting(CBrandedWindow::Painting::WhenRead);
  unread.Init();
  ASSERT_TRUE(unread.DoDialog(true));
  EXPECT_TRUE(unread.window()->paintOwed());
  EXPECT_EQ(unread.image(), nullptr);  // and so it goes, never drawn

  fs::remove(root / "Splash Screen/Default/splash.png");
  CSplashScreen without;
  without.SetPainting(CBrandedWindow::Painting::WhenRead);
  without.Init();
  EXPECT_FALSE(without.DoDialog(true));
  EXPECT_EQ(without.window(), nullptr);
}

TEST(QuartzHelpers, ImagesAndBitmapContexts) {
  unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(CreateBitmapContext(0, 5, &buffer), nullptr);
  EXPECT_EQ(buffer, nullptr);
  cairo_t* cr = CreateBitmapContext(3, 2, &buffer);
  ASSERT_NE(cr, nullptr);
  ASSERT_NE(buffer, nullptr);
  for (int i = 0; i < 3 * 2 * 4; ++i) EXPECT_EQ(buffer[i], 0) << i;
  cairo_surface_t* target = cairo_get_target(cr);
  EXPECT_EQ(cairo_image_surface_get_stride(target), 12);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_surface_t* faded = CreateWithPremultipliedAlpha(target, 0.5f);
  ASSERT_NE(faded, nullptr);
  cairo_surface_flush(faded);
  const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(faded));
  EXPECT_NEAR(int(pixel[0] >> 24), 128, 1);
  EXPECT_NEAR(int(pixel[0] & 255), 128, 1);  // premultiplied
  EXPECT_EQ(cairo_image_surface_get_width(faded), 3);
  cairo_surface_destroy(faded);
  cairo_destroy(cr);
  std::free(buffer);
  EXPECT_EQ(CreateWithPremultipliedAlpha(nullptr, 1.0f), nullptr);
}

}  // namespace
