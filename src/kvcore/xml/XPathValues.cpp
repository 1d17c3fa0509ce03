/*
 * Supplies what an XPath evaluation works on: a restricted view of the TinyXML document, text and
 * number conversions, node sets gathered by walking that view, results that convert between kinds,
 * and a stack of those results. Walks add members in the order they meet them; document order
 * comes later from v_document_sort, which relies on order numbers already stored in the nodes'
 * user data. Node sets hold plain pointers and delete nothing, so the document must outlive them.
 */
#include "kvcore/xml/XPathValues.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace TinyXPath {

// --- The evaluation's view of the document ---------------------------------------------------

TiXmlNode* xml_tree::parent(TiXmlNode const* node) const {
  // An upward walk ends at own_root, and the base reports own_root in place of its real parent, so
  // climbing from inside the base does not reach the rest of the document. With both fields null,
  // the tests fall through to TinyXML's own Parent.
  if (!node || node == own_root) return nullptr;
  if (node == base && own_root) return own_root;
  return const_cast<TiXmlNode*>(node)->Parent();
}

TiXmlNode* xml_tree::first_child(TiXmlNode const* node) const {
  if (!node) return nullptr;
  // The counterpart of parent: own_root is not really linked to the base, so the step down has to
  // be supplied here.
  if (node == own_root && base) return base;
  return const_cast<TiXmlNode*>(node)->FirstChild();
}

TiXmlNode* xml_tree::next_sibling(TiXmlNode const* node) const {
  // Hiding the base's real siblings keeps sideways walks inside it; nodes further down use
  // TinyXML's links. Testing own_root first leaves a default-built view unrestricted.
  if (!node || (own_root && (node == base || node == own_root))) return nullptr;
  return const_cast<TiXmlNode*>(node)->NextSibling();
}

TiXmlNode* xml_tree::previous_sibling(TiXmlNode const* node) const {
  if (!node || (own_root && (node == base || node == own_root))) return nullptr;
  return const_cast<TiXmlNode*>(node)->PreviousSibling();
}

TiXmlElement* xml_tree::first_child_element(TiXmlNode const* node) const {
  // Going through first_child and next_sibling, not TinyXML's own element calls, keeps the rules
  // for the base in force: for own_root the result is the base itself, if that is an element.
  TiXmlNode* child = first_child(node);
  while (child && !child->ToElement()) child = next_sibling(child);
  return child ? child->ToElement() : nullptr;
}

TiXmlElement* xml_tree::next_sibling_element(TiXmlNode const* node) const {
  TiXmlNode* next = next_sibling(node);
  while (next && !next->ToElement()) next = next_sibling(next);
  return next ? next->ToElement() : nullptr;
}

TiXmlElement* xml_tree::previous_sibling_element(TiXmlNode const* node) const {
  TiXmlNode* prev = previous_sibling(node);
  while (prev && !prev->ToElement()) prev = previous_sibling(prev);
  return prev ? prev->ToElement() : nullptr;
}

// --- Conversions -----------------------------------------------------------------------------

namespace {

bool o_is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int i_text_to_int(std::string const& text) {
  std::size_t i = 0;
  while (i < text.size() && o_is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Leaving here also keeps value * 10 from overflowing on a long run of digits. The sign is
    // applied afterwards, so "-99999999999" ends as INT_MIN.
    if (value > 1LL << 32) break;  // far outside: the clamp below decides
  }
  value = negative ? -value : value;
  return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double d_text_to_double(std::string const& text) {
  std::size_t i = 0;
  while (i < text.size() && o_is_c_space(text[i])) ++i;
  // from_chars rejects a leading plus, so it is stepped over. The look at the next byte keeps
  // "+-5" at 0; without it the minus would be read as the number's sign and give -5.
  if (i + 1 < text.size() && text[i] == '+' && text[i + 1] != '-' && text[i + 1] != '+') ++i;
  double value = 0;
  auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)end;
  // Too large or too small: the C library gives the infinity or the zero that atof would.
  if (error == std::errc::result_out_of_range) return std::strtod(text.c_str() + i, nullptr);
  // Bytes after the number are ignored, so "3.5kg" gives 3.5; text that does not start with a
  // number gives 0.
  return error == std::errc() ? value : 0.0;
}

void v_assign_int_to_string(std::string& text, int value) { text = std::to_string(value); }

void v_assign_double_to_string(std::string& text, double value) {
  char buffer[400];  // 1e308 takes 309 digits, a sign, a point and six decimals
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  text = error == std::errc() ? std::string(buffer, end) : std::string();
  // Zeros may be stripped only behind a point, or 100 would shrink to 1. With six decimals
  // requested, just infinities, NaN and the empty text of a failed conversion lack one.
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // 2.5 goes from "2.500000" to "2.5", while 3 goes from "3.000000" to "3." and loses its point
  // here.
  if (!text.empty() && text.back() == '.') text.pop_back();
}

std::string S_remove_lead_trail(std::string const& text) {
  std::string out;
  bool pending_blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      // A blank is only remembered, and written when a later byte follows. Leading blanks are
      // dropped because out is still empty, trailing ones because nothing follows: "  a \t b "
      // becomes "a b".
      pending_blank = !out.empty();
      continue;
    }
    if (pending_blank) out += ' ';
    pending_blank = false;
    out += c;
  }
  return out;
}

std::intptr_t i_compare_ptr_and_flag(TiXmlBase const* a, bool a_attribute, TiXmlBase const* b,
                                     bool b_attribute) {
  // Zero here means that no order is given, not that both are the same member.
  if (a_attribute || b_attribute) return 0;
  // The sign decides: order numbers 3 and 7 give -4, so a comes first.
  return i_order_of(a) - i_order_of(b);
}

// --- Node sets -------------------------------------------------------------------------------

TiXmlNode* node_set::XNp_get_node_in_set(unsigned i) const {
  // The flag must be checked before the cast, which is unchecked: an attribute is not a TiXmlNode.
  // An index past the end throws std::out_of_range.
  return o_is_attrib(i) ? nullptr : static_cast<TiXmlNode*>(XBp_get_base_in_set(i));
}

void node_set::v_add_base_in_set(TiXmlBase* member, bool is_attribute) {
  // The first addition fixes a member's place and flag. The search is linear, so the cost of
  // building a set grows with the square of its size.
  if (!member || std::find(XBpp_member.begin(), XBpp_member.end(), member) != XBpp_member.end()) return;
  // Both vectors and the count must grow together, since index i has to mean the same member in
  // each.
  XBpp_member.push_back(member);
  op_is_attribute.push_back(is_attribute);
  ++u_member_count;
}

void node_set::v_add_node_in_set_if_name_or_star(TiXmlNode* node, std::string const& name) {
  // The star admits a node of whatever kind; callers that want elements only must pass elements.
  if (node && (name == "*" || name == node->Value())) v_add_base_in_set(node, false);
}

void node_set::v_add_attrib_in_set_if_name_or_star(TiXmlAttribute* attribute, std::string const& name) {
  if (attribute && (name == "*" || name == attribute->Name())) v_add_base_in_set(attribute, true);
}

void node_set::v_copy_node_children(xml_tree const& tree, TiXmlNode const* node, char const* name) {
  for (TiXmlElement* child = tree.first_child_element(node); child; child = tree.next_sibling_element(child))
    if (!name || std::string(name) == child->Value()) v_add_base_in_set(child, false);
}

void node_set::v_copy_selected_node_recursive_no_attrib(xml_tree const& tree, TiXmlNode const* node,
                                                        char const* name) {
  for (TiXmlElement* child = tree.first_child_element(node); child;
       child = tree.next_sibling_element(child)) {
    // Adding the child before descending into it is what yields document order.
    if (!name || std::string(name) == child->Value()) v_add_base_in_set(child, false);
    v_copy_selected_node_recursive_no_attrib(tree, child, name);
  }
}

void node_set::v_copy_selected_node_recursive(xml_tree const& tree, TiXmlNode* node, char const* name) {
  if (!node) return;
  if (!name || std::string(name) == node->Value()) v_add_base_in_set(node, false);
  // Attributes follow their element directly and come before its children.
  if (TiXmlElement* element = node->ToElement())
    for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) v_add_base_in_set(a, true);
  TiXmlNode* child = tree.first_child(node);
  if (!child) return;
  v_copy_selected_node_recursive(tree, child, name);
  for (TiXmlElement* next = tree.next_sibling_element(child); next; next = tree.next_sibling_element(next))
    v_copy_selected_node_recursive(tree, next, name);
}

void node_set::v_add_all_prec_node(xml_tree const& tree, TiXmlNode const* node, std::string const& name) {
  // v_copy_node_children takes null for "all"; a "*" passed on as it is would be compared
  // literally with the element names.
  char const* children = name == "*" ? nullptr : name.c_str();
  // The walk leads away from the node, so the nearest sibling goes in first and the set is not in
  // document order until it is sorted.
  for (TiXmlElement* prev = tree.previous_sibling_element(node); prev;
       prev = tree.previous_sibling_element(prev)) {
    v_add_node_in_set_if_name_or_star(prev, name);
    v_copy_node_children(tree, prev, children);
  }
}

void node_set::v_add_all_foll_node(xml_tree const& tree, TiXmlNode const* node, std::string const& name) {
  char const* children = name == "*" ? nullptr : name.c_str();
  // Takes the later siblings of the node, then those of each ancestor, until the climb meets a
  // node that is not an element or runs out of parents. A restricted base has no siblings, so the
  // climb adds nothing at that level.
  for (TiXmlNode const* current = node; current && current->ToElement(); current = tree.parent(current)) {
    for (TiXmlElement* next = tree.next_sibling_element(current); next;
         next = tree.next_sibling_element(next)) {
      v_add_node_in_set_if_name_or_star(next, name);
      v_copy_node_children(tree, next, children);
    }
  }
}

void node_set::v_document_sort() {
  if (u_member_count < 2) return;
  // Attributes compare equal to everything, which orders nothing: only the other members are
  // sorted among themselves, in the places they hold.
  std::vector<unsigned> places;
  std::vector<TiXmlBase*> nodes;
  for (unsigned i = 0; i < u_member_count; ++i) {
    if (op_is_attribute[i]) continue;
    places.push_back(i);
    nodes.push_back(XBpp_member[i]);
  }
  // The stable sort leaves nodes with equal order numbers in the order they were added.
  std::stable_sort(nodes.begin(), nodes.end(), [](TiXmlBase const* a, TiXmlBase const* b) {
    return i_compare_ptr_and_flag(a, false, b, false) < 0;
  });
  // Nodes return only to places that held nodes, so the flags need no change. With order numbers 5
  // and 2 around an attribute, places are 0 and 2, and the result is 2, attribute, 5.
  for (std::size_t k = 0; k < places.size(); ++k) XBpp_member[places[k]] = nodes[k];
}

std::string node_set::S_get_value(unsigned i) const {
  // The flag given when the member was added selects the cast, so a wrong flag there would make
  // this read an object as the wrong type.
  if (o_is_attrib(i)) return static_cast<TiXmlAttribute*>(XBp_get_base_in_set(i))->Value();
  return static_cast<TiXmlNode*>(XBp_get_base_in_set(i))->Value();
}

// Goes through the text, so "12px" counts as 12 and "abc" as 0.
double node_set::d_get_value(unsigned i) const { return d_text_to_double(S_get_value(i)); }

int node_set::i_get_value(unsigned i) const { return i_text_to_int(S_get_value(i)); }

// --- Expression results ----------------------------------------------------------------------

expression_result& expression_result::operator=(expression_result const& other) {
  // Without this test, v_reset would wipe the source before it is copied.
  if (this == &other) return *this;
  v_reset();
  e_result_kind = other.e_result_kind;
  switch (e_result_kind) {
    case result_bool:
      o_boolean = other.o_boolean;
      break;
    case result_string:
      S_string = other.S_string;
      break;
    case result_int:
      i_integer = other.i_integer;
      break;
    case result_double:
      d_double = other.d_double;
      break;
    case result_node_set:
      ns_nodes = other.ns_nodes;
      break;
    case result_empty:
      break;
  }
  return *this;
}

void expression_result::v_set_bool(bool value) {
  v_reset();
  e_result_kind = result_bool;
  o_boolean = value;
}

void expression_result::v_set_string(std::string const& value) {
  v_reset();
  e_result_kind = result_string;
  S_string = value;
}

void expression_result::v_set_int(int value) {
  v_reset();
  e_result_kind = result_int;
  i_integer = value;
}

void expression_result::v_set_double(double value) {
  v_reset();
  e_result_kind = result_double;
  d_double = value;
}

// The value must not be this result's own set, as reached through nsp_get_node_set: the reset
// empties that set before the copy.
void expression_result::v_set_node_set(node_set const& value) {
  v_reset();
  e_result_kind = result_node_set;
  ns_nodes = value;
}

// Clearing all slots before a new kind is set means a slot that does not belong to the kind holds
// its default; ns_pop_node_set depends on this.
void expression_result::v_reset() {
  e_result_kind = result_empty;
  S_string.clear();
  o_boolean = false;
  i_integer = 0;
  d_double = 0;
  ns_nodes = node_set();
}

bool expression_result::o_get_bool() const {
  switch (e_result_kind) {
    case result_bool:
      return o_boolean;
    case result_string:
      // Only the length counts, so the strings "false" and "0" are both true.
      return !S_string.empty();
    case result_int:
      return i_integer != 0;
    case result_double:
      // NaN compares unequal to 0 and would pass as true without its own test.
      return d_double != 0 && !std::isnan(d_double);
    case result_node_set:
      return ns_nodes.u_get_nb_node_in_set() != 0;
    case result_empty:
      return false;
  }
  return false;
}

int expression_result::i_get_int() const {
  switch (e_result_kind) {
    case result_int:
      return i_integer;
    case result_double: {
      // NaN needs its own exit: both range comparisons below are false for it, and converting it
      // to int is undefined.
      if (std::isnan(d_double)) return INT_MIN;
      const double t = std::trunc(d_double);
      // Truncating first lets 2147483647.9 still fit as 2147483647, and -2.7 gives -2. Values
      // outside the int range give INT_MIN on either side, unlike text, which i_text_to_int clamps
      // to the nearer limit.
      return t < double(INT_MIN) || t > double(INT_MAX) ? INT_MIN : int(t);
    }
    case result_bool:
      return o_boolean ? 1 : 0;
    default:
      // Strings, node sets and the empty result go through their text; an empty text gives 0. For
      // a node set this also sorts it.
      return i_text_to_int(S_get_string());
  }
}

double expression_result::d_get_double() const {
  switch (e_result_kind) {
    case result_int:
      return i_integer;
    case result_double:
      return d_double;
    case result_bool:
      return o_boolean ? 1.0 : 0.0;
    default:
      return d_text_to_double(S_get_string());
  }
}

std::string expression_result::S_get_string() const {
  std::string text;
  switch (e_result_kind) {
    case result_bool:
      return o_boolean ? "true" : "false";
    case result_string:
      return S_string;
    case result_int:
      v_assign_int_to_string(text, i_integer);
      return text;
    case result_double:
      v_assign_double_to_string(text, d_double);
      return text;
    case result_node_set:
      if (ns_nodes.u_get_nb_node_in_set() == 0) return {};
      // The sort must come before member 0 is read. It changes the stored set although the method
      // is const, so indexes taken earlier may then name other members.
      ns_nodes.v_document_sort();
      return ns_nodes.S_get_value(0);
    case result_empty:
      return {};
  }
  return {};
}

// --- The stack -------------------------------------------------------------------------------

void xpath_stack::v_push(expression_result const& result) {
  // The stack stores its own copy. Growth may move the entries, so a reference from erp_top must
  // not be used after a push.
  rnp_entries.push_back(result);
  ++u_depth;
}

void xpath_stack::v_push_string(std::string const& text) {
  expression_result r;
  r.v_set_string(text);
  v_push(r);
}

void xpath_stack::v_push_int(int value, char const*) {
  expression_result r;
  r.v_set_int(value);
  v_push(r);
}

void xpath_stack::v_push_double(double value) {
  expression_result r;
  r.v_set_double(value);
  v_push(r);
}

void xpath_stack::v_push_bool(bool value) {
  expression_result r;
  r.v_set_bool(value);
  v_push(r);
}

void xpath_stack::v_push_node_set(node_set const& set) {
  expression_result r;
  r.v_set_node_set(set);
  v_push(r);
}

expression_result& xpath_stack::erp_top() {
  // The typed pops call this first, so on an empty stack they raise this error and not the one
  // from v_pop_one.
  if (rnp_entries.empty()) throw execution_error(exec_stack_top_empty);
  return rnp_entries.back();
}

void xpath_stack::v_pop_one() {
  if (u_depth == 0) throw execution_error(exec_stack_pop_empty);
  // u_depth and the vector are changed together; this catches a state where the two no longer
  // agree.
  if (rnp_entries.empty()) throw execution_error(exec_stack_damaged);
  rnp_entries.pop_back();
  --u_depth;
}

void xpath_stack::v_pop(unsigned n) {
  // Not all or nothing: with two entries and n = 3, both are removed before the third step throws.
  for (unsigned i = 0; i < n; ++i) v_pop_one();
}

int xpath_stack::i_pop_int() {
  // The value is taken before the pop because erp_top refers to the entry that the pop destroys.
  const int value = erp_top().i_get_int();
  v_pop_one();
  return value;
}

std::string xpath_stack::S_pop_string() {
  std::string value = erp_top().S_get_string();
  v_pop_one();
  return value;
}

bool xpath_stack::o_pop_bool() {
  const bool value = erp_top().o_get_bool();
  v_pop_one();
  return value;
}

node_set xpath_stack::ns_pop_node_set() {
  // Nothing is converted here: a result of another kind gives an empty set, since its node slot
  // holds the default. The copy keeps the members' current order, without sorting.
  node_set value = *erp_top().nsp_get_node_set();
  v_pop_one();
  return value;
}

}  // namespace TinyXPath
