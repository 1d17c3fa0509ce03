// The tonal effects in the started program, chosen from their menus: Negative from Effects ▸
// Tonal Control inverts the document and Equalize, its dialog answered with OK, stretches it;
// Edit ▸ Fade, its dialog answered, takes the last change partly back; each is one Undo step and
// all three items are grey without a document.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "MenuBarPointing.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "effects/tonal/Fade.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

constexpr short kWidth = 64, kHeight = 16;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < kHeight; ++y)
    for (short x = 0; x < kWidth; ++x) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

TEST(TonalEffectsProgram, NegativeEqualizeAndFadeFromTheirMenus) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ASSERT_GE(doc->width, kWidth);
  ASSERT_GE(doc->height, kHeight);
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  platform::Menu* edit = GetMenuInfo("MenuBar|Edit").menu;
  ASSERT_TRUE(tonal && edit);
  ScopedRestore<short> amount{undo_percentage};

  // A dim ramp in the top left corner of the document, on grey.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t g = x < kWidth && y < kHeight ? uint32_t(100 + x) : 130u;
      const uint32_t p = g << 16 | g << 8 | g;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);

  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Negative"));
  EXPECT_EQ(doc->color_db->GetPixel(0, 0) & 0xFFFFFF, 0x9B9B9Bu) << "100 inverted";
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 24);

  program.context.dialogs->script().push(platform::DialogAnswer::hit(1));  // Fade: OK at 50 %
  undo_percentage = 50;
  ASSERT_TRUE(Choose(program, *edit, "MenuEdit|Fade"));
  EXPECT_EQ(doc->color_db->GetPixel(0, 0) & 0xFF, 127u) << "half way back from 155 to 100";
  undo(false);
  EXPECT_EQ(Pixels(doc), before) << "one Undo takes back the negative and its fade";

  program.context.dialogs->script().push(platform::DialogAnswer::hit(1));  // Equalize: OK
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Equalize"));
  EXPECT_LT(doc->color_db->GetPixel(0, 0) & 0xFF, 100u) << "the ramp's dark end is darker";
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 50);
  undo(false);
  EXPECT_EQ(Pixels(doc), before);

  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas::main_buffer = nullptr;
  UpdateMenuItems(*tonal);
  UpdateMenuItems(*edit);
  EXPECT_FALSE(tonal->isItemEnabled(ItemOf(*tonal, "MenuTonalControl|Negative")));
  EXPECT_FALSE(tonal->isItemEnabled(ItemOf(*tonal, "MenuTonalControl|Equalize")));
  EXPECT_FALSE(edit->isItemEnabled(ItemOf(*edit, "MenuEdit|Fade")));
}

}  // namespace
