/*
 * Describes the ways an XPath evaluation can fail, as a number, a short text and an object. An
 * execution_error carries the number in i_code, and the execution_codes table pairs numbers with
 * words.
 */
#pragma once
// Where an evaluation failed: the codes that execution errors carry. They never leave the
// processor; the outcome of the evaluation says only which kind of error ended it.

#include <array>
#include <string_view>

namespace TinyXPath {

// The values have a gap, as 37 is unused, and exec_not_yet is negative. The plain enum converts to
// int by itself, which is how error_not_yet passes its code to execution_error.
enum execution_code : int {
  exec_not_yet = -2,  // an axis, node test or comparison the engine does not support
  exec_no_base = 1,
  exec_action_mismatch = 2,
  exec_or = 3,
  exec_and = 4,
  exec_equality = 5,
  exec_relational = 6,
  exec_additive = 7,
  exec_multiplicative = 8,
  exec_union_not_node_set = 9,
  exec_argument_without_value = 10,
  exec_function_call = 11,
  exec_unknown_construct = 12,
  exec_unknown_function = 13,
  exec_ceiling = 14,
  exec_concat = 15,
  exec_contains = 16,
  exec_count = 17,
  exec_false = 18,
  exec_floor = 19,
  exec_last = 20,
  exec_last_without_context = 21,
  exec_name = 22,
  exec_normalize_space = 23,
  exec_not = 24,
  exec_position = 25,
  exec_position_without_context = 26,
  exec_starts_with = 27,
  exec_string_length = 28,
  exec_substring = 29,
  exec_sum = 30,
  exec_sum_not_node_set = 31,
  exec_true = 32,
  exec_division_by_zero = 33,
  exec_stack_top_empty = 34,
  exec_stack_pop_empty = 35,
  exec_stack_damaged = 36,
  exec_text = 38,
  exec_text_without_context = 39,
  exec_second_predicate = 40,
};

struct execution_code_info {
  execution_code code;
  std::string_view where;
};

// Look entries up by `code`, not by position: codes 1 to 36 stand at their own index, but
// exec_text, 38, is at 37 and exec_not_yet at 0. A new code needs the size raised; a size larger
// than the list would leave trailing entries with code 0 and an empty text.
inline constexpr std::array<execution_code_info, 40> execution_codes = {{
    {exec_not_yet, "an axis, node test or comparison that is not supported"},
    {exec_no_base, "an evaluation without a base node"},
    {exec_action_mismatch, "an action of another construct than expected"},
    {exec_or, "an or"},
    {exec_and, "an and"},
    {exec_equality, "an = or !="},
    {exec_relational, "a relational operator"},
    {exec_additive, "a + or - chain"},
    {exec_multiplicative, "a *, div or mod"},
    {exec_union_not_node_set, "the right operand of a union is not a node set"},
    {exec_argument_without_value, "a function argument left no value"},
    {exec_function_call, "a function call"},
    {exec_unknown_construct, "an action the processor does not execute"},
    {exec_unknown_function, "a function name that is not known"},
    {exec_ceiling, "ceiling"},
    {exec_concat, "concat"},
    {exec_contains, "contains"},
    {exec_count, "count"},
    {exec_false, "false"},
    {exec_floor, "floor"},
    {exec_last, "last"},
    {exec_last_without_context, "last without a context element"},
    {exec_name, "name"},
    {exec_normalize_space, "normalize-space"},
    {exec_not, "not"},
    {exec_position, "position"},
    {exec_position_without_context, "position without a context element"},
    {exec_starts_with, "starts-with"},
    {exec_string_length, "string-length"},
    {exec_substring, "substring"},
    {exec_sum, "sum"},
    {exec_sum_not_node_set, "sum of something that is not a node set"},
    {exec_true, "true"},
    {exec_division_by_zero, "a division or mod by zero"},
    {exec_stack_top_empty, "the top of an empty stack"},
    {exec_stack_pop_empty, "a pop from an empty stack"},
    {exec_stack_damaged, "a stack with a depth but no top"},
    {exec_text, "text"},
    {exec_text_without_context, "text without a context element"},
    {exec_second_predicate, "a second predicate on one step"},
}};

// The code is a plain int, so the type does not keep out numbers that the table lacks. The virtual
// destructor lets a derived error be deleted through this base.
class execution_error {
 public:
  explicit execution_error(int code) : i_code(code) {}
  virtual ~execution_error() = default;
  int i_code;
};

// A type of its own can be told from other failures without reading i_code. A catch clause for it
// must come before one for execution_error, which would take it too.
class error_not_yet : public execution_error {
 public:
  error_not_yet() : execution_error(exec_not_yet) {}
};

}  // namespace TinyXPath
