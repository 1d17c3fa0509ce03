// The interface's first state is set once at start-up, when the workspace has built the palettes,
// in the order the palettes' readouts depend on; without palettes there is nothing to set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "app/windows/InterfaceInit.h"
#include "palettes/PaletteRecords.h"

namespace {

std::vector<std::string> ran;
void Note(const char* step) { ran.emplace_back(step); }

struct Observed {
  Observed() {
    ran.clear();
    app::set_interface_step_observer(Note);
  }
  ~Observed() { app::set_interface_step_observer(nullptr); }
};

const std::vector<std::string> kOrder = {
    "colour picker",     "paper textures", "gradients", "patterns",   "brushes",    "layers list",
    "selection readout", "layer readout",  "masks",     "paper list", "image list",
};

TEST(InterfaceInitProgram, StartUpSetsTheInterfaceOnceInOrder) {
  Observed observed;
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  EXPECT_EQ(ran, kOrder);
}

TEST(InterfaceInit, WithoutPalettesNothingRuns) {
  ASSERT_EQ(palettes::palettes.Begin(), &palettes::palettes) << "a palette is left from an earlier case";
  Observed observed;
  app::init_interface();
  EXPECT_TRUE(ran.empty());
}

}  // namespace
