#pragma once
// The values of the XPath engine: node sets of TinyXML nodes and attributes, the result of an
// expression in one of five kinds with its conversions, and the evaluation stack.

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kvcore/xml/XPathErrors.h"

namespace TinyXPath {

// How an evaluation sees the document: the base node is the only child of the evaluation's own
// root and has no siblings, whatever its place in the document, which is never changed.
// A default-built view navigates the document as it is.
struct xml_tree {
  TiXmlNode* own_root = nullptr;
  TiXmlNode* base = nullptr;

  TiXmlNode* parent(TiXmlNode const* node) const;
  TiXmlNode* first_child(TiXmlNode const* node) const;
  TiXmlNode* next_sibling(TiXmlNode const* node) const;
  TiXmlNode* previous_sibling(TiXmlNode const* node) const;
  TiXmlElement* first_child_element(TiXmlNode const* node) const;
  TiXmlElement* next_sibling_element(TiXmlNode const* node) const;
  TiXmlElement* previous_sibling_element(TiXmlNode const* node) const;
};

// The order number an evaluation stores in a node's user-data word.
inline std::intptr_t i_order_of(TiXmlBase const* node) {
  return reinterpret_cast<std::intptr_t>(node->GetUserData());
}

class node_set {
 public:
  unsigned u_get_nb_node_in_set() const { return u_member_count; }
  TiXmlBase* XBp_get_base_in_set(unsigned i) const { return XBpp_member.at(i); }
  bool o_is_attrib(unsigned i) const { return op_is_attribute.at(i); }
  TiXmlNode* XNp_get_node_in_set(unsigned i) const;  // null for an attribute

  // Appends unless the same pointer is already a member (whatever its flag).
  void v_add_base_in_set(TiXmlBase* member, bool is_attribute);
  void v_add_node_in_set_if_name_or_star(TiXmlNode* node, std::string const& name);
  void v_add_attrib_in_set_if_name_or_star(TiXmlAttribute* attribute, std::string const& name);
  // Child elements whose value is the name, or all when name is null; one level.
  void v_copy_node_children(xml_tree const& tree, TiXmlNode const* node, char const* name = nullptr);
  // Elements below the node in document order, whose value is the name (all when null).
  void v_copy_selected_node_recursive_no_attrib(xml_tree const& tree, TiXmlNode const* node,
                                                char const* name);
  // The node, its attributes when it is an element, and so on below it.
  void v_copy_selected_node_recursive(xml_tree const& tree, TiXmlNode* node, char const* name = nullptr);
  void v_add_all_prec_node(xml_tree const& tree, TiXmlNode const* node, std::string const& name);
  void v_add_all_foll_node(xml_tree const& tree, TiXmlNode const* node, std::string const& name);
  // Non-attribute members in order of their order numbers; attributes keep their places.
  void v_document_sort();

  std::string S_get_value(unsigned i) const;
  double d_get_value(unsigned i) const;
  int i_get_value(unsigned i) const;

 private:
  unsigned u_member_count = 0;
  std::vector<TiXmlBase*> XBpp_member;
  std::vector<bool> op_is_attribute;
};

enum result_kind : int {
  result_bool = 0,
  result_string = 1,
  result_int = 2,
  result_double = 3,
  result_node_set = 4,
  result_empty = 5,
};

class expression_result {
 public:
  expression_result() = default;
  expression_result(expression_result const& other) { *this = other; }
  // Carries the kind and the slot of that kind; the other slots take their defaults.
  expression_result& operator=(expression_result const& other);

  void v_set_bool(bool value);
  void v_set_string(std::string const& value);
  void v_set_int(int value);
  void v_set_double(double value);
  void v_set_node_set(node_set const& value);

  result_kind e_get_kind() const { return e_result_kind; }
  bool o_get_bool() const;
  int i_get_int() const;
  double d_get_double() const;
  // A node set gives the value of its first member in document order (and is sorted so).
  std::string S_get_string() const;
  node_set* nsp_get_node_set() { return &ns_nodes; }
  node_set const* nsp_get_node_set() const { return &ns_nodes; }

 private:
  void v_reset();

  result_kind e_result_kind = result_empty;
  std::string S_string;
  bool o_boolean = false;
  int i_integer = 0;
  double d_double = 0;
  mutable node_set ns_nodes;  // sorted in place when its string is asked for
};

class xpath_stack {
 public:
  void v_push(expression_result const& result);
  void v_push_string(std::string const& text);
  void v_push_int(int value, char const* label = nullptr);
  void v_push_double(double value);
  void v_push_bool(bool value);
  void v_push_node_set(node_set const& set);

  expression_result& erp_top();  // execution_error 34 when empty
  void v_pop_one();              // execution_error 35 when empty
  void v_pop(unsigned n);

  int i_pop_int();
  std::string S_pop_string();
  bool o_pop_bool();
  node_set ns_pop_node_set();

  unsigned u_get_size() const { return u_depth; }

 private:
  std::vector<expression_result> rnp_entries;  // the top is the last
  unsigned u_depth = 0;
};

void v_assign_int_to_string(std::string& text, int value);
// Fixed notation with six decimals, then trailing zeros and a trailing point removed.
void v_assign_double_to_string(std::string& text, double value);
// Without leading and trailing blanks, inner runs of blanks as one space (blanks: space, TAB).
std::string S_remove_lead_trail(std::string const& text);
// Order of two (member, flag) pairs for the document sort: 0 when either is an attribute.
std::intptr_t i_compare_ptr_and_flag(TiXmlBase const* a, bool a_attribute, TiXmlBase const* b,
                                     bool b_attribute);

// The C library's atoi and atof rules, whatever the locale: leading blanks skipped, reading
// stops at the first byte that does not fit, 0 when nothing fits.
int i_text_to_int(std::string const& text);
double d_text_to_double(std::string const& text);

}  // namespace TinyXPath
