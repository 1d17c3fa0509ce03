// Alerts: which template shows with which texts, the no-alerts log, missing
// templates, and the keyboard equivalents of alert buttons.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempDataHome.h"
#include "app/dialogs/Alerts.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

// Answers the string lists the tests use.
const unsigned char* TestStrings(short list, short index) {
  // Static because callers get a pointer into the stored strings. The table is filled on the first
  // call only, and nothing is inserted afterwards, so those pointers stay valid.
  static std::map<std::pair<short, short>, std::string> table;
  auto put = [](short l, short i, const std::string& text) {
    // Stored as a length byte followed by the characters: "Really?" becomes 7 and then its seven
    // letters. One byte holds the length, so a text may have at most 255 characters.
    table[{l, i}] = std::string(1, char(text.size())) + text;
  };
  if (table.empty()) {
    put(1, 12, "Please type a whole number.");
    put(1, 251, "Cannot open \"^3\".");
    put(1, 30, "Really?");
    put(25, 1, "Plug-in error '%c%c%c%c': ");
    put(25, 2, "Hostile %s%n %d %c%x %d %d");
    put(27, 3, "not here: %s");
    put(32, 4, "The script broke.");
  }
  auto it = table.find({list, index});
  return it == table.end() ? nullptr : reinterpret_cast<const unsigned char*>(it->second.data());
}

struct Shown {
  AlertKind kind;
  short id;
  AlertTexts texts;
};

// Stands in for the alert window: it keeps what it was asked to show and answers at once. Template
// ids other than the two generic ones and 300 count as missing, which is how the tests reach the
// fallback paths.
class RecordingPresenter : public AlertPresenter {
 public:
  bool hasTemplate(short id) const override {
    return id == kGenericAlert || id == kGenericCancelAlert || id == 300;
  }
  short show(AlertKind kind, short id, const AlertTexts& texts) override {
    shown.push_back({kind, id, texts});
    return answer;
  }
  void beep() override { ++beeps; }
  std::vector<Shown> shown;
  // Differs from 1, the result when no alert could be shown or alerts are off, so a test can tell
  // a user's choice from a fallback.
  short answer = 2;
  int beeps = 0;
};

class AlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetIndexStringSource(TestStrings);
    SetAlertPresenter(&presenter);
    // The four texts outlive a single alert, so those of an earlier test could otherwise turn up
    // in this one's messages.
    ParamText("", "", "", "");
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    // The presenter is a member of the fixture; the global pointer to it must be dropped before
    // the fixture is destroyed.
    SetAlertPresenter(nullptr);
    SetNoAlerts(false);
  }
  // Opens the file anew on each call, so it sees what has been written up to then; a missing file
  // gives an empty list.
  std::vector<std::string> LogLines() {
    std::ifstream in(home.folder() + "/alert_log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  TempDataHome home;
  RecordingPresenter presenter;
};

TEST_F(AlertsTest, EachFamilyMemberShowsItsTemplateWithTheMessageAsFirstText) {
  struct Case {
    short (*call)(short);
    short index;
    AlertKind kind;
    short id;
    const char* text;
  } cases[] = {
      {stop_alert, 12, AlertKind::Stop, kGenericAlert, "Please type a whole number."},
      {caution_alert, 30, AlertKind::Caution, kGenericAlert, "Really?"},
      {note_alert, 30, AlertKind::Note, kGenericAlert, "Really?"},
      {stop_cancel_alert, 30, AlertKind::Stop, kGenericCancelAlert, "Really?"},
      {error_scripting, 4, AlertKind::Stop, kGenericAlert, "The script broke."},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so the count of one below speaks of this call alone.
    presenter.shown.clear();
    EXPECT_EQ(c.call(c.index), 2);  // the item the user chose
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].kind, c.kind);
    EXPECT_EQ(presenter.shown[0].id, c.id);
    EXPECT_EQ(presenter.shown[0].texts[0], c.text);
  }
}

TEST_F(AlertsTest, TextsGivenBeforeTheMessageAreSubstitutedIntoIt) {
  // The placeholders count from ^0, so ^3 takes the fourth text. The finished message then goes
  // into slot 0, while slot 3 keeps the file name.
  ParamText(nullptr, nullptr, nullptr, "Jotterine.rsrc");
  stop_alert(251);
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].texts[0], "Cannot open \"Jotterine.rsrc\".");
  EXPECT_EQ(presenter.shown[0].texts[3], "Jotterine.rsrc");
}

// Without the string tables, the alert that says the resources are missing
// still says so in words, with the file name the program carries itself.
TEST_F(AlertsTest, TheMissingResourcesAlertHasABuiltInText) {
  SetIndexStringSource([](short, short) -> const unsigned char* { return nullptr; });
  EXPECT_EQ(EntryText(kFileNamesList, kLocalizedFileEntry), "Jotterine.rsrc");
  ParamText(nullptr, nullptr, nullptr, "Jotterine.rsrc");
  stop_alert(kAlertLocalizedFileMissing);
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].texts[0],
            "Jotterine cannot find or open its resource file \u201cJotterine.rsrc\u201d. Please reinstall "
            "Jotterine.");
  // Entries without a built-in text stay empty; a table's own text wins.
  EXPECT_EQ(EntryText(kMessagesList, 12), "");
  SetIndexStringSource(TestStrings);
  EXPECT_EQ(EntryText(kMessagesList, kAlertLocalizedFileMissing), "Cannot open \"^3\".");
}

TEST_F(AlertsTest, AGivenTextReplacesTheListEntry) {
  // The first byte is the length, 5. The hex escape ends at H because H is no hex digit; a text
  // starting with A to F would be swallowed into the escape and need a split literal.
  const unsigned char text[] = "\x05Hello";
  stop_alert(1, 12, text);
  EXPECT_EQ(presenter.shown.at(0).texts[0], "Hello");
}

TEST_F(AlertsTest, PluginMessagesSpellTheCodeAndAppendTheDetail) {
  // The code is packed with its first character in the highest byte, and the four %c of list 25,
  // entry 1 spell it in that order.
  note_alert_plugin(1, ('E' << 24) | ('R' << 16) | ('R' << 8) | '!', "disk full");
  EXPECT_EQ(presenter.shown.at(0).texts[0], "Plug-in error 'ERR!': disk full");
  presenter.shown.clear();
  // The message joins two entries: the prefix from list 25 with the code spelled out, then list
  // 27's entry with the name in place of %s. The result is a code of its own, '!IMP', not the
  // 'ABCD' passed in.
  EXPECT_EQ(unimplemented_msg(1, ('A' << 24) | ('B' << 16) | ('C' << 8) | 'D', "Twirl"),
            ('!' << 24) | ('I' << 16) | ('M' << 8) | 'P');
  EXPECT_EQ(presenter.shown.at(0).texts[0], "Plug-in error 'ABCD': not here: Twirl");
}

TEST_F(AlertsTest, AFormatAskingForMoreThanItIsGivenIsWrittenAsItStands) {
  // The code supplies four numbers: 0x41, 0x42, 0x43 and 0x44, or 65 to 68. They go in turn to %d
  // (65), %c (B), %x (43) and %d (68). %s and %n use up none of them, and the last %d finds none
  // left, so these three stay as written.
  note_alert_plugin(2, 0x41424344, "");
  // Text and unknown conversions get nothing; the fifth number does not exist.
  EXPECT_EQ(presenter.shown.at(0).texts[0], "Hostile %s%n 65 B43 68 %d");
}

TEST_F(AlertsTest, MissingTemplatesNeverBlock) {
  // A missing stop template only beeps. The other kinds, as with 998 below, report the missing
  // number in a generic stop alert. Both return 1 even though the presenter would answer 2.
  EXPECT_EQ(stop_alrt(999), 1);
  EXPECT_EQ(presenter.beeps, 1);
  EXPECT_TRUE(presenter.shown.empty());
  EXPECT_EQ(note_alrt(998), 1);
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].kind, AlertKind::Stop);
  EXPECT_EQ(presenter.shown[0].texts[0], "ALRT not found - 998");
  EXPECT_EQ(caution_alrt(300), 2);  // an existing template shows
}

TEST_F(AlertsTest, WithoutAlertsMessagesGoToTheLogInTheUsersDataFolder) {
  SetNoAlerts(true);
  EXPECT_EQ(stop_alert(12), 1);
  // This call gets a template number and no message, so the number is all it can log.
  EXPECT_EQ(stop_alrt(146), 1);
  EXPECT_EQ(note_alert_plugin(1, 0x41424344, "x"), 1);
  EXPECT_EQ(error("plain text"), 1);
  // A scripting error must not stop an unattended run with a modal alert.
  EXPECT_EQ(error_scripting(4), 1);
  // The report of a missing template follows the same rule: it becomes a log line, not an alert.
  EXPECT_EQ(note_alrt(998), 1);
  EXPECT_TRUE(presenter.shown.empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "Alert: Please type a whole number.",
                            "Alert: Alert number '146' was triggered.",
                            "Alert: Plug-in error 'ABCD': x",
                            "Alert: plain text",
                            "Alert: The script broke.",
                            "Alert: ALRT not found - 998",
                        }));
  EXPECT_EQ(GetAlertLogPathName().ToUTF8(), home.folder() + "/alert_log.txt");
}

// Without alerts, the members that log their message do so; caution and
// stop-with-cancel alerts go through their template and log its number.
TEST_F(AlertsTest, WithoutAlertsEachFamilyMemberLogsItsOwnLine) {
  struct Case {
    short (*call)(short);
    short index;
    const char* line;
  } const cases[] = {
      {stop_alert, 12, "Alert: Please type a whole number."},
      {note_alert, 30, "Alert: Really?"},
      {caution_alert, 30, "Alert: Alert number '6' was triggered."},
      {stop_cancel_alert, 30, "Alert: Alert number '146' was triggered."},
  };
  SetNoAlerts(true);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(c.index), 1);
    expected.push_back(c.line);
  }
  EXPECT_TRUE(presenter.shown.empty());
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(AlertsTest, TheLogIsAppendedToNeverTruncated) {
  // An output stream creates the file but not its folder. The unnamed stream on the next line is
  // closed at the end of its statement, so the old line is on disk before the logger opens the
  // file.
  std::filesystem::create_directories(home.folder());
  std::ofstream(home.folder() + "/alert_log.txt") << "Alert: from an earlier run\n";
  SetNoAlerts(true);
  log_alert_message("now");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Alert: from an earlier run", "Alert: now"}));
}

TEST(AlertFilter, KeysChooseButtons) {
  // The filter learns from this callback which items are buttons; here only 1 and 2 are.
  auto isButton = [](short item, void*) { return item == 1 || item == 2; };
  using testevents::Key;
  // Escape and a full stop with Control or Command choose item 2 whatever the default is. Return
  // and Enter choose the default item, but only if it is a button.
  struct Case {
    platform::Event event;
    short defaultItem;
    short expected;  // 0: not handled
  } cases[] = {
      {Key(platform::kKeyEscape), 1, 2},
      {Key(platform::kKeyEscape, 0, 27), 2, 2},
      {Key('.', platform::kControl, '.'), 1, 2},
      {Key('.', platform::kCommand, '.'), 1, 2},
      {Key('.', 0, '.'), 1, 0},  // a plain full stop cancels nothing
      {Key(platform::kKeyReturn), 1, 1},
      {Key(platform::kKeyReturn), 2, 2},
      {Key(platform::kKeyEnter), 2, 2},
      {Key(platform::kKeyReturn), 3, 0},  // item 3 is not a button
      {Key('a'), 1, 0},
      {platform::Event{}, 1, 0},  // not a key
  };
  for (const Case& c : cases) {
    // Starts at 0, so an unhandled key must leave it untouched; that lets one expected value check
    // both the result and the item.
    short item = 0;
    EXPECT_EQ(alert_filter(c.event, c.defaultItem, isButton, nullptr, &item), c.expected != 0);
    EXPECT_EQ(item, c.expected);
  }
}

}  // namespace
