// The marbling recipe library in the started program: the order of its names, an empty library
// with Open and Delete dimmed, a recipe of the same name kept when the question is answered with
// its second button, a recipe of no steps saved and opened with its quality, and Delete closing
// the library with the marbling dialog's recipe as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "app/effects/esoterica/MarblingLibrary.h"
#include "effects/esoterica/Marbling.h"
#include "effects/esoterica/MarblingRecipes.h"
#include "picture/model/Canvas.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

TEST(MarblingLibraryNames, PrefixesComeFirstAndHighBytesBeforePlainOnes) {
  const std::vector<std::string> sorted = sorted_recipe_names({"Stones", "Stone",
                                                               "\xC3\x89"
                                                               "bru",
                                                               "Agate", "Ston", "Zebra"});
  EXPECT_EQ(sorted, (std::vector<std::string>{"\xC3\x89"
                                              "bru",
                                              "Agate", "Ston", "Stone", "Stones", "Zebra"}));
  EXPECT_TRUE(sorted_recipe_names({}).empty());
}

struct Recipe {
  Recipe() { initqueue(&q); }
  ~Recipe() { free_marble_steps(&q); }
  void Add(float pull) {
    marble_settings s;
    s.pull = pull;
    insqueue(q.prev, new_marble_step(s));
  }
  queue q;
};

TEST(MarblingLibraryProgram, EmptyReplacedZeroStepAndDeletedRecipes) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  platform::DialogHost& dialogs = *program.context.dialogs;
  free_marble_steps(marble_steps());

  // An empty library once the shipped recipes are deleted: Open and Delete dimmed, Cancel opens
  // nothing.
  for (const char* shipped : {"Nonpareil", "Chevron", "Wavy Feather"}) {
    dialogs.script().push(platform::DialogAnswer::hit(1, kRecipeDeleteAlert));
    ASSERT_TRUE(delete_recipe(shipped, shipped)) << shipped;
  }
  {
    bool dimmed = false;
    platform::DialogAnswer library;
    library.templateId = kRecipeLibraryDialog;
    library.thenLook([&](platform::Dialog& d) { dimmed = !d.itemEnabled(1) && !d.itemEnabled(3); });
    library.thenHit(2);
    dialogs.script().push(std::move(library));
    Recipe into;
    into.Add(1.0f);
    short quality = 3;
    EXPECT_FALSE(open_recipe(&into.q, &quality));
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(countqueue(&into.q), 1);
    EXPECT_EQ(quality, 3);
  }

  // A second recipe of the same name: the question's second button keeps the first.
  Recipe first, second, none;
  first.Add(1.0f);
  second.Add(2.0f);
  second.Add(3.0f);
  ASSERT_TRUE(store_recipe("Agate", "Agate", &first.q, 2));
  dialogs.script().push(platform::DialogAnswer::hit(2, kRecipeExistsAlert));
  EXPECT_FALSE(store_recipe("Agate", "Agate", &second.q, 4));
  Recipe back;
  short quality = 0;
  ASSERT_TRUE(load_recipe("Agate", &back.q, &quality));
  EXPECT_EQ(countqueue(&back.q), 1);
  EXPECT_EQ(quality, 2);
  dialogs.script().push(platform::DialogAnswer::hit(1, kRecipeExistsAlert));
  EXPECT_TRUE(store_recipe("Agate", "Agate", &second.q, 4));
  ASSERT_TRUE(load_recipe("Agate", &back.q, &quality));
  EXPECT_EQ(countqueue(&back.q), 2);
  EXPECT_EQ(quality, 4);

  // No steps: saved and opened as an empty recipe with its quality.
  ASSERT_TRUE(store_recipe("Still", "Still", &none.q, 3));
  ASSERT_TRUE(load_recipe("Still", &back.q, &quality));
  EXPECT_TRUE(emptyqueue(&back.q));
  EXPECT_EQ(quality, 3);
  EXPECT_FALSE(load_recipe("Gone", &back.q, &quality)) << "a missing recipe opens nothing";
  EXPECT_TRUE(emptyqueue(&back.q));

  // Delete from the marbling dialog: the first row ("Agate") chosen, deleted after the question;
  // the library closes and the dialog's recipe is the one it had.
  insqueue(marble_steps()->prev, new_marble_step(marble_settings{}));
  std::string countShown;
  platform::DialogAnswer marbling;
  marbling.templateId = kMarblingDialog;
  marbling.thenHit(22).thenLook([&](platform::Dialog& d) { countShown = d.itemText(20); }).thenHit(2);
  platform::DialogAnswer library;
  library.templateId = kRecipeLibraryDialog;
  library.thenLook([&](platform::Dialog& d) {
    const platform::Rect content = d.contentBounds(), list = d.itemRect(4);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = {content.x + list.x + 20, content.y + list.y + platform::ListView::kHeaderHeight +
                                               platform::ListView::kRowHeight / 2};
    program.context.backend->events().post(down);
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    program.context.backend->events().post(up);
  });
  library.thenHit(3);
  dialogs.script().push(std::move(marbling));
  dialogs.script().push(std::move(library));
  dialogs.script().push(platform::DialogAnswer::hit(1, kRecipeDeleteAlert));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Apply_Marbling"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_EQ(countShown, "1") << "the dialog's recipe stays";
  EXPECT_FALSE(load_recipe("Agate", &back.q, &quality)) << "deleted";
  EXPECT_TRUE(load_recipe("Still", &back.q, &quality)) << "the other stays";
  free_marble_steps(marble_steps());
}

}  // namespace
