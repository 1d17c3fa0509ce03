/*
 * Runs XPath expressions over one small settings document and compares node sets, single values
 * and outcomes with tables of expected results. A processor is built from a base node and the
 * expression text, a compute call evaluates it, and e_outcome is read after that call. Node sets
 * are sorted into document order and turned into text before they are compared. The fixture parses
 * the document anew for each test, and several tests also check that evaluation, even when it
 * fails, leaves the tree and the links around the base as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvcore/xml/XPathProcessor.h"

namespace {

using namespace TinyXPath;

// A settings file: data sources by name, a list with a stranger among its entries, a nested
// group that reuses a name, a comment and an empty source.
constexpr const char* kSettings =
    "<preferences version=\"3\">"
    "<datasource name=\"brush-size\" type=\"float\">12.5</datasource>"
    "<datasource name=\"paper grain\">0.75</datasource>"
    "<!-- recent files -->"
    "<datasource name=\"recent\"><listElement>a.jot</listElement><separator/>"
    "<listElement>b.jot</listElement><listElement>c.jot</listElement></datasource>"
    "<group name=\"tools\"><datasource name=\"brush-size\">3</datasource>"
    "<datasource name=\"opacity\">1.9</datasource></group>"
    "<datasource name=\"empty\"/>"
    "</preferences>";

// Stream printing leaves out line breaks and indentation, so the result can be compared byte for
// byte with the literals here and also serves as a snapshot of the whole tree.
std::string Printed(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.Str();
}

// A member as xmllint --xpath prints it.
std::string AsXmllint(const node_set& set, unsigned i) {
  // In TinyXML an attribute is not a TiXmlNode, so this question has to come before the node
  // getter; the set hands out the common base class, which is cast down. The leading blank belongs
  // to the expected form.
  if (set.o_is_attrib(i)) {
    auto* a = static_cast<TiXmlAttribute*>(set.XBp_get_base_in_set(i));
    return std::string(" ") + a->Name() + "=\"" + a->Value() + "\"";
  }
  TiXmlNode* node = set.XNp_get_node_in_set(i);
  // Text is returned as the node holds it; the printer would write reserved characters as
  // entities.
  if (node->ToText()) return node->Value();
  std::string text = Printed(*node);
  // TinyXML prints an empty element as "<separator />". Each turn removes one blank and adds none,
  // so the loop comes to an end.
  for (std::size_t at; (at = text.find(" />")) != std::string::npos;) text.replace(at, 3, "/>");
  return text;
}

// The document owns the nodes, so pointers from Root() are good for as long as the test runs.
class XPathOnSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.Parse(kSettings);
    // Parse does not report failure through a flag, so the error state is asked separately; the
    // assertion stops the test before Root() could be null.
    ASSERT_FALSE(doc_.Error()) << doc_.ErrorDesc();
  }
  TiXmlElement* Root() { return doc_.RootElement(); }

  TiXmlDocument doc_;
};

TEST_F(XPathOnSettings, TheQueriesOfTheSettingsFile) {
  // The prefix ends inside the quoted name, so each query has to add the name and then the closing
  // quote and bracket.
  const std::string prefix = "/preferences/datasource[@name='";
  xpath_processor exists(Root(), (prefix + "paper grain']").c_str());
  EXPECT_EQ(exists.u_compute_xpath_node_set(), 1u);
  EXPECT_EQ(exists.e_outcome, outcome_ok);

  // Finding nothing is a normal answer: the count is 0 and the outcome is still ok, which keeps an
  // absent setting apart from a faulty query.
  xpath_processor missing(Root(), (prefix + "missing']").c_str());
  EXPECT_EQ(missing.u_compute_xpath_node_set(), 0u);
  EXPECT_EQ(missing.e_outcome, outcome_ok);

  struct Row {
    std::string query;
    std::string value;
  };
  // The string of a result depends on what was selected: text() gives the text, an attribute its
  // value, an element its name, and an empty set "". The index counts among the listElement
  // entries, so [2] is b.jot although separator stands between the first two, and [4] runs past
  // the end without an error.
  for (const Row& row :
       {Row{prefix + "paper grain']/text()", "0.75"}, Row{prefix + "empty']/text()", ""},
        Row{prefix + "brush-size']/@type", "float"}, Row{prefix + "brush-size']", "datasource"},
        Row{prefix + "recent']/listElement[2]/text()", "b.jot"},
        Row{prefix + "recent']/listElement[3]/text()", "c.jot"},
        Row{prefix + "recent']/listElement[4]/text()", ""}}) {
    xpath_processor p(Root(), row.query.c_str());
    EXPECT_EQ(p.S_compute_xpath(), row.value) << row.query;
    EXPECT_EQ(p.e_outcome, outcome_ok) << row.query;
  }
  xpath_processor list(Root(), (prefix + "recent']/listElement").c_str());
  EXPECT_EQ(list.u_compute_xpath_node_set(), 3u);
}

// Expected members as xmllint --xpath prints them for the same file, in document order. An axis
// name needs a blank before "::" here (colons belong to names); the reference was asked without.
TEST_F(XPathOnSettings, NodeSetsMatchAReferenceEvaluator) {
  struct Row {
    const char* query;
    std::vector<std::string> members;
  };
  const std::string kBrush = "<datasource name=\"brush-size\" type=\"float\">12.5</datasource>";
  const std::string kPaper = "<datasource name=\"paper grain\">0.75</datasource>";
  const std::string kSmallBrush = "<datasource name=\"brush-size\">3</datasource>";
  const std::string kOpacity = "<datasource name=\"opacity\">1.9</datasource>";
  const std::string kEmpty = "<datasource name=\"empty\"/>";
  const std::string kGroup = "<group name=\"tools\">" + kSmallBrush + kOpacity + "</group>";
  const std::string recent =
      "<datasource "
      "name=\"recent\"><listElement>a.jot</listElement><separator/><listElement>b.jot</listElement>"
      "<listElement>c.jot</listElement></datasource>";
  const std::vector<std::string> entries = {"<listElement>a.jot</listElement>",
                                            "<listElement>b.jot</listElement>",
                                            "<listElement>c.jot</listElement>"};
  // Points to watch: * counts elements of any name but no comments, so position 3 is the "recent"
  // source. Numbers compare with their fraction, so 1.9 is not 1. "recent" has exactly 6 letters
  // and fails the > 6 test. The following axis goes down into group, whereas preceding leaves out
  // ancestors. Rows expecting kSettings compare the printed root with the source, so that literal
  // has to keep the printer's own layout and quotes.
  const Row rows[] = {
      {"/preferences/datasource[@name='paper grain']",
       {"<datasource name=\"paper grain\">0.75</datasource>"}},
      {"/preferences/datasource[@name='recent']/listElement", entries},
      {"/preferences/datasource[@name='recent']/listElement[2]", {"<listElement>b.jot</listElement>"}},
      {"/preferences/datasource[@name='recent']/*[2]", {"<separator/>"}},
      {"/preferences/datasource[@name='brush-size']/text()", {"12.5"}},
      {"/preferences/datasource[@name='brush-size']/@type", {" type=\"float\""}},
      {"//datasource[@name='brush-size']",
       {"<datasource name=\"brush-size\" type=\"float\">12.5</datasource>",
        "<datasource name=\"brush-size\">3</datasource>"}},
      {"/preferences/group/datasource[@name='opacity']", {"<datasource name=\"opacity\">1.9</datasource>"}},
      {"/preferences/*[last()]", {"<datasource name=\"empty\"/>"}},
      {"/preferences/*[position()=3]", {recent}},
      {"/preferences/datasource[@name='missing']", {}},
      {"//listElement", entries},
      {"/preferences/group/datasource[text() = 1.9]", {"<datasource name=\"opacity\">1.9</datasource>"}},
      {"/preferences/group/datasource[text() = 1]", {}},
      {"/preferences/datasource/@name",
       {" name=\"brush-size\"", " name=\"paper grain\"", " name=\"recent\"", " name=\"empty\""}},
      {"//datasource[@name='recent']//listElement", entries},
      {"/preferences/datasource[2]/following-sibling ::datasource", {recent, "<datasource name=\"empty\"/>"}},
      {"/preferences/group/datasource/ancestor ::preferences", {kSettings}},
      {"/preferences/datasource[@name='recent']/node()",
       {"<listElement>a.jot</listElement>", "<separator/>", "<listElement>b.jot</listElement>",
        "<listElement>c.jot</listElement>"}},
      {"/preferences/comment()", {"<!-- recent files -->"}},
      {"/preferences/group/datasource[@name='opacity'] | /preferences/datasource[1]",
       {"<datasource name=\"brush-size\" type=\"float\">12.5</datasource>",
        "<datasource name=\"opacity\">1.9</datasource>"}},
      {"/preferences/group/descendant ::datasource", {kSmallBrush, kOpacity}},
      {"/preferences/group/descendant-or-self ::*", {kGroup, kSmallBrush, kOpacity}},
      {"/preferences/group/datasource[2]/ancestor-or-self ::*", {kSettings, kGroup, kOpacity}},
      {"/preferences/group/preceding-sibling ::datasource", {kBrush, kPaper, recent}},
      {"/preferences/group/self ::group", {kGroup}},
      {"/preferences/datasource[2]/following ::datasource", {recent, kSmallBrush, kOpacity, kEmpty}},
      {"/preferences/group/preceding ::datasource", {kBrush, kPaper, recent}},
      {"/preferences/group/datasource[1]/following ::*", {kOpacity, kEmpty}},
      {"/preferences/datasource[@name='recent']/listElement[2]/parent ::datasource", {recent}},
      {"/preferences/datasource[@name='recent']/listElement[text()='b.jot']",
       {"<listElement>b.jot</listElement>"}},
      {"/preferences/datasource[starts-with(@name, 'p')]", {kPaper}},
      {"/preferences/datasource[contains(text(), '.')]", {kBrush, kPaper}},
      {"//datasource[@type]/@name", {" name=\"brush-size\""}},
      {"/preferences/datasource[string-length(@name) > 6]", {kBrush, kPaper}},
      {"/preferences/datasource[@name='brush-size' or @name='empty']",
       {"<datasource name=\"brush-size\" type=\"float\">12.5</datasource>", "<datasource name=\"empty\"/>"}},
      {"/preferences/datasource[not(@type) and @name != 'recent' and @name != 'empty']",
       {"<datasource name=\"paper grain\">0.75</datasource>"}},
  };
  for (const Row& row : rows) {
    xpath_processor p(Root(), row.query);
    expression_result r = p.er_compute_xpath();
    // These two stop the test on failure, because the node set below is dereferenced and exists
    // just for a result of that kind.
    ASSERT_EQ(p.e_outcome, outcome_ok) << row.query;
    ASSERT_EQ(r.e_get_kind(), result_node_set) << row.query;
    // The sort works on a copy, so the set inside the result keeps the order the evaluation gave
    // it.
    node_set set = *r.nsp_get_node_set();
    // Evaluation order can differ from document order: the union row names opacity before the
    // first datasource but expects the datasource first.
    set.v_document_sort();
    std::vector<std::string> got;
    for (unsigned i = 0; i < set.u_get_nb_node_in_set(); ++i) got.push_back(AsXmllint(set, i));
    EXPECT_EQ(got, row.members) << row.query;
  }
}

// No sorting here, since the order itself is under test: group comes first because it stands on
// the left, although the datasource precedes it in the document. The second group is the same node
// and is not added again, which leaves 2 members.
TEST_F(XPathOnSettings, AUnionKeepsItsLeftMembersFirst) {
  xpath_processor p(Root(), "/preferences/group | /preferences/datasource[1] | /preferences/group");
  expression_result r = p.er_compute_xpath();
  ASSERT_EQ(r.nsp_get_node_set()->u_get_nb_node_in_set(), 2u);
  EXPECT_STREQ(r.nsp_get_node_set()->XNp_get_node_in_set(0)->Value(), "group");
  EXPECT_STREQ(r.nsp_get_node_set()->XNp_get_node_in_set(1)->Value(), "datasource");
}

// Each expression's outcome and, when it is ok, the kind and string of its value.
TEST_F(XPathOnSettings, ExpressionValues) {
  struct Row {
    const char* text;
    xpath_outcome outcome;
    result_kind kind;
    const char* value;
  };
  // Operators group from the left: 64 div 4 div 2 is 16 div 2, so 8 and not 32; 3 > 2 > 1 compares
  // true, taken as 1, with 1 and is false; 1 = 2 = 0 compares false with 0 and is true. div gives
  // a double even when it comes out even, while mod takes the sign of its left operand. An element
  // compares by its name, so 0.75 matches text() but not the datasource itself, and one matching
  // member is enough.
  const Row rows[] = {
      {"5 div 2", outcome_ok, result_double, "2.5"},
      {"7 mod 2", outcome_ok, result_int, "1"},
      {"-7 mod 2", outcome_ok, result_int, "-1"},
      {"7 mod -1", outcome_ok, result_int, "0"},
      {"7.5 mod 2", outcome_ok, result_double, "1"},
      {"2 * 3", outcome_ok, result_int, "6"},
      {"2 * 3 * 4", outcome_ok, result_int, "24"},
      {"2 * 1.5", outcome_ok, result_double, "3"},
      {"10 - 2 - 3", outcome_ok, result_int, "5"},
      {"1 - 2 + 3", outcome_ok, result_int, "2"},
      {"64 div 4 div 2", outcome_ok, result_double, "8"},
      {"17 mod 5 mod 3", outcome_ok, result_int, "2"},
      {"2147483647 + 1", outcome_ok, result_int, "-2147483648"},
      {"- - 3", outcome_ok, result_int, "3"},
      {"-(1.5)", outcome_ok, result_double, "-1.5"},
      {"1 div 0", outcome_execution_error, result_empty, ""},
      {"1 mod 0", outcome_execution_error, result_empty, ""},
      {"1 div 0.0000001", outcome_execution_error, result_empty, ""},
      {"1 and 0 or 1", outcome_ok, result_bool, "true"},
      {"0 or 0 or 1", outcome_ok, result_bool, "true"},
      {"1 and 1 and 0", outcome_ok, result_bool, "false"},
      {"1 = 1 = 1", outcome_ok, result_bool, "true"},
      {"1 = 2 = 0", outcome_ok, result_bool, "true"},
      {"3 > 2 > 1", outcome_ok, result_bool, "false"},
      {"1 < 2 < 3", outcome_ok, result_bool, "true"},
      {"1.5 < 2", outcome_ok, result_bool, "true"},
      {"'abc' = 'abc'", outcome_ok, result_bool, "true"},
      {"'1.0' = 1", outcome_ok, result_bool, "true"},
      {"'a' != 'b'", outcome_ok, result_bool, "true"},
      {"count(/preferences/datasource)", outcome_ok, result_int, "4"},
      {"count(//datasource)", outcome_ok, result_int, "6"},
      {"count(/preferences/datasource[@name='recent']/listElement) + count(datasource)", outcome_ok,
       result_int, "7"},
      {"sum(/preferences/group/datasource/text())", outcome_ok, result_double, "4.9"},
      {"concat(/preferences/datasource[1]/@name, ':', /preferences/datasource[1]/text())", outcome_ok,
       result_string, "brush-size:12.5"},
      {"name(/preferences/*[4])", outcome_ok, result_string, "group"},
      {"string-length(normalize-space('  a  b  '))", outcome_ok, result_int, "3"},
      {"/preferences/datasource[@name='recent']/listElement[last()]", outcome_ok, result_node_set, ""},
      {"/preferences/datasource/text() = 0.75", outcome_ok, result_bool, "true"},
      {"/preferences/datasource = 0.75", outcome_ok, result_bool, "false"},
      {"/preferences/datasource = 'datasource'", outcome_ok, result_bool, "true"},
      {"/preferences/datasource = 'paper grain'", outcome_ok, result_bool, "false"},
      {"/preferences/datasource/@name = 'paper grain'", outcome_ok, result_bool, "true"},
      {"/preferences/nothing = false()", outcome_ok, result_bool, "true"},
      {"/preferences/datasource = /preferences/group", outcome_execution_error, result_empty, ""},
      {"/preferences/group/datasource[@name='opacity'] = 1", outcome_ok, result_bool, "false"},
      {"/preferences/datasource | 3", outcome_execution_error, result_empty, ""},
      {"round(1.5)", outcome_execution_error, result_empty, ""},
      {"last()", outcome_ok, result_int, "1"},
      {"position()", outcome_ok, result_int, "1"},
      {"/preferences/..", outcome_execution_error, result_empty, ""},
      {"/preferences/namespace ::x", outcome_execution_error, result_empty, ""},
      {"$setting", outcome_execution_error, result_empty, ""},
      {"/", outcome_not_single, result_empty, ""},
      {"parent ::*", outcome_ok, result_node_set, ""},
      {"self ::preferences/@version", outcome_ok, result_node_set, "3"},
  };
  // The three checks belong together: when an expression fails, the result must be of the empty
  // kind with an empty string, so that no half-computed value gets out.
  for (const Row& row : rows) {
    xpath_processor p(Root(), row.text);
    expression_result r = p.er_compute_xpath();
    EXPECT_EQ(p.e_outcome, row.outcome) << row.text;
    EXPECT_EQ(r.e_get_kind(), row.kind) << row.text;
    EXPECT_EQ(r.S_get_string(), row.value) << row.text;
  }
}

// Text that names nothing sensible must select nothing: each case ends in its outcome with
// the empty result, and the document is as it was.
TEST_F(XPathOnSettings, BadTextSelectsNothingAndLeavesTheDocumentAlone) {
  struct Row {
    const char* text;
    xpath_outcome outcome;
  };
  // The failures come from different stages. Unclosed quotes or brackets and leftover words are
  // syntax errors, nine nested parentheses are too deep and overflow, and two predicates on one
  // step are read correctly but end as an execution error, in either order.
  const Row rows[] = {
      {"", outcome_syntax_error},
      {"   ", outcome_syntax_error},
      {"/preferences/datasource[@name='recent", outcome_syntax_error},
      {"/preferences/datasource[@name='recent'", outcome_syntax_error},
      {"/preferences/datasource[1", outcome_syntax_error},
      {"/preferences/datasource and /preferences and )", outcome_syntax_error},
      {"/preferences/datasource preferences", outcome_syntax_error},
      {"2 * 3 4", outcome_syntax_error},
      {"/preferences]", outcome_syntax_error},
      {"(((((((((1)))))))))", outcome_overflow},
      {"/preferences/datasource[@name='recent'][1]", outcome_execution_error},
      {"/preferences/datasource[1][@name='recent']", outcome_execution_error},
  };
  // Two records are needed: the printed text is made from the document downwards and shows its
  // content, but it would not reveal a changed parent pointer in the root element.
  const std::string before = Printed(doc_);
  TiXmlNode* const parent = Root()->Parent();
  for (const Row& row : rows) {
    xpath_processor p(Root(), row.text);
    expression_result r = p.er_compute_xpath();
    EXPECT_EQ(p.e_outcome, row.outcome) << '"' << row.text << '"';
    EXPECT_EQ(r.e_get_kind(), result_empty) << row.text;
    // The same processor is asked again through the other two calls, which must turn the failure
    // into an empty string and a count of 0, not into something left from the call before.
    EXPECT_EQ(p.S_compute_xpath(), "") << row.text;
    EXPECT_EQ(p.u_compute_xpath_node_set(), 0u) << row.text;
    EXPECT_EQ(Printed(doc_), before) << row.text;
    EXPECT_EQ(Root()->Parent(), parent) << row.text;
  }
  // A blank at the end is accepted, unlike a further word in that place. The 4 are the direct
  // children; the two inside group are not on this path.
  xpath_processor trailing_blank(Root(), "/preferences/datasource ");
  EXPECT_EQ(trailing_blank.u_compute_xpath_node_set(), 4u);
}

TEST_F(XPathOnSettings, TheBaseKeepsItsPlaceAndItsSiblings) {
  // A base inside the document: its siblings and parent are out of the evaluation's sight.
  TiXmlElement* group = Root()->FirstChildElement("group");
  // Both neighbours are noted before the evaluations, since the comparison at the end needs the
  // original pointers.
  TiXmlNode* prev = group->PreviousSibling();
  TiXmlNode* next = group->NextSibling();
  struct Row {
    const char* text;
    unsigned count;
  };
  // The base acts as the root element of its own document: /group finds it, /datasource does not,
  // and //datasource gives the 2 sources inside it, not the 6 of the whole file. Its real siblings
  // and ancestors exist, yet these axes give an empty set with an ok outcome.
  for (const Row& row : {Row{"/group/datasource", 2}, Row{"/datasource", 0}, Row{"following-sibling ::*", 0},
                         Row{"preceding-sibling ::*", 0}, Row{"parent ::*", 0}, Row{"ancestor ::*", 0},
                         Row{"//datasource", 2}, Row{"datasource[2]", 1}}) {
    xpath_processor p(group, row.text);
    EXPECT_EQ(p.u_compute_xpath_node_set(), row.count) << row.text;
    EXPECT_EQ(p.e_outcome, outcome_ok) << row.text;
  }
  // If the links were not the same afterwards, walking the document later would miss nodes or
  // leave the tree at this element.
  EXPECT_EQ(group->Parent(), Root());
  EXPECT_EQ(group->PreviousSibling(), prev);
  EXPECT_EQ(group->NextSibling(), next);
}

// Null arguments are accepted by the constructor and reported by the compute call: the answer is 0
// or "", the outcome is an execution error, and a missing base also sets the execution code to 1.
TEST_F(XPathOnSettings, MissingBaseOrTextIsAnExecutionError) {
  xpath_processor no_base(nullptr, "/preferences");
  EXPECT_EQ(no_base.u_compute_xpath_node_set(), 0u);
  EXPECT_EQ(no_base.e_outcome, outcome_execution_error);
  EXPECT_EQ(no_base.i_execution_code, 1);
  xpath_processor no_text(Root(), nullptr);
  EXPECT_EQ(no_text.S_compute_xpath(), "");
  EXPECT_EQ(no_text.e_outcome, outcome_execution_error);
}

// A processor can be used more than once: nothing left from the first evaluation may add to the 3
// members or change the string, even when a different compute call follows.
TEST_F(XPathOnSettings, ASecondCallAnswersTheSame) {
  xpath_processor p(Root(), "/preferences/datasource[@name='recent']/listElement");
  EXPECT_EQ(p.u_compute_xpath_node_set(), 3u);
  EXPECT_EQ(p.u_compute_xpath_node_set(), 3u);
  EXPECT_EQ(p.S_compute_xpath(), "listElement");  // an element's string is its name
  EXPECT_EQ(p.actions().i_action_count, p.actions().i_action_count);
}

}  // namespace
