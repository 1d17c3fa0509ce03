#pragma once
// Evaluates one XPath expression against one TinyXML node. The expression is scanned, decoded
// into actions and executed on a value stack; every error of the engine ends in an outcome and
// the empty result, so that no entry point ever lets an exception out.
//
// The base node is seen as the only child of an element of the evaluation's own ("root"), so an
// absolute path starts above it: "/preferences/datasource" on the "preferences" element. The
// document itself is not changed, except that every node below the base keeps in its user-data
// word the order number the evaluation gave it (document order).

#include <memory>
#include <string>

#include "kvcore/xml/XPathStream.h"
#include "kvcore/xml/XPathValues.h"

namespace TinyXPath {

enum xpath_outcome : int {
  outcome_ok = 0,
  outcome_syntax_error = 1,
  outcome_overflow = 2,
  outcome_execution_error = 3,
  outcome_not_single = 4,  // the evaluation left no value or more than one
};

class xpath_processor : public xpath_stream {
 public:
  xpath_processor(TiXmlNode* node, char const* expression);
  ~xpath_processor() override;

  void v_action(int construct, int form, int number, std::string const& text) override;
  int i_get_action_counter() override { return as_actions.i_action_count; }

  // The value of the expression; a processor evaluates once and answers later calls the same.
  expression_result er_compute_xpath() noexcept;
  // The string value of the answer; empty after a failure.
  std::string S_compute_xpath() noexcept;
  // The member count of the answer when it is a node set, else 0.
  unsigned u_compute_xpath_node_set() noexcept;

  xpath_outcome e_outcome = outcome_ok;
  // The code of the execution error that ended the last evaluation (0 when none).
  int i_execution_code = 0;

  action_store const& actions() const { return as_actions; }

 private:
  enum class step_source { all_nodes, own_root, context, stack };

  void v_build_root();
  void v_remove_root();
  void v_execute_stack();
  action_item const& read(int expected);
  void v_execute_one(int construct, bool skip);
  void v_execute_operator(action_item const& item, bool skip);
  void v_execute_union(bool skip);
  void v_execute_function(action_item const& item, bool skip);
  void v_execute_path(int outer_relative, step_source first_source, int first, bool skip);
  void v_execute_step(step_source source, bool skip);
  void v_select(TiXmlElement* e1, int axis, std::string const& name, node_set& target) const;
  bool o_check_predicate(TiXmlElement* element, bool by_name);
  void v_expand_descendants_on_top();

  xpath_stack xs_values;
  action_store as_actions;
  std::unique_ptr<TiXmlElement> XEp_top;
  TiXmlElement* XEp_focus = nullptr;
  expression_result er_answer;
  bool o_focus_by_name = false;
  TiXmlNode* XNp_start = nullptr;
  xml_tree x_tree;
  bool o_evaluated = false;
};

}  // namespace TinyXPath
