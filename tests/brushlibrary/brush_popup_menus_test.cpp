// The brush pop-up menus may be made after the brush is restored: a menu made then, at its first
// use or on an idle pass, offers the same items as one that was there all along.

#include "BrushSettingsHarness.h"

#include "platform/menus/Menu.h"

namespace brush_settings_test {
namespace {

// Compares menus made before the brush, at first use and on an idle pass. make_brush_menus inserts
// the menus and sets their items for the current brush; wait_for_brush_menus only registers it
// with the menu list, which runs it when one of the ids is looked up or listWaiting is called.
// offered() reads the outcome through find, so it makes waiting menus itself. Checks that a menu
// is still waiting therefore have to come before it.
struct BrushMenu {
  short id, items;
};
// The row order is the order of the strings from offered(), and so of each expected list.
constexpr BrushMenu kBrushMenus[] = {
    {kDabTypesMenu, 27}, {kStrokeTypeMenu, 4}, {kSourceMenu, 6}, {kImpastoDrawToMenu, 3}};

void make_brush_menus() {
  for (const BrushMenu& m : kBrushMenus) {
    platform::Menu& menu =
        platform::MenuList::instance().insert(m.id, "", platform::MenuList::Placement::Hierarchical);
    for (short i = 0; i < m.items; ++i) menu.appendItem("item");
  }
  // Appended items know nothing of the brush, so this runs once the menus exist and gives them the
  // state they missed.
  offer_brush_menu_items_to_all();
}

void wait_for_brush_menus() {
  std::vector<short> ids;
  for (const BrushMenu& m : kBrushMenus) ids.push_back(m.id);
  platform::MenuList::instance().listWhenNeeded(std::move(ids), make_brush_menus);
}

// One string per menu: '+' an item enabled, '-' one disabled. Finding a menu makes it.
std::vector<std::string> offered() {
  std::vector<std::string> out;
  for (const BrushMenu& m : kBrushMenus) {
    const platform::Menu* menu = platform::MenuList::instance().find(m.id);
    std::string items;
    // Items count from 1. A menu that is not found gives an empty string, which matches no
    // expected row.
    for (short i = 1; menu && i <= m.items; ++i) items += menu->isItemEnabled(i) ? '+' : '-';
    out.push_back(items);
  }
  return out;
}

struct RemoveMenus {
  ~RemoveMenus() {
    // Makes what still waits before removing it, so no waiting menu is carried into the next case.
    platform::MenuList::instance().listWaiting();
    for (const BrushMenu& m : kBrushMenus) platform::MenuList::instance().remove(m.id);
  }
};

TEST_F(BrushSettingsTest, BrushMenusMadeLateOfferWhatTheRestoredBrushCanUse) {
  struct Case {
    const char* what;
    int dab;
    short stroke;
    short then_dab;                     // a dab type chosen after the restore, or -1
    std::vector<std::string> expected;  // dab types, stroke types, sources, draw-to
  };
  const std::string all_dabs(27, '+');
  // Items 1 to 5, 25 and 26 are on, the 19 between and the last are off: 5 + 19 + 2 + 1 = 27, the
  // length of the dab type menu.
  const std::string single_only = "+++++" + std::string(19, '-') + "++-";
  const Case cases[] = {
      {"a circular brush", 0, 0, -1, {all_dabs, "++++", "++++++", "+++"}},
      {"a multi-stroke line airbrush", 11, 1, -1, {single_only, "+---", "++----", "+++"}},
      {"a watercolour camel hair", 19, 0, -1, {all_dabs, "+---", "++++++", "+--"}},
      {"a line airbrush turned projection", 11, 1, 12, {single_only, "+---", "+++++-", "+++"}},
      {"a watercolour turned circular", 19, 0, 0, {all_dabs, "++++", "++++++", "+++"}},
  };
  enum class Made { First, AtFirstUse, WhenIdle };
  for (const Case& c : cases) {
    for (Made made : {Made::First, Made::AtFirstUse, Made::WhenIdle}) {
      SCOPED_TRACE(std::string(c.what) + " / made " + std::to_string(int(made)));
      // Declared inside the loop, so its destructor clears the menus after each way of making
      // them.
      RemoveMenus remove;
      bdef = BrushDefinition{};
      if (made == Made::First) make_brush_menus();
      else wait_for_brush_menus();
      BrushDefinition d;
      d.dab_type = c.dab;
      d.stroke_type = c.stroke;
      // The whole brush is assigned as in a restore, without set_dab_type, so the two calls after
      // it have to bring the controls up to date.
      bdef = d;
      show_dab_type_controls();
      impasto_drawto_popup_check();
      // The late menus must follow this last choice and not the restored brush: 19 turned 0 gets
      // draw-to +++ again, not +--.
      if (c.then_dab >= 0) set_dab_type(c.then_dab);
      if (made != Made::First) {
        for (const BrushMenu& m : kBrushMenus)
          EXPECT_TRUE(platform::MenuList::instance().waitsToBeListed(m.id)) << "restoring made menu " << m.id;
      }
      if (made == Made::WhenIdle) platform::MenuList::instance().listWaiting();
      EXPECT_EQ(offered(), c.expected);
    }
  }
}

TEST_F(BrushSettingsTest, ADrawToMenuNotMadeYetStillTakesDepthFromABrushThatCannotPaintIt) {
  RemoveMenus remove;
  wait_for_brush_menus();
  bdef.dab_type = 19;  // watercolour
  bdef.z_drawing_mask = 0x2;
  impasto_drawto_popup_check();
  EXPECT_EQ(bdef.z_drawing_mask, 0x1);
  EXPECT_EQ(recorded(), short_token(119, 1));
  EXPECT_TRUE(platform::MenuList::instance().waitsToBeListed(kImpastoDrawToMenu));
}

TEST_F(BrushSettingsTest, TheSubmethodPopUpLeavesAMenuNotMadeYetToItsFirstUse) {
  struct Case {
    short method;
    bool left;  // the pop-up's menu is left to be found by its id
  };
  const Case cases[] = {{0, true}, {kEraserMethod, true}, {kMaskMethod, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const short own = short(kFirstSubmethodMenu + c.method),
                cover = short(kFirstSubmethodMenu + kCoverMethod);
    struct Lister {
      static void list() {
        for (short id : {short(kFirstSubmethodMenu), short(kFirstSubmethodMenu + kEraserMethod),
                         short(kFirstSubmethodMenu + kCoverMethod), short(kFirstSubmethodMenu + kMaskMethod)})
          platform::MenuList::instance()
              .insert(id, "", platform::MenuList::Placement::Hierarchical)
              .appendItem("x");
      }
    };
    platform::MenuList::instance().listWhenNeeded({own, cover}, Lister::list);
    methods_category = c.method;
    popup_record popup{};
    stuff_methods_menu(&popup);
    EXPECT_EQ(popup.menu_id, own);
    // For the mask method the cover menu had to be looked up, which ran the lister for both ids,
    // so own no longer waits either.
    EXPECT_EQ(platform::MenuList::instance().waitsToBeListed(own), c.left);
    // The mask method shows the cover method's menu, which its id would not find.
    EXPECT_EQ(popup.menu, c.left ? nullptr : platform::MenuList::instance().find(cover));
    platform::MenuList::instance().listWaiting();
    for (short id : {own, cover}) platform::MenuList::instance().remove(id);
    platform::MenuList::instance().remove(kFirstSubmethodMenu);
    platform::MenuList::instance().remove(short(kFirstSubmethodMenu + kEraserMethod));
  }
}

}  // namespace
}  // namespace brush_settings_test
