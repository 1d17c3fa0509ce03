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
#include "app/dialogs/Alerts.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/HuemotivePreview.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "effects/huemotive/HuemotiveCommand.h"
#include "effects/huemotive/HuemotiveLists.h"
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
  int centre[2] = {0, 0}, panned[2] = {0, 0};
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
        centre[0] = huemotive_preview().CentreX();
        centre[1] = huemotive_preview().CentreY();
        // The hand pans the preview: 30 to the left and 20 up.
        const platform::Point from{c.x + r.x + r.width / 2, c.y + r.y + r.height / 2};
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, from));
        Event move = Program::Pointer(EventType::MouseMoved, {from.x - 30, from.y - 20});
        move.buttons = platform::kLeftButton;
        program.backend().hold({move, Program::Pointer(EventType::MouseUp, move.where)});
      })
      .thenLook([&](platform::Dialog&) {
        panned[0] = huemotive_preview().CentreX();
        panned[1] = huemotive_preview().CentreY();
      })
      .thenHit(kCancel);
  program.context.dialogs->script().push(answer);
  ASSERT_TRUE(Choose(program, *tonal, "MenuOther|Huemotive"));
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_EQ(cached, 0x408080u) << "a half of a half in the cache";
  EXPECT_EQ(shown, 0x408080u) << "and in the preview item";
  EXPECT_EQ(image, 0x808080u) << "the image as it was";
  EXPECT_EQ(centre[0], doc->width / 2);
  EXPECT_EQ(panned[0], centre[0] - 30) << "panned with the hand";
  EXPECT_EQ(panned[1], centre[1] - 20);
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_FALSE(huemotive_preview().HasCache()) << "freed with the editor";
  referencescreens::ExpectLikeReference(previewed, "huemotive-editor-preview.png", kTolerance);
}

// A plain click at `where` (screen coordinates).
void Click(Program& program, platform::Point where) {
  program.context.backend->events().post(Program::Pointer(EventType::MouseDown, where));
  program.context.backend->events().post(Program::Pointer(EventType::MouseUp, where));
}

// The channels list scrolled by its bar (an arrow by a row, the track beside the thumb by two, the
// thumb dragged to the track's end to the last rows), each position shown by the element an
// option-click on the first row shown appends; a double-click on a row opens that element's help,
// a click on another row after it does not.
TEST(HuemotiveProgram, TheListsScrollByArrowTrackAndThumbAndADoubleClickOpensHelp) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  std::vector<ListEntry> channels;
  for (const ListEntry& e : huemotive_list_entries())
    if (e.list == 0) channels.push_back(e);
  int most = 0;
  auto onBar = [](platform::Dialog& d, double fraction) {
    const platform::Rect c = d.contentBounds(), r = d.itemRect(9);
    return platform::Point{c.x + r.x + r.width / 2, c.y + r.y + int(r.height * fraction)};
  };
  auto firstShown = [&program](platform::Dialog& d) { Append(program, d, 0, 0); };
  platform::DialogAnswer answer;
  answer.templateId = kEditor;
  answer
      .thenLook([&](platform::Dialog& d) {
        const platform::Rect r = d.itemRect(kLists[0]);
        most = int(channels.size()) - (r.height - 1) / 12;
        Click(program, onBar(d, 0.99));  // the lower arrow: row 1 first
      })
      .thenLook(firstShown)
      .thenLook([&](platform::Dialog& d) { Click(program, onBar(d, 0.9)); })  // below the thumb: row 3
      .thenLook(firstShown)
      .thenLook([&](platform::Dialog& d) { Click(program, onBar(d, 0.01)); })  // the upper arrow: row 2
      .thenLook(firstShown)
      .thenLook([&](platform::Dialog& d) {
        // The thumb, grabbed just below its top, dragged past the bar's end.
        const platform::Rect c = d.contentBounds(), r = d.itemRect(9);
        const int arrow = std::min(r.width, r.height / 3), span = r.height - 2 * arrow;
        const int thumbTop = arrow + span * 2 / int(channels.size());
        const platform::Point grab{c.x + r.x + r.width / 2, c.y + r.y + thumbTop + 2};
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, grab));
        Event move = Program::Pointer(EventType::MouseMoved, {grab.x, c.y + r.y + r.height + 40});
        move.buttons = platform::kLeftButton;
        program.backend().hold({move, Program::Pointer(EventType::MouseUp, move.where)});
      })
      .thenLook(firstShown)
      .thenLook([&](platform::Dialog& d) {
        // Two clicks on the same row: its help; one on another row: nothing more.
        const platform::Rect c = d.contentBounds(), r = d.itemRect(kLists[1]);
        const platform::Point row2{c.x + r.x + 20, c.y + r.y + 1 + 2 * 12 + 6};
        Click(program, row2);
        Click(program, row2);
      })
      .thenLook([&](platform::Dialog& d) {
        const platform::Rect c = d.contentBounds(), r = d.itemRect(kLists[1]);
        Click(program, {c.x + r.x + 20, c.y + r.y + 1 + 4 * 12 + 6});
      })
      .thenHit(1);
  std::string helped;
  platform::DialogAnswer help;
  help.templateId = 186;
  help.thenLook([&](platform::Dialog& d) { helped = d.itemText(2); }).thenHit(1);
  program.context.dialogs->script().push(answer);
  program.context.dialogs->script().push(help);
  std::vector<element> line;
  ASSERT_TRUE(huemotive_edit_dialog(line));
  EXPECT_TRUE(program.context.dialogs->script().empty()) << "the help opened once";
  const std::vector<ListEntry> operators = [] {
    std::vector<ListEntry> out;
    for (const ListEntry& e : huemotive_list_entries())
      if (e.list == 1) out.push_back(e);
    return out;
  }();
  EXPECT_EQ(helped, EntryText(kHuemotiveNames, operators[2].name));
  ASSERT_EQ(line.size(), 5u) << "four appended and the end of the program";
  const int rows[4] = {1, 3, 2, most};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line[size_t(i)].token, channels[size_t(rows[i])].token);
    EXPECT_EQ(line[size_t(i)].value, channels[size_t(rows[i])].value);
  }
}

}  // namespace
