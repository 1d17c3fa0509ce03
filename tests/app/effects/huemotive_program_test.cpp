// Effects ▸ Tonal Control ▸ Huemotive… in the started program: elements option-clicked in the
// lists build "source red = source red x source value", Apply runs it on the document in one undo
// step, a statement left without its value draws its error under the line (both screens compared
// with reviewed references), and Cancel ends the editor without running the line again.
// JOT_WRITE_REFERENCES=1 writes the references anew; look at them first.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "app/effects/HuemotivePreview.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "effects/huemotive/HuemotiveCommand.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kEditor = 1185;
constexpr int kApply = 6, kCancel = 2, kPreview = 28;
constexpr int kLists[5] = {8, 11, 14, 17, 20};

// An option-click on row `row` of list `list`: the element goes to the end of the line.
void Append(Program& program, platform::Dialog& d, int list, int row) {
  const platform::Rect c = d.contentBounds(), r = d.itemRect(kLists[list]);
  Event down = Program::Pointer(EventType::MouseDown, {c.x + r.x + 20, c.y + r.y + 1 + row * 12 + 6});
  down.modifiers = platform::kAlt;
  Event up = Program::Pointer(EventType::MouseUp, down.where);
  up.modifiers = platform::kAlt;
  program.context.backend->events().post(down);
  program.context.backend->events().post(up);
}

TEST(HuemotiveProgram, TheEditorBuildsAppliesAndShowsErrors) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  ASSERT_NE(tonal, nullptr);
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = 0x00808080;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  inval_picture_rect(doc, nullptr);
  program.Settle();

  platform::Surface built, failed;
  platform::DialogAnswer answer;
  answer.templateId = kEditor;
  answer
      .thenLook([&](platform::Dialog& d) {
        Append(program, d, 0, 0);  // source red
        Append(program, d, 1, 0);  // =
        Append(program, d, 0, 0);  // source red
        Append(program, d, 1, 3);  // *
        Append(program, d, 0, 6);  // source value
      })
      .thenLook([&](platform::Dialog&) { built = program.Screen(); })
      .thenHit(kApply)
      .thenLook([&](platform::Dialog& d) {
        Append(program, d, 1, 9);   // ;
        Append(program, d, 0, 11);  // destination red
        Append(program, d, 1, 0);   // =
      })
      .thenHit(kApply)
      .thenLook([&](platform::Dialog&) { failed = program.Screen(); })
      .thenHit(kCancel);
  program.context.dialogs->script().push(answer);
  ASSERT_TRUE(Choose(program, *tonal, "MenuOther|Huemotive"));
  EXPECT_TRUE(program.context.dialogs->script().empty());
  const undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr) << "Apply made one undo step";
  EXPECT_EQ(frame->menu_text_id, kHuemotiveUndo);
  EXPECT_EQ((doc->color_db->GetPixel(5, 5) >> 16) & 0xFF, 0x40u) << "a half of a half";
  EXPECT_EQ(doc->color_db->GetPixel(5, 5) & 0xFFFF, 0x8080u);
  referencescreens::ExpectLikeReference(built, "huemotive-editor-line.png", kTolerance);
  referencescreens::ExpectLikeReference(failed, "huemotive-editor-error.png", kTolerance);
}

// Preview runs the built line into the preview item: the front canvas as the line would leave it,
// the document itself unchanged and no undo step made.
TEST(HuemotiveProgram, PreviewShowsTheLineWithoutChangingTheImage) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  ASSERT_NE(tonal, nullptr);
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = 0x00808080;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  inval_picture_rect(doc, nullptr);
  program.Settle();

  platform::Surface previewed;
  uint32_t cached = 0, shown = 0, image = 0;
  platform::DialogAnswer answer;
  answer.templateId = kEditor;
  answer
      .thenLook([&](platform::Dialog& d) {
        Append(program, d, 0, 0);  // source red
        Append(program, d, 1, 0);  // =
        Append(program, d, 0, 0);  // source red
        Append(program, d, 1, 3);  // *
        Append(program, d, 0, 6);  // source value
      })
      .thenHit(kPreview)
      .thenLook([&](platform::Dialog& d) {
        previewed = program.Screen();
        ASSERT_TRUE(huemotive_preview().HasCache());
        cached = huemotive_preview().CachePixel(5, 5);
        image = doc->color_db->GetPixel(5, 5) & 0xFFFFFF;
        const platform::Rect c = d.contentBounds(), r = d.itemRect(25);
        shown = previewed.pixel(c.x + r.x + r.width / 2, c.y + r.y + r.height / 2) & 0xFFFFFF;
      })
      .thenHit(kCancel);
  program.context.dialogs->script().push(answer);
  ASSERT_TRUE(Choose(program, *tonal, "MenuOther|Huemotive"));
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_EQ(cached, 0x408080u) << "a half of a half in the cache";
  EXPECT_EQ(shown, 0x408080u) << "and in the preview item";
  EXPECT_EQ(image, 0x808080u) << "the image as it was";
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_FALSE(huemotive_preview().HasCache()) << "freed with the editor";
  referencescreens::ExpectLikeReference(previewed, "huemotive-editor-preview.png", kTolerance);
}

}  // namespace
