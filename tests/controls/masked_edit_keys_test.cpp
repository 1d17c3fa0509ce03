// Keys typed into masked edit fields, through the window's focus as the event loop sends them:
// the formatter's mask, Return committing and letting the focus go, the arrows stepping a number
// and passing elsewhere, read-only fields, Tab and presses moving the focus and committing, and a
// clipped path shortened again when the field changes size.

#include <gtest/gtest.h>

#include <string>

#include "FormControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/mac/MacMaskedEdit.h"

namespace Vonti::Tessary::Framework {
namespace {

using MaskedEditKeys = FormControlsTest;

class Commits : public EventResponder {
 public:
  void onEvent(const IEvent*, const Object*) override { ++count; }
  int count = 0;
};

TEST_F(MaskedEditKeys, APercentFieldRefusesLettersAndReturnStoresTheValue) {
  DataSource<long> opacity("Opacity", 0);
  auto* field = build<Mac::MaskedEdit>("masked-edit", {{"x", "10"},
                                                       {"y", "10"},
                                                       {"width", "60"},
                                                       {"format", "percent"},
                                                       {"max", "1"},
                                                       {"data-source", "Opacity"}});
  ASSERT_NE(field, nullptr);
  Commits commits;
  field->changeEvent().registerForEvent(&commits, nullptr);
  opacity = 32768;
  EXPECT_EQ(field->getText(), L"50%");
  press(20, 15);  // the field takes the focus, and gaining it commits nothing
  ASSERT_TRUE(field->getEditText()->focused());
  EXPECT_EQ(commits.count, 0);
  EXPECT_EQ(opacity.getValue(), 32768);
  field->getEditText()->editing().selectAll();
  typeText("5x0q");
  EXPECT_EQ(field->getText(), L"50");
  EXPECT_EQ(opacity.getValue(), 32768);  // typing alone stores nothing
  field->getEditText()->editing().selectAll();
  typeText("25");
  EXPECT_EQ(type(platform::kKeyReturn, U'\r'), platform::kEventHandled);
  // (25 + 0.005) / 100 in 16.16, as the percent formatter reads a typed number.
  EXPECT_EQ(opacity.getValue(), 16387);
  EXPECT_EQ(field->getText(), L"25%");
  EXPECT_EQ(window->views().focus(), nullptr);
  EXPECT_EQ(commits.count, 1);  // the focus let go by Return commits nothing more
}

TEST_F(MaskedEditKeys, ArrowsStepANumberAndPassInTextFields) {
  DataSource<long> size("Size", 5 * 65536);
  DataSource<std::wstring> folder("Folder", L"/tmp/brushes");
  auto* number = build<Mac::MaskedEdit>("masked-edit", {{"x", "10"},
                                                        {"y", "10"},
                                                        {"width", "60"},
                                                        {"format", "float"},
                                                        {"min", "0"},
                                                        {"max", "10"},
                                                        {"step", "2"},
                                                        {"data-source", "Size"}});
  auto* path = build<Mac::MaskedEdit>(
      "masked-edit",
      {{"x", "10"}, {"y", "40"}, {"width", "160"}, {"format", "path"}, {"data-source", "Folder"}});
  ASSERT_NE(number, nullptr);
  ASSERT_NE(path, nullptr);
  struct Row {
    std::uint32_t key;
    long expected;
  };
  const Row rows[] = {{platform::kKeyArrowUp, 7 * 65536},
                      {platform::kKeyArrowUp, 9 * 65536},
                      {platform::kKeyArrowUp, 10 * 65536},  // held at the maximum
                      {platform::kKeyArrowDown, 8 * 65536}};
  press(20, 15);
  for (const Row& row : rows) {
    EXPECT_EQ(type(row.key), platform::kEventHandled);
    EXPECT_EQ(size.getValue(), row.expected);
  }
  // The path field's formatter does not step: the arrows reach the field, which has no use for
  // them, and the key goes on up the chain.
  press(20, 45);
  ASSERT_TRUE(path->getEditText()->focused());
  EXPECT_EQ(type(platform::kKeyArrowUp), platform::kEventNotHandled);
  EXPECT_EQ(folder.getValue(), L"/tmp/brushes");
  // The path mask refuses the characters a file name cannot hold.
  path->getEditText()->editing().setText("");
  typeText("a/b*c?d");
  EXPECT_EQ(path->getText(), L"abcd");
}

TEST_F(MaskedEditKeys, WithoutAFormatterEveryKeyPassesAndCommittingStoresNothing) {
  DataSource<long> value("Loose", 1234);
  auto* field = build<Mac::MaskedEdit>(
      "masked-edit",
      {{"x", "10"}, {"y", "10"}, {"format-source", "No Such Formatter"}, {"data-source", "Loose"}});
  ASSERT_NE(field, nullptr);
  press(20, 15);
  typeText("a%/9");
  EXPECT_EQ(field->getText(), L"a%/9");
  type(platform::kKeyReturn, U'\r');
  EXPECT_EQ(value.getValue(), 1234);
  EXPECT_FALSE(field->stepUp());
}

TEST_F(MaskedEditKeys, OnlyExactlyTrueMakesAFieldReadOnly) {
  struct Row {
    const char* value;
    bool locked;
  };
  const Row rows[] = {{"true", true}, {"TRUE", false}, {"yes", false}, {"", false}};
  for (const Row& row : rows) {
    auto* field = build<Mac::MaskedEdit>("masked-edit", {{"x", "10"}, {"y", "10"}, {"read-only", row.value}});
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->isReadOnly(), row.locked) << row.value;
    press(20, 15);
    field->getEditText()->editing().setText("");
    typeText("ab");
    EXPECT_EQ(field->getText(), row.locked ? L"" : L"ab") << row.value;
    owner->removeChild(field);
    delete field;
  }
}

TEST_F(MaskedEditKeys, TabAndPressesMoveTheFocusAndCommitTheFieldLeft) {
  DataSource<long> first("First", 0), second("Second", 0);
  auto* a = build<Mac::MaskedEdit>(
      "masked-edit",
      {{"x", "10"}, {"y", "10"}, {"format", "float"}, {"max", "100"}, {"data-source", "First"}});
  auto* b = build<Mac::MaskedEdit>(
      "masked-edit",
      {{"x", "10"}, {"y", "40"}, {"format", "float"}, {"max", "100"}, {"data-source", "Second"}});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(type(platform::kKeyTab, U'\t'), platform::kEventHandled);  // the first field, in creation order
  ASSERT_TRUE(a->getEditText()->focused());
  a->getEditText()->editing().setText("12");
  type(platform::kKeyTab, U'\t');
  EXPECT_TRUE(b->getEditText()->focused());
  EXPECT_EQ(first.getValue(), 12 * 65536);
  b->getEditText()->editing().setText("7");
  type(platform::kKeyTab, U'\t', platform::kShift);
  EXPECT_TRUE(a->getEditText()->focused());
  EXPECT_EQ(second.getValue(), 7 * 65536);
  a->getEditText()->editing().setText("3");
  press(250, 150);  // a press elsewhere lets the focus go
  EXPECT_EQ(window->views().focus(), nullptr);
  EXPECT_EQ(first.getValue(), 3 * 65536);
}

TEST_F(MaskedEditKeys, AClippedPathIsShortenedAgainForANewWidth) {
  DataSource<std::wstring> folder("Long Folder", L"/home/painter/Pictures/Sketches/2026/winter/studies");
  auto* field = build<Mac::MaskedEdit>("masked-edit", {{"x", "10"},
                                                       {"y", "10"},
                                                       {"width", "400"},
                                                       {"format", "path"},
                                                       {"clip-path", "true"},
                                                       {"data-source", "Long Folder"}});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getText(), folder.getValue());
  field->moveAndSize(10, 10, 120, 20);
  const std::wstring narrow = field->getText();
  EXPECT_EQ(narrow.substr(0, 3), L"...");
  EXPECT_TRUE(field->validateStringLength(narrow));
  EXPECT_EQ(narrow.substr(narrow.size() - 7), L"studies");
  // Only a new size re-represents: a move keeps the text.
  field->move(20, 10);
  EXPECT_EQ(field->getText(), narrow);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
