// Auto Clone's rain: the count a script asks for (at least one dab), dabs only inside the area,
// the stop at a press, the division of an area too large for memory into cells (3 x 2 cells of 83
// for a count of 500), the tile estimate, the auto_clone step's text and bytes, and which layers a
// brush may rain on (watercolour only with watercolour, groups never, plug-in layers locked or
// committed) and the image hose's nozzle built when there is none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDabTypes.h"
#include "brushlibrary/BrushVariables.h"
#include "effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/paint/AutoClone.h"
#include "materials/patterns/NozzleState.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Cruiser.h"
#include "plugins/PluginTrack.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeHooks.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

class RainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RainServices& s = rain_services();
    s.lay_dab = [this](int32_t x, int32_t y) { dabs.push_back({x, y}); };
    s.fits = [this](const Rect& area, Rect* grown) {
      *grown = area;
      return area.right - area.left <= fitWidth && area.bottom - area.top <= fitHeight;
    };
    s.redisplay = [this](const Rect&) { ++redisplays; };
    s.mouse_down = [this] { return pressAfter >= 0 && int(dabs.size()) >= pressAfter; };
    s.ticks = [this] { return tick++; };
    s.tiles = [](short* across, short* down) {
      *across = 3;
      *down = 2;
    };
  }
  ScopedRestore<RainServices> saved{rain_services()};
  std::vector<std::pair<int32_t, int32_t>> dabs;
  int fitWidth = 10000, fitHeight = 10000;
  int pressAfter = -1;
  int redisplays = 0;
  uint32_t tick = 0;
};

TEST_F(RainTest, AScriptLaysItsCountAndAtLeastOneDabInsideTheArea) {
  const Rect r{10, 20, 50, 80};
  struct Case {
    long count, laid;
  } const cases[] = {{500, 500}, {1, 1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    dabs.clear();
    EXPECT_EQ(rain_over(r, 0, 0, true, true, c.count), c.laid);
    ASSERT_EQ(long(dabs.size()), c.laid);
    for (auto [x, y] : dabs) {
      ASSERT_GE(x, 20 << 16);
      ASSERT_LT(x, 80 << 16);
      ASSERT_GE(y, 10 << 16);
      ASSERT_LT(y, 50 << 16);
    }
  }
  // Interactively the rain runs until a press; the press ends it at once.
  dabs.clear();
  pressAfter = 37;
  EXPECT_EQ(rain_over(r, 0, 0, true, false, 0), 37);
  EXPECT_GT(redisplays, 0);
}

TEST_F(RainTest, AnAreaTooLargeForMemoryIsPaintedCellByCell) {
  const Rect r{0, 0, 400, 600};
  fitWidth = fitHeight = 200;  // only cells of 200 x 200 fit: 3 across, 2 down
  short nx = 0, ny = 0;
  rain_cells(
      r, 3, 2,
      [&](const Rect& cell) {
        return cell.right - cell.left <= fitWidth && cell.bottom - cell.top <= fitHeight;
      },
      &nx, &ny);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(ny, 2);
  // A count of 500 over six cells: 83 each, 498 in all; every cell gets its share.
  EXPECT_EQ(rain_over(r, 0, 0, false, true, 500), 498);
  std::vector<int> perCell(6, 0);
  for (auto [x, y] : dabs) ++perCell[size_t((y >> 16) / 200 * 3 + (x >> 16) / 200)];
  for (int n : perCell) EXPECT_EQ(n, 83);
  EXPECT_EQ(redisplays, 6) << "each cell shown after it is painted";
  // The refinement stops at the tile counts even when cells still do not fit.
  fitWidth = fitHeight = 1;
  rain_cells(
      r, 3, 2,
      [&](const Rect& cell) {
        return cell.right - cell.left <= fitWidth && cell.bottom - cell.top <= fitHeight;
      },
      &nx, &ny);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(ny, 2);
}

TEST(RainTiles, OneRowAndColumnMoreThanTheRectangleSpans) {
  ASSERT_TRUE(RIP_init());
  layer* l = make_picture_scrap(500, 700, 0);
  ASSERT_NE(l, nullptr);
  struct Case {
    Rect r;
    short tiles;
  } const cases[] = {
      {{10, 10, 20, 20}, 4},         // within one tile
      {{0, 0, 240, 240}, 4},         // exactly one tile
      {{0, 0, 241, 240}, 6},         // one row further
      {{-50, -50, 1000, 1000}, 16},  // clipped to the picture: 3 by 3 tiles, one more each way
  };
  for (const Case& c : cases) EXPECT_EQ(n_tiles_touched(l, &c.r), c.tiles) << c.r.bottom;
  EXPECT_EQ(n_tiles_touched(l, nullptr), 16);
  dispose_picture(l);
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_auto_clone(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST(AutoCloneToken, TheCountReadsWithoutAKeywordAndPrintsBack) {
  script_handler const handlers[] = {proc_auto_clone};
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("auto_clone"))];
  for (const char* line : {" 500\r", " 0\r", " 123456789\r"}) {
    SCOPED_TRACE(line);
    std::string l = line;
    char* cursor = l.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const Bytes bytes = bytes_of(*writer);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[7], 12);
    EXPECT_EQ(Printed(bytes), "auto_clone " + std::string(line + 1, std::strlen(line) - 2) + "\n");
  }
  std::string bad = " many\r";
  char* cursor = bad.data();
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false));
  EXPECT_TRUE(bytes_of(*refused).empty());
  terminate_scripts();
}

// The first dab type in the sets asked for and in none of those refused.
int32_t DabType(uint32_t in, uint32_t out) {
  for (int32_t t = 0; t <= 26; ++t)
    if ((brush_dab_type_sets(t) & in) == in && !(brush_dab_type_sets(t) & out)) return t;
  ADD_FAILURE() << "no such dab type";
  return 0;
}

enum class Target { kCanvas, kImage, kWatercolour, kGroup, kPlugin };

std::vector<short> gTemplates;
short gTemplateAnswer = 1;
int gCommits = 0;
std::vector<bool> gModalMenus;

class RainTargets : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    gTemplates.clear();
    gTemplateAnswer = 1;
    gCommits = 0;
    gModalMenus.clear();
    log.alerts.clear();
    dabs = 0;
    glbTessary.bdef = &bdef;
    bdef = BrushDefinition{};
    bdef.dab_type = DabType(0, kDabComputed | kDabWaterColor);
    nozzle_state = NozzleState{};
    plugin_floater_locked() = false;
    RainServices& s = rain_services();
    s.lay_dab = [this](int32_t, int32_t) { ++dabs; };
    s.fits = [](const Rect& area, Rect* grown) {
      *grown = area;
      return true;
    };
    s.redisplay = nullptr;
    s.mouse_down = [] { return false; };
    s.ticks = [] { return 0u; };
    s.build_nozzle = [this] {
      if (nozzleToBuild) nozzle_state.nozzle = nozzleToBuild;
      return nozzleToBuild != nullptr;
    };
    // The alerts of their own templates: 130 and 136.
    stroke_hooks().stop_alrt = [](short id) {
      gTemplates.push_back(id);
      return gTemplateAnswer;
    };
    // A commit that is refused: the layer stays what it was.
    layer_command_hooks().commit_to_floater = [](cruiser*) { ++gCommits; };
    layer_command_hooks().commit_all_dialog = [](cruiser*) { return true; };
    effects_hooks().modal_menu_state = [](bool on) { gModalMenus.push_back(on); };
  }
  void TearDown() override {
    nozzle_state.nozzle = nullptr;
    item = nullptr;  // the document's own now
    EffectDocument::TearDown();
  }
  void Use(Target target) {
    switch (target) {
      case Target::kCanvas:
        return;
      case Target::kImage:
        doc->current_layer = AddLayer(Rect{5, 5, 25, 35});
        return;
      case Target::kWatercolour:
        item = water_color_layer::Create(kHeight, kWidth, 0);
        break;
      case Target::kGroup:
        item = make_empty_cruiser_group();
        break;
      case Target::kPlugin:
        item = new cruiser_plugin;
        break;
    }
    ASSERT_NE(item, nullptr);
    insqueue(doc->members.prev, item);
    doc->current_layer = item;
  }
  long Rain(long count) {
    Rect area{0, 0, kHeight, kWidth}, changed{};
    return virtual_raindrops(&area, &changed, true, count);
  }

  ScopedRestore<RainServices> services{rain_services()};
  ScopedRestore<BrushDefinition> brush{bdef};
  ScopedRestore<BrushDefinition*> brushPointer{glbTessary.bdef};
  ScopedRestore<NozzleState> nozzle{nozzle_state};
  ScopedRestore<StrokeHooks> strokes{stroke_hooks()};
  ScopedRestore<LayerCommandHooks> commands{layer_command_hooks()};
  ScopedRestore<EffectsHooks> effects{effects_hooks()};
  ScopedRestore<bool> locked{plugin_floater_locked()};
  cruiser* item = nullptr;
  canvas* nozzleToBuild = nullptr;
  int dabs = 0;
};

TEST_F(RainTargets, EachBrushRainsOnlyWhereItMayPaint) {
  struct Case {
    const char* what;
    bool watercolour_brush;
    Target target;
    bool lock_flag;
    std::vector<short> alerts;  // stop alerts with a message, then alerts of their own template
    int commits;
    long laid;
  } const cases[] = {
      {"a brush on the canvas", false, Target::kCanvas, false, {}, 0, 5},
      {"a brush on an image layer", false, Target::kImage, false, {}, 0, 5},
      {"a watercolour brush on a watercolour layer", true, Target::kWatercolour, false, {}, 0, 5},
      {"a watercolour brush on the canvas", true, Target::kCanvas, false, {kAlertRainWatercolour}, 0, 0},
      {"a watercolour brush on an image layer", true, Target::kImage, false, {kAlertRainWatercolour}, 0, 0},
      {"a brush on a watercolour layer",
       false,
       Target::kWatercolour,
       false,
       {kAlertRainNotOnWatercolour},
       0,
       0},
      {"a group: nothing, without a word", false, Target::kGroup, false, {}, 0, 0},
      {"a plug-in layer is committed first (here refused)", false, Target::kPlugin, false, {}, 1, 0},
      {"a plug-in layer locked for painting stays itself", false, Target::kPlugin, true, {}, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.watercolour_brush) bdef.dab_type = DabType(kDabWaterColor, 0);
    Use(c.target);
    plugin_floater_locked() = c.lock_flag;
    EXPECT_EQ(Rain(5), c.laid);
    EXPECT_EQ(dabs, c.laid);
    std::vector<short> shown = log.alerts;
    shown.insert(shown.end(), gTemplates.begin(), gTemplates.end());
    EXPECT_EQ(shown, c.alerts);
    EXPECT_EQ(gCommits, c.commits);
    EXPECT_FALSE(plugin_floater_locked()) << "the lock is given back after the run";
    // (The fixture's plug-in layer has no pixels of its own for a frame to keep.)
    if (c.target != Target::kPlugin) {
      EXPECT_EQ(Frames(), c.laid > 0 ? 1 : 0) << "an undo step only when it painted";
    }
    const std::vector<bool> menus = c.laid > 0 ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(gModalMenus, menus) << "the menus are off while it rains";
  }
}

TEST_F(RainTargets, TheImageHoseOffersToBuildANozzleFirst) {
  canvas* built = make_picture(4, 4, TKVStringUTF8(), 0x00FFFFFF, false);
  struct Case {
    const char* what;
    short answer;
    canvas* nozzle_built;
    long laid;
  } const cases[] = {
      {"declined", 2, nullptr, 0},
      {"accepted, but no nozzle could be made", 1, nullptr, 0},
      {"accepted and built", 1, built, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    bdef.stroke_type = kStrokeImageHose;
    gTemplateAnswer = c.answer;
    nozzleToBuild = c.nozzle_built;
    EXPECT_EQ(Rain(5), c.laid);
    EXPECT_EQ(gTemplates, std::vector<short>{kAlertRainNoNozzle});
    EXPECT_EQ(Frames(), c.laid > 0 ? 1 : 0);
  }
  // With a nozzle loaded the hose rains at once.
  TearDown();
  SetUp();
  bdef.stroke_type = kStrokeImageHose;
  nozzle_state.nozzle = built;
  EXPECT_EQ(Rain(3), 3);
  EXPECT_TRUE(gTemplates.empty());
  delete built;
}

}  // namespace
}  // namespace effecttest
