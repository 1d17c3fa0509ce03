// The token, parameter and keyword registries: what they accept and what they refuse.

#include <gtest/gtest.h>

#include <string>

#include "RecordingHost.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

// Registers tokens, parameters and keywords and then looks straight into the tables to see what
// was kept. A refusal shows up as an alert number collected by the recording host, so cases
// compare that list along with the entry, which must be unchanged. Two handlers that do the same
// thing serve as distinct addresses, telling which registration holds an entry. The fixture builds
// tables before a case and drops them after it; the last case works without tables.
bool handler_a(short, session_channel*, token_header*, char**, bool) { return true; }
bool handler_b(short, session_channel*, token_header*, char**, bool) { return true; }

// Fresh registries with no handler of their own for each case.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initialize_scripts({})); }
  void TearDown() override { terminate_scripts(); }
  RecordingHost host;
  // Fetches the tables anew on each call, since a case may initialize again. It may be used only
  // while tables exist: after terminate_scripts the pointer is null.
  ScriptTables& tables() { return *script_tables(); }
};

TEST_F(Registry, StartsWithTheReservedNumbers) {
  for (int token : {5, 6}) EXPECT_EQ(tables().to_table[token].requirements, 0x4001) << token;
  for (int token : {82, 85, 64, 131, 147, 239, 252, 283, 300})
    EXPECT_EQ(tables().to_table[token].requirements, kTokenReserved) << token;
  // Several of these sit right beside a reserved number, such as 81 before 82 and 86 after 85, so
  // a reservation that spilled over would show.
  for (int token : {0, 35, 81, 86, 154, 253, 339})
    EXPECT_EQ(tables().to_table[token].requirements, 0) << token;
  for (int parameter : {5, 6, 40})
    EXPECT_EQ(tables().pn_table[parameter].flags, kParameterReserved) << parameter;
  EXPECT_EQ(tables().pn_table[4].flags, 0);
  EXPECT_EQ(tables().n_kw_table, 0);
  EXPECT_TRUE(RecordingHost::alerts().empty());
}

TEST_F(Registry, TokenRegistrationsRefusedWithTheirAlert) {
  struct Case {
    const char* name;
    short number;
    short alert;  // 0: accepted
  };
  // Occupies 35 for the "taken" row. Its handler and requirements both differ from those the loop
  // registers, so an overwrite of either would be seen below.
  register_token(35, handler_a, kNeedsDocument | kNeedsLayers);
  const Case cases[] = {
      {"a free number", 154, 0},
      {"the last number", 339, 0},
      {"one past the end", 340, 460},
      {"negative", -1, 460},
      {"taken", 35, 461},
      {"parameter change", 5, 461},
      {"reserved", 82, 461},
      {"reserved late in the list", 283, 461},
  };
  for (const Case& c : cases) {
    // The alert list grows until it is cleared, and each row expects just its own.
    RecordingHost::alerts().clear();
    register_token(c.number, handler_b, kNeedsDocument);
    if (c.alert) {
      EXPECT_EQ(RecordingHost::alerts(), std::vector<short>{c.alert}) << c.name;
    } else {
      EXPECT_TRUE(RecordingHost::alerts().empty()) << c.name;
      EXPECT_EQ(tables().to_table[static_cast<std::size_t>(c.number)].handler, &handler_b) << c.name;
    }
  }
  // The refused registrations changed nothing.
  EXPECT_EQ(tables().to_table[35].handler, &handler_a);
  EXPECT_EQ(tables().to_table[35].requirements, kNeedsDocument | kNeedsLayers);
  EXPECT_EQ(tables().to_table[5].handler, nullptr);
  EXPECT_EQ(tables().to_table[82].handler, nullptr);
}

TEST_F(Registry, TokenFlagsAccumulate) {
  // Flags may come before the token has a handler, and a second call adds to the first instead of
  // replacing it.
  register_token_flags(59, kTokenReplacesDocument);
  register_token_flags(59, kTokenStartsNewDocument);
  register_token(59, handler_a, kNeedsDocument);  // leaves the flags as they are
  EXPECT_EQ(tables().to_table[59].flags, kTokenReplacesDocument | kTokenStartsNewDocument);
  register_token_flags(340, 1);
  register_token_flags(-3, 1);
  EXPECT_EQ(RecordingHost::alerts(), (std::vector<short>{460, 460}));
}

TEST_F(Registry, ParameterRegistrations) {
  struct Case {
    const char* name;
    short number;
    script_handler handler;
    bool isLong;
    short alert;
    std::uint16_t flags;  // afterwards
  };
  // The order of the rows matters: 4 and 100 are claimed first and refused when they come up
  // again. A null handler reserves the number and drops the long flag, so 100 ends with
  // kParameterReserved alone.
  const Case cases[] = {
      {"short", 4, handler_a, false, 0, 0},
      {"long", 12, handler_a, true, 0, kParameterIsLong},
      {"reserved by a null handler", 100, nullptr, true, 0, kParameterReserved},
      {"the last number", 186, handler_a, false, 0, 0},
      {"one past the end", 187, handler_a, false, 462, 0},
      {"negative", -2, handler_a, false, 462, 0},
      {"taken", 4, handler_b, true, 463, 0},
      {"reserved at start", 40, handler_b, false, 463, kParameterReserved},
      {"reserved above", 100, handler_b, false, 463, kParameterReserved},
  };
  for (const Case& c : cases) {
    RecordingHost::alerts().clear();
    register_parameter_number(c.number, c.handler, c.isLong);
    if (c.alert) {
      EXPECT_EQ(RecordingHost::alerts(), std::vector<short>{c.alert}) << c.name;
    } else {
      EXPECT_TRUE(RecordingHost::alerts().empty()) << c.name;
    }
    // Numbers outside the table, such as -2, have no entry to compare.
    if (c.number >= 0 && c.number < kParameterCount) {
      EXPECT_EQ(tables().pn_table[static_cast<std::size_t>(c.number)].flags, c.flags) << c.name;
    }
  }
  EXPECT_EQ(tables().pn_table[4].handler, &handler_a);
}

TEST_F(Registry, KeywordsDuplicatesAndAlternates) {
  register_keyword("undo", handler_a);
  // The duplicate still takes an entry, index 1, but the search answers with the first match. Only
  // register_keyword_alternate refuses a text that is already there.
  register_keyword("undo", handler_b);  // allowed: the first keeps answering
  EXPECT_TRUE(RecordingHost::alerts().empty());
  EXPECT_EQ(find_keyword("undo"), 0);
  EXPECT_EQ(tables().kw_table[0].handler, &handler_a);

  register_keyword_alternate("undo", handler_b, true);  // the text is taken
  EXPECT_EQ(RecordingHost::alerts(), std::vector<short>{459});
  register_keyword_alternate("forward_one", handler_b, true);
  register_keyword_alternate("backward_one", handler_b, false);
  EXPECT_EQ(RecordingHost::alerts().size(), 1u);
  // Two for "undo" and one for each accepted alternate; the refused one took no entry. That puts
  // "forward_one" at 2 and "backward_one" at 3.
  EXPECT_EQ(tables().n_kw_table, 4);
  EXPECT_EQ(tables().kw_table[2].alternate, 1);
  EXPECT_EQ(tables().kw_table[3].alternate, 0);
  EXPECT_STREQ(keyword_text(3), "backward_one");
  EXPECT_EQ(find_keyword("Undo"), -1);  // exact, case and all
  EXPECT_EQ(find_keyword("forward"), -1);
  EXPECT_EQ(find_keyword("forward_one_"), -1);
  // The explicit length 5 keeps the zero byte in the string; without it the text would end at
  // "undo" and be found.
  EXPECT_EQ(find_keyword(std::string("undo\0", 5)), -1) << "a zero byte is part of the text";
  EXPECT_EQ(find_keyword(""), -1);
  // A prefix or an extension of a taken text is a text of its own.
  register_keyword_alternate("back", handler_b, true);
  register_keyword_alternate("backward_one_more", handler_b, true);
  EXPECT_EQ(RecordingHost::alerts().size(), 1u);
  EXPECT_EQ(find_keyword("back"), 4);
  // The last entry is "backward_one_more" at 5, so 6 is one past the end and gives an empty text,
  // not a null pointer.
  EXPECT_STREQ(keyword_text(6), "");
}

TEST_F(Registry, TheFiveHundredAndFirstKeywordIsRefused) {
  // Fills the table exactly, from "word0" to "word499", without an alert; the next keyword is
  // refused by either call with 458.
  for (int i = 0; i < kKeywordCapacity; ++i)
    register_keyword(("word" + std::to_string(i)).c_str(), handler_a);
  EXPECT_TRUE(RecordingHost::alerts().empty());
  register_keyword("one_too_many", handler_a);
  register_keyword_alternate("one_more", handler_a, true);
  EXPECT_EQ(RecordingHost::alerts(), (std::vector<short>{458, 458}));
  EXPECT_EQ(tables().n_kw_table, kKeywordCapacity);
  EXPECT_STREQ(keyword_text(kKeywordCapacity - 1), "word499");
  EXPECT_EQ(find_keyword("one_too_many"), -1);
}

// Each handler registers itself when called in mode 0, in the order given.
bool register_first(short mode, session_channel*, token_header*, char**, bool) {
  // In other modes the handler registers nothing and still reports success.
  if (mode == kHandlerRegister) {
    register_keyword("first", register_first);
    register_token(200, register_first, kNeedsDocument);
  }
  return true;
}
bool register_second(short mode, session_channel*, token_header*, char**, bool) {
  if (mode == kHandlerRegister) {
    register_keyword("second", register_second);
    register_parameter_number(20, register_second, true);
  }
  return true;
}

TEST_F(Registry, InitializingCallsEveryHandlerInOrderAndStartsAfresh) {
  // Given in the reverse of their names' order, so the indexes 0 and 1 can only come from the
  // order of this list.
  const script_handler handlers[] = {register_second, register_first};
  ASSERT_TRUE(initialize_scripts(handlers));
  EXPECT_EQ(find_keyword("second"), 0);
  EXPECT_EQ(find_keyword("first"), 1);
  EXPECT_EQ(tables().to_table[200].handler, &register_first);
  EXPECT_EQ(tables().pn_table[20].flags, kParameterIsLong);

  // A second start (after the workspace changed) registers everything again without conflicts.
  const script_handler onlyFirst[] = {register_first};
  // No terminate_scripts comes between the two starts. Had the old tables been kept, token 200
  // would count as taken and raise alert 461.
  ASSERT_TRUE(initialize_scripts(onlyFirst));
  EXPECT_TRUE(RecordingHost::alerts().empty());
  EXPECT_EQ(tables().n_kw_table, 1);
  EXPECT_EQ(find_keyword("first"), 0);
  EXPECT_EQ(find_keyword("second"), -1);
  EXPECT_EQ(tables().pn_table[20].handler, nullptr);
}

TEST(RegistryNotBuilt, RegistrationsAndLookupsDoNothing) {
  // This case has no fixture, so it drops the tables itself, whatever ran before it.
  terminate_scripts();
  RecordingHost host;
  register_token(35, handler_a, 0);
  register_keyword("undo", handler_a);
  register_parameter_number(4, handler_a, false);
  EXPECT_EQ(script_tables(), nullptr);
  EXPECT_EQ(find_keyword("undo"), -1);
  EXPECT_EQ(handler_for_token(token_header{35, 0, 8}), nullptr);
  // Without tables a registration is ignored silently, unlike a refused one, which raises an
  // alert.
  EXPECT_TRUE(RecordingHost::alerts().empty());
}

}  // namespace
