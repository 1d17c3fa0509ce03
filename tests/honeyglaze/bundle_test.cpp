// The bundle as the program meets it: loaded with dlopen, given window services of the test's own
// (plain pixel buffers), driven through its entries by name. Pages come from the data folder.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "honeyglaze/api/HoneyglazeApi.h"

namespace {

struct FakeWindow {
  HgRect bounds{};
  std::vector<std::uint32_t> pixels;
  HgClickProc click = nullptr;
  void* clickContext = nullptr;
  int unlocks = 0;
};

struct Recorded {
  std::vector<std::unique_ptr<FakeWindow>> windows;
  std::vector<std::string> urls;  // the program's own links
  std::vector<std::string> frameLoads;
  int disposed = 0;
};

Recorded& recorded() {
  static Recorded r;
  return r;
}

HgWindow CreateWindow(HgRect bounds, bool) {
  auto window = std::make_unique<FakeWindow>();
  window->bounds = bounds;
  window->pixels.assign(std::size_t(bounds.right - bounds.left) * (bounds.bottom - bounds.top), 0);
  recorded().windows.push_back(std::move(window));
  return recorded().windows.back().get();
}
void DisposeWindow(HgWindow) { ++recorded().disposed; }
bool LockPixels(HgWindow window, HgPixels* pixels) {
  auto* w = static_cast<FakeWindow*>(window);
  pixels->data = reinterpret_cast<unsigned char*>(w->pixels.data());
  pixels->width = w->bounds.right - w->bounds.left;
  pixels->height = w->bounds.bottom - w->bounds.top;
  pixels->stride = pixels->width * 4;
  return true;
}
void UnlockPixels(HgWindow window) { ++static_cast<FakeWindow*>(window)->unlocks; }
void SetClickHandler(HgWindow window, HgClickProc proc, void* context) {
  auto* w = static_cast<FakeWindow*>(window);
  w->click = proc;
  w->clickContext = context;
}
void ProgramLink(const char* url) { recorded().urls.push_back(url); }
void FrameLoaded(const char* url) { recorded().frameLoads.push_back(url); }

const HgWindowServices kServices = {CreateWindow, DisposeWindow, LockPixels, UnlockPixels, SetClickHandler};

std::string PageUrl(const std::string& name) { return "file://" + TestDataDir() + "/" + name; }

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen((BinaryDir() + "/plugins/Honeyglaze.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    recorded() = Recorded();
    Entry("SetWindowServices", setServices_);
    Entry("OpenWebWindow", open_);
    Entry("NavigateWebWindow", navigate_);
    Entry("RunJavaScript", run_);
    Entry("DestroyWebWindow", destroy_);
    Entry("SetFrameLoadCallback", setFrameLoad_);
    Entry("SetupTessaryURLCallback", setUrl_);
    Entry("AddOptionToSelect", addOption_);
    Entry("SetCheckboxValue", setCheck_);
    Entry("SetWebWindowBounds", setBounds_);
    Entry("RefreshWebWindow", refresh_);
    setServices_(&kServices);
    setUrl_(ProgramLink);
    // The system's browser is a stub that writes down what it was asked to open.
    scratch_ = ScratchRoot() / ("honeyglaze-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch_);
    const auto stub = scratch_ / "xdg-open";
    std::ofstream(stub) << "#!/bin/sh\necho \"$1\" >> \"" << (scratch_ / "opened").string() << "\"\n";
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (scratch_.string() + ":" + savedPath_).c_str(), 1);
  }
  void TearDown() override {
    if (window_ && destroy_) destroy_(window_);
    if (setServices_) setServices_(nullptr);
    if (setUrl_) setUrl_(nullptr);
    setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
    if (handle_) dlclose(handle_);
  }
  template <typename Proc>
  void Entry(const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(dlsym(handle_, name));
    ASSERT_NE(proc, nullptr) << name;
  }
  void OpenPage(const std::string& page) {
    HgView view = nullptr;
    ASSERT_EQ(open_(&window_, &view, nullptr, HgRect{100, 200, 600, 400}, false, false), 0);
    ASSERT_NE(view, nullptr);
    setFrameLoad_(window_, FrameLoaded);
    navigate_(window_, PageUrl(page).c_str(), false);
  }
  FakeWindow& Window() { return *static_cast<FakeWindow*>(window_); }
  std::uint32_t Pixel(int x, int y) { return Window().pixels[std::size_t(y) * 200 + x] & 0xFFFFFFu; }
  void Click(int x, int y) {
    ASSERT_NE(Window().click, nullptr);
    Window().click(Window().clickContext, x, y);
  }
  // What the browser stub was asked to open; it runs apart from us, so wait for it a little.
  std::string Opened(std::size_t lines) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(scratch_ / "opened");
      std::string all, line;
      std::size_t count = 0;
      while (std::getline(in, line)) all += line + "\n", ++count;
      if (count >= lines) return all;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return "";
  }

  void* handle_ = nullptr;
  HgWindow window_ = nullptr;
  std::filesystem::path scratch_;
  std::string savedPath_;
  void (*setServices_)(const HgWindowServices*) = nullptr;
  int32_t (*open_)(HgWindow*, HgView*, const char*, HgRect, bool, bool) = nullptr;
  void (*navigate_)(HgWindow, const char*, bool) = nullptr;
  void (*run_)(const char*, HgWindow) = nullptr;
  void (*destroy_)(HgWindow) = nullptr;
  void (*setFrameLoad_)(HgWindow, HgURLCallback) = nullptr;
  void (*setUrl_)(HgURLCallback) = nullptr;
  void (*addOption_)(HgWindow, const char*, const char*) = nullptr;
  void (*setCheck_)(HgWindow, const char*, bool) = nullptr;
  void (*setBounds_)(HgWindow, const HgRect*) = nullptr;
  void (*refresh_)(HgWindow) = nullptr;
};

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                        kMagenta = 0xFF00FF;

TEST_F(BundleTest, APageDrawsIntoTheLentWindowAndEveryFrameReportsItsLoad) {
  OpenPage("page.html");
  EXPECT_EQ(Pixel(100, 5), kRed);
  EXPECT_EQ(Pixel(100, 260), kBlue);    // the frame's own page
  EXPECT_NE(Pixel(100, 215), kGreen);   // left out until loadImage() runs
  EXPECT_EQ(Pixel(190, 5), 0xFFFFFFu);  // the page's white beyond its boxes
  EXPECT_GT(Window().unlocks, 0);
  ASSERT_EQ(recorded().frameLoads.size(), 2u);
  EXPECT_EQ(recorded().frameLoads[0], PageUrl("inner.html"));  // the frame finishes first
  EXPECT_EQ(recorded().frameLoads[1], PageUrl("page.html"));
}

TEST_F(BundleTest, ScriptsSetVariablesAndCallFunctionsBoundByAttributes) {
  OpenPage("page.html");
  run_("loadImage();", window_);
  EXPECT_EQ(Pixel(100, 215), kGreen);
  recorded().frameLoads.clear();
  run_("global_frame = \"offline.html\";", window_);
  EXPECT_EQ(Pixel(100, 260), kBlue);  // the frame changes only when its function is called
  run_("setFrame();", window_);
  EXPECT_EQ(Pixel(100, 260), kMagenta);
  ASSERT_EQ(recorded().frameLoads.size(), 1u);
  EXPECT_EQ(recorded().frameLoads[0], PageUrl("offline.html"));
  // Anything but the two forms runs nothing.
  run_("setFrame(); loadImage();", window_);
  run_("document.location = \"other.html\"", window_);
  EXPECT_EQ(Pixel(100, 5), kRed);
  EXPECT_EQ(recorded().frameLoads.size(), 1u);
}

TEST_F(BundleTest, LinksGoToTheProgramTheFrameOrTheBrowserByScheme) {
  OpenPage("page.html");
  Click(200 + 5 - 200, 35);  // "TESSARY://new/?from=page"
  ASSERT_EQ(recorded().urls.size(), 1u);
  EXPECT_EQ(recorded().urls[0], "TESSARY://new/?from=page");
  EXPECT_EQ(Pixel(100, 5), kRed);  // the page stays
  Click(5, 255);                   // the link inside the frame
  ASSERT_EQ(recorded().urls.size(), 2u);
  EXPECT_EQ(recorded().urls[1], "tessary://inner/");
  // New-window links: mail and ftp go nowhere, the web goes to the browser.
  Click(5, 125);
  Click(5, 155);
  Click(5, 185);
  Click(5, 95);  // a web link in place goes to the browser as well
  EXPECT_EQ(Opened(2), "https://pages.invalid/new\nhttp://pages.invalid/in-place\n");
  EXPECT_EQ(recorded().urls.size(), 2u);
  recorded().frameLoads.clear();
  Click(5, 65);  // a local page loads in place
  EXPECT_EQ(Pixel(100, 5), kYellow);
  ASSERT_EQ(recorded().frameLoads.size(), 1u);
  EXPECT_EQ(recorded().frameLoads[0], PageUrl("other.html"));
}

TEST_F(BundleTest, ListsAndCheckboxesTakeWhatTheProgramWritesAndLeadOnClick) {
  OpenPage("page.html");
  addOption_(window_, "templates", "Templates");
  addOption_(window_, "templates", "Sunset");
  addOption_(window_, "nowhere", "ignored");  // no such element: nothing happens
  Click(20, 300 + 2 + 18 + 9);                // the row of "Sunset"
  Click(20, 300 + 2 + 9);                     // the caption leads nowhere
  setCheck_(window_, "showCheck", true);
  const std::uint32_t ticked = Pixel(6, 406);
  EXPECT_NE(ticked, 0xFFFFFFu);
  Click(6, 406);  // unticks it
  EXPECT_EQ(Pixel(6, 406), 0xFFFFFFu);
  ASSERT_EQ(recorded().urls.size(), 2u) << (recorded().urls.empty() ? "" : recorded().urls[0]);
  EXPECT_EQ(recorded().urls[0], "tessary://template/1");
  EXPECT_EQ(recorded().urls[1], "tessary://check/false");
}

TEST_F(BundleTest, TheViewFrameMovesThePageWithinTheWindowAndReloadStartsAfresh) {
  OpenPage("page.html");
  run_("loadImage();", window_);
  const HgRect frame{50, 10, 500, 200};
  setBounds_(window_, &frame);
  EXPECT_EQ(Pixel(5, 60), 0u);      // outside the view the window is clear
  EXPECT_EQ(Pixel(110, 55), kRed);  // the page's top left is now at (10, 50)
  EXPECT_EQ(Pixel(110, 265), kGreen);
  refresh_(window_);
  EXPECT_NE(Pixel(110, 265), kGreen);  // a reload forgets what scripts did
}

TEST_F(BundleTest, WithoutWindowServicesOrPagesNothingBreaks) {
  auto allowed = reinterpret_cast<bool (*)(const char*, HgReachabilityCallback, bool*, void*)>(
      dlsym(handle_, "UnsolicitedConnectionAllowed"));
  ASSERT_NE(allowed, nullptr);
  bool asynchronous = true;
  EXPECT_FALSE(allowed("pages.invalid", nullptr, &asynchronous, nullptr));
  EXPECT_FALSE(asynchronous);
  EXPECT_STREQ(static_cast<const char*>(dlsym(handle_, "TessaryScheme")), "tessary");

  OpenPage("missing.html");  // a notice, no load reported
  EXPECT_TRUE(recorded().frameLoads.empty());
  EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu);
  destroy_(window_);
  window_ = nullptr;
  EXPECT_EQ(recorded().disposed, 1);
  run_("loadImage();", nullptr);  // windows the bundle does not know are ignored
  navigate_(nullptr, PageUrl("page.html").c_str(), false);

  setServices_(nullptr);
  HgWindow window = reinterpret_cast<HgWindow>(1);
  HgView view = reinterpret_cast<HgView>(1);
  EXPECT_EQ(open_(&window, &view, nullptr, HgRect{0, 0, 10, 10}, false, true), kHgNoBundle);
  EXPECT_EQ(view, nullptr);
}

}  // namespace
