#include "kvcore/xml/XPathStream.h"

namespace TinyXPath {

xpath_stream::xpath_stream(char const* text)
    : byte_stream(text), tlp_list(std::make_unique<token_redef>(this)) {}

xpath_stream::~xpath_stream() = default;

namespace {

enum class scan_state { initial, name, number, single_quoted, double_quoted, end };

bool o_is_name_byte(lexico c) {
  return c == lex_digit || c == lex_bchar || c == lex_extend || c == lex_dot || c == lex_minus ||
         c == lex_under || c == lex_colon;
}

}  // namespace

void xpath_stream::v_lexico_decode() {
  scan_state state = scan_state::initial;
  unsigned count = 0;
  bool dot_seen = false;
  unsigned char const* start = bp_get_read();
  while (state != scan_state::end) {
    const lexico c = lex_get_class(b_top());
    switch (state) {
      case scan_state::initial:
        start = bp_get_read();
        count = 1;
        if (c == lex_null) {
          state = scan_state::end;
        } else if (c == lex_bchar || c == lex_under) {
          v_skip();
          state = scan_state::name;
        } else if (c == lex_digit || (c == lex_dot && lex_get_class(b_forward(1)) == lex_digit)) {
          dot_seen = c == lex_dot;
          v_skip();
          state = scan_state::number;
        } else if (c == lex_1_quote || c == lex_2_quote) {
          v_skip();
          start = bp_get_read();
          count = 0;
          state = c == lex_1_quote ? scan_state::single_quoted : scan_state::double_quoted;
        } else {
          tlp_list->v_add_token(c, start, 1);
          v_skip();
        }
        break;
      case scan_state::name:
        if (o_is_name_byte(c)) {
          ++count;
          v_skip();
        } else {
          tlp_list->v_add_token(lex_test_id(reinterpret_cast<char const*>(start), count, c), start, count);
          state = scan_state::initial;
        }
        break;
      case scan_state::number:
        if (c == lex_digit || (c == lex_dot && !dot_seen)) {
          dot_seen = dot_seen || c == lex_dot;
          ++count;
          v_skip();
        } else {
          tlp_list->v_add_token(lex_number, start, count);
          state = scan_state::initial;
        }
        break;
      case scan_state::single_quoted:
      case scan_state::double_quoted: {
        const lexico closing = state == scan_state::single_quoted ? lex_1_quote : lex_2_quote;
        if (c == lex_null) throw syntax_error("unterminated literal");
        if (c == closing) {
          tlp_list->v_add_token(lex_literal, start, count);
          v_skip();
          state = scan_state::initial;
        } else {
          ++count;
          v_skip();
        }
        break;
      }
      case scan_state::end:
        break;
    }
  }
}

void xpath_stream::v_evaluate() {
  v_lexico_decode();
  tlp_list->v_syntax_decode();
}

}  // namespace TinyXPath
