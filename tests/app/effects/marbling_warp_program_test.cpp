// Effects ▸ Esoterica ▸ Apply Marbling… and Effects ▸ Surface Control ▸ Quick Warp… in the started
// program, compared with reviewed references: the marbling dialog on a two-step recipe at two
// frames of its rake, the steps walked with Previous and Next (which stop at the ends), pull and
// quality leaving the rake alone, OK on an empty recipe adding the step the sliders show, the
// recipe library listing three recipes; the Quick Warp dialog at each type with the values a type
// starts from; the marbled and the warped documents, each one undo step that Ctrl+Z takes back.
// JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/dialogs/Alerts.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/esoterica/MarblingLibrary.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/Marbling.h"
#include "effects/esoterica/MarblingRecipes.h"
#include "effects/surface/QuickWarp.h"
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

// Checks for the marbling to bend.
void Checks(canvas* doc) {
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = (x / 16 + y / 16) % 2 ? 0x2050A0u : 0xF0E0C0u;
      doc->color_db->pb_put(y, x, 1, &p);
    }
}

TEST(MarblingProgram, TheDialogBuildsARecipeAppliedInOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  ScopedRestore<short> quality{marble_quality()};
  ScopedRestore<int> pattern{marbling_pattern_index()};
  marbling_pattern_index() = 0;  // the rake's dashes as the references show them
  free_marble_steps(marble_steps());
  Checks(doc);
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  // Cancel: nothing changes, the recipe stays empty.
  dialogs.script().push(platform::DialogAnswer::hit(2, kMarblingDialog));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Apply_Marbling"));
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_TRUE(emptyqueue(marble_steps()));

  // Without memory for the preview: alert 11, the dialog never shown, nothing applied or undoable.
  {
    AlertRecorder alerts;
    SetAlertPresenter(&alerts);
    const effects::RowAllocator allocator_default = effects::row_allocator;
    effects::row_allocator = [](std::size_t) -> void* { return nullptr; };
    dialogs.script().push(platform::DialogAnswer::hit(1, kMarblingDialog));
    const bool chosen = Choose(program, *esoterica, "MenuEsoterica|Apply_Marbling");
    effects::row_allocator = allocator_default;
    SetAlertPresenter(nullptr);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shownTexts[0][0], EntryText(1, 11)) << "out of memory";
    EXPECT_EQ(dialogs.script().size(), 1u) << "the dialog did not open";
    dialogs.script().clear();
    EXPECT_EQ(Pixels(doc), before);
    EXPECT_EQ(top_undo_frame(doc), nullptr);
    EXPECT_TRUE(emptyqueue(marble_steps()));
  }

  // Two steps: the defaults left to right, then top to bottom. Previous and Next stop at the ends.
  platform::Surface frames[2];
  std::vector<std::string> shownIndex;
  int patterns[3] = {0, 0, 0};
  platform::DialogAnswer answer;
  answer.templateId = kMarblingDialog;
  auto index = [&](platform::Dialog& d) { shownIndex.push_back(d.itemText(19) + "/" + d.itemText(20)); };
  answer.thenHit(15).thenHit(5).thenHit(15).thenLook(index);
  answer.thenHit(17)
      .thenLook(index)
      .thenHit(17)
      .thenLook(index)
      .thenHit(18)
      .thenLook(index)
      .thenHit(18)
      .thenLook(index);
  answer.thenLook([&](platform::Dialog&) {
    frames[0] = program.Screen();
    patterns[0] = marbling_pattern_index();
  });
  answer.thenHit(13).thenHit(14).thenLook([&](platform::Dialog&) { patterns[1] = marbling_pattern_index(); });
  answer.thenHit(8).thenLook([&](platform::Dialog&) {
    patterns[2] = marbling_pattern_index();
    frames[1] = program.Screen();
  });
  answer.thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Apply_Marbling"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_EQ(shownIndex, (std::vector<std::string>{"2/2", "1/2", "1/2", "2/2", "2/2"}));
  // Each look draws the dialog as often as the one before; the spacing slider adds one redraw of
  // the rake, pull and quality none.
  EXPECT_EQ(((patterns[2] - patterns[1]) - (patterns[1] - patterns[0]) + 16) % 8, 1);
  referencescreens::ExpectLikeReference(frames[0], "marbling-dialog.png", 24);
  referencescreens::ExpectLikeReference(frames[1], "marbling-dialog-next-frame.png", 24);
  ASSERT_EQ(countqueue(marble_steps()), 2);
  EXPECT_EQ(static_cast<marble_settings*>(marble_steps()->prev)->horizontal, 0);
  EXPECT_NE(Pixels(doc), before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextMarbling);
  referencescreens::ExpectLikeReference(program.Screen(), "marbled-document.png", 24);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);

  // OK after Clear applies the one step the sliders show.
  platform::DialogAnswer cleared;
  cleared.templateId = kMarblingDialog;
  cleared.thenHit(16).thenHit(1);
  dialogs.script().push(std::move(cleared));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Apply_Marbling"));
  EXPECT_EQ(countqueue(marble_steps()), 1);
  EXPECT_EQ(static_cast<marble_settings*>(marble_steps()->next)->horizontal, 1) << "the first step's values";
  program.Key('z', platform::kControl);
  free_marble_steps(marble_steps());
}

// The workspace's presets file starts as a copy of the shipped one: its three recipes are listed
// sorted and open with their steps and quality.
TEST(MarblingProgram, TheLibraryListsTheShippedRecipesSorted) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  ScopedRestore<int> pattern{marbling_pattern_index()};
  marbling_pattern_index() = 0;
  free_marble_steps(marble_steps());
  platform::DialogHost& dialogs = *program.context.dialogs;
  platform::Surface listed;
  platform::DialogAnswer marbling;
  marbling.templateId = kMarblingDialog;
  marbling.thenHit(22).thenHit(2);
  platform::DialogAnswer library;
  library.templateId = kRecipeLibraryDialog;
  library.thenLook([&](platform::Dialog& d) {
    EXPECT_FALSE(d.itemEnabled(1)) << "Open waits for a choice";
    EXPECT_FALSE(d.itemEnabled(3)) << "so does Delete";
    listed = program.Screen();
  });
  library.thenHit(1);  // no choice: closes, nothing opened
  dialogs.script().push(std::move(marbling));
  dialogs.script().push(std::move(library));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Apply_Marbling"));
  EXPECT_TRUE(dialogs.script().empty());
  referencescreens::ExpectLikeReference(listed, "marbling-library-dialog.png", 24);
  EXPECT_TRUE(emptyqueue(marble_steps())) << "Cancel keeps the recipe";
  std::vector<std::string> names = recipe_display_names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Chevron", "Nonpareil", "Wavy Feather"}));
  struct Shipped {
    const char* name;
    int steps;
    short quality;
  };
  for (const Shipped& want :
       {Shipped{"Nonpareil", 2, 2}, Shipped{"Chevron", 3, 2}, Shipped{"Wavy Feather", 2, 3}}) {
    queue back;
    initqueue(&back);
    short q = 0;
    EXPECT_TRUE(load_recipe(want.name, &back, &q)) << want.name;
    EXPECT_EQ(countqueue(&back), want.steps) << want.name;
    EXPECT_EQ(q, want.quality) << want.name;
    free_marble_steps(&back);
  }
}

TEST(QuickWarpProgram, EachTypeStartsFromItsValuesAndTheWarpIsOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  ASSERT_NE(surface, nullptr);
  ScopedRestore<QuickWarpState> state{quick_warp_state()};
  Checks(doc);
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;
  struct Seen {
    short type;
    long power, angle;
  };
  std::vector<Seen> seen;
  platform::Surface screens[5];
  platform::DialogAnswer answer;
  answer.templateId = kQuickWarpDialog;
  // Ripple, pinch, bulge, swirl and back to sphere: each radio resets both values.
  const int order[5] = {10, 8, 7, 9, 6};
  for (int i = 0; i < 5; ++i)
    answer.thenHit(order[i]).thenLook([&, i](platform::Dialog&) {
      Seen s{};
      quick_warp_dialog_values(&s.type, &s.power, &s.angle);
      seen.push_back(s);
      screens[i] = program.Screen();
    });
  answer.thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *surface, "MenuSurfaceControl|Quick_Warp"));
  EXPECT_TRUE(dialogs.script().empty());
  ASSERT_EQ(seen.size(), 5u);
  const char* names[5] = {"ripple", "pinch", "bulge", "swirl", "sphere"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(seen[size_t(i)].type, order[i] - 6);
    const long start = order[i] == 6 ? 0x20000 : 0;
    EXPECT_EQ(seen[size_t(i)].power, start);
    EXPECT_EQ(seen[size_t(i)].angle, start);
    referencescreens::ExpectLikeReference(screens[i], std::string("quick-warp-dialog-") + names[i] + ".png",
                                          24);
  }
  EXPECT_EQ(quick_warp_state().refl_functype, kWarpSphere);
  EXPECT_NE(Pixels(doc), before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextQuickWarp);
  referencescreens::ExpectLikeReference(program.Screen(), "warped-document.png", 24);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);
}

}  // namespace
