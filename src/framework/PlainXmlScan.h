// A quick reader of the start tags of plain XML files (the string tables): a declaration,
// comments, elements with attributes, the five named entities and character references. It
// vouches only for documents it reads whole; for anything else (a DOCTYPE, CDATA, a processing
// instruction, another entity, bytes that are not UTF-8, a document that is not well-formed) it
// says no, and the caller reads the file with expat, which then also reports what is wrong.
//
// Nothing is copied while it reads: names and values are kept as views of the text (which must
// outlive the reader), a value as written between its quotes; decode() gives its text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vonti::Tessary::Framework {

class PlainXmlStartTags {
 public:
  struct Attribute {
    std::string_view name;
    std::string_view raw;  // between the quotes, as written
    bool plain = true;     // raw is the value itself: no references, tabs or line ends
  };

  // Reads `text` whole; false (and nothing kept) when it is not a document this reader vouches for.
  bool scan(std::string_view text);

  std::size_t size() const { return tags_.size(); }
  std::string_view tagName(std::size_t tag) const { return tags_[tag].name; }
  std::span<const Attribute> tagAttributes(std::size_t tag) const {
    const Tag& t = tags_[tag];
    return std::span<const Attribute>(attributes_).subspan(t.first, t.count);
  }

  // A value as XML reads it, from its raw text (one the scan accepted): each line end or tab a
  // space, references replaced. Appended to `out`.
  static void decode(std::string_view raw, std::string& out);

  // The tag's name and its decoded attributes as expat gives them to a start handler: name,
  // value, ..., then a null pointer. Valid until the next call of either or the next scan.
  const char* name(std::size_t tag);
  const char** attributes(std::size_t tag);

 private:
  struct Tag {
    std::string_view name;
    std::size_t first = 0;  // first attribute in attributes_
    std::size_t count = 0;
  };
  std::vector<Attribute> attributes_;
  std::vector<Tag> tags_;
  std::string nameText_;
  std::string text_;  // decoded attributes, each ending in a NUL
  std::vector<const char*> pointers_;
};

}  // namespace Vonti::Tessary::Framework
