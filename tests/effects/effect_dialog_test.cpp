// The effects' modal loop over a dialog with number fields, answered headless: a text that is no
// number or lies outside its range shows its alert and keeps the dialog open; OK with good
// numbers writes them, Cancel and Escape write nothing.
#include <gtest/gtest.h>

#include <memory>

#include "app/effects/EffectDialog.h"
#include "effects/core/EffectsHooks.h"
#include "headless_dialogs.h"
#include "resources/ResourceIds.h"

namespace {

class EffectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialogs.ready()); }
  // Stop alerts showing message `index` of the alert texts.
  int Alerts(short index) {
    const std::string message = EntryText(1, index);
    int n = 0;
    for (const auto& r : host.recorder().records())
      n += r.kind == platform::DialogKind::Stop && r.allStaticText().find(message) != std::string::npos;
    return n;
  }
  effecttest::HeadlessDialogs dialogs;
  platform::DialogHost& host = dialogs.host;
};

// Any dialog with edit texts serves: the selection rectangle's fields 3 and 4.
constexpr std::int16_t kDialog = resources::kDlogSelectionRectangle;

TEST_F(EffectDialogTest, ABadNumberKeepsTheDialogOpenAndGoodOnesAreWritten) {
  struct Case {
    const char* name;
    const char* typed;  // into field 3
    int alerts87, alerts13;
  } const cases[] = {
      {"not a number", "twelve", 1, 0},
      {"out of range", "250", 0, 1},
      {"good", "12.5", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.recorder().clear();
    host.script().clear();
    std::unique_ptr<platform::Dialog> d(effect_dialog_kit().load_dialog(kDialog));
    ASSERT_NE(d, nullptr);
    const bool bad = c.alerts87 + c.alerts13 > 0;
    // OK; after a refused number the dialog is still there to take Cancel.
    host.script().push(platform::DialogAnswer::hit(1, kDialog).thenHit(2).type(3, c.typed).type(4, "3"));
    if (bad) host.script().push(platform::DialogAnswer::hit(1));  // the alert's OK
    double a = -1, b = -1;
    const effects::NumberField fields[] = {{3, 0, 100, &a}, {4, 0, 10, &b}};
    EXPECT_EQ(effects::run_effect_dialog(*d, fields), !bad);
    EXPECT_EQ(a, bad ? -1.0 : 12.5);
    EXPECT_EQ(b, bad ? -1.0 : 3.0) << "no field is written while one is refused";
    EXPECT_EQ(Alerts(87), c.alerts87);
    EXPECT_EQ(Alerts(13), c.alerts13);
  }
}

TEST_F(EffectDialogTest, CancelWritesNothing) {
  std::unique_ptr<platform::Dialog> d(effect_dialog_kit().load_dialog(kDialog));
  ASSERT_NE(d, nullptr);
  host.script().push(platform::DialogAnswer::hit(2, kDialog).type(3, "7"));
  double a = -1;
  const effects::NumberField fields[] = {{3, 0, 100, &a}};
  int others = 0;
  EXPECT_FALSE(effects::run_effect_dialog(*d, fields, [&](int) { ++others; }));
  EXPECT_EQ(a, -1);
  EXPECT_EQ(others, 0);
}

}  // namespace
