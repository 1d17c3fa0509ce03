// New Layer from the selection's context menu: the selection's hot spots are hidden only when the
// press lies in the selection, and the press always goes on to the layer adjuster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docwindow/input/DocEvent.h"
#include "docwindow/layertools/NewLayerVia.h"
#include "docwindow/tools/ToolHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/ScopedHook.h"
#include "raster/RIP.h"

namespace {

std::string calls;
bool adjuster_answer = false;

class NewLayerViaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    calls.clear();
    adjuster_answer = false;
    doc = new canvas;
    doc->is_document = true;
    doc->height = doc->width = 50;
    doc->bounds = {0, 0, 50, 50};
    // Nothing selected but the rows 10 to 19.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFFFFFFFF, kTileDataColour));
    std::vector<uint32_t> row(50, 0x40FFFFFF);
    for (int v = 10; v < 20; ++v) doc->color_db->pb_put(v, 0, 50, row.data());
    canvas::main_buffer = doc;
    tool_hooks().ptr_down = [](DocEvent const&, bool option, bool a, bool b) {
      calls += std::string("press ") + (option ? "1" : "0") + (a ? "1" : "0") + (b ? "1" : "0") + " ";
      return adjuster_answer;
    };
    tool_hooks().set_frisket_hotspot_display = [](TsryEditArea*, bool show) {
      calls += show ? "show " : "hide ";
    };
    layer_selection_hooks().is_selection = [](canvas*, bool*) { return true; };
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    delete doc;
  }
  DocEvent at(int x, int y) {
    DocEvent e;
    e.doc = doc;
    e.docPoint = DocPoint(x, y);
    return e;
  }
  canvas* doc = nullptr;
  ScopedHook<ToolHooks> services_{tool_hooks(), ToolHooks{}};
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), LayerSelectionHooks{}};
};

TEST_F(NewLayerViaTest, HidesTheHotSpotsOnlyForAPressInTheSelection) {
  struct Case {
    int x, y;
    bool b;
    char const* expected;
  };
  Case const cases[] = {
      {5, 15, true, "hide press 111 "},  // mask 0x40: selected
      {5, 15, false, "hide press 011 "},
      {5, 25, true, "press 111 "},   // mask 0xFF
      {60, 15, true, "press 111 "},  // beyond the document
  };
  for (Case const& c : cases) {
    calls.clear();
    new_layer_via(at(c.x, c.y), c.b);
    EXPECT_EQ(calls, c.expected) << c.x << "," << c.y;
  }
  adjuster_answer = true;
  EXPECT_TRUE(new_layer_via(at(5, 15), true)) << "the adjuster's answer";
}

TEST_F(NewLayerViaTest, WithoutASelectionOrAnAdjusterNothingIsHiddenAndNothingFollows) {
  layer_selection_hooks().is_selection = nullptr;
  new_layer_via(at(5, 15), true);
  EXPECT_EQ(calls, "press 111 ");
  calls.clear();
  tool_hooks().ptr_down = nullptr;
  EXPECT_FALSE(new_layer_via(at(5, 15), true));
}

}  // namespace
