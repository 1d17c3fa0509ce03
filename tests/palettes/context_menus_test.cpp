// The lists' context menus: which items each enables from the document's state, a menu prepared
// without being shown, a menu the resources lack, the layer mask's enable wording, and a
// control-click in the Layers card that opens the layers menu and runs the chosen item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "ReferenceScreens.h"
#include "app/windows/PaletteHooks.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/windows/PaletteDrawing.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "PaletteDrawingFixture.h"
#include "PopupPointing.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/menus/ContextMenus.h"
#include "base/ResourceStore.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/BrushVariables.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/picture_test_support.h"
#include "picture/records/CanvasRecords.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"

namespace {

using namespace palettes;
using namespace picturetest;

// Builds small documents, has a CPaletteContextMMngr make the menu object for a kind, and reads
// the platform::Menu that GetCMenu prepares from the document's state. The resource file with the
// menus, the alert presenter, canvas::main_buffer and the platform's MenuList are global, so SetUp
// and TearDown bracket them and a test that calls GetCMenu itself removes the menu by its id
// afterwards. A derived fixture adds a real Layers card, whose context menu hook only records what
// it was asked for.
class ContextMenus : public PaletteDrawingFixture {
 protected:
  // Declared first and so destroyed last: the global pointer gets its earlier value back after
  // TearDown has cleared it and doc is gone.
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  AlertRecorder alerts;
  // Read while the fixture is constructed, before SetUp installs alerts. TearDown must put it
  // back, because alerts is a member and dies with the fixture.
  AlertPresenter* saved_alerts = GetAlertPresenter();
  // -1 means that no file is open. A test that closes the file itself sets this back to -1, so
  // that TearDown does not close it a second time.
  std::int16_t resources = -1;
  std::unique_ptr<canvas> doc;

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file holds the menus";
    SetAlertPresenter(&alerts);
    canvas::main_buffer = nullptr;
  }
  void TearDown() override {
    SetAlertPresenter(saved_alerts);
    // Cleared before doc is reset, so the global never points to a freed canvas.
    canvas::main_buffer = nullptr;
    doc.reset();
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
    PaletteDrawingFixture::TearDown();
  }
  // The items of the kind's menu that show enabled, after the manager prepared it unseen.
  std::string enabled_items(EPaletteType kind, short menu_id, cruiser* layer = nullptr) {
    auto manager = CPaletteContextMMngr::Create(layer);
    auto object = manager->CreateCMenu(kind);
    platform::Menu* menu = object->GetCMenu(platform::Event{});
    // "no menu" differs from the empty string of a menu with nothing enabled, so a test that
    // expects "" also proves that the menu was found.
    if (!menu) return "no menu";
    std::string out;
    // Items are numbered from 1 and separators keep their number but are never listed. The numbers
    // are joined without a gap: items 1, 2 and 4 enabled give "124".
    for (short i = 1; i <= menu->itemCount(); ++i)
      if (!platform::isMenuSeparator(*menu->item(i)) && menu->isItemEnabled(i)) out += std::to_string(i);
    // The menu is not touched after this; out already holds the answer as text.
    platform::MenuList::instance().remove(menu_id);
    return out;
  }
};

TEST_F(ContextMenus, ADocumentWithoutLayersOrMasksOffersNothing) {
  EXPECT_EQ(enabled_items(kContextLayers, kLayersContextMenu), "") << "no document";
  doc.reset(make_document(40, 40, 0xFFFFFFFF));
  EXPECT_EQ(enabled_items(kContextLayers, kLayersContextMenu), "") << "a document without layers";
  // Asks the rule itself, without a menu, so a failure can be told apart from one in preparing the
  // menu.
  for (bool shown : layers_menu_enables()) EXPECT_FALSE(shown);
  EXPECT_EQ(enabled_items(kContextMasks, kMasksContextMenu), "") << "no selected mask";
  EXPECT_EQ(enabled_items(kContextLayerMask, kLayerMaskContextMenu), "") << "no layer mask";
}

TEST_F(ContextMenus, TheMaskKindDecidesDeleteAndOptions) {
  doc.reset(make_document(40, 40, 0xFFFFFFFF));
  struct Case {
    int kind;
    const char* offered;  // items 1 to 9 the rules enable
  } const cases[] = {{4, "12457"}, {2, "124579"}, {3, "124579"}, {1, "1457"}, {0, ""}};
  // Kinds 2 and 3 offer item 9 on top of what kind 4 offers, kind 1 loses item 2 against kind 4,
  // and kind 0 offers nothing.
  for (const Case& c : cases) {
    // The entry belongs to no document; masks_menu_enables answers from the entry it is given.
    mask_entry entry;
    entry.type = mask_type(c.kind);
    entry.selected = 1;
    const ItemEnables<9> e = masks_menu_enables(&entry);
    std::string out;
    // The table is indexed by item number, so the loop starts at 1 and entry 0 is not read.
    for (short i = 1; i <= 9; ++i)
      if (e[std::size_t(i)]) out += std::to_string(i);
    EXPECT_EQ(out, c.offered) << "kind " << c.kind;
  }
  EXPECT_EQ(masks_menu_enables(nullptr), ItemEnables<9>{}) << "no selected mask";
}

TEST_F(ContextMenus, AMenuPreparedUnseenRunsNothingAndGoes) {
  doc.reset(make_document(40, 40, 0xFFFFFFFF));
  layer* top = picturetest::add(doc.get(), make_layer(0, 0, 10, 10, 0xFF0000FF));
  doc->current_layer = top;
  auto manager = CPaletteContextMMngr::Create(top);
  // The false asks for the menu to be prepared without being shown, so no item can be chosen and
  // LastItem stays 0.
  manager->DoSelect(platform::Event{}, kContextLayers, false);
  EXPECT_EQ(manager->LastItem(), 0);
  EXPECT_EQ(platform::MenuList::instance().find(kLayersContextMenu), nullptr) << "removed after the click";
  EXPECT_TRUE(alerts.shown.empty());
  // Release drops the menu object the manager holds, which is why LastItem is checked before it
  // and MenuObject after it.
  manager->Release();
  EXPECT_EQ(manager->MenuObject(), nullptr);
}

TEST_F(ContextMenus, AMenuTheResourcesLackShowsMessage632) {
  // With the file closed the manager cannot load the menu, which is the failure under test.
  platform::ResourceStore::Instance().CloseFile(resources);
  resources = -1;
  auto manager = CPaletteContextMMngr::Create();
  manager->DoSelect(platform::Event{}, kContextTracker, true);
  // An ASSERT, because the next line indexes the first alert and would read past an empty vector.
  ASSERT_EQ(alerts.shown.size(), 1u);
  // Looks for the message number instead of its wording, so the text around it may change.
  EXPECT_NE(alerts.shownTexts[0][0].find("632"), std::string::npos) << alerts.shownTexts[0][0];
  // A kind without a menu shows nothing at all.
  auto none = CPaletteContextMMngr::Create();
  // The count below is still 1, the alert of the tracker menu before it, so this call added none.
  none->DoSelect(platform::Event{}, EPaletteType(9), true);
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(CToolContextMMngr::Create()->CreateCMenu(1), nullptr) << "no tool has a menu";
}

TEST_F(ContextMenus, TheLayerMasksThirdItemReadsAsTheMaskIs) {
  doc.reset(make_document(40, 40, 0xFFFFFFFF));
  layer* top = picturetest::add(doc.get(), make_layer(0, 0, 10, 10, 0xFF0000FF));
  doc->current_layer = top;
  // The test allocates the mask and deletes it at the end. It then nulls the pointer, so nothing
  // reaches the freed mask through the layer when TearDown destroys the document.
  top->layer_mask = new layer_mask();
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    // The first pass has the mask enabled and the second disabled; texts keeps the wording in that
    // order.
    top->layer_mask->enabled = i == 0;
    auto object = CPaletteContextMMngr::Create(top)->CreateCMenu(kContextLayerMask);
    platform::Menu* menu = object->GetCMenu(platform::Event{});
    ASSERT_NE(menu, nullptr);
    // Copied into a std::string, since the menu is removed before the two texts are compared.
    texts[i] = menu->item(3)->text;
    // Removed in each pass, so the second one starts with no menu of this id in the list.
    platform::MenuList::instance().remove(kLayerMaskContextMenu);
  }
  EXPECT_NE(texts[0], texts[1]) << "enabled: " << texts[0] << ", disabled: " << texts[1];
  delete top->layer_mask;
  top->layer_mask = nullptr;
}

TEST_F(ContextMenus, ALayerMaskCanBeLoadedAsTheSelection) {
  doc.reset(make_document(40, 40, 0xFFFFFFFF));
  layer* top = picturetest::add(doc.get(), make_layer(0, 0, 10, 10, 0xFF0000FF));
  doc->current_layer = top;
  // Makes the document the current one for the whole program; TearDown clears the pointer before
  // freeing the document.
  canvas::main_buffer = doc.get();
  EXPECT_EQ(enabled_items(kContextLayerMask, kLayerMaskContextMenu, top).find('1'), std::string::npos);
  top->layer_mask = new layer_mask();
  // Item numbers come out in rising order, so a leading "1" shows that the first item is enabled
  // whatever follows it. On an empty string substr gives "" and the check fails without throwing.
  EXPECT_EQ(enabled_items(kContextLayerMask, kLayerMaskContextMenu, top).substr(0, 1), "1");
  delete top->layer_mask;
  top->layer_mask = nullptr;
}

// The Layers card of a document of two layers, the top one current.
class LayersCardContextMenu : public ContextMenus {
 protected:
  // One call of the context_menu hook: the kind of menu asked for and the layer it was asked for.
  struct Click {
    short kind;
    cruiser* layer;
  };
  // Static because the hook's lambda captures nothing and can reach only static state. The vector
  // outlives each test, so SetUp empties it.
  static std::vector<Click>& clicks() {
    static std::vector<Click> made;
    return made;
  }
  layer* top = nullptr;
  palette* card = nullptr;

  void SetUp() override {
    ContextMenus::SetUp();
    app::install_palette_hooks();
    register_layer_list_procedures();
    clicks().clear();
    // Set after install_palette_hooks, so the recorder stands whatever that call installs. It
    // replaces opening a menu, and a click in the test therefore returns at once.
    window_object_hooks().context_menu = [](short kind, const platform::Event&, cruiser* layer) {
      clicks().push_back({kind, layer});
    };
    doc.reset(make_document(60, 80, 0xFFFFFFFF));
    picturetest::add(doc.get(), make_layer(0, 0, 30, 30, 0xFFFF0000));
    // Added last, so this layer lies on top and has the first row of the list.
    top = picturetest::add(doc.get(), make_layer(10, 10, 20, 20, 0xFF00FF00));
    top->name = TKVStringUTF8("Top");
    doc->current_layer = top;
    top->selected = true;
    // The card states must exist before a palette is built from them; TearDown takes the two down
    // in the opposite order.
    ASSERT_NE(build_standard_card_states(), nullptr);
    score_card_element_descriptor d;
    d.card_number = 30;
    d.open = true;
    const score_card_element_descriptor list[] = {d};
    card = build_new_score_card_palette(6, list);
    ASSERT_NE(card, nullptr);
  }
  // The palettes go first, then the states they were built from, and last the document whose
  // layers the card lists.
  void TearDown() override {
    dispose_palettes_of_cards();
    dispose_standard_card_states();
    ContextMenus::TearDown();
  }
  // Finds the layer list as the first child of card 30 that is a quickdraw_rect_object with a
  // buddy. The children form a ring that ends at the head itself, not at null. Gives null when
  // there is no such child, so callers assert before using it.
  quickdraw_rect_object* list() {
    score_card_object* layers = find_score_card(30);
    for (TQueue* q = layers->children.Begin(); q != &layers->children; q = q->next)
      if (auto* o = dynamic_cast<quickdraw_rect_object*>(static_cast<palette_obj*>(q)); o && o->buddy)
        return o;
    return nullptr;
  }
  // Takes a point in the palette's content and turns the v, h order of Point into the x, y order
  // of the event.
  static platform::Event press(Point at, unsigned short modifiers) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {at.h, at.v};
    e.when = 1000;
    e.button = 1;
    e.modifiers = modifiers;
    return e;
  }
};

TEST_F(LayersCardContextMenu, AControlClickOnARowAsksForItsLayersMenuAndSelectsNothing) {
  quickdraw_rect_object* rows = list();
  ASSERT_NE(rows, nullptr);
  // Point takes the vertical value first: 8 pixels below the list's top and 60 to the right of its
  // left edge, which falls in the first row.
  const Point first_row{short(rows->rect.top + 8), short(rows->rect.left + 60)};
  EXPECT_TRUE(rows->hit(press(first_row, platform::kControl)));
  ASSERT_EQ(clicks().size(), 1u);
  EXPECT_EQ(clicks()[0].kind, kContextLayers);
  EXPECT_EQ(clicks()[0].layer, top) << "the top row is the top layer";
  EXPECT_TRUE(top->selected) << "the click selects nothing else";
  // Without the control key the same press is an ordinary click.
  rows->hit(press(first_row, 0));
  // Still the one record of the control-click: the plain press did not reach the hook.
  EXPECT_EQ(clicks().size(), 1u);
}

TEST_F(LayersCardContextMenu, TheLayersMenuAsItDropsOverTheCard) {
  set_background(0xE6E6E6);
  backend.screen().setDesktopColor(0xFF5A6470);
  card->window->moveTo({40, 30});
  card->window->setVisible(true);
  platform::drawFrame(*card->window, true);
  draw_palette(card, nullptr, 0);
  quickdraw_rect_object* rows = list();
  ASSERT_NE(rows, nullptr);
  auto object = CPaletteContextMMngr::Create(top)->CreateCMenu(kContextLayers);
  platform::Menu* menu = object->GetCMenu(platform::Event{});
  ASSERT_NE(menu, nullptr);
  const platform::Rect content = platform::contentRect(*card->window);
  // The list's rectangle is relative to the window's content, while the popup layout works in
  // screen coordinates, so the content's origin is added.
  const platform::Point at{content.x + rows->rect.left + 60, content.y + rows->rect.top + 8};
  // The layout gives both the bounds of the overlay window and the places of the items, so window
  // and drawing must use the same one.
  const platform::PopupLayout layout = platform::popupMenuLayout(backend.screen(), *menu, at, 0);
  platform::Window& shown =
      backend.screen().createWindow(platform::WindowLayer::Overlay, "", layout.bounds, true);
  platform::drawPopupMenu(shown, *menu, layout, 0);
  backend.screen().compose();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "layers-card-context-menu.png", 24);
  backend.screen().closeWindow(shown.id());
  // Comes after the drawing, since the menu is read until then.
  platform::MenuList::instance().remove(kLayersContextMenu);
}

}  // namespace

namespace {

// The recent brushes' menu offers Clear Selected, Lock and Save Variant exactly while an item is
// selected, the last one as well as the first.
TEST_F(ContextMenus, TheTrackersItemsNeedASelectedItem) {
  // The slot holds the program's pointer to the tracker. kept restores it at the end of the test,
  // so it does not go on pointing to the local list.
  BLTrackerBuddy** slot = get_tracker_buddy("main");
  ScopedRestore<BLTrackerBuddy*> kept{*slot};
  BLTrackerBuddy list("context-menus-test-tracker", "context-menus-test-tracker.xml");
  *slot = &list;
  for (const char* key : {"A", "B", "C"})
    list.insertTrackerItem(std::make_unique<BLTrackerItem>("Category", key, key, BrushDefinition{}), 99);
  // A copy of the global brush definition, put back at the end so that selecting items here does
  // not affect later tests.
  const BrushDefinition user = bdef;
  const struct {
    unsigned short select;  // 0: none
    bool offered;
  } cases[] = {{0, false}, {1, true}, {3, true}};  // none selected at first
  // Item numbers start at 1, so 3 is the last of A, B and C. The case of 0 makes no call to
  // SetSelected and must stay first, while the list is fresh.
  for (const auto& c : cases) {
    if (c.select) {
      ASSERT_TRUE(list.SetSelected(c.select));
    }
    auto object = CPaletteContextMMngr::Create()->CreateCMenu(kContextTracker);
    platform::Menu* menu = object->GetCMenu(platform::Event{});
    ASSERT_NE(menu, nullptr);
    for (short item : {1, 3, 4})
      EXPECT_EQ(menu->isItemEnabled(item), c.offered) << "item " << item << ", selected " << c.select;
    platform::MenuList::instance().remove(kTrackerContextMenu);
  }
  bdef = user;
}

}  // namespace
