// A quick reader of the start tags of plain XML files (the string tables): a declaration,
// comments, elements with attributes, the five named entities and character references. It
// vouches only for documents it reads whole; for anything else (a DOCTYPE, CDATA, a processing
// instruction, another entity, bytes that are not UTF-8, a document that is not well-formed) it
// says no, and the caller reads the file with expat, which then also reports what is wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vonti::Tessary::Framework {

class PlainXmlStartTags {
 public:
  // Reads `text` whole; false (and nothing kept) when it is not a document this reader vouches for.
  bool scan(std::string_view text);

  std::size_t size() const { return tags_.size(); }
  // The tag's name and its attributes as expat gives them to a start handler: name, value, ...,
  // then a null pointer. Valid until the next scan.
  const char* name(std::size_t tag);
  const char** attributes(std::size_t tag);

 private:
  struct Tag {
    std::size_t name = 0;   // offset in text_
    std::size_t first = 0;  // first attribute's offset in fields_
    std::size_t count = 0;  // attribute names and values
  };
  std::string text_;                 // every name and value, each ending in a NUL
  std::vector<std::size_t> fields_;  // offsets in text_ of attribute names and values
  std::vector<Tag> tags_;
  std::vector<const char*> pointers_;
};

}  // namespace Vonti::Tessary::Framework
