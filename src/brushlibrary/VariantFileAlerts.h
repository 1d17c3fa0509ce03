// How the brush library's small XML readers report a problem: stop alert 540 with two texts, the
// place (file, line, column) and the message. The library above installs the call that shows it;
// until then a problem is written to standard error.
#pragma once

constexpr short kVariantFileAlert = 540;
constexpr short kVariantFileMessages = 502;  // entry 1: the place; entry n: message code n
constexpr short kXmlParserMessages = 504;    // entry n: the parser's error code n

struct VariantFileProblem {
  char const* file_name;  // for the message only
  long line;
  long column;
  short list;          // the reader's message list (kVariantFileMessages for variant files)
  short code;          // 0: a parser error, its text from kXmlParserMessages
  short parser_error;  // the parser's error code when `code` is 0
};

struct VariantFileHooks {
  void (*show_problem)(VariantFileProblem const& problem) = nullptr;
};

VariantFileHooks& variant_file_hooks();

// Shows the problem through the installed call.
void show_variant_file_problem(VariantFileProblem const& problem);
