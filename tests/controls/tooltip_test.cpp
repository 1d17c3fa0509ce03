// Tool tips: a control's text as given or followed from a data source, and the help tag that
// shows it after the pointer rests on the control, one tip at a time.

#include <gtest/gtest.h>

#include <string>

#include "FormControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/mac/MacCheckBox.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"

namespace Vonti::Tessary::Framework {
namespace {

using Tooltips = FormControlsTest;

// An object without a window-system side.
class Bare : public Object {
 public:
  using Object::Object;
};

TEST_F(Tooltips, OnlyAControlWithATextGetsATag) {
  Bare bare(nullptr);
  bare.setTooltip(L"Grain");
  EXPECT_EQ(bare.getTooltipCtrl().getHelpText(), L"");
  EXPECT_FALSE(bare.getTooltipCtrl().isBound());

  auto* plain = build<Mac::CheckBox>("checkbox", {{"x", "0"}, {"y", "0"}});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getMark()->helpTag(), "");

  auto* tipped =
      build<Mac::CheckBox>("checkbox", {{"x", "0"}, {"y", "30"}, {"tool-tip", "Keeps the paint wet"}});
  ASSERT_NE(tipped, nullptr);
  EXPECT_EQ(tipped->getMark()->helpTag(), "Keeps the paint wet");
}

TEST_F(Tooltips, ABoundTipShowsItsTextAsWrittenUntilTheSourceTells) {
  DataSource<std::wstring> words("Tip Words", L"Wet paint");
  DataSource<long> number("Tip Number", 3);
  auto* bound =
      build<Mac::CheckBox>("checkbox", {{"x", "0"}, {"y", "0"}, {"tool-tip", "data-source:Tip Words"}});
  auto* wrongKind =
      build<Mac::CheckBox>("checkbox", {{"x", "0"}, {"y", "30"}, {"tool-tip", "data-source:Tip Number"}});
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(wrongKind, nullptr);
  EXPECT_TRUE(bound->getTooltipCtrl().isBound());
  EXPECT_EQ(bound->getMark()->helpTag(), "data-source:Tip Words");
  words = L"Dry paint";
  EXPECT_EQ(bound->getMark()->helpTag(), "Dry paint");
  number = 4;  // a source of another kind leaves the tag alone
  EXPECT_EQ(wrongKind->getMark()->helpTag(), "data-source:Tip Number");
}

TEST_F(Tooltips, ATagShowsAfterTheRestAndGoesWithAMoveAPressOrAKey) {
  auto* box =
      build<Mac::CheckBox>("checkbox", {{"x", "10"}, {"y", "10"}, {"tool-tip", "Keeps the paint wet"}});
  ASSERT_NE(box, nullptr);
  platform::HelpTags& tags = platform::HelpTags::instance();
  EXPECT_EQ(tags.delay(), 500u);
  auto move = [&](int cx, int cy) {
    tags.pointerMoved(backend, pointer(platform::EventType::MouseMoved, cx, cy));
  };
  enum Ending { kMoveOut, kPress, kKey };
  for (Ending ending : {kMoveOut, kPress, kKey}) {
    move(15, 15);
    advance(499);
    EXPECT_EQ(tags.shownTip(backend), nullptr);
    move(16, 15);  // still on the control: the wait goes on
    advance(1);
    platform::Window* tip = tags.shownTip(backend);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->layer(), platform::WindowLayer::Modal);
    EXPECT_FALSE(tip->hasTitleBar());
    EXPECT_TRUE(tip->visible());
    const platform::WindowId id = tip->id();
    if (ending == kMoveOut) move(300, 150);
    else tags.dismiss(backend);
    EXPECT_EQ(tags.shownTip(backend), nullptr);
    EXPECT_EQ(backend.screen().find(id), nullptr);
  }
  // Resting where no control has a tag shows nothing.
  move(300, 150);
  advance(1000);
  EXPECT_EQ(tags.shownTip(backend), nullptr);
}

TEST_F(Tooltips, OneTipAtATime) {
  auto* box = build<Mac::CheckBox>("checkbox", {{"x", "10"}, {"y", "10"}, {"tool-tip", "Wet"}});
  ASSERT_NE(box, nullptr);
  platform::HelpTags& tags = platform::HelpTags::instance();
  static int othersClosed = 0;
  othersClosed = 0;
  tags.setOtherTips([] { ++othersClosed; });
  tags.pointerMoved(backend, pointer(platform::EventType::MouseMoved, 15, 15));
  advance(500);
  EXPECT_EQ(othersClosed, 1);  // the palettes' tip went before the tag showed
  platform::Window* first = tags.shownTip(backend);
  ASSERT_NE(first, nullptr);
  const platform::WindowId firstId = first->id();
  platform::Window& other = backend.screen().createWindow(platform::WindowLayer::Modal, "", {0, 0, 10, 10});
  tags.showTip(backend, &other);
  EXPECT_EQ(backend.screen().find(firstId), nullptr);
  EXPECT_EQ(tags.shownTip(backend), &other);
  tags.setOtherTips(nullptr);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
