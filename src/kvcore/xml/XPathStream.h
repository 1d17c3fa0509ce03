#pragma once
// The expression as a stream: scanned into tokens, then decoded into actions that go to the
// stream's own v_action (the processor stores them).

#include <memory>
#include <string>

#include "kvcore/xml/XPathSyntax.h"
#include "kvcore/xml/XPathTokens.h"

namespace TinyXPath {

class xpath_stream : public byte_stream {
 public:
  explicit xpath_stream(char const* text);
  ~xpath_stream() override;

  virtual void v_action(int construct, int form, int number, std::string const& text) = 0;
  virtual int i_get_action_counter() = 0;

  // Fills the decoder's token list; an unterminated literal is a syntax_error.
  void v_lexico_decode();
  // Scans, then decodes.
  void v_evaluate();

  token_syntax_decoder& decoder() { return *tlp_list; }

 protected:
  std::unique_ptr<token_redef> tlp_list;
};

}  // namespace TinyXPath
