// The pop-ups of dialogs: drawn boxes (enabled, disabled, shortened text, arrow-only), a choice
// through the dropped menu, the same choice again, check marks, and the chain torn down.
#include <gtest/gtest.h>

#include <memory>

#include "EventBuilders.h"
#include "app/core/DialogPopups.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"

namespace {

using platform::DialogItemType;

constexpr short kTemplateMenu = 31002;  // the pop-up button's menu, named by its template
// The control's place in the fixture's item list, counted from 1.
constexpr short kControl = 5;

platform::DialogTemplateItem UserItem(int x, int y, int w, int h) {
  platform::DialogTemplateItem i;
  i.type = DialogItemType::UserItem;
  i.x = x;
  i.y = y;
  i.width = w;
  i.height = h;
  return i;
}

class DialogPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DialogTemplate t;
    t.title = "Pop-ups";
    t.width = 300;
    t.height = 120;
    t.visible = false;
    platform::DialogTemplateItem ok;
    ok.type = DialogItemType::Button;
    ok.x = 200, ok.y = 90, ok.width = 80, ok.height = 22, ok.text = "OK";
    platform::DialogTemplateItem control = UserItem(20, 80, 140, 22);
    control.type = DialogItemType::PopupButton;
    control.resourceId = kTemplateMenu;
    // Item 1 is OK, 2 a wide box, 3 a box only 14 pixels high, 4 a square of 20 that becomes an
    // arrow-only pop-up, and 5 the pop-up button. The tests refer to the items by these numbers.
    t.items = {ok, UserItem(20, 20, 120, 20), UserItem(20, 50, 60, 14), UserItem(160, 20, 20, 20), control};
    t.defaultItem = 1;
    dialog = std::make_unique<platform::Dialog>(host, t, 900);
    menu = std::make_unique<platform::Menu>(31000, "Sizes");
    for (const char* text : {"Small", "A much longer choice than the box can show", "Large"})
      menu->appendItem(text);
    // The pop-up records form a chain that hangs from the dialog's refCon. popup_install adds to
    // it, so this call comes before any Install.
    dialog_popup::popup_initialize(dialog.get());
  }
  void TearDown() override {
    dialog_popup::popup_terminate(dialog.get());
    dialog.reset();
  }
  // Installs a pop-up on the fixture's own menu, with no title item and no menu id. The record
  // keeps the selection pointer and writes choices through it, so both must stay in place while
  // the pop-up is used.
  void Install(popup_record& record, short item, short* selection) {
    dialog_popup::popup_install(&record, dialog.get(), item, dialog_popup::kNoItem, dialog_popup::kNoMenu,
                                menu.get(), selection, {}, true);
  }
  // Clicks item `choice` of the menu that the pop-up drops.
  bool Choose(popup_record& record, short choice) {
    const platform::Rect content = dialog->contentBounds();
    // The origin is relative to the dialog's content, so the content's screen position is added
    // before the menu's bounds are worked out. The current choice is passed too, as the menu's
    // place can depend on it.
    const platform::Point local = dialog_popup::popup_menu_origin(record);
    const short current = *record.selection;
    const platform::Rect bounds = platform::popupMenuBounds(
        backend.screen(), *record.menu, {content.x + local.x, content.y + local.y}, current);
    // Aims at the middle of the item. Choices count from 1, so choice 3 lies two and a half item
    // heights below the top of the menu.
    const platform::Point at{
        bounds.x + bounds.width / 2,
        bounds.y + (choice - 1) * platform::kPopupItemHeight + platform::kPopupItemHeight / 2};
    // Press and release are queued before popup_respond is called, because it tracks the dropped
    // menu until the button is let go.
    testevents::PressQueuingRelease(backend.events(), at, at);
    return dialog_popup::popup_respond(&record);
  }

  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost host{backend};
  std::unique_ptr<platform::Dialog> dialog;
  std::unique_ptr<platform::Menu> menu;
};

TEST_F(DialogPopupsTest, AChoiceMovesTheCheckAndTheSameChoiceChangesNothing) {
  popup_record record;
  short selection = 1;
  Install(record, 2, &selection);
  EXPECT_TRUE(menu->isItemChecked(1));
  EXPECT_EQ(dialog_popup::popup_get_selected_string(&record), "Small");

  EXPECT_TRUE(Choose(record, 3));
  EXPECT_EQ(selection, 3);
  EXPECT_FALSE(menu->isItemChecked(1));
  EXPECT_TRUE(menu->isItemChecked(3));
  // popup_respond returns true only for a change, so picking item 3 a second time gives false.
  EXPECT_FALSE(Choose(record, 3));  // the same item again
  EXPECT_EQ(selection, 3);

  dialog_popup::popup_disable(&record);
  EXPECT_FALSE(dialog_popup::popup_respond(&record));
  dialog_popup::popup_enable(&record);

  // An arrow-only pop-up drops its menu to its right and shows no check marks.
  popup_record arrow;
  short arrowSelection = 1;
  Install(arrow, 4, &arrowSelection);
  EXPECT_TRUE(dialog_popup::popup_is_arrow_only(arrow));
  // Item 4 begins at x 160 and is 20 wide, so its menu opens at 160 + 20 + 1 = 181. The ordinary
  // pop-up opens its menu at its own corner, 20,20.
  EXPECT_EQ(dialog_popup::popup_menu_origin(arrow), (platform::Point{181, 20}));
  EXPECT_EQ(dialog_popup::popup_menu_origin(record), (platform::Point{20, 20}));
  // Both pop-ups share one menu, so the check mark left by the first is cleared before the
  // arrow-only one is tried.
  menu->checkItem(3, false);
  EXPECT_TRUE(Choose(arrow, 2));
  EXPECT_EQ(arrowSelection, 2);
  EXPECT_FALSE(menu->isItemChecked(2));

  // Both are in the dialog's chain, newest first.
  EXPECT_EQ(dialog->refCon(), &arrow);
  EXPECT_EQ(arrow.next, &record);
}

// The pixels of one pop-up item drawn into a surface of the item's size.
struct Drawn {
  cairo_surface_t* surface;
  explicit Drawn(popup_record& record) {
    const Rect& r = record.item_rect;
    // The surface reaches from 0,0 to just past the item's far corner, so the item's dialog
    // coordinates serve as pixel positions without any shift, and pixel 0,0 stays background.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.right + 2, r.bottom + 2);
    cairo_t* cr = cairo_create(surface);
    // Light grey differs from both the white inside of the box and its black frame, so a test can
    // tell which pixels were left alone.
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_paint(cr);
    dialog_popup::popup_update(&record, cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly from memory.
    cairo_surface_flush(surface);
  }
  ~Drawn() { cairo_surface_destroy(surface); }
  std::uint32_t at(int x, int y) const {
    // The stride counts bytes, so the row is found on the byte pointer before it is cast to 32-bit
    // pixels.
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // The mask drops the alpha byte: opaque white, 0xFFFFFFFF, reads as 0xFFFFFF.
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // Dark pixels inside a box.
  int dark(int left, int top, int right, int bottom) const {
    // The loops stop short of right and bottom. A pixel counts when its low byte, the blue one, is
    // below 0x60, so black text is counted, but the 0x80 grey of a disabled frame is not.
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if ((at(x, y) & 0xFF) < 0x60) ++n;
    return n;
  }
};

TEST_F(DialogPopupsTest, TheBoxShowsFrameShadowTriangleAndText) {
  popup_record wide, small;
  short one = 1, two = 2;
  Install(wide, 2, &one);   // 20,20 .. 140,40
  Install(small, 3, &two);  // 20,50 .. 80,64: 15 pixels or less
  const struct {
    const char* name;
    popup_record* record;
    bool enabled;
    bool textShown;
  } cases[] = {{"enabled", &wide, true, true},
               {"disabled", &wide, false, false},
               {"small, shortened", &small, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.enabled) dialog_popup::popup_enable(c.record);
    else dialog_popup::popup_disable(c.record);
    const Drawn d(*c.record);
    const Rect& r = c.record->item_rect;
    const std::uint32_t frame = c.enabled ? 0x000000 : 0x808080;
    EXPECT_EQ(d.at(r.left, r.top), frame);                // frame
    EXPECT_EQ(d.at(r.right - 1, r.bottom - 1), frame);    // shadow corner
    // The shadow fills the last column but begins lower down, so near the top this pixel must
    // equal the background at 0,0.
    EXPECT_EQ(d.at(r.right - 1, r.top + 1), d.at(0, 0));  // no shadow at the top
    EXPECT_EQ(d.at(r.left + 1, r.top + 1), 0xFFFFFFu);    // erased inside
    // Boxes over 15 pixels high place the triangle differently. The wide box, 20 high, has its
    // test point at 140 - 11 = 129, 20 + 8 = 28; the small one, 14 high, at 80 - 9 = 71, 50 + 6 =
    // 56.
    const int tall = r.bottom - r.top > 15;
    const int tipX = tall ? r.right - 11 : r.right - 9, tipY = tall ? r.top + 8 : r.top + 6;
    EXPECT_EQ(d.at(tipX, tipY) == 0, c.enabled) << "triangle";
    // The area ends 20 pixels before the right edge to keep the triangle out of the count. A
    // disabled box must show no dark pixels here.
    const int ink = d.dark(r.left + 3, r.top + 2, r.right - 20, r.bottom - 2);
    EXPECT_EQ(ink > 0, c.textShown) << "text";
  }
  // The long choice is cut with an ellipsis to fit: no ink beyond the room it is given.
  const Drawn d(small);
  // Looks at columns 63 to 65, the strip between the shortened text and the triangle; text that
  // was not cut would run into it.
  EXPECT_EQ(d.dark(small.item_rect.right - 17, small.item_rect.top + 2, small.item_rect.right - 14,
                   small.item_rect.bottom - 2),
            0);
}

TEST_F(DialogPopupsTest, RemovingLeavesACallersMenuAndFreesALoadedOne) {
  popup_record supplied, loaded;
  short one = 1, two = 1;
  Install(supplied, 2, &one);
  // A menu of the menu texts that is not there: nothing loaded, nothing drawn but the box.
  dialog_popup::popup_install(&loaded, dialog.get(), 3, dialog_popup::kNoItem, 31999, nullptr, &two, {},
                              true);
  // A menu that cannot be found leaves the record with a null menu, and its selected text is then
  // empty even though the selection is 1.
  EXPECT_EQ(loaded.menu, nullptr);
  EXPECT_EQ(dialog_popup::popup_get_selected_string(&loaded), "");
  // Called here and not left to TearDown, because the checks below are about what it leaves
  // behind: an empty chain, a cleared menu id and the caller's menu with its three items.
  dialog_popup::popup_terminate(dialog.get());
  EXPECT_EQ(dialog->refCon(), nullptr);
  EXPECT_EQ(supplied.menu_id, dialog_popup::kNoMenu);
  EXPECT_EQ(menu->itemCount(), 3);  // the caller's menu is untouched
  // A switched menu is shown from then on; a missing one changes nothing.
  platform::Menu other(31001, "Other");
  other.appendItem("Only");
  dialog_popup::switch_popup_menu(&supplied, 31001, &other);
  EXPECT_EQ(dialog_popup::popup_get_selected_string(&supplied), "Only");
  // The id kNoMenu makes the call do nothing, even though a menu is passed along with it, so the
  // record stays with the menu from the switch before.
  dialog_popup::switch_popup_menu(&supplied, dialog_popup::kNoMenu, menu.get());
  EXPECT_EQ(supplied.menu, &other);
}

TEST_F(DialogPopupsTest, APopupButtonKeepsItsValueMenuAndMaximumInStep) {
  popup_record record;
  short selection = 2;
  dialog_popup::popup_install(&record, dialog.get(), kControl, dialog_popup::kNoItem, 31000, menu.get(),
                              &selection, {}, true);
  // The value is 1 for a control plus 2 for a menu supplied by the caller. A control that uses its
  // template's own menu has 1 alone.
  EXPECT_EQ(record.flags, 3) << "a control, with the caller's menu";
  EXPECT_EQ(dialog->itemMenu(kControl), menu.get());
  EXPECT_EQ(dialog->itemMenuId(kControl), 31000);
  EXPECT_EQ(dialog->itemMaximum(kControl), 3);
  EXPECT_EQ(dialog->itemValue(kControl), 2);
  EXPECT_FALSE(menu->isItemChecked(2)) << "a control shows its value, not check marks";

  struct Step {
    const char* name;
    int controlValue;  // what the click left in the control
    bool changed;
    short selection;
  };
  // The steps build on each other, starting from selection 2: the value 2 is no change, 3 moves
  // the selection to 3, and 1 moves it on to 1.
  const Step steps[] = {
      {"the same item", 2, false, 2}, {"another item", 3, true, 3}, {"back again", 1, true, 1}};
  for (const Step& s : steps) {
    // A pop-up button handles its menu itself, so setting its value stands in for the click.
    // popup_respond then only compares that value with the selection and copies it over.
    dialog->setItemValue(kControl, s.controlValue);
    EXPECT_EQ(dialog_popup::popup_respond(&record), s.changed) << s.name;
    EXPECT_EQ(selection, s.selection) << s.name;
  }
  selection = 3;
  // This goes the other way: the program changed the selection, and the control's value follows
  // it.
  dialog_popup::recheck_popup(&record, true);
  EXPECT_EQ(dialog->itemValue(kControl), 3);
  dialog_popup::popup_disable(&record);
  EXPECT_FALSE(dialog->itemEnabled(kControl));
  // The value 1 differs from selection 3, so a false result can only come from the pop-up being
  // disabled.
  dialog->setItemValue(kControl, 1);
  EXPECT_FALSE(dialog_popup::popup_respond(&record)) << "disabled";
  dialog_popup::popup_enable(&record);
  EXPECT_TRUE(dialog->itemEnabled(kControl));
  menu->appendItem("Huge");
  // The control has its own maximum, which this call brings from 3 to 4 to match the menu after an
  // item was added.
  dialog_popup::modify_popup_menu(&record);
  EXPECT_EQ(dialog->itemMaximum(kControl), 4);
  dialog_popup::popup_terminate(dialog.get());
  EXPECT_EQ(dialog->itemMenu(kControl), menu.get()) << "the caller's menu stays with the control";
  EXPECT_EQ(record.menu_id, 31000);
}

TEST_F(DialogPopupsTest, APopupButtonsOwnMenuGoesWithIt) {
  platform::MenuList& list = platform::MenuList::instance();
  // The menu list owns this menu, and own is only a reference to it. The id is the one that the
  // control's template names, which is how popup_install finds the menu without being given one.
  platform::Menu& own = list.insert(kTemplateMenu, "", platform::MenuList::Placement::Hierarchical);
  own.appendItem("One");
  own.appendItem("Two");
  // The dialog was made before the menu: installing finds it for the control.
  popup_record record;
  short selection = 2;
  dialog_popup::popup_install(&record, dialog.get(), kControl, dialog_popup::kNoItem, kTemplateMenu, nullptr,
                              &selection, {}, true);
  EXPECT_EQ(record.flags, 1);
  EXPECT_EQ(dialog->itemMenu(kControl), &own);
  EXPECT_EQ(dialog->itemMaximum(kControl), 2);
  EXPECT_EQ(dialog_popup::popup_get_selected_string(&record), "Two");
  dialog_popup::switch_popup_menu(&record, 31000, menu.get());
  EXPECT_EQ(record.menu, &own) << "a control's own menu is not switched";
  // This removes the menu from the list, so own must not be used afterwards; the checks below go
  // through the list and the dialog. A menu supplied by the caller would have stayed with the
  // control.
  dialog_popup::popup_terminate(dialog.get());
  EXPECT_EQ(list.find(kTemplateMenu), nullptr);
  EXPECT_EQ(dialog->itemMenu(kControl), nullptr) << "the control let go of the menu that went";
  EXPECT_EQ(record.menu_id, dialog_popup::kNoMenu);
}

}  // namespace
