/*
 * Runs an XPath expression against a TinyXML tree. Parsing records its constructs through v_action
 * in as_actions, each one after its parts; v_execute_stack then reads that list from the end
 * downwards, with v_execute_one dispatching on each construct. Operands and results travel on the
 * value stack xs_values, while XEp_focus and o_focus_by_name describe the element a predicate is
 * tested on. With skip set, a construct only moves the cursor and leaves the value stack alone,
 * which v_execute_step needs to visit its parts out of order. er_compute_xpath runs the whole
 * sequence once and keeps the answer.
 */
#include "kvcore/xml/XPathProcessor.h"

#include <cmath>
#include <vector>

#include "kvcore/xml/XPathFunctions.h"

namespace TinyXPath {

namespace {

// Axis codes of a step: the axis keyword's kind, or these for the unwritten and "@" axes.
constexpr int kAxisChildDefault = 0;
// Codes 0 and 1 cannot collide with a written axis (41 to 53) or a node type (54 to 57), which
// share the same int on the value stack.
constexpr int kAxisAttributeAt = 1;

// Brings a 64-bit result back to int modulo 2 to the 32nd: 2147483647 + 1 becomes -2147483648.
// Callers compute in long long first, because overflow in int itself would be undefined.
int i_wrap(long long value) { return int(static_cast<unsigned int>(value)); }

bool o_is_number(expression_result const& r) {
  return r.e_get_kind() == result_int || r.e_get_kind() == result_double;
}

// = between a node set and another value.
bool o_set_equals(node_set const& set, expression_result const& v) {
  switch (v.e_get_kind()) {
    case result_string: {
      const std::string text = v.S_get_string();
      // One matching node is enough: a set with the values "a" and "b" equals the string "b". An
      // empty set equals no string.
      for (unsigned i = 0; i < set.u_get_nb_node_in_set(); ++i)
        if (set.S_get_value(i) == text) return true;
      return false;
    }
    case result_int:
    case result_double:
      for (unsigned i = 0; i < set.u_get_nb_node_in_set(); ++i)
        if (set.d_get_value(i) == v.d_get_double()) return true;
      return false;
    // Against a boolean only emptiness counts, so an empty set equals false and any other set
    // equals true.
    case result_bool:
      return v.o_get_bool() == (set.u_get_nb_node_in_set() != 0);
    default:
      return false;
  }
}

// The order of the tests sets the priority: a node set decides first, then a boolean, then a
// number, and strings are compared as text only when neither side is a number. Two strings "1.0"
// and "1" therefore differ, although they denote the same number.
bool o_equals(expression_result const& a, expression_result const& b) {
  const bool a_set = a.e_get_kind() == result_node_set, b_set = b.e_get_kind() == result_node_set;
  if (a_set && b_set) throw error_not_yet();
  if (a_set) return o_set_equals(*a.nsp_get_node_set(), b);
  if (b_set) return o_set_equals(*b.nsp_get_node_set(), a);
  if (a.e_get_kind() == result_bool || b.e_get_kind() == result_bool) return a.o_get_bool() == b.o_get_bool();
  if (!o_is_number(a) && !o_is_number(b)) return a.S_get_string() == b.S_get_string();
  return a.d_get_double() == b.d_get_double();
}

// Combines two operands that are already evaluated. Each operator has two form codes, one for the
// first operator of a chain and one for a further one, and both compute alike. One double operand
// is enough to make the comparisons by size and the sums, differences and products work in double;
// otherwise they work in int.
expression_result er_compute(int form, expression_result const& a, expression_result const& b) {
  expression_result r;
  const bool doubles = a.e_get_kind() == result_double || b.e_get_kind() == result_double;
  switch (form) {
    case xpath_or_expr_or:
    case xpath_or_expr_more_or:
      // The short circuit here saves no evaluation: both operands have been run by
      // v_execute_operator, so an error in the right one fails the expression even when the left
      // one is true.
      r.v_set_bool(a.o_get_bool() || b.o_get_bool());
      break;
    case xpath_and_expr_and:
    case xpath_and_expr_more_and:
      r.v_set_bool(a.o_get_bool() && b.o_get_bool());
      break;
    case xpath_equality_expr_equal:
    case xpath_equality_expr_more_equal:
      r.v_set_bool(o_equals(a, b));
      break;
    case xpath_equality_expr_not_equal:
    case xpath_equality_expr_more_not_equal:
      r.v_set_bool(!o_equals(a, b));
      break;
    case xpath_relational_expr_lt:
    case xpath_relational_expr_more_lt:
      r.v_set_bool(doubles ? a.d_get_double() < b.d_get_double() : a.i_get_int() < b.i_get_int());
      break;
    case xpath_relational_expr_gt:
    case xpath_relational_expr_more_gt:
      r.v_set_bool(doubles ? a.d_get_double() > b.d_get_double() : a.i_get_int() > b.i_get_int());
      break;
    case xpath_relational_expr_lte:
    case xpath_relational_expr_more_lte:
      r.v_set_bool(doubles ? a.d_get_double() <= b.d_get_double() : a.i_get_int() <= b.i_get_int());
      break;
    case xpath_relational_expr_gte:
    case xpath_relational_expr_more_gte:
      r.v_set_bool(doubles ? a.d_get_double() >= b.d_get_double() : a.i_get_int() >= b.i_get_int());
      break;
    case xpath_additive_expr_plus:
    case xpath_additive_expr_more_plus:
      if (doubles) r.v_set_double(a.d_get_double() + b.d_get_double());
      else r.v_set_int(i_wrap((long long)a.i_get_int() + b.i_get_int()));
      break;
    case xpath_additive_expr_minus:
    case xpath_additive_expr_more_minus:
      if (doubles) r.v_set_double(a.d_get_double() - b.d_get_double());
      else r.v_set_int(i_wrap((long long)a.i_get_int() - b.i_get_int()));
      break;
    case xpath_multiplicative_expr_star:
    case xpath_multiplicative_expr_more_star:
      if (doubles) r.v_set_double(a.d_get_double() * b.d_get_double());
      else r.v_set_int(i_wrap((long long)a.i_get_int() * b.i_get_int()));
      break;
    case xpath_multiplicative_expr_div:
    case xpath_multiplicative_expr_more_div:
      // A divisor closer to zero than a millionth counts as zero. The quotient is a double even
      // for two integers: 7 div 2 gives 3.5.
      if (std::fabs(b.d_get_double()) < 0.000001) throw execution_error(exec_division_by_zero);
      r.v_set_double(a.d_get_double() / b.d_get_double());
      break;
    case xpath_multiplicative_expr_mod:
    case xpath_multiplicative_expr_more_mod: {
      const int left = a.i_get_int(), right = b.i_get_int();
      if (right == 0) throw execution_error(exec_division_by_zero);
      // The smallest int % -1 overflows in C++, and any remainder by -1 is 0, so that divisor is
      // answered without dividing. The sign follows the left operand: -7 mod 3 gives -1.
      const int rest = right == -1 ? 0 : left % right;
      if (doubles) r.v_set_double(rest);
      else r.v_set_int(rest);
      break;
    }
    default:
      throw execution_error(exec_unknown_construct);
  }
  return r;
}

}  // namespace

// If either argument is null, XNp_start stays null, and er_compute_xpath then reports exec_no_base
// before anything is parsed.
xpath_processor::xpath_processor(TiXmlNode* node, char const* expression)
    : xpath_stream(expression), XNp_start(node && expression ? node : nullptr) {}

xpath_processor::~xpath_processor() = default;

// Only records the construct; nothing is evaluated until v_execute_stack runs over the complete
// list.
void xpath_processor::v_action(int construct, int form, int number, std::string const& text) {
  as_actions.v_add(construct, form, number, text);
}

// --- Evaluation ------------------------------------------------------------------------------

expression_result xpath_processor::er_compute_xpath() noexcept {
  if (o_evaluated) return er_answer;
  // Set before the work starts, so a failed evaluation is not repeated either: later calls return
  // the same empty answer, and e_outcome and i_execution_code stay as they were.
  o_evaluated = true;
  i_execution_code = 0;
  try {
    er_answer = expression_result();
    if (!XNp_start) throw execution_error(exec_no_base);
    v_build_root();
    v_evaluate();
    v_execute_stack();
    // A complete expression leaves exactly one value. A slash alone leaves none, for example, and
    // ends as outcome_not_single.
    if (xs_values.u_get_size() == 1) {
      er_answer = xs_values.erp_top();
      xs_values.v_pop_one();
      e_outcome = outcome_ok;
    } else {
      e_outcome = outcome_not_single;
    }
  } catch (syntax_error const&) {
    e_outcome = outcome_syntax_error;
  } catch (syntax_overflow const&) {
    e_outcome = outcome_overflow;
  } catch (execution_error const& e) {
    e_outcome = outcome_execution_error;
    i_execution_code = e.i_code;
  } catch (...) {  // out of memory among others: nothing may leave the engine
    // i_execution_code keeps the 0 set above, since no execution_error brought a code.
    e_outcome = outcome_execution_error;
  }
  if (e_outcome != outcome_ok) er_answer = expression_result();
  // Reached after success and after every failure, so the temporary root does not outlive the
  // evaluation.
  v_remove_root();
  // Copying the answer may need memory, and an exception leaving a noexcept function would end the
  // program.
  try {
    return er_answer;
  } catch (...) {
    return expression_result();
  }
}

// A failed evaluation gives the string form of a default expression_result, so only e_outcome
// tells it apart from a real result with the same text.
std::string xpath_processor::S_compute_xpath() noexcept {
  try {
    return er_compute_xpath().S_get_string();
  } catch (...) {
    return {};
  }
}

// Returns 0 for an empty set, for a result of another kind and for a failure alike. The answer is
// the one er_compute_xpath keeps, so calling this after it does not evaluate again.
unsigned xpath_processor::u_compute_xpath_node_set() noexcept {
  try {
    expression_result r = er_compute_xpath();
    return r.e_get_kind() == result_node_set ? r.nsp_get_node_set()->u_get_nb_node_in_set() : 0;
  } catch (...) {
    return 0;
  }
}

// Creates the temporary element that stands above the start node, so that absolute paths have a
// place to start from, and numbers the tree. The numbers are written into the TinyXML user data of
// the nodes and replace whatever was stored there.
void xpath_processor::v_build_root() {
  XEp_top = std::make_unique<TiXmlElement>("root");
  x_tree = {XEp_top.get(), XNp_start};
  // Null when the start node is not an element. Relative paths then start from an empty set, and
  // functions that need a context element fail.
  XEp_focus = XNp_start->ToElement();
  // Order numbers in document order: a pre-order walk over every child of every node.
  std::intptr_t next = 1;
  // An explicit stack instead of recursion keeps a deeply nested document from using up the call
  // stack.
  std::vector<TiXmlNode*> pending{XEp_top.get()};
  while (!pending.empty()) {
    TiXmlNode* node = pending.back();
    pending.pop_back();
    // Counting starts at 1, so a numbered node differs from one whose user data is still null. A
    // root with the children a, holding b, and c is numbered root 1, a 2, b 3, c 4.
    node->SetUserData(reinterpret_cast<void*>(next++));
    std::vector<TiXmlNode*> children;
    for (TiXmlNode* child = x_tree.first_child(node); child; child = x_tree.next_sibling(child))
      children.push_back(child);
    // Pushed in reverse so that the first child is popped next, and its whole subtree is numbered
    // before its next sibling.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void xpath_processor::v_remove_root() {
  // The focus and the tree view are cleared before the root they may point to is freed.
  XEp_focus = nullptr;
  x_tree = {};
  XEp_top.reset();
}

void xpath_processor::v_execute_stack() {
  // The last action recorded is the outermost xpath_expr, so execution starts at the end of the
  // list.
  as_actions.i_cursor = as_actions.i_action_count - 1;
  v_execute_one(xpath_expr, false);
}

// Takes the action under the cursor and moves the cursor one down. The check against the expected
// construct stops execution as soon as cursor and grammar disagree, before a foreign action's form
// or number is used. The reference stays usable during nested calls because nothing is added to
// the list while it is executed.
action_item const& xpath_processor::read(int expected) {
  if (as_actions.i_cursor < 0 || as_actions.i_cursor >= as_actions.i_action_count)
    throw execution_error(exec_action_mismatch);
  action_item const& item = as_actions.at(as_actions.i_cursor--);
  if (item.i_construct != expected) throw execution_error(exec_action_mismatch);
  return item;
}

// Executes the construct at the cursor together with its parts and leaves the cursor just below
// them. That end position must be the same with and without skip, because v_execute_step finds its
// parts by skipping over them. Unsupported forms throw in both modes.
void xpath_processor::v_execute_one(int construct, bool skip) {
  action_item const& item = read(construct);
  switch (construct) {
    case xpath_expr:
    case xpath_predicate_expr:
    case xpath_argument:
      v_execute_one(construct == xpath_expr ? xpath_or_expr : xpath_expr, skip);
      return;
    case xpath_predicate:
      v_execute_one(xpath_predicate_expr, skip);
      return;
    case xpath_or_expr:
    case xpath_and_expr:
    case xpath_equality_expr:
    case xpath_relational_expr:
    case xpath_additive_expr:
    case xpath_multiplicative_expr:
      v_execute_operator(item, skip);
      return;
    case xpath_unary_expr:
      if (item.i_form == xpath_unary_expr_simple) {
        v_execute_one(xpath_union_expr, skip);
      } else {
        v_execute_one(xpath_unary_expr, skip);
        if (skip) return;
        // The sign is changed in place on the stack. Negating in long long lets the smallest int
        // wrap to itself instead of overflowing.
        expression_result& top = xs_values.erp_top();
        if (top.e_get_kind() == result_double) top.v_set_double(-top.d_get_double());
        else top.v_set_int(i_wrap(-(long long)top.i_get_int()));
      }
      return;
    case xpath_union_expr:
      if (item.i_form == xpath_union_expr_simple) v_execute_one(xpath_path_expr, skip);
      else v_execute_union(skip);
      return;
    case xpath_path_expr:
      if (item.i_form == xpath_path_expr_location_path) v_execute_one(xpath_location_path, skip);
      else if (item.i_form == xpath_path_expr_filter) v_execute_one(xpath_filter_expr, skip);
      else throw error_not_yet();  // a filter followed by a path
      return;
    case xpath_filter_expr:
      if (item.i_form != xpath_filter_expr_primary) throw error_not_yet();  // a filter with a predicate
      v_execute_one(xpath_primary_expr, skip);
      return;
    case xpath_primary_expr:
      switch (item.i_form) {
        case xpath_primary_expr_paren_expr:
          v_execute_one(xpath_expr, skip);
          return;
        case xpath_primary_expr_function_call:
          v_execute_one(xpath_function_call, skip);
          return;
        case xpath_primary_expr_literal:
          if (!skip) xs_values.v_push_string(item.S_text);
          return;
        case xpath_primary_expr_number:
          if (skip) return;
          // The dot decides the kind: "3" is pushed as an int, "3.0" as a double. er_compute and
          // numeric predicates depend on this difference.
          if (item.S_text.find('.') != std::string::npos)
            xs_values.v_push_double(d_text_to_double(item.S_text));
          else xs_values.v_push_int(i_text_to_int(item.S_text), "number");
          return;
        default:
          throw execution_error(exec_unknown_construct);  // a variable reference
      }
    case xpath_location_path:
      v_execute_one(item.i_form == xpath_location_path_abs ? xpath_absolute_location_path
                                                           : xpath_relative_location_path,
                    skip);
      return;
    case xpath_absolute_location_path:
      // The outermost Relative action lies directly below a single slash, but one lower for a
      // leading double slash, which has another action in between. The double slash starts from
      // all nodes of the tree instead of from the temporary root.
      if (item.i_form == xpath_absolute_location_path_slash_rel)
        v_execute_path(as_actions.i_cursor, step_source::own_root, item.i_number, skip);
      else if (item.i_form == xpath_absolute_location_path_abbrev)
        v_execute_path(as_actions.i_cursor - 1, step_source::all_nodes, item.i_number, skip);
      return;  // a slash alone gives nothing
    case xpath_relative_location_path:
      // The action just read is itself the outermost Relative action of the path, hence the + 1.
      v_execute_path(as_actions.i_cursor + 1, step_source::context, item.i_number, skip);
      return;
    case xpath_axis_specifier:
      if (item.i_form == xpath_axis_specifier_axis_name) {
        v_execute_one(xpath_axis_name, skip);
      } else {
        if (!skip)
          xs_values.v_push_int(item.i_form == xpath_axis_specifier_at ? kAxisAttributeAt : kAxisChildDefault);
        // An unwritten axis still has an action of its own, which must be consumed to bring the
        // cursor below the specifier.
        if (item.i_form == xpath_axis_specifier_abbrev) read(xpath_abbreviated_axis_specifier);
      }
      return;
    case xpath_axis_name:
      if (!skip) xs_values.v_push_int(item.i_number, "axis");
      return;
    case xpath_node_test:
      if (item.i_form == xpath_node_test_name_test) {
        v_execute_one(xpath_name_test, skip);
      } else if (item.i_form == xpath_node_test_reserved_keyword) {
        if (skip) return;
        // A node type such as text() takes the place of the axis already on the stack, and
        // v_select then picks children by that kind. The name "*" keeps them from being filtered
        // by name.
        xs_values.v_pop_one();
        xs_values.v_push_int(item.i_number, "node type");
        xs_values.v_push_string("*");
      } else {
        throw error_not_yet();  // processing instructions
      }
      return;
    case xpath_name_test:
      if (item.i_form == xpath_name_test_star) {
        if (!skip) xs_values.v_push_string("*");
      } else if (item.i_form == xpath_name_test_q_name) {
        v_execute_one(xpath_xml_q_name, skip);
      } else {
        throw error_not_yet();  // prefix:*
      }
      return;
    case xpath_xml_q_name:
      if (item.i_form != xpath_q_name_simple) throw error_not_yet();  // namespace prefixes
      v_execute_one(xpath_xml_local_part, skip);
      return;
    case xpath_xml_local_part:
      if (!skip) xs_values.v_push_string(item.S_text);
      return;
    case xpath_function_call:
      v_execute_function(item, skip);
      return;
    default:
      throw execution_error(exec_unknown_construct);
  }
}

// Serves the six binary levels, whose forms and operand constructs come from
// xpath_operator_levels. The single form means that no operator was written at this level and
// passes straight on to the next construct. Otherwise both operands are run, popped and replaced
// by one result.
void xpath_processor::v_execute_operator(action_item const& item, bool skip) {
  operator_level const& level = *find_operator_level(item.i_construct);
  if (item.i_form == level.single) {
    v_execute_one(level.operand, skip);
    return;
  }
  bool further = false;
  bool known = false;
  for (operator_form const& op : level.operators) {
    if (op.token == lex_null) continue;
    if (op.first == item.i_form) known = true;
    if (op.further == item.i_form) known = further = true;
  }
  if (!known) throw execution_error(exec_unknown_construct);
  // The codes 3 to 8 of the six levels follow the order of the table.
  const int code = exec_or + int(&level - xpath_operator_levels.data());
  try {
    v_execute_one(level.operand, skip);  // the right operand's actions are the later ones
    expression_result right, left;
    if (!skip) {
      right = xs_values.erp_top();
      xs_values.v_pop_one();
    }
    // After a further operator the left side is again a chain of the same level, which makes
    // chains group to the left: 1 - 2 - 3 is computed as (1 - 2) - 3 = -4.
    v_execute_one(further ? level.construct : level.operand, skip);
    if (skip) return;
    left = xs_values.erp_top();
    xs_values.v_pop_one();
    xs_values.v_push(er_compute(item.i_form, left, right));
  } catch (execution_error const&) {
    // The original code is replaced by that of this level. Each enclosing operator does the same,
    // so for 1 + (2 div 0) the additive level's code is the one that remains.
    throw execution_error(code);
  }
}

// The right side, which may be a union itself, is run and popped before the path on the left. Its
// entries are then added to the left set with their attribute flags, which tell attributes from
// nodes later on.
void xpath_processor::v_execute_union(bool skip) {
  v_execute_one(xpath_union_expr, skip);
  node_set right;
  if (!skip) {
    if (xs_values.erp_top().e_get_kind() != result_node_set) throw execution_error(exec_union_not_node_set);
    right = xs_values.ns_pop_node_set();
  }
  v_execute_one(xpath_path_expr, skip);
  if (skip) return;
  node_set both = xs_values.ns_pop_node_set();
  for (unsigned i = 0; i < right.u_get_nb_node_in_set(); ++i)
    both.v_add_base_in_set(right.XBp_get_base_in_set(i), right.o_is_attrib(i));
  xs_values.v_push_node_set(both);
}

void xpath_processor::v_execute_function(action_item const& item, bool skip) {
  const int n = item.i_form == 0 ? 0 : item.i_number;
  std::vector<expression_result> args(skip ? 0 : std::size_t(n));
  try {
    // The last argument's actions are the later ones: arguments arrive last first.
    for (int i = 0; i < n; ++i) {
      // The depth is noted for each argument because an argument may leave no value. With a slash
      // alone as argument the depth does not grow, and popping would take a value that belongs to
      // an outer expression.
      const unsigned depth = xs_values.u_get_size();
      v_execute_one(xpath_argument, skip);
      if (skip) continue;
      if (xs_values.u_get_size() != depth + 1) throw execution_error(exec_argument_without_value);
      // With three arguments the first pass fills index 2 and the last pass index 0, so the
      // function sees them in written order.
      args[std::size_t(n - 1 - i)] = xs_values.erp_top();
      xs_values.v_pop_one();
    }
    // The name was recorded before the arguments, so reading downwards reaches it last.
    v_execute_one(xpath_xml_q_name, skip);
    if (skip) return;
    const std::string name = xs_values.S_pop_string();
    xs_values.v_push(er_call_function(name, args, function_context{x_tree, XEp_focus, o_focus_by_name}));
  } catch (execution_error const&) {
    // Every failure inside the call, whether in an argument, in the lookup or in the body, is
    // reported with this one code.
    throw execution_error(exec_function_call);
  }
}

// The Relative actions of a path stand together above its steps, the outermost (first step)
// highest. Each one's number is the first action of its step, so the number of the next one
// down, minus 1, is the Step action that ends the step before; the innermost is followed by
// the last step's Step action.
void xpath_processor::v_execute_path(int outer_relative, step_source first_source, int first, bool skip) {
  // first is the lowest action of the path, so a skipped path is jumped over without reading its
  // steps.
  if (skip) {
    as_actions.i_cursor = first - 1;
    return;
  }
  auto is_relative = [this](int k) {
    return k >= 0 && k < as_actions.i_action_count &&
           as_actions.at(k).i_construct == xpath_relative_location_path;
  };
  if (!is_relative(outer_relative)) throw execution_error(exec_action_mismatch);
  step_source source = first_source;
  // done counts the finished steps, so outer_relative - done is the Relative action of the step
  // just run, while k already points to the next one down.
  for (int k = outer_relative - 1, done = 0;; --k, ++done) {
    const bool last = !is_relative(k);
    // For a/b each step takes 7 actions: a has 0 to 6, b has 7 to 13, the Relative action of b is
    // 14 with number 7 and that of a is 15. With k = 14 the cursor goes to 7 - 1 = 6, the Step of
    // a; then k = 13 is not a Relative action but the Step of b itself.
    as_actions.i_cursor = last ? k : as_actions.at(k).i_number - 1;
    v_execute_step(source, false);
    if (last) break;
    // "//" between two steps: the next step starts from every element at or below the set.
    if (as_actions.at(outer_relative - done).i_form == xpath_relative_location_path_rel_double_slash_step)
      v_expand_descendants_on_top();
    source = step_source::stack;
  }
  // The steps were visited by jumping, so the cursor is finally put below the whole path, where
  // skipping would also have left it.
  as_actions.i_cursor = first - 1;
}

// Replaces the set on top by its elements and all elements below them. The elements themselves
// stay in, so that a//b also finds a b directly under a. Attributes and other nodes are dropped
// because a step can only start from an element.
void xpath_processor::v_expand_descendants_on_top() {
  node_set set = xs_values.ns_pop_node_set();
  node_set expanded;
  for (unsigned i = 0; i < set.u_get_nb_node_in_set(); ++i) {
    TiXmlNode* node = set.XNp_get_node_in_set(i);
    if (!node || !node->ToElement()) continue;
    expanded.v_add_base_in_set(node, false);
    expanded.v_copy_selected_node_recursive_no_attrib(x_tree, node, nullptr);
  }
  xs_values.v_push_node_set(expanded);
}

// Turns a set of source nodes into the set that one step selects, and pushes it. A set left by the
// step before is popped first, so that the step's own axis and name are the only values it works
// with on the stack.
void xpath_processor::v_execute_step(step_source source, bool skip) {
  node_set sources;
  if (!skip) {
    switch (source) {
      case step_source::all_nodes:
        sources.v_copy_selected_node_recursive(x_tree, XEp_top.get());
        break;
      case step_source::own_root:
        sources.v_add_base_in_set(XEp_top.get(), false);
        break;
      case step_source::context:
        if (XEp_focus) sources.v_add_base_in_set(XEp_focus, false);
        break;
      case step_source::stack:
        sources = xs_values.ns_pop_node_set();
        break;
    }
  }
  action_item const& step = read(xpath_step);
  if (step.i_form != xpath_step_full) throw error_not_yet();  // "." and ".."
  const int predicates = step.i_number;
  // Several predicates on one step would each narrow the selection; only one is evaluated, so
  // a second is refused rather than silently ignored.
  if (predicates > 1) throw execution_error(exec_second_predicate);
  // Going down from the Step action come the predicates at P, the node test at T and then the
  // axis; E is the place below them all. The skipping calls serve only to find these places.
  const int P = as_actions.i_cursor;
  for (int i = 0; i < predicates; ++i) v_execute_one(xpath_predicate, true);
  const int T = as_actions.i_cursor;
  v_execute_one(xpath_node_test, true);
  // The axis must be run before the node test although it lies below it in the list: a node type
  // test pops the axis, and the pops further down expect the name on top.
  v_execute_one(xpath_axis_specifier, skip);
  const int E = as_actions.i_cursor;
  as_actions.i_cursor = T;
  v_execute_one(xpath_node_test, skip);
  as_actions.i_cursor = P;
  if (skip) {
    as_actions.i_cursor = E;
    return;
  }
  const std::string name = xs_values.S_pop_string();
  // Also tells position() and numeric predicates whether to count only siblings of the same name
  // or all sibling elements.
  const bool by_name = name != "*";
  const int axis = xs_values.i_pop_int();
  node_set target;
  for (unsigned i = 0; i < sources.u_get_nb_node_in_set(); ++i) {
    TiXmlNode* node = sources.XNp_get_node_in_set(i);
    if (node && node->ToElement()) v_select(node->ToElement(), axis, name, target);
  }
  if (predicates == 0) {
    xs_values.v_push_node_set(target);
  } else {
    node_set kept;
    for (unsigned i = 0; i < target.u_get_nb_node_in_set(); ++i) {
      TiXmlNode* node = target.XNp_get_node_in_set(i);
      if (!node || !node->ToElement()) continue;
      // The predicate is executed anew for each candidate, so the cursor has to return to its
      // first action every time.
      as_actions.i_cursor = P;
      if (o_check_predicate(node->ToElement(), by_name)) kept.v_add_base_in_set(node, false);
    }
    xs_values.v_push_node_set(kept);
  }
  as_actions.i_cursor = E;
}

// Adds to target whatever the axis and name select from one element; target collects over all
// sources of the step. The temporary root may be a source, but the self, parent and ancestor axes
// leave it out of the result, because it is freed before the answer is returned.
void xpath_processor::v_select(TiXmlElement* e1, int axis, std::string const& name, node_set& target) const {
  TiXmlNode* const own_root = XEp_top.get();
  // The copying methods of node_set take a null name for any name, the others take "*" itself.
  char const* const only = name == "*" ? nullptr : name.c_str();
  auto ancestors = [&] {
    for (TiXmlNode* p = x_tree.parent(e1); p && p != own_root; p = x_tree.parent(p))
      target.v_add_node_in_set_if_name_or_star(p, name);
  };
  auto children_of_type = [&](int type) {
    for (TiXmlNode* child = x_tree.first_child(e1); child; child = x_tree.next_sibling(child))
      if (type < 0 || child->Type() == type) target.v_add_base_in_set(child, false);
  };
  switch (axis) {
    case kAxisChildDefault:
    case lex_child:
      target.v_copy_node_children(x_tree, e1, only);
      return;
    case kAxisAttributeAt:
    case lex_attribute:
      for (TiXmlAttribute* a = e1->FirstAttribute(); a; a = a->Next())
        target.v_add_attrib_in_set_if_name_or_star(a, name);
      return;
    case lex_ancestor:
      ancestors();
      return;
    case lex_ancestor_or_self:
      if (e1 != own_root) target.v_add_node_in_set_if_name_or_star(e1, name);
      ancestors();
      return;
    case lex_descendant:
      target.v_copy_selected_node_recursive_no_attrib(x_tree, e1, only);
      return;
    case lex_descendant_or_self:
      if (e1 != own_root) target.v_add_node_in_set_if_name_or_star(e1, name);
      target.v_copy_selected_node_recursive_no_attrib(x_tree, e1, only);
      return;
    case lex_following:
      target.v_add_all_foll_node(x_tree, e1, name);
      return;
    case lex_following_sibling:
      for (TiXmlElement* s = x_tree.next_sibling_element(e1); s; s = x_tree.next_sibling_element(s))
        target.v_add_node_in_set_if_name_or_star(s, name);
      return;
    case lex_parent:
      if (TiXmlNode* p = x_tree.parent(e1); p && p != own_root)
        target.v_add_node_in_set_if_name_or_star(p, name);
      return;
    case lex_preceding:
      target.v_add_all_prec_node(x_tree, e1, name);
      return;
    case lex_preceding_sibling:
      for (TiXmlElement* s = x_tree.previous_sibling_element(e1); s; s = x_tree.previous_sibling_element(s))
        target.v_add_node_in_set_if_name_or_star(s, name);
      return;
    case lex_self:
      if (e1 != own_root) target.v_add_node_in_set_if_name_or_star(e1, name);
      return;
    // This and the next two cases are node types that the node test put in the place of the axis.
    case lex_comment:
      children_of_type(TiXmlNode::TINYXML_COMMENT);
      return;
    case lex_node:
      children_of_type(-1);
      return;
    case lex_text:
      children_of_type(TiXmlNode::TINYXML_TEXT);
      return;
    default:
      throw error_not_yet();  // namespace
  }
}

// Makes the element the focus while the predicate runs, so that relative paths and position()
// inside it refer to this element. The old focus is restored on both ways out, since a predicate
// may contain a path with a predicate of its own.
bool xpath_processor::o_check_predicate(TiXmlElement* element, bool by_name) {
  TiXmlElement* const saved_focus = XEp_focus;
  const bool saved_by_name = o_focus_by_name;
  XEp_focus = element;
  o_focus_by_name = by_name;
  try {
    v_execute_one(xpath_predicate, false);
  } catch (...) {
    XEp_focus = saved_focus;
    o_focus_by_name = saved_by_name;
    throw;
  }
  XEp_focus = saved_focus;
  o_focus_by_name = saved_by_name;
  expression_result const& value = xs_values.erp_top();
  // A number is a position test: a[2] keeps the element whose place among its a siblings is 2,
  // while *[2] counts sibling elements of every name. Any other value is taken as a boolean.
  const bool keep = o_is_number(value) ? value.i_get_int() == i_xml_cardinality(x_tree, element, by_name)
                                       : value.o_get_bool();
  // value refers to the top of the stack, so it may be popped only after the decision is made.
  xs_values.v_pop_one();
  return keep;
}

}  // namespace TinyXPath
