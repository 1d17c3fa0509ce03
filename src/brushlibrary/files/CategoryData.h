// The brush category data file: a small XML document that remembers which variant of a category
// is current. The brush library names, opens and closes the file and encodes the variant's name
// into the value (two letters "a" to "p" a byte); this is the document's writer and reader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <expat.h>
#include <string>

class IKVFile;

// One read of a category file.
struct CategoryReadState {
  uint32_t depth = 0;    // every open element counts, so unknown ones are skipped with their content
  bool in_root = false;  // the outermost element is the category document's
  bool found = false;
  unsigned char value[256] = {0};  // length-prefixed
  std::string file_name;           // for the messages
};

// Writes the seven lines of the document with `value` (length-prefixed) as the current variant.
// The caller opens the file for writing and closes it.
void save_category_data_to_XML(FILE* file, unsigned char const* value);

// Reads the document from the open `file`: true with `value` (length-prefixed, room for 256
// bytes) when the document names a current variant. A parser error, or a document that names
// none, shows the category alert with `file_name` and answers false, `value` untouched. A value
// longer than 255 characters counts as none.
bool open_category_data_from_XML(IKVFile& file, unsigned char* value, char const* file_name);

// The parser's element handlers; `state` is the CategoryReadState.
void XMLCALL category_start(void* state, XML_Char const* name, XML_Char const** attributes);
void XMLCALL category_end(void* state, XML_Char const* name);
