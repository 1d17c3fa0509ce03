// Layers dragged by the layer adjuster onto the image portfolio's list, on the program started in
// process with a document window and the Image Portfolio card side by side: the portfolio's frame
// drawn by inversion, what the document keeps for each answer of the save with and without Alt
// (only a stored layer leaves; a failed save links it back in place, Alt or not), the undo and
// redo of a stored layer, and the save itself: the name dialog, the replace question, a name too
// long, a refused shape and a portfolio that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BandedLayers.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/selection/ImagePortfolio.h"
#include "app/selection/LayerToPortfolio.h"
#include "app/dialogs/Alerts.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/selectiontools/PortfolioDrop.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials_selectors/ImagePortfolioCard.h"
#include "materials_selectors/PortfolioLists.h"
#include "picture/display/BandImaging.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/Queue.h"
#include "selection/floaters/FloaterSelection.h"
#include "shapes/ShapeCreate.h"

namespace {

using namespace inprocess;

// Numbers handed to SetNewTool: the fixture starts on the first, and each drag switches to the
// second.
constexpr short kBrushTool = 1, kLayerAdjusterTool = 2;
// Corners run top, left, bottom, right. The rows 20 to 60, 80 to 140 and 150 to 200 do not meet,
// so a press in the middle of kBlock can land on no other of the three layers.
constexpr Rect kUnder{20, 20, 60, 100}, kBlock{80, 40, 140, 120}, kOver{150, 200, 200, 300};

// Lists direct members only, bottom layer first. The list is a ring whose head belongs to the
// group and is no cruiser, so the walk stops on reaching the head again; an empty group gives an
// empty vector.
std::vector<cruiser*> Members(cruiser_group* g) {
  std::vector<cruiser*> out;
  for (queue* q = g->members.next; q != &g->members; q = q->next) out.push_back(static_cast<cruiser*>(q));
  return out;
}

// The tests compare this count with one taken earlier instead of expecting a fixed number, so
// steps recorded while the document was set up do not matter.
int UndoDepth(canvas* doc) {
  int n = 0;
  for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
  return n;
}

// A save that answers as told, taking the layer out of its list as the real one does.
struct ScriptedSave {
  // The hook is a bare function pointer with no object behind it, so the answer to give and what
  // was seen are statics. The test sets the answer and zeroes the calls before each drag.
  static inline short answer = 0;
  static inline int calls = 0;
  static inline bool frameShown = false;
  static inline bool layersDisplaced = false;
  static short Save(canvas*, cruiser* item) {
    ++calls;
    // The portfolio asks its question with the frame gone and the layers shown in their place.
    PortfolioDrop const drop = find_image_portfolio_drop();
    // Read during the call: once the drag has returned the frame is gone anyway and would prove
    // nothing about this moment.
    frameShown = drop.window && !drop.window->overlay().empty();
    layersDisplaced = drag_delta_x != 0 || drag_delta_y != 0;
    // Stored (1) and failed (2) both come back with the item unlinked, and after a 2 the caller
    // has to link it in again. Only 0 leaves the list as it was.
    if (answer != 0) remqueue(item);
    return answer;
  }
};

class LayerPortfolioDrop : public ::testing::Test {
 protected:
  // A failed ASSERT ends this method and gtest then skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    CToolSelector::Instance().SetNewTool(kBrushTool);
    last_pointer_press() = PointerPress{};
    doc = make_picture(240, 320, "drop", 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(make_edit_window(doc));
    platform::Window& w = *doc->edit_area->GetWindow();
    // The document window spans 0 to 470 across and the list's window is moved to 560 below, so a
    // drag can go from one to the other with neither covering the other.
    w.moveTo({0, 24});
    w.resize(470, 390);
    auto* views = dynamic_cast<TsryMacDocWindow*>(doc->edit_area->GetDocWindow());
    ASSERT_NE(views, nullptr);
    // The view learns its new size before zoom_to_fit, which has to fit the picture into the
    // resized window.
    views->OnBoundsChanged(platform::contentRect(w));
    zoom_to_fit(doc->edit_area, false);
    program.Settle();
    ASSERT_EQ(execute_command("MenuWindow|ShowHide_Image_Portfolio", CMDParams(0, 0, true)),
              CommandStatus::ran);
    program.Settle();
    PortfolioDrop drop = find_image_portfolio_drop();
    ASSERT_NE(drop.window, nullptr) << "the card's list is on screen";
    drop.window->moveTo({560, 60});
    program.Settle();
    ASSERT_NE(find_image_portfolio_drop().window, nullptr);
    // Done after the card is shown, so that this document is the current one when the tests press
    // Ctrl+Z.
    make_buffer_active(doc);
    program.Settle();
    ASSERT_EQ(canvas::main_buffer, doc);
    // Added bottom to top, the order in which Members returns them.
    under = bandedlayers::Add(doc, kUnder);
    block = bandedlayers::Add(doc, kBlock);
    over = bandedlayers::Add(doc, kOver);
    ASSERT_TRUE(under && block && over);
    // Nothing is selected at the start, so a drag has to pick the block by its own press.
    deselect_floater(doc, false);
    program.Settle();
  }
  // The document or its edit area can be null here when SetUp stopped early.
  void TearDown() override {
    if (doc && doc->edit_area) doc->edit_area->GetDocWindow()->CloseFile(false);
  }
  // The picture point goes in as 16.16 fixed numbers, horizontal first (80 becomes 5242880). The
  // edit area maps it into the window, and adding the content origin makes it a screen point, as
  // the strokes need.
  platform::Point ScreenPointIn(int h, int v) const {
    TsryEditArea* area = doc->edit_area;
    platform::Rect const content = platform::contentRect(*area->GetWindow());
    int32_t fixed[2] = {h * 65536, v * 65536};
    Point window{};
    area->picture_fixed_to_window_point(fixed, &window);
    return {content.x + window.h, content.y + window.v};
  }
  // The middle of the portfolio's list on the screen.
  static platform::Point ListMiddle() {
    // Needs the list on screen, which SetUp has asserted, because the window is used below without
    // a check.
    PortfolioDrop const drop = find_image_portfolio_drop();
    platform::Rect const content = platform::contentRect(*drop.window);
    // The list's rectangle is relative to the window's content, hence the content origin added to
    // its middle.
    return {content.x + (drop.rect.left + drop.rect.right) / 2,
            content.y + (drop.rect.top + drop.rect.bottom) / 2};
  }
  // The block dragged from its middle onto the portfolio's list, with `modifiers` held.
  void DragBlockToPortfolio(std::uint16_t modifiers) {
    CToolSelector::Instance().SetNewTool(kLayerAdjusterTool);
    // With the last press cleared and the clock moved on, the drag's press cannot pair with an
    // earlier one as a double click.
    last_pointer_press() = PointerPress{};
    program.clock.advance(2000);
    // The middle of kBlock: (40 + 120) / 2 = 80 across and (80 + 140) / 2 = 110 down.
    platform::Point const from = ScreenPointIn(80, 110);
    platform::Point const to = ListMiddle();
    program.Stroke(StraightDrag(from, to.x - from.x, to.y - from.y, modifiers, 10));
    program.Wait(500, 250);
  }
  // Alerts show their message as the generic alert's text.
  int Alerted(std::string const& text) {
    // Counts over the dialogs recorded since the recorder was last cleared. An empty text would be
    // found in every static text, so callers have to pass a real one.
    int n = 0;
    for (auto const& r : program.context.dialogs->recorder().records())
      for (auto const& [item, shown] : r.staticTexts) n += shown.find(text) != std::string::npos;
    return n;
  }

  int Shown(short templateId) {
    int n = 0;
    for (auto const& r : program.context.dialogs->recorder().records()) n += r.templateId == templateId;
    return n;
  }

  // Built before SetUp and destroyed after TearDown, so the document is closed while the program
  // still exists.
  Program program{1024, 600};
  canvas* doc = nullptr;
  layer* under = nullptr;
  layer* block = nullptr;
  layer* over = nullptr;
};

TEST_F(LayerPortfolioDrop, TheFrameIsTheListsEdgeAndTwiceErasesIt) {
  PortfolioDrop drop = find_image_portfolio_drop();
  platform::Window& window = *drop.window;
  ASSERT_TRUE(window.overlay().empty());
  xor_pf_rect(drop);
  EXPECT_TRUE(drop.highlighted);
  std::vector<platform::Point> const pixels = window.overlay().pixels();
  ASSERT_FALSE(pixels.empty());
  // Overlay pixels are converted to the content coordinates of the list's rectangle before they
  // are compared with it.
  platform::Point const o = platform::contentOrigin(window);
  for (platform::Point p : pixels) {
    int const h = p.x - o.x, v = p.y - o.y;
    // Right and bottom are exclusive: with right at 100, columns 98 and 99 count as edge, while 97
    // passes only if its row is near the top or bottom.
    bool const onEdge = h < drop.rect.left + 2 || h >= drop.rect.right - 2 || v < drop.rect.top + 2 ||
                        v >= drop.rect.bottom - 2;
    ASSERT_TRUE(onEdge) << "only the two rings inside the list's edge, " << h << "," << v;
  }
  EXPECT_TRUE(over_portfolio_drop(drop, ListMiddle()));
  EXPECT_FALSE(over_portfolio_drop(drop, ScreenPointIn(80, 110))) << "the document is not the list";
  // Inverting the same pixels again restores them and flips the highlighted flag back, so the
  // calls have to come in pairs.
  xor_pf_rect(drop);
  EXPECT_FALSE(drop.highlighted);
  EXPECT_TRUE(window.overlay().empty()) << "drawn twice it is gone";
}

TEST_F(LayerPortfolioDrop, OnlyAStoredLayerLeavesTheDocumentAltOrNot) {
  // Puts the real save back when the test ends, also after a failed ASSERT, so the script does not
  // reach later tests.
  ScopedRestore<short (*)(canvas*, cruiser*)> hook{tool_hooks().save_cruiser_to_portfolio};
  tool_hooks().save_cruiser_to_portfolio = ScriptedSave::Save;
  // A plain store is one undo step, the removal. With Alt the drag has already recorded the copy
  // as a step: storing the copy takes that step away, while a cancel or a failure keeps it.
  struct Case {
    char const* what;
    short answer;
    bool alt;
    int layers;      // in the document afterwards
    bool blockKept;  // the block is still in the list, between the other two
    int steps;       // undo steps more than before the drag
  } const cases[] = {
      {"cancelled", 0, false, 3, true, 0},
      {"cancelled, Alt: the copy stays as the drag made it", 0, true, 4, true, 1},
      {"stored: it leaves, one step to undo", 1, false, 2, false, 1},
      {"stored, Alt: the copy is gone with its step", 1, true, 3, true, 0},
      {"failed: it is back in place", 2, false, 3, true, 0},
      {"failed, Alt: the copy is back in place", 2, true, 4, true, 1},
  };
  // The cases share one document, so each has to undo what it did before the next one counts
  // layers and steps.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSave::answer = c.answer;
    ScriptedSave::calls = 0;
    int const depth = UndoDepth(doc);
    DragBlockToPortfolio(c.alt ? platform::kAlt : 0);
    EXPECT_EQ(ScriptedSave::calls, 1) << "let go over the list, the layer is handed to the portfolio";
    EXPECT_FALSE(ScriptedSave::frameShown);
    EXPECT_FALSE(ScriptedSave::layersDisplaced);
    EXPECT_TRUE(find_image_portfolio_drop().window->overlay().empty()) << "the frame is gone";
    std::vector<cruiser*> const now = Members(doc);
    // Fatal, because the checks below index into the vector.
    ASSERT_EQ(int(now.size()), c.layers);
    EXPECT_EQ(now.front(), static_cast<cruiser*>(under));
    EXPECT_EQ(now.back(), static_cast<cruiser*>(over));
    if (c.blockKept) {
      EXPECT_EQ(now[1], static_cast<cruiser*>(block)) << "in its place";
      EXPECT_EQ(block->bounds.top, kBlock.top) << "not moved";
      EXPECT_EQ(block->bounds.left, kBlock.left);
    }
    // Four layers are under, block, copy and over, so the copy is at index 2.
    if (c.layers == 4) {
      EXPECT_EQ(now[2]->bounds.top, kBlock.top) << "the copy lies on the block, unmoved";
    }
    EXPECT_EQ(UndoDepth(doc), depth + c.steps);
    // Only the plain store has a removal to undo. The block ends on an undo, which brings the
    // depth back and leaves the loop below nothing to do.
    if (c.answer == 1 && !c.alt) {
      program.Key('z', platform::kControl);
      EXPECT_EQ(Members(doc), (std::vector<cruiser*>{under, block, over})) << "undo puts it back in place";
      program.Key('z', platform::kControl | platform::kShift);
      EXPECT_EQ(Members(doc), (std::vector<cruiser*>{under, over})) << "redo takes it again";
      program.Key('z', platform::kControl);
    }
    // Back to the three layers for the next case.
    while (UndoDepth(doc) > depth) undo(true);
    // Fatal, since every later case would start from a wrong list.
    ASSERT_EQ(Members(doc), (std::vector<cruiser*>{under, block, over}));
    deselect_floater(doc, false);
  }
}

TEST_F(LayerPortfolioDrop, TheLayerIsStoredUnderTheNameGivenAndUndoBringsItBack) {
  portfolio_port* port = GetImagePortfolioPort();
  ASSERT_NE(port, nullptr);
  // Twelve characters long, which gives the selection from 0 to 12 expected below.
  block->name.FromCPtr("Banded block");
  std::string proposed;
  bool okEnabled = false;
  std::pair<std::size_t, std::size_t> selection{0, 0};
  platform::DialogAnswer answer;
  answer.templateId = kLayerItemNameDialog;
  // Runs while the dialog is up, inside the drag, so the locals captured by reference are still
  // alive. The screen is compared before the new name is typed, while the offered one still shows.
  answer.thenLook([&](platform::Dialog& d) {
    // Item 3 is the name field and item 1 the OK button.
    proposed = d.itemText(3);
    okEnabled = d.itemEnabled(1);
    selection = d.textSelection(3);
    referencescreens::ExpectLikeReference(program.Screen(), "portfolio-layer-name-dialog.png", 24);
    d.setItemText(3, "Stored block");
  });
  answer.thenHit(1);
  // Queued before the drag, because the dialog runs inside it and takes its answer from the
  // script.
  program.context.dialogs->script().push(answer);
  DragBlockToPortfolio(0);
  EXPECT_TRUE(program.context.dialogs->script().empty()) << "the name was asked";
  EXPECT_EQ(proposed, "Banded block") << "the layer's name is offered";
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(selection, (std::pair<std::size_t, std::size_t>{0, 12})) << "the offered name is selected whole";
  EXPECT_TRUE(portfolio_item_exists(port, "Stored block"));
  EXPECT_EQ(Members(doc), (std::vector<cruiser*>{under, over}));
  // The document must not go on pointing at a layer that has left it.
  EXPECT_EQ(doc->current_layer, nullptr);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Members(doc), (std::vector<cruiser*>{under, block, over})) << "undo puts it back";
  EXPECT_TRUE(portfolio_item_exists(port, "Stored block")) << "the portfolio keeps its copy";
}

// Calls the save directly, with no drag around it. The order of the cases matters: the first two
// leave no "Kept" in the portfolio, the third stores it, and the fourth needs it there to be asked
// about replacing it.
TEST_F(LayerPortfolioDrop, TheSaveAsksRefusesAndFailsByTheRules) {
  portfolio_port* port = GetImagePortfolioPort();
  ASSERT_NE(port, nullptr);
  cruiser* shape = create_shape(doc, Rect{10, 200, 40, 260}, kShapeRectangle);
  ASSERT_NE(shape, nullptr);
  std::string const longName(32, 'x');
  struct Case {
    char const* what;
    bool shapeSelected;
    bool readOnly;
    std::vector<platform::DialogAnswer> answers;
    short expected;
    std::string alert;  // a part of the alert's message, when one shows
    char const* named;  // the name last typed
    bool stored;        // the portfolio holds an item of that name afterwards
  };
  // The typed name is captured by value, since the answer outlives the call that builds it.
  auto name = [](std::string const& typed, int hit) {
    platform::DialogAnswer a;
    a.templateId = kLayerItemNameDialog;
    a.thenLook([typed](platform::Dialog& d) { d.setItemText(3, typed); });
    a.thenHit(hit);
    return a;
  };
  // The dialog stays up after the long name: the same answer types the next one.
  platform::DialogAnswer retyped;
  retyped.templateId = kLayerItemNameDialog;
  // One answer serves both rounds of the same dialog: the long name and OK, then "Kept" and OK.
  // The alert in between takes the separate hit queued after this answer.
  retyped.thenLook([&longName](platform::Dialog& d) { d.setItemText(3, longName); });
  retyped.thenHit(1);
  retyped.thenLook([](platform::Dialog& d) { d.setItemText(3, "Kept"); });
  retyped.thenHit(1);
  std::vector<Case> const cases = {
      {"cancelled", false, false, {name("Kept", 2)}, kPortfolioKept, "", "Kept", false},
      {"a shape among the selected is refused",
       true,
       false,
       {platform::DialogAnswer::hit(1)},
       kPortfolioKept,
       EntryText(1, kAlertPortfolioNotImages),
       "Kept",
       false},
      {"a name too long asks again",
       false,
       false,
       {retyped, platform::DialogAnswer::hit(1)},
       kPortfolioStored,
       "too long",
       "Kept",
       true},
      {"a name taken: keeping the old one",
       false,
       false,
       {name("Kept", 1), platform::DialogAnswer::hit(2)},
       kPortfolioKept,
       "already",
       "Kept",
       true},
      {"a portfolio that cannot be written",
       false,
       true,
       {name("Other", 1), platform::DialogAnswer::hit(1)},
       kPortfolioFailed,
       "",
       "Other",
       false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves the block as the selected layer; the refused case then adds the shape by setting its
    // flag.
    deselect_floater(doc, false);
    select_floater(doc, block, false, true, true);
    if (c.shapeSelected) shape->selected = true;
    for (platform::DialogAnswer const& a : c.answers) program.context.dialogs->script().push(a);
    // The alert counts below must cover this case alone.
    program.context.dialogs->recorder().clear();
    // Undone at the end of each turn of the loop, so the portfolio is writable again after the
    // failing case.
    ScopedRestore<bool> readOnly{port->readOnly};
    port->readOnly = c.readOnly;
    short const result = save_cruiser_to_portfolio(doc, block);
    EXPECT_TRUE(program.context.dialogs->script().empty()) << "every dialog expected came";
    // An answer left over from a dialog that did not come would otherwise be given to the next
    // case.
    program.context.dialogs->script().clear();
    EXPECT_EQ(result, c.expected);
    // An empty text means no message is named for this case, and searching for it would match
    // everything.
    if (!c.alert.empty()) {
      EXPECT_EQ(Alerted(c.alert), 1);
    }
    if (c.readOnly) {
      EXPECT_EQ(Shown(kGenericAlert), 1) << "the save says it failed";
    }
    EXPECT_EQ(portfolio_item_exists(port, c.named), c.stored);
    std::vector<cruiser*> const now = Members(doc);
    bool const inList = std::find(now.begin(), now.end(), static_cast<cruiser*>(block)) != now.end();
    // The same rule ScriptedSave follows: stored and failed both take the block out, kept leaves
    // it linked.
    EXPECT_EQ(inList, result == kPortfolioKept) << "out of its list once the save is tried";
    // No drag code is here to link the block back, and the next case selects and saves it again.
    if (!inList) insqueue(under, block);
    shape->selected = false;
  }
}

}  // namespace
