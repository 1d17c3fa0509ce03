// Workspace ▸ Customize Workspace in the started program: the brushes expanded in the tree, a
// brush library's categories listed, one hidden by its box and another selected with its name and
// preview, a rename taken when the dialog closes, and the dialog's look; the rows of a tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "app/windows/CustomizeWorkspaceDialog.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Window.h"
#include "workspace/WSMElement.h"
#include "workspace/WorkspaceManager.h"

namespace {

using inprocess::Program;
using platform::DialogAnswer;

// Copies the part of the screen under r pixel by pixel into a surface of its own, so later drawing
// on the screen does not change it. Nothing is clipped here: r is expected to lie within the
// screen.
platform::Surface Cut(const platform::Surface& screen, const platform::Rect& r) {
  platform::Surface part(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) part.setPixel(x, y, screen.pixel(r.x + x, r.y + y));
  return part;
}

// A collection that can be opened, with items and a stub that is never a row.
class Folder : public CWSMCollection {
 public:
  Folder(std::string key, bool expandable) : CWSMCollection("folder", std::move(key), 1, expandable) {}
  // The folder takes ownership of the child, so a child has to be given its own children before it
  // is moved in here.
  void add(std::unique_ptr<CWSMElement> child) { AddChild(std::move(child)); }
  // Only marks the children as loaded: the ones handed to add are all there are.
  void loadChildren() override { m_childrenLoaded = true; }
};

TEST(CustomizeWorkspaceRows, RowsFollowADepthFirstWalkAndOpenContainersShowTheirRows) {
  // The rows made below point at elements of this tree, so root has to live as long as they are
  // used.
  Folder root("root", true);
  auto open = std::make_unique<Folder>("A", true);
  auto inner = std::make_unique<Folder>("A1", true);
  inner->add(std::make_unique<CWSMListElement>("leaf"));
  open->add(std::move(inner));
  open->add(std::make_unique<CWSMElementStub>("x", "stub", "A", -1, -1));
  auto closed = std::make_unique<Folder>("B", false);
  // This child is there to be left out: "B" is not expandable, so "item" must not turn up among
  // the rows.
  closed->add(std::make_unique<CWSMListElement>("item"));
  root.add(std::move(open));
  root.add(std::move(closed));
  std::vector<CustomizeDlg::Row> rows = CustomizeDlg::InitData(&root);
  std::vector<std::string> keys;
  std::vector<int> parents, levels;
  for (const CustomizeDlg::Row& r : rows) {
    keys.push_back(r.element->getKey());
    // A parent is given as a row number counted from 1, with 0 for a row at the top. "leaf" has
    // parent 2, which is "A1" in rows[1].
    parents.push_back(int(r.parent));
    levels.push_back(r.level);
  }
  // The stub is no row; a collection that is not expandable has no rows below it.
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "A1", "leaf", "B"}));
  EXPECT_EQ(parents, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_TRUE(rows[0].container);
  EXPECT_FALSE(rows[3].container);
  // ShownRows also counts from 1, so with everything closed {1, 4} stands for "A" and "B", kept in
  // rows[0] and rows[3].
  EXPECT_EQ(CustomizeDlg::ShownRows(rows), (std::vector<std::uint32_t>{1, 4}));
  // Opening "A" shows "A1", row 2, but not "leaf", row 3, because "A1" itself is still closed.
  rows[0].open = true;
  EXPECT_EQ(CustomizeDlg::ShownRows(rows), (std::vector<std::uint32_t>{1, 2, 4}));
  rows[1].open = true;
  EXPECT_EQ(CustomizeDlg::ShownRows(rows), (std::vector<std::uint32_t>{1, 2, 3, 4}));
  // "A1" is still marked open here. Its rows are hidden all the same, since a row shows only when
  // every container above it is open.
  rows[0].open = false;
  EXPECT_EQ(CustomizeDlg::ShownRows(rows), (std::vector<std::uint32_t>{1, 4})) << "a closed parent hides all";
}

TEST(CustomizeWorkspaceProgram, ALibraryExpandedAndAnItemSelected) {
  // The size is fixed because the dialog is later compared with a reference picture.
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  CWSMElement* brushes = CWorkspaceManager::GetInstance().getRootElement()->getChild(0);
  ASSERT_NE(brushes, nullptr);
  ASSERT_GT(brushes->getNumViewableChildren(), 0);
  CWSMElement* library = brushes->getChild(0);
  // The test hides the first category and renames the second, so it needs two of them.
  ASSERT_GE(library->getNumViewableChildren(), 2);
  // Earlier cases of the run may have left the categories in another order: by name, as shipped.
  for (long i = 0, n = library->getNumChildren(); i < n; ++i)
    for (long j = i + 1; j < n; ++j)
      if (library->getChild(j)->getName() < library->getChild(i)->getName())
        library->swapChildren(library->getChild(i), library->getChild(j));
  CWSMElement* second = library->getChild(1);
  // Copied before the dialog runs, since the rename changes the element's own name; the key is
  // compared afterwards to show it is still the same category.
  const std::string secondKey = second->getKey(), secondName = second->getName();

  // Takes a point relative to the dialog's content and queues a press and a release there. The
  // dialog handles them after the look that posted them has returned.
  const auto click = [&](platform::Dialog& d, platform::Point at) {
    const platform::Rect content = d.contentBounds();
    for (platform::EventType type : {platform::EventType::MouseDown, platform::EventType::MouseUp}) {
      platform::Event e;
      e.type = type;
      e.where = {content.x + at.x, content.y + at.y};
      e.button = 1;
      program.backend().events().post(e);
    }
  };
  platform::Surface look;
  std::string shownName;
  DialogAnswer answer;
  answer.templateId = kCustomizeWorkspaceDialog;
  // The order of the clicks matters: the first library is in the tree's second row only once the
  // triangle has opened the brushes.
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Rect tree = d.itemRect(CustomizeDlg::kTree);
    click(d, {tree.x + 6, tree.y + 8});                                  // the brushes' triangle
    click(d, {tree.x + 60, tree.y + CustomizeDlg::kTreeRowHeight + 8});  // the first library
  });
  // A separate look, because the list shows the library's categories only after the clicks queued
  // by the first look have been handled.
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Rect list = d.itemRect(CustomizeDlg::kItems);
    // A cell is one pixel higher than the category's row, and the first begins 1 pixel below the
    // list's top. With a height of 20 the cell is 21, and the middle of the second is at 1 + 21 +
    // 10 = 32.
    const int cell = library->getChildHeight() + 1;
    // The same row does two things: near its right edge a click changes the box, further left it
    // selects the category.
    click(d, {list.x + list.width - 8, list.y + 1 + cell / 2});  // the first category's box
    click(d, {list.x + 30, list.y + 1 + cell + cell / 2});       // the second category
  });
  answer.thenLook([&](platform::Dialog& d) {
    shownName = d.itemText(CustomizeDlg::kName);
    // The picture is taken before the name is edited, so the reference shows the category under
    // its shipped name.
    look = Cut(program.Screen(), d.window().bounds());
    // Only the text is set, with no key or click to confirm it, so the rename depends on what
    // closing the dialog does with an edit still in the field.
    d.setItemText(CustomizeDlg::kName, "Renamed Category");
  });
  answer.thenHit(CustomizeDlg::kDone);
  program.context.dialogs->script().push(answer);
  // The dialog opens, plays the queued answer and closes inside this call, so the answer has to be
  // pushed first.
  EXPECT_EQ(execute_command("MenuWorkspace|Customize_Workspace", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  referencescreens::ExpectLikeReference(look, "customize-workspace-dialog.png", 2, "jot-customize-diffs");
  EXPECT_EQ(shownName, secondName) << "the selected category's name to edit";
  // The tree as the program has it after the dialog: the hidden category and the renamed one.
  CWSMElement* again = CWorkspaceManager::GetInstance().getRootElement()->getChild(0)->getChild(0);
  // The library is looked up again from the root rather than through the pointer taken before the
  // dialog.
  ASSERT_NE(again, nullptr);
  ASSERT_GE(again->getNumViewableChildren(), 2);
  // A hidden category keeps its place: it is still child 0, and the renamed one is still child 1.
  EXPECT_FALSE(again->getChild(0)->isVisible()) << "its box was clicked";
  EXPECT_TRUE(again->getChild(1)->isVisible());
  EXPECT_EQ(again->getChild(1)->getKey(), secondKey);
  EXPECT_EQ(again->getChild(1)->getName(), "Renamed Category") << "the rename is taken as the dialog closes";
}

// A category dragged in the list moves one place per row the pointer passes and no further than
// the list's ends; a press that does not move is a click.
TEST(CustomizeWorkspaceProgram, ADragReordersTheCategoriesWithinTheList) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  CWSMElement* library = CWorkspaceManager::GetInstance().getRootElement()->getChild(0)->getChild(0);
  ASSERT_NE(library, nullptr);
  const long count = library->getNumViewableChildren();
  // The cases move rows 0 to 2 about, so three categories are the least that will do.
  ASSERT_GE(count, 3);
  // Captures the library pointer by reference, so once the loop points it at the library found
  // after the dialog, the same lambda reads the new order.
  const auto keys = [&] {
    std::vector<std::string> k;
    for (long i = 0; i < library->getNumChildren(); ++i) k.push_back(library->getChild(i)->getKey());
    return k;
  };
  struct Case {
    const char* what;
    int from;
    int toRow;               // where the pointer is let go, in rows of the list (-3: above it)
    std::vector<int> order;  // the old positions in their new order, from the front
  } const cases[] = {
      {"down two rows", 0, 2, {1, 2, 0}},
      {"up one row", 2, 1, {0, 2, 1}},
      {"above the list", 1, -3, {0, 1, 2}},
  };
  // The cases build on each other: each starts from the order the one before left. That is why the
  // expected order is given as positions in the list read at the start of the case, not as fixed
  // keys.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = keys();
    DialogAnswer answer;
    answer.templateId = kCustomizeWorkspaceDialog;
    answer.thenLook([&](platform::Dialog& d) {
      const platform::Rect content = d.contentBounds(), tree = d.itemRect(CustomizeDlg::kTree);
      const platform::Rect list = d.itemRect(CustomizeDlg::kItems);
      const int cell = library->getChildHeight() + 1;
      const auto post = [&](platform::EventType type, platform::Point at) {
        platform::Event e;
        e.type = type;
        e.where = {content.x + at.x, content.y + at.y};
        e.button = 1;
        program.backend().events().post(e);
      };
      // The dialog is opened afresh for each case, so the brushes are opened and the library
      // selected every time before the drag.
      for (platform::Point at : {platform::Point{tree.x + 6, tree.y + 8},
                                 platform::Point{tree.x + 60, tree.y + CustomizeDlg::kTreeRowHeight + 8}}) {
        post(platform::EventType::MouseDown, at);
        post(platform::EventType::MouseUp, at);
      }
      // Presses the middle of the row to be dragged, 30 pixels in from the left and so away from
      // the box at the right edge.
      const platform::Point press{list.x + 30, list.y + 1 + c.from * cell + cell / 2};
      // A negative row gives a point above the list: with a cell of 21, row -3 is at 1 - 63 + 10 =
      // -52 from the list's top.
      const platform::Point release{list.x + 30, list.y + 1 + c.toRow * cell + cell / 2};
      post(platform::EventType::MouseDown, press);
      // One movement goes straight from the press to the release point, so a drag over two rows
      // has to move the category two places on a single event.
      post(platform::EventType::MouseMoved, release);
      post(platform::EventType::MouseUp, release);
    });
    answer.thenHit(CustomizeDlg::kDone);
    program.context.dialogs->script().push(answer);
    EXPECT_EQ(execute_command("MenuWorkspace|Customize_Workspace", CMDParams(0, 0, true)),
              CommandStatus::ran);
    program.Settle();
    // Fetched again after the dialog, and before keys is called, which reads through this pointer.
    library = CWorkspaceManager::GetInstance().getRootElement()->getChild(0)->getChild(0);
    const std::vector<std::string> after = keys();
    ASSERT_EQ(after.size(), before.size());
    // For {1, 2, 0} the category that was second is now first, the third is second and the first
    // is third.
    for (std::size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(after[i], before[std::size_t(c.order[i])]) << "position " << i;
    // Categories beyond the three named in the case must have stayed where they were.
    for (std::size_t i = c.order.size(); i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
    // Drops any answer left unused, so that the next case starts with an empty script.
    program.context.dialogs->script().clear();
  }
}

// The delete button asks with alert 500 and deletes the workspace the pop-up shows, going to the
// first one left when that is the current one; with one workspace left it does nothing.
TEST(CustomizeWorkspaceProgram, DeletingAWorkspaceAsksAndLeavesAtLeastOne) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  // Together with "Default" this makes two workspaces, so there is one that can be deleted.
  ASSERT_TRUE(manager.CreateNewWorkspace("Studio"));
  struct Case {
    const char* what;
    int answer;  // of alert 500; 0: not asked
    std::vector<std::string> names;
    std::string current;
  } const cases[] = {
      {"cancelled", 2, {"Default", "Studio"}, "Default"},
      {"the current one deleted", 1, {"Studio"}, "Studio"},
      {"the last one", 0, {"Studio"}, "Studio"},
  };
  // The cases run on one program and in this order: cancelling keeps both workspaces, the second
  // case deletes "Default", and only then is there a single one left for the third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the search for the alert below finds only what this case
    // opened.
    program.context.dialogs->recorder().clear();
    DialogAnswer answer;
    answer.templateId = kCustomizeWorkspaceDialog;
    answer.thenLook([&](platform::Dialog& d) {
      const platform::Rect content = d.contentBounds(), button = d.itemRect(CustomizeDlg::kDeleteWorkspace);
      for (platform::EventType type : {platform::EventType::MouseDown, platform::EventType::MouseUp}) {
        platform::Event e;
        e.type = type;
        // Five pixels in from the button's top left corner.
        e.where = {content.x + button.x + 5, content.y + button.y + 5};
        e.button = 1;
        program.backend().events().post(e);
      }
    });
    answer.thenHit(CustomizeDlg::kDone);
    program.context.dialogs->script().push(answer);
    // The alert opens while the dialog is up, so its answer is queued behind the dialog's. The
    // last case expects no alert and queues none.
    if (c.answer) program.context.dialogs->script().push(DialogAnswer::hit(c.answer, kDeleteWorkspaceAlert));
    EXPECT_EQ(execute_command("MenuWorkspace|Customize_Workspace", CMDParams(0, 0, true)),
              CommandStatus::ran);
    program.Settle();
    std::vector<std::string> names;
    manager.GetWorkspaceNames(names);
    // Sorted so that the comparison does not depend on the order in which the manager gives the
    // names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(manager.GetCurrentWSFolderName(), c.current);
    bool asked = false;
    // Looks through every dialog recorded in this case, since the customize dialog is shown as
    // well as the alert.
    for (const platform::DialogRecord& r : program.context.dialogs->recorder().records())
      asked |= r.templateId == kDeleteWorkspaceAlert;
    EXPECT_EQ(asked, c.answer != 0);
    program.context.dialogs->script().clear();
  }
}

}  // namespace

// The add button lights up while the pointer is over it and goes back when the pointer leaves; the
// delete button, disabled with one workspace, never lights up.
TEST(CustomizeWorkspaceProgram, TheIconButtonsLightUpUnderThePointer) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  // One pixel's colour for each of the two buttons, as seen at one moment.
  struct Look {
    std::uint32_t add = 0, remove = 0;
  };
  std::vector<Look> looks;
  // Queues a plain movement to the middle of an item, with no button pressed, so any change of
  // look comes from the pointer alone.
  const auto move = [&](platform::Dialog& d, int item) {
    const platform::Rect content = d.contentBounds(), at = d.itemRect(item);
    platform::Event e;
    e.type = platform::EventType::MouseMoved;
    e.where = {content.x + at.x + at.width / 2, content.y + at.y + at.height / 2};
    program.backend().events().post(e);
  };
  const auto look = [&](platform::Dialog& d) {
    // The colours are read from the whole screen as the program shows it, so the item's place
    // within the dialog has to be turned into a screen position first.
    const platform::Surface screen = program.Screen();
    const platform::Rect content = d.contentBounds();
    // Samples a point 2 pixels in from the item's corner and drops the top byte, so that only the
    // 24 colour bits are compared.
    const auto corner = [&](int item) {
      const platform::Rect r = d.itemRect(item);
      return screen.pixel(content.x + r.x + 2, content.y + r.y + 2) & 0xFFFFFFu;
    };
    looks.push_back({corner(CustomizeDlg::kAddWorkspace), corner(CustomizeDlg::kDeleteWorkspace)});
  };
  DialogAnswer answer;
  answer.templateId = kCustomizeWorkspaceDialog;
  // Looks and movements take turns because a movement is only queued: its effect can be seen in
  // the next look at the earliest. The four looks are before any movement, over the add button,
  // over the delete button and over the preview.
  answer.thenLook(look);
  answer.thenLook([&](platform::Dialog& d) { move(d, CustomizeDlg::kAddWorkspace); });
  answer.thenLook(look);
  answer.thenLook([&](platform::Dialog& d) { move(d, CustomizeDlg::kDeleteWorkspace); });
  answer.thenLook(look);
  answer.thenLook([&](platform::Dialog& d) { move(d, CustomizeDlg::kPreview); });
  answer.thenLook(look);
  answer.thenHit(CustomizeDlg::kDone);
  program.context.dialogs->script().push(answer);
  EXPECT_EQ(execute_command("MenuWorkspace|Customize_Workspace", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  // Checked with ASSERT because the lines below index all four looks.
  ASSERT_EQ(looks.size(), 4u);
  // The add button before the pointer was moved is the measure for the later looks.
  const std::uint32_t plain = looks[0].add;
  EXPECT_NE(looks[1].add, plain) << "lit under the pointer";
  EXPECT_EQ(looks[1].remove, looks[0].remove);
  EXPECT_EQ(looks[2].add, plain) << "the pointer left it";
  // Here the pointer is over the delete button itself, yet its colour has to equal the one from
  // the first look.
  EXPECT_EQ(looks[2].remove, looks[0].remove) << "a disabled button stays as it is";
  EXPECT_EQ(looks[3].add, plain);
}
