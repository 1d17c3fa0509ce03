#pragma once
// The syntax decoder: a recursive-descent recogniser over the token list that records the
// expression as a flat list of actions in postfix order (each rule's action after those of its
// parts). The processor executes the list from its last action back to the first.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kvcore/xml/XPathTokens.h"

namespace TinyXPath {

class xpath_stream;

// Production numbers of XPath 1.0; 200 + the production number of Namespaces in XML for names.
enum xpath_construct : int {
  xpath_none = 0,
  xpath_location_path = 1,
  xpath_absolute_location_path = 2,
  xpath_relative_location_path = 3,
  xpath_step = 4,
  xpath_axis_specifier = 5,
  xpath_axis_name = 6,
  xpath_node_test = 7,
  xpath_predicate = 8,
  xpath_predicate_expr = 9,
  xpath_abbreviated_absolute_location_path = 10,
  xpath_abbreviated_step = 12,
  xpath_abbreviated_axis_specifier = 13,
  xpath_expr = 14,
  xpath_primary_expr = 15,
  xpath_function_call = 16,
  xpath_argument = 17,
  xpath_union_expr = 18,
  xpath_path_expr = 19,
  xpath_filter_expr = 20,
  xpath_or_expr = 21,
  xpath_and_expr = 22,
  xpath_equality_expr = 23,
  xpath_relational_expr = 24,
  xpath_additive_expr = 25,
  xpath_multiplicative_expr = 26,
  xpath_unary_expr = 27,
  xpath_variable_reference = 36,
  xpath_name_test = 37,
  xpath_xml_q_name = 206,
  xpath_xml_prefix = 207,
  xpath_xml_local_part = 208,
};

struct construct_info {
  xpath_construct construct;
  std::string_view name;
  bool is_rule;  // the decoder has a rule for it; the others only label actions
};

inline constexpr std::array<construct_info, 32> xpath_constructs = {{
    {xpath_none, "none", false},
    {xpath_location_path, "LocationPath", true},
    {xpath_absolute_location_path, "AbsoluteLocationPath", true},
    {xpath_relative_location_path, "RelativeLocationPath", true},
    {xpath_step, "Step", true},
    {xpath_axis_specifier, "AxisSpecifier", true},
    {xpath_axis_name, "AxisName", true},
    {xpath_node_test, "NodeTest", true},
    {xpath_predicate, "Predicate", true},
    {xpath_predicate_expr, "PredicateExpr", true},
    {xpath_abbreviated_absolute_location_path, "AbbreviatedAbsoluteLocationPath", true},
    {xpath_abbreviated_step, "AbbreviatedStep", true},
    {xpath_abbreviated_axis_specifier, "AbbreviatedAxisSpecifier", false},
    {xpath_expr, "Expr", true},
    {xpath_primary_expr, "PrimaryExpr", true},
    {xpath_function_call, "FunctionCall", true},
    {xpath_argument, "Argument", true},
    {xpath_union_expr, "UnionExpr", true},
    {xpath_path_expr, "PathExpr", true},
    {xpath_filter_expr, "FilterExpr", true},
    {xpath_or_expr, "OrExpr", true},
    {xpath_and_expr, "AndExpr", true},
    {xpath_equality_expr, "EqualityExpr", true},
    {xpath_relational_expr, "RelationalExpr", true},
    {xpath_additive_expr, "AdditiveExpr", true},
    {xpath_multiplicative_expr, "MultiplicativeExpr", true},
    {xpath_unary_expr, "UnaryExpr", true},
    {xpath_variable_reference, "VariableReference", true},
    {xpath_name_test, "NameTest", true},
    {xpath_xml_q_name, "QName", true},
    {xpath_xml_prefix, "Prefix", false},
    {xpath_xml_local_part, "LocalPart", false},
}};

constexpr construct_info const* find_construct(int value) {
  for (construct_info const& info : xpath_constructs)
    if (info.construct == value) return &info;
  return nullptr;
}

// Which alternative of a rule matched; one numbering for all constructs. The "further" forms
// continue a left-associative chain of the same operator level: their left operand is the
// action of the same construct just below the right operand.
enum xpath_form : int {
  xpath_absolute_location_path_slash_rel = 0,
  xpath_absolute_location_path_slash = 1,
  xpath_absolute_location_path_abbrev = 2,
  xpath_relative_location_path_rel_step = 3,
  xpath_relative_location_path_rel_double_slash_step = 4,
  xpath_relative_location_path_step = 5,
  xpath_step_abbrev = 6,
  xpath_step_full = 7,
  xpath_primary_expr_variable = 8,
  xpath_primary_expr_paren_expr = 9,
  xpath_primary_expr_literal = 10,
  xpath_primary_expr_number = 11,
  xpath_primary_expr_function_call = 12,
  xpath_name_test_star = 13,
  xpath_name_test_ncname_star = 14,
  xpath_name_test_q_name = 15,
  xpath_q_name_colon = 16,
  xpath_q_name_simple = 17,
  xpath_axis_specifier_at = 18,
  xpath_axis_specifier_axis_name = 19,
  xpath_axis_specifier_abbrev = 20,
  xpath_path_expr_location_path = 21,
  xpath_path_expr_filter = 22,
  xpath_path_expr_slash = 23,
  xpath_path_expr_2_slash = 24,
  xpath_filter_expr_primary = 25,
  xpath_filter_expr_predicate = 26,
  xpath_location_path_rel = 27,
  xpath_location_path_abs = 28,
  xpath_node_test_reserved_keyword = 29,
  xpath_node_test_pi = 30,
  xpath_node_test_pi_lit = 31,
  xpath_node_test_name_test = 32,
  xpath_equality_expr_equal = 33,
  xpath_equality_expr_not_equal = 34,
  xpath_equality_expr_simple = 35,
  xpath_union_expr_simple = 36,
  xpath_union_expr_union = 37,
  xpath_additive_expr_simple = 38,
  xpath_additive_expr_plus = 39,
  xpath_additive_expr_minus = 40,
  xpath_additive_expr_more_plus = 41,
  xpath_additive_expr_more_minus = 42,
  xpath_or_expr_simple = 43,
  xpath_or_expr_or = 44,
  xpath_and_expr_simple = 45,
  xpath_and_expr_and = 46,
  xpath_relational_expr_simple = 47,
  xpath_relational_expr_lt = 48,
  xpath_relational_expr_gt = 49,
  xpath_relational_expr_lte = 50,
  xpath_relational_expr_gte = 51,
  xpath_unary_expr_simple = 52,
  xpath_unary_expr_minus = 53,
  xpath_multiplicative_expr_simple = 54,
  xpath_multiplicative_expr_star = 55,
  xpath_multiplicative_expr_div = 56,
  xpath_multiplicative_expr_mod = 57,
  xpath_or_expr_more_or = 58,
  xpath_and_expr_more_and = 59,
  xpath_equality_expr_more_equal = 60,
  xpath_equality_expr_more_not_equal = 61,
  xpath_relational_expr_more_lt = 62,
  xpath_relational_expr_more_gt = 63,
  xpath_relational_expr_more_lte = 64,
  xpath_relational_expr_more_gte = 65,
  xpath_multiplicative_expr_more_star = 66,
  xpath_multiplicative_expr_more_div = 67,
  xpath_multiplicative_expr_more_mod = 68,
};

// One level of binary operators: the operand rule, the form of the single operand, and for
// each operator token the form of its first use and of a further use in the same chain.
struct operator_form {
  lexico token;
  xpath_form first;
  xpath_form further;
};

struct operator_level {
  xpath_construct construct;
  xpath_construct operand;
  xpath_form single;
  std::array<operator_form, 4> operators;  // unused entries have token lex_null
};

inline constexpr std::array<operator_level, 6> xpath_operator_levels = {{
    {xpath_or_expr,
     xpath_and_expr,
     xpath_or_expr_simple,
     {{{lex_or, xpath_or_expr_or, xpath_or_expr_more_or}}}},
    {xpath_and_expr,
     xpath_equality_expr,
     xpath_and_expr_simple,
     {{{lex_and, xpath_and_expr_and, xpath_and_expr_more_and}}}},
    {xpath_equality_expr,
     xpath_relational_expr,
     xpath_equality_expr_simple,
     {{{lex_equal, xpath_equality_expr_equal, xpath_equality_expr_more_equal},
       {lex_not_equal, xpath_equality_expr_not_equal, xpath_equality_expr_more_not_equal}}}},
    {xpath_relational_expr,
     xpath_additive_expr,
     xpath_relational_expr_simple,
     {{{lex_lt, xpath_relational_expr_lt, xpath_relational_expr_more_lt},
       {lex_gt, xpath_relational_expr_gt, xpath_relational_expr_more_gt},
       {lex_lt_equal, xpath_relational_expr_lte, xpath_relational_expr_more_lte},
       {lex_gt_equal, xpath_relational_expr_gte, xpath_relational_expr_more_gte}}}},
    {xpath_additive_expr,
     xpath_multiplicative_expr,
     xpath_additive_expr_simple,
     {{{lex_plus, xpath_additive_expr_plus, xpath_additive_expr_more_plus},
       {lex_minus, xpath_additive_expr_minus, xpath_additive_expr_more_minus}}}},
    {xpath_multiplicative_expr,
     xpath_unary_expr,
     xpath_multiplicative_expr_simple,
     {{{lex_star, xpath_multiplicative_expr_star, xpath_multiplicative_expr_more_star},
       {lex_div, xpath_multiplicative_expr_div, xpath_multiplicative_expr_more_div},
       {lex_mod, xpath_multiplicative_expr_mod, xpath_multiplicative_expr_more_mod}}}},
}};

constexpr operator_level const* find_operator_level(int construct) {
  for (operator_level const& level : xpath_operator_levels)
    if (level.construct == construct) return &level;
  return nullptr;
}

struct action_item {
  int i_construct = 0;
  int i_form = 0;
  int i_number = 0;  // an action index, a count, or a token kind, as the construct says
  std::string S_text;
};

class action_store {
 public:
  // Appends an action; the new count.
  int v_add(int construct, int form, int number, std::string const& text);
  void v_get(int index, int& construct, int& form, int& number, std::string& text) const;
  action_item const& at(int index) const { return aipp_items.at(std::size_t(index)); }

  int i_action_count = 0;
  int i_cursor = 0;  // the processor's read position; the store never moves it

 private:
  std::vector<action_item> aipp_items;
};

class syntax_error {
 public:
  explicit syntax_error(char const* message = nullptr);
  char ca_message[200];
};

class syntax_overflow {};

class token_syntax_decoder : public token_list {
 public:
  // The most rule calls one decoding may make, trial passes included.
  static constexpr unsigned kMaxRecognizeCalls = 10000;

  ~token_syntax_decoder() override = default;
  virtual void v_action(int construct, int form, int number, std::string const& text) = 0;
  virtual int i_get_action_counter() = 0;

  // Decodes the whole token list as one Expr; syntax_error when it does not match or leaves
  // anything but a trailing blank unread, syntax_overflow past the budget of rule calls.
  void v_syntax_decode();
  // Whether the rule matches at the cursor; records its actions when o_final is true.
  bool o_recognize(int construct, bool o_final);

  unsigned u_recognize_calls = 0;

 private:
  bool o_record(bool o_final, int construct, int form, int number = 0, std::string const& text = {});
  void v_advance(int n = 1);
  lexico e_kind(int offset = 0) const;

  bool o_location_path(bool f);
  bool o_absolute_location_path(bool f);
  bool o_relative_location_path(bool f);
  bool o_step(bool f);
  bool o_axis_specifier(bool f);
  bool o_axis_name(bool f);
  bool o_node_test(bool f);
  bool o_predicate(bool f);
  bool o_abbreviated_absolute_location_path(bool f);
  bool o_abbreviated_step(bool f);
  bool o_primary_expr(bool f);
  bool o_function_call(bool f);
  bool o_union_expr(bool f);
  bool o_path_expr(bool f);
  bool o_filter_expr(bool f);
  bool o_operator_chain(operator_level const& level, bool f);
  bool o_unary_expr(bool f);
  bool o_variable_reference(bool f);
  bool o_name_test(bool f);
  bool o_q_name(bool f);
};

// The decoder of an expression stream: its actions go to the stream.
class token_redef : public token_syntax_decoder {
 public:
  explicit token_redef(xpath_stream* owner) : xsp_owner(owner) {}
  void v_action(int construct, int form, int number, std::string const& text) override;
  int i_get_action_counter() override;

 private:
  xpath_stream* xsp_owner;
};

}  // namespace TinyXPath
