/*
 * Follows an XPath text through the stages of parsing: byte classes, the tidied token list, and
 * the actions the grammar rules report. recording_stream is the probe: v_evaluate reports to its
 * v_action, which appends to a vector, and Describe turns that vector into one string to compare.
 * The token tests stop earlier, at tokens(), where decoding has to come before tidying. The table
 * tests build a new stream for each text, so no tokens or actions carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvcore/xml/XPathStream.h"

namespace {

using namespace TinyXPath;

// A stream that keeps the actions it is given, as the processor's store does.
struct recording_stream : xpath_stream {
  explicit recording_stream(const char* text) : xpath_stream(text) {}
  void v_action(int construct, int form, int number, std::string const& text) override {
    actions.push_back({construct, form, number, text});
  }
  // Gives the index the next action will take, so that a recorded number can point back into the
  // list. In the settings query (3,5,13) names entry 13, counting from 0: the first action of the
  // step inside the brackets.
  int i_get_action_counter() override { return int(actions.size()); }

  // The kinds and texts of the tidied token list, "kind:text" each.
  std::vector<std::string> tokens() {
    v_lexico_decode();
    decoder().v_tokenize_expression();
    std::vector<std::string> out;
    for (lex_token* t = decoder().ltp_first(); t; t = t->ltp_get_next(1))
      out.push_back(std::to_string(t->e_kind) + ":" + t->cp_text);
    return out;
  }

  std::vector<action_item> actions;
};

// Text is added only when there is some: a literal prints as (15,11,0,'1'), an operator as
// (21,44,0). With one string per list, a failure shows both sequences whole.
std::string Describe(const std::vector<action_item>& actions) {
  std::string out;
  for (const action_item& a : actions) {
    out += "(" + std::to_string(a.i_construct) + "," + std::to_string(a.i_form) + "," +
           std::to_string(a.i_number);
    if (!a.S_text.empty()) out += ",'" + a.S_text + "'";
    out += ")";
  }
  return out;
}

TEST(XPathCharClasses, EveryByteHasItsClass) {
  struct Row {
    int byte;
    lexico kind;
  };
  for (const Row& row :
       {Row{0, lex_null},       Row{'\t', lex_space}, Row{'\r', lex_space}, Row{0x0B, lex_none},
        Row{'7', lex_digit},    Row{'q', lex_bchar},  Row{'Q', lex_bchar},  Row{0xC0, lex_bchar},
        Row{0xD7, lex_none},    Row{0xF7, lex_none},  Row{0xFF, lex_bchar}, Row{0xB7, lex_extend},
        Row{0xB6, lex_none},    Row{'#', lex_none},   Row{'~', lex_none},   Row{'/', lex_slash},
        Row{'@', lex_at},       Row{'_', lex_under},  Row{';', lex_scolon}, Row{'"', lex_2_quote},
        Row{'\'', lex_1_quote}, Row{'$', lex_dollar}, Row{'|', lex_orchar}, Row{'!', lex_exclam},
        Row{']', lex_cbrack},   Row{0x80, lex_none}})
    EXPECT_EQ(lex_get_class(static_cast<unsigned char>(row.byte)), row.kind) << row.byte;
}

TEST(XPathTokens, CutTheTextAsTheScannerRulesSay) {
  struct Row {
    const char* text;
    std::vector<std::string> tokens;
  };
  // Spacing and neighbours decide many rows. A hyphen inside a name belongs to it, but between
  // spaces it is token 9. child::x stays one name token, while child ::x splits into 44, 31 and
  // 28. text is 57 only with the parenthesis directly after it. A second dot starts a new number,
  // so 1.2.3 gives 1.2 and .3. Spaces between tokens vanish, yet a trailing one stays as token 2.
  const Row rows[] = {
      {"/preferences/datasource[@name='brush size']",
       {"6:/", "28:preferences", "6:/", "28:datasource", "24:[", "7:@", "28:name", "23:=", "30:brush size",
        "25:]"}},
      {"a-b.c_d:e", {"28:a-b.c_d:e"}},
      {"a - b", {"28:a", "9:-", "28:b"}},
      {"child::x", {"28:child::x"}},
      {"child ::x", {"44:child", "31:::", "28:x"}},
      {"text()", {"57:text", "16:(", "17:)"}},
      {"text ()", {"28:text", "16:(", "17:)"}},
      {"a/text", {"28:a", "6:/", "28:text"}},
      {"1.2.3", {"29:1.2", "29:.3"}},
      {".5 . x", {"29:.5", "8:.", "28:x"}},
      {"12.", {"29:12."}},
      {"a ", {"28:a", "2: "}},
      {"a!=b", {"28:a", "34:!=", "28:b"}},
      {"a! =b", {"28:a", "27:!", "23:=", "28:b"}},
      {"a< =b", {"28:a", "21:<", "23:=", "28:b"}},
      {"a<=b>=c", {"28:a", "35:<=", "28:b", "36:>=", "28:c"}},
      {"//x/..", {"32://", "28:x", "6:/", "33:.."}},
      {"\"it's\"", {"30:it's"}},
      {"''", {"30:"}},
      {"caf\xC3\xA9x", {"28:caf\xC3", "1:\xA9", "28:x"}},
      {"div mod and or", {"40:div", "39:mod", "38:and", "37:or"}},
      {"node comment processing-instruction", {"56:node", "55:comment", "54:processing-instruction"}},
  };
  for (const Row& row : rows) {
    recording_stream s(row.text);
    EXPECT_EQ(s.tokens(), row.tokens) << row.text;
  }
}

TEST(XPathTokens, AnUnterminatedLiteralIsASyntaxError) {
  // In the last text the double quote is still open at the end, since the single quote after b
  // cannot close it. Decoding alone must throw, before any tidying.
  for (const char* text : {"a['x", "\"", "concat('a', \"b')"}) {
    recording_stream s(text);
    EXPECT_THROW(s.v_lexico_decode(), syntax_error) << text;
  }
}

TEST(XPathTokens, TheListWalkEndsAtTheSentinel) {
  recording_stream s("a/b");
  // Called for its effect: it builds the list read below. The tokens a, / and b are at steps 0 to
  // 2, so steps 3 and 10 give null.
  s.tokens();
  lex_token* first = s.decoder().ltp_first();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ltp_get_next(0), first);
  EXPECT_EQ(first->ltp_get_next(2)->cp_text, "b");
  EXPECT_EQ(first->ltp_get_next(3), nullptr);
  EXPECT_EQ(first->ltp_get_next(10), nullptr);
}

// Actions come in postfix order, the parts before the whole. The predicate's path and literal
// therefore precede the comparison (23,33), and (4,7,1) then closes the datasource step with its
// one predicate counted.
TEST(XPathActions, TheSettingsQueryRecordsItsFiftySixActions) {
  const std::string name = "brush size";
  recording_stream s(("/preferences/datasource[@name='" + name + "']").c_str());
  s.v_evaluate();
  const std::vector<action_item> expected = {
      {13, 1, 0, ""},
      {5, 20, 0, ""},
      {208, 0, 0, "preferences"},
      {206, 17, 0, ""},
      {37, 15, 0, ""},
      {7, 32, 0, ""},
      {4, 7, 0, ""},
      {13, 1, 0, ""},
      {5, 20, 0, ""},
      {208, 0, 0, "datasource"},
      {206, 17, 0, ""},
      {37, 15, 0, ""},
      {7, 32, 0, ""},
      {5, 18, 0, ""},
      {208, 0, 0, "name"},
      {206, 17, 0, ""},
      {37, 15, 0, ""},
      {7, 32, 0, ""},
      {4, 7, 0, ""},
      {3, 5, 13, ""},
      {1, 27, 0, ""},
      {19, 21, 0, ""},
      {18, 36, 0, ""},
      {27, 52, 0, ""},
      {26, 54, 0, ""},
      {25, 38, 0, ""},
      {24, 47, 0, ""},
      {15, 10, 0, name},
      {20, 25, 0, ""},
      {19, 22, 0, ""},
      {18, 36, 0, ""},
      {27, 52, 0, ""},
      {26, 54, 0, ""},
      {25, 38, 0, ""},
      {24, 47, 0, ""},
      {23, 33, 0, ""},
      {22, 45, 0, ""},
      {21, 43, 0, ""},
      {14, 0, 0, ""},
      {9, 0, 0, ""},
      {8, 0, 0, ""},
      {4, 7, 1, ""},
      {3, 5, 7, ""},
      {3, 3, 0, ""},
      {2, 0, 0, ""},
      {1, 28, 0, ""},
      {19, 21, 0, ""},
      {18, 36, 0, ""},
      {27, 52, 0, ""},
      {26, 54, 0, ""},
      {25, 38, 0, ""},
      {24, 47, 0, ""},
      {23, 35, 0, ""},
      {22, 45, 0, ""},
      {21, 43, 0, ""},
      {14, 0, 0, ""},
  };
  ASSERT_EQ(expected.size(), 56u);
  EXPECT_EQ(Describe(s.actions), Describe(expected));
}

// The actions of an expression, without the wrapping levels of an operand: only the actions
// whose construct is listed.
std::string Picked(const char* text, std::initializer_list<int> constructs) {
  recording_stream s(text);
  s.v_evaluate();
  std::vector<action_item> picked;
  // With the actions in the outer loop the recorded order is kept. A code listed twice would add
  // its actions twice.
  for (const action_item& a : s.actions)
    for (int c : constructs)
      if (a.i_construct == c) picked.push_back(a);
  return Describe(picked);
}

// Grouping shows in where the operator falls: for 1 - 2 + 3 the (25,40) comes before the operand
// 3, which means (1 - 2) + 3. The form also depends on the place in the chain: a first + is 39, a
// later one 41.
TEST(XPathActions, OperatorChainsAreLeftAssociative) {
  struct Row {
    const char* text;
    // The list's backing array lives as long as rows only because Row is an aggregate initialised
    // with braces. With a constructor taking the list, it would dangle after the declaration.
    std::initializer_list<int> constructs;
    const char* expected;
  };
  const Row rows[] = {
      {"1 or 2 or 3", {15, 21}, "(15,11,0,'1')(15,11,0,'2')(21,44,0)(15,11,0,'3')(21,58,0)"},
      {"1 and 2 and 3", {15, 22}, "(15,11,0,'1')(15,11,0,'2')(22,46,0)(15,11,0,'3')(22,59,0)"},
      {"1 = 2 != 3", {15, 23}, "(15,11,0,'1')(15,11,0,'2')(23,33,0)(15,11,0,'3')(23,61,0)"},
      {"1 < 2 >= 3 > 4",
       {15, 24},
       "(15,11,0,'1')(15,11,0,'2')(24,48,0)(15,11,0,'3')(24,65,0)(15,11,0,'4')(24,63,0)"},
      {"2*3*4", {15, 26}, "(15,11,0,'2')(15,11,0,'3')(26,55,0)(15,11,0,'4')(26,66,0)"},
      {"8 div 2 mod 3", {15, 26}, "(15,11,0,'8')(15,11,0,'2')(26,56,0)(15,11,0,'3')(26,68,0)"},
      {"1 - 2 + 3", {15, 25}, "(15,11,0,'1')(15,11,0,'2')(25,40,0)(15,11,0,'3')(25,41,0)"},
      {"1 + 2", {15, 25}, "(15,11,0,'1')(15,11,0,'2')(25,39,0)"},
  };
  for (const Row& row : rows) EXPECT_EQ(Picked(row.text, row.constructs), row.expected) << row.text;
}

// What the last number means varies: arguments in (16,1,3), predicates in (4,7,2), the token kind
// of child or text in (6,0,44) and (7,29,57). A lone text() is recorded as a function call,
// whereas after a/ it is a node test.
TEST(XPathActions, PathsNodeTestsAndFunctionCalls) {
  struct Row {
    const char* text;
    std::initializer_list<int> constructs;
    const char* expected;
  };
  const Row rows[] = {
      {"/", {2}, "(2,1,0)"},
      {"a/text()", {7}, "(7,32,0)(7,29,57)"},
      {"text()", {7, 16, 208}, "(208,0,0,'text')(16,0,0)"},
      {"concat('a', 'b', 3)", {16, 17}, "(17,0,0)(17,0,0)(17,0,0)(16,1,3)"},
      {"//a//b", {2, 3, 10}, "(3,5,7)(3,4,0)(10,0,0)(2,2,0)"},
      {"a[1][2]", {4, 8}, "(8,0,0)(8,0,0)(4,7,2)"},
      {"child ::a | @b", {5, 6, 18}, "(6,0,44)(5,19,0)(5,18,0)(18,36,0)(18,37,0)"},
      {"-3", {27}, "(27,52,0)(27,53,0)"},
      {"$x", {36}, "(36,0,0)"},
  };
  for (const Row& row : rows) EXPECT_EQ(Picked(row.text, row.constructs), row.expected) << row.text;
}

TEST(XPathActions, BrokenTextIsASyntaxError) {
  for (const char* text : {"", "   ", "a]", "/]", "a[1", "a[@b='c'", "a and b c", "2*3 4", "a = b ]", "f(",
                           "f(1,)", "(1", "a/node", "@", "1 +", "a :: b"}) {
    recording_stream s(text);
    EXPECT_THROW(s.v_evaluate(), syntax_error) << '"' << text << '"';
  }
  // The trailing space leaves a token of kind 2, which must not count as leftover text.
  recording_stream blank("a ");
  EXPECT_NO_THROW(blank.v_evaluate());
}

TEST(XPathActions, TheRuleBudgetStopsDeepNesting) {
  // 14 rule calls for a bare number; each pair of parentheses costs 14 plus twice the inside.
  int calls = 14;
  for (int depth = 1; depth <= 8; ++depth) calls = 14 + 2 * calls;
  ASSERT_EQ(calls, 7154);
  recording_stream eight("((((((((1))))))))");
  eight.v_evaluate();
  EXPECT_EQ(eight.decoder().u_recognize_calls, 7154u);
  recording_stream nine("(((((((((1)))))))))");
  EXPECT_THROW(nine.v_evaluate(), syntax_overflow);
}

TEST(XPathActions, SyntaxErrorMessagesFitTheirField) {
  EXPECT_STREQ(syntax_error("main level").ca_message, "main level");
  EXPECT_STREQ(syntax_error(nullptr).ca_message, "");
  // A text that is too long is dropped whole, not cut; 198 characters are still kept.
  EXPECT_STREQ(syntax_error(std::string(199, 'x').c_str()).ca_message, "");
  EXPECT_EQ(std::string(syntax_error(std::string(198, 'x').c_str()).ca_message).size(), 198u);
}

}  // namespace
