/*
 * Drives whole dialogs as a user or a script would and checks hits, text, focus, records and
 * pixels. Input is queued first through the fixture's mouse, click, key and type helpers; then
 * modal or poll takes it from the queue, while handleEvent is given single events directly. Once
 * the queue is empty, modal answers by itself from the host's script or with the default item,
 * unless the test has switched that off. The host, its script and its recorder are shared by the
 * dialogs of a test, and text parameters are global to the program.
 */
#include "DialogTestSupport.h"
#include "platform/windows/ScreenMetrics.h"

#include "platform/dialogs/Alert.h"
#include "platform/dialogs/DialogArt.h"
#include "base/ParamText.h"
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Text.h"

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform::testing {
namespace {

// --- Text parameters -----------------------------------------------------------

TEST(ParamText, SubstitutesMarkersOnce) {
  struct Case {
    const char* text;
    const char* expected;
  };
  setParamText("Brushes", "two", "", "notes.txt");
  // In "^^1" the first caret is not followed by a digit and stays, then ^1 becomes "two". Only ^0
  // to ^3 are markers, and an empty parameter simply vanishes from the text.
  const Case cases[] = {
      {"^0", "Brushes"},
      {"Load ^0 (^1)", "Load Brushes (two)"},
      {"^2empty", "empty"},
      {"^4 and ^9 stay", "^4 and ^9 stay"},
      {"caret at end ^", "caret at end ^"},
      {"^^1", "^two"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(substituteParamText(c.text), c.expected) << c.text;
}

TEST(ParamText, ParameterMayNameAnotherButNeverLoops) {
  // "^0" gives "Cannot open ^3.", and ^3 in turn gives "a^0b". Substitution stops there, so two
  // parameters naming each other cannot run on forever.
  setParamText("Cannot open ^3.", "^1", "", "a^0b");
  // ^0 names ^3, whose own marker is left as it stands.
  EXPECT_EQ(substituteParamText("^0"), "Cannot open a^0b.");
  // A parameter that names itself comes out as its own marker.
  EXPECT_EQ(substituteParamText("^1"), "^1");
  setParamText(2, "two");
  EXPECT_EQ(paramText(2), "two");
  // Parameters run from 0 to 3. Setting another index does nothing, and reading it gives an empty
  // string.
  setParamText(7, "ignored");
  EXPECT_EQ(paramText(7), "");
  // The parameters are global, so they are emptied for the tests that follow in the same run.
  setParamText("", "", "", "");
}

// --- Keyboard equivalents --------------------------------------------------------

TEST_F(DialogFixture, KeyboardEquivalentsHitTheDefaultAndCancelButtons) {
  struct Case {
    const char* name;
    Event event;
    bool hits;
    int item;
  };
  // Keypad Enter is sent without a character, so it has to be known by its key code. A period
  // cancels only with Command or Control held; alone it is text for the focused field.
  const Case cases[] = {
      {"Return", keyEvent(kKeyReturn, U'\r'), true, kOk},
      {"keypad Enter", keyEvent(kKeyEnter, 0), true, kOk},
      {"Escape", keyEvent(kKeyEscape, 27), true, kCancel},
      {"Command-period", keyEvent('.', U'.', kCommand), true, kCancel},
      {"Control-period", keyEvent('.', U'.', kControl), true, kCancel},
      {"a plain period types", keyEvent('.', U'.'), false, 0},
      {"a letter types", keyEvent('x', U'x'), false, 0},
  };
  // A new dialog for each case keeps typed text from carrying over. The item starts at -1, so the
  // expected 0 shows that handleEvent writes it even when nothing is hit.
  for (const Case& c : cases) {
    auto d = open();
    int item = -1;
    EXPECT_EQ(d->handleEvent(c.event, item), c.hits) << c.name;
    EXPECT_EQ(item, c.item) << c.name;
  }
}

TEST_F(DialogFixture, KeyboardEquivalentNeedsAnEnabledVisibleButton) {
  auto d = open();
  int item = -1;
  d->setItemEnabled(kOk, false);
  EXPECT_FALSE(d->handleEvent(keyEvent(kKeyReturn, U'\r'), item));
  d->setItemHidden(kCancel, true);
  EXPECT_FALSE(d->handleEvent(keyEvent(kKeyEscape, 27), item));
  // The check box is enabled and visible, yet Return must not press it: keyboard equivalents work
  // on buttons alone.
  d->setDefaultItem(kCheck);  // not a button
  EXPECT_FALSE(d->handleEvent(keyEvent(kKeyReturn, U'\r'), item));
  // Cancel is shown again after the cancel item is cleared, so the missing cancel item is the only
  // thing left that can stop Escape.
  d->setCancelItem(0);
  d->setItemHidden(kCancel, false);
  EXPECT_FALSE(d->handleEvent(keyEvent(kKeyEscape, 27), item));
}

// --- Clicks ------------------------------------------------------------------------

TEST_F(DialogFixture, ClickCountsOnlyWhenReleasedInside) {
  // OK is also the default item. With automatic answers on, modal could return kOk even if the
  // click on it had been lost.
  host_.setAnswersAutomatically(false);
  auto d = open();
  // Pressed on Cancel, released outside it: no hit. Then a full click on OK.
  mouse(EventType::MouseDown, at(*d, kCancel));
  // The offsets count from the item's own corner, so -20 lies left of the button.
  mouse(EventType::MouseMoved, at(*d, kCancel, -20, 5));
  mouse(EventType::MouseUp, at(*d, kCancel, -20, 5));
  click(at(*d, kOk));
  EXPECT_EQ(d->modal(), kOk);
  // Nothing is left over from the abandoned press; its move and release were used up with it.
  EXPECT_TRUE(backend_.events().empty());
}

TEST_F(DialogFixture, ClickThatLeavesAndComesBackStillCounts) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  mouse(EventType::MouseDown, at(*d, kCancel));
  mouse(EventType::MouseMoved, at(*d, kCancel, -30, 0));
  // Only the place of the release decides. The pointer is 30 pixels outside in between and back at
  // (3, 3) before the button goes up.
  mouse(EventType::MouseMoved, at(*d, kCancel, 3, 3));
  mouse(EventType::MouseUp, at(*d, kCancel, 3, 3));
  EXPECT_EQ(d->modal(), kCancel);
}

TEST_F(DialogFixture, CheckBoxesToggleAndRadioButtonsExcludeTheirGroup) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  // A hit on a check box ends the modal call but not the dialog, so the same dialog can be run
  // again for each click.
  click(at(*d, kCheck));
  EXPECT_EQ(d->modal(), kCheck);
  EXPECT_EQ(d->itemValue(kCheck), 1);
  click(at(*d, kCheck));
  EXPECT_EQ(d->modal(), kCheck);
  EXPECT_EQ(d->itemValue(kCheck), 0);

  // Choosing B has to switch A off as well, without a click on A.
  click(at(*d, kRadioB));
  EXPECT_EQ(d->modal(), kRadioB);
  EXPECT_EQ(d->itemValue(kRadioA), 0);
  EXPECT_EQ(d->itemValue(kRadioB), 1);
  click(at(*d, kRadioB));  // clicking the chosen one keeps it on
  EXPECT_EQ(d->modal(), kRadioB);
  EXPECT_EQ(d->itemValue(kRadioB), 1);
}

TEST_F(DialogFixture, DisabledItemsAndClicksOutsideHitNothing) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  // Beeps are compared with the count before the clicks, so earlier ones do not matter.
  const int beeps = host_.beepCount();
  click(at(*d, kLater));                 // a disabled button
  click(at(*d, kLabel));                 // static text reports nothing
  click({d->windowBounds().x - 10, 5});  // outside the dialog: a beep
  click(at(*d, kUser));                  // an enabled user item reports its hit
  // One call takes all four clicks. The first three are used up without ending it, and only the
  // click outside the dialog beeps; the disabled button and the label stay silent.
  EXPECT_EQ(d->modal(), kUser);
  EXPECT_EQ(host_.beepCount(), beeps + 1);
}

// With a handler installed, what a dialog does not take goes there instead of
// beeping: clicks elsewhere, other windows' updates, pointer moves, activations.
TEST_F(DialogFixture, EventsThatAreNotTheDialogsGoToTheHostsHandler) {
  host_.setAnswersAutomatically(false);
  std::vector<EventType> handed;
  host_.setForeignEventHandler([&](Dialog&, Event& e) { handed.push_back(e.type); });
  // The window covers 400 to 500 across and 300 to 400 down, so the later pointer move to (450,
  // 350) falls on it.
  Window& other = backend_.screen().createWindow(WindowLayer::Document, "other", {400, 300, 100, 100});
  auto d = open();
  const int beeps = host_.beepCount();
  click({d->windowBounds().x - 10, 5});
  Event update;
  update.type = EventType::Update;
  update.window = other.id();
  backend_.inject(update);
  mouse(EventType::MouseMoved, {450, 350});
  backend_.inject(testevents::Activation(false));
  click(at(*d, kOk));
  EXPECT_EQ(d->modal(), kOk);
  // The click outside shows up as its press alone, without the release. The click on OK is missing
  // because the dialog took it.
  EXPECT_EQ(handed, (std::vector<EventType>{EventType::MouseDown, EventType::Update, EventType::MouseMoved,
                                            EventType::Activate}));
  EXPECT_EQ(host_.beepCount(), beeps);  // the handler decides
}

TEST_F(DialogFixture, ModalLoopWithoutInputOrAnswersFailsInsteadOfHanging) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  // With an empty queue and no automatic answers nothing could ever end the loop, so modal throws
  // instead of waiting.
  EXPECT_THROW(d->modal(), std::runtime_error);
}

TEST_F(DialogFixture, FilterSeesEventsFirst) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  key(kKeyArrowUp, 0);
  key(kKeyReturn, U'\r');
  int seen = 0;
  // Returning true ends the modal call with the item the filter wrote, here even a disabled
  // button. Returning false lets the dialog handle the event as usual.
  auto filter = [&](Dialog&, Event& e, int& item) {
    ++seen;
    if (e.keyCode == kKeyArrowUp) {
      item = kLater;  // the filter decides what the key means
      return true;
    }
    return false;
  };
  EXPECT_EQ(d->modal(filter), kLater);
  EXPECT_EQ(d->modal(filter), kOk);
  // Two events, two calls: the filter sees an event once, and the second modal call goes on with
  // what the first left in the queue.
  EXPECT_EQ(seen, 2);
}

// --- Typing -----------------------------------------------------------------------

TEST_F(DialogFixture, TypingReplacesTheSelectionAndEditsAtTheCaret) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  ASSERT_EQ(d->focusedItem(), kFirstField);
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{0}, std::size_t{2}));
  // The field opens with "12" selected, so typing gives "340". Backspace leaves "34", the arrow
  // puts the caret between the digits, and 5 makes it "354".
  type(U"340");
  key(kKeyBackspace, 8);
  key(kKeyArrowLeft, 0);
  type(U"5");
  key(kKeyTab, U'\t');
  // Backspace removes the whole two-byte last letter. The arrow then steps before the j and Delete
  // takes it away, which leaves the first two letters, three bytes.
  type(U"d\u00e9j\u00e0");  // two-byte characters
  key(kKeyBackspace, 8);
  key(kKeyArrowLeft, 0);
  key(kKeyDelete, 127);
  key(kKeyReturn, U'\r');
  // Nothing has been handled until now. This one call works through all the queued keys until
  // Return hits OK.
  EXPECT_EQ(d->modal(), kOk);
  EXPECT_EQ(d->itemText(kFirstField), "354");
  EXPECT_EQ(d->itemText(kSecondField), "d\u00e9");
  EXPECT_EQ(d->focusedItem(), kSecondField);
}

TEST_F(DialogFixture, TabWrapsRoundAndSkipsDisabledOrHiddenFields) {
  auto d = open();
  int item = 0;
  // There are two edit fields, so the second Tab comes back to the first. Arriving by Tab selects
  // the field's whole text.
  d->handleEvent(keyEvent(kKeyTab, U'\t'), item);
  EXPECT_EQ(d->focusedItem(), kSecondField);
  d->handleEvent(keyEvent(kKeyTab, U'\t'), item);
  EXPECT_EQ(d->focusedItem(), kFirstField);
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{0}, std::size_t{2}));
  d->setItemEnabled(kSecondField, false);
  // With the other field disabled, the search for the next one comes round to where it began, and
  // the focus stays.
  d->handleEvent(keyEvent(kKeyTab, U'\t'), item);
  EXPECT_EQ(d->focusedItem(), kFirstField);
  d->setItemHidden(kFirstField, true);  // the focus moves on; nothing is left to take it
  EXPECT_EQ(d->focusedItem(), 0);
}

TEST_F(DialogFixture, ShiftArrowsExtendAndCommandASelectsAll) {
  auto d = open();
  d->setItemText(kFirstField, "abcd");
  int item = 0;
  // Setting the text leaves the caret at its end. Two steps left from 4 take it to 2 while the
  // anchor stays at 4.
  d->handleEvent(keyEvent(kKeyArrowLeft, 0, kShift), item);
  d->handleEvent(keyEvent(kKeyArrowLeft, 0, kShift), item);
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{2}, std::size_t{4}));
  // The letter replaces the selected "cd".
  d->handleEvent(keyEvent('x', U'x'), item);
  EXPECT_EQ(d->itemText(kFirstField), "abx");
  // With Command held the letter is not typed: the text keeps its three bytes, now all selected.
  d->handleEvent(keyEvent('a', U'a', kCommand), item);
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{0}, std::size_t{3}));
  // Without Shift the key drops the selection and leaves a bare caret at the start.
  d->handleEvent(keyEvent(kKeyHome, 0), item);
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{0}, std::size_t{0}));
}

TEST_F(DialogFixture, ClicksInAFieldPlaceTheCaretExtendOrDragASelection) {
  host_.setAnswersAutomatically(false);
  auto d = open();
  d->setItemText(kSecondField, "wide text");
  // Click positions are measured in the dialog's font, so the test does not depend on fixed letter
  // widths. This one lies 4 pixels past the end of the text.
  const int end = static_cast<int>(textWidth("wide text", kDialogFont)) + kEditTextInset + 4;
  const int afterWide = static_cast<int>(textWidth("wide", kDialogFont)) + kEditTextInset;
  // A click in another field moves the focus and places the caret there.
  click(at(*d, kSecondField, 1, 9));
  EXPECT_EQ(d->modal(), kSecondField);
  EXPECT_EQ(d->focusedItem(), kSecondField);
  EXPECT_EQ(d->textSelection(kSecondField), std::make_pair(std::size_t{0}, std::size_t{0}));
  // Shift-click extends from the caret.
  click(at(*d, kSecondField, afterWide, 9), kShift);
  EXPECT_EQ(d->modal(), kSecondField);
  EXPECT_EQ(d->textSelection(kSecondField), std::make_pair(std::size_t{0}, std::size_t{4}));
  // A drag from the end back to after "wide" selects " text".
  mouse(EventType::MouseDown, at(*d, kSecondField, end, 9));
  mouse(EventType::MouseMoved, at(*d, kSecondField, end - 10, 9));
  mouse(EventType::MouseUp, at(*d, kSecondField, afterWide, 9));
  // The press set the anchor at byte 9 and the release ended at byte 4. The selection is reported
  // with the smaller offset first, whichever way the drag went.
  EXPECT_EQ(d->modal(), kSecondField);
  EXPECT_EQ(d->textSelection(kSecondField), std::make_pair(std::size_t{4}, std::size_t{9}));
}

TEST_F(DialogFixture, OverlongTextIsCutBeforeASplitCharacter) {
  auto d = open();
  // One byte is free after the letters, but the next character needs two. It is dropped whole
  // together with what follows, so the text ends one byte under the limit.
  std::string text(kMaxDialogItemTextBytes - 1, 'a');
  text += "\u00e9\u00e9";  // the first two-byte character would be split by the limit
  d->setItemText(kFirstField, text);
  EXPECT_EQ(d->itemText(kFirstField).size(), kMaxDialogItemTextBytes - 1);
  const int beeps = host_.beepCount();
  int item = 0;
  d->handleEvent(keyEvent('b', U'b'), item);  // still room for one byte
  d->handleEvent(keyEvent('c', U'c'), item);  // no room: a beep
  // The b filled the last byte. The c was refused and left the text as it was.
  EXPECT_EQ(d->itemText(kFirstField).size(), kMaxDialogItemTextBytes);
  EXPECT_EQ(host_.beepCount(), beeps + 1);
}

TEST_F(DialogFixture, HostFindsTheDialogOfAWindow) {
  auto d = open();
  // The id is fetched while the dialog exists, since the pointer cannot be used after the reset.
  // Destroying the dialog removes its window and makes the host forget it.
  const WindowId id = d->windowId();
  EXPECT_EQ(host_.dialogFor(id), d.get());
  d.reset();
  EXPECT_EQ(host_.dialogFor(id), nullptr);
  EXPECT_EQ(backend_.screen().find(id), nullptr);
}

TEST_F(DialogFixture, SelectionStaysOnCharacterBoundaries) {
  auto d = open();
  d->setItemText(kFirstField, "\u00e9t\u00e9");  // 5 bytes
  // Offsets count bytes: the letters start at 0, 2 and 3. Offset 1 moves back to 0, and the far
  // end is held to the length, 5.
  d->selectText(kFirstField, 1, 32767);          // inside the first character, past the end
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{0}, std::size_t{5}));
  // Offset 4 is inside the last letter and moves back to 3. The ends are then put in order, giving
  // 2 to 3.
  d->selectText(kFirstField, 4, 2);
  EXPECT_EQ(d->textSelection(kFirstField), std::make_pair(std::size_t{2}, std::size_t{3}));
}

// --- Items out of range are ignored ----------------------------------------------------

TEST_F(DialogFixture, ItemNumbersOutOfRangeAreHarmless) {
  auto d = open();
  // Items are numbered from 1, so 0 and -1 lie below the range and 11 and 1000 past the last item.
  // Reading such an item gives an empty text or 0.
  for (int n : {0, -1, 11, 1000}) {
    d->setItemText(n, "x");
    d->setItemValue(n, 1);
    d->setItemEnabled(n, false);
    d->setFocus(n);
    d->drawItem(n);
    EXPECT_EQ(d->itemText(n), "");
    EXPECT_EQ(d->itemValue(n), 0);
  }
  EXPECT_EQ(d->focusedItem(), 0);  // setFocus on a non-field clears the focus
}

// --- Answers without a user -----------------------------------------------------------

TEST_F(DialogFixture, WithoutAScriptTheDefaultItemIsTaken) {
  auto d = open();
  // Queue and script are both empty, which leaves only the automatic answer.
  EXPECT_EQ(d->modal(), kOk);
  d->setDefaultItem(0);
  EXPECT_EQ(d->modal(), kCancel);  // no default: the cancel item
}

TEST_F(DialogFixture, QueuedEventsComeBeforeAutomaticAnswers) {
  auto d = open();
  // Escape is chosen because it gives a different item from the automatic answer. If the answer
  // came first, the two results below would be swapped.
  key(kKeyEscape, 27);
  EXPECT_EQ(d->modal(), kCancel);
  EXPECT_EQ(d->modal(), kOk);
}

TEST_F(DialogFixture, ScriptedAnswerTypesThenHitsInTurn) {
  // One answer can serve several modal calls, one hit for each. The id ties it to this template.
  host_.script().push(DialogAnswer::hit(kCheck, kSampleId).type(kSecondField, "7.5").thenHit(kOk));
  host_.script().push(DialogAnswer::hit(1));  // for the next dialog
  auto d = open();
  EXPECT_EQ(d->modal(), kCheck);
  EXPECT_EQ(d->itemValue(kCheck), 1);
  // The text is there after the first call already, although type stands behind the first hit in
  // the chain.
  EXPECT_EQ(d->itemText(kSecondField), "7.5");
  EXPECT_EQ(d->modal(), kOk);
  // The first answer left the script when this dialog took it up. The one for the next dialog
  // stays, even though this dialog is still open.
  EXPECT_EQ(host_.script().size(), 1u);
  // Closing the dialog completes its record, which is read only afterwards.
  d.reset();
  const DialogRecord& r = host_.recorder().records().back();
  EXPECT_EQ(r.itemHit, kOk);
  EXPECT_EQ(r.editText(kSecondField), "7.5");
  EXPECT_EQ(r.automaticAnswers, 2);
  EXPECT_TRUE(r.closed);
}

TEST_F(DialogFixture, ScriptedLooksRunBeforeTheirHitsOnTheDrawnScreen) {
  // A window behind the dialog that waits to be drawn, as a document would.
  Window& behind = backend_.screen().createWindow(WindowLayer::Document, "behind", {0, 0, 60, 60});
  int behindDrawn = 0;
  // The handler hears of every window that needs drawing; the comparison adds 1 only for the one
  // behind.
  host_.setUpdateHandler([&](WindowId id) { behindDrawn += id == behind.id(); });
  std::vector<std::string> seen;
  DialogAnswer answer;
  answer
      .thenLook([&](Dialog& d) {
        // The surface shows the current windows only after composing. The pixel two in from the
        // corner is plain background, so it tells whether the dialog has been drawn.
        const Rect c = d.contentBounds();
        backend_.screen().compose();
        seen.push_back(
            "first: behind drawn " + std::to_string(behindDrawn) + ", dialog on the screen " +
            std::to_string(backend_.screen().surface().pixel(c.x + 2, c.y + 2) == kDialogBackground));
        type(U"x");  // queued: handled before the next look
      })
      .thenLook([&](Dialog& d) { seen.push_back("second: " + d.itemText(kFirstField)); })
      .thenHit(kCheck)
      .thenLook([&](Dialog& d) { seen.push_back("third: check " + std::to_string(d.itemValue(kCheck))); });
  host_.script().push(answer);
  // The update is pending before the dialog opens, so the first look would report 0 if it ran
  // before waiting events were handled.
  behind.invalidate();
  auto d = open();
  // This call runs two looks and then the hit. Between the looks the queued x replaces the
  // selected text of the first field, which is why the second look reads "x".
  EXPECT_EQ(d->modal(), kCheck);
  EXPECT_EQ(d->modal(), kOk);  // the hits run out: the default item, after the last look
  EXPECT_EQ(seen, (std::vector<std::string>{"first: behind drawn 1, dialog on the screen 1", "second: x",
                                            "third: check 1"}));
  d.reset();
  EXPECT_EQ(host_.recorder().records().back().automaticAnswers, 2) << "looks are no answers";
}

TEST_F(DialogFixture, ScriptedAnswerMistakesAreReported) {
  {
    // The answer names template 999, but the sample dialog asks for it. The mismatch must stop the
    // test instead of answering the wrong dialog.
    host_.script().push(DialogAnswer::hit(kOk, 999));
    auto d = open();
    EXPECT_THROW(d->modal(), std::runtime_error);  // meant for another dialog
  }
  {
    // Starts from an empty script, so the answer meant for dialog 999 cannot meet this one and
    // raise the error in its place.
    host_.script().clear();
    // The label is static text. Typing into it is an error in the script, not something to pass
    // over.
    host_.script().push(DialogAnswer::hit(kOk).type(kLabel, "x"));
    auto d = open();
    EXPECT_THROW(d->modal(), std::runtime_error);  // not an edit text
  }
  {
    host_.script().push(DialogAnswer::hit(42));
    auto d = open();
    EXPECT_THROW(d->modal(), std::runtime_error);  // no such item
  }
}

TEST_F(DialogFixture, DialogThatNeverClosesStopsWithAnError) {
  auto d = open();
  EXPECT_THROW(
      {
        for (;;) d->modal();
      },
      std::runtime_error);
}

// --- The recorder ------------------------------------------------------------------

TEST_F(DialogFixture, RecorderKeepsWhatEachDialogShowed) {
  setParamText("Canvas", "", "", "");
  {
    // The inner block closes the dialog before the record is read.
    auto d = open();
    d->modal();
    setParamText("Height", "", "", "");  // after the hit: the record keeps what was shown
  }
  const auto& records = host_.recorder().records();
  // ASSERT, because the next line takes the first record and must not run on an empty list.
  ASSERT_EQ(records.size(), 1u);
  const DialogRecord& r = records[0];
  EXPECT_EQ(r.templateId, kSampleId);
  EXPECT_EQ(r.kind, DialogKind::Dialog);
  EXPECT_EQ(r.title, "Sample");
  EXPECT_EQ(r.itemHit, kOk);
  EXPECT_TRUE(r.closed);
  EXPECT_EQ(r.editText(kFirstField), "12");
  // The final record is taken when the dialog closes, with the parameters then.
  EXPECT_EQ(r.staticText(kLabel), "Width of Height:");
}

TEST_F(DialogFixture, AHiddenDialogIsNotRecordedUntilShown) {
  std::string error;
  // Loaded directly, so that the dialog starts out hidden.
  auto d = Dialog::load(host_, kSampleId, error, Dialog::Showing::Hidden);
  ASSERT_TRUE(d);
  EXPECT_TRUE(host_.recorder().records().empty());
  EXPECT_EQ(d->modal(), kOk);  // modal shows it first
  EXPECT_EQ(host_.recorder().records().size(), 1u);
  host_.recorder().clear();  // clearing under an open dialog is harmless
  d->modal();
  d.reset();
  // Closing the dialog does not bring back the record that was cleared while it was open.
  EXPECT_TRUE(host_.recorder().records().empty());
}

// --- Alerts ----------------------------------------------------------------------------

TEST_F(DialogFixture, AlertShowsCentredAndRecordsItsKindAndText) {
  setParamText("The brushes could not be loaded.", "", "", "");
  std::optional<DialogKind> kindSeen;
  Rect boundsSeen;
  AlertOptions options;
  options.kind = DialogKind::Caution;
  // Kind and bounds are noted from inside, while the alert is up; when runAlert returns, its
  // window is gone. Returning false leaves the event to the alert.
  options.filter = [&](Dialog& d, Event&, int&) {
    kindSeen = d.kind();
    boundsSeen = d.windowBounds();
    return false;
  };
  // Gives the filter an event to see and also answers the alert with its cancel item, 2, which
  // differs from an automatic default.
  key(kKeyEscape, 27);
  EXPECT_EQ(runAlert(host_, kAlertId, options), std::optional<int>(2));
  EXPECT_EQ(kindSeen, DialogKind::Caution);
  // Centred across the full 640 pixels, but down the screen only within the part left under the
  // menu bar.
  EXPECT_EQ(boundsSeen.x, (640 - boundsSeen.width) / 2);
  EXPECT_EQ(boundsSeen.y, kMenuBarHeight + (480 - kMenuBarHeight - boundsSeen.height) / 2)
      << "below the menu bar";
  const DialogRecord* r = host_.recorder().last();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->templateId, kAlertId);
  EXPECT_EQ(r->kind, DialogKind::Caution);
  EXPECT_EQ(r->staticText(3), "The brushes could not be loaded.");
  EXPECT_EQ(r->itemHit, 2);
  EXPECT_TRUE(r->closed);
  EXPECT_EQ(backend_.screen().windowsBackToFront().size(), 0u);  // the alert's window is gone
}

TEST_F(DialogFixture, MissingOrDamagedAlertIsReportedNotShown) {
  std::string error;
  // A missing resource gives no item at all, which the caller can tell from a button, and the
  // error names the id looked for.
  EXPECT_EQ(runAlert(host_, 4321, {}, &error), std::nullopt);
  EXPECT_NE(error.find("4321"), std::string::npos) << error;

  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(encodeDialogTemplate(messageAlert(), bytes, error));
  // Three bytes off the end keep the resource findable but make it undecodable, so this reaches
  // the second kind of failure.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(store_.Add(bytes, MakeResType("ALRT"), 200));
  EXPECT_EQ(runAlert(host_, 200, {}, &error), std::nullopt);
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_TRUE(host_.recorder().records().empty());
}

// --- Modeless use ---------------------------------------------------------------------

TEST_F(DialogFixture, PollNeverBlocksAndReportsClicksAndCancelKeys) {
  auto d = open();
  // Returns 0 at once with nothing queued, where modal would have answered or thrown.
  EXPECT_EQ(d->poll(), 0);
  const int beeps = host_.beepCount();
  // The same click during modal would beep; poll takes it off the queue silently.
  click({2, 2});  // elsewhere: dropped while the operation runs
  EXPECT_EQ(d->poll(), 0);
  EXPECT_EQ(host_.beepCount(), beeps);
  EXPECT_TRUE(backend_.events().empty());
  click(at(*d, kCheck));
  EXPECT_EQ(d->poll(), kCheck);
  // A cancel key comes back as the cancel item's number, just like a click on that button.
  key('.', U'.', kCommand);
  EXPECT_EQ(d->poll(), kCancel);
}

TEST(CancelKey, TakenFromAnywhereInTheQueueLeavingTheRestInOrder) {
  EventQueue q;
  Event a = testevents::Key('a', 0, U'a');
  Event down;
  down.type = EventType::MouseDown;
  // Copied from the letter key and turned into Escape, then posted last, so taking it means
  // looking past the two events in front.
  Event esc = a;
  esc.keyCode = kKeyEscape;
  esc.character = 27;
  q.post(a);
  q.post(down);
  q.post(esc);
  EXPECT_TRUE(takeCancelKey(q));
  // Stops here on a wrong count, because the lines below use the taken events without checking
  // that there is one.
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q.take(kEveryEvent)->keyCode, 'a');
  EXPECT_EQ(q.take(kEveryEvent)->type, EventType::MouseDown);
  // Queue is empty by now, so there is no cancel key to take.
  EXPECT_FALSE(takeCancelKey(q));
}

// --- Drawing hooks -------------------------------------------------------------------

TEST_F(DialogFixture, UserItemDrawsClippedToItsRectangle) {
  auto d = open();
  // Painting without a path fills everything the clip allows. The callback sets no clip itself, so
  // the limit has to come from the dialog.
  d->setUserItemDraw(kUser, [](Dialog&, int, cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);  // paints only the item
  });
  backend_.screen().compose();
  const Surface& s = backend_.screen().surface();
  const Point inside = at(*d, kUser);
  // Three pixels left of the item, still at the height of its rows: red here would mean the paint
  // had spilled over.
  const Point outside = at(*d, kUser, -3, 10);
  EXPECT_EQ(s.pixel(inside.x, inside.y), 0xFFFF0000u);
  EXPECT_NE(s.pixel(outside.x, outside.y), 0xFFFF0000u);
}

TEST_F(DialogFixture, DecorationSurvivesTheRedrawOfAnItem) {
  auto d = open();
  d->setDecoration([](Dialog&, cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 1);
    // Covers 10 to 160 across and 13 to 15 down in content coordinates, so the pixel read at (20,
    // 14) lies on it.
    cairo_rectangle(cr, 10, 13, 150, 2);  // a line just above the check box
    cairo_fill(cr);
  });
  // Redrawing one item clears its area, so the decoration has to be painted again after it or the
  // line would lose a piece.
  d->setItemValue(kCheck, 1);  // repaints the check box's area, which the line crosses
  backend_.screen().compose();
  const Rect c = d->contentBounds();
  EXPECT_EQ(backend_.screen().surface().pixel(c.x + 20, c.y + 14), 0xFF0000FFu);
}

// --- Pictures and icons -----------------------------------------------------------

// PNG bytes of a surface, as the resource compiler stores them.
std::vector<std::uint8_t> pngBytes(const Surface& image, const std::filesystem::path& scratch) {
  std::string error;
  EXPECT_TRUE(writePng(image, scratch.string(), error)) << error;
  // Goes through a scratch file because writePng writes to a path. Binary mode keeps the bytes
  // from being changed as line ends.
  std::ifstream in(scratch, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(DialogFixture, PicturesAndIconsShowTheirResourcesOrACrossedFrame) {
  // A 2 x 2 picture: red, green over blue, white; it is scaled to the item.
  Surface quadrants(2, 2);
  quadrants.setPixel(0, 0, 0xFFFF0000);
  quadrants.setPixel(1, 0, 0xFF00FF00);
  quadrants.setPixel(0, 1, 0xFF0000FF);
  quadrants.setPixel(1, 1, 0xFFFFFFFF);
  Surface magenta(8, 8);
  magenta.fill(0xFFFF00FF);
  std::vector<std::uint8_t> picture = pngBytes(quadrants, dir_ / "quadrants.png");
  ASSERT_TRUE(store_.Add(picture, MakeResType("PNG "), 200));
  ASSERT_TRUE(store_.Add(pngBytes(magenta, dir_ / "magenta.png"), MakeResType("PNGI"), 201));
  // The same good picture without its last 20 bytes: the resource is found, but its image cannot
  // be read.
  picture.resize(picture.size() - 20);
  ASSERT_TRUE(store_.Add(picture, MakeResType("PNG "), 202));  // cut short
  // The same id as a picture and as an icon: the item's type picks the resource type.
  ASSERT_TRUE(store_.Add(pngBytes(magenta, dir_ / "icon-203.png"), MakeResType("PNGI"), 203));

  // Counts from 1 to match item numbers, so the order has to follow the list of items below.
  enum { kPicture = 1, kIcon, kBuiltInNote, kMissing, kDamaged, kWrongType };
  auto image = [](DialogItemType type, Rect r, std::int16_t id) {
    DialogTemplateItem i = item(type, r);
    i.resourceId = id;
    return i;
  };
  DialogTemplate t;
  t.width = 400;
  t.height = 100;
  t.visible = false;
  t.items = {
      image(DialogItemType::Picture, {20, 20, 40, 40}, 200),
      image(DialogItemType::Icon, {80, 20, 32, 32}, 201),
      image(DialogItemType::Icon, {130, 20, 32, 32}, kNoteIconId),
      image(DialogItemType::Picture, {180, 20, 40, 40}, 999),
      image(DialogItemType::Picture, {240, 20, 40, 40}, 202),
      image(DialogItemType::Picture, {300, 20, 40, 40}, 203),
  };
  addTemplate(MakeResType("DLOG"), 300, t);
  auto d = open(300);
  ASSERT_TRUE(d);

  // Reads the window's own surface instead of the composed screen, so nothing here depends on the
  // dialog being visible.
  const Surface& s = d->window().surface();
  const Rect c = d->contentBounds(), w = d->windowBounds();
  auto pixelAt = [&](int item, int dx, int dy) {
    const Rect r = d->itemRect(item);
    // The surface starts at the window's corner, not the screen's. Content corner minus window
    // corner gives the place of the content inside it.
    return s.pixel(c.x - w.x + r.x + dx, c.y - w.y + r.y + dy);
  };
  // Compares each of the four bytes with room for 40 steps, since scaling may blend neighbouring
  // colours.
  auto near = [](std::uint32_t p, std::uint32_t q) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 40) return false;
    return true;
  };
  // The 2 x 2 picture fills a 40 x 40 item, so each source pixel covers 20 x 20; offsets 10 and 30
  // hit the middle of the quarters, away from blended edges.
  struct Case {
    const char* what;
    int item, dx, dy;
    std::uint32_t expected;
  } cases[] = {
      {"picture top left", kPicture, 10, 10, 0xFFFF0000},
      {"picture top right", kPicture, 30, 10, 0xFF00FF00},
      {"picture bottom left", kPicture, 10, 30, 0xFF0000FF},
      {"picture bottom right", kPicture, 30, 30, 0xFFFFFFFF},
      {"icon", kIcon, 16, 16, 0xFFFF00FF},
      {"built-in note icon", kBuiltInNote, 8, 16, 0xFF2F6FD6},
      {"missing picture, off the cross", kMissing, 20, 6, kDialogBackground},
      {"damaged picture, off the cross", kDamaged, 20, 6, kDialogBackground},
      {"picture id of an icon, off the cross", kWrongType, 20, 6, kDialogBackground},
  };
  // In the failed images (20, 6) lies inside the frame and well above the crossing at (20, 20), so
  // plain background is expected there.
  for (const Case& k : cases)
    EXPECT_TRUE(near(pixelAt(k.item, k.dx, k.dy), k.expected))
        << k.what << ": " << std::hex << pixelAt(k.item, k.dx, k.dy);
  // Where an image is missing the frame and its diagonals show plainly.
  for (int item : {kMissing, kDamaged, kWrongType})
    for (Point p : {Point{0, 20}, Point{20, 20}, Point{5, 5}, Point{34, 5}}) {
      // The points are the left edge of the frame, the crossing in the middle and one spot on each
      // diagonal: (5, 5) going down, (34, 5) going up.
      const std::uint32_t px = pixelAt(item, p.x, p.y);
      EXPECT_LT(greenOf(px) + 40, greenOf(kDialogBackground)) << item << " at " << p.x << "," << p.y;
    }
}

TEST_F(DialogFixture, ButtonsShowTheirIconBeforeTheTextFadedWhenDisabled) {
  Surface magenta(16, 16);
  magenta.fill(0xFFFF00FF);
  ASSERT_TRUE(store_.Add(pngBytes(magenta, dir_ / "button-icon.png"), MakeResType("PNGI"), 805));
  // A picture of that id is not a button's icon.
  ASSERT_TRUE(store_.Add(pngBytes(magenta, dir_ / "button-picture.png"), MakeResType("PNG "), 806));
  // The usual width of 36 leaves 10 pixels on either side of a 16-pixel icon, so the icon fills
  // columns 10 to 25. That is why column 10 is tested as icon and column 8 as face.
  auto button = [](int x, std::int16_t icon, std::string text, bool enabled, int width = 36) {
    DialogTemplateItem i = item(DialogItemType::Button, {x, 20, width, 22}, std::move(text));
    i.resourceId = icon;
    i.enabled = enabled;
    return i;
  };
  DialogTemplate t;
  t.width = 400;
  t.height = 60;
  t.visible = false;
  t.items = {button(20, 805, "", true), button(80, 805, "", false), button(140, 999, "", true),
             button(200, 806, "", true), button(260, 805, "Go", true, 80)};
  addTemplate(MakeResType("DLOG"), 301, t);
  auto d = open(301);
  ASSERT_TRUE(d);
  const Surface& s = d->window().surface();
  const Rect c = d->contentBounds(), w = d->windowBounds();
  auto pixelAt = [&](int item, int dx, int dy) {
    const Rect r = d->itemRect(item);
    return s.pixel(c.x - w.x + r.x + dx, c.y - w.y + r.y + dy);
  };
  // Each channel within 8 of the expected colour.
  auto near = [](std::uint32_t p, std::uint32_t q) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 8) return false;
    return true;
  };
  // The inside colour of a button. The faded colour expected below fits four tenths of magenta
  // over it: green is 0.6 x 251, about 151 or 0x97.
  constexpr std::uint32_t kFace = 0xFFFBFBFB;
  struct Case {
    const char* what;
    int item, dx, dy;
    std::uint32_t expected;
  } cases[] = {
      {"icon alone, centred", 1, 18, 11, 0xFFFF00FF},
      {"icon alone, its left edge", 1, 10, 11, 0xFFFF00FF},
      {"left of the icon", 1, 8, 11, kFace},
      {"disabled: faded over the face", 2, 18, 11, 0xFFFC97FC},
      {"missing icon: the face, no crossed frame", 3, 18, 11, kFace},
      {"a picture's id is no icon", 4, 18, 11, kFace},
  };
  for (const Case& k : cases)
    EXPECT_TRUE(near(pixelAt(k.item, k.dx, k.dy), k.expected))
        << k.what << ": " << std::hex << pixelAt(k.item, k.dx, k.dy);
  // With a text the icon moves left to make room for it: the button's centre is no longer magenta.
  EXPECT_FALSE(near(pixelAt(5, 40, 11), 0xFFFF00FF));
  int magentaColumns = 0;
  // Sixteen magenta columns mean the whole icon shows at its own size, wherever the text has
  // pushed it. Each match adds 1.
  for (int dx = 0; dx < 80; ++dx) magentaColumns += near(pixelAt(5, dx, 11), 0xFFFF00FF);
  EXPECT_EQ(magentaColumns, 16);
}

}  // namespace
}  // namespace platform::testing
