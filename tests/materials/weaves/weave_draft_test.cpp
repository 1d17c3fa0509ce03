// The weave draft language: each operator's expansion, the defaults, the limits, and every
// message case, with the faults that would read outside a string refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/weaves/WeaveDraft.h"
#include "materials/weaves/Weaving.h"

namespace {

// Runs draft texts through the expander in two ways. Expand() calls expand_draft, which returns
// its message number to the caller, and turns a failure into a marker string; getpat_with_alerts
// hands back a heap string, or null, and reports through the alert sink. SetUp puts in a sink that
// appends to Seen(), so a test clears that list, makes one call and reads what was reported. The
// alphabet is shared state that decides what runs and wraps produce, so it is set anew before each
// test.
struct Shown {
  short context, message;
  char character;
};

std::vector<Shown>& Seen() {
  static std::vector<Shown> seen;
  return seen;
}

class DraftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_ = draft_alert_sink();
    draft_alert_sink() = [](short context, short message, char character) {
      Seen().push_back({context, message, character});
    };
    Seen().clear();
    // Tests that switch to the colour alphabet don't switch back; this call does it for the next
    // one.
    sequence_definition(kThreadingAlphabet);
  }
  void TearDown() override { draft_alert_sink() = kept_; }

  // The expansion, or "<fail>".
  static std::string Expand(const std::string& text, short* message = nullptr) {
    std::string out;
    if (!expand_draft(text, out, message)) return "<fail>";
    return out;
  }

 private:
  DraftAlertSink kept_ = nullptr;
};

struct Case {
  const char* text;
  const char* expansion;
};

TEST_F(DraftTest, ExpandsEveryOperatorUnderTheThreadingAlphabet) {
  // As a count, 0 stands for ten, so 1 block 0 gives ten ones. A template adds indices and wraps:
  // in 8:2, index 7 plus 1 is 8, which in an alphabet of eight is 0, written 1. Interleave repeats
  // the shorter side: 1 ~ 234 gives 12, 13, 14. Palindromes leave out both ends on the way back,
  // so 1234 adds just 32.
  const Case cases[] = {
      {"1-8", "12345678"},
      {"8-1", "87654321"},
      {"1-'8", "1234567812345678"},
      {"1- 8", "18"},
      {"1-4,8-5", "12348765"},
      {"123 [] 321", "111223"},
      {"123 block 2", "112233"},
      {"1 block 0", "1111111111"},
      {"[1 3, 2 2]", "11122"},
      {"[1 2, 2 1|]", "112"},
      {"12:11", "1122"},
      {"8:2", "1"},
      {"12345678 perm 21", "21436587"},
      {"1234 pbox 4321", "4321"},
      {"12 ~ 34", "1324"},
      {"1 ~ 234", "121314"},
      {"1234`", "4321"},
      {"1234 # 1", "4123"},
      {"12 * 3", "121212"},
      {"1234 -> 10", "1234123412"},
      {"11 <> 4", "1234321234"},
      {"44 >< 1", "4321234321"},
      {"1234|", "123432"},
      {"1 upto 4", "1234"},
      {"(12 rep 2) rev", "2121"},
      {"12 block {3}{1}", "1112"},
      {"(1-3) pal", "1232"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expansion) << c.text;
}

TEST_F(DraftTest, KeywordsAreCaseInsensitiveAndPatternsLowerCased) {
  EXPECT_EQ(Expand("1234 REV"), "4321");
  sequence_definition(kDefaultColourAlphabet);
  EXPECT_EQ(Expand("KW"), "kw");
  // Generated symbols come from the alphabet (upper case); the run's end is written as typed.
  EXPECT_EQ(Expand("K-R"), "kWr");
}

TEST_F(DraftTest, DefaultTextsGiveFourHundredSymbols) {
  const std::string threads = Expand(kDefaultThreading);
  ASSERT_EQ(threads.size(), 400u);
  for (size_t i = 0; i < threads.size(); ++i) EXPECT_EQ(threads[i], "12345678"[i % 8]);
  sequence_definition(kDefaultColourAlphabet);
  EXPECT_EQ(Expand(kDefaultWarpColours), std::string(400, 'k'));
}

TEST_F(DraftTest, RunToASymbolOutsideTheCycleStopsAtTheLimit) {
  short message = 0;
  // Stepping through the eight digits never meets A, so the run is cut at the limit. The text
  // comes back together with a message: reaching this limit is no failure.
  const std::string out = Expand("1-A", &message);
  EXPECT_EQ(out.size(), size_t(kDraftResultLimit));
  EXPECT_EQ(message, kDraftUpLimit);
}

TEST_F(DraftTest, LongResultsAreCutAtTheLimit) {
  // 1023 is accepted as an extend count although the result is cut at 1020. Nine blocks of 127
  // would make 1143 and end at 1019.
  const struct {
    const char* text;
    size_t length;
  } cases[] = {
      {"12345678 -> 1023", 1020},               // extend above the limit
      {"(1-8 -> 1000),(1-8 -> 1000)", 1020},    // a long concatenation
      {"(1-8 -> 1000) ~ (1-8 -> 1000)", 1020},  // interleave's pairs
      {"1 block {127}{127}{127}{127}{127}{127}{127}{127}{127}", 1019},
      {"12 * 1000", 1020},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text).size(), c.length) << c.text;
}

TEST_F(DraftTest, EachFaultHasItsMessage) {
  // A list item with count 0 gives an empty operand, which leaves the operators here nothing to
  // index or repeat. The pbox table is refused for having 2 entries where the pattern has 4.
  const struct {
    const char* text;
    short message;
  } cases[] = {
      {"", kDraftNoOperand},
      {"12 34", kDraftTwoOperands},
      {"(12", kDraftUnclosedOpen},
      {"12)", kDraftUnmatchedClose},
      {"(12)) 3", kDraftAfterOutermost},
      {"1-1", kDraftEqualHyphen},
      {"-12", kDraftEqualHyphen},
      {"PAL", kDraftOperatorFirst},
      {"12 ~", kDraftNoLeftOperand},
      {"()", kDraftEmptyParens},
      {"(1 2)", kDraftCrowdedParens},
      {"12 block ab", kDraftBadBlockCount},
      {"12 rep x", kDraftRepeatNotNumber},
      {"12 rep 0", kDraftRepeatRange},
      {"12 rep 1020", kDraftRepeatRange},
      {"12 -> 0", kDraftExtendCount},
      {"12 -> 1024", kDraftExtendCount},
      {"12 # x", kDraftExtendCount},
      {"[1 200]", kDraftListCountHigh},
      {"[1 3, 2]", kDraftListNoCount},
      {"[1 3, $]", kDraftListBad},
      {"[1 3", kDraftListBad},
      {"12 $ 3", kDraftUnexpectedCharacter},
      {"1\r2", kDraftUnexpectedCharacter},
      // Ours: what would read outside a string.
      {"1234 perm [1 0]", kDraftEmptyPermute},
      {"[1 0] perm 12", kDraftEmptyPermute},
      {"12 ~ [1 0]", kDraftEmptyOperand},
      {"[1 0] -> 5", kDraftEmptyOperand},
      {"12 block [1 0]", kDraftEmptyOperand},
      {"1234 pbox 12", kDraftShortTable},
      {"Z:Z", kDraftOutsideAlphabet},
  };
  for (const auto& c : cases) {
    Seen().clear();
    char* result = getpat_with_alerts(c.text, kDraftWarpThreading);
    EXPECT_EQ(result, nullptr) << c.text;
    delete[] result;
    ASSERT_EQ(Seen().size(), 1u) << c.text;
    EXPECT_EQ(Seen()[0].context, kDraftWarpThreading);
    EXPECT_EQ(Seen()[0].message, c.message == kDraftUnexpectedCharacter ? 0 : c.message) << c.text;
  }
  // The unexpected character is shown as itself.
  Seen().clear();
  delete[] getpat_with_alerts("12 $ 3", kDraftTreadling);
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].character, '$');
}

TEST_F(DraftTest, LimitMessagesShowButTheExpansionGoesOn) {
  // The run alone fills the result, so the 2 after the comma finds no room, and still the caller
  // gets a string and not null.
  char* result = getpat_with_alerts("(1-A),2", kDraftTreadling);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::string(result).size(), size_t(kDraftResultLimit));
  delete[] result;
  ASSERT_FALSE(Seen().empty());
  EXPECT_EQ(Seen()[0].message, kDraftUpLimit);
}

TEST_F(DraftTest, OnlyTheAlertingEntryShowsMessages) {
  // The same text reports kDraftTwoOperands through the alerting entry above.
  delete[] getpat("12 34");
  EXPECT_TRUE(Seen().empty());
}

TEST_F(DraftTest, PoolsRefuseTextsBeyondThem) {
  std::string tokens;
  for (int i = 0; i < 300; ++i) tokens += "1,";
  tokens += "1";
  short message = 0;
  EXPECT_EQ(Expand(tokens, &message), "<fail>");
  EXPECT_EQ(message, kDraftPoolFull);
  EXPECT_EQ(Expand(std::string(260, '(') + "1" + std::string(260, ')'), &message), "<fail>");
  EXPECT_EQ(message, kDraftPoolFull);
  // Twelve intermediate results of 1000 symbols outgrow the string pool.
  std::string strings = "(1-8 -> 1000)";
  // Each turn wraps the text in one more rev, so eleven reversals and the first extend make twelve
  // results of 1000 symbols.
  for (int i = 0; i < 11; ++i) strings = "(" + strings + " rev)";
  EXPECT_EQ(Expand(strings, &message), "<fail>");
  EXPECT_EQ(message, kDraftPoolFull);
  // And a fresh evaluation starts with empty pools.
  EXPECT_EQ(Expand("1-4"), "1234");
}

TEST_F(DraftTest, SymbolsBecomeZeroBasedIndices) {
  uint8_t bytes[] = {'1', '0', 'a', 'Z', '!'};
  // Converted in place by the length given, as the array has no closing zero. Digit 1 gives 0 and
  // digit 0 comes last at 9, letters follow from 10 in either case (Z is 10 + 25 = 35), and 255
  // marks what is no symbol.
  string_to_index(bytes, 5);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 9);
  EXPECT_EQ(bytes[2], 10);
  EXPECT_EQ(bytes[3], 35);
  EXPECT_EQ(bytes[4], 255);
}

}  // namespace
