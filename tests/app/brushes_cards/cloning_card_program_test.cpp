// The Cloning card in the started program: its clone type pop-up and the three clone flag check
// boxes show the current brush's values, a pick or a press changes the brush and is recorded, and
// 4-point tiling is offered to a four-point cloner only. The card is compared with its reviewed
// reference. Run with JOT_WRITE_REFERENCES=1 to write the reference anew (then look at it).
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "ReferenceScreens.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Frame.h"
#include "strokes/CloneFlags.h"
#include "strokes/CloneType.h"

namespace {

using namespace inprocess;

// Each test gets its own program and a panel to which SetUp adds just the Cloning card. The
// helpers read control rectangles in the panel's content coordinates and turn them into screen
// points, so presses go through the program's event handling rather than straight to the setters.
class CloningCardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    goto_brush_by_key("Cloners", "Soft Cloner");
    program.Settle();
    panel = palettes::create_empty_score_card_palette({200, 300, 217, 140});
    ASSERT_NE(panel, nullptr);
    short y = 0;
    palettes::add_score_card(panel, palettes::kStandardCardSource, palettes::kCloningCard, -1, "",
                             palettes::kNoMenu, true, true, 0, y);
    palettes::ShowHideScoreCard(palettes::find_score_card(palettes::kCloningCard), true, true);
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    program.Settle();
  }
  // The content origin is read anew on each call, so the point stays right if the panel has moved
  // or been resized.
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  // The move between press and release carries the left button, which makes it a drag; with `down`
  // equal to `up` the same events are a plain click.
  void Press(platform::Point down, platform::Point up) {
    program.Deliver(Program::Pointer(EventType::MouseMoved, down));
    Event move = Program::Pointer(EventType::MouseMoved, up);
    move.buttons = platform::kLeftButton;
    program.Stroke(
        {Program::Pointer(EventType::MouseDown, down), move, Program::Pointer(EventType::MouseUp, up)});
  }
  // `item` counts from 1: item 3 is released two item heights plus 6 pixels below the menu's top.
  // The menu's bounds are worked out from the pop-up's current value, so they must be computed
  // afresh for each pick. A failed ASSERT here leaves only this helper, and the calling test goes
  // on.
  void Pick(short item) {
    auto* popup = dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(102));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->popup.menu, nullptr);
    const Rect& r = popup->popup.item_rect;
    const platform::Rect menu = platform::popupMenuBounds(
        program.context.backend->screen(), *popup->popup.menu, At(r.left, r.top), popup->popup.value);
    Press(At(r.left + 10, r.top + 5),
          {menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5});
  }
  void Check(short category) {
    palettes::palette_obj* box = palettes::get_checkbox_object(category);
    ASSERT_NE(box, nullptr) << category;
    const platform::Point at = At(box->rect.left + 6, (box->rect.top + box->rect.bottom) / 2);
    Press(at, at);
  }
  // Built before SetUp runs, which therefore has to check `started` before it touches any brush or
  // palette.
  Program program{640, 480};
  palettes::palette* panel = nullptr;
};

TEST_F(CloningCardProgram, ThePopUpAndTheBoxesSetTheBrushAndOnlyFourPointsOfferTiling) {
  set_clone_type(1, false, true);
  program.Settle();
  auto* tiling = dynamic_cast<palettes::check_box_object*>(palettes::get_checkbox_object(0));
  ASSERT_NE(tiling, nullptr);
  EXPECT_TRUE(tiling->disabled != 0) << "an offset cloner has no four points to tile";
  referencescreens::ExpectLikeReference(PanelPixels(program.Screen(), *panel), "cloning-card.png", 8);

  // Here the menu item is the clone type plus one. From type 1 the picks go 2, 7, 8, 1, so each
  // one changes the type, and the last shows that tiling is disabled again after being offered.
  struct Case {
    short item;
    std::uint8_t type;
    bool tiling;
  } const cases[] = {{3, 2, false}, {8, 7, true}, {9, 8, true}, {2, 1, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.item);
    Pick(c.item);
    EXPECT_EQ(bdef.clone_type, c.type);
    EXPECT_EQ(tiling->disabled != 0, !c.tiling);
  }
  struct Box {
    short category;
    std::uint8_t bit;
  } const boxes[] = {{253, kCloneObeySourceSelection}, {114, kCloneCopySourceSelection}};
  for (Box const& b : boxes) {
    SCOPED_TRACE(b.category);
    // The XOR holds whether the flag starts set or clear, and comparing the whole byte also
    // catches a press that disturbs another flag. The second press must bring back the starting
    // value.
    const std::uint8_t before = bdef.clone_flags;
    Check(b.category);
    EXPECT_EQ(bdef.clone_flags, before ^ b.bit);
    Check(b.category);
    EXPECT_EQ(bdef.clone_flags, before);
  }
}

}  // namespace
