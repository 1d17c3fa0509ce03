// The Layers card of the started program follows every change of the layer list and of the current
// layer's settings before the next event, by command, undo and redo: the composite pop-up and the
// opacity show the current layer's after each undo and redo, a dropped layer leaves the list at
// once and comes back with its undo, and the rows of a closed document go with it. The Edit menu names
// each layer step in words, and New Layer over Select All makes a layer of the selection's size.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "documents/opening/ReadFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/layers/LayersPaletteModel.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/Window.h"

namespace {

using inprocess::Event;
using inprocess::EventType;

constexpr short kMultiply = 11;

class LayersCardFollows : public ::testing::Test {
 protected:
  inprocess::Program program{800, 600};
  canvas* doc = nullptr;

  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Card(), nullptr);
    if (!Visible()) palettes::ToggleScoreCard(30);
    program.Settle();
    ASSERT_TRUE(Visible());
  }

  palettes::score_card_object* Card() { return palettes::find_score_card(30); }
  palettes::palette* Palette() { return Card() ? Card()->palette : nullptr; }
  bool Visible() { return Palette() && Palette()->window && Palette()->window->visible(); }

  void Run(const char* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  int Layers() {
    doc = canvas::main_buffer;
    if (!doc) return 0;
    int n = 0;
    for (queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
    return n;
  }
  layer* Current() {
    return canvas::main_buffer ? dynamic_cast<layer*>(canvas::main_buffer->current_layer) : nullptr;
  }
  // What Edit > Undo and Edit > Redo would say next.
  std::string UndoName() {
    if (emptyqueue(&doc->undo_list)) return "";
    return TKVStringUTF8(undo_display_name(*static_cast<const undo_stack_entry*>(doc->undo_list.next)))
        .ToUTF8();
  }
  std::string RedoName() {
    if (emptyqueue(&doc->redo_list)) return "";
    return TKVStringUTF8(undo_display_name(*static_cast<const undo_stack_entry*>(doc->redo_list.next)))
        .ToUTF8();
  }

  palettes::menu_control* MethodPopUp() {
    for (TQueue* q = Card()->children.Begin(); q != &Card()->children; q = q->next)
      if (auto* o = dynamic_cast<palettes::menu_control*>(static_cast<palettes::palette_obj*>(q));
          o && o->find_menu() && o->find_menu()->id() == palettes::kCompositeMethodMenu)
        return o;
    return nullptr;
  }
  static Event Mouse(EventType type, platform::Point at, bool held) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  // The pop-up pressed and released on Multiply, as a user chooses it.
  void ChooseMultiply() {
    palettes::menu_control* popup = MethodPopUp();
    ASSERT_NE(popup, nullptr);
    const platform::Rect c = platform::contentRect(*Palette()->window);
    const platform::Point on{c.x + (popup->rect.left + popup->rect.right) / 2,
                             c.y + (popup->rect.top + popup->rect.bottom) / 2};
    const platform::Rect dropped = platform::popupMenuBounds(
        program.backend().screen(), *popup->popup.menu,
        {c.x + popup->popup.item_rect.left, c.y + popup->popup.item_rect.top}, popup->popup.value);
    const platform::Point multiply = menubar::ItemPoint(dropped, kMultiply + 1);
    program.Stroke({Mouse(EventType::MouseDown, on, true), Mouse(EventType::MouseMoved, multiply, true),
                    Mouse(EventType::MouseMoved, multiply, true),
                    Mouse(EventType::MouseUp, multiply, false)});
    program.clock.advance(2000);
  }

  // The card shows what the document holds: the current layer's method in the pop-up and its
  // opacity in the controls, and the list as drawn anew from the document.
  ::testing::AssertionResult CardMatchesTheDocument() {
    program.Screen();
    const platform::Surface shown = Palette()->window->surface().clone();
    palettes::update_void_dispatcher(palettes::kFloaterListCategory, true);
    program.Screen();
    if (const std::size_t n = platform::countDifferingPixels(shown, Palette()->window->surface(), 0))
      return ::testing::AssertionFailure() << n << " pixels of the card differ from the card drawn anew";
    layer* l = Current();
    const short method = l ? l->layer_composite_method : 0;
    const long opacity = l ? l->opacity : 65535;
    if (palettes::menu_control* popup = MethodPopUp(); popup && popup->popup.value != method + 1)
      return ::testing::AssertionFailure()
             << "the pop-up shows item " << popup->popup.value << ", the layer's method is " << method;
    if (GetAlgorithm() != method)
      return ::testing::AssertionFailure()
             << "the controls hold method " << GetAlgorithm() << ", not " << method;
    if (long(floater_opacity()) != opacity)
      return ::testing::AssertionFailure()
             << "the opacity shows " << long(floater_opacity()) << ", the layer's is " << opacity;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(LayersCardFollows, TheMethodAndTheOpacityThroughUndoAndRedo) {
  Run("MenuLayers|New_Layer");
  ASSERT_NE(Current(), nullptr);
  ChooseMultiply();
  ASSERT_EQ(Current()->layer_composite_method, kMultiply);
  // The layer opacity command of the opacity controls, twice.
  new_opacity_value(Current(), long(0.9 * 65535));
  program.Settle();
  new_opacity_value(Current(), long(0.5 * 65535));
  program.Settle();
  ASSERT_EQ(Current()->opacity, long(0.5 * 65535));
  EXPECT_TRUE(CardMatchesTheDocument());
  // Back through both opacities and the method, then forward again; the card after each step.
  const char* steps[] = {"MenuEdit|Undo", "MenuEdit|Undo", "MenuEdit|Undo",
                         "MenuEdit|Redo", "MenuEdit|Redo", "MenuEdit|Redo"};
  for (const char* step : steps) {
    Run(step);
    EXPECT_TRUE(CardMatchesTheDocument())
        << "after " << step << ": method " << Current()->layer_composite_method << ", opacity "
        << Current()->opacity;
  }
  EXPECT_EQ(Current()->layer_composite_method, kMultiply);
  EXPECT_EQ(Current()->opacity, long(0.5 * 65535));
}

TEST_F(LayersCardFollows, ADroppedLayerLeavesTheListAtOnceAndUndoBringsItBack) {
  Run("MenuLayers|New_Layer");
  Run("MenuLayers|New_Layer");
  ASSERT_EQ(Layers(), 2);
  EXPECT_TRUE(CardMatchesTheDocument());
  Run("MenuLayers|Drop");
  ASSERT_EQ(Layers(), 1);
  EXPECT_TRUE(CardMatchesTheDocument()) << "after Drop";
  Run("MenuEdit|Undo");
  ASSERT_EQ(Layers(), 2);
  EXPECT_TRUE(CardMatchesTheDocument()) << "after undoing the drop";
  Run("MenuEdit|Redo");
  ASSERT_EQ(Layers(), 1);
  EXPECT_TRUE(CardMatchesTheDocument()) << "after redoing the drop";
}

// A document closed takes its rows with it: the card shows the page left current, and the card
// and the layers model nothing once the last window is gone.
TEST_F(LayersCardFollows, AClosedDocumentTakesItsRowsWithIt) {
  static int lastClosed = 0;
  lastClosed = 0;
  ScopedHook<void (*)()> keepRunning{docwindow_hooks().last_window_closed, [] { ++lastClosed; }};
  Run("MenuLayers|New_Layer");
  Run("MenuLayers|New_Layer");
  canvas* page = doc;
  const std::string path = program.home.root() + "/Picture.png";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  ASSERT_TRUE(open_file(TKVStringUTF8(path), false, false, false));
  program.Settle();
  ASSERT_NE(canvas::main_buffer, page);
  EXPECT_TRUE(CardMatchesTheDocument()) << "the picture in front";
  Run("MenuFile|Close");
  ASSERT_EQ(canvas::main_buffer, page);
  EXPECT_EQ(Layers(), 2);
  EXPECT_TRUE(CardMatchesTheDocument()) << "the page again";
  page->changed = false;  // closes without asking
  Run("MenuFile|Close");
  ASSERT_TRUE(open_documents().empty());
  EXPECT_EQ(lastClosed, 1);
  EXPECT_TRUE(CardMatchesTheDocument()) << "no document";
  EXPECT_TRUE(palettes::Layers::getInstance()->thumbnails().getValue().empty())
      << "the layers model keeps no row of the closed page";
}

// Each layer command's step is named in the Edit menu in words: no "~288~" of a missing text and
// no "{1}" of a template left unfilled.
TEST_F(LayersCardFollows, TheEditMenuNamesEachLayerStep) {
  const struct {
    const char* command;
    const char* name;
  } cases[] = {{"MenuLayers|New_Layer", "New Layer"},
               {"MenuLayers|New_Layer", "New Layer"},
               {"MenuLayers|Delete_Layer", "Delete Layer"},
               {"MenuLayers|New_Layer", "New Layer"},
               {"MenuLayers|Drop", "Drop"},
               {"MenuLayers|New_Layer", "New Layer"},
               {"MenuLayers|Drop_All", "Drop All"}};
  for (const auto& c : cases) {
    Run(c.command);
    EXPECT_EQ(UndoName(), c.name) << c.command;
    Run("MenuEdit|Undo");
    EXPECT_EQ(RedoName(), c.name) << c.command;
    Run("MenuEdit|Redo");
    for (const std::string& shown : {UndoName(), RedoName()})
      EXPECT_EQ(shown.find_first_of("~{"), std::string::npos) << c.command << ": " << shown;
  }
}

// With a selection of the whole page New Layer makes a layer over it, as without a selection.
TEST_F(LayersCardFollows, NewLayerOverASelectionMakesALayer) {
  Run("MenuSelect|All");
  Run("MenuLayers|New_Layer");
  ASSERT_NE(Current(), nullptr) << "no layer was made";
  EXPECT_EQ(Layers(), 1);
  EXPECT_EQ(Current()->bounds.bottom - Current()->bounds.top, doc->height);
  EXPECT_EQ(Current()->bounds.right - Current()->bounds.left, doc->width);
  EXPECT_EQ(UndoName(), "New Layer");
}

}  // namespace
