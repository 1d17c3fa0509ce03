// Reading a small XML file of the brush library with Expat: the open file is handed to the parser
// in blocks of at most 1024 bytes, the last one marked as such.
#pragma once

#include <expat.h>

class IKVFile;

constexpr unsigned long kXmlBlockBytes = 1024;

// Asks the file for its size (its result code is not looked at: a failed query reads nothing);
// nothing read yet.
void set_up_file_read(IKVFile& file, unsigned long& bytes_read, unsigned long& size);

// Owns one parser.
class ExpatParser {
 public:
  // A null encoding lets the document's own declaration apply.
  explicit ExpatParser(char const* encoding = nullptr);
  ~ExpatParser();
  ExpatParser(ExpatParser const&) = delete;
  ExpatParser& operator=(ExpatParser const&) = delete;

  explicit operator bool() const { return parser_ != nullptr; }
  XML_Parser get() const { return parser_; }

  // Hands the file to the parser from its current position, block by block. False at the first
  // block the parser rejects: a parser in error rejects every later block too, so the rest is
  // not read.
  bool parse(IKVFile& file);

 private:
  XML_Parser parser_;
};
