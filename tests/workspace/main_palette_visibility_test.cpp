// The main palettes' visibility: the persistent sources of the seven palettes, showing one while
// all are hidden, toggling, ids without a palette, and what a quit while all are hidden stores.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "workspace/ContentTypes.h"
#include "workspace/PaletteVisibility.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::framework_host_hooks;
using workspace::PaletteVisibility;

constexpr short kColours = 126, kToolbox = 131, kLayers = 133, kMixer = 127;

class MainPaletteVisibility : public ::testing::Test {
 protected:
  MainPaletteVisibility() {
    folder() =
        (ScratchRoot() / ("jot-palvis-" + std::to_string(::getpid()) + "-" + std::to_string(++serial())))
            .string();
    fs::create_directories(folder());
    framework_host_hooks() = {
        .user_folder = [] { return folder(); },
        .default_file_name =
            [](std::string& out, short type) {
              out = type == kContentUserPrefs ? "UserPrefs.xml" : "";
              return !out.empty();
            },
    };
    start();
  }
  ~MainPaletteVisibility() override {
    PaletteVisibility::finalize();
    DataSourceRegistry::instance().finalize();
    std::error_code ec;
    fs::remove_all(folder(), ec);
  }
  // A run as start-up begins it: the service's palettes, then the stored values; a window follows
  // each palette's source.
  void start() {
    PaletteVisibility::instance().addMainPalettes();
    DataSourceRegistry::instance().initialize();
    windows.clear();
    for (const auto& row : workspace::kPaletteVisibilityRows) {
      windows.push_back(std::make_unique<Window>());
      PaletteVisibility::instance().source(row.id).registerForChangeNotifications(windows.back().get(),
                                                                                  false);
    }
  }
  // Quit (the service first, then the preferences are written) and start again.
  void restart() {
    PaletteVisibility::finalize();
    DataSourceRegistry::instance().finalize();
    start();
  }
  static std::map<short, bool> shown() {
    std::map<short, bool> out;
    for (const auto& row : workspace::kPaletteVisibilityRows)
      out[row.id] = PaletteVisibility::instance().isVisible(row.id);
    return out;
  }
  static std::map<short, bool> allBut(std::initializer_list<short> hidden, bool others = true) {
    std::map<short, bool> out;
    for (const auto& row : workspace::kPaletteVisibilityRows) out[row.id] = others;
    for (short id : hidden) out[id] = !others;
    return out;
  }

  static std::string& folder() {
    static std::string f;
    return f;
  }
  static int& serial() {
    static int n = 0;
    return n;
  }

  // A palette window that follows its source.
  struct Window : Vonti::Tessary::Framework::IDataListener {
    void onSourceChanged(const Vonti::Tessary::Framework::IDataSource*) override {}
  };

  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> hooks{framework_host_hooks()};
  std::vector<std::unique_ptr<Window>> windows;
};

TEST_F(MainPaletteVisibility, SequencesOfHidingShowingAndToggling) {
  const struct {
    const char* what;
    std::string steps;  // h hide all, s show all, t toggle the toolbox, c the colours, x hide each
    std::map<short, bool> expected;
  } cases[] = {
      {"first run: all shown", "", allBut({})},
      {"hide all, show all: the earlier state, hidden ones too", "chs", allBut({kColours})},
      {"hide all twice, show all: the first hide's state", "chhs", allBut({kColours})},
      {"hide all, toggle the toolbox on: only it shows", "ht", allBut({kToolbox}, false)},
      {"... and show all then shows every palette", "hts", allBut({})},
      {"show all with some shown does nothing", "cs", allBut({kColours})},
      {"show all with none shown shows them all", "xs", allBut({})},
      {"a show-all after the single show ends it", "htsts", allBut({kToolbox})},
  };
  for (const auto& c : cases) {
    PaletteVisibility& v = PaletteVisibility::instance();
    for (const auto& row : workspace::kPaletteVisibilityRows) v.changeVisibility(row.id, true);
    for (char step : c.steps) {
      if (step == 'h') v.hideAll();
      if (step == 's') v.showAll();
      if (step == 't') v.toggle(kToolbox);
      if (step == 'c') v.toggle(kColours);
      if (step == 'x')
        for (const auto& row : workspace::kPaletteVisibilityRows) v.changeVisibility(row.id, false);
    }
    EXPECT_EQ(shown(), c.expected) << c.what;
  }
}

// A source that no window follows stands for a palette that is not built: it shows nothing, so
// it does not count as a palette shown, and Show Palettes is not refused because of it.
TEST_F(MainPaletteVisibility, OnlyPalettesWithAWindowCountAsShown) {
  PaletteVisibility& v = PaletteVisibility::instance();
  for (const auto& row : workspace::kPaletteVisibilityRows) v.changeVisibility(row.id, false);
  EXPECT_FALSE(v.anyVisible());
  const struct {
    const char* what;
    std::size_t followed;  // rows whose window still follows, from the first
    bool anyShown;
  } cases[] = {{"every window follows", 7, true}, {"only the first", 1, true}, {"none", 0, false}};
  for (const auto& c : cases) {
    for (const auto& row : workspace::kPaletteVisibilityRows) v.changeVisibility(row.id, true);
    for (std::size_t i = c.followed; i < windows.size(); ++i)
      v.source(workspace::kPaletteVisibilityRows[i].id).unregisterForChangeNotifications(windows[i].get());
    EXPECT_EQ(v.anyVisible(), c.anyShown) << c.what;
  }
  // No window shows, yet every source says shown: Show Palettes goes ahead (and stays harmless).
  v.source(kColours).registerForChangeNotifications(windows[1].get(), false);
  v.changeVisibility(kColours, false);
  v.showAll();
  EXPECT_TRUE(v.isVisible(kColours)) << "show-all brings the colours back";
}

TEST_F(MainPaletteVisibility, AnIdWithoutAPaletteIsIgnored) {
  PaletteVisibility& v = PaletteVisibility::instance();
  v.toggle(kMixer);
  v.changeVisibility(kMixer, true);
  EXPECT_FALSE(v.isVisible(kMixer));
  EXPECT_EQ(shown(), allBut({})) << "the first run's visibility, untouched";
}

TEST_F(MainPaletteVisibility, VisibilitySurvivesARestartAndAQuitWhileAllAreHidden) {
  // The first run: every palette shows, the colour wheel too.
  EXPECT_EQ(shown(), allBut({}));
  PaletteVisibility::instance().toggle(kLayers);
  PaletteVisibility::instance().toggle(kColours);
  restart();
  EXPECT_EQ(shown(), allBut({kLayers, kColours}));
  // Quit while hidden-all: what is stored is the state before it.
  PaletteVisibility::instance().hideAll();
  EXPECT_EQ(shown(), allBut({}, false));
  restart();
  EXPECT_EQ(shown(), allBut({kLayers, kColours}));
  DataSource<bool> stored("tools-visible", false, true);
  EXPECT_TRUE(stored.getValue());
}

// Start-up adds the palettes once for each time it connects the windows: the windows keep
// hearing the sources the registry holds, and a value set in between stays.
TEST_F(MainPaletteVisibility, AddingThePalettesAgainKeepsTheirSourcesAndWhoListens) {
  PaletteVisibility& v = PaletteVisibility::instance();
  v.toggle(kColours);
  PaletteVisibility::Source* before = &v.source(kColours);
  v.addMainPalettes();
  EXPECT_EQ(&v.source(kColours), before);
  EXPECT_EQ(DataSourceRegistry::instance().find("color-visible"), before);
  EXPECT_FALSE(v.isVisible(kColours)) << "the value set before stays";
  EXPECT_EQ(before->listenerCount(), 1u) << "the wheel's window still listens";
  // Under another name, or once the registry has let the source go, the id takes a new one.
  v.addPalette(kColours, "colour-wheel-shown", true);
  EXPECT_NE(&v.source(kColours), before);
  EXPECT_EQ(v.source(kColours).getName(), "colour-wheel-shown");
  PaletteVisibility::Source* renamed = &v.source(kColours);
  DataSourceRegistry::instance().remove(renamed);
  v.addPalette(kColours, "colour-wheel-shown", true);
  EXPECT_NE(&v.source(kColours), renamed);
  EXPECT_EQ(DataSourceRegistry::instance().find("colour-wheel-shown"), &v.source(kColours));
}

}  // namespace
