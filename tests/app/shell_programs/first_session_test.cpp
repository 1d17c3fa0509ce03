// What a newcomer meets in a first session, on the program started in process: quitting with a
// changed page asks first and Cancel keeps the painting; the close box's Discard closes the window
// and, the last one gone, quits; alerts take Return, keypad Enter, Escape and Control-period; a
// resized screen keeps the zoom; the wheel zooms the page under the pointer; documents asked for
// are named in alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/surfaces/ImageCompare.h"
#include "resources/ResourceIds.h"

namespace {

using namespace inprocess;
using platform::DialogAnswer;

constexpr int kDiscard = 1, kCancel = 2;  // the buttons of the discard question

class FirstSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr) << "start-up opens a page in an edit window";
  }

  platform::DialogHost& Dialogs() { return *program.context.dialogs; }
  // The records of the discard question, oldest first.
  std::vector<platform::DialogRecord> Questions() {
    std::vector<platform::DialogRecord> asked;
    for (const platform::DialogRecord& r : Dialogs().recorder().records())
      if (r.templateId == resources::kAlrtUnsavedChanges) asked.push_back(r);
    return asked;
  }
  void PaintTheSCurve() { program.Stroke(StrokeEvents(program, strokepath::Path(), false)); }
  // Queues `events` in order and lets the program take them, dialogs included.
  void Queue(std::initializer_list<Event> events) {
    for (const Event& e : events) program.context.backend->events().post(e);
    program.Settle();
  }
  static Event ControlQ() { return testevents::Key('q', platform::kControl, 'q'); }

  Program program;
};

TEST_F(FirstSession, QuittingWithAnUnchangedPageAsksNothing) {
  Queue({ControlQ()});
  EXPECT_TRUE(gDoneTessary);
  EXPECT_TRUE(Questions().empty());
}

// Every key that answers the question without discarding: the program runs on with the painting.
TEST_F(FirstSession, KeysThatCancelTheQuitKeepTheProgramAndThePainting) {
  PaintTheSCurve();
  const platform::Surface painted = program.Screen();
  struct Case {
    const char* name;
    Event key;
  } const cases[] = {
      {"Escape", testevents::Key(platform::kKeyEscape, 0, 27)},
      {"Return (Cancel is the default)", testevents::Key(platform::kKeyReturn, 0, U'\r')},
      {"keypad Enter", testevents::Key(platform::kKeyEnter)},
      {"Control-period", testevents::Key('.', platform::kControl, U'.')},
  };
  for (const Case& c : cases) {
    const std::size_t before = Questions().size();
    Queue({ControlQ(), c.key});
    ASSERT_EQ(Questions().size(), before + 1) << c.name << ": asked once";
    EXPECT_EQ(Questions().back().itemHit, kCancel) << c.name;
    EXPECT_EQ(Questions().back().automaticAnswers, 0) << c.name << ": the key answered";
    EXPECT_NE(Questions().back().allStaticText().find("has changes that have not been saved"),
              std::string::npos);
    EXPECT_FALSE(gDoneTessary) << c.name;
    EXPECT_FALSE(were_done) << c.name << ": nothing was shut down";
    EXPECT_EQ(platform::countDifferingPixels(painted, program.Screen(), 0), 0u) << c.name;
  }
  // Still painting and undoing.
  program.Key('z', platform::kControl);
  EXPECT_GT(platform::countDifferingPixels(painted, program.Screen(), 0), 200u) << "Ctrl+Z took the stroke";
}

TEST_F(FirstSession, DiscardAtTheQuitQuestionEndsTheRun) {
  PaintTheSCurve();
  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  Queue({ControlQ()});
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_TRUE(gDoneTessary);
}

// Each changed document is asked about in turn; an unchanged one is not. Cancel at any of them
// stops the quit with every document still open.
TEST_F(FirstSession, TheQuitAsksOncePerChangedDocument) {
  PaintTheSCurve();
  canvas* unchanged = make_picture(120, 160, TKVStringUTF8("Untouched"), 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(unchanged));
  canvas* changed = make_picture(120, 160, TKVStringUTF8("Study"), 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(changed));
  changed->changed = true;
  program.Settle();

  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  Dialogs().script().push(DialogAnswer::hit(kCancel, resources::kAlrtUnsavedChanges));
  Queue({ControlQ()});
  ASSERT_EQ(Questions().size(), 2u);
  EXPECT_FALSE(gDoneTessary);
  EXPECT_EQ(open_documents().size(), 3u);
  EXPECT_EQ(Questions()[1].allStaticText().find("Untouched"), std::string::npos);

  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  Queue({ControlQ()});
  EXPECT_EQ(Questions().size(), 4u);
  EXPECT_NE(Questions()[3].allStaticText().find("Study"), std::string::npos);
  EXPECT_TRUE(gDoneTessary);
}

// A termination signal cannot be answered: it quits without a question, also when it comes while
// the question is on the screen.
TEST_F(FirstSession, ASignalQuitsWithoutAsking) {
  PaintTheSCurve();
  Event signal;
  signal.type = EventType::Quit;
  signal.unattended = true;
  Queue({signal});
  EXPECT_TRUE(gDoneTessary);
  EXPECT_TRUE(Questions().empty());
}

TEST_F(FirstSession, ASignalWhileTheQuestionWaitsEndsTheRun) {
  PaintTheSCurve();
  Event signal;
  signal.type = EventType::Quit;
  signal.unattended = true;
  Queue({ControlQ(), signal});
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0].automaticAnswers, 0) << "the signal ended it";
  EXPECT_TRUE(gDoneTessary);
}

// The window system's own request to quit (its close button) is the user's: it asks.
TEST_F(FirstSession, TheWindowSystemsQuitRequestAsks) {
  PaintTheSCurve();
  Event request;
  request.type = EventType::Quit;
  Queue({request, testevents::Key(platform::kKeyEscape, 0, 27)});
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_FALSE(gDoneTessary);
}

class CloseBox : public FirstSession {
 protected:
  // A click on the close box of the page's window.
  void ClickCloseBox() {
    platform::Window& window = *program.Area()->GetWindow();
    const platform::Rect box = platform::frameStyle(window).closeBox;
    const platform::Point at{window.bounds().x + box.x + box.width / 2,
                             window.bounds().y + box.y + box.height / 2};
    const Event down = testevents::PressQueuingRelease(program.context.backend->events(), at, at);
    program.Deliver(down);
  }
};

TEST_F(CloseBox, DiscardClosesTheWindowAndTheLastOneQuits) {
  PaintTheSCurve();
  platform::WindowId page = program.Area()->GetWindow()->id();
  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  ClickCloseBox();
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_EQ(program.context.backend->screen().find(page), nullptr) << "the window is gone";
  EXPECT_TRUE(open_documents().empty());
  EXPECT_EQ(canvas::main_buffer, nullptr);
  EXPECT_TRUE(gDoneTessary) << "the last window closed: the program quits";
}

TEST_F(CloseBox, CancelKeepsAWindowThatStillPaints) {
  PaintTheSCurve();
  const platform::Surface painted = program.Screen();
  Dialogs().script().push(DialogAnswer::hit(kCancel, resources::kAlrtUnsavedChanges));
  ClickCloseBox();
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_FALSE(gDoneTessary);
  ASSERT_NE(program.Area(), nullptr);
  EXPECT_EQ(platform::countDifferingPixels(painted, program.Screen(), 0), 0u);
  program.Key('z', platform::kControl);
  EXPECT_GT(platform::countDifferingPixels(painted, program.Screen(), 0), 200u) << "Ctrl+Z answers";
}

TEST_F(CloseBox, AnUnchangedPageClosesWithoutAskingAndQuits) {
  ClickCloseBox();
  EXPECT_TRUE(Questions().empty());
  EXPECT_TRUE(open_documents().empty());
  EXPECT_TRUE(gDoneTessary);
}

// Documents asked for (named on the command line, dropped on the window) that cannot be read are
// each named in an alert, one that is not there told apart from one that is damaged.
TEST_F(FirstSession, DocumentsAskedForAreNamedInAlerts) {
  const std::string folder = program.home.root() + "/documents";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/sketch.riff") << "a document";
  Event open;
  open.type = EventType::OpenDocuments;
  open.documents = {folder + "/sketch.riff", folder + "/missing.riff"};
  Queue({open});
  const std::vector<platform::DialogRecord>& shown = Dialogs().recorder().records();
  ASSERT_GE(shown.size(), 2u);
  const platform::DialogRecord& there = shown[shown.size() - 2];
  const platform::DialogRecord& missing = shown.back();
  EXPECT_NE(there.allStaticText().find("sketch.riff” could not be opened"), std::string::npos)
      << there.allStaticText();
  EXPECT_EQ(missing.templateId, resources::kAlrtDocumentNotFound);
  EXPECT_NE(missing.allStaticText().find("“missing.riff” was not found in the folder “" + folder + "”"),
            std::string::npos)
      << missing.allStaticText();
  EXPECT_FALSE(gDoneTessary);
}

// A notch of the wheel over the page zooms in by a ninth, two notches down from there zoom out by
// a tenth each; the window's title follows.
TEST_F(FirstSession, TheWheelOverThePageZoomsIt) {
  canvas* page = canvas::main_buffer;
  ASSERT_EQ(page->zoom, 65536) << "a first page shows at 100 %";
  const platform::Point centre = program.ScreenPoint(page->width / 2, page->height / 2);
  Event turn;
  turn.type = EventType::MouseWheel;
  turn.where = centre;
  turn.wheelNotches = 1;
  Queue({turn});
  EXPECT_NEAR(page->zoom, 65536 * 10 / 9, 2);
  EXPECT_NE(program.Area()->GetWindow()->title().find("@ 111."), std::string::npos)
      << program.Area()->GetWindow()->title();
  turn.wheelNotches = -2;
  Queue({turn});
  EXPECT_NEAR(page->zoom, 65536 * 10 / 9 * 81 / 100, 4);
}

// A notch in and a notch out give back the very scale the page showed, and the title writes
// the zoom rounded to a tenth above 100 % and to a hundredth below.
TEST_F(FirstSession, TheWheelInAndOutComesBackToOneHundredPercent) {
  canvas* page = canvas::main_buffer;
  ASSERT_EQ(page->zoom, 65536);
  Event turn;
  turn.type = EventType::MouseWheel;
  turn.where = program.ScreenPoint(page->width / 2, page->height / 2);
  struct Step {
    long notches;
    int32_t zoom;
    const char* title;
  } const steps[] = {
      {1, 72817, "@ 111.1%"}, {-1, 65536, "@ 100%"}, {-1, 58982, "@ 90%"},
      {-1, 53083, "@ 81%"},   {2, 65536, "@ 100%"},
  };
  for (const Step& step : steps) {
    turn.wheelNotches = step.notches;
    Queue({turn});
    EXPECT_EQ(page->zoom, step.zoom) << step.title;
    const std::string title = program.Area()->GetWindow()->title();
    EXPECT_NE(title.find(step.title), std::string::npos) << title;
  }
}

// The screen took a new size (the window showing it was resized): the page's window covers it
// again at the zoom it showed, showing less of the page on a smaller screen and more on a larger.
TEST_F(FirstSession, AResizedScreenKeepsTheZoomAndShowsMoreOrLessOfThePage) {
  canvas* page = canvas::main_buffer;
  const int32_t zoom = page->zoom;
  const std::string title = program.Area()->GetWindow()->title();
  ASSERT_NE(title.find("100%"), std::string::npos) << title;
  const long_rect full = page->visible_rect;
  auto width = [](long_rect const& r) { return r.right - r.left; };
  auto height = [](long_rect const& r) { return r.bottom - r.top; };

  struct Case {
    int width, height;
  } const screens[] = {{kScreenWidth / 2, kScreenHeight / 2}, {kScreenWidth, kScreenHeight}};
  long_rect previous = full;
  for (const Case& c : screens) {
    ASSERT_TRUE(program.backend().resizeScreen(c.width, c.height));
    program.Settle();
    platform::Window& window = *program.Area()->GetWindow();
    EXPECT_EQ(window.bounds().width, c.width) << "the window covers the screen";
    EXPECT_EQ(page->zoom, zoom);
    EXPECT_EQ(window.title(), title);
    const long_rect now = page->visible_rect;
    if (c.width < kScreenWidth) {
      EXPECT_LT(width(now), width(previous));
      EXPECT_LT(height(now), height(previous));
    } else {
      EXPECT_GT(width(now), width(previous));
      EXPECT_EQ(width(now), width(full));
      EXPECT_EQ(height(now), height(full));
    }
    previous = now;
  }
  // A stroke lands where the pointer is on the screen of the new size.
  const platform::Surface before = program.Screen();
  PaintTheSCurve();
  const platform::Surface after = program.Screen();
  const platform::Point mid = program.ScreenPoint(strokepath::Path()[20].h, strokepath::Path()[20].v);
  EXPECT_NE(after.pixel(mid.x, mid.y), before.pixel(mid.x, mid.y));
}

}  // namespace
