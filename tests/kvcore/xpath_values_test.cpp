/*
 * Pins down how XPath values behave once an expression is evaluated: number text, conversions
 * between result kinds, node sets, the value stack and the built-in functions. Small builders wrap
 * plain values as expression_result, and tables of such values are run through the getters or
 * er_call_function. Failures are compared by the i_code of the execution_error thrown. Nodes
 * belong to elements local to each test, and the sets are filled with pointers to them, so the
 * elements are declared before the sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kvcore/xml/XPathFunctions.h"
#include "kvcore/xml/XPathValues.h"

namespace {

using namespace TinyXPath;

std::string DoubleText(double d) {
  std::string s;
  v_assign_double_to_string(s, d);
  return s;
}

// This and the three builders below let a table row state an argument as a single expression.
expression_result Int(int v) {
  expression_result r;
  r.v_set_int(v);
  return r;
}
expression_result Double(double v) {
  expression_result r;
  r.v_set_double(v);
  return r;
}
expression_result String(const std::string& v) {
  expression_result r;
  r.v_set_string(v);
  return r;
}
expression_result Bool(bool v) {
  expression_result r;
  r.v_set_bool(v);
  return r;
}

TEST(XPathDoubleText, SixDecimalsWithoutTrailingZeros) {
  struct Row {
    double value;
    std::string text;
  };
  // Rounding to six decimals comes first, then the zeros go: 0.1 + 0.2 becomes 0.300000 and then
  // 0.3, while 0.0000006 rounds up to 0.000001 and 0.0000001 down to 0. Zeros before the point
  // must survive, as in 100, and negative zero keeps its sign.
  for (const Row& row : {Row{2.5, "2.5"}, Row{3.0, "3"}, Row{100.0, "100"}, Row{0.1 + 0.2, "0.3"},
                         Row{0.0000001, "0"}, Row{-0.0, "-0"}, Row{1e20, "1" + std::string(20, '0')},
                         Row{-12.125, "-12.125"}, Row{0.0000006, "0.000001"}})
    EXPECT_EQ(DoubleText(row.value), row.text) << row.value;
  // 1e308 has 309 digits before the point, so the text must not be cut to some shorter buffer.
  EXPECT_EQ(DoubleText(1e308).size(), 309u);
  EXPECT_EQ(DoubleText(std::numeric_limits<double>::infinity()), "inf");
}

TEST(XPathConversions, EachKindConvertsAsTheRulesSay) {
  struct Row {
    const char* what;
    expression_result value;
    bool b;
    int i;
    double d;
    std::string s;
  };
  const double nan = std::nan("");
  // Truth does not go through the int: 0.5 is true although its int is 0. A string is true when it
  // is not empty, so even the text false is true. Ints drop the fraction towards zero, -2.7 giving
  // -2, and a double beyond the int range, such as 1e10, gives the smallest int.
  const Row rows[] = {
      {"double 2.7", Double(2.7), true, 2, 2.7, "2.7"},
      {"double -2.7", Double(-2.7), true, -2, -2.7, "-2.7"},
      {"double 0.5", Double(0.5), true, 0, 0.5, "0.5"},
      {"double 0", Double(0.0), false, 0, 0.0, "0"},
      {"double 1e10", Double(1e10), true, std::numeric_limits<int>::min(), 1e10, "10000000000"},
      {"string 3.9", String("3.9"), true, 3, 3.9, "3.9"},
      {"string ' 42abc'", String(" 42abc"), true, 42, 42.0, " 42abc"},
      {"string letters", String("abc"), true, 0, 0.0, "abc"},
      {"string false", String("false"), true, 0, 0.0, "false"},
      {"string empty", String(""), false, 0, 0.0, ""},
      {"int -7", Int(-7), true, -7, -7.0, "-7"},
      {"int 0", Int(0), false, 0, 0.0, "0"},
      {"bool true", Bool(true), true, 1, 1.0, "true"},
      {"bool false", Bool(false), false, 0, 0.0, "false"},
      {"empty", expression_result(), false, 0, 0.0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.value.o_get_bool(), row.b);
    EXPECT_EQ(row.value.i_get_int(), row.i);
    EXPECT_DOUBLE_EQ(row.value.d_get_double(), row.d);
    EXPECT_EQ(row.value.S_get_string(), row.s);
  }
  // NaN is checked outside the table because EXPECT_DOUBLE_EQ never finds it equal to anything,
  // itself included.
  EXPECT_FALSE(Double(nan).o_get_bool());
  EXPECT_EQ(Double(nan).i_get_int(), std::numeric_limits<int>::min());
  EXPECT_EQ(expression_result().e_get_kind(), result_empty);
  // An empty result must still hand out a node set, since the pointer is used here without a
  // check.
  EXPECT_EQ(expression_result().nsp_get_node_set()->u_get_nb_node_in_set(), 0u);
}

TEST(XPathConversions, TextsReadLikeAtoiAndAtof) {
  EXPECT_EQ(i_text_to_int("  -12x"), -12);
  EXPECT_EQ(i_text_to_int("+5"), 5);
  // Text that overflows stops at the largest int, unlike the double 1e10 above, which gives the
  // smallest.
  EXPECT_EQ(i_text_to_int("99999999999"), std::numeric_limits<int>::max());
  EXPECT_DOUBLE_EQ(d_text_to_double("\t+1.5e2z"), 150.0);
  EXPECT_DOUBLE_EQ(d_text_to_double(".25"), 0.25);
  EXPECT_DOUBLE_EQ(d_text_to_double("x1"), 0.0);
  // Runs of spaces and tabs inside the text shrink to one space; a newline is left as it is.
  EXPECT_EQ(S_remove_lead_trail(" \t a  \t b \t"), "a b");
  EXPECT_EQ(S_remove_lead_trail("a\nb"), "a\nb");
}

TEST(XPathNodeSets, MembersAreUniqueAndKeepTheirFirstFlag) {
  TiXmlElement e("e");
  e.SetAttribute("a", "1.5");
  TiXmlText text("words");
  node_set set;
  set.v_add_base_in_set(&e, false);
  set.v_add_base_in_set(&e, false);
  EXPECT_EQ(set.u_get_nb_node_in_set(), 1u);
  TiXmlAttribute* a = e.FirstAttribute();
  set.v_add_base_in_set(a, true);
  // The second add changes nothing: the attribute keeps the true from its first add. Five adds
  // thus leave three members, indexed in the order they first came in.
  set.v_add_base_in_set(a, false);
  set.v_add_base_in_set(&text, false);
  ASSERT_EQ(set.u_get_nb_node_in_set(), 3u);
  EXPECT_TRUE(set.o_is_attrib(1));
  EXPECT_EQ(set.S_get_value(0), "e");
  EXPECT_EQ(set.S_get_value(1), "1.5");
  EXPECT_EQ(set.S_get_value(2), "words");
  EXPECT_EQ(set.i_get_value(1), 1);
  EXPECT_DOUBLE_EQ(set.d_get_value(1), 1.5);
}

TEST(XPathNodeSets, AStringIsTheFirstMemberInDocumentOrder) {
  TiXmlElement first("first"), second("second");
  // The user data carries the place in document order, 2 before 3. The set is filled the other way
  // round, so going by insertion would wrongly give "second".
  first.SetUserData(reinterpret_cast<void*>(std::intptr_t(2)));
  second.SetUserData(reinterpret_cast<void*>(std::intptr_t(3)));
  node_set set;
  set.v_add_base_in_set(&second, false);
  set.v_add_base_in_set(&first, false);
  expression_result r;
  r.v_set_node_set(set);
  EXPECT_EQ(r.S_get_string(), "first");
  EXPECT_EQ(String("x").nsp_get_node_set()->u_get_nb_node_in_set(), 0u);
}

TEST(XPathStack, MisuseThrowsItsCode) {
  xpath_stack stack;
  try {
    stack.v_pop_one();
    // Reached only when nothing was thrown; FAIL then leaves the whole test, so the checks below
    // do not run.
    FAIL();
  } catch (const execution_error& e) {
    EXPECT_EQ(e.i_code, 35);
  }
  try {
    stack.erp_top();
    FAIL();
  } catch (const execution_error& e) {
    EXPECT_EQ(e.i_code, 34);
  }
  stack.v_push_int(4);
  stack.v_push_string("x");
  EXPECT_EQ(stack.u_get_size(), 2u);
  EXPECT_EQ(stack.S_pop_string(), "x");
  EXPECT_EQ(stack.i_pop_int(), 4);
  EXPECT_EQ(stack.u_get_size(), 0u);
}

// Functions called directly, so that their own error codes show (in an expression every
// function error becomes the function-call code 11).
TEST(XPathFunctions, ValuesAndErrorCodes) {
  // The parent p holds a, b and a again, and the second a holds x, the element c and y. Seen from
  // a2, last is 3; position is 2 when only elements of the same name count and 3 when all do; text
  // joins x and y.
  TiXmlElement parent("p");
  TiXmlElement* a = parent.InsertEndChild(TiXmlElement("a"))->ToElement();
  parent.InsertEndChild(TiXmlElement("b"));
  TiXmlElement* a2 = parent.InsertEndChild(TiXmlElement("a"))->ToElement();
  a2->InsertEndChild(TiXmlText("x"));
  a2->InsertEndChild(TiXmlElement("c"));
  a2->InsertEndChild(TiXmlText("y"));
  (void)a;
  xml_tree tree;
  const function_context in_a2{tree, a2, true}, in_a2_any{tree, a2, false}, nowhere{tree, nullptr, false};
  node_set two;
  two.v_add_base_in_set(a2, false);
  two.v_add_base_in_set(&parent, false);
  expression_result set;
  set.v_set_node_set(two);

  struct Row {
    const char* name;
    std::vector<expression_result> args;
    const function_context* context;
    std::string value;  // the string of the result, or "#" and the error code
  };
  // Positions in substring start at 1: from 2 for 3 characters of 12345 is 234, a length past the
  // end is clipped, and a start of 0 gives an empty text. string-length counts bytes, so the
  // two-byte last letter makes 5. Functions that need a node have separate codes for a wrong
  // argument count and for no node: last gives 20 and 21. Unknown names, here round and string,
  // give 13.
  const Row rows[] = {
      {"ceiling", {Double(2.1)}, &nowhere, "3"},
      {"ceiling", {Double(-2.9)}, &nowhere, "-2"},
      {"ceiling", {String("2.1")}, &nowhere, "0"},
      {"ceiling", {}, &nowhere, "#14"},
      {"floor", {Double(-2.1)}, &nowhere, "-3"},
      {"floor", {Bool(true)}, &nowhere, "1"},
      {"floor", {Int(1), Int(2)}, &nowhere, "#19"},
      {"concat", {String("a"), Int(1), Double(0.5)}, &nowhere, "a10.5"},
      {"concat", {}, &nowhere, "#15"},
      {"contains", {String("brush"), String("us")}, &nowhere, "true"},
      {"contains", {String("brush"), String("")}, &nowhere, "true"},
      {"contains", {String("brush")}, &nowhere, "#16"},
      {"count", {set, Int(9)}, &nowhere, "2"},
      {"count", {Int(9)}, &nowhere, "0"},
      {"count", {}, &nowhere, "#17"},
      {"false", {}, &nowhere, "false"},
      {"false", {Int(1)}, &nowhere, "#18"},
      {"true", {Int(1)}, &nowhere, "#32"},
      {"last", {}, &in_a2, "3"},
      {"last", {}, &nowhere, "#21"},
      {"last", {Int(1)}, &in_a2, "#20"},
      {"name", {set}, &nowhere, "a"},
      {"name", {Int(1)}, &nowhere, ""},
      {"name", {}, &nowhere, "#22"},
      {"normalize-space", {String("  a   b ")}, &nowhere, "a b"},
      {"normalize-space", {}, &nowhere, "#23"},
      {"not", {String("")}, &nowhere, "true"},
      {"not", {}, &nowhere, "#24"},
      {"position", {}, &in_a2, "2"},
      {"position", {}, &in_a2_any, "3"},
      {"position", {}, &nowhere, "#26"},
      {"position", {Int(1)}, &in_a2, "#25"},
      {"starts-with", {String("brush"), String("br")}, &nowhere, "true"},
      {"starts-with", {String("br"), String("brush")}, &nowhere, "false"},
      {"starts-with", {String("b")}, &nowhere, "#27"},
      {"string-length", {String("caf\xC3\xA9")}, &nowhere, "5"},
      {"string-length", {}, &nowhere, "#28"},
      {"substring", {String("12345"), Int(2), Int(3)}, &nowhere, "234"},
      {"substring", {String("12345"), Int(2)}, &nowhere, "2345"},
      {"substring", {String("12345"), Int(2), Int(0)}, &nowhere, ""},
      {"substring", {String("12345"), Int(2), Int(9)}, &nowhere, "2345"},
      {"substring", {String("12345"), Int(0), Int(2)}, &nowhere, ""},
      {"substring", {String("12345"), Int(6)}, &nowhere, ""},
      {"substring", {String("1")}, &nowhere, "#29"},
      {"sum", {Int(1)}, &nowhere, "#31"},
      {"sum", {}, &nowhere, "#30"},
      {"text", {}, &in_a2, "xy"},
      {"text", {}, &nowhere, "#39"},
      {"text", {Int(1)}, &in_a2, "#38"},
      {"round", {Double(1.5)}, &nowhere, "#13"},
      {"string", {Int(1)}, &nowhere, "#13"},
  };
  for (const Row& row : rows) {
    // The row is const, so the call gets a copy of the arguments.
    std::vector<expression_result> args = row.args;
    std::string got;
    try {
      got = er_call_function(row.name, args, *row.context).S_get_string();
    } catch (const execution_error& e) {
      got = "#" + std::to_string(e.i_code);
    }
    EXPECT_EQ(got, row.value) << row.name << " with " << row.args.size() << " arguments";
  }
}

TEST(XPathFunctions, SumIsADoubleOnlyWhenAMemberHoldsADot) {
  TiXmlElement e("e");
  e.SetAttribute("a", "2");
  e.SetAttribute("b", "3");
  e.SetAttribute("c", "0.5");
  node_set ints, mixed;
  ints.v_add_base_in_set(e.FirstAttribute(), true);
  ints.v_add_base_in_set(e.FirstAttribute()->Next(), true);
  // The set is copied before the third attribute goes in, so ints still sums to 5 while mixed
  // reaches 5.5.
  mixed = ints;
  mixed.v_add_base_in_set(e.LastAttribute(), true);
  xml_tree tree;
  // Both tuples must have the same type for the braced list to compile, hence 5.0 rather than 5.
  for (auto [set, kind, value] : {std::tuple{ints, result_int, 5.0}, std::tuple{mixed, result_double, 5.5}}) {
    expression_result arg;
    arg.v_set_node_set(set);
    std::vector<expression_result> args{arg};
    expression_result r = er_call_function("sum", args, {tree, nullptr, false});
    EXPECT_EQ(r.e_get_kind(), kind);
    EXPECT_DOUBLE_EQ(r.d_get_double(), value);
  }
}

}  // namespace
