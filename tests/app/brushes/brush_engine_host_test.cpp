// The brush engine's start-up steps: the engine works on the application's own variables
// through the records the "brush engine" step hands it, and the colour-mix tables are loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/brushes/BrushEngineHost.h"
#include "app/core/Prefs.h"
#include "app/Subsystems.h"
#include "app/base/ShellGlobals.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/Brush.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "materials/papers/PaperGrain.h"
#include "picture/model/PictureState.h"
#include "raster/BrushState.h"
#include "strokes/MediaLayers.h"
#include "ScopedRestore.h"

namespace app {
namespace {

// Gives the engine back the records it had before a test.
struct EngineRecordsScope {
  EngineRecordsScope() : context(glbTessary), functions(glbFunc), bsr(pBSR) {}
  ~EngineRecordsScope() {
    BEInit(context, functions);
    pBSR = bsr;
  }
  TessaryGlobalContext context;
  TessaryGlobalFunctions functions;
  BrushStateRec* bsr;
};

bool RunStep(const char* name) {
  for (const StartupStep& step : startupSteps())
    if (std::string(step.name) == name) {
      AppContext context;
      std::string error;
      return step.run(context, error);
    }
  ADD_FAILURE() << "no start-up step " << name;
  return false;
}

TEST(BrushEngineHost, EveryHostVariableHasItsAddress) {
  const TessaryGlobalContext context = brush_engine_host_context();
  std::array<void*, kHostVariableCount> words;
  std::memcpy(words.data(), &context, sizeof context);
  for (int i = 0; i < kHostVariableCount; ++i) EXPECT_NE(words[i], nullptr) << "variable " << i + 1;
}

// A record that holds variables of the context: a subsystem's state, the preferences, the brush
// state.
struct Holder {
  uintptr_t begin;
  size_t size;
  bool Holds(const void* p) const { return reinterpret_cast<uintptr_t>(p) - begin < size; }
};

template <class Record>
Holder HolderOf(Record& record) {
  return {reinterpret_cast<uintptr_t>(&record), sizeof record};
}

// A variable wired to a stray global, or two variables wired to one place, would leave the
// engine's view out of a record that a test or a replay saves and restores as a whole.
TEST(BrushEngineHost, EachHostVariableIsAPlaceOfItsOwnInOneOwnersRecord) {
  const Holder holders[] = {
      HolderOf(brush_engine_state),
      HolderOf(colour_state),
      HolderOf(materials_state),
      HolderOf(brush_library_state),
      HolderOf(brush_objects_state),
      HolderOf(picture_state),
      HolderOf(strokes_state),
      HolderOf(shell_state()),
      HolderOf(prefs),
      HolderOf(BSR),
  };
  const TessaryGlobalContext context = brush_engine_host_context();
  std::array<void*, kHostVariableCount> words;
  std::memcpy(words.data(), &context, sizeof context);
  std::set<void*> seen;
  for (int i = 0; i < kHostVariableCount; ++i) {
    EXPECT_TRUE(std::any_of(std::begin(holders), std::end(holders),
                            [&](const Holder& h) { return h.Holds(words[i]); }))
        << "variable " << i + 1 << " is in no owner's record";
    EXPECT_TRUE(seen.insert(words[i]).second) << "variable " << i + 1 << " shares its place";
  }
}

TEST(BrushEngineHost, TheStartUpStepInstallsTheRecordsAndBothSidesSeeEachOther) {
  EngineRecordsScope scope;
  const std::vector<std::string> order = [] {
    std::vector<std::string> names;
    for (const StartupStep& step : startupSteps()) names.emplace_back(step.name);
    return names;
  }();
  // The engine has its records before any other subsystem starts.
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "brush engine");

  ASSERT_TRUE(RunStep("brush engine"));
  EXPECT_EQ(glbTessary.BSR, &BSR);
  EXPECT_EQ(pBSR, &BSR);
  EXPECT_EQ(glbTessary.bdef, &bdef);
  ASSERT_NE(glbFunc.stop_alert, nullptr);
  ASSERT_NE(glbFunc.load_pixel, nullptr);
  ASSERT_NE(glbFunc.GetOrgX, nullptr);

  ScopedRestore<ColourState> colours(colour_state);
  fore_rgb_color = 0x00ABCDEF;
  EXPECT_EQ(*glbTessary.fore_rgb_color, 0x00ABCDEFu);
  *glbTessary.fore_rgb_color = 0x00123456;
  EXPECT_EQ(fore_rgb_color, 0x00123456u);

  ScopedRestore<BrushEngineState> engine(brush_engine_state);
  *glbTessary.clone_delta_h = 33;
  EXPECT_EQ(clone_delta_h, 33);
}

TEST(BrushEngineHost, TheColourMixTablesReachTheBrushState) {
  const BrushStateRec saved = BSR;
  ASSERT_TRUE(RunStep("colour-mix tables"));
  EXPECT_NE(BSR.absorption_table, nullptr);
  EXPECT_NE(BSR.density_table, nullptr);
  BSR = saved;
}

}  // namespace
}  // namespace app
