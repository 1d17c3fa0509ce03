// The brush drawer in the running program with the shipped library: it starts closed at the left
// edge with the categories as tabs; opened on "Scrivelle", choosing "Marker" makes it the brush,
// puts it among the recent brushes and closes the drawer; "Pen" dragged onto the favourites stays
// there, and the next start shows the same favourites and the same recent brushes. The screens are
// taken as a user sees them: after the loop has drawn what changed and the slide has ended.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/MainDispatcher.h"
#include "app/Quit.h"
#include "app/Subsystems.h"
#include "app/base/AppContext.h"
#include "brushlibrary/settings/BrushDrawerSources.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/DataSourceNames.h"
#include "framework/ItemFactory.h"
#include "framework/NativePicture.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/windows/DrawerDragData.h"
#include "framework/mac/MacBrushList.h"
#include "framework/mac/MacBrushMRU.h"
#include "framework/macwindows/MacDrawer.h"
#include "framework/macwindows/MacTabs.h"
#include "platform/events/DragLoop.h"
#include "platform/windows/Frame.h"
#include "base/Clock.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/Png.h"
#include "platform/windows/Screen.h"

namespace app {
namespace {

using namespace Vonti::Tessary::Framework;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RestoredEnvironment {
 public:
  RestoredEnvironment() {
    for (const char* name : kNames)
      if (const char* value = std::getenv(name)) saved_[name] = value;
  }
  ~RestoredEnvironment() {
    for (const char* name : kNames) {
      const auto it = saved_.find(name);
      if (it == saved_.end()) unsetenv(name);
      else setenv(name, it->second.c_str(), 1);
    }
  }

 private:
  static constexpr const char* kNames[] = {"JOT_DRAWER_HOME",     "XDG_DATA_HOME",
                                           "XDG_CONFIG_HOME",     "HOME",
                                           "JOTTERINE_RESOURCES", "JOTTERINE_NO_ALERTS"};
  std::map<std::string, std::string> saved_;
};

// Each start runs in a fresh copy of this program: the folder is named by the first and handed on.
std::string SharedHome() {
  const char* kVariable = "JOT_DRAWER_HOME";
  if (const char* home = std::getenv(kVariable)) return home;
  std::string pattern = (ScratchRoot() / "jot-drawer-XXXXXX").string();
  const std::string home = ::mkdtemp(pattern.data());
  setenv(kVariable, home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("HOME", (home + "/home").c_str(), 1);
  setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1);
  setenv("JOTTERINE_NO_ALERTS", "1", 1);
  return home;
}

// The part of the screen the drawer takes at its widest, with the document's edge beside it.
constexpr platform::Rect kDrawerArea{0, 530, 400, 370};
constexpr int kTolerance = 40;  // text antialiasing
constexpr const char* kScreens[] = {"brush-drawer-closed.png", "brush-drawer-open.png",
                                    "brush-drawer-chosen.png", "brush-drawer-favourite.png"};

// The running program's loop, handed what is queued (updates drawing the windows) until it idles.
void Settle(AppContext& context) {
  for (int turn = 0; turn < 10000; ++turn) {
    const platform::Event e = context.backend->waitNextEvent(platform::kEveryEvent, 0);
    MainDispatcher::instance().Dispatch(context, e, nullptr, false);
    if (e.type == platform::EventType::Null) return;
  }
}

// Time passing a millisecond at a time until the drawer's slide has ended, then the updates.
void RunSlide(AppContext& context, platform::FakeClock& clock, Mac::Drawer& drawer) {
  for (int ms = 0; ms < 2000 && drawer.isAnimating(); ++ms) {
    clock.advance(1);
    context.backend->timers().fireDueMs(clock.milliseconds());
  }
  Settle(context);
}

// The drawer's part of the composed screen, left in the home folder for the test to compare.
std::string SaveDrawerArea(AppContext& context, const std::string& home, const std::string& name) {
  platform::Screen& screen = context.backend->screen();
  screen.compose();
  platform::Surface area(kDrawerArea.width, kDrawerArea.height);
  {
    platform::CairoContext cr(area);
    cairo_set_source_surface(cr, screen.surface().cairoSurface(), -kDrawerArea.x, -kDrawerArea.y);
    cairo_paint(cr);
  }
  std::string error;
  return platform::writePng(area, home + "/" + name, error) ? std::string() : name + ": " + error + "\n";
}

std::string Check(bool ok, const std::string& what) { return ok ? std::string() : what + "\n"; }

struct Running {
  AppContext& context;
  platform::FakeClock& clock;
};

[[noreturn]] void StartRunAndQuit(const std::function<std::string(Running&)>& during) {
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  AppContext context;
  context.backend = std::make_unique<platform::HeadlessBackend>(1440, 900);
  std::string error, problems;
  for (const auto& steps : {firstSteps(), startupSteps()}) {
    for (const StartupStep& step : steps) {
      if (!problems.empty() || std::string(step.name) == "platform") continue;
      if (!step.run(context, error)) problems = std::string(step.name) + ": " + error + "\n";
    }
  }
  Running running{context, clock};
  if (problems.empty()) {
    Settle(context);
    problems = during(running);
  }
  // As the quit gate does once nothing can be cancelled: save, then shut down.
  if (!saveSubsystems()) problems += "saving at quit failed\n";
  shutDownSubsystems();
  finalize_application(false);
  std::fputs(problems.c_str(), stderr);
  std::_Exit(problems.empty() ? 0 : 1);
}

Mac::Drawer* TheDrawer() {
  for (IFrameworkObject* container : ItemFactory::instance()->getContainers())
    if (auto* drawer = dynamic_cast<Mac::Drawer*>(container)) return drawer;
  return nullptr;
}

template <class T>
T* ChildOf(Mac::Drawer* drawer) {
  for (IFrameworkObject* child : drawer->getChildren())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

int CellOf(const std::vector<SelectorCell>& cells, const std::string& key) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].key == key) return int(i);
  return -1;
}

// Drops `record` on the favourites of `strip`, where its panel holds the first favourite.
bool DropOnFavourites(Mac::Brush_MRU* strip, const DrawerDragData& record) {
  platform::Drag drag;
  std::vector<unsigned char> bytes(record.getSize());
  record.copyTo(bytes.data());
  drag.addFlavour(1, DrawerDragData::kFlavour, bytes.data(), bytes.size());
  const platform::Rect content = platform::contentRect(*strip->getWindowRef());
  const Rect r = strip->getObjectRect();
  drag.mouse = {content.x + int(r.x) + 20, content.y + int(r.y + r.height - strip->favoritesHeight()) + 12};
  bool accept = false;
  strip->onDragEnter(&drag, accept);
  return accept && strip->onDragReceive(&drag) == platform::kEventHandled;
}

TEST(BrushDrawerRuns, ChoosingAndKeepingBrushesFromTheDrawer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RestoredEnvironment restored;
  const std::string home = SharedHome();

  EXPECT_EXIT(
      StartRunAndQuit([&home](Running& run) {
        Mac::Drawer* drawer = TheDrawer();
        if (!drawer) return std::string("no drawer\n");
        std::string problems = Check(!drawer->isOpened(), "the drawer starts open");
        problems += SaveDrawerArea(run.context, home, kScreens[0]);
        problems += Check(drawer->getWindowRef() && drawer->getWindowRef()->bounds().width == 51,
                          "the closed strip is not 51 wide");
        auto* tabs = ChildOf<Mac::Tabs>(drawer);
        auto* list = ChildOf<Mac::BrushList>(drawer);
        auto* strip = ChildOf<Mac::Brush_MRU>(drawer);
        if (!tabs || !list || !strip) return problems + "the drawer lacks a part\n";
        problems += Check(tabs->getTabCount() == int(brush_selector.cells.size()) && tabs->getTabCount() > 1,
                          "tabs " + std::to_string(tabs->getTabCount()));
        auto* state =
            dynamic_cast<DataSource<bool>*>(DataSourceRegistry::instance().find(kDrawerStateSource));
        if (!state) return problems + "no drawer-state\n";
        state->setValue(true);
        problems += Check(drawer->isOpened(), "the button's source did not open the drawer");
        // Open on "Scrivelle" through its tab, then choose "Marker".
        const int scrivelle = CellOf(brush_selector.cells, "Scrivelle");
        brush_list_hooks().select_category(scrivelle);
        problems += Check(tabs->getSelectedTab() == scrivelle, "the tab of Scrivelle is not selected");
        RunSlide(run.context, run.clock, *drawer);
        problems += SaveDrawerArea(run.context, home, kScreens[1]);
        const int marker = CellOf(variant_selector.cells, "Marker");
        problems += Check(list->getRowCount() == int(variant_selector.cells.size()), "rows");
        // Every shipped variant has its stroke preview, which the list draws above its name.
        for (int i = 0; i < int(variant_selector.cells.size()); ++i) {
          BrushCell cell;
          std::unique_ptr<NativePicture> preview;
          if (brush_list_hooks().variant_cell(i, cell) && !cell.picturePath.empty())
            preview.reset(NativePicture::Load(TKVStringUTF8(cell.picturePath.c_str()), 0, true));
          problems +=
              Check(preview && preview->Valid() && preview->getWidth() == 180 && preview->getHeight() == 18,
                    "no preview for " + cell.key);
        }
        list->trackRow(marker + 1, {0, 0}, 0);
        problems += Check(installed_variant == "Marker", "chosen: " + installed_variant);
        problems += Check(!state->getValue() && !drawer->isOpened(), "the drawer stays open");
        problems += Check(strip->getRecentShown() == 1, "recent " + std::to_string(strip->getRecentShown()));
        RunSlide(run.context, run.clock, *drawer);
        problems += SaveDrawerArea(run.context, home, kScreens[2]);
        // "Pen" dragged from the list onto the favourites.
        state->setValue(true);
        RunSlide(run.context, run.clock, *drawer);
        DrawerDragData pen;
        problems += Check(pen.FillFromBrushList(CellOf(variant_selector.cells, "Pen")), "Pen unreadable");
        problems += Check(DropOnFavourites(strip, pen), "the drop was refused");
        problems += Check(strip->getFavoritesShown() == 1,
                          "favourites " + std::to_string(strip->getFavoritesShown()));
        // The same brush again is refused.
        problems += Check(!DropOnFavourites(strip, pen), "a second Pen was taken");
        state->setValue(false);
        RunSlide(run.context, run.clock, *drawer);
        problems += SaveDrawerArea(run.context, home, kScreens[3]);
        return problems;
      }),
      ::testing::ExitedWithCode(0), "");
  const std::string favourites = ReadText(home + "/data/Jotterine/1.0/Default/Favorites.xml");
  EXPECT_NE(favourites.find("variant-name=\"Pen\""), std::string::npos) << favourites;

  for (const char* name : kScreens) {
    std::string error;
    const platform::Surface taken = platform::readPng(home + "/" + name, error);
    EXPECT_TRUE(error.empty()) << error;
    referencescreens::ExpectLikeReference(taken, name, kTolerance);
  }

  EXPECT_EXIT(StartRunAndQuit([](Running&) {
                Mac::Drawer* drawer = TheDrawer();
                auto* strip = drawer ? ChildOf<Mac::Brush_MRU>(drawer) : nullptr;
                if (!strip) return std::string("no strip\n");
                BrushTrackerEntry first;
                IBrushTrackerList* kept = strip->favoritesList();
                std::string problems = Check(kept && kept->Count() == 1, "favourites not kept");
                if (kept && kept->GetEntry(1, first))
                  problems += Check(first.variantKey == "Pen", first.variantKey);
                problems += Check(strip->getFavoritesShown() == 1, "not shown");
                // The recent brushes were written at quit and read at this start.
                IBrushTrackerList* recent = strip->recentList();
                problems += Check(recent && recent->Count() == 1, "recent brushes not kept");
                if (recent && recent->GetEntry(1, first))
                  problems += Check(first.variantKey == "Marker", "recent: " + first.variantKey);
                return problems;
              }),
              ::testing::ExitedWithCode(0), "");

  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

// The list's preview of a variant is the user's own stroke picture when there is one, else the
// shipped one; something else standing in the user's place (a folder) leaves the shipped one.
TEST(BrushDrawerRuns, AUsersOwnPreviewWinsOverTheShippedOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RestoredEnvironment restored;
  const std::string home = SharedHome();

  EXPECT_EXIT(
      StartRunAndQuit([](Running&) {
        brush_list_hooks().select_category(CellOf(brush_selector.cells, "Scrivelle"));
        const int pen = CellOf(variant_selector.cells, "Pen"),
                  marker = CellOf(variant_selector.cells, "Marker");
        if (pen < 0 || marker < 0) return std::string("Scrivelle lacks Pen or Marker\n");
        auto nibPath = [](const std::string& variant, ContentDomain domain) {
          unsigned char category[] = "\x09Scrivelle", key[64] = {};
          key[0] = static_cast<unsigned char>(variant.size());
          std::copy(variant.begin(), variant.end(), key + 1);
          std::string path;
          return compute_library_variant_nib_path(brush_library_name, category, key, path, domain)
                     ? path
                     : std::string();
        };
        auto previewOf = [](int index) {
          BrushCell cell;
          return brush_list_hooks().variant_cell(index, cell) ? cell.picturePath : std::string("(no cell)");
        };
        const std::string shippedPen = nibPath("Pen", kApplicationDomain),
                          userPen = nibPath("Pen", kUserDomain);
        const std::string shippedMarker = nibPath("Marker", kApplicationDomain);
        std::string problems =
            Check(!userPen.empty() && userPen != shippedPen, "no user's place: " + userPen);
        problems += Check(previewOf(pen) == shippedPen, "before: " + previewOf(pen));

        // The user's own picture for Pen (the shipped Marker's, so that it differs).
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(userPen).parent_path(), ec);
        std::filesystem::copy_file(shippedMarker, userPen, ec);
        problems += Check(!ec, "copy: " + ec.message());
        problems += Check(previewOf(pen) == userPen, "the user's: " + previewOf(pen));
        problems += Check(previewOf(marker) == shippedMarker, "Marker: " + previewOf(marker));
        std::unique_ptr<NativePicture> picture(
            NativePicture::Load(TKVStringUTF8(previewOf(pen).c_str()), 0, true));
        problems +=
            Check(picture && picture->Valid() && picture->getWidth() == 180, "the user's does not load");

        // A damaged file of the user's is not a picture either: the shipped one shows.
        {
          std::ofstream damaged(userPen, std::ios::binary | std::ios::trunc);
          damaged << "not a picture";
        }
        problems += Check(previewOf(pen) == shippedPen, "with a damaged file: " + previewOf(pen));

        // A folder in its place is not a picture: the shipped one again.
        std::filesystem::remove(userPen, ec);
        std::filesystem::create_directory(userPen, ec);
        problems += Check(previewOf(pen) == shippedPen, "with a folder: " + previewOf(pen));
        return problems;
      }),
      ::testing::ExitedWithCode(0), "");

  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

}  // namespace
}  // namespace app
