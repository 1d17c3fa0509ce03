// The requests the program answers (documents to open, quit, its own requests to itself) and the
// power notices before the system sleeps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "app/AppleEvents.h"
#include "app/core/Prefs.h"
#include "app/Quit.h"
#include "app/base/ShellGlobals.h"
#include "app/dialogs/Alerts.h"
#include "base/Event.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/EventQueue.h"
#include "platform/backends/PowerNotices.h"

namespace {

using platform::Event;
using platform::EventType;

// What the replaced targets were called with, in order. It is global so that lambdas without
// captures can write to it.
std::vector<std::string> gCalls;
// A named function, because add_quit_question and remove_quit_question must be given the same one.
bool RefuseToQuit() { return false; }

class AppleEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    can_show_welcome_screen = true;
    // Reports go to the log, so no alert waits for an answer.
    SetNoAlerts(true);
  }
  void TearDown() override {
    RemoveAppleEventHandlers();
    SetNoAlerts(false);
  }
  static Event Open(std::vector<std::string> documents) {
    Event e;
    e.type = EventType::OpenDocuments;
    e.documents = std::move(documents);
    return e;
  }
  // Builds one of the program's own requests. No parameter and an empty parameter are different
  // things here: the handlers accept the first and reject the second. The id must have at least
  // four characters, since four are copied.
  static Event Own(const char* id, std::optional<std::vector<std::uint8_t>> parameter = std::nullopt) {
    Event e;
    e.type = EventType::AppleEvent;
    e.eventClass = kProgramEventClass;
    char code[5] = {};
    std::copy_n(id, 4, code);
    e.eventId = EventCode(code);
    e.parameter = std::move(parameter);
    return e;
  }
  OSErr Dispatch(const Event& e) { return dispatch_apple_event(e, reply); }

  TempDataHome home;  // the alert log goes there
  // The tests replace targets, flags and preferences freely; these members put the old values
  // back. They are built before SetUp runs, so the welcome flag is saved before SetUp changes it.
  ScopedRestore<AppleEventTargets> targets{apple_event_targets()};
  ScopedRestore<bool> welcomeFlag{can_show_welcome_screen};
  ScopedRestore<prefs_record> savedPrefs{prefs};
  AppleEventReply reply;
};

TEST_F(AppleEventsTest, EachRequestHasOneRow) {
  std::vector<std::pair<OSType, OSType>> seen;
  for (const AppleEventRow& row : apple_event_handlers()) {
    // Looked up before the pair is added, so any count above 0 means two rows claim the same
    // request.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::pair{row.eventClass, row.eventId}), 0);
    seen.emplace_back(row.eventClass, row.eventId);
    EXPECT_NE(row.handler, nullptr);
  }
  EXPECT_EQ(seen.size(), 9u);
  // Two ways to miss the table: the program's own class with an id no row has, and an event that
  // is no request at all.
  Event unknown = Own("zzzz");
  EXPECT_EQ(Dispatch(unknown), kAEEventNotHandled);
  Event key;
  key.type = EventType::KeyDown;
  EXPECT_EQ(Dispatch(key), kAEEventNotHandled);
}

TEST_F(AppleEventsTest, DocumentsThatCannotBeOpenedAreEachReportedOnce) {
  testing::internal::CaptureStderr();
  // The test installs no opener, so neither document opens. The request as a whole still succeeds;
  // the failures show only in the reports, on stderr and in the log.
  EXPECT_EQ(Dispatch(Open({"/tmp/first.riff", "second page.png"})), kAENoErr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "/tmp/first.riff: not opened\nsecond page.png: not opened\n");
  std::ifstream log(GetAlertLogPathName().ToUTF8());
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("/tmp/first.riff: not opened"), std::string::npos) << logged;
  EXPECT_NE(logged.find("second page.png: not opened"), std::string::npos) << logged;
}

TEST_F(AppleEventsTest, AnOpenerOpensEachDocumentAndABadItemStopsTheList) {
  apple_event_targets().auto_open_file = [](const std::string& path, bool print) {
    gCalls.push_back((print ? "print " : "open ") + path);
    return true;
  };
  testing::internal::CaptureStderr();
  // The explicit length 3 keeps the zero byte inside the path; a plain literal would end at "b".
  // Such a path is a bad item: it ends the list with an error, but a.riff before it stays opened.
  EXPECT_EQ(Dispatch(Open({"a.riff", std::string("b\0c", 3), "d.riff"})), kAECoercionFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gCalls, std::vector<std::string>{"open a.riff"});  // the first opened, the third not tried
  gCalls.clear();
  // An empty path is just as bad, and as it comes first, a.riff is never reached.
  EXPECT_EQ(Dispatch(Open({"", "a.riff"})), kAECoercionFailed);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(AppleEventsTest, AnEmptyOpenListOpensNothingAndSwallowsTheNextWelcome) {
  apple_event_targets().do_welcome_screen = [](short page, bool) {
    gCalls.push_back("welcome " + std::to_string(page));
  };
  testing::internal::CaptureStderr();
  // The empty list clears the flag. The next welcome request shows nothing and sets it again, so
  // just one request is swallowed and the second one shows page 0.
  EXPECT_EQ(Dispatch(Open({})), kAENoErr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(can_show_welcome_screen);
  EXPECT_EQ(Dispatch(Own("welc")), kAENoErr);  // swallowed
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(can_show_welcome_screen);
  EXPECT_EQ(Dispatch(Own("welc")), kAENoErr);
  EXPECT_EQ(gCalls, std::vector<std::string>{"welcome 0"});
}

TEST_F(AppleEventsTest, BooleanParametersMustBeOneByte) {
  apple_event_targets().dispose_welcome_screen = [] { gCalls.push_back("dispose"); };
  apple_event_targets().close_all_documents = [](bool ask) {
    gCalls.push_back(ask ? "close asking" : "close");
  };
  // A parameter must be exactly one byte; with none or two the request fails before its target is
  // called. For "cdoc" a byte of 1 means closing without asking, so a missing parameter and a 0
  // both ask.
  const struct {
    const char* id;
    std::optional<std::vector<std::uint8_t>> parameter;
    OSErr result;
    const char* call;  // null: none
  } cases[] = {
      {"hwel", std::nullopt, kAENoErr, "dispose"},
      {"hwel", std::vector<std::uint8_t>{1}, kAENoErr, "dispose"},
      {"hwel", std::vector<std::uint8_t>{1, 0}, kAECoercionFailed, nullptr},
      {"hwel", std::vector<std::uint8_t>{}, kAECoercionFailed, nullptr},
      {"cdoc", std::nullopt, kAENoErr, "close asking"},
      {"cdoc", std::vector<std::uint8_t>{1}, kAENoErr, "close"},
      {"cdoc", std::vector<std::uint8_t>{0}, kAENoErr, "close asking"},
      {"cdoc", std::vector<std::uint8_t>{1, 1}, kAECoercionFailed, nullptr},
  };
  for (const auto& c : cases) {
    gCalls.clear();
    EXPECT_EQ(Dispatch(Own(c.id, c.parameter)), c.result) << c.id;
    EXPECT_EQ(gCalls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.id;
  }
}

TEST_F(AppleEventsTest, HideWelcomeStoresTheStartUpChoiceInverted) {
  // Starts at 0, so the 1 expected after a byte of 0 can only come from the request.
  prefs.welcome_at_launch = 0;
  EXPECT_EQ(Dispatch(Own("hwel", std::vector<std::uint8_t>{0})), kAENoErr);
  EXPECT_EQ(prefs.welcome_at_launch, 1);  // the byte suppresses the welcome screen
  EXPECT_EQ(Dispatch(Own("hwel", std::vector<std::uint8_t>{1})), kAENoErr);
  EXPECT_EQ(prefs.welcome_at_launch, 0);
  EXPECT_EQ(Dispatch(Own("hwel")), kAENoErr);
  EXPECT_EQ(prefs.welcome_at_launch, 0);
}

TEST_F(AppleEventsTest, TheProgramsOwnRequestsGoThroughItsQueue) {
  apple_event_targets().do_queued_action = [] { gCalls.push_back("queued"); };
  // Sent before any queue is installed: the request must be dropped quietly, and the queue
  // installed below must still be empty.
  SendAppleEvent(kProgramEventClass, EventCode("qact"), EventCode("null"), nullptr, 0);  // none installed
  platform::EventQueue queue;
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  // The address leads to a socket that does not exist, so connecting fails on every machine,
  // whether it has a system bus or not.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/jot-no-bus", 1);
  InstallAppleEventHandlers(queue);
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_EQ(root_port, 0u);  // no system bus: no power notices, and that is all
  EXPECT_EQ(power_notices(), nullptr);
  EXPECT_TRUE(queue.empty());
  const std::uint8_t yes = 1;
  SendAppleEvent(kProgramEventClass, EventCode("qact"), EventCode("null"), nullptr, 0);
  SendAppleEvent(kProgramEventClass, EventCode("cdoc"), EventCode("bool"), &yes, 1);
  // Sending only queues a request; its target runs when the event is taken out and dispatched. The
  // queue gives them back in the order sent.
  ASSERT_EQ(queue.size(), 2u);
  const Event first = *queue.take(platform::kEveryEvent);
  // A null pointer with length 0 has to arrive as no parameter. An empty one would make the
  // requests that take a boolean fail.
  EXPECT_FALSE(first.parameter.has_value());
  EXPECT_EQ(Dispatch(first), kAENoErr);
  EXPECT_EQ(gCalls, std::vector<std::string>{"queued"});
  const Event second = *queue.take(platform::kEveryEvent);
  EXPECT_EQ(second.parameter, std::vector<std::uint8_t>{1});
  EXPECT_EQ(RegisterHelpBook(), kAEFileNotFound);
}

TEST_F(AppleEventsTest, ARefusedQuitAnswersUserCancelled) {
  ScopedRestore<bool> done(gDoneTessary), finished(were_done), quitting(can_quit);
  // One refusing question is enough to stop the quit. The refusal comes back both as the result
  // and in the reply, and the loop's flag stays clear.
  add_quit_question(RefuseToQuit);
  Event quit;
  quit.type = EventType::Quit;
  EXPECT_EQ(Dispatch(quit), kAEUserCanceled);
  EXPECT_EQ(reply.errorNumber, kAEUserCanceled);
  EXPECT_FALSE(gDoneTessary);
  EXPECT_FALSE(can_quit);
  // The question is registered outside the fixture and would refuse the quits of later tests too.
  remove_quit_question(RefuseToQuit);
}

TEST_F(AppleEventsTest, AnAgreedQuitEndsTheLoop) {
  ScopedRestore<bool> done(gDoneTessary), finished(were_done), quitting(can_quit);
  were_done = true;  // saved and shut down already
  Event quit;
  quit.type = EventType::Quit;
  EXPECT_EQ(Dispatch(quit), kAENoErr);
  // Success leaves the reply's error number unset; it is not written as 0.
  EXPECT_FALSE(reply.errorNumber.has_value());
  EXPECT_TRUE(gDoneTessary);
  EXPECT_FALSE(can_quit);
}

class PowerNoticesTest : public AppleEventsTest {
 protected:
  // A descriptor standing in for logind's inhibitor: open until the program lets the system sleep.
  int HoldInhibitor() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    ::close(fds[1]);
    auto notices = std::make_unique<platform::PowerNotices>();
    // The notices take over the read end and close it when they let the system sleep. The caller
    // gets the bare number to probe with and must not close it.
    notices->holdInhibitor(fds[0]);
    UsePowerNotices(std::move(notices));
    return fds[0];
  }
  // Asking for the flags of a closed descriptor fails with -1. The answer holds only while nothing
  // else is opened in between, since the system reuses freed numbers.
  static bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }
};

TEST_F(PowerNoticesTest, WillSleepSavesTheBookBeforeLettingTheSystemSleep) {
  const int fd = HoldInhibitor();
  apple_event_targets().save_book = [](bool notify) {
    gCalls.push_back(notify ? "save notifying" : "save");
    // Still held while saving: the system waits for the book.
    gCalls.push_back(power_notices()->holdsInhibitor() ? "held" : "released");
  };
  sleep_callback(platform::kPowerWillSleep);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"save notifying", "held"}));
  EXPECT_FALSE(power_notices()->holdsInhibitor());
  // Letting go has to close the descriptor itself, because the open descriptor is what holds the
  // system back.
  EXPECT_FALSE(IsOpen(fd));
}

TEST_F(PowerNoticesTest, CanSleepOnlyLetsItAndOtherMessagesChangeNothing) {
  apple_event_targets().save_book = [](bool) { gCalls.push_back("save"); };
  int fd = HoldInhibitor();
  // A message that is neither of the two known ones must keep the inhibitor, or the system could
  // sleep with the book unsaved.
  sleep_callback(0xE0000300);  // some other notice
  EXPECT_TRUE(power_notices()->holdsInhibitor());
  EXPECT_TRUE(IsOpen(fd));
  // This notice releases the inhibitor without saving, so the list of calls stays empty.
  sleep_callback(platform::kPowerCanSleep);
  EXPECT_FALSE(power_notices()->holdsInhibitor());
  EXPECT_TRUE(gCalls.empty());
  // Without notices (no bus) a notice still saves the book.
  UsePowerNotices(nullptr);
  sleep_callback(platform::kPowerWillSleep);
  EXPECT_EQ(gCalls, std::vector<std::string>{"save"});
}

}  // namespace
