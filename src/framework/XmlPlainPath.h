#pragma once
// Plain paths walked over a TinyXML document without the XPath processor, which parses and
// evaluates each expression afresh: start-up reads hundreds of settings by path. A plain path is
// "/" and element steps separated by "/", each a name with at most one predicate
// "[@attr='value']", "[@attr]" or "[n]", optionally ending in "/@attr" or "/text()". The root element is the
// context node, as the processor has it. Any other form gives nullopt: the processor answers those.

#include <optional>
#include <string>

#include <tinyxml.h>

namespace Vnt {

// How many nodes `path` selects.
std::optional<unsigned> CountPlainPath(const TiXmlElement* root, const std::string& path);
// The text of the first node `path` selects, as the processor gives it: an attribute's value, a
// text's, an element's name; "" when none.
std::optional<std::string> TextOfPlainPath(const TiXmlElement* root, const std::string& path);
// A setting's text in one walk, as counting `path`'s nodes and then reading the text of
// `path` (an attribute) or of `path`/text() (an element) gives it: `found` is whether `path`
// selects anything. Nullopt for a path that is not plain or ends in text().
std::optional<std::string> SettingOfPlainPath(const TiXmlElement* root, const std::string& path, bool& found);

}  // namespace Vnt
