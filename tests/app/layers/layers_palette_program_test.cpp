// The started program's Layers palette as a user sees it, compared with reviewed reference
// pictures: the start-up document with a masked layer, a hidden one, an open group with a member
// and a locked one, its card at thumbnail sizes 14, 32 and 96 chosen from the Layers menu; a
// click and a Shift-click on rows, an eye drag over three rows, a drag of a layer into the group
// (mid-drag and after, undone and redone), and the composite-method pop-up dropped open, one
// choice one undo step; selecting a layer changes no method.
// Run with JOT_WRITE_REFERENCES=1 to write the pictures anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/UpdateTable.h"
#include "platform/surfaces/ImageCompare.h"
#include "picture/commands/LayerSelect.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/picture_test_support.h"
#include "picture/tree/Grouping.h"
#include "platform/menus/Menu.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Window.h"

namespace {

using inprocess::Event;
using inprocess::EventType;

constexpr int kTolerance = 24;  // anti-aliased text

class LayersPaletteProgram : public ::testing::Test {
 protected:
  inprocess::Program program{800, 600};
  canvas* doc = nullptr;
  std::vector<layer*> layers;  // bottom first: Masked, Hidden, Member, Locked
  cruiser_group* group = nullptr;

  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Card(), nullptr);
    if (!Visible()) palettes::ToggleScoreCard(30);
    program.Settle();
    ASSERT_TRUE(Visible()) << "card " << Card()->palette << " window "
                           << (Card()->palette ? Card()->palette->window : nullptr);
  }

  palettes::score_card_object* Card() { return palettes::find_score_card(30); }
  palettes::palette* Palette() { return Card() ? Card()->palette : nullptr; }
  bool Visible() { return Palette() && Palette()->window && Palette()->window->visible(); }
  palettes::quickdraw_rect_object* ListRect() { return palettes::qdraw_rect_object(192); }

  layer* Image(const char* name, Rect at, std::uint32_t colour, cruiser_group* into = nullptr) {
    layer* l = picturetest::add(into ? into : static_cast<cruiser_group*>(doc),
                                picturetest::make_layer(at.top, at.left, short(at.bottom - at.top),
                                                        short(at.right - at.left), colour));
    l->name = TKVStringUTF8(name);
    return l;
  }
  // Bottom to top: a masked layer, a hidden one, the open group with its member, a locked one.
  void Build() {
    layers.push_back(Image("Masked", {10, 10, 50, 50}, 0x003060C0));
    ASSERT_TRUE(new_layer_mask(layers.back(), layers.back()->bounds, 0x80));
    layers.push_back(Image("Hidden", {0, 30, 30, 80}, 0x0020A040));
    layers.back()->flags |= kCruiserHidden;
    group = picturetest::add(static_cast<cruiser_group*>(doc), make_empty_cruiser_group());
    group->name = TKVStringUTF8("Group");
    group->open = true;
    layers.push_back(Image("Member", {20, 20, 40, 60}, 0x00C0A020, group));
    layers.push_back(Image("Locked", {30, 0, 60, 40}, 0x00C03030));
    layers.back()->flags |= kCruiserLocked;
    redo_flo_list();
    program.Settle();
  }

  // The palette window as composed on the screen.
  void Look(const std::string& name) {
    program.Screen();
    referencescreens::ExpectLikeReference(Palette()->window->surface(), name, kTolerance);
  }
  // A screen taken during a press, cut to the palette window, or whole.
  void Look(const platform::Surface& screen, const std::string& name, bool whole = false) {
    ASSERT_FALSE(screen.empty()) << name << ": no screen was taken";
    if (whole) {
      referencescreens::ExpectLikeReference(screen, name, kTolerance);
      return;
    }
    const platform::Rect b = Palette()->window->bounds();
    platform::Surface cut(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) cut.setPixel(x, y, screen.pixel(b.x + x, b.y + y));
    referencescreens::ExpectLikeReference(cut, name, kTolerance);
  }

  short RowHeight() {
    return short(palettes::CFloThumbList::ThumbnailMode() ? palettes::CFloThumbList::ThumbSize() + 6 : 20);
  }
  // Screen points of a row's name and of its eye box, rows counted from the first shown.
  platform::Point OnList(int h, int v) {
    const platform::Rect c = platform::contentRect(*Palette()->window);
    const Rect r = ListRect()->rect;
    return {c.x + r.left + h, c.y + r.top + v};
  }
  platform::Point NameOf(int row) { return OnList(120, row * RowHeight() + RowHeight() / 2); }
  platform::Point EyeOf(int row) { return OnList(8, row * RowHeight() + RowHeight() / 2); }

  static Event Mouse(EventType type, platform::Point at, bool held, std::uint16_t modifiers = 0) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    e.modifiers = modifiers;
    return e;
  }
  // A press at the first point, the button held over the points between, released at the last.
  void Drag(std::initializer_list<platform::Point> path, std::uint16_t modifiers = 0) {
    std::vector<Event> events;
    for (const platform::Point& p : path)
      events.push_back(
          Mouse(events.empty() ? EventType::MouseDown : EventType::MouseMoved, p, true, modifiers));
    events.push_back(Mouse(EventType::MouseUp, *(path.end() - 1), false, modifiers));
    program.Stroke(events);
    program.clock.advance(2000);  // the next press is no double click
  }
  void Click(platform::Point at, std::uint16_t modifiers = 0) { Drag({at}, modifiers); }

  // Edit > Undo and Edit > Redo.
  void Undo() {
    EXPECT_EQ(execute_command("MenuEdit|Undo", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  }
  void Redo() {
    EXPECT_EQ(execute_command("MenuEdit|Redo", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  }
  int UndoSteps() {
    int n = 0;
    for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
    return n;
  }
  // Locked (row 0) dragged onto the group's row, where it lands inside the group.
  void DragLockedIntoTheGroup() {
    std::vector<Event> drag = {
        Mouse(EventType::MouseDown, NameOf(0), true),  Mouse(EventType::MouseMoved, NameOf(0), true),
        Mouse(EventType::MouseMoved, NameOf(1), true), Mouse(EventType::MouseMoved, NameOf(1), true),
        Mouse(EventType::MouseMoved, NameOf(1), true), Mouse(EventType::MouseUp, NameOf(1), false)};
    program.Stroke(drag);
  }
  bool InGroup(cruiser* item) {
    for (queue* q = group->members.next; q != &group->members; q = q->next)
      if (q == item) return true;
    return false;
  }
};

TEST_F(LayersPaletteProgram, TheCardAtEachThumbnailSizeChosenFromTheLayersMenu) {
  Build();
  const struct {
    const char* command;
    short size;
    const char* name;
  } sizes[] = {{"MenuLayers|No_Thumbnail_Layer", 14, "layers-palette-14.png"},
               {"MenuLayers|Small_Thumbnail_Layer", 32, "layers-palette-32.png"},
               {"MenuLayers|Large_Thumbnail_Layer", 96, "layers-palette-96.png"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    execute_command(s.command, CMDParams(0, 0, true));
    program.Settle();
    EXPECT_EQ(palettes::CFloThumbList::ThumbSize(), s.size);
    Look(s.name);
  }
}

TEST_F(LayersPaletteProgram, ClicksAnEyeDragAndADragIntoTheGroup) {
  Build();
  execute_command("MenuLayers|No_Thumbnail_Layer", CMDParams(0, 0, true));
  program.Settle();
  // Rows: Locked, Group, Member, Hidden, Masked, the canvas.
  Click(NameOf(0));
  EXPECT_EQ(doc->current_layer, layers[3]);
  Click(NameOf(4), platform::kShift);
  EXPECT_TRUE(layers[3]->selected && layers[0]->selected) << "Shift adds";
  Look("layers-palette-selected.png");

  // Over the eyes of Member, Hidden and Masked: the shown two hide, Hidden stays hidden.
  Drag({EyeOf(2), EyeOf(3), EyeOf(4)});
  EXPECT_TRUE(layers[0]->is_hidden() && layers[1]->is_hidden() && layers[2]->is_hidden());
  Look("layers-palette-eyes.png");

  // Locked dragged onto the group's row lands above its member, inside the group.
  std::vector<Event> drag = {
      Mouse(EventType::MouseDown, NameOf(0), true),  Mouse(EventType::MouseMoved, NameOf(0), true),
      Mouse(EventType::MouseMoved, NameOf(1), true), Mouse(EventType::MouseMoved, NameOf(1), true),
      Mouse(EventType::MouseMoved, NameOf(1), true), Mouse(EventType::MouseUp, NameOf(1), false)};
  program.backend().captureAfter(4);
  program.Stroke(drag);
  ASSERT_TRUE(InGroup(layers[3]));
  Look(program.backend().captured(), "layers-palette-dragging.png");
  Look("layers-palette-moved.png");

  // The locked layer stays current; its lock keeps nothing from being undone.
  ASSERT_EQ(doc->current_layer, layers[3]);
  Undo();
  EXPECT_FALSE(InGroup(layers[3])) << "Undo puts it back at the top";
  EXPECT_EQ(doc->members.prev, layers[3]);
  Redo();
  EXPECT_TRUE(InGroup(layers[3]));
}

TEST_F(LayersPaletteProgram, TheCompositeMethodPopUpDroppedOpen) {
  Build();
  Click(NameOf(4));  // Masked, the bottom layer of four rows and a group
  ASSERT_EQ(doc->current_layer, layers[0]);
  palettes::menu_control* popup = nullptr;
  for (TQueue* q = Card()->children.Begin(); q != &Card()->children; q = q->next)
    if (auto* o = dynamic_cast<palettes::menu_control*>(static_cast<palettes::palette_obj*>(q));
        o && o->find_menu() && o->find_menu()->id() == palettes::kCompositeMethodMenu)
      popup = o;
  ASSERT_NE(popup, nullptr);
  const platform::Rect c = platform::contentRect(*Palette()->window);
  const platform::Point on{c.x + (popup->rect.left + popup->rect.right) / 2,
                           c.y + (popup->rect.top + popup->rect.bottom) / 2};
  // The menu drops with the current method under the pointer; the pointer goes down to
  // Multiply (method 11), shown lit there, and is released on it.
  const platform::PopupLayout dropped = platform::popupMenuLayout(
      program.backend().screen(), *popup->popup.menu,
      {c.x + popup->popup.item_rect.left, c.y + popup->popup.item_rect.top}, popup->popup.value);
  const platform::Point multiply = menubar::ItemPoint(dropped, 12);
  program.Screen();  // composed whole: the menu's presents compose only its own area
  const int steps = UndoSteps();
  program.backend().captureAfter(2);
  program.Stroke({Mouse(EventType::MouseDown, on, true), Mouse(EventType::MouseMoved, multiply, true),
                  Mouse(EventType::MouseMoved, multiply, true), Mouse(EventType::MouseUp, multiply, false)});
  Look(program.backend().captured(), "layers-palette-popup-open.png", true);
  EXPECT_EQ(layers[0]->layer_composite_method, 11);
  EXPECT_EQ(popup->popup.value, 12);
  // One choice, one undo step: Edit > Undo once gives the method before back.
  EXPECT_EQ(UndoSteps(), steps + 1);
  Undo();
  EXPECT_EQ(layers[0]->layer_composite_method, 0);
}

// The composite method and masking pop-ups clicked open stay open: the pointer lights an item
// without the button and a click on it chooses it; Escape closes one with nothing changed.
TEST_F(LayersPaletteProgram, TheLayerPopUpsClickedOpenStayOpenUntilAClickOrEscape) {
  Build();
  Click(NameOf(4));  // Masked
  ASSERT_EQ(doc->current_layer, layers[0]);
  const auto find = [&](short menu) -> palettes::menu_control* {
    for (TQueue* q = Card()->children.Begin(); q != &Card()->children; q = q->next)
      if (auto* o = dynamic_cast<palettes::menu_control*>(static_cast<palettes::palette_obj*>(q));
          o && o->find_menu() && o->find_menu()->id() == menu)
        return o;
    return nullptr;
  };
  palettes::menu_control* method = find(palettes::kCompositeMethodMenu);
  palettes::menu_control* masking = find(palettes::kLayerMaskingMenu);
  ASSERT_TRUE(method && masking);
  const platform::Rect c = platform::contentRect(*Palette()->window);
  const auto centre = [&](const palettes::menu_control* p) {
    return platform::Point{c.x + (p->rect.left + p->rect.right) / 2,
                           c.y + (p->rect.top + p->rect.bottom) / 2};
  };
  const auto dropped = [&](const palettes::menu_control* p) {
    return platform::popupMenuLayout(program.backend().screen(), *p->popup.menu,
                                     {c.x + p->popup.item_rect.left, c.y + p->popup.item_rect.top},
                                     p->popup.value);
  };
  const platform::Point on = centre(method), multiply = menubar::ItemPoint(dropped(method), 12);
  program.Screen();
  program.backend().captureAfter(3);
  program.Stroke({Mouse(EventType::MouseDown, on, true), Mouse(EventType::MouseUp, on, false),
                  Mouse(EventType::MouseMoved, multiply, false), Mouse(EventType::MouseDown, multiply, true),
                  Mouse(EventType::MouseUp, multiply, false)});
  Look(program.backend().captured(), "layers-palette-popup-clicked-open.png", true);
  EXPECT_EQ(layers[0]->layer_composite_method, 11) << "Multiply clicked";

  const short mode = masking->popup.value;
  const platform::Point other = menubar::ItemPoint(dropped(masking), mode == 1 ? 2 : 1);
  program.Stroke(
      {Mouse(EventType::MouseDown, centre(masking), true), Mouse(EventType::MouseUp, centre(masking), false),
       Mouse(EventType::MouseMoved, other, false), testevents::Key(platform::kKeyEscape, 0, U'\x1b'),
       Mouse(EventType::MouseDown, other, true), Mouse(EventType::MouseUp, other, false)});
  EXPECT_EQ(masking->popup.value, mode) << "closed by Escape before the click";
}

TEST_F(LayersPaletteProgram, SelectingALayerKeepsEveryMethodAndMakesNoUndoStep) {
  Build();
  layers[0]->layer_composite_method = 11;  // Multiply
  layers[3]->layer_composite_method = 2;   // a method the merge mode shows as opacity
  layers[1]->layer_composite_method = 12;  // Screen
  const int steps = UndoSteps();
  Click(NameOf(4));  // Masked
  Click(NameOf(0));  // Locked
  Click(NameOf(3));  // Hidden
  ASSERT_EQ(doc->current_layer, layers[1]);
  EXPECT_EQ(layers[0]->layer_composite_method, 11);
  EXPECT_EQ(layers[3]->layer_composite_method, 2);
  EXPECT_EQ(layers[1]->layer_composite_method, 12);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(GetAlgorithm(), 12) << "the controls show the current layer's method";
}

// Ctrl+Z and Ctrl+Shift+Z pressed after work in the card reach Edit > Undo and Redo, also while
// the current layer is locked.
TEST_F(LayersPaletteProgram, TheUndoKeysAfterADragInTheCardWithTheLockedLayerCurrent) {
  Build();
  execute_command("MenuLayers|No_Thumbnail_Layer", CMDParams(0, 0, true));
  program.Settle();
  Click(NameOf(0));
  DragLockedIntoTheGroup();
  ASSERT_TRUE(InGroup(layers[3]));
  ASSERT_EQ(doc->current_layer, layers[3]);
  ASSERT_TRUE(layers[3]->flags & kCruiserLocked);
  program.Key('z', platform::kControl);
  EXPECT_FALSE(InGroup(layers[3])) << "Ctrl+Z puts it back at the top";
  EXPECT_EQ(doc->members.prev, layers[3]);
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_TRUE(InGroup(layers[3])) << "and the redo key in again";
}

// At thumbnail size 32 the list shows four whole rows and the bottom row, Masked, in part: a
// press held there moves nothing, and a drag from there moves Masked, the pressed layer, while
// Locked was selected before.
TEST_F(LayersPaletteProgram, ADragPressedOnThePartlyShownBottomRowMovesThePressedLayer) {
  Build();
  execute_command("MenuLayers|Small_Thumbnail_Layer", CMDParams(0, 0, true));
  program.Settle();
  ASSERT_LT(ListRect()->rect.top + 5 * RowHeight(), ListRect()->rect.bottom + RowHeight()) << "row 4 shown";
  ASSERT_GT(ListRect()->rect.top + 5 * RowHeight(), ListRect()->rect.bottom) << "in part";
  Click(NameOf(0));
  ASSERT_EQ(doc->current_layer, layers[3]);
  const int steps = UndoSteps();
  Drag({NameOf(4), NameOf(4), NameOf(4)});
  EXPECT_EQ(doc->current_layer, layers[0]);
  EXPECT_EQ(doc->members.next, layers[0]) << "Masked stays at the bottom";
  EXPECT_EQ(UndoSteps(), steps);
  Drag({NameOf(4), NameOf(4), NameOf(3), NameOf(1), NameOf(0)});
  EXPECT_EQ(doc->members.prev, layers[0]) << "Masked dragged to the top";
  EXPECT_EQ(doc->members.prev->prev, layers[3]) << "Locked stays where it was";
  EXPECT_EQ(UndoSteps(), steps + 1);
}

// What the layer tree changes shows in the card at once: the rows of layers added, and the lock
// of Layers > Lock, each as the card drawn anew from scratch shows it.
TEST_F(LayersPaletteProgram, TheCardShowsLayersAddedAndALockChosenFromTheMenu) {
  auto shown = [&] {
    program.Screen();
    return Palette()->window->surface().clone();
  };
  auto drawnAnew = [&] {
    palettes::update_void_dispatcher(palettes::kFloaterListCategory, true);
    return shown();
  };
  Build();
  const platform::Surface added = shown();
  EXPECT_EQ(platform::countDifferingPixels(added, drawnAnew(), 0), 0u) << "the rows of the layers added";
  Click(NameOf(4));
  ASSERT_EQ(doc->current_layer, layers[0]);
  const platform::Surface before = shown();
  EXPECT_EQ(execute_command("MenuLayers|Lock", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_TRUE(layers[0]->flags & kCruiserLocked);
  const platform::Surface locked = shown();
  EXPECT_GT(platform::countDifferingPixels(before, locked, 0), 0u);
  EXPECT_EQ(platform::countDifferingPixels(locked, drawnAnew(), 0), 0u) << "Masked's row with its lock";
}

// A double click on Masked's row opens its options dialog over the card; the name typed there
// and OK rename the row.
TEST_F(LayersPaletteProgram, TheOptionsDialogFromADoubleClickRenamesTheRow) {
  Build();
  execute_command("MenuLayers|No_Thumbnail_Layer", CMDParams(0, 0, true));
  program.Settle();
  platform::Surface open;
  platform::DialogAnswer answer;
  answer.looks.emplace_back(0, [&](platform::Dialog&) { open = program.Screen(); });
  answer.type(3, "Sky at dusk");
  answer.hits.push_back(1);
  program.context.dialogs->script().push(answer);
  // Two clicks within the double-click time, each handed over as the program reads it.
  const std::uint64_t at = program.clock.ticks();
  for (std::uint64_t i : {0, 1}) {
    std::vector<Event> click = {Mouse(EventType::MouseDown, NameOf(4), true),
                                Mouse(EventType::MouseUp, NameOf(4), false)};
    for (Event& e : click) e.when = at + i * 2;
    program.Stroke(click);
  }
  EXPECT_TRUE(program.context.dialogs->script().empty()) << "the dialog ran";
  Look(open, "layers-palette-options-dialog.png", true);
  EXPECT_EQ(layers[0]->name.ToUTF8(), "Sky at dusk");
  Look("layers-palette-renamed.png");
}

// A double click whose four events reach the program together, as a quick hand's do, opens the
// options of the row once.
TEST_F(LayersPaletteProgram, ADoubleClickArrivingAtOnceOpensTheOptions) {
  Build();
  execute_command("MenuLayers|No_Thumbnail_Layer", CMDParams(0, 0, true));
  program.Settle();
  int shown = 0;
  platform::DialogAnswer answer;
  answer.looks.emplace_back(0, [&](platform::Dialog&) { ++shown; });
  answer.type(3, "Sky at dusk");
  answer.hits.push_back(1);
  program.context.dialogs->script().push(answer);
  program.Stroke({Mouse(EventType::MouseDown, NameOf(4), true), Mouse(EventType::MouseUp, NameOf(4), false),
                  Mouse(EventType::MouseDown, NameOf(4), true), Mouse(EventType::MouseUp, NameOf(4), false)});
  EXPECT_EQ(shown, 1) << "the dialog opened once";
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_EQ(layers[0]->name.ToUTF8(), "Sky at dusk");
  EXPECT_EQ(doc->current_layer, layers[0]);
}

// With the rectangle shape tool, the Info read-out shows where the layers picked in the card lie:
// the clicked layer's bounds, united with a Shift-clicked one's (also one inside the group), and
// nothing once a click below the rows deselects them. With the brush it keeps what it showed.
TEST_F(LayersPaletteProgram, TheInfoReadOutFollowsTheLayersPickedInTheCard) {
  Build();
  execute_command("MenuLayers|No_Thumbnail_Layer", CMDParams(0, 0, true));
  ASSERT_EQ(execute_command("Toolbox|Rectangular_Shape", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_EQ(CToolSelector::CurrentTool(), 11);
  auto shown = [] {
    const Rect r = palettes::InfoPal_GetSelRect();
    return std::vector<short>{r.top, r.left, r.bottom, r.right};
  };
  // Rows: Locked, Group, Member, Hidden, Masked, the canvas.
  Click(NameOf(4));  // Masked, 10..50 both ways
  EXPECT_EQ(shown(), (std::vector<short>{10, 10, 50, 50}));
  Click(NameOf(2), platform::kShift);  // and Member, (20, 20) to (40, 60), inside the group
  EXPECT_EQ(shown(), (std::vector<short>{10, 10, 50, 60}));
  Click(NameOf(0));  // Locked alone
  EXPECT_EQ(shown(), (std::vector<short>{30, 0, 60, 40}));
  Click(OnList(120, 7 * RowHeight()));  // below the rows
  ASSERT_EQ(doc->current_layer, nullptr);
  EXPECT_EQ(shown(), (std::vector<short>{0, 0, 0, 0})) << "nothing selected, nothing shown";

  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  Click(NameOf(4));
  EXPECT_EQ(shown(), (std::vector<short>{0, 0, 0, 0})) << "the brush shows no layer rectangle";
}

// Thirty layers: a press in the scroll bar's page area below its thumb brings the next rows up,
// their names in order from the row the list now starts at.
TEST_F(LayersPaletteProgram, ThirtyLayersScrolledByTheBar) {
  for (int i = 1; i <= 30; ++i)
    Image(("Layer " + std::to_string(i)).c_str(), {short(i), short(i), short(i + 20), short(i + 20)},
          0x00102030u * std::uint32_t(i % 7 + 1));
  redo_flo_list();
  execute_command("MenuLayers|No_Thumbnail_Layer", CMDParams(0, 0, true));
  program.Settle();
  palettes::scroll_bar_object* bar = nullptr;
  for (TQueue* q = Card()->children.Begin(); q != &Card()->children; q = q->next)
    if (auto* o = dynamic_cast<palettes::scroll_bar_object*>(static_cast<palettes::palette_obj*>(q))) bar = o;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(doc->list_top, 0);
  const platform::Rect c = platform::contentRect(*Palette()->window);
  // Pressed and released at once: a press held in the page area repeats, and how long a held
  // stroke's samples take to arrive is no user's timing.
  const platform::Point page{c.x + (bar->rect.left + bar->rect.right) / 2, c.y + bar->rect.bottom - 24};
  program.Deliver(Mouse(EventType::MouseDown, page, true));
  program.Deliver(Mouse(EventType::MouseUp, page, false));
  program.clock.advance(2000);
  const short visible = palettes::CFloThumbList::VisibleRows();
  ASSERT_NE(bar->control, nullptr);
  EXPECT_EQ(doc->list_top, palettes::flo_page_step(short(bar->control->maximum()), visible))
      << "one page down";
  ASSERT_GT(doc->list_top, 0);
  // Rows top first: Layer 30 is row 0, so the first row shown is Layer (30 - list_top).
  Click(NameOf(0));
  ASSERT_NE(doc->current_layer, nullptr);
  EXPECT_EQ(doc->current_layer->name.ToUTF8(), "Layer " + std::to_string(30 - doc->list_top));
  Look("layers-palette-scrolled.png");
}

}  // namespace
