// The Layers card's two pop-ups: the composite method and the masking of the current layer. A
// choice runs the card's procedure through the program's dispatcher, changes the layer in an undo
// frame, and Undo gives back what the layer had.
#include <gtest/gtest.h>

#include <string>

#include "EventBuilders.h"
#include "PaletteDrawingFixture.h"
#include "PopupPointing.h"
#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "app/menus/FunctionDispatcher.h"
#include "app/windows/PaletteHooks.h"
#include "base/ResourceStore.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/StandardCards.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/picture_test_support.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "raster/tiles/TileManager.h"

namespace {

using namespace palettes;
using namespace picturetest;

// Builds the real Layers card over a document with one current layer, then drives its pop-ups with
// mouse events. The choice travels from the pop-up through the run_procedure hook to the
// dispatcher, which changes the layer; the tests read the result from the layer, the pop-up's
// value and the top undo frame.
class LayersCardPopups : public PaletteDrawingFixture {
 protected:
  HostLog log;
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<PaletteHooks> palette_hooks_{palette_hooks()};
  // Stays -1 until a file is open, which is how TearDown knows whether there is one to close.
  std::int16_t resources = -1;
  canvas* doc = nullptr;
  layer* current = nullptr;
  palette* card = nullptr;

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file holds the pop-ups' menus";
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    app::install_palette_hooks();
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj* control, long item,
                                             short modifiers) {
      function_dispatcher(name, control, item, modifiers);
    };
    reset_layer_attribute_values();
    clear_item_masking_state();
    doc = make_document(60, 80, 0xFF000000);
    current = picturetest::add(doc, make_layer(10, 10, 20, 20, 0xFF00FF00));
    doc->current_layer = current;
    // The card states have to exist before the palette below is built from card 30.
    ASSERT_NE(build_standard_card_states(), nullptr);
    score_card_element_descriptor d;
    // The same number that popup() looks up; the two must change together.
    d.card_number = 30;
    d.open = true;
    const score_card_element_descriptor list[] = {d};
    card = build_new_score_card_palette(6, list);
    ASSERT_NE(card, nullptr);
  }
  // Undoes SetUp roughly backwards: the palettes go before the card states, the cards before the
  // document, and the resource file after all of them. It also runs when an ASSERT ended SetUp
  // early, so `doc` may still be null here, which delete accepts.
  void TearDown() override {
    dispose_palettes_of_cards();
    dispose_standard_card_states();
    delete doc;
    release_undo_vector();
    // The cast comes before the shift because shifting a 32-bit 1 by 40 places is undefined; the
    // request is for 2^40.
    ITileManager::instance()->free_mem(std::int64_t(1) << 40);
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
    PaletteDrawingFixture::TearDown();
  }

  // Finds a pop-up of the card by its category, or gives null when the card or the pop-up is
  // missing. The children form a ring that ends at the list head itself, and the dynamic_cast
  // passes over the controls that are not pop-ups.
  popup_object* popup(const char* category) {
    score_card_object* layers = find_score_card(30);
    if (!layers) return nullptr;
    for (TQueue* q = layers->children.Begin(); q != &layers->children; q = q->next) {
      auto* o = dynamic_cast<popup_object*>(static_cast<palette_obj*>(q));
      // The category is a Pascal string: byte 0 holds the length and the text starts at byte 1,
      // without relying on a closing zero.
      if (o && std::string(reinterpret_cast<const char*>(o->category + 1), o->category[0]) == category)
        return o;
    }
    return nullptr;
  }

  // Presses on the pop-up's box and releases over item `item` of the menu that drops there.
  bool choose(popup_object* p, short item) {
    // The box is in the palette's content coordinates while the menu is laid out on the screen, so
    // the content origin is added for the layout and the queued events.
    const platform::Rect content = platform::contentRect(*card->window);
    const Rect& box = p->popup.item_rect;
    // The method menu is taller than the screen: the wheel brings the item into view first.
    const platform::PopupLayout menu = platform::popupMenuLayout(
        backend.screen(), *p->find_menu(), {content.x + box.left, content.y + box.top}, p->popup.value);
    const platform::Point over = popuppointing::ScrollToItem(backend.events(), *p->popup.menu, menu, item);
    // Point takes v first and h second, the reverse of the x, y order of the platform's points;
    // this one lies 5 down and 10 across inside the box.
    const Point in{short(box.top + 5), short(box.left + 10)};
    // The release is queued before hit() runs, because hit() follows the open menu itself and
    // returns only once the choice is made.
    platform::Event down =
        testevents::PressQueuingRelease(backend.events(), {content.x + in.h, content.y + in.v}, over);
    // hit() expects the press in content coordinates, so only this event is turned back; the
    // queued release stays in screen coordinates.
    down.where = {in.h, in.v};
    return p->hit(down);
  }
  // The tests compare this pointer before and after a choice: a different one means that a frame
  // was opened, the same one that nothing was recorded.
  undo_stack_entry* frames() const { return top_undo_frame(doc); }
};

TEST_F(LayersCardPopups, TheMethodMenuListsTheMethodsInNumberOrder) {
  popup_object* method = popup("Floater Composite Method");
  ASSERT_NE(method, nullptr);
  ASSERT_NE(method->find_menu(), nullptr);
  const platform::Menu& menu = *method->popup.menu;
  EXPECT_EQ(menu.itemCount(), 26) << "methods 0 to 25";
  struct Row {
    short item;
    const char* text;
    bool enabled;
  };
  // Item n + 1 is method n; the numbers that name no method are separators.
  for (const Row& r : {Row{1, "Default", true}, Row{2, "Colour Dye", true}, Row{8, "-", false},
                       Row{10, "Scatter", true}, Row{11, "-", false}, Row{12, "Multiply", true},
                       Row{13, "Screen", true}, Row{17, "-", false}, Row{20, "Difference", true},
                       Row{21, "-", false}, Row{25, "Luminosity", true}, Row{26, "Gel Coat", true}}) {
    // Stops the test before the two lines below would read through a null item.
    ASSERT_NE(menu.item(r.item), nullptr) << r.item;
    EXPECT_EQ(menu.item(r.item)->text, r.text) << r.item;
    EXPECT_EQ(menu.item(r.item)->enabled, r.enabled) << r.item;
  }
  popup_object* masking = popup("Floater Mask View Mode");
  ASSERT_NE(masking, nullptr);
  ASSERT_NE(masking->find_menu(), nullptr);
  EXPECT_EQ(masking->popup.menu->itemCount(), 3);
  // Item n + 1 is masking mode n: off, inverted (the layer shows outside its mask), on.
  const char* const modes[] = {"No Masking", "Outside the Mask", "Inside the Mask"};
  for (short item = 1; item <= 3; ++item)
    EXPECT_EQ(masking->popup.menu->item(item)->text, modes[item - 1]) << item;
}

TEST_F(LayersCardPopups, AMethodChoiceSetsTheCurrentLayersMethodAndUndoGivesItBack) {
  popup_object* method = popup("Floater Composite Method");
  ASSERT_NE(method, nullptr);
  struct Case {
    short item;
    short method;  // what the layer holds after the choice
  };
  // The layer starts with method 0 (item 1); each choice is undone before the next.
  for (const Case& c : {Case{12, 11}, Case{20, 19}, Case{3, 2}, Case{10, 9}}) {
    current->layer_composite_method = 0;
    // Brings the pop-up into line with the layer, since choose() lays the menu out from the
    // pop-up's present value.
    method->SetShort(0, false);
    undo_stack_entry* const before = frames();
    EXPECT_TRUE(choose(method, c.item)) << c.item;
    EXPECT_EQ(current->layer_composite_method, c.method) << c.item;
    EXPECT_EQ(method->GetShort(), c.method) << c.item;
    EXPECT_NE(frames(), before) << "an undo frame for item " << c.item;
    // A top frame that had vanished would also differ from `before`, so the check above is not
    // enough alone.
    EXPECT_NE(frames(), nullptr);
    undo(false);
    EXPECT_EQ(current->layer_composite_method, 0) << "undo after item " << c.item;
  }
  // A separator is no method: the layer keeps its own.
  current->layer_composite_method = 4;
  // Method 4 is neither the default nor the separator's number 7, so a reset to 0 or a stored 7
  // would both show.
  method->SetShort(4, false);
  undo_stack_entry* const before = frames();
  // The return value is left unchecked: what counts is that the layer and the undo stack stay as
  // they were.
  choose(method, 8);
  EXPECT_EQ(current->layer_composite_method, 4);
  EXPECT_EQ(frames(), before);
}

// The menu's single number is spread over two flags: mode 0 clears use_mask, mode 1 sets both
// use_mask and mask_inverted, and mode 2 sets use_mask alone. Item 2, for instance, is mode 1 and
// must leave both flags set.
TEST_F(LayersCardPopups, AMaskingChoiceSetsTheCurrentLayersMaskFlagsAndUndoGivesThemBack) {
  popup_object* masking = popup("Floater Mask View Mode");
  ASSERT_NE(masking, nullptr);
  struct Case {
    short item;
    bool use_mask, inverted;
  };
  // A new layer masks by its mask, not inverted: item 3.
  for (const Case& c : {Case{1, false, false}, Case{2, true, true}}) {
    // Starts each case from mode 2, with the pop-up set to match, so both choices are real
    // changes.
    current->use_mask = 1;
    current->mask_inverted = 0;
    masking->SetShort(2, false);
    undo_stack_entry* const before = frames();
    EXPECT_TRUE(choose(masking, c.item)) << c.item;
    EXPECT_EQ(current->use_mask != 0, c.use_mask) << c.item;
    EXPECT_EQ(current->mask_inverted != 0, c.inverted) << c.item;
    EXPECT_NE(frames(), before) << "an undo frame for item " << c.item;
    EXPECT_NE(frames(), nullptr);
    undo(false);
    EXPECT_EQ(current->use_mask, 1) << "undo after item " << c.item;
    EXPECT_EQ(current->mask_inverted, 0) << "undo after item " << c.item;
    // Undo has to reach the control as well as the layer, or the card would go on showing the
    // undone choice.
    EXPECT_EQ(masking->GetShort(), 2) << "undo shows the layer's masking again after item " << c.item;
  }
  // The item already shown changes nothing and opens no frame.
  undo_stack_entry* const before = frames();
  // Item 3 is mode 2, which the last undo brought back.
  choose(masking, 3);
  EXPECT_EQ(current->use_mask, 1);
  EXPECT_EQ(frames(), before);
}

TEST_F(LayersCardPopups, TheCardShowsTheChosenMethodAndMasking) {
  set_background(0xE6E6E6);
  backend.screen().setDesktopColor(0xFF5A6470);
  ASSERT_TRUE(choose(popup("Floater Composite Method"), 12));
  ASSERT_TRUE(choose(popup("Floater Mask View Mode"), 2));
  // A fixed position keeps the picture comparable from run to run.
  card->window->moveTo({40, 30});
  card->window->setVisible(true);
  platform::drawFrame(*card->window, true);
  draw_palette(card, nullptr, 0);
  // Composing comes last, since the comparison reads the screen's surface and not the window's.
  backend.screen().compose();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "layers-card-popups.png", 24);
}

}  // namespace
