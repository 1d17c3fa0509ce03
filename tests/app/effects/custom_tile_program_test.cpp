// Effects ▸ Esoterica ▸ Custom Tile… in the started program: Cancel changes nothing; the dialog in
// each of its slider groups (bricks, hexagons turned by 30°, squares, the clone source's threshold)
// with its preview, compared with reviewed references; OK at the defaults tiles the document in
// one undo step (compared too) that Ctrl+Z takes back, and Last Effect asks again.
// JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "effects/core/EffectsState.h"
#include "effects/esoterica/CustomTileCommand.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 2)
    for (short x = 0; x < doc->width; x += 2) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

TEST(CustomTileProgram, EachSliderGroupPreviewsAndOkTilesInOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  platform::Menu* effects = GetMenuInfo("MenuBar|Effects").menu;
  ASSERT_TRUE(esoterica && effects);
  ScopedRestore<effects::EffectsState::Tile> settings{effects::effects_state().tile};
  effects::effects_state().tile = effects::EffectsState::Tile();
  // Soft colour bands for the tiles to average.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 2) & 0xFF) << 8 | 0x90u;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  dialogs.script().push(platform::DialogAnswer::hit(2, kCustomTileDialog));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Custom_Tile"));
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(top_undo_frame(doc), nullptr);

  struct Case {
    const char* name;
    short source;
    int32_t angle;
    const char* reference;
  } const cases[] = {
      {"bricks", 1, 0, "custom-tile-bricks.png"},
      {"hexagons at 30 degrees", 2, 30 << 16, "custom-tile-hexagons.png"},
      {"squares", 3, 0, "custom-tile-squares.png"},
      {"clone source threshold", 8, 0, "custom-tile-clone.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects::ct_using = c.source;
    effects::ct_angle = c.angle;
    platform::Surface shown;
    platform::DialogAnswer answer;
    answer.templateId = kCustomTileDialog;
    answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
    answer.thenHit(2);
    dialogs.script().push(std::move(answer));
    ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Custom_Tile"));
    EXPECT_TRUE(dialogs.script().empty());
    referencescreens::ExpectLikeReference(shown, c.reference, 24);
    EXPECT_EQ(Pixels(doc), before);
  }

  // OK at the defaults: one step, which Ctrl+Z takes back.
  effects::effects_state().tile = effects::EffectsState::Tile();
  dialogs.script().push(platform::DialogAnswer::hit(1, kCustomTileDialog));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Custom_Tile"));
  program.Settle();
  const std::vector<uint32_t> tiled = Pixels(doc);
  EXPECT_NE(tiled, before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextCustomTile);
  referencescreens::ExpectLikeReference(program.Screen(), "custom-tile-document.png", 24);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);

  // Last Effect asks again and tiles the same way.
  dialogs.script().push(platform::DialogAnswer::hit(1, kCustomTileDialog));
  ASSERT_TRUE(Choose(program, *effects, "MenuEffects|Last_Effect"));
  program.Settle();
  EXPECT_EQ(Pixels(doc), tiled);
}

}  // namespace
