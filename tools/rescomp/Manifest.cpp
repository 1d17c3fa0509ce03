/*
 * Reads resource lists into ManifestLine records and finds conflicts among them. ParseManifest
 * takes one text line by line, has SplitWords cut each line into words, checks the fields and
 * appends to the caller's vector, so several manifests can be gathered in one. CheckMerged then
 * goes over such a vector and uses the file and line stored in each record to name both places of
 * a conflict. Both stop at the first error.
 */
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>

#include "Rescomp.h"

namespace rescomp {

namespace {

// Splits a manifest line into words; '...' and "..." keep spaces, and a
// backslash inside double quotes takes the next character as it is.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::vector<char>& quotes,
                std::string& error) {
  // `words` and `quotes` grow together: quotes[k] holds the quote character of words[k], or 0 for
  // a bare word.
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string word;
    char quote = 0;
    // A quote counts only at the start of a word. An option value with a space therefore needs
    // quotes around the whole word, as in "key=a b"; key="a b" splits into two words.
    if (line[i] == '"' || line[i] == '\'') {
      quote = line[i++];
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == quote) {
          closed = true;
          break;
        }
        // Runs after the test for the closing quote, so an escaped quote joins the word without
        // ending it. Inside single quotes a backslash is an ordinary character.
        if (c == '\\' && quote == '"' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) {
        error = std::string("missing closing ") + quote;
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
    quotes.push_back(quote);
  }
  return true;
}

}  // namespace

// Appends to `out`; lines accepted before a failure stay there.
Result ParseManifest(const std::string& text, const std::string& where, std::vector<ManifestLine>& out) {
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // getline leaves the '\r' of a CRLF line end. Without this, an empty line would not count as
    // blank and would fail for having too few words.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string here = where + ":" + std::to_string(lineNumber) + ": ";
    std::size_t first = raw.find_first_not_of(" \t");
    // '#' starts a comment only as the first character of a line; later it is part of a word.
    if (first == std::string::npos || raw[first] == '#') continue;
    std::vector<std::string> words;
    std::vector<char> quotes;
    std::string error;
    if (!SplitWords(raw, words, quotes, error)) return Result::Fail(here + error);
    if (words.size() < 4) return Result::Fail(here + "expected: type id name source [options]");

    ManifestLine line;
    line.file = where;
    line.line = lineNumber;
    if (words[0].size() != 4) return Result::Fail(here + "a type has four characters: '" + words[0] + "'");
    // Packs the first character into the highest byte: "DLOG" becomes 0x444C4F47. The unsigned
    // cast keeps bytes above 0x7F from spreading sign bits over the others.
    for (char c : words[0]) line.type = (line.type << 8) | static_cast<unsigned char>(c);

    char* end = nullptr;
    errno = 0;
    long id = std::strtol(words[1].c_str(), &end, 10);
    // A quoted empty word needs its own test, because strtol leaves `end` at the terminator and
    // returns 0, which would pass as an id.
    if (words[1].empty() || *end != '\0' || errno != 0 || id < SHRT_MIN || id > SHRT_MAX)
      return Result::Fail(here + "bad resource id '" + words[1] + "'");
    line.id = static_cast<std::int16_t>(id);

    // A bare - means no name, while a quoted "-" is a name made of one dash; this is what `quotes`
    // is kept for.
    if (!(words[2] == "-" && quotes[2] == 0)) {
      if (words[2].size() > 255) return Result::Fail(here + "a name holds at most 255 bytes");
      line.name = words[2];
    }
    line.source = words[3];
    for (std::size_t k = 4; k < words.size(); ++k) {
      // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c".
      std::size_t eq = words[k].find('=');
      if (eq == std::string::npos) return Result::Fail(here + "expected key=value: '" + words[k] + "'");
      line.options.emplace_back(words[k].substr(0, eq), words[k].substr(eq + 1));
    }
    out.push_back(std::move(line));
  }
  return {};
}

Result CheckMerged(const std::vector<ManifestLine>& lines) {
  auto place = [](const ManifestLine& line) { return line.file + ":" + std::to_string(line.line); };
  // Both maps point into `lines`, which stays unchanged during the check.
  std::map<std::pair<platform::ResType, std::int16_t>, const ManifestLine*> byId;
  std::map<std::pair<platform::ResType, std::string>, const ManifestLine*> byName;
  for (const ManifestLine& line : lines) {
    const std::string type = "'" + platform::ResTypeToString(line.type) + "'";
    // try_emplace leaves an existing entry alone and returns it, so on a clash `id->second` is the
    // earlier line.
    auto [id, newId] = byId.try_emplace({line.type, line.id}, &line);
    if (!newId)
      return Result::Fail(place(line) + ": " + type + " " + std::to_string(line.id) +
                          " is listed twice (first at " + place(*id->second) + ")");
    // Any number of lines may go without a name. Names clash only within one type, and only when
    // their bytes are equal.
    if (!line.name) continue;
    auto [name, newName] = byName.try_emplace({line.type, *line.name}, &line);
    if (!newName)
      return Result::Fail(place(line) + ": " + type + " \"" + *line.name + "\" names both " +
                          std::to_string(name->second->id) + " (at " + place(*name->second) + ") and " +
                          std::to_string(line.id));
  }
  return {};
}

}  // namespace rescomp
