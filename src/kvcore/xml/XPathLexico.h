#pragma once
// The token kinds of the XPath engine and the byte classes the scanner reads them with.
// Every byte is classified by itself (letters are those of ISO 8859-1); there is no multi-byte
// decoding, so UTF-8 passes through quoted literals but cuts names apart.

#include <array>
#include <cstddef>
#include <string_view>

namespace TinyXPath {

// Kinds 0 to 27 are the classes of single bytes, 28 to 57 whole tokens.
enum lexico : int {
  lex_null = 0,  // the terminating NUL; also the kind of the token list's sentinel
  lex_none,      // a byte of no other class
  lex_space,
  lex_digit,
  lex_bchar,  // base char: a letter
  lex_extend,
  lex_slash,
  lex_at,
  lex_dot,
  lex_minus,
  lex_under,
  lex_colon,
  lex_scolon,
  lex_2_quote,
  lex_1_quote,
  lex_dollar,
  lex_oparen,
  lex_cparen,
  lex_star,
  lex_plus,
  lex_comma,
  lex_lt,
  lex_gt,
  lex_equal,
  lex_obrack,
  lex_cbrack,
  lex_orchar,
  lex_exclam,
  lex_ncname,  // 28
  lex_number,
  lex_literal,
  lex_2_colon,
  lex_2_slash,
  lex_2_dot,
  lex_not_equal,
  lex_lt_equal,
  lex_gt_equal,
  lex_or,  // 37
  lex_and,
  lex_mod,
  lex_div,
  lex_ancestor,  // 41
  lex_ancestor_or_self,
  lex_attribute,
  lex_child,
  lex_descendant,
  lex_descendant_or_self,
  lex_following,
  lex_following_sibling,
  lex_namespace,
  lex_parent,
  lex_preceding,
  lex_preceding_sibling,
  lex_self,                    // 53
  lex_processing_instruction,  // 54
  lex_comment,
  lex_node,
  lex_text,  // 57
};

namespace detail {

constexpr std::array<lexico, 256> make_char_map() {
  std::array<lexico, 256> map{};
  for (lexico& c : map) c = lex_none;
  map[0] = lex_null;
  for (unsigned char c : {'\t', '\n', '\r', ' '}) map[c] = lex_space;
  for (int c = '0'; c <= '9'; ++c) map[c] = lex_digit;
  for (int c = 'A'; c <= 'Z'; ++c) map[c] = lex_bchar;
  for (int c = 'a'; c <= 'z'; ++c) map[c] = lex_bchar;
  for (int c = 0xC0; c <= 0xFF; ++c)
    if (c != 0xD7 && c != 0xF7) map[c] = lex_bchar;
  map[0xB7] = lex_extend;
  constexpr std::string_view singles = "/@.-_:;\"'$()*+,<>=[]|!";
  constexpr lexico kinds[] = {lex_slash,  lex_at,      lex_dot,     lex_minus,  lex_under,  lex_colon,
                              lex_scolon, lex_2_quote, lex_1_quote, lex_dollar, lex_oparen, lex_cparen,
                              lex_star,   lex_plus,    lex_comma,   lex_lt,     lex_gt,     lex_equal,
                              lex_obrack, lex_cbrack,  lex_orchar,  lex_exclam};
  for (std::size_t i = 0; i < singles.size(); ++i) map[static_cast<unsigned char>(singles[i])] = kinds[i];
  return map;
}

}  // namespace detail

inline constexpr std::array<lexico, 256> lex_char_map = detail::make_char_map();

inline constexpr lexico lex_get_class(unsigned char c) { return lex_char_map[c]; }

struct keyword {
  std::string_view text;
  lexico kind;
};

// The names that are never NCNames, in the order they are tried.
inline constexpr std::array<keyword, 21> lex_keywords = {{
    {"or", lex_or},
    {"and", lex_and},
    {"mod", lex_mod},
    {"div", lex_div},
    {"ancestor", lex_ancestor},
    {"ancestor-or-self", lex_ancestor_or_self},
    {"attribute", lex_attribute},
    {"child", lex_child},
    {"descendant", lex_descendant},
    {"descendant-or-self", lex_descendant_or_self},
    {"following", lex_following},
    {"following-sibling", lex_following_sibling},
    {"namespace", lex_namespace},
    {"parent", lex_parent},
    {"preceding", lex_preceding},
    {"preceding-sibling", lex_preceding_sibling},
    {"self", lex_self},
    {"processing-instruction", lex_processing_instruction},
    {"comment", lex_comment},
    {"node", lex_node},
    {"text", lex_text},
}};

inline constexpr bool o_is_axis_name(lexico kind) { return kind >= lex_ancestor && kind <= lex_self; }
inline constexpr bool o_is_node_type(lexico kind) {
  return kind >= lex_processing_instruction && kind <= lex_text;
}

// The kind of a scanned name; "text" is the node type only right before an opening parenthesis.
constexpr lexico lex_test_id(char const* name, std::size_t length, lexico next_class) {
  const std::string_view text(name, length);
  for (keyword const& k : lex_keywords) {
    if (k.text != text) continue;
    if (k.kind == lex_text && next_class != lex_oparen) return lex_ncname;
    return k.kind;
  }
  return lex_ncname;
}

}  // namespace TinyXPath
