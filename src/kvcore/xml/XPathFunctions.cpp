/*
 * Holds the bodies behind the xpath_functions table and the lookup that runs them. A call enters
 * through er_call_function, which finds the row by name, checks the argument count and the context
 * element, and then runs the body on arguments that are already evaluated. The bodies keep no
 * state: each builds a fresh expression_result from its arguments or from the function_context.
 * The two i_xml_ functions count sibling elements for position() and last(), and i_xml_cardinality
 * also decides numeric predicates.
 */
#include "kvcore/xml/XPathFunctions.h"

#include <cmath>
#include <string>

namespace TinyXPath {

namespace {

expression_result er_int(int value) {
  expression_result r;
  r.v_set_int(value);
  return r;
}

expression_result er_bool(bool value) {
  expression_result r;
  r.v_set_bool(value);
  return r;
}

expression_result er_string(std::string const& value) {
  expression_result r;
  r.v_set_string(value);
  return r;
}

// An integer or boolean as its integer, a double rounded by round_fn, anything else 0.
template <typename Round>
expression_result er_rounded(expression_result const& a, Round round_fn) {
  switch (a.e_get_kind()) {
    case result_int:
    case result_bool:
      return er_int(a.i_get_int());
    case result_double: {
      expression_result d;
      // Rounding comes first and i_get_int narrows afterwards, so ceiling of 2.1 hands on 3.0 and
      // floor of 2.9 hands on 2.0.
      d.v_set_double(round_fn(a.d_get_double()));
      return er_int(d.i_get_int());
    }
    default:
      return er_int(0);
  }
}

}  // namespace

namespace functions {

expression_result ceiling(std::vector<expression_result>& a, function_context const&) {
  return er_rounded(a[0], [](double d) { return std::ceil(d); });
}

expression_result floor(std::vector<expression_result>& a, function_context const&) {
  return er_rounded(a[0], [](double d) { return std::floor(d); });
}

expression_result concat(std::vector<expression_result>& a, function_context const&) {
  std::string joined;
  for (expression_result const& arg : a) joined += arg.S_get_string();
  return er_string(joined);
}

expression_result contains(std::vector<expression_result>& a, function_context const&) {
  // An empty second string is found at offset 0 of every string, so the answer is then true.
  return er_bool(a[0].S_get_string().find(a[1].S_get_string()) != std::string::npos);
}

expression_result count(std::vector<expression_result>& a, function_context const&) {
  return er_int(a[0].e_get_kind() == result_node_set ? int(a[0].nsp_get_node_set()->u_get_nb_node_in_set())
                                                     : 0);
}

expression_result false_(std::vector<expression_result>&, function_context const&) { return er_bool(false); }

expression_result true_(std::vector<expression_result>&, function_context const&) { return er_bool(true); }

expression_result last(std::vector<expression_result>&, function_context const& c) {
  return er_int(i_xml_family_size(c.tree, c.context));
}

expression_result name(std::vector<expression_result>& a, function_context const&) {
  node_set const& set = *a[0].nsp_get_node_set();
  if (a[0].e_get_kind() != result_node_set || set.u_get_nb_node_in_set() == 0) return er_string("");
  // The attribute flag has to decide before the cast, because an attribute is not a TiXmlNode.
  if (set.o_is_attrib(0)) return er_string(static_cast<TiXmlAttribute*>(set.XBp_get_base_in_set(0))->Name());
  return er_string(set.XNp_get_node_in_set(0)->Value());
}

expression_result normalize_space(std::vector<expression_result>& a, function_context const&) {
  return er_string(S_remove_lead_trail(a[0].S_get_string()));
}

expression_result not_(std::vector<expression_result>& a, function_context const&) {
  return er_bool(!a[0].o_get_bool());
}

expression_result position(std::vector<expression_result>&, function_context const& c) {
  return er_int(i_xml_cardinality(c.tree, c.context, c.by_name));
}

expression_result starts_with(std::vector<expression_result>& a, function_context const&) {
  const std::string text = a[0].S_get_string(), start = a[1].S_get_string();
  // compare clips its range to the end of text, so a text shorter than start cannot compare equal.
  return er_bool(text.compare(0, start.size(), start) == 0 && text.size() >= start.size());
}

expression_result string_length(std::vector<expression_result>& a, function_context const&) {
  // Counts bytes, so a letter stored as two UTF-8 bytes adds 2.
  return er_int(int(a[0].S_get_string().size()));
}

// Positions are 1-based. For "hello", 2, 3 the rest is "ello", and since 3 is less than 4 the
// answer is "ell"; with a length of 9 or without a third argument the whole rest comes back.
expression_result substring(std::vector<expression_result>& a, function_context const&) {
  const std::string text = a[0].S_get_string();
  const int start = a[1].i_get_int();
  const int length = a.size() == 3 ? a[2].i_get_int() : 0;
  // Must precede the substr below: a start of 0 would become a huge offset, and substr throws for
  // an offset beyond the end.
  if (start < 1 || std::size_t(start) > text.size()) return er_string("");
  const std::string rest = text.substr(std::size_t(start - 1));
  // max lifts a negative length to 0 before the unsigned cast; cast directly, -1 would exceed
  // every size and return the whole rest.
  if (a.size() == 3 && std::size_t(std::max(length, 0)) < rest.size())
    return er_string(length <= 0 ? std::string() : rest.substr(0, std::size_t(length)));
  return er_string(rest);
}

expression_result sum(std::vector<expression_result>& a, function_context const&) {
  if (a[0].e_get_kind() != result_node_set) throw execution_error(exec_sum_not_node_set);
  node_set const& set = *a[0].nsp_get_node_set();
  unsigned int int_sum = 0;  // wraps like the integer arithmetic of expressions
  double double_sum = 0;
  bool has_dot = false;
  for (unsigned i = 0; i < set.u_get_nb_node_in_set(); ++i) {
    int_sum += unsigned(set.i_get_value(i));
    double_sum += set.d_get_value(i);
    has_dot = has_dot || set.S_get_value(i).find('.') != std::string::npos;
  }
  // The kind of the result follows the text of the values: "1" and "2" give the int 3, "1" and
  // "2.5" the double 3.5. An empty set gives the int 0.
  if (!has_dot) return er_int(int(int_sum));
  expression_result r;
  r.v_set_double(double_sum);
  return r;
}

expression_result text(std::vector<expression_result>&, function_context const& c) {
  std::string joined;
  // Only direct text children are joined; text inside child elements is left out.
  for (TiXmlNode* child = c.tree.first_child(c.context); child; child = c.tree.next_sibling(child))
    if (child->ToText()) joined += child->Value();
  return er_string(joined);
}

}  // namespace functions

expression_result er_call_function(std::string_view name, std::vector<expression_result>& args,
                                   function_context const& c) {
  for (xpath_function const& f : xpath_functions) {
    if (f.name != name) continue;
    const int n = int(args.size());
    // The bodies index their arguments without looking at the size, so min_args in the table must
    // cover every index a body uses unconditionally.
    if (n < f.min_args || (f.max_args >= 0 && n > f.max_args)) throw execution_error(f.code);
    // last, position and text rely on this test for a context element. The number after such a
    // row's code is taken by this error.
    if (f.needs_context && !c.context) throw execution_error(f.code + 1);
    return f.body(args, c);
  }
  throw execution_error(exec_unknown_function);
}

int i_xml_cardinality(xml_tree const& tree, TiXmlElement const* element, bool by_name) {
  TiXmlNode* parent = element ? tree.parent(element) : nullptr;
  if (!parent) return -1;
  int place = 0;
  for (TiXmlElement* child = tree.first_child_element(parent); child;
       child = tree.next_sibling_element(child)) {
    // Among the children a, b, a the last one has place 3, or place 2 with by_name, because b is
    // then passed over.
    if (by_name && std::string(child->Value()) != element->Value()) continue;
    ++place;
    if (child == element) return place;
  }
  return -1;
}

// Elements of every name count, the element itself included: for the children a, b, a the answer
// is 3.
int i_xml_family_size(xml_tree const& tree, TiXmlElement const* element) {
  TiXmlNode* parent = element ? tree.parent(element) : nullptr;
  int size = 0;
  for (TiXmlElement* child = tree.first_child_element(parent); child;
       child = tree.next_sibling_element(child))
    ++size;
  return size;
}

}  // namespace TinyXPath
