// The web pane: its link table, the scripts it writes, and the pane over a host window driven
// through the real bundle (plugins/Honeyglaze.so) on a headless screen.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "base/Clock.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/web/Honeyglaze.h"
#include "workspace/web/WebControl.h"
#include "workspace/web/WebWindowServices.h"

namespace {

// Function-local static, because the link handlers are plain function pointers and cannot capture
// a test's own list. It outlives each test, so a test clears it before it counts.
std::vector<std::string>& handled() {
  static std::vector<std::string> urls;
  return urls;
}
// First and Second differ only in the word they put before the URL, which is how a test tells
// which table entry was chosen.
bool First(const char* url) {
  handled().push_back(std::string("first ") + url);
  return true;
}
bool Second(const char* url) {
  handled().push_back(std::string("second ") + url);
  return true;
}

// snprintf cuts the prefix to the field and always ends it with a zero, so a prefix of any length
// can be passed in.
CWebControl::LinkAssociation Association(const std::string& prefix, bool (*handler)(const char*)) {
  CWebControl::LinkAssociation a{};
  std::snprintf(a.prefix, sizeof a.prefix, "%s", prefix.c_str());
  a.handler = handler;
  return a;
}

TEST(WebControlLinksTest, TheFirstMatchingPrefixTakesTheUrlAndNoOtherDoes) {
  handled().clear();
  // Order and trailing slashes both matter here. "a-left/" is no prefix of "a-leftonline/", so
  // that URL goes past the first entry to the second, while "a-videos", having no slash, also
  // takes "a-videosandmore".
  const CWebControl::LinkAssociation table[] = {
      Association("tessary://a-left/", First), Association("tessary://a-leftonline/", Second),
      Association("tessary://a-same/", First), Association("tessary://a-same/", Second),
      Association("tessary://a-videos", Second)};
  CWebControl::Associate(table, 5);
  struct Case {
    const char* url;
    const char* expected;  // null: nobody gets it
  } cases[] = {
      {"tessary://a-leftonline/server/page", "second tessary://a-leftonline/server/page"},
      {"tessary://a-left/WebLeft.html", "first tessary://a-left/WebLeft.html"},
      {"tessary://a-same/x", "first tessary://a-same/x"},  // registered twice: the earlier wins
      {"tessary://a-videosandmore", "second tessary://a-videosandmore"},
      {"TESSARY://a-left/", nullptr},  // prefixes compare case-sensitively
      {"tessary://a-lef", nullptr},
      {"tessary://unknown/", nullptr},
      {nullptr, nullptr},
  };
  // The list is emptied for each URL, so a size of exactly 1 also shows that a later entry with
  // the same prefix was not called as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url ? c.url : "(null)");
    handled().clear();
    TessaryCallback(c.url);
    if (c.expected) {
      ASSERT_EQ(handled().size(), 1u);
      EXPECT_EQ(handled()[0], c.expected);
    } else {
      EXPECT_TRUE(handled().empty());
    }
  }
  // A long URL reaches its handler cut to 1023 bytes; a prefix is cut to 255.
  handled().clear();
  // The URL is 17 + 2000 = 2017 bytes long. The handler's record is its own 6 bytes, "first ",
  // plus the 1023 that are let through.
  TessaryCallback(("tessary://a-left/" + std::string(2000, 'x')).c_str());
  ASSERT_EQ(handled().size(), 1u);
  EXPECT_EQ(handled()[0].size(), std::string("first ").size() + 1023);
  const auto longPrefix = Association(std::string(300, 'p'), First);
  // Only the growth is checked, so entries registered earlier do not matter; the new one is
  // expected at the back.
  const std::size_t before = CWebControl::associations().size();
  CWebControl::Associate(&longPrefix, 1);
  EXPECT_EQ(CWebControl::associations().size(), before + 1);
  EXPECT_EQ(std::string(CWebControl::associations().back().prefix).size(), 255u);
}

// A bare quote or line break would end or break the JavaScript literal, so quotes, backslashes and
// line ends are escaped. Other characters come out as UTF-8: U+1F3A8 becomes the four bytes f0 9f
// 8e a8.
TEST(WebControlScriptTest, ValuesAreWrittenAsStringLiterals) {
  struct Case {
    const char* name;
    const wchar_t* value;
    const char* script;
  } cases[] = {
      {"global_version", L"1.0.067", "global_version = \"1.0.067\";"},
      {"global_artists_page", L"05", "global_artists_page = \"05\";"},
      {"t", L"say \"hi\"", "t = \"say \\\"hi\\\"\";"},
      {"t", L"C:\\dir\\", "t = \"C:\\\\dir\\\\\";"},
      {"t", L"two\nlines\r", "t = \"two\\nlines\\r\";"},
      {"t", L"caf\u00e9 \u2192 \U0001F3A8", "t = \"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xa8\";"},
      {"t", L"", "t = \"\";"},
  };
  for (const Case& c : cases) EXPECT_EQ(CWebControl::ValueScript(c.name, c.value), c.script);
  // 14 for the name, 3 for " = ", 9 for the quoted value and 1 for the semicolon make 27.
  EXPECT_EQ(CWebControl::ValueScript("global_version", L"1.0.067").size(), 27u);
}

// GoogleTest runs this once after the last test, when no fixture is left that could still draw
// text, and it owns the object registered below.
struct ReleaseFontConfiguration : ::testing::Environment {
  void TearDown() override { FcConfigSetCurrent(nullptr); }
};
::testing::Environment* const kReleaseFonts =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontConfiguration);

// Gives each test a fresh 800 by 600 headless screen with a bare host window on it. The pane
// itself is left to the test, which picks its rectangle and may first change where the bundle is
// loaded from.
class WebPaneTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the hooks member is given the workspace hooks
  // as they were before the assignments here.
  WebPaneTest() {
    shown() = &backend;
    workspace_host_hooks().backend = [] { return shown(); };
    workspace_host_hooks().log_alert = [](const std::string&) {};
    Honeyglaze::LoadFrom(BinaryDir() + "/plugins");
    // The host is 300 by 200 at (100, 100). Tests still measure from its content rectangle and not
    // from these numbers.
    host = &backend.screen().createWindow(platform::WindowLayer::Modal, "", {100, 100, 300, 200}, true);
    host->setTitleBar(false);
    host->setFrameBoxes(false, false);
  }
  ~WebPaneTest() override {
    // The pane has to go while the bundle is still loaded. Left to the member's own destruction,
    // it would go only after finalize.
    pane.reset();
    Honeyglaze::finalize();
  }
  static platform::Backend*& shown() {
    static platform::Backend* b = nullptr;
    return b;
  }
  // Needs a pane that already has its container window, so call it only after Initialize or
  // Navigate has made one.
  platform::Window& Web() {
    platform::Window* window = web_window(pane->GetContainerWindow());
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // Reads the pane window's own surface, not the composed screen, with x and y counted from its
  // content corner. The mask drops the top byte, so results compare with plain 0xRRGGBB values.
  std::uint32_t WebPixel(int x, int y) {
    const platform::Point origin = platform::contentOrigin(Web());
    return Web().surface().pixel(origin.x + x, origin.y + y) & 0xFFFFFFu;
  }
  std::string Page() { return TestDataDir() + "/web/pane.html"; }

  platform::HeadlessBackend backend{800, 600};
  ScopedRestore<WorkspaceHostHooks> hooks{workspace_host_hooks()};
  platform::Window* host = nullptr;
  std::unique_ptr<CWebControl> pane;
};

TEST_F(WebPaneTest, APaneFloatsOverItsHostShowingItsPageAndReportsLoads) {
  ASSERT_TRUE(Honeyglaze::GetInstance()->IsAvailable()) << Honeyglaze::GetInstance()->Problem();
  // HgRect is top, left, bottom, right: this one starts 20 across and 10 down and is 200 wide and
  // 100 high, as the platform::Rect below spells out.
  pane = std::make_unique<CWebControl>(host, HgRect{10, 20, 110, 220});
  EXPECT_EQ(pane->GetContainerWindow(), nullptr);  // nothing before the first use
  ASSERT_TRUE(pane->Initialize());
  ASSERT_NE(pane->GetContainerWindow(), nullptr);
  EXPECT_NE(pane->GetWebViewControl(), nullptr);
  const platform::Rect host_content = platform::contentRect(*host);
  EXPECT_EQ(platform::contentRect(Web()),
            (platform::Rect{host_content.x + 20, host_content.y + 10, 200, 100}));
  EXPECT_FALSE(Web().visible());
  // Static so that the callback, a lambda without captures, can reach it.
  static std::vector<std::string> loads;
  loads.clear();
  pane->SetPageCompleteCallback([](const char* url) { loads.push_back(url); });
  pane->Navigate(Page().c_str());
  // No timer is fired between Navigate and this check: the load is reported before Navigate
  // returns.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], "file://" + Page());
  EXPECT_TRUE(pane->Show(true));
  EXPECT_TRUE(Web().visible());
  EXPECT_EQ(WebPixel(5, 5), 0xFF0000u);

  // A click in the pane reaches the link table through the bundle.
  handled().clear();
  const CWebControl::LinkAssociation association = Association("tessary://pane-test/", First);
  CWebControl::Associate(&association, 1);
  platform::Event release;
  release.type = platform::EventType::MouseUp;
  release.where = {platform::contentRect(Web()).x + 5, platform::contentRect(Web()).y + 25};
  release.window = Web().id();
  platform::dispatchMouseUp(Web(), release);
  EXPECT_TRUE(handled().empty()) << "the link acts once the click is over";
  // The link waits in a timer, so its handler runs after the mouse-up dispatch has returned.
  backend.timers().fireDue(platform::clock().ticks());  // the main loop's next pass
  ASSERT_EQ(handled().size(), 1u);
  EXPECT_EQ(handled()[0], "first tessary://pane-test/clicked");
  pane->Destroy();
  EXPECT_EQ(pane->GetContainerWindow(), nullptr);
}

TEST_F(WebPaneTest, ScriptsOverTheLimitAreNotRun) {
  pane = std::make_unique<CWebControl>(host, HgRect{0, 0, 100, 100});
  // Initialize is not called first: Navigate makes the window itself when there is none yet.
  pane->Navigate(Page().c_str());
  // "<name>();" of 1024 bytes is refused; of 1023 it runs.
  EXPECT_TRUE(pane->CallJavascriptFunction(("longNamed" + std::string(1024 - 9 - 3, 'x')).c_str()));
  // The name is 9 + 1011 = 1020 bytes, and "();" brings the script to 1023. The refused call above
  // also returns true, so the result does not tell whether a script ran.
  pane->CallJavascriptFunction(("longNamed" + std::string(1023 - 9 - 3, 'x')).c_str());
  EXPECT_NE(WebPixel(5, 45), 0x0000FFu);  // the page's function is called "longNamed" alone
  // The control case: the exact name turns the box at (5, 45) blue, so the check before it could
  // have failed.
  EXPECT_TRUE(pane->CallJavascriptFunction("longNamed"));
  EXPECT_EQ(WebPixel(5, 45), 0x0000FFu);
  EXPECT_TRUE(pane->SetJavascriptValue(std::string(1100, 'v').c_str(), L"x"));  // true, though not run
}

TEST_F(WebPaneTest, MovingHalfOutsideTheClipKeepsThePageWhereItWas) {
  // Left 10 to right 110 and top 10 to bottom 60: 100 wide, 50 high.
  pane = std::make_unique<CWebControl>(host, HgRect{10, 10, 60, 110});
  pane->Navigate(Page().c_str());
  const platform::Rect content = platform::contentRect(*host);
  // The pane is 100 wide; the clip lets only its right half be seen.
  pane->Move(HgRect{10, 10, 60, 110}, HgRect{0, 60, 200, 300});
  // Across, the pane's 10 to 110 meets the clip's 60 to 300 in 60 to 110; down, 10 to 60 lies
  // wholly inside. That leaves 50 by 50. Window pixel 0 then shows page pixel 0 + 50 - 3 = 47,
  // past the red box.
  EXPECT_EQ(platform::contentRect(Web()), (platform::Rect{content.x + 60, content.y + 10, 50, 50}));
  // The page's left 50 pixels (less the 3 kept clear at the side) lie outside: the red box of
  // the page's first 40 pixels is not seen at all.
  EXPECT_NE(WebPixel(0, 5), 0xFF0000u);
  EXPECT_EQ(pane->bounds().left, 10);  // the pane's own rectangle is not changed
  // Back fully inside: the window takes it all, the page starts 3 pixels in.
  pane->Move(HgRect{10, 10, 60, 110}, HgRect{0, 0, 200, 300});
  EXPECT_EQ(platform::contentRect(Web()), (platform::Rect{content.x + 10, content.y + 10, 100, 50}));
  // Pixel 1 falls in the 3 pixels kept clear, and pixel 4 is page pixel 1, inside the red box.
  EXPECT_NE(WebPixel(1, 5), 0xFF0000u);
  EXPECT_EQ(WebPixel(4, 5), 0xFF0000u);
}

TEST_F(WebPaneTest, WithoutTheBundleEveryCallDoesNothing) {
  // Replaces the folder the fixture set, before any pane has been used.
  Honeyglaze::LoadFrom(BinaryDir() + "/tests/no-bundles-here");
  pane = std::make_unique<CWebControl>(host, HgRect{0, 0, 50, 50});
  // True does not mean that a window exists; the container window is what tells.
  EXPECT_TRUE(pane->Initialize());
  EXPECT_EQ(pane->GetContainerWindow(), nullptr);
  EXPECT_TRUE(pane->Navigate(Page().c_str()));
  // Show and CallJavascriptFunction report false without a bundle, while Navigate and the setters
  // around them still report true.
  EXPECT_FALSE(pane->Show(false));
  EXPECT_FALSE(pane->CallJavascriptFunction("loadImage"));
  EXPECT_TRUE(pane->SetJavascriptValue("global_version", L"1.0.067"));
  EXPECT_TRUE(pane->AddOptionToSelect("templates", "A"));
  EXPECT_TRUE(pane->SetCheckboxValue("showCheck", true));
  // Move and Refresh return nothing to check: the test passes if they come back without a window
  // to work on.
  pane->Move(HgRect{0, 0, 50, 50}, HgRect{0, 0, 10, 10});
  pane->Refresh();
}

}  // namespace
