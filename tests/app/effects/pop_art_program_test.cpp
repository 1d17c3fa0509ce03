// Effects ▸ Esoterica ▸ Pop Art Fill in the started program: the dialog opens with a live pane of
// the shipped dot pattern (compared with reviewed references at contrast 0 and 3), Cancel puts
// back what a click on Inverted changed, OK applies in one undo step that Ctrl+Z takes back, and
// Last Effect runs it again. JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/MenuChoices.h"
#include "effects/esoterica/PopArtFill.h"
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
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

constexpr int kInverted = 9;

TEST(PopArtProgram, TheDialogPreviewsAppliesUndoesAndRepeats) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  platform::Menu* effects_menu = GetMenuInfo("MenuBar|Effects").menu;
  ASSERT_TRUE(esoterica && effects_menu);
  ScopedRestore<effects::PopArtSettings> settings{effects::pop_art_settings()};
  // A grey ramp from black on the left to white on the right.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t g = uint32_t(x * 255 / doc->width);
      const uint32_t p = g << 16 | g << 8 | g;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  struct Case {
    double contrast;
    const char* reference;
  } const cases[] = {
      {0.0, "pop-art-contrast-0-dialog.png"},
      {3.0, "pop-art-contrast-3-dialog.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    effects::pop_art_settings() = effects::PopArtSettings{1, 0x10000, 0x102080, 0xFFF0C0, 0, c.contrast};
    undo_stack_entry* const top = top_undo_frame(doc);

    // Cancel after a click on Inverted puts the flag back.
    bool changedLive = false;
    platform::DialogAnswer cancel = platform::DialogAnswer::hit(kInverted, effects::kPopArtDialog);
    cancel.thenLook([&](platform::Dialog& d) {
      changedLive = effects::pop_art_settings().inverted == 1 && d.itemValue(kInverted) == 1;
    });
    cancel.thenHit(2);
    dialogs.script().push(std::move(cancel));
    ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Pop_Art_Fill"));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_TRUE(changedLive) << "the click toggled the flag and the box at once";
    EXPECT_EQ(effects::pop_art_settings().inverted, 0);
    EXPECT_EQ(Pixels(doc), before);
    EXPECT_EQ(top_undo_frame(doc), top);

    // OK, with a look at the pane first.
    platform::Surface shown;
    platform::DialogAnswer answer;
    answer.templateId = effects::kPopArtDialog;
    answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
    answer.thenHit(1);
    dialogs.script().push(std::move(answer));
    ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Pop_Art_Fill"));
    EXPECT_TRUE(dialogs.script().empty());
    referencescreens::ExpectLikeReference(shown, c.reference, 24);
    const std::vector<uint32_t> applied = Pixels(doc);
    EXPECT_NE(applied, before);
    ASSERT_NE(top_undo_frame(doc), top);
    EXPECT_EQ(undo_display_name(*top_undo_frame(doc)), L"Pop Art Fill") << "the Undo item names the effect";
    program.Key('z', platform::kControl);
    EXPECT_EQ(Pixels(doc), before);

    // Last Effect asks again and applies the same.
    dialogs.script().push(platform::DialogAnswer::hit(1, effects::kPopArtDialog));
    ASSERT_TRUE(Choose(program, *effects_menu, "MenuEffects|Last_Effect"));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_EQ(Pixels(doc), applied);
    program.Key('z', platform::kControl);
    ASSERT_EQ(Pixels(doc), before);
  }
}

}  // namespace
