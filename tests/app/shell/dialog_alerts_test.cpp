// Alerts and the progress window shown through the platform's dialogs, seen
// through the headless dialog recorder and scripted answers.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include <map>
#include <string>

#include "app/dialogs/Alerts.h"
#include "RecordedDialogs.h"
#include "app/dialogs/Progress.h"
#include "framework/IndexString.h"
#include "base/Clock.h"
#include "platform/dialogs/Dialog.h"
#include "platform/surfaces/Png.h"
#include "TestPaths.h"

namespace {

// Length-prefixed, in the system encoding (Mac Roman: 0xD2 and 0xD3 are curly quotes).
const unsigned char* Messages(short list, short index) {
  // Static, so the returned pointers stay valid after the call; the table is filled on the first
  // call and keeps its entries from then on.
  static std::map<int, std::string> table;
  if (table.empty()) {
    // Each text gets one length byte in front: "Really go on?" is stored as the byte 13 followed
    // by its 13 characters.
    for (auto [i, text] : std::map<int, std::string>{{13, "The number is out of range."},
                                                     {251, "Cannot open \xd2^3\xd3 at all."},
                                                     {30, "Really go on?"}})
      table[i] = std::string(1, char(text.size())) + text;
  }
  // The index is checked before table[index] is used, which would otherwise add an empty entry
  // without a length byte. Unknown messages and lists other than 1 give null.
  if (list != 1 || !table.count(index)) return nullptr;
  return reinterpret_cast<const unsigned char*>(table[index].data());
}

class DialogAlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    SetIndexStringSource(Messages);
    SetProgressUi(&progressUi);
    g_abortOperationIsAllowed = true;
  }
  // Ends operations that are still open while the progress window's object is still installed. The
  // progress bar test relies on this, as it starts an operation and does not end it.
  void TearDown() override {
    while (ProgressDepth() > 0) wk_done();
    SetProgressUi(nullptr);
    SetIndexStringSource(nullptr);
    g_abortOperationIsAllowed = false;
  }
  // The recorder gives null until a dialog has been shown, so a test that is not sure of one
  // checks for null before calling this.
  const platform::DialogRecord& last() { return *host.recorder().last(); }

  // The order of these members matters: the override refers to the clock, backend and host are
  // references into dialogs, and progressUi is built on host. Destruction runs in reverse, so each
  // user goes before what it uses.
  platform::FakeClock clock;
  platform::ClockOverride useClock{clock};
  RecordedDialogs dialogs;
  platform::HeadlessBackend& backend = dialogs.backend;
  platform::DialogHost& host = dialogs.host;
  DialogProgressUi progressUi{host};
};

TEST_F(DialogAlertsTest, AStopAlertShowsTheMessageAndReturnsTheItemHit) {
  // The answer is queued first because the alert does not return until it has been answered.
  host.script().push(platform::DialogAnswer::hit(1, kGenericAlert));
  EXPECT_EQ(stop_alert(13), 1);
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_EQ(last().templateId, kGenericAlert);
  EXPECT_EQ(last().kind, platform::DialogKind::Stop);
  EXPECT_NE(last().allStaticText().find("The number is out of range."), std::string::npos);
  EXPECT_TRUE(last().closed);
}

TEST_F(DialogAlertsTest, TheFileNameGivenAsFourthTextAppearsInTheMessage) {
  // The four texts fill ^0 to ^3, so the fourth one replaces ^3 in message 251. The message's Mac
  // Roman quotes come back as three UTF-8 bytes each.
  ParamText(nullptr, nullptr, nullptr, "Jotterine.rsrc");
  stop_alert(251);
  EXPECT_NE(last().allStaticText().find("Cannot open \xe2\x80\x9cJotterine.rsrc\xe2\x80\x9d at all."),
            std::string::npos)
      << last().allStaticText();
}

TEST_F(DialogAlertsTest, CautionAndCancelAlertsUseTheirKindAndTemplate) {
  caution_alert(30);
  EXPECT_EQ(last().kind, platform::DialogKind::Caution);
  EXPECT_EQ(last().templateId, kGenericAlert);
  host.script().push(platform::DialogAnswer::hit(2, kGenericCancelAlert));
  EXPECT_EQ(stop_cancel_alert(30), 2);
  EXPECT_EQ(last().templateId, kGenericCancelAlert);
  EXPECT_EQ(last().itemHit, 2);
}

TEST_F(DialogAlertsTest, EscapeAndReturnPressTheAlertsButtons) {
  using testevents::Key;
  // The key has to be in the queue before the call, since the alert runs its own event loop until
  // it ends.
  backend.inject(Key(platform::kKeyEscape));
  EXPECT_EQ(stop_cancel_alert(30), 2);
  // Zero shows that the injected key ended the alert, and not an answer supplied by the host.
  EXPECT_EQ(last().automaticAnswers, 0);
  backend.inject(Key(platform::kKeyReturn));
  EXPECT_EQ(stop_cancel_alert(30), 1);
  EXPECT_EQ(last().automaticAnswers, 0);
  // The message box has OK alone: Escape answers it with OK.
  backend.inject(Key(platform::kKeyEscape));
  EXPECT_EQ(stop_alert(13), 1);
  EXPECT_EQ(last().automaticAnswers, 0);
}

// A quit request (a signal's Quit event, or Control-Q) ends an alert as its
// cancel item, or its only one, and stays queued for the quit check.
TEST_F(DialogAlertsTest, AQuitRequestEndsTheAlertAndStaysQueued) {
  platform::Event quit;
  quit.type = platform::EventType::Quit;
  platform::Event controlQ;
  controlQ.type = platform::EventType::KeyDown;
  controlQ.keyCode = 'q';
  controlQ.character = U'q';
  controlQ.modifiers = platform::kControl;
  struct Case {
    platform::Event request;
    // The alert functions share one signature, so each case can name the one to call. Item 2 is
    // expected where there is a cancel button, item 1 where there is only OK.
    short (*alert)(short);
    short index;
    short item;
  } const cases[] = {
      {quit, stop_cancel_alert, 30, 2},
      {quit, stop_alert, 13, 1},
      {controlQ, stop_cancel_alert, 30, 2},
      {controlQ, caution_alert, 13, 1},
  };
  for (const Case& c : cases) {
    backend.inject(c.request);
    EXPECT_EQ(c.alert(c.index), c.item);
    EXPECT_EQ(last().itemHit, c.item);
    EXPECT_EQ(last().automaticAnswers, 0);
    // Taking the event removes it from the queue. Its type is Quit in the Control-Q cases too, so
    // the key press has been turned into a quit request.
    const auto left = backend.events().take(platform::kEveryEvent);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->type, platform::EventType::Quit);
    // Exactly one event may be left; this also means that the next case starts with an empty
    // queue.
    EXPECT_FALSE(backend.events().take(platform::kEveryEvent));
  }
}

// The progress window's bar is its picture, progress.png, shown pixel for
// pixel in item 2; the marker (item 3) runs under it.
TEST_F(DialogAlertsTest, TheProgressBarIsDrawnFromItsPicture) {
  std::string error;
  const platform::Surface picture =
      platform::readPng(SourceDir() + "/resources/app/pictures/progress.png", error);
  ASSERT_FALSE(picture.empty()) << error;
  ASSERT_EQ(picture.width(), 211);
  ASSERT_EQ(picture.height(), 14);

  // The window is up straight after this call, without the clock moving, whereas one begun with
  // wk_start appears only after a delay.
  wk_start_heap("Blending", false);
  ASSERT_TRUE(ProgressWindowShown());
  EXPECT_FALSE(wk_fraction(0.5f, true));
  // A second dialog is loaded from the same template, because the test needs direct access to its
  // items and surface. It stays hidden until the item's size has been compared.
  std::unique_ptr<platform::Dialog> dialog = platform::Dialog::load(host, DialogProgressUi::kProgressDialog,
                                                                    error, platform::Dialog::Showing::Hidden);
  ASSERT_TRUE(dialog) << error;
  ASSERT_EQ(dialog->itemType(2), platform::DialogItemType::Picture);
  const platform::Rect item = dialog->itemRect(2);
  EXPECT_EQ(item.width, picture.width());
  EXPECT_EQ(item.height, picture.height());
  dialog->show();
  // The surface begins at the window's frame, while item positions count from the content. With
  // the frame at 100, the content at 104 and the item at 10, picture column 0 lies in surface
  // column 4 + 10 = 14.
  const platform::Rect content = dialog->contentBounds(), frame = dialog->windowBounds();
  const platform::Surface& shown = dialog->window().surface();
  // Differences are summed, so a wrong picture gives one failure with a count and not up to 211 *
  // 14 = 2954 of them.
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      differing += shown.pixel(content.x - frame.x + item.x + x, content.y - frame.y + item.y + y) !=
                   picture.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(DialogAlertsTest, AMissingStopTemplateBeeps) {
  // The number of records is taken beforehand to show that no dialog was opened; the call still
  // returns 1, as if OK had been pressed.
  const std::size_t shown = host.recorder().records().size();
  EXPECT_EQ(stop_alrt(1999), 1);
  EXPECT_EQ(host.beepCount(), 1);
  EXPECT_EQ(host.recorder().records().size(), shown);
}

TEST_F(DialogAlertsTest, TheProgressWindowShowsItsTitleAfterTheDelayAndEscapeCancels) {
  wk_start("Applying Blur");
  // The fake clock has not moved since the start, so progress is reported without a window.
  // Advancing it by 2000 passes the delay, and the next report opens the window.
  EXPECT_FALSE(wk_fraction(0.2f, true));
  EXPECT_EQ(host.recorder().last(), nullptr);
  clock.advance(2000);
  EXPECT_FALSE(wk_fraction(0.4f, true));
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_EQ(last().templateId, DialogProgressUi::kProgressDialog);
  EXPECT_EQ(last().staticText(1), "Applying Blur");

  // The key is noticed by the next progress report, which returns true to tell the operation to
  // stop.
  backend.inject(testevents::Key(platform::kKeyEscape));
  EXPECT_TRUE(wk_fraction(0.5f, true));
  EXPECT_TRUE(g_lastOperationWasAborted);
  wk_done();
  EXPECT_TRUE(last().closed);
  EXPECT_TRUE(test_abort()) << "the cancel stays until the next operation starts";

  // The next progress start clears it (else a later test's script playback would read it as
  // the user stopping).
  wk_start("Next");
  EXPECT_FALSE(test_abort());
  wk_done();
}

}  // namespace
