#pragma once
// The functions an expression may call, as one table: name, argument counts, the error code of
// a wrong call, whether a context element is needed, and the body.

#include <array>
#include <string_view>
#include <vector>

#include "kvcore/xml/XPathValues.h"

namespace TinyXPath {

struct function_context {
  xml_tree const& tree;
  TiXmlElement* context;  // null outside an element
  bool by_name;           // the step of the predicate being checked tested a name
};

using function_body = expression_result (*)(std::vector<expression_result>& args, function_context const& c);

struct xpath_function {
  std::string_view name;
  int min_args;
  int max_args;  // -1: no limit
  execution_code code;
  bool needs_context;
  function_body body;
};

namespace functions {
expression_result ceiling(std::vector<expression_result>&, function_context const&);
expression_result concat(std::vector<expression_result>&, function_context const&);
expression_result contains(std::vector<expression_result>&, function_context const&);
expression_result count(std::vector<expression_result>&, function_context const&);
expression_result false_(std::vector<expression_result>&, function_context const&);
expression_result floor(std::vector<expression_result>&, function_context const&);
expression_result last(std::vector<expression_result>&, function_context const&);
expression_result name(std::vector<expression_result>&, function_context const&);
expression_result normalize_space(std::vector<expression_result>&, function_context const&);
expression_result not_(std::vector<expression_result>&, function_context const&);
expression_result position(std::vector<expression_result>&, function_context const&);
expression_result starts_with(std::vector<expression_result>&, function_context const&);
expression_result string_length(std::vector<expression_result>&, function_context const&);
expression_result substring(std::vector<expression_result>&, function_context const&);
expression_result sum(std::vector<expression_result>&, function_context const&);
expression_result text(std::vector<expression_result>&, function_context const&);
expression_result true_(std::vector<expression_result>&, function_context const&);
}  // namespace functions

inline constexpr std::array<xpath_function, 17> xpath_functions = {{
    {"ceiling", 1, 1, exec_ceiling, false, functions::ceiling},
    {"concat", 1, -1, exec_concat, false, functions::concat},
    {"contains", 2, 2, exec_contains, false, functions::contains},
    {"count", 1, -1, exec_count, false, functions::count},
    {"false", 0, 0, exec_false, false, functions::false_},
    {"floor", 1, 1, exec_floor, false, functions::floor},
    {"last", 0, 0, exec_last, true, functions::last},
    {"name", 1, 1, exec_name, false, functions::name},
    {"normalize-space", 1, 1, exec_normalize_space, false, functions::normalize_space},
    {"not", 1, 1, exec_not, false, functions::not_},
    {"position", 0, 0, exec_position, true, functions::position},
    {"starts-with", 2, 2, exec_starts_with, false, functions::starts_with},
    {"string-length", 1, 1, exec_string_length, false, functions::string_length},
    {"substring", 2, 3, exec_substring, false, functions::substring},
    {"sum", 1, 1, exec_sum, false, functions::sum},
    {"text", 0, 0, exec_text, true, functions::text},
    {"true", 0, 0, exec_true, false, functions::true_},
}};

// Calls the named function; execution_error 13 for an unknown name, the function's code for a
// wrong argument count, and that code + 1 when it needs a context element and has none.
expression_result er_call_function(std::string_view name, std::vector<expression_result>& args,
                                   function_context const& c);

// 1-based place of the element among its parent's child elements (only those of its name
// when by_name); -1 when it has no parent.
int i_xml_cardinality(xml_tree const& tree, TiXmlElement const* element, bool by_name);
// The number of child elements of the element's parent.
int i_xml_family_size(xml_tree const& tree, TiXmlElement const* element);

}  // namespace TinyXPath
