/*
 * Loads a user's XML into a TinyXML document in stages: the read, the nesting check, then the
 * parse. A stage that fails ends the load, and its outcome carries the reason.
 */
#include "kvcore/xml/XmlUserFile.h"

#include <utility>

#include "kvcore/xml/XmlNesting.h"

UserFileOutcome LoadUserXml(std::string const& path, TiXmlDocument& document, TiXmlEncoding encoding) {
  std::string bytes;
  UserFileOutcome const outcome = ReadUserFile(path, bytes);
  if (outcome.state != UserFileRead::kRead) return outcome;
  return ParseUserXml(std::move(bytes), document, encoding);
}

UserFileOutcome ParseUserXml(std::string bytes, TiXmlDocument& document, TiXmlEncoding encoding) {
  if (!XmlNestsWithin(bytes))
    return {UserFileRead::kRefused,
            "its elements nest deeper than " + std::to_string(kMostXmlNesting) + " levels"};
  // Line ends as the reader of a file would have them: CR LF and a lone CR become LF.
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A CR is dropped when LF follows it and becomes LF otherwise, so "a\r\nb\rc" turns into
    // "a\nb\nc"; a CR as the very last byte becomes LF too.
    if (bytes[i] != '\r') text.push_back(bytes[i]);
    else if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') text.push_back('\n');
  }
  bytes = {};
  document.Parse(text.c_str(), nullptr, encoding);
  if (!document.Error()) return {UserFileRead::kRead, {}};
  std::string problem = document.ErrorDesc();
  // The place is added only when the parser recorded one.
  if (document.ErrorRow() > 0)
    problem += " (line " + std::to_string(document.ErrorRow()) + ", column " +
               std::to_string(document.ErrorCol()) + ")";
  return {UserFileRead::kRefused, problem};
}
