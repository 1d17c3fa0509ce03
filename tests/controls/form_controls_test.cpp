// The form controls' rules as tables: slider values in thousandths, snapping and ticks; combo
// box entries and selection; menus and their shortcuts; check boxes and radio buttons; labels;
// dividers; palettes switched by a source and placed against the screen; flyouts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/controls/Label.h"
#include "framework/mac/MacButton.h"
#include "framework/mac/MacCheckBox.h"
#include "framework/mac/MacComboBox.h"
#include "framework/macwindows/MacDivider.h"
#include "framework/macwindows/MacFlyout.h"
#include "framework/mac/MacLabel.h"
#include "framework/mac/MacMaskedEdit.h"
#include "framework/mac/MacMenu.h"
#include "framework/macwindows/MacPalette.h"
#include "framework/mac/MacSlider.h"
#include "platform/windows/Frame.h"
#include "platform/menus/PopupMenu.h"

namespace Vonti::Tessary::Framework {
namespace {

using FormControls = FormControlsTest;

// --- slider ---

TEST_F(FormControls, ASliderCarriesItsValueInThousandthsAndSnapsWhenDiscrete) {
  // A source holds 16.16 fixed point and the control holds thousandths. For 0.3 the source gets
  // 19661, which the control shows as 300. With a discrete step of 0.25 that snaps to 250, and
  // 0.25 * 65536 = 16384 goes back into the source.
  struct Row {
    const char* min;
    const char* max;
    const char* step;
    const char* mode;
    long stored;    // into the source (16.16)
    int control;    // the control's value, thousandths
    long restored;  // what the source holds afterwards
  };
  // The value 5 with a step of 2 lies halfway between 4 and 6 and goes up to 6. In the continuous
  // rows the source keeps its exact number, even where the control shows a truncated 0.
  const Row rows[] = {
      {"0", "1", "0.25", "discrete", long(0.3 * 65536 + 0.5), 250, 16384},  // 0.3 snaps to 0.25
      {"0", "1", "0.25", "continuous", long(0.3 * 65536 + 0.5), 300, long(0.3 * 65536 + 0.5)},
      {"0", "1", "1", "continuous", 1, 0, 1},  // 1/65536 is below a thousandth: truncated
      {"0", "10", "2", "discrete", 5 * 65536, 6000, 6 * 65536},
      // A step too small to count thousandths by, or none: no snapping (and no division by 0).
      {"0", "1", "0.0001", "discrete", long(0.3 * 65536 + 0.5), 300, long(0.3 * 65536 + 0.5)},
      {"0", "1", "0", "discrete", long(0.3 * 65536 + 0.5), 300, long(0.3 * 65536 + 0.5)},
      {"0", "1", "-1", "discrete", long(0.3 * 65536 + 0.5), 300, long(0.3 * 65536 + 0.5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.step) + " " + row.mode);
    // The source is declared before the slider is built, because the slider finds it by name. Each
    // row gets its own, starting at 0.
    DataSource<long> value("Slider Value", 0);
    auto* slider = build<Mac::Slider>("slider", {{"x", "10"},
                                                 {"y", "10"},
                                                 {"width", "140"},
                                                 {"height", "36"},
                                                 {"min", row.min},
                                                 {"max", row.max},
                                                 {"step", row.step},
                                                 {"mode", row.mode},
                                                 {"data-source", "Slider Value"}});
    ASSERT_NE(slider, nullptr);
    // The assignment notifies the slider at once, and a snapped value is written back within the
    // same call, so both checks can follow directly.
    value = row.stored;
    EXPECT_EQ(slider->getSliderView()->value(), row.control);
    EXPECT_EQ(value.getValue(), row.restored);
    // The slider is taken from its owner before it is deleted, so the owner keeps no pointer to
    // it, and it is gone before the source it listens to leaves scope at the end of the row.
    owner->removeChild(slider);
    delete slider;
  }
}

TEST_F(FormControls, TicksCountFromTheMinimumByTheStep) {
  struct Row {
    const char* min;
    const char* max;
    const char* step;
    const char* ticks;
    short count;
  };
  // The count is the range divided by the step, plus one for the minimum itself: (10 - 0) / 2 + 1
  // = 6 and (10 - 5) / 1 + 1 = 6. A zero or negative step gives no ticks, nor does 0.0004, which
  // is less than one thousandth. The word "true" is compared exactly.
  const Row rows[] = {
      {"0", "10", "2", "true", 6}, {"5", "10", "1", "true", 6},   {"0", "10", "2", "TRUE", 0},
      {"0", "1", "0", "true", 0},  {"0", "1", "-0.5", "true", 0}, {"0", "1", "0.0004", "true", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.min) + ".." + row.max + " by " + row.step);
    auto* slider = build<Mac::Slider>(
        "slider", {{"min", row.min}, {"max", row.max}, {"step", row.step}, {"ticks", row.ticks}});
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->tickCount(), row.count);
    // The view has to be told the same number, since it keeps a count of its own.
    EXPECT_EQ(slider->getSliderView()->tickCount(), row.count);
    owner->removeChild(slider);
    delete slider;
  }
}

TEST_F(FormControls, TheSliderLaysOutItsCaptionEndCaptionsAndValueField) {
  auto* bare = build<Mac::Slider>("slider", {{"width", "140"}, {"height", "36"}, {"edit", "True"}});
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(bare->showsEdit());  // "edit" must be exactly "true"
  EXPECT_EQ(bare->getEditControl(), nullptr);
  // With no caption, tick captions or value field to make room for, the track gets the slider's
  // whole area.
  const Rect whole = bare->getDefaultSliderRect();
  EXPECT_EQ(whole.x, 0);
  EXPECT_EQ(whole.y, 0);
  EXPECT_EQ(whole.width, 140);
  EXPECT_EQ(whole.height, 36);

  auto* full = build<Mac::Slider>("slider", {{"x", "0"},
                                             {"y", "60"},
                                             {"width", "200"},
                                             {"height", "60"},
                                             {"caption", "Opacity"},
                                             {"start-tick-caption", "Grain|coarse"},
                                             {"end-tick-caption", "High"},
                                             {"edit", "true"},
                                             {"format", "percent"}});
  ASSERT_NE(full, nullptr);
  struct Row {
    Rect got;
    Rect want;
  };
  // The rectangles are relative to the slider's own corner, so y starts at 0 although the slider
  // sits at 60. The caption takes 18 at the top and the tick captions 18 at the bottom, leaving 60
  // - 18 - 18 = 24 for the track. The field takes 32 on the right with a gap of 8, leaving 200 -
  // 32 - 8 = 160. The tick captions share 200 - 32 = 168, and the end one starts at its middle,
  // 84.
  const Row rows[] = {
      {full->getDefaultSliderRect(), Rect(0, 18, 160, 24)},
      {full->getDefaultChildEditRect(), Rect(168, 18, 32, 18)},
      {full->getDefaultChildLabelRect(), Rect(0, 0, 200, 18)},
      {full->getDefaultStartTickLabelRect(), Rect(0, 42, 168, 18)},
      {full->getDefaultEndTickLabelRect(), Rect(84, 42, 84, 18)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.got.x, row.want.x);
    EXPECT_EQ(row.got.y, row.want.y);
    EXPECT_EQ(row.got.width, row.want.width);
    EXPECT_EQ(row.got.height, row.want.height);
  }
  // A caption with a bar is looked up as table and key, so "Grain|coarse" becomes the table's
  // text. One without a bar is used as it stands.
  EXPECT_EQ(full->getStartTickCaption(), L"Coarse");
  EXPECT_EQ(full->getEndTickCaption(), L"High");
  ASSERT_NE(full->getCaptionLabel(), nullptr);
  EXPECT_EQ(full->getCaptionLabel()->getObjectRect().y, 60);  // placed in the window
  ASSERT_NE(full->getEditControl(), nullptr);
  // The slider's "format" is handed down to its field as the name of a formatter source.
  EXPECT_EQ(full->getEditControl()->getFormatSourceName(), kDefaultPercentFormatterSource);
}

TEST_F(FormControls, TheValueFieldAndTheControlFeedTheBoundSource) {
  DataSource<long> value("Opacity", 0);
  auto* slider = build<Mac::Slider>("slider", {{"width", "200"},
                                               {"height", "36"},
                                               {"max", "1"},
                                               {"edit", "true"},
                                               {"format", "percent"},
                                               {"data-source", "Opacity"}});
  ASSERT_NE(slider, nullptr);
  // 32768 is half of 65536, so the field shows it as 50%. The slider keeps an edit value beside
  // the bound source, and both must hold the same number.
  value = 32768;
  EXPECT_EQ(slider->getEditValue().getValue(), 32768);
  // The slider returns its field as a more general type; the cast is needed for the text calls
  // below.
  auto* field = dynamic_cast<Mac::MaskedEdit*>(slider->getEditControl());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getText(), L"50%");
  // The field commits 25 %: the slider's source follows.
  field->setText(L"25");
  // Setting the text alone commits nothing here; this call does. 25% becomes 0.25 * 65536 = 16384
  // in the source and 250 on the control.
  field->notifyChanged();
  EXPECT_EQ(value.getValue(), 16384);
  EXPECT_EQ(slider->getSliderView()->value(), 250);
  // The control moves: the field and the source follow.
  slider->getSliderView()->setValue(750);
  slider->onTrack();
  // setValue moves the control and onTrack reports the move, as a drag would. 750 thousandths is
  // 0.75 * 65536 = 49152.
  EXPECT_EQ(value.getValue(), 49152);
  EXPECT_EQ(field->getText(), L"75%");
  // A source of another kind is ignored both ways.
  DataSource<short> other(3);
  slider->onSourceChanged(&other);
  EXPECT_EQ(slider->getSliderView()->value(), 750);
}

// --- combo box ---

TEST_F(FormControls, ComboEntriesComeFromTheTableNumberedItemsAndMenus) {
  // The menu has an empty item in the middle, which must not become an entry: the rows that use
  // number 7 expect just Rough and Smooth.
  platform::Menu legacy(1200, "Papers");
  legacy.appendItem("Rough");
  legacy.appendItem("");
  legacy.appendItem("Smooth");
  // The lambda below captures nothing, so it can reach the local menu only through a static
  // pointer. The pointer is set by a separate assignment because a static's initialiser runs once,
  // while the menu is new on each run.
  static platform::Menu* gLegacy = nullptr;
  gLegacy = &legacy;
  framework_host_hooks().menu_for_id = [](short number) { return number == 7 ? gLegacy : nullptr; };
  struct Row {
    Attributes attributes;
    std::vector<std::wstring> entries;
  };
  // The sources are joined in a fixed order: the string table, then the numbered items, then the
  // menu. Items are read from item_0 upwards until one is missing or empty, so in the fourth row
  // the empty item_1 ends the list and item_2 is not reached.
  const Row rows[] = {
      {{{"string-table", "Grain"}}, {L"Coarse", L"Fine", L"Smooth"}},
      {{{"item_0", "Words|one"}, {"item_1", "Words|two"}}, {L"First", L"Second"}},
      {{{"item_1", "Words|two"}}, {}},  // no item_0: the list ends before it starts
      {{{"item_0", "Words|one"}, {"item_1", ""}, {"item_2", "Words|two"}}, {L"First"}},
      {{{"string-table", "Words"}, {"item_0", "Grain|fine"}, {"menu", "7"}},
       {L"First", L"Second", L"Fine", L"Rough", L"Smooth"}},
      {{{"menu", "8"}}, {}},  // a number the menu map does not know: no entries
  };
  for (const Row& row : rows) {
    auto* combo = build<Mac::ComboBox>("combo", row.attributes);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getEntries(), row.entries);
    // The popup must agree with the entry list both in its menu and in its maximum. Its values
    // count from 1, so the maximum equals the number of entries.
    EXPECT_EQ(combo->getPopup()->menu()->itemCount(), short(row.entries.size()));
    EXPECT_EQ(combo->getPopup()->maximum(), int(row.entries.size()));
    owner->removeChild(combo);
    delete combo;
  }
}

// The type of the bound source decides what is stored: a short receives the entry's index, counted
// from 0, and a wide string receives the entry's key in the string table.
TEST_F(FormControls, TheComboKeepsItsSelectionAsAnIndexOrAKey) {
  DataSource<short> index("Grain Index", 2);
  DataSource<std::wstring> key("Grain Key", L"");
  auto* byIndex = build<Mac::ComboBox>("combo", {{"string-table", "Grain"}, {"data-source", "Grain Index"}});
  auto* byKey = build<Mac::ComboBox>("combo", {{"string-table", "Grain"}, {"data-source", "Grain Key"}});
  ASSERT_NE(byIndex, nullptr);
  ASSERT_NE(byKey, nullptr);
  EXPECT_EQ(byIndex->getSelectedItem(), 2);  // opens on the stored index
  EXPECT_EQ(byKey->getSelectedItem(), 0);    // and on the first entry until the key changes

  struct Counter : IDataListener {
    void onSourceChanged(const IDataSource*) override { ++count; }
    int count = 0;
  } indexNotices, keyNotices;
  // Passing false asks for no call on registration, so both counters start from 0 and count
  // changes alone.
  index.registerForChangeNotifications(&indexNotices, false);
  key.registerForChangeNotifications(&keyNotices, false);

  byIndex->getPopup()->choose(2);  // the second entry
  // The popup counts from 1 and the source from 0, so choosing 2 stores 1.
  EXPECT_EQ(index.getValue(), 1);
  byIndex->getPopup()->choose(2);  // the same again: no notice
  EXPECT_EQ(indexNotices.count, 1);

  byKey->getPopup()->choose(3);
  // What is stored is the key "smooth", not the text "Smooth" that the list shows.
  EXPECT_EQ(key.getValue(), L"smooth");
  byKey->getPopup()->choose(3);
  EXPECT_EQ(keyNotices.count, 1);
  // The notice counts have been checked by now, so these direct assignments can notify freely.
  // They test the other direction, from the source to the selection.
  key = L"fine";
  EXPECT_EQ(byKey->getSelectedItem(), 1);
  key = L"no such grain";  // an unknown key selects the first entry
  EXPECT_EQ(byKey->getSelectedItem(), 0);
}

TEST_F(FormControls, ANewListKeepsTheSelectionAndACaptionTakesTheStripAbove) {
  // A source that holds a list of strings supplies the entries themselves, so no string table or
  // numbered item is given.
  DataSource<std::vector<std::wstring>> list("Recent Papers", std::vector<std::wstring>{L"A", L"B"});
  auto* combo = build<Mac::ComboBox>("combo", {{"x", "10"},
                                               {"y", "20"},
                                               {"width", "150"},
                                               {"height", "35"},
                                               {"caption", "Paper"},
                                               {"data-source", "Recent Papers"}});
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->getEntries(), (std::vector<std::wstring>{L"A", L"B"}));
  // The second entry is selected so that a reset to the first would be noticed after the list is
  // replaced.
  combo->setSelectedItem(1);
  list = std::vector<std::wstring>{L"C", L"D", L"E"};
  EXPECT_EQ(combo->getEntries(), (std::vector<std::wstring>{L"C", L"D", L"E"}));
  EXPECT_EQ(combo->getPopup()->menu()->itemCount(), 3);
  // The list source is the selection source too: the selection is not stored, the control keeps
  // what it showed.
  EXPECT_EQ(combo->getSelectedItem(), 1);
  // The caption moves the button 14 down and puts the label in the freed strip.
  const platform::Rect button = combo->getPopup()->bounds();
  // The combo was given y 20 and height 35. With 14 taken by the caption, the button starts at 20
  // + 14 = 34 and keeps 35 - 14 = 21.
  EXPECT_EQ(button.y, 34);
  EXPECT_EQ(button.height, 21);
  ASSERT_NE(combo->getChildLabel(), nullptr);
  const Rect label = combo->getChildLabel()->getObjectRect();
  // The label starts at the combo's own y of 20 and ends at 34, exactly where the button begins.
  EXPECT_EQ(label.y, 20);
  EXPECT_EQ(label.height, 14);
  EXPECT_EQ(combo->getChildLabel()->getCaption(), L"Paper");
}

TEST_F(FormControls, AComboWithAnIndexSourceReappliesItToANewList) {
  DataSource<short> index("Choice", 1);
  auto* combo = build<Mac::ComboBox>(
      "combo", {{"item_0", "Words|one"}, {"item_1", "Words|two"}, {"data-source", "Choice"}});
  ASSERT_NE(combo, nullptr);
  // The combo's own data source is the index, so the list comes from a second, unnamed source and
  // is connected by a listener made by hand.
  DataSource<std::vector<std::wstring>> list(std::vector<std::wstring>{L"x"});
  Mac::ComboBox::DynamicEntriesListener entries(*combo);
  list.registerForChangeNotifications(&entries, true);
  // The new list replaces both entries, and the index source still holds 1, so the selection has
  // to land on the second of the three new entries.
  list = std::vector<std::wstring>{L"p", L"q", L"r"};
  EXPECT_EQ(combo->getSelectedItem(), 1);
}

TEST_F(FormControls, ThePressedComboDropsItsListAndTakesTheItemReleasedOver) {
  DataSource<std::wstring> key("Dropped Grain", L"coarse");
  auto* combo = build<Mac::ComboBox>("combo", {{"x", "10"},
                                               {"y", "10"},
                                               {"width", "150"},
                                               {"height", "20"},
                                               {"string-table", "Grain"},
                                               {"data-source", "Dropped Grain"}});
  ASSERT_NE(combo, nullptr);
  // The list opens with the current entry over the button; the third lies two rows lower.
  const platform::Point from = screenPoint(20, 15);
  // The selected entry is "coarse", at index 0. Two rows of kPopupItemHeight further down is index
  // 2, "smooth".
  const platform::Point to{from.x, from.y + 2 * platform::kPopupItemHeight};
  // The arguments are evaluated first, so the release is queued before the press is dispatched.
  // The checks come straight after the call, so the whole choice has to be finished when it
  // returns.
  platform::dispatchMouseDown(*window, testevents::PressQueuingRelease(backend.events(), from, to));
  EXPECT_EQ(key.getValue(), L"smooth");
  EXPECT_EQ(combo->getSelectedItem(), 2);
}

TEST_F(FormControls, DraggingTheThumbMovesTheSourceLive) {
  DataSource<long> value("Dragged", 0);
  auto* slider = build<Mac::Slider>(
      "slider",
      {{"x", "0"}, {"y", "0"}, {"width", "110"}, {"height", "20"}, {"max", "1"}, {"data-source", "Dragged"}});
  ASSERT_NE(slider, nullptr);
  slider->moveAndSize(0, 0, 110, 20);
  // The track runs 5..105: the middle is a half, the right end the maximum.
  platform::dispatchMouseDown(
      *window, testevents::PressQueuingRelease(backend.events(), screenPoint(55, 10), screenPoint(200, 10)));
  // The press at 55 is (55 - 5) / 100, or 500 thousandths. The release at 200 lies far beyond the
  // end of the track at 105, so the value stops at the maximum of 1000, which is 65536 in the
  // source.
  EXPECT_EQ(slider->getSliderView()->value(), 1000);
  EXPECT_EQ(value.getValue(), 65536);
}

// --- menus ---

TEST_F(FormControls, ShortcutKeysSetTheModifiersTheirBitsAskFor) {
  // The vector is static because the hook's lambda captures nothing. It is cleared on entry since
  // it would otherwise keep the keys of an earlier run.
  static std::vector<long> shown;
  shown.clear();
  framework_host_hooks().set_menu_cmd_glyph = [](platform::Menu*, short, long key) { shown.push_back(key); };
  std::unique_ptr<Menu> menu(Menu::create(2300, L"Tools"));
  Menu::InsertMenuItemTextUnicode(menu->getHandle(), L"Brush", 0);
  struct Row {
    long key;
    std::uint8_t modifiers;
  };
  // In the key, bit 24 is command, 25 shift, 27 option and 28 control. In the modifiers, shift is
  // 1, option 2, control 4, and 8 means without command. Control alone therefore gives 4 + 8 = 12,
  // command alone gives 0, and shift with option but no command gives 1 + 2 + 8 = 11.
  const Row rows[] = {
      {(1L << 28) | 'b', 12},              // control, without the command key
      {(1L << 24) | (1L << 25) | 'b', 1},  // command and shift
      {(1L << 24) | 'b', 0},
      {(1L << 24) | (1L << 27) | 'b', 2},  // option
      {(1L << 25) | (1L << 27) | 'b', 1 | 2 | 8},
  };
  for (const Row& row : rows) {
    menu->updateShortcutKey(1, row.key);
    EXPECT_EQ(menu->getHandle()->itemModifiers(1), row.modifiers) << std::hex << row.key;
    // The hook receives the whole key with its modifier bits, not just the letter.
    EXPECT_EQ(shown.back(), row.key);
  }
  // 0 leaves the modifiers and clears the shortcut.
  menu->updateShortcutKey(1, 0);
  // The modifiers are still those of the table's last row, so a change in that row must be
  // repeated here.
  EXPECT_EQ(menu->getHandle()->itemModifiers(1), 1 | 2 | 8);
  EXPECT_EQ(shown.back(), 0);
}

TEST_F(FormControls, MenusTakeWideTextsPropertiesAndTheirPlaceInTheList) {
  std::unique_ptr<Menu> sub(Menu::create(2301, L"Papiers \u00e9"));
  platform::MenuRef handle = sub->getHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(Menu::GetMenuTitleUnicode(handle), L"Papiers \u00e9");
  // The last argument is the item to insert after, and items count from 1, so 0 puts the text
  // first.
  EXPECT_EQ(Menu::InsertMenuItemTextUnicode(handle, L"Grain \u2192", 0), 0);
  EXPECT_EQ(handle->itemCount(), 1);
  std::wstring text;
  Menu::GetMenuItemTextUnicode(handle, 1, text);
  EXPECT_EQ(text, L"Grain \u2192");
  // The separator goes in after item 1 and becomes item 2, and "Smooth" after it becomes item 3.
  // The numbers used below depend on this order.
  sub->insertSeparator(1);
  sub->insert(L"Smooth", 2);
  EXPECT_EQ(handle->itemCount(), 3);
  // Item 2 is the separator, which cannot be chosen.
  EXPECT_FALSE(handle->isItemEnabled(2));
  // The menu has three items, so item 9 does not exist and the call returns the parameter error.
  EXPECT_EQ(Menu::SetMenuItemTextUnicode(handle, 9, L"none"), -50);
  int commandData = 0;
  // The cast serves only to get a distinct address, which is compared and not read through.
  // setItemProperty takes the address of the pointer, but the pointer itself is what the menu must
  // give back.
  auto* data = reinterpret_cast<ItemData*>(&commandData);
  sub->setItemProperty(3, &data);
  EXPECT_EQ(handle->itemProperty(3, kItemDataCreator, kItemDataTag), &commandData);
  sub->setItemMark(3, '*');
  EXPECT_TRUE(handle->isItemChecked(3));
  const MENU_INFO info = sub->getMenuInfo();
  EXPECT_EQ(info.menu, handle);
  EXPECT_EQ(info.id, 2301);

  // Among the submenus: found by id, not in the bar.
  Menu::addToMenuList(sub.get(), false);
  platform::MenuList& list = platform::MenuList::instance();
  EXPECT_EQ(list.find(2301), handle);
  EXPECT_TRUE(list.isHierarchical(2301));
  for (platform::Menu* bar : list.barMenus()) EXPECT_NE(bar, handle);
  // A second menu of the same id stays with its twin.
  std::unique_ptr<Menu> twin(Menu::create(2301, L"Other"));
  Menu::addToMenuList(twin.get(), true);
  EXPECT_EQ(list.find(2301), handle);
  // The menu list is a single shared instance that outlives this test, so the entry is removed
  // while the menu it points to still exists.
  list.remove(2301);
}

// --- check boxes and radio buttons ---

TEST_F(FormControls, CheckBoxesAndRadioButtonsAreTwentyWideWithoutACaption) {
  struct Row {
    const char* element;
    const char* caption;
    long width;
  };
  const Row rows[] = {
      {"checkbox", "", 20}, {"checkbox", "Wet", 150}, {"radio", "", 20}, {"radio", "Dry", 150}};
  for (const Row& row : rows) {
    Attributes attributes;
    // An empty caption in the table means the attribute is left out, not passed as an empty
    // string.
    if (*row.caption) attributes["caption"] = row.caption;
    // Both element types are built through their common base, since the checks need nothing but
    // the object's rectangle.
    auto* made = build<Object>(row.element, attributes);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getObjectRect().width, row.width) << row.element << " " << row.caption;
    EXPECT_EQ(made->getObjectRect().height, 20);
  }
}

TEST_F(FormControls, ACheckBoxFlipsItsSourceOrToggles) {
  DataSource<bool> wet("Wet", false);
  auto* bound =
      build<Mac::CheckBox>("checkbox", {{"x", "0"}, {"y", "0"}, {"caption", "Wet"}, {"data-source", "Wet"}});
  auto* free = build<Mac::CheckBox>("checkbox", {{"x", "0"}, {"y", "30"}});
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(free, nullptr);
  // The bound box starts at y 0 and the free one at y 30, each 20 high, so a press at y 10 hits
  // the first and one at y 40 the second.
  press(5, 10);
  EXPECT_TRUE(wet.getValue());
  EXPECT_EQ(bound->getMark()->value(), 1);
  // The change comes from the source this time, which shows that the mark follows it and is not
  // just flipped by presses.
  wet = false;
  EXPECT_EQ(bound->getMark()->value(), 0);
  press(5, 40);  // no source: the mark toggles by itself
  EXPECT_EQ(free->getMark()->value(), 1);
  press(5, 40);
  EXPECT_EQ(free->getMark()->value(), 0);
}

TEST_F(FormControls, RadioButtonsShareAWideStringSource) {
  DataSource<std::wstring> medium("Medium", L"oil");
  auto* oil = build<Mac::RadioButton>(
      "radio", {{"x", "0"}, {"y", "0"}, {"command-id", "oil"}, {"data-source", "Medium"}});
  auto* water = build<Mac::RadioButton>(
      "radio", {{"x", "0"}, {"y", "30"}, {"command-id", "water colour"}, {"data-source", "Medium"}});
  ASSERT_NE(oil, nullptr);
  ASSERT_NE(water, nullptr);
  // The source already holds "oil" when the buttons are built, so the matching button must be on
  // without any notice.
  EXPECT_TRUE(oil->isChecked());
  EXPECT_FALSE(water->isChecked());
  press(5, 40);
  // The press writes the button's own command id into the source. The other button goes off
  // because it hears the new value and finds no match.
  EXPECT_EQ(medium.getValue(), L"water colour");
  EXPECT_FALSE(oil->isChecked());
  EXPECT_TRUE(water->isChecked());
}

// A numeric option stands for one index of a short source (the preset brushes): the buttons are
// one group; an option that is no number never turns on by the source nor writes it.
TEST_F(FormControls, RadioButtonsWithNumbersShareAShortSource) {
  // The source starts at 3, so the checks before the first press show that the buttons read it
  // when they are built.
  DataSource<short> preset("Preset", 3);
  auto* oil = build<Mac::RadioButton>(
      "radio", {{"x", "0"}, {"y", "0"}, {"command-id", "0"}, {"data-source", "Preset"}});
  auto* pencil = build<Mac::RadioButton>(
      "radio", {{"x", "0"}, {"y", "30"}, {"command-id", "3"}, {"data-source", "Preset"}});
  auto* odd = build<Mac::RadioButton>(
      "radio", {{"x", "0"}, {"y", "60"}, {"command-id", "3x"}, {"data-source", "Preset"}});
  ASSERT_TRUE(oil && pencil && odd);
  EXPECT_FALSE(oil->isChecked());
  EXPECT_TRUE(pencil->isChecked());
  EXPECT_FALSE(odd->isChecked()) << "\"3x\" is not 3";
  // The three buttons are stacked 30 apart, so y 10 presses the one for 0 and y 70, further down,
  // the one for "3x".
  press(5, 10);
  EXPECT_EQ(preset.getValue(), 0);
  EXPECT_TRUE(oil->isChecked());
  EXPECT_FALSE(pencil->isChecked()) << "one on at a time";
  preset = 3;
  EXPECT_FALSE(oil->isChecked());
  EXPECT_TRUE(pencil->isChecked());
  // No button stands for 999, so the whole group goes off; nothing falls back to a default.
  preset = 999;  // no preset in use
  EXPECT_FALSE(oil->isChecked() || pencil->isChecked() || odd->isChecked());
  press(5, 70);
  EXPECT_EQ(preset.getValue(), 999) << "the odd option writes nothing";
}

// --- labels ---

TEST_F(FormControls, LabelsHonourRightAlignmentAndWrapAndFollowTheirSource) {
  struct Row {
    const char* alignment;
    platform::TextAlign justification;
    bool multiline;
  };
  // Centring is not taken up by the text, which stays left. The word "wrap" may follow an
  // alignment and switches to several lines. Truncating is the opposite of wrapping, so the third
  // check needs no column of its own.
  const Row rows[] = {
      {"h-center", platform::TextAlign::Left, false},
      {"right", platform::TextAlign::Right, false},
      {"left wrap", platform::TextAlign::Left, true},
  };
  for (const Row& row : rows) {
    auto* label = build<Mac::Label>("label", {{"caption", "Grain"}, {"text-style", row.alignment}});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStaticText()->justification(), row.justification) << row.alignment;
    EXPECT_EQ(label->getStaticText()->multiline(), row.multiline) << row.alignment;
    EXPECT_EQ(label->getStaticText()->truncates(), !row.multiline) << row.alignment;
  }
  DataSource<long> size("Label Value", 32768);
  auto* shown = build<Mac::Label>("label", {{"format", "percent"}, {"data-source", "Label Value"}});
  ASSERT_NE(shown, nullptr);
  // The label shows its source's value as soon as it is built: 32768 / 65536 is 50%. The next
  // assignment, to 16384, must bring it to 25%.
  EXPECT_EQ(shown->getStaticText()->text(), "50%");
  size = 16384;
  EXPECT_EQ(shown->getStaticText()->text(), "25%");
}

TEST_F(FormControls, ADisabledLabelBlendsTowardsTheBackground) {
  struct Row {
    float alpha;
    std::uint32_t colour;
  };
  // Alpha is the share of the black text against a background of D9. At 0.5 each channel is 217 *
  // 0.5 = 108.5, cut to 108, or 6C. At 1 a disabled label looks like an enabled one, and at 0 it
  // takes the background's colour.
  const Row rows[] = {{1.0f, 0xFF000000}, {0.0f, 0xFFD9D9D9}, {0.5f, 0xFF6C6C6C}};
  auto* label = build<Mac::Label>("label", {{"caption", "Grain"}});
  ASSERT_NE(label, nullptr);
  for (const Row& row : rows) {
    label->setDisabledAlpha(row.alpha);
    label->disable();
    EXPECT_EQ(label->getStaticText()->colour(), row.colour) << row.alpha;
    // Enabling again must bring back full black whatever the alpha was, and it leaves the label
    // ready for the next row.
    label->enable();
    EXPECT_EQ(label->getStaticText()->colour(), 0xFF000000u);
  }
}

// --- dividers ---

TEST_F(FormControls, OnlyAHorizontalDividerDraws) {
  struct Row {
    const char* orientation;
    const char* length;
    Divider::Orientation expected;
    long width, height;
  };
  // The defaults are 27 by 11 for a horizontal divider and 4 by 42 for a vertical one. A length
  // replaces the long side and leaves the thickness alone. Whatever is not exactly "horizontal"
  // counts as vertical, the empty string included.
  const Row rows[] = {
      {"horizontal", "", Divider::kHorizontal, 27, 11}, {"horizontal", "80", Divider::kHorizontal, 80, 11},
      {"Horizontal", "", Divider::kVertical, 4, 42},  // the comparison is exact
      {"vertical", "60", Divider::kVertical, 4, 60},    {"", "", Divider::kVertical, 4, 42},
  };
  for (const Row& row : rows) {
    Attributes attributes{{"orientation", row.orientation}};
    if (*row.length) attributes["length"] = row.length;
    auto* divider = build<Mac::Divider>("divider", attributes);
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->getOrientation(), row.expected) << row.orientation;
    EXPECT_EQ(divider->getObjectRect().width, row.width) << row.orientation;
    EXPECT_EQ(divider->getObjectRect().height, row.height) << row.orientation;
    // The separator exists just for the horizontal kind; a vertical divider takes up its space
    // without one.
    EXPECT_EQ(divider->getSeparator() != nullptr, row.expected == Divider::kHorizontal) << row.orientation;
  }
}

// --- palettes ---

TEST_F(FormControls, PalettesShowWhileTheirSourceHoldsTheirCommand) {
  // The source is declared before the palettes, so it is destroyed after them and they do not
  // outlive what they listen to.
  DataSource<short> tool("Current Tool", 0);
  std::unique_ptr<Mac::Palette> three(
      buildTop<Mac::Palette>("palette", {{"command-id", "3"}, {"data-source", "Current Tool"}}));
  std::unique_ptr<Mac::Palette> four(
      buildTop<Mac::Palette>("palette", {{"command-id", "4"}, {"data-source", "Current Tool"}}));
  std::unique_ptr<Mac::Palette> none(buildTop<Mac::Palette>("palette", {{"data-source", "Current Tool"}}));
  ASSERT_NE(three, nullptr);
  ASSERT_NE(four, nullptr);
  ASSERT_NE(none, nullptr);
  struct Row {
    short value;
    bool three, four;
  };
  // The first two rows switch from one palette to the other in a single assignment, so one has to
  // hide as the other shows. The value 5 belongs to neither and hides both.
  const Row rows[] = {{3, true, false}, {4, false, true}, {5, false, false}};
  for (const Row& row : rows) {
    tool = row.value;
    EXPECT_EQ(three->getWindowRef()->visible(), row.three) << row.value;
    EXPECT_EQ(four->getWindowRef()->visible(), row.four) << row.value;
    EXPECT_FALSE(none->getWindowRef()->visible());  // no command id: never shown by its source
  }
}

TEST_F(FormControls, AnchoredPalettesSitAgainstTheMainScreenWithoutATitleBar) {
  std::unique_ptr<Mac::Palette> anchoredPalette(buildTop<Mac::Palette>(
      "palette",
      {{"anchor", "left top"}, {"pad-left", "10"}, {"pad-top", "20"}, {"width", "100"}, {"height", "60"}}));
  std::unique_ptr<Mac::Palette> childPalette(buildTop<Mac::Palette>(
      "palette", {{"x", "10"}, {"y", "20"}, {"child", "true"}, {"width", "100"}, {"height", "60"}}));
  std::unique_ptr<Mac::Palette> freePalette(buildTop<Mac::Palette>(
      "palette", {{"x", "10"}, {"y", "20"}, {"width", "100"}, {"height", "60"}, {"caption", "Mixer"}}));
  Mac::Palette* free = freePalette.get();
  // The two palettes reach the same place by different routes: one by its anchor and its pads of
  // 10 and 20, the other as a child with x 10 and y 20.
  for (Mac::Palette* palette : {anchoredPalette.get(), childPalette.get()}) {
    ASSERT_NE(palette, nullptr);
    const platform::Rect content = platform::contentRect(*palette->getWindowRef());
    EXPECT_EQ(content.x, 10);
    // The placement adds 22 to the requested 20. The free palette below asks for the same y and
    // keeps it at 20.
    EXPECT_EQ(content.y, 42);
    EXPECT_EQ(content.width, 100);
    EXPECT_FALSE(palette->getWindowRef()->hasTitleBar());
  }
  ASSERT_NE(free, nullptr);
  const platform::Rect content = platform::contentRect(*free->getWindowRef());
  EXPECT_EQ(content.x, 10);
  EXPECT_EQ(content.y, 20);
  EXPECT_TRUE(free->getWindowRef()->hasTitleBar());
  EXPECT_TRUE(free->getWindowRef()->hasCloseBox());
  EXPECT_EQ(free->getWindowRef()->title(), "Mixer");
}

// --- flyouts ---

class Flyouts : public FormControlsTest {
 protected:
  // The pictures are written in the constructor so that they exist before a test builds buttons
  // that name them.
  Flyouts() {
    writePicture("pencil.png", 30, 30, 0x3366CC);
    writePicture("chalk.png", 30, 30, 0xCC6633);
    writePicture("crayon.png", 30, 30, 0x33CC66);
  }

  // The flyout is created step by step so that its members are already children when postCreate
  // runs. The optional label goes in last, at position 3, as a child that is not a button.
  Mac::Flyout* buildFlyout(Attributes attributes, bool withLabel = false) {
    auto* flyout =
        dynamic_cast<Mac::Flyout*>(ItemFactory::instance()->createObject("flyout", owner, attributes));
    flyout->preCreate();
    flyout->create();
    const char* files[] = {"pencil.png", "chalk.png", "crayon.png"};
    for (int i = 0; i < 3; ++i) {
      Attributes member{{"image-file", files[i]},
                        {"image-button-type", "iconic"},
                        {"command-id", std::to_string(40 + i)},
                        {"width", "30"},
                        {"height", "30"},
                        {"data-source", "Flyout Tool"}};
      // The members get the commands 40, 41 and 42 in order, and all listen to the same source as
      // the flyout, so a command in that source identifies one member.
      members.push_back(build<Mac::Button>("button", member, flyout));
    }
    if (withLabel)
      build<Mac::Label>("label", {{"caption", "odd one"}, {"width", "1"}, {"height", "1"}}, flyout);
    flyout->postCreate();
    return flyout;
  }

  DataSource<short> tool{"Flyout Tool", 0};
  std::vector<Mac::Button*> members;
};

TEST_F(Flyouts, ThreeMembersMakeAFlyoutOfTheirWidthsAndSpacing) {
  auto* flyout = buildFlyout({{"x", "0"}, {"y", "0"}, {"data-source", "Flyout Tool"}});
  // Three buttons of 30 make 90, and spacing adds 15. The height is one button's 30 plus 6.
  EXPECT_EQ(flyout->getFlyoutWidth(), 105);
  EXPECT_EQ(flyout->getFlyoutHeight(), 36);
  EXPECT_FALSE(flyout->getVisibility());
  ASSERT_NE(flyout->getFlyoutButton(), nullptr);
  EXPECT_EQ(flyout->getFlyoutButton()->getCommandID(), 40);  // the default member's look
  EXPECT_EQ(flyout->getFlyoutButton()->getHoldTime(), 500);
}

TEST_F(Flyouts, DefaultsAndCommandsThatMatchNoButtonLeaveTheLookAsItWas) {
  struct Row {
    const char* defaultMember;
    short command;
  };
  // The default counts from 0, so "1" picks the member with command 41. Position 3 is the label, 7
  // is past the end and -1 lies before the start. None of these is a button, so the flyout's
  // button keeps the command -1.
  const Row rows[] = {{"3", -1}, {"7", -1}, {"-1", -1}, {"1", 41}};
  for (const Row& row : rows) {
    // The list is emptied for each flyout, or the pointers from the previous one would stay in it.
    members.clear();
    auto* flyout = buildFlyout({{"default", row.defaultMember}, {"data-source", "Flyout Tool"}}, true);
    EXPECT_EQ(flyout->getFlyoutButton()->getCommandID(), row.command) << row.defaultMember;
    owner->removeChild(flyout);
    delete flyout;
  }
  members.clear();
  auto* flyout = buildFlyout({{"data-source", "Flyout Tool"}}, true);  // a label among the members
  // The call is made directly, without a real press and wait. It opens a closed flyout and closes
  // an open one.
  flyout->onClickAndHold(nullptr);
  ASSERT_TRUE(flyout->getVisibility());
  tool = 99;  // matches no member: closes, the look stays
  EXPECT_FALSE(flyout->getVisibility());
  EXPECT_EQ(flyout->getFlyoutButton()->getCommandID(), 40);
  // The number of controls is taken before the look changes, to be compared once the button has
  // been made again.
  const std::size_t controls = window->controls().size();
  flyout->onClickAndHold(nullptr);
  // 42 is the third member's command, so this change both closes the flyout and gives the button
  // that member's look.
  tool = 42;
  EXPECT_FALSE(flyout->getVisibility());
  EXPECT_EQ(flyout->getFlyoutButton()->getCommandID(), 42);
  // The button took the member's look by being made again: still one control stands for it.
  EXPECT_EQ(window->controls().size(), controls);
}

TEST_F(Flyouts, ASecondHoldOrAPressOutsideClosesIt) {
  auto* flyout = buildFlyout({{"x", "0"}, {"y", "0"}, {"data-source", "Flyout Tool"}});
  flyout->onClickAndHold(nullptr);
  EXPECT_TRUE(flyout->getVisibility());
  EXPECT_TRUE(flyout->getWindowRef()->visible());
  // Both the flyout's own flag and its window are checked after each hold, since the two have to
  // change together.
  flyout->onClickAndHold(nullptr);
  EXPECT_FALSE(flyout->getVisibility());
  EXPECT_FALSE(flyout->getWindowRef()->visible());

  flyout->onClickAndHold(nullptr);
  // A press on the window's empty part, away from the flyout, reaches the application's handlers.
  press(300, 150);
  EXPECT_FALSE(flyout->getVisibility());

  // A press that another control takes for itself still closes it, and the control still gets it.
  auto* box = build<Mac::CheckBox>("checkbox", {{"x", "200"}, {"y", "100"}});
  flyout->onClickAndHold(nullptr);
  ASSERT_TRUE(flyout->getVisibility());
  press(205, 110);
  EXPECT_FALSE(flyout->getVisibility());
  EXPECT_EQ(box->getMark()->value(), 1);
}

// A press on the flyout's own button is its second hold, which closes it by itself: the press
// watch leaves it open for that; a press just below the button, outside the flyout, closes it.
TEST_F(Flyouts, ThePressWatchLeavesAPressOnTheFlyoutsOwnButtonToTheButton) {
  auto* flyout = buildFlyout({{"x", "0"}, {"y", "0"}, {"data-source", "Flyout Tool"}});
  auto* twin = dynamic_cast<Mac::Button*>(flyout->getFlyoutButton());
  ASSERT_NE(twin, nullptr);
  const platform::Control* button = twin->getControlRef();
  ASSERT_NE(button, nullptr);
  const platform::Rect content = platform::contentRect(*window);
  const platform::Rect r = button->bounds();
  // Press points are in screen coordinates and the button's bounds are relative to the window's
  // content. If the content started at y 0 the two would agree vertically, and a missing
  // conversion could go unnoticed.
  ASSERT_GT(content.y, 0) << "the window's title bar puts its content below the screen's top";
  auto pressAt = [](int x, int y) {
    platform::UiEvent press;
    press.type = {platform::kClassMouse, platform::kMouseDown};
    press.source.where = {x, y};
    return press;
  };
  flyout->onClickAndHold(nullptr);
  ASSERT_TRUE(flyout->getVisibility());
  // The watch is called directly, so the button does not hear this press and cannot close the
  // flyout itself. The point is 2 above the button's lower edge, where a missing vertical offset
  // would soon put it outside.
  flyout->watchPress(pressAt(content.x + r.x + r.width / 2, content.y + r.y + r.height - 2));
  EXPECT_TRUE(flyout->getVisibility());
  // This point is 40 below the same edge and in the same column, so the vertical position alone
  // makes the difference.
  flyout->watchPress(pressAt(content.x + r.x + r.width / 2, content.y + r.y + r.height + 40));
  EXPECT_FALSE(flyout->getVisibility());
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
