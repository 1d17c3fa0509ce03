// A custom palette on the headless screen, compared with its reviewed picture: made by an item
// dropped out of a list where no palette was, a second item dropped beside it and a menu command
// added after them.
#include <gtest/gtest.h>

#include "CustomPaletteTestSupport.h"
#include "ReferenceScreens.h"
#include "ScoreCardFixture.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/windows/PaletteDrawing.h"
#include "platform/windows/Frame.h"

namespace {

using customtest::TestList;
using Vonti::Tessary::UI::Palettes::CustomPalettes;

class CustomPaletteScreen : public ScoreCardFixture {
 protected:
  ScopedRestore<CustomPaletteHooks> custom_{custom_palette_hooks()};
  TestList list{4};
  void SetUp() override {
    ScoreCardFixture::SetUp();
    custom_palette_hooks() = {};
    palette_layout_hooks().list_string = [](short, short) { return std::string("Custom Palette"); };
    customtest::g_list = &list;
  }
  void TearDown() override {
    customtest::g_list = nullptr;
    CustomPalettes::DeleteAllPalettes();
    ScoreCardFixture::TearDown();
  }
};

TEST_F(CustomPaletteScreen, ItemsDroppedIntoANewPaletteAndACommandAfterThem) {
  CustomPalettes::DropObject({116, 148}, &list, 1);
  score_card_object* card = CScoreCardMgr::GetAt(46);
  ASSERT_NE(card, nullptr);
  palettes::palette* p = card->palette;
  ASSERT_NE(p, nullptr);
  palettes::ShowHidePaletteWindow(p, true, true, false);
  // Into the cell right of the first button.
  const platform::Rect content = platform::contentRect(*p->window);
  CustomPalettes::DropObject(
      {content.x + card->update_rect.left + 10 + 44 + 20, content.y + card->update_rect.top + 30}, &list, 3);
  ASSERT_NE(CustomPalettes::AddMenuCommand(card, "Organize", "Organize", "MenuWindow|Organizer"), nullptr);
  p->window->surface().fill(0xFFFF00FF);
  platform::drawFrame(*p->window, true);
  palettes::draw_palette(p, nullptr, 0);
  backend.screen().compose();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "custom-palette.png", 24);
}

}  // namespace
