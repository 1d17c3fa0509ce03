#pragma once
// The expression as bytes, and the doubly linked list of its tokens.

#include <memory>
#include <string>

#include "kvcore/xml/XPathLexico.h"

namespace TinyXPath {

// A copy of the expression text with a read position that stops on its terminating NUL.
class byte_stream {
 public:
  explicit byte_stream(char const* text);
  virtual ~byte_stream() = default;
  byte_stream(byte_stream const&) = delete;
  byte_stream& operator=(byte_stream const&) = delete;

  // The byte under the read position, and the one after it (the NUL once past the end).
  unsigned char b_top() const { return *bp_read; }
  unsigned char b_forward(unsigned offset) const;
  void v_skip() {
    if (o_more_input) ++bp_read;
    o_more_input = bp_read != bp_stop;
  }
  bool o_is_more() const { return o_more_input; }
  unsigned char const* bp_get_read() const { return bp_read; }

 protected:
  unsigned u_copy_size;  // the text's length plus its NUL
  std::unique_ptr<unsigned char[]> bp_copy;
  unsigned char const* bp_read;
  unsigned char const* bp_stop;
  bool o_more_input;
};

class lex_token {
 public:
  lex_token(lexico kind, unsigned char const* bytes, unsigned length)
      : cp_text(reinterpret_cast<char const*>(bytes), length), e_kind(kind) {}

  void v_set(lexico kind, std::string const& text) {
    e_kind = kind;
    cp_text = text;
  }
  lexico e_get_kind() const { return e_kind; }
  std::string const& S_get_text() const { return cp_text; }
  // The token n links on (n = 0: this one); nothing once the walk meets the sentinel.
  lex_token* ltp_get_next(int n);

  std::string cp_text;  // a literal's text holds the bytes between its quotes
  lexico e_kind;
  lex_token* ltp_after = nullptr;
  lex_token* ltp_before = nullptr;
};

// A circular list around a sentinel of kind null, with a cursor.
class token_list {
 public:
  token_list();
  virtual ~token_list();
  token_list(token_list const&) = delete;
  token_list& operator=(token_list const&) = delete;

  void v_add_token(lexico kind, unsigned char const* bytes, unsigned length);
  // Unlinks the cursor token; the cursor moves to the token after it.
  void v_delete_current();
  // Unlinks the token after the cursor; the cursor stays.
  void v_delete_next();
  // Removes blanks and joins the two-character operators (::, //, .., !=, <=, >=).
  void v_tokenize_expression();

  lex_token* ltp_first() const {
    return ltp_anchor->ltp_after == ltp_anchor ? nullptr : ltp_anchor->ltp_after;
  }
  // The cursor token, or null past the last.
  lex_token* ltp_current() const { return ltp_cursor == ltp_anchor ? nullptr : ltp_cursor; }

 protected:
  lex_token* ltp_anchor;
  lex_token* ltp_tail;
  lex_token* ltp_cursor = nullptr;
};

}  // namespace TinyXPath
