// Canvas ▸ Make Tessellation… on the program started in process: Random scatters the same sites
// each time, the lines over the page follow the display mode (triangles, Voronoi cells, centroid
// cells; the screens are compared with reviewed references), Done turns the cells into tiles over
// the paper colour, and a drag in the document window behind the dialog lays a row of sites.
// JOT_WRITE_REFERENCES=1 writes the references anew; look at them before keeping them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/mosaic/TessellationDialog.h"
#include "effects/paint/Tessellation.h"
#include "mosaic/MosaicRecords.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

constexpr int kDone = 1, kCount = 2, kMode = 4, kActions = 5, kTolerance = 8;
constexpr uint32_t kPaper = 0xFFF0E8D8;

class TessellationProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    doc = canvas::main_buffer;
    doc->paper_color = kPaper;
  }
  void MakeTessellation(platform::DialogAnswer answer) {
    answer.templateId = kTessellationDialog;
    program.context.dialogs->script().push(std::move(answer));
    platform::Menu* menu = GetMenuInfo("MenuBar|Canvas").menu;
    ASSERT_NE(menu, nullptr);
    UpdateMenuItems(*menu);
    short const item = ItemOf(*menu, "MenuCanvas|Make_Tesselation");
    ASSERT_GT(item, 0);
    EXPECT_TRUE(menu->isItemEnabled(item));
    do_menu((long(menu->id()) << 16) | item, 0, nullptr);
    program.Settle();
    EXPECT_TRUE(program.context.dialogs->script().empty()) << "every answer was taken";
    EXPECT_FALSE(tessellation_state().doing) << "the dialog ended";
  }
  static void Act(platform::DialogAnswer& answer, int item, int value) {
    answer.thenLook([item, value](platform::Dialog& d) { d.setItemValue(item, value); });
    answer.thenHit(item);
  }

  Program program{1280, 800};
  canvas* doc = nullptr;
};

TEST_F(TessellationProgram, RandomSitesInEachModeThenTheTiles) {
  std::string shown;
  int sites = 0, action_after = -1;
  platform::DialogAnswer answer;
  Act(answer, kActions, kSitesRandom);
  answer.thenLook([&](platform::Dialog& d) {
    shown = d.itemText(kCount);
    sites = tessellation_state().nodes;
    action_after = d.itemValue(kActions);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), "tessellation-centroid-cells.png", kTolerance,
                                          "jot-image-diffs");
  });
  Act(answer, kMode, 1);
  answer.thenLook([&](platform::Dialog&) {
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), "tessellation-triangles.png", kTolerance,
                                          "jot-image-diffs");
  });
  Act(answer, kMode, 2);
  answer.thenLook([&](platform::Dialog&) {
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), "tessellation-voronoi-cells.png", kTolerance,
                                          "jot-image-diffs");
  });
  answer.thenHit(kDone);
  MakeTessellation(answer);
  EXPECT_GT(sites, 400);
  EXPECT_EQ(shown, std::to_string(sites));
  EXPECT_EQ(action_after, 0) << "the actions pop-up goes back to no choice";
  int const tiles = get_tile_count(doc);
  EXPECT_GT(tiles, sites / 2) << "one Voronoi cell per site inside";
  EXPECT_LE(tiles, sites + 3);
  referencescreens::ExpectLikeReference(program.Screen(), "tessellation-tiles.png", kTolerance,
                                        "jot-image-diffs");

  // Opened again, Random scatters the same sites.
  int again = 0;
  platform::DialogAnswer second;
  Act(second, kActions, kSitesRandom);
  second.thenLook([&](platform::Dialog&) { again = tessellation_state().nodes; });
  second.thenHit(kDone);
  MakeTessellation(second);
  EXPECT_EQ(again, sites);
  // Centroid cells this time (each opening starts there), in place of the old tiles.
  EXPECT_GT(get_tile_count(doc), sites / 2);
  EXPECT_LT(get_tile_count(doc), tiles * 3 / 2) << "the old tiles made way";
}

TEST_F(TessellationProgram, ADragBehindTheDialogLaysARowOfSites) {
  int sites = -1;
  std::string shown;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) {
    auto on_page = [&](double h, double v) {
      platform::WindowHit const hit =
          platform::findWindow(program.backend().screen(), program.ScreenPoint(h, v));
      return hit.window == program.Area()->GetWindow() && hit.part == platform::WindowPart::Content;
    };
    // A row of the page that the dialog leaves uncovered.
    double v = 20;
    auto row_shows = [&](double at) {
      for (double x = 20; x <= 120; x += 4)
        if (!on_page(x, at)) return false;
      return true;
    };
    while (v < doc->height - 20 && !row_shows(v)) v += 10;
    ASSERT_TRUE(row_shows(v)) << "some of the page shows";
    std::vector<strokepath::Sample> path;
    for (double x = 20; x <= 120; x += 4) path.push_back({x, v, 1.0});
    for (Event const& e : StrokeEvents(program, path, false)) program.backend().events().post(e);
  });
  answer.thenLook([&](platform::Dialog& d) {
    sites = tessellation_state().nodes;
    shown = d.itemText(kCount);
  });
  answer.thenHit(kDone);
  MakeTessellation(answer);
  // A site every 5 pixels along 100 pixels, give or take the ends the pointer's samples reach.
  EXPECT_GE(sites, 15);
  EXPECT_LE(sites, 22);
  EXPECT_EQ(shown, std::to_string(sites));
  EXPECT_GT(get_tile_count(doc), 0);
  program.Key('z', platform::kControl);
  EXPECT_EQ(get_tile_count(doc), 0) << "Ctrl+Z takes the tiles back";
}

}  // namespace
