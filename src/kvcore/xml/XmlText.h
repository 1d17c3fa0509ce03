// Text written into an XML attribute or element (or an HTML page): the characters the markup
// reserves as entity references, everything else as it is. The one escaper of the program; the
// writers differ only in which characters beyond & < > " they turn into references.
#pragma once

#include <string>
#include <string_view>

enum class XmlEscape {
  // & < > " only: an HTML attribute value in double quotes.
  kMarkup,
  // & < > " and ' : any attribute or element, whichever quote it uses.
  kApostrophe,
  // & < > " ; tab, newline and carriage return as character references (a parser would turn them
  // into blanks) and bytes above 127 too, so that the file is plain ASCII whatever reads it; other
  // control bytes, which XML 1.0 cannot carry at all, are left out.
  kAsciiOnly,
};

// Appends `text` escaped as `escape` says.
void AppendXmlText(std::string& out, std::string_view text, XmlEscape escape);

// `text` with the five reserved characters (XmlEscape::kApostrophe) as entities.
std::string EncodeXmlText(const std::string& text);
