#include "kvcore/xml/XPathSyntax.h"

#include <cstring>

#include "kvcore/xml/XPathStream.h"

namespace TinyXPath {

int action_store::v_add(int construct, int form, int number, std::string const& text) {
  // Grows by 100 entries at a time, as a settings query needs about 60.
  if (aipp_items.size() == aipp_items.capacity()) aipp_items.reserve(aipp_items.capacity() + 100);
  aipp_items.push_back({construct, form, number, text});
  i_action_count = int(aipp_items.size());
  return i_action_count;
}

void action_store::v_get(int index, int& construct, int& form, int& number, std::string& text) const {
  action_item const& item = at(index);
  construct = item.i_construct;
  form = item.i_form;
  number = item.i_number;
  text = item.S_text;
}

syntax_error::syntax_error(char const* message) {
  ca_message[0] = 0;
  if (message && std::strlen(message) < sizeof ca_message - 1) std::strcpy(ca_message, message);
}

void token_redef::v_action(int construct, int form, int number, std::string const& text) {
  xsp_owner->v_action(construct, form, number, text);
}

int token_redef::i_get_action_counter() { return xsp_owner->i_get_action_counter(); }

// --- Cursor helpers --------------------------------------------------------------------------

lexico token_syntax_decoder::e_kind(int offset) const {
  lex_token* token = ltp_current();
  if (token) token = token->ltp_get_next(offset);
  return token ? token->e_kind : lex_null;
}

void token_syntax_decoder::v_advance(int n) {
  for (int i = 0; i < n && ltp_cursor != ltp_anchor; ++i) ltp_cursor = ltp_cursor->ltp_after;
}

bool token_syntax_decoder::o_record(bool o_final, int construct, int form, int number,
                                    std::string const& text) {
  if (o_final) v_action(construct, form, number, text);
  return true;
}

void token_syntax_decoder::v_syntax_decode() {
  v_tokenize_expression();
  ltp_cursor = ltp_anchor->ltp_after;
  u_recognize_calls = 0;
  if (!o_recognize(xpath_expr, true)) throw syntax_error("main level");
  // The expression must use up the text; only the blank that tidying leaves at the end may stay.
  lex_token* left = ltp_current();
  if (left && !(left->e_kind == lex_space && left->ltp_after == ltp_anchor))
    throw syntax_error("text left after the expression");
}

bool token_syntax_decoder::o_recognize(int construct, bool f) {
  if (++u_recognize_calls > kMaxRecognizeCalls) throw syntax_overflow();
  if (operator_level const* level = find_operator_level(construct)) return o_operator_chain(*level, f);
  switch (construct) {
    case xpath_location_path:
      return o_location_path(f);
    case xpath_absolute_location_path:
      return o_absolute_location_path(f);
    case xpath_relative_location_path:
      return o_relative_location_path(f);
    case xpath_step:
      return o_step(f);
    case xpath_axis_specifier:
      return o_axis_specifier(f);
    case xpath_axis_name:
      return o_axis_name(f);
    case xpath_node_test:
      return o_node_test(f);
    case xpath_predicate:
      return o_predicate(f);
    case xpath_predicate_expr:
      return o_recognize(xpath_expr, f) && o_record(f, xpath_predicate_expr, 0);
    case xpath_abbreviated_absolute_location_path:
      return o_abbreviated_absolute_location_path(f);
    case xpath_abbreviated_step:
      return o_abbreviated_step(f);
    case xpath_expr:
      return ltp_current() && o_recognize(xpath_or_expr, f) && o_record(f, xpath_expr, 0);
    case xpath_primary_expr:
      return o_primary_expr(f);
    case xpath_function_call:
      return o_function_call(f);
    case xpath_argument:
      return o_recognize(xpath_expr, f) && o_record(f, xpath_argument, 0);
    case xpath_union_expr:
      return o_union_expr(f);
    case xpath_path_expr:
      return o_path_expr(f);
    case xpath_filter_expr:
      return o_filter_expr(f);
    case xpath_unary_expr:
      return o_unary_expr(f);
    case xpath_variable_reference:
      return o_variable_reference(f);
    case xpath_name_test:
      return o_name_test(f);
    case xpath_xml_q_name:
      return o_q_name(f);
    default:
      o_record(f, xpath_none, 0);
      return false;
  }
}

// --- Rules -----------------------------------------------------------------------------------

bool token_syntax_decoder::o_location_path(bool f) {
  if (!ltp_current()) return false;
  if (e_kind() == lex_slash || e_kind() == lex_2_slash)
    return o_recognize(xpath_absolute_location_path, f) &&
           o_record(f, xpath_location_path, xpath_location_path_abs);
  return o_recognize(xpath_relative_location_path, f) &&
         o_record(f, xpath_location_path, xpath_location_path_rel);
}

bool token_syntax_decoder::o_absolute_location_path(bool f) {
  if (!ltp_current()) return false;
  const int first = i_get_action_counter();
  if (e_kind() == lex_slash) {
    v_advance();
    lex_token* const after_slash = ltp_cursor;
    const bool has_path = o_recognize(xpath_relative_location_path, false);
    ltp_cursor = after_slash;
    if (!has_path)
      return o_record(f, xpath_absolute_location_path, xpath_absolute_location_path_slash, first);
    return o_recognize(xpath_relative_location_path, f) &&
           o_record(f, xpath_absolute_location_path, xpath_absolute_location_path_slash_rel, first);
  }
  if (e_kind() == lex_2_slash)
    return o_recognize(xpath_abbreviated_absolute_location_path, f) &&
           o_record(f, xpath_absolute_location_path, xpath_absolute_location_path_abbrev, first);
  return false;
}

bool token_syntax_decoder::o_relative_location_path(bool f) {
  const int first = i_get_action_counter();
  if (!o_recognize(xpath_step, f)) return false;
  if (e_kind() == lex_slash || e_kind() == lex_2_slash) {
    const int form = e_kind() == lex_slash ? xpath_relative_location_path_rel_step
                                           : xpath_relative_location_path_rel_double_slash_step;
    v_advance();
    return o_recognize(xpath_relative_location_path, f) &&
           o_record(f, xpath_relative_location_path, form, first);
  }
  return o_record(f, xpath_relative_location_path, xpath_relative_location_path_step, first);
}

bool token_syntax_decoder::o_step(bool f) {
  if (!ltp_current()) return false;
  if (e_kind() == lex_dot || e_kind() == lex_2_dot)
    return o_recognize(xpath_abbreviated_step, f) && o_record(f, xpath_step, xpath_step_abbrev);
  if (!o_recognize(xpath_axis_specifier, f) || !o_recognize(xpath_node_test, f)) return false;
  int predicates = 0;
  while (e_kind() == lex_obrack) {
    lex_token* const bracket = ltp_cursor;
    const bool matches = o_recognize(xpath_predicate, false);
    ltp_cursor = bracket;
    if (!matches) break;  // the bracket stays unread, which makes the whole text fail
    if (!o_recognize(xpath_predicate, f)) return false;
    ++predicates;
  }
  return o_record(f, xpath_step, xpath_step_full, predicates);
}

bool token_syntax_decoder::o_axis_specifier(bool f) {
  if (e_kind() == lex_at) {
    v_advance();
    return o_record(f, xpath_axis_specifier, xpath_axis_specifier_at);
  }
  if (o_is_axis_name(e_kind())) {
    if (!o_recognize(xpath_axis_name, f) || e_kind() != lex_2_colon) return false;
    v_advance();
    return o_record(f, xpath_axis_specifier, xpath_axis_specifier_axis_name);
  }
  o_record(f, xpath_abbreviated_axis_specifier, 1);
  return o_record(f, xpath_axis_specifier, xpath_axis_specifier_abbrev);
}

bool token_syntax_decoder::o_axis_name(bool f) {
  const lexico kind = e_kind();
  if (!o_is_axis_name(kind)) return false;
  o_record(f, xpath_axis_name, 0, kind);
  v_advance();
  return true;
}

bool token_syntax_decoder::o_node_test(bool f) {
  if (!ltp_current()) return false;
  const lexico kind = e_kind();
  if (kind == lex_processing_instruction) {
    if (e_kind(1) != lex_oparen) return false;
    if (e_kind(2) == lex_cparen) {
      v_advance(3);
      return o_record(f, xpath_node_test, xpath_node_test_pi, kind);
    }
    if (e_kind(2) != lex_literal || e_kind(3) != lex_cparen) return false;
    v_advance(4);
    return o_record(f, xpath_node_test, xpath_node_test_pi_lit, kind);
  }
  if (kind == lex_comment || kind == lex_node || kind == lex_text) {
    // The parentheses must be there: "node" alone is no node test.
    if (e_kind(1) != lex_oparen || e_kind(2) != lex_cparen) return false;
    o_record(f, xpath_node_test, xpath_node_test_reserved_keyword, kind);
    v_advance(3);
    return true;
  }
  return o_recognize(xpath_name_test, f) && o_record(f, xpath_node_test, xpath_node_test_name_test);
}

bool token_syntax_decoder::o_predicate(bool f) {
  if (!ltp_current() || e_kind() != lex_obrack) return false;
  v_advance();
  if (!o_recognize(xpath_predicate_expr, f) || e_kind() != lex_cbrack) return false;
  v_advance();
  return o_record(f, xpath_predicate, 0);
}

bool token_syntax_decoder::o_abbreviated_absolute_location_path(bool f) {
  if (e_kind() != lex_2_slash) return false;
  v_advance();
  return o_recognize(xpath_relative_location_path, f) &&
         o_record(f, xpath_abbreviated_absolute_location_path, 0);
}

bool token_syntax_decoder::o_abbreviated_step(bool f) {
  const lexico kind = e_kind();
  if (kind != lex_dot && kind != lex_2_dot) return false;
  v_advance();
  return o_record(f, xpath_abbreviated_step, kind == lex_dot ? 0 : 1);
}

bool token_syntax_decoder::o_primary_expr(bool f) {
  lex_token* const token = ltp_current();
  if (!token) return false;
  switch (token->e_kind) {
    case lex_dollar:
      return o_recognize(xpath_variable_reference, f) &&
             o_record(f, xpath_primary_expr, xpath_primary_expr_variable);
    case lex_oparen:
      v_advance();
      if (!o_recognize(xpath_expr, f) || e_kind() != lex_cparen) return false;
      v_advance();
      return o_record(f, xpath_primary_expr, xpath_primary_expr_paren_expr);
    case lex_number:
    case lex_literal:
      o_record(f, xpath_primary_expr,
               token->e_kind == lex_number ? xpath_primary_expr_number : xpath_primary_expr_literal, 0,
               token->cp_text);
      v_advance();
      return true;
    default:
      return o_recognize(xpath_function_call, f) &&
             o_record(f, xpath_primary_expr, xpath_primary_expr_function_call);
  }
}

bool token_syntax_decoder::o_function_call(bool f) {
  lex_token* const token = ltp_current();
  if (!token) return false;
  if (!o_is_node_type(token->e_kind)) {
    if (!o_recognize(xpath_xml_q_name, f)) return false;
  } else {
    o_record(f, xpath_xml_local_part, 0, 0, token->cp_text);
    o_record(f, xpath_xml_q_name, xpath_q_name_simple);
    v_advance();
  }
  if (e_kind() != lex_oparen) return false;
  v_advance();
  if (!ltp_current()) return false;
  if (e_kind() == lex_cparen) {
    v_advance();
    return o_record(f, xpath_function_call, 0);
  }
  int arguments = 0;
  lex_token* after_last = ltp_cursor;
  for (;;) {
    if (arguments > 0) {
      if (e_kind() != lex_comma) break;
      v_advance();
    }
    if (!o_recognize(xpath_argument, f)) break;
    ++arguments;
    after_last = ltp_cursor;
  }
  ltp_cursor = after_last;
  if (e_kind() != lex_cparen) return false;
  v_advance();
  return o_record(f, xpath_function_call, 1, arguments);
}

bool token_syntax_decoder::o_union_expr(bool f) {
  if (!o_recognize(xpath_path_expr, f)) return false;
  if (e_kind() != lex_orchar) return o_record(f, xpath_union_expr, xpath_union_expr_simple);
  v_advance();
  return o_recognize(xpath_union_expr, f) && o_record(f, xpath_union_expr, xpath_union_expr_union);
}

bool token_syntax_decoder::o_path_expr(bool f) {
  lex_token* const start = ltp_cursor;
  bool filter = o_recognize(xpath_filter_expr, false);
  if (filter && (e_kind() == lex_slash || e_kind() == lex_2_slash)) {
    // Tried whole first, so that a filter whose path fails records nothing.
    v_advance();
    filter = o_recognize(xpath_relative_location_path, false);
  }
  ltp_cursor = start;
  if (!filter)
    return o_recognize(xpath_location_path, f) && o_record(f, xpath_path_expr, xpath_path_expr_location_path);
  if (!o_recognize(xpath_filter_expr, f)) return false;
  if (e_kind() != lex_slash && e_kind() != lex_2_slash)
    return o_record(f, xpath_path_expr, xpath_path_expr_filter);
  const int form = e_kind() == lex_slash ? xpath_path_expr_slash : xpath_path_expr_2_slash;
  v_advance();
  return o_recognize(xpath_relative_location_path, f) && o_record(f, xpath_path_expr, form);
}

bool token_syntax_decoder::o_filter_expr(bool f) {
  if (!o_recognize(xpath_primary_expr, f)) return false;
  if (e_kind() != lex_obrack) return o_record(f, xpath_filter_expr, xpath_filter_expr_primary);
  return o_recognize(xpath_predicate, f) && o_record(f, xpath_filter_expr, xpath_filter_expr_predicate);
}

bool token_syntax_decoder::o_operator_chain(operator_level const& level, bool f) {
  if (!o_recognize(level.operand, f)) return false;
  bool further = false;
  for (;;) {
    operator_form const* op = nullptr;
    for (operator_form const& candidate : level.operators)
      if (candidate.token != lex_null && candidate.token == e_kind()) op = &candidate;
    if (!op) break;
    v_advance();
    if (!o_recognize(level.operand, f)) return false;
    o_record(f, level.construct, further ? op->further : op->first);
    further = true;
  }
  return further || o_record(f, level.construct, level.single);
}

bool token_syntax_decoder::o_unary_expr(bool f) {
  if (e_kind() == lex_minus) {
    v_advance();
    return o_recognize(xpath_unary_expr, f) && o_record(f, xpath_unary_expr, xpath_unary_expr_minus);
  }
  return o_recognize(xpath_union_expr, f) && o_record(f, xpath_unary_expr, xpath_unary_expr_simple);
}

bool token_syntax_decoder::o_variable_reference(bool f) {
  if (e_kind() != lex_dollar || e_kind(1) == lex_null) return false;
  v_advance();
  return o_recognize(xpath_xml_q_name, f) && o_record(f, xpath_variable_reference, 0);
}

bool token_syntax_decoder::o_name_test(bool f) {
  if (!ltp_current()) return false;
  if (e_kind() == lex_star) {
    v_advance();
    return o_record(f, xpath_name_test, xpath_name_test_star);
  }
  if (e_kind() != lex_ncname) return false;
  if (e_kind(1) == lex_colon && e_kind(2) == lex_star) {
    v_advance(3);
    return o_record(f, xpath_name_test, xpath_name_test_ncname_star);
  }
  return o_recognize(xpath_xml_q_name, f) && o_record(f, xpath_name_test, xpath_name_test_q_name);
}

bool token_syntax_decoder::o_q_name(bool f) {
  lex_token* const token = ltp_current();
  if (!token || token->e_kind != lex_ncname) return false;
  if (e_kind(1) == lex_colon) {
    lex_token* const local = token->ltp_get_next(2);
    if (!local || local->e_kind != lex_ncname) return false;
    o_record(f, xpath_xml_prefix, 0, 0, token->cp_text);
    o_record(f, xpath_xml_local_part, 0, 0, local->cp_text);
    o_record(f, xpath_xml_q_name, xpath_q_name_colon);
    v_advance(3);
    return true;
  }
  o_record(f, xpath_xml_local_part, 0, 0, token->cp_text);
  o_record(f, xpath_xml_q_name, xpath_q_name_simple);
  v_advance();
  return true;
}

}  // namespace TinyXPath
