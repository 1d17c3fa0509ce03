// Effects ▸ Esoterica ▸ Blobs… in the started program: its dialog (compared with a reviewed
// reference) opens on the settings, a minimum above the maximum is refused with alert 13 and the
// dialog stays, OK drops the stones in one undo step that Ctrl+Z takes back, Last Effect asks again
// and drops the same layout for the same seed, and Cancel changes nothing. JOT_WRITE_REFERENCES=1 writes the
// reference anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "effects/esoterica/Blobs.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

TEST(BlobsProgram, TheDialogDropsStonesInOneUndoStepAndLastEffectRepeatsThem) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  platform::Menu* effects = GetMenuInfo("MenuBar|Effects").menu;
  ASSERT_TRUE(esoterica && effects);
  ScopedRestore<BlobSettings> settings{blob_settings()};
  // Diagonal stripes for the stones to bend.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = (x + y) / 8 % 2 ? 0x303030u : 0xE0E0E0u;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  // Cancel: nothing changes.
  dialogs.script().push(platform::DialogAnswer::hit(2, kBlobsDialog));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Blobs"));
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(top_undo_frame(doc), nullptr);

  // A minimum above the maximum keeps the dialog open; then the fields are mended and OK.
  platform::Surface shown;
  platform::DialogAnswer answer;
  answer.templateId = kBlobsDialog;
  answer.type(3, "25").type(4, "80").type(5, "40").type(18, "1234").thenHit(1);
  answer.thenLook([&](platform::Dialog& d) {
    d.setItemText(4, "20");
    shown = program.Screen();
  });
  answer.thenHit(1);
  dialogs.script().push(std::move(answer));
  dialogs.script().push(platform::DialogAnswer::hit(1));  // alert 13: the smallest above the largest
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Blobs"));
  EXPECT_TRUE(dialogs.script().empty());
  referencescreens::ExpectLikeReference(shown, "blobs-dialog.png", 24);
  EXPECT_EQ(blob_settings().count, 25);
  EXPECT_EQ(blob_settings().seed, 1234);
  const std::vector<uint32_t> stones = Pixels(doc);
  EXPECT_NE(stones, before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 60);

  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);
  // Last Effect asks again, proposing a new seed; the old one typed gives the same stones.
  platform::DialogAnswer again;
  again.templateId = kBlobsDialog;
  again.type(18, "1234").thenHit(1);
  dialogs.script().push(std::move(again));
  ASSERT_TRUE(Choose(program, *effects, "MenuEffects|Last_Effect"));
  program.Settle();
  EXPECT_EQ(Pixels(doc), stones) << "the same seed, the same stones";
}

}  // namespace
