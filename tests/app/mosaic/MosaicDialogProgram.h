// The program started in process with Canvas ▸ Make Mosaic… a test away: the dialog run with
// scripted answers, strokes queued in the document window behind it, keys typed into it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/mosaic/MosaicDialog.h"
#include "app/mosaic/MosaicDocumentPress.h"
#include "colour/CurrentColors.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/MosaicSession.h"
#include "mosaic/tools/LayTiles.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"
#include "raster/tiles/PictureDatabase.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace mosaicprogram {

using namespace inprocess;
using menubar::ItemOf;

// The top byte of kGrout is set, but `pixel` masks that byte off, so a test compares a pixel with
// `kGrout & 0xFFFFFF` and `paper_color` with the whole value.
constexpr std::uint32_t kGrout = 0xFF7A6E5C, kTileColour = 0x00204080;
constexpr int kDone = 1, kEraseTool = 7, kColourTool = 8, kLayTool = 6, kCommands = 11, kPage = 13;
constexpr int kColourMode = 16, kTracing = 15;
constexpr short kResetAlert = 302, kChooser = 140;
// Item numbers count within one dialog: 10 is the swatch in the mosaic dialog and the blue field
// in the chooser.
constexpr int kSelectTool = 9, kSwatch = 10, kChooserRed = 6, kChooserGreen = 8, kChooserBlue = 10;

inline uint32_t pixel(canvas* doc, int v, int h) {
  uint32_t p = 0;
  doc->plane(kColourPlane)->pb_get(v, h, 1, &p);
  return p & 0x00FFFFFF;
}

// Each test scripts a whole dialog run before it starts: `MakeMosaic` queues the answers, picks
// the menu item and comes back once the dialog has ended. Looks inside the answer post strokes and
// keys, which the dialog's own loop reads after the look returns, so their effect is checked in a
// later look.
class MosaicDialogProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    doc = canvas::main_buffer;
    set_fg_bg_colors(kTileColour, 0x00FFFFFF);
    // The parameters, tool state and dialog state are globals that outlive a dialog run, so each
    // test sets them back before it starts.
    mosaic_parameters() = default_tile_parameters();
    mosaic_tool_state().respect_edge = mosaic_tool_state().point_start = false;
    mosaic_dialog_state() = MosaicDialogState{};
    doc->paper_color = kGrout;
  }
  // Runs Canvas ▸ Make Mosaic… with `answer` (and the answers after it) for its dialogs.
  void MakeMosaic(platform::DialogAnswer answer, std::vector<platform::DialogAnswer> more = {}) {
    // Callers may leave the template unset here, but each answer in `more` must name its own and
    // come in the order its dialog opens.
    answer.templateId = kMosaicDialog;
    program.context.dialogs->script().push(std::move(answer));
    for (auto& a : more) program.context.dialogs->script().push(std::move(a));
    platform::Menu* menu = GetMenuInfo("MenuBar|Canvas").menu;
    ASSERT_NE(menu, nullptr);
    UpdateMenuItems(*menu);
    const short item = ItemOf(*menu, "MenuCanvas|Make_Mosaic");
    ASSERT_GT(item, 0);
    EXPECT_TRUE(menu->isItemEnabled(item));
    // The menu id goes in the high 16 bits and the item in the low ones: id 5, item 3 gives
    // 0x50003.
    do_menu((long(menu->id()) << 16) | item, 0, nullptr);
    program.Settle();
    EXPECT_TRUE(program.context.dialogs->script().empty()) << "every answer was taken";
    EXPECT_FALSE(mosaic_session().doing_mosaic) << "the dialog ended";
  }
  // A horizontal stroke of `length` picture pixels at row v that shows on the page beside the
  // dialog, its events queued for the dialog; false when no such run shows.
  bool QueueStroke(double v, double length) {
    auto on_page = [&](double h) {
      const platform::WindowHit hit =
          platform::findWindow(program.backend().screen(), program.ScreenPoint(h, v));
      return hit.window == program.Area()->GetWindow() && hit.part == platform::WindowPart::Content;
    };
    for (double h = 10; h + length + 10 < doc->width; h += 10) {
      std::vector<strokepath::Sample> path;
      // Sampling stops at the first point that is covered or off the page.
      for (double x = h; x <= h + length && on_page(x); x += 4) path.push_back({x, v, 1.0});
      // Only an unbroken run passes: for length 120 a full run has 31 samples, 124 > 120, while 30
      // samples give just 120.
      if (path.size() * 4 > length) {
        // Kept so that a later look can send another stroke along the same stretch; a failed
        // search leaves the old values.
        stroke_row = v, stroke_left = h;
        for (const Event& e : StrokeEvents(program, path, false)) program.backend().events().post(e);
        return true;
      }
    }
    return false;
  }
  void Type(char32_t key, std::uint16_t modifiers = 0) {
    program.backend().events().post(testevents::Key(key, modifiers, modifiers ? 0 : key));
  }

  Program program{1280, 800};
  canvas* doc = nullptr;
  double stroke_row = 0, stroke_left = 0;
  // Declared after `program`, so it is built once the program has been constructed and destroyed
  // before it.
  ScopedRestore<ColourState> colours{colour_state};
};

}  // namespace mosaicprogram
