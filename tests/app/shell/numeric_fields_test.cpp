// Numeric fields of dialogs: reading with validation and its alerts, writing
// in a unit, unit conversions, arrow-key stepping and the standard key filter.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include <sstream>
#include <string>
#include <vector>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/NumericFields.h"
#include "framework/IndexString.h"

namespace {

// Entry n of list 1 reads as the number n, so an alert shows which message it was.
const unsigned char* NumberStrings(short list, short index) {
  // The string is static because the caller gets a pointer into it; the text lasts until the next
  // call overwrites it.
  static std::string text;
  if (list != 1) return nullptr;
  text = std::to_string(index);
  // The length byte goes in front once the digits are known: entry 87 becomes the bytes 2, '8',
  // '7'.
  text.insert(text.begin(), char(text.size()));
  return reinterpret_cast<const unsigned char*>(text.data());
}

struct AlertLog : AlertPresenter {
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short, const AlertTexts& texts) override {
    // Turns the first alert text back into its message number. std::stoi throws on text without a
    // number, so alerts raised in these tests must take that text from list 1.
    messages.push_back(std::stoi(texts[0]));
    return 1;
  }
  void beep() override {}
  std::vector<int> messages;
};

// Stands in for a dialog's text field and remembers whether its text was selected, which the
// arrow-key tests check.
struct Field : EditTextItem {
  explicit Field(std::string t = "") : value(std::move(t)) {}
  std::string text() const override { return value; }
  void setText(const std::string& t) override { value = t; }
  void selectAll() override { selected = true; }
  std::string value;
  bool selected = false;
};

class NumericFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetIndexStringSource(NumberStrings);
    SetAlertPresenter(&alerts);
    SetDecimalSeparator('.');
  }
  // The alert presenter is a member of the fixture and dies with it, so the global pointer to it
  // is cleared here first.
  void TearDown() override {
    SetIndexStringSource(nullptr);
    SetAlertPresenter(nullptr);
    SetDecimalSeparator(0);
  }
  AlertLog alerts;
};

TEST_F(NumericFieldsTest, RealNumbersAreCheckedCharacterByCharacterAndAgainstTheRange) {
  // A minimum above the maximum, as in 1 and 0, means no range: 150 is then accepted, and bad text
  // fails silently. With a range, message 87 reports a character that does not belong in a number
  // and message 13 a value outside the limits. Empty or blank text reads as 0.
  struct Case {
    const char* text;
    char separator;
    double min, max;
    bool ok;
    double value;
    std::vector<int> alerts;
  } cases[] = {
      {"  1,5", ',', 0, 10, true, 1.5, {}},
      {"1.5", ',', 0, 10, true, 1.5, {}},  // a point is always accepted
      {"1.5kg", '.', 0, 10, false, -1, {87}},
      {"1.5kg", '.', 1, 0, false, -1, {}},  // no range: no alert
      {"150", '.', 0, 100, false, -1, {13}},
      {"150", '.', 1, 0, true, 150, {}},
      {"", '.', 0, 10, true, 0, {}},
      {"   ", '.', 0, 10, true, 0, {}},
      {"2.5e2", '.', 0, 1000, true, 250, {}},
      {"+7", '.', 0, 10, true, 7, {}},
      {".5", '.', 0, 10, true, 0.5, {}},
      {"e", '.', 0, 10, true, 0, {}},  // no number to read: 0
      {"-3", '.', 0, 10, false, -1, {13}},
      {"1e999", '.', 0, 100, false, -1, {13}},  // too large for a double: not 0
      {"-1e999", '.', -100, 100, false, -1, {13}},
  };
  for (const Case& c : cases) {
    SetDecimalSeparator(c.separator);
    alerts.messages.clear();
    // Starts at -1 so that the failing rows, which expect -1, prove that the caller's variable is
    // left untouched.
    double value = -1;
    EXPECT_EQ(GetDoubleIText(Field(c.text), &value, c.min, c.max, true), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_EQ(alerts.messages, c.alerts) << c.text;
  }
  alerts.messages.clear();
  double value = -1;
  EXPECT_FALSE(GetDoubleIText(Field("150"), &value, 0, 100, false));  // alerts off
  EXPECT_FALSE(GetDoubleIText(Field("1x"), &value, 0, 100, false));
  EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(NumericFieldsTest, WholeNumbersAreRangeTestedBeforeTheyAreNarrowed) {
  // Unlike the real-number reader, this one refuses empty text, with message 12. Spaces are
  // dropped even between digits, so " 4 2 " reads as 42, but a minus is accepted only in front. A
  // number too large for the type fails with message 13 even when no range is given.
  struct Case {
    const char* text;
    long min, max;
    bool ok;
    long value;
    std::vector<int> alerts;
  } cases[] = {
      {"-12", -100, 100, true, -12, {}},
      {" 4 2 ", 0, 100, true, 42, {}},
      {"1-2", 0, 100, false, -1, {12}},
      {"", 0, 100, false, -1, {12}},
      {"-", 0, 100, false, -1, {12}},
      {"abc", 1, 0, false, -1, {}},  // no range: invalid text shows nothing
      {"500", 0, 100, false, -1, {13}},
      {"500", 1, 0, true, 500, {}},
      {"99999999999999999999999", 1, 0, false, -1, {13}},  // does not fit at all
  };
  for (const Case& c : cases) {
    alerts.messages.clear();
    long value = -1;
    EXPECT_EQ(GetLongIText(Field(c.text), &value, c.min, c.max), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(alerts.messages, c.alerts) << c.text;
  }
}

TEST_F(NumericFieldsTest, AShortFieldTestsTheWholeTypedValue) {
  // Survives both failed reads of 70000, which is 65536 + 4464, so neither a truncated nor a
  // clamped number was stored.
  short value = -1;
  // 70000 keeps 4464 in its low 16 bits; it must not pass as 4464.
  EXPECT_FALSE(GetShortIText(Field("70000"), &value, 0, 5000));
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(GetShortIText(Field("70000"), &value, 1, 0));  // no range, but no short either
  EXPECT_EQ(alerts.messages, (std::vector<int>{13, 13}));
  EXPECT_TRUE(GetShortIText(Field("4464"), &value, 0, 5000));
  EXPECT_EQ(value, 4464);
  // The lowest short is still accepted, so the check against the type's own limits includes its
  // end.
  EXPECT_TRUE(GetShortIText(Field("-32768"), &value, 1, 0));
  EXPECT_EQ(value, -32768);
}

TEST_F(NumericFieldsTest, FloatFieldsKeepTheirValueWhenInvalid) {
  // A value other than 0, so a reader that cleared the variable on failure would be noticed.
  float value = 2.0f;
  EXPECT_FALSE(GetFloatIText(Field("x"), &value, 0, 10, false));
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_TRUE(GetFloatIText(Field("0.1"), &value, 0, 10, false));
  EXPECT_FLOAT_EQ(value, 0.1f);
}

TEST_F(NumericFieldsTest, QuickReadingChecksNothing) {
  SetDecimalSeparator(',');
  // This reader has no success flag: text it cannot read gives 0, and reading stops at the first
  // character that does not belong, so "12abc" gives 12.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{".5", 0.0}, {"-.5", -0.5}, {"  3,25", 3.25}, {"x1", 0.0}, {"", 0.0}, {"12abc", 12.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(QGetDoubleIText(Field(c.text)), c.value) << c.text;
}

TEST_F(NumericFieldsTest, ValuesAreWrittenForTheirUnit) {
  // Whole pixels are rounded, so 2.6 is written as "3". The other units keep at least one decimal,
  // as in "3.0", and at most three, so 1234.5678 becomes "1234.568".
  struct Case {
    double value;
    short unit;
    char separator;
    const char* text;
  } cases[] = {
      {2.25, kUnitInches, ',', "2,25"},     {3.0, kUnitInches, '.', "3.0"},
      {2.6, kUnitWholePixels, '.', "3"},    {12.5, kUnitPixels, '.', "12.5"},
      {-0.125, kUnitPoints, '.', "-0.125"}, {1234.5678, kUnitPercent, '.', "1234.568"},
  };
  for (const Case& c : cases) {
    SetDecimalSeparator(c.separator);
    Field f;
    PutDoubleUText(f, c.value, c.unit);
    EXPECT_EQ(f.value, c.text);
  }
}

TEST(UnitConversion, EveryUnitAndBack) {
  // Percent uses the base and not the resolution: 50 of 200 pixels is 25. The physical units go
  // through inches, so 300 pixels at 300 per inch are one inch, or 2.54 cm, 72.27 points or 6.0225
  // picas; a column is two inches here. The unknown unit 99 leaves the number in pixels.
  struct Case {
    double pixels;
    short unit;
    double resolution, base;
    double units;
  } cases[] = {
      {300, kUnitCentimeters, 300, 0, 2.54},
      {50, kUnitPercent, 300, 200, 25},
      {150, kUnitInches, 300, 0, 0.5},
      {300, kUnitPoints, 300, 0, 72.27},
      {300, kUnitPicas, 300, 0, 6.0225},
      {600, kUnitColumns, 300, 0, 1},
      {42, kUnitPixels, 300, 0, 42},
      {42, kUnitWholePixels, 300, 0, 42},
      {42, 99, 300, 0, 42},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(pixels2units(c.pixels, c.unit, c.resolution, c.base), c.units, 1e-12) << c.unit;
    EXPECT_NEAR(units2pixels(c.units, c.unit, c.resolution, c.base), c.pixels, 1e-9) << c.unit;
  }
}

// Has buttons 1 and 2 and one text field, item 5; other items give no field. Clearing cancelActive
// turns button 2 off.
struct TestDialog : DialogItemsView {
  bool isActiveButton(short item) const override { return item == 1 || (item == 2 && cancelActive); }
  EditTextItem* editText(short item) override { return item == 5 ? &field : nullptr; }
  Field field;
  bool cancelActive = true;
};

using testevents::Key;

TEST_F(NumericFieldsTest, ArrowKeysStepWholeNumbersWithinTheRange) {
  TestDialog dialog;
  EditControlHelper helper(&dialog);
  // The L suffixes pick the whole-number form of TrapUpDownArrow; the next test passes doubles to
  // get the real-number form. The arguments are minimum, maximum and step.
  helper.TrapUpDownArrow(5, 1L, 10L, 1L);
  dialog.field.value = "10";
  // At the maximum the key still counts as handled and the text is selected, but the number stays
  // at 10 instead of going to 11.
  EXPECT_TRUE(helper.HandleEvent(5, Key(platform::kKeyArrowUp)));
  EXPECT_EQ(dialog.field.value, "10");
  EXPECT_TRUE(dialog.field.selected);
  EXPECT_TRUE(helper.HandleEvent(5, Key(platform::kKeyArrowDown)));
  EXPECT_EQ(dialog.field.value, "9");
  EXPECT_FALSE(helper.HandleEvent(5, Key('a')));
  EXPECT_FALSE(helper.HandleEvent(4, Key(platform::kKeyArrowDown)));  // no record
  dialog.field.value = "20";                                          // out of range: left alone
  EXPECT_FALSE(helper.HandleEvent(5, Key(platform::kKeyArrowDown)));
  EXPECT_EQ(dialog.field.value, "20");
}

TEST_F(NumericFieldsTest, ArrowKeysStepRealNumbersInPixelsShownInTheUnit) {
  TestDialog dialog;
  EditControlHelper helper(&dialog);
  // The helper is given the addresses of unit and resolution, so both variables must outlive its
  // use of them.
  short unit = kUnitCentimeters;
  double resolution = 254;  // 100 pixels to the centimetre
  helper.TrapUpDownArrow(5, 0.0, 1000.0, 10.0, &unit, &resolution);
  // 1.0 cm is 100 pixels, and a step of 10 makes 110, shown as 1.1. From 9.95 the step would reach
  // 1005 pixels, so it is held at 1000.
  dialog.field.value = "1.0";
  EXPECT_TRUE(helper.HandleEvent(5, Key(platform::kKeyArrowUp)));
  EXPECT_EQ(dialog.field.value, "1.1");
  dialog.field.value = "9.95";
  EXPECT_TRUE(helper.HandleEvent(5, Key(platform::kKeyArrowUp)));
  EXPECT_EQ(dialog.field.value, "10.0");  // the maximum, 1000 pixels

  // Changing the variable is enough, because the helper reads the unit through its pointer when a
  // key arrives; the item is not registered again.
  unit = kUnitPercent;  // steps in percent
  dialog.field.value = "50";
  EXPECT_TRUE(helper.HandleEvent(5, Key(platform::kKeyArrowDown)));
  EXPECT_EQ(dialog.field.value, "40.0");
}

TEST_F(NumericFieldsTest, HelperRecordsNeedADialog) {
  // Built without a dialog, the helper refuses to add records and throws a string literal, hence
  // the const char* expected here. Init supplies the dialog, after which adding works.
  EditControlHelper helper;
  EXPECT_THROW(helper.TrapUpDownArrow(5, 1L, 10L, 1L), const char*);
  TestDialog dialog;
  helper.Init(&dialog);
  // AddNewItem returns a record without a kind, and an arrow key on it throws until the caller
  // fills in the kind, limit and step.
  EditControlHelper::S_EditControl* record = helper.AddNewItem(5, nullptr, nullptr);
  dialog.field.value = "5";
  EXPECT_THROW(helper.HandleEvent(5, Key(platform::kKeyArrowUp)), const char*);  // no kind yet
  record->kind = EditControlHelper::kInteger;
  record->lmax = 10;
  record->lstep = 1;
  // A nonzero suspend makes the helper pass the key on as unhandled without removing the record;
  // setting it back to 0 resumes stepping.
  record->suspend = 1;
  EXPECT_FALSE(helper.HandleEvent(5, Key(platform::kKeyArrowUp)));
  record->suspend = 0;
  EXPECT_TRUE(helper.HandleEvent(5, Key(platform::kKeyArrowUp)));
  EXPECT_EQ(dialog.field.value, "6");
}

TEST(ModalEventFilter, ReturnEnterAndEscapePressActiveButtons) {
  // Control stops Enter from pressing button 1 but does not stop Return. Escape presses button 2
  // only while that button is active.
  TestDialog dialog;
  struct Case {
    platform::Event event;
    bool cancelActive;
    short item;
  } cases[] = {
      {Key(platform::kKeyReturn), true, 1},
      {Key(platform::kKeyEnter), true, 1},
      {Key(platform::kKeyEnter, platform::kControl), true, 0},
      {Key(platform::kKeyReturn, platform::kControl), true, 1},
      {Key(platform::kKeyEscape), true, 2},
      {Key(platform::kKeyEscape), false, 0},
      {Key('x'), true, 0},
  };
  for (const Case& c : cases) {
    dialog.cancelActive = c.cancelActive;
    // Starts at 0 so that the rows expecting no button also prove that the filter wrote no item
    // number.
    short item = 0;
    EXPECT_EQ(modal_event_filter(c.event, dialog, &item), c.item != 0);
    EXPECT_EQ(item, c.item);
  }
}

TEST(DialogPlacement, CentredAcrossAndPlacedDown) {
  // The monitor starts at x 100, so the centred left edge is 100 + (1440 - 400) / 2 = 620. The
  // last argument is the percentage of the free height left above the dialog: 25% of 900 - 300 is
  // 150.
  const platform::Rect monitor{100, 0, 1440, 900};
  EXPECT_EQ(DialogPositionOnMonitor(monitor, 400, 300, 25), (platform::Point{620, 150}));
  EXPECT_EQ(DialogPositionOnMonitor(monitor, 400, 300, 50), (platform::Point{620, 300}));
  EXPECT_EQ(ClampDialogPosition({-20, 5}, 400, 300, 22, monitor), (platform::Point{0, 22}));
  // The far limits keep the whole dialog on the monitor: 100 + 1440 - 400 = 1140 across and 900 -
  // 300 = 600 down. The 22 in the call above is the least distance from the top.
  EXPECT_EQ(ClampDialogPosition({1300, 800}, 400, 300, 22, monitor), (platform::Point{1140, 600}));
  // The right edges meet at 410, so x is 410 - 80 = 330, and the height is centred: 10 + (30 - 20)
  // / 2 = 15. An item taller than the area, as in the next check, comes back unchanged.
  EXPECT_EQ(RightAlignInArea({0, 0, 80, 20}, {10, 10, 400, 30}), (platform::Rect{330, 15, 80, 20}));
  EXPECT_EQ(RightAlignInArea({0, 0, 80, 40}, {10, 10, 400, 30}), (platform::Rect{0, 0, 80, 40}));
}

TEST(Punctuation, ForcedAndUserDecimalPoints) {
  std::wostringstream out;
  // The locale must be set before the number is written, since the stream asks it for the decimal
  // point while formatting.
  out.imbue(CLocaleHelper::getLocale(L','));
  out << 1.5;
  EXPECT_EQ(out.str(), L"1,5");
}

}  // namespace
