// A custom palette's buttons dragged with the shift key: within their card to the free cell under
// the pointer (or the first free one to its right), outside it away with a poof, and released
// within the slop, pressed as a click.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "CustomPaletteTestSupport.h"
#include "ScoreCardFixture.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/layouts/PaletteLayoutData.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"

namespace {

using namespace Vonti::Tessary::Commands;
using customtest::TestCommand;
using customtest::TestList;
using Vonti::Tessary::UI::Palettes::CustomPalettes;

// Copies the card's children into a vector in their order. They form a ring that ends at the
// card's own head, so an empty card gives an empty vector. The result is a snapshot: after a
// button has been removed it has to be taken again.
std::vector<palette_obj*> buttons_of(const score_card_object* card) {
  std::vector<palette_obj*> out;
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next)
    out.push_back(static_cast<palette_obj*>(const_cast<palettes::TQueue*>(q)));
  return out;
}

// Gives null when the button carries some other command or none. The card keeps ownership; callers
// only look at the command or change its cell.
CCustomPalCommand* command_of(const palette_obj* o) {
  return dynamic_cast<CCustomPalCommand*>(o->command.get());
}

struct Poof {
  platform::Point where;
  float size;
};

// Sets up a card with buttons "k0" and "k1" in the first two cells of its first row and drags them
// with queued pointer events. The hooks record poofs and run procedures instead of carrying them
// out, which lets a test tell a move, a removal and a click apart.
class CustomButtonDrag : public ScoreCardFixture {
 protected:
  // Static, since the hooks' lambdas capture nothing. They keep their contents between tests, so
  // SetUp clears both.
  static inline std::vector<Poof> poofs;
  static inline std::vector<std::string> runs;
  ScopedRestore<CustomPaletteHooks> custom_{custom_palette_hooks()};
  TestList list{4};
  score_card_object* card = nullptr;

  void SetUp() override {
    ScoreCardFixture::SetUp();
    poofs.clear();
    runs.clear();
    custom_palette_hooks() = {};
    custom_palette_hooks().show_poof = [](platform::Point where, float size) {
      poofs.push_back({where, size});
    };
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj*, long, short) {
      // The name is length-prefixed: name[0] is the count and the text starts at name + 1, so "Use
      // Command" arrives as 11 and eleven characters.
      runs.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    };
    // TestCommand takes its icons from this list, so it must be set before the buttons are added.
    // TearDown clears it because the list is a member of the fixture.
    customtest::g_list = &list;
    card = CustomPalettes::Create({100, 100, 300, 264}, -1, "Drag", 100, true);
    ASSERT_NE(card, nullptr);
    palettes::ShowHidePaletteWindow(card->palette, true, true, false);
    for (short column : {0, 1}) {
      auto command = std::make_unique<TestCommand>("Lib", list.GetKey(column), "tip");
      command->row = 0;
      command->column = column;
      command->width = 1;
      // The button takes over the command, so row, column and width are filled in before the move.
      ASSERT_NE(CustomPalettes::AddObjectButton(card, std::move(command)), nullptr);
    }
  }
  void TearDown() override {
    customtest::g_list = nullptr;
    CustomPalettes::DeleteAllPalettes();
    ScoreCardFixture::TearDown();
  }
  // Turns a point of the palette's content into a screen point by adding the content's origin.
  static platform::Point global(const palettes::palette* p, int h, int v) {
    const platform::Rect content = platform::contentRect(*p->window);
    return {content.x + h, content.y + v};
  }
  // The centre of a cell of the body, in the palette's content.
  platform::Point cell(short row, short column) const {
    // Cells are 44 pixels apart behind a margin of 10, and 22 is half a cell. Row 1, column 2 is
    // therefore 10 + 88 + 22 = 120 from the left of the body and 10 + 44 + 22 = 76 from its top.
    return {card->ro_rect.left + 10 + 44 * column + 22, card->ro_rect.top + 10 + 44 * row + 22};
  }
  // Presses `button` with shift and drags it by (dx, dy) before the release.
  void shift_drag(palette_obj* button, platform::Point from, int dx, int dy) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = from;
    down.modifiers = platform::kShift;
    const platform::Point start = global(card->palette, from.x, from.y);
    // Queued before the hit, because hit follows the drag to its release before it returns. The
    // press is given in the palette's content, but the queued points are on the screen.
    post_drag({{start.x + dx / 2, start.y + dy / 2}, {start.x + dx, start.y + dy}});
    EXPECT_TRUE(button->hit(down));
  }
};

TEST_F(CustomButtonDrag, AButtonDroppedInItsCardTakesTheFreeCellUnderThePointer) {
  struct Case {
    const char* what;
    short row, column;  // the cell dropped on
    short want_row, want_column;
  } const cases[] = {
      {"an empty cell", 1, 2, 1, 2},
      {"the other button's cell: the first free one to its right", 0, 1, 0, 2},
  };
  for (const Case& c : cases) {
    // In the second case the drop lands on row 0, column 1, which "k1" holds, so the button goes
    // on to column 2.
    SCOPED_TRACE(c.what);
    palette_obj* first = buttons_of(card)[0];
    CCustomPalCommand* command = command_of(first);
    const platform::Point from{(first->rect.left + first->rect.right) / 2,
                               (first->rect.top + first->rect.bottom) / 2};
    const platform::Point to = cell(c.row, c.column);
    shift_drag(first, from, to.x - from.x, to.y - from.y);
    EXPECT_EQ(command->row, c.want_row);
    EXPECT_EQ(command->column, c.want_column);
    // A button starts 15 pixels inside its cell: in column 2 that is 10 + 88 + 15 = 113 from the
    // left of the body.
    EXPECT_EQ(first->rect.left, card->ro_rect.left + 10 + 44 * c.want_column + 15) << "laid out in its cell";
    EXPECT_TRUE(poofs.empty());
    EXPECT_TRUE(runs.empty()) << "a drag presses nothing";
    // Back to the first cell for the next case.
    command->row = 0;
    command->column = 0;
    card->LayoutCustomControls();
  }
}

TEST_F(CustomButtonDrag, AButtonDroppedOutsideItsCardGoesWithAPoof) {
  palette_obj* second = buttons_of(card)[1];
  const platform::Point from{(second->rect.left + second->rect.right) / 2,
                             (second->rect.top + second->rect.bottom) / 2};
  // The card was made 200 by 164 pixels, so 300 to the right leaves it from any starting point
  // inside.
  shift_drag(second, from, 300, 0);
  // The dropped button is gone from the card, so the list is read anew and second is not used
  // again.
  ASSERT_EQ(buttons_of(card).size(), 1u);
  EXPECT_EQ(command_of(buttons_of(card)[0])->GetName(), "k0");
  ASSERT_EQ(poofs.size(), 1u);
  const platform::Point start = global(card->palette, from.x, from.y);
  // The poof appears where the pointer was released, in screen coordinates.
  EXPECT_EQ(poofs[0].where.x, start.x + 300);
  EXPECT_EQ(poofs[0].where.y, start.y);
  EXPECT_EQ(poofs[0].size, 64.0f);
}

TEST_F(CustomButtonDrag, AShiftPressReleasedWithinTenPixelsIsAClick) {
  palette_obj* first = buttons_of(card)[0];
  const platform::Point from{(first->rect.left + first->rect.right) / 2,
                             (first->rect.top + first->rect.bottom) / 2};
  // The slop's release, then the click's own release.
  const platform::Point start = global(card->palette, from.x, from.y);
  // Both offsets are 6, below the ten pixels at which a shift press becomes a drag.
  post_drag({{start.x + 6, start.y + 6}});
  post_drag({{start.x, start.y}});
  platform::Event down;
  down.type = platform::EventType::MouseDown;
  down.where = from;
  down.modifiers = platform::kShift;
  EXPECT_TRUE(first->hit(down));
  EXPECT_EQ(command_of(first)->column, 0) << "not moved";
  EXPECT_EQ(runs, std::vector<std::string>{"Use Command"});
  // Without shift a press is a click at once.
  runs.clear();
  // One release is enough here: without shift there is no wait for a drag to use one up first.
  post_drag({{start.x, start.y}});
  down.modifiers = 0;
  EXPECT_TRUE(first->hit(down));
  EXPECT_EQ(runs, std::vector<std::string>{"Use Command"});
}

// A saved layout that names a custom palette read without a window gives it the palette it names.
TEST_F(CustomButtonDrag, ASavedLayoutPlacesAPaletteReadWithoutAWindow) {
  // The last argument asks for no window, so the card exists under number 60 but belongs to no
  // palette yet.
  score_card_object* loose = CustomPalettes::Create({0, 0, 0, 0}, 60, "Loose", 64, false);
  ASSERT_NE(loose, nullptr);
  ASSERT_EQ(loose->palette, nullptr);
  palettes::palette* target = card->palette;
  std::vector<palettes::SavedCard> saved(1);
  // The number is what ties the saved entry to the loose card.
  saved[0].card_number = 60;
  saved[0].open = true;
  saved[0].shown = true;
  // The restored card moves into the palette of the fixture's own card, and the open flag in the
  // saved entry leaves it not closed.
  palettes::score_card_restore_layout(target, &saved);
  EXPECT_EQ(loose->palette, target);
  EXPECT_FALSE(loose->closed);
}

}  // namespace
