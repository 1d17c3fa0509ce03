// Numeric fields on a real platform dialog: arrow-key stepping writes into the
// dialog's edit text, and the key filter sees its buttons.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include "app/dialogs/DialogServices.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

// Items are numbered from 1 in the order they are added: 1 is OK, 2 is Cancel, 3 is the edit
// field. Cancel is disabled so that Escape has nothing to press.
platform::DialogTemplate SizeDialog() {
  platform::DialogTemplate t;
  t.width = 300;
  t.height = 120;
  t.defaultItem = 1;
  t.cancelItem = 2;
  t.title = "Size";
  auto add = [&t](platform::DialogItemType type, int x, const char* text, bool enabled = true) {
    platform::DialogTemplateItem item;
    item.type = type;
    item.x = x;
    item.y = 80;
    item.width = 70;
    item.height = 22;
    item.text = text;
    item.enabled = enabled;
    t.items.push_back(item);
  };
  add(platform::DialogItemType::Button, 220, "OK");
  add(platform::DialogItemType::Button, 140, "Cancel", false);
  add(platform::DialogItemType::EditText, 20, "2.5");
  return t;
}

using testevents::Key;

TEST(DialogFields, ArrowKeysStepAFieldOfARealDialog) {
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost host{backend};
  platform::Dialog dialog(host, SizeDialog(), 500, platform::Dialog::Showing::Hidden);
  DialogItemsAdapter items(dialog);
  // The separator is global and decides how the stepped value is written; the test sets it back to
  // 0 at its end.
  SetDecimalSeparator('.');

  EditControlHelper helper(&items);
  short unit = kUnitInches;
  double resolution = 100;
  // The step of 50 at a resolution of 100 is 0.5 inch, so one press of the up arrow takes the
  // field from 2.5 to 3.0. The new text is then selected as a whole, characters 0 to 3.
  helper.TrapUpDownArrow(3, 0.0, 1000.0, 50.0, &unit, &resolution);  // half an inch a step
  EXPECT_TRUE(helper.HandleEvent(3, Key(platform::kKeyArrowUp)));
  EXPECT_EQ(dialog.itemText(3), "3.0");
  EXPECT_EQ(dialog.textSelection(3), (std::pair<std::size_t, std::size_t>{0, 3}));

  short item = 0;
  EXPECT_TRUE(modal_event_filter(Key(platform::kKeyReturn), items, &item));
  EXPECT_EQ(item, 1);
  EXPECT_FALSE(modal_event_filter(Key(platform::kKeyEscape), items, &item));  // Cancel is disabled
  // Item 1 is a button, so the adapter has no edit text to give for it.
  EXPECT_EQ(items.editText(1), nullptr);
  SetDecimalSeparator(0);
}

TEST(DialogFields, KeysGoToTheFocusedFieldAndCountAsTaken) {
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost host{backend};
  platform::Dialog dialog(host, SizeDialog(), 500, platform::Dialog::Showing::Hidden);
  platform::Event seven = Key('7');
  seven.character = U'7';
  // A value that no item has, so the test can tell that typing leaves it untouched.
  short item = -1;
  // A new dialog may already have given its field the focus, which would let the first key
  // through.
  if (dialog.focusedItem() != 0) dialog.setFocus(0);
  EXPECT_FALSE(myDialogSelect(seven, dialog, &item));  // no field has the focus
  EXPECT_EQ(dialog.itemText(3), "2.5");

  dialog.setFocus(3);  // selects the whole text
  // The typed character replaces the selected text, so the field holds "7" and not "2.57".
  EXPECT_TRUE(myDialogSelect(seven, dialog, &item));
  EXPECT_EQ(dialog.itemText(3), "7");
  EXPECT_EQ(item, -1);  // no item was hit

  EXPECT_TRUE(myDialogSelect(Key(platform::kKeyReturn), dialog, &item));
  EXPECT_EQ(item, 1);  // the default button
}

}  // namespace
