/*
 * Holds the expression's bytes for reading and keeps its tokens in a circular list that starts and
 * ends at a sentinel. Tokens are appended at the tail; v_tokenize_expression then makes one pass
 * with the cursor, dropping blanks and fusing pairs of single-character tokens. The list owns its
 * tokens and frees them on removal, so a pointer to a removed token must not be kept.
 */
#include "kvcore/xml/XPathTokens.h"

#include <cstring>

namespace TinyXPath {

// A null text gives the same one-byte buffer as an empty one, so b_top can still read the NUL and
// o_is_more is false from the start.
byte_stream::byte_stream(char const* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  u_copy_size = unsigned(length + 1);
  bp_copy = std::make_unique<unsigned char[]>(u_copy_size);
  if (length) std::memcpy(bp_copy.get(), text, length);
  bp_copy[length] = 0;
  bp_read = bp_copy.get();
  bp_stop = bp_copy.get() + length;
  o_more_input = bp_read != bp_stop;
}

unsigned char byte_stream::b_forward(unsigned offset) const {
  return bp_read + offset <= bp_stop ? bp_read[offset] : 0;
}

lex_token* lex_token::ltp_get_next(int n) {
  lex_token* token = this;
  for (int i = 0; i < n; ++i) {
    token = token->ltp_after;
    // The null test covers a token that was never linked into a list.
    if (!token || token->e_kind == lex_null) return nullptr;
  }
  return token;
}

token_list::token_list() {
  ltp_anchor = new lex_token(lex_null, nullptr, 0);
  ltp_anchor->ltp_after = ltp_anchor;
  ltp_anchor->ltp_before = ltp_anchor;
  ltp_tail = ltp_anchor;
}

token_list::~token_list() {
  lex_token* token = ltp_anchor->ltp_after;
  while (token != ltp_anchor) {
    lex_token* next = token->ltp_after;
    delete token;
    token = next;
  }
  delete ltp_anchor;
}

void token_list::v_add_token(lexico kind, unsigned char const* bytes, unsigned length) {
  auto* token = new lex_token(kind, bytes, length);
  token->ltp_before = ltp_tail;
  token->ltp_after = ltp_anchor;
  ltp_tail->ltp_after = token;
  ltp_anchor->ltp_before = token;
  ltp_tail = token;
}

void token_list::v_delete_current() {
  if (!ltp_cursor || ltp_cursor == ltp_anchor) return;
  lex_token* gone = ltp_cursor;
  // The sentinel guarantees a neighbour on both sides, so the first and last tokens need no
  // special case.
  gone->ltp_before->ltp_after = gone->ltp_after;
  gone->ltp_after->ltp_before = gone->ltp_before;
  // Without this step back, the next v_add_token would write through the freed token.
  if (ltp_tail == gone) ltp_tail = gone->ltp_before;
  ltp_cursor = gone->ltp_after;
  delete gone;
}

void token_list::v_delete_next() {
  if (!ltp_cursor || ltp_cursor->ltp_after == ltp_anchor) return;
  lex_token* keep = ltp_cursor;
  ltp_cursor = ltp_cursor->ltp_after;
  v_delete_current();
  ltp_cursor = keep;
}

namespace {

struct joined_pair {
  lexico first, second, joined;
  char const* text;
};

constexpr joined_pair kJoinedPairs[] = {
    {lex_colon, lex_colon, lex_2_colon, "::"}, {lex_slash, lex_slash, lex_2_slash, "//"},
    {lex_dot, lex_dot, lex_2_dot, ".."},       {lex_exclam, lex_equal, lex_not_equal, "!="},
    {lex_lt, lex_equal, lex_lt_equal, "<="},   {lex_gt, lex_equal, lex_gt_equal, ">="},
};

}  // namespace

void token_list::v_tokenize_expression() {
  ltp_cursor = ltp_anchor->ltp_after;
  // The last token is never looked at, so a trailing blank stays in the list.
  while (ltp_cursor != ltp_anchor && ltp_cursor->ltp_after != ltp_anchor) {
    if (ltp_cursor->e_kind == lex_space) {
      v_delete_current();
      continue;
    }
    bool joined = false;
    for (joined_pair const& pair : kJoinedPairs) {
      // Only direct neighbours join: in "< =" the token after "<" is still the blank, so the two
      // stay apart. "..." becomes ".." and ".".
      if (ltp_cursor->e_kind == pair.first && ltp_cursor->ltp_after->e_kind == pair.second) {
        // The first token is reused, so the cursor stays valid. No joined kind starts a pair in
        // the table, so the next round moves on.
        ltp_cursor->v_set(pair.joined, pair.text);
        v_delete_next();
        joined = true;
        break;
      }
    }
    if (!joined) ltp_cursor = ltp_cursor->ltp_after;
  }
}

}  // namespace TinyXPath
