// Palettes on a headless screen with the default colour set read in, the colour state, the
// set's hooks and the swatch view restored after each case, and double-press renames noted.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "FloatingPalettes.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "raster/BrushState.h"

class DefaultColorSetFixture : public FloatingPalettes {
 protected:
  // The entries asked for a new name, in order.
  static std::vector<short>& renamed() {
    static std::vector<short> entries;
    return entries;
  }

  BrushStateRec brush_;
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColorSetHooks> set_hooks_{color_set_hooks()};
  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<ColorSetViewState> view_{color_set_view()};
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};

  void SetUp() override {
    FloatingPalettes::SetUp();
    color_set_state() = ColorSetState{};
    color_set_view() = ColorSetViewState{};
    color_set_hooks() = {};
    colour_hooks() = {};
    renamed().clear();
    color_set_hooks().rename_entry = [](short index) { renamed().push_back(index); };
    pBSR = &brush_;
    std::ifstream in(SourceDir() + "/contents/colors/Colors.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(read_color_set_text(text.str()));
  }
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    FloatingPalettes::TearDown();
  }
};
