/*
 * Compiles a line-based menu description into encoded menu bytes. CompileMenu finds each line's
 * keyword, gets the quoted text from TextAfter, splits what remains with Words and applies an
 * item's options through ItemOption. The title must come before any other line except blanks and
 * comments. Everything gathers in one MenuTemplate, which is encoded only once all lines are
 * accepted.
 */
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "Rescomp.h"
#include "base/MenuTemplate.h"

namespace rescomp {

namespace {

// Ties an option word to the bit that ItemOption sets in the item's modifiers.
struct ModifierWord {
  const char* word;
  std::uint8_t bit;
};
constexpr ModifierWord kModifierWords[] = {{"shift", platform::kMenuShiftModifier},
                                           {"option", platform::kMenuOptionModifier},
                                           {"control", platform::kMenuControlModifier}};

// The words after a quoted text, split at white space.
std::vector<std::string> Words(const std::string& rest) {
  std::istringstream in(rest);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Reads the quoted text that follows a keyword; `rest` gets what follows it.
Result TextAfter(const std::string& line, std::size_t at, std::string& text, std::string& rest) {
  at = line.find_first_not_of(" \t", at);
  // Also keeps `at` within the line for the QuotedString call.
  if (at == std::string::npos) return Result::Fail("expected a text in double quotes");
  if (Result r = QuotedString(line, at, text); !r.ok) return r;
  // Relies on QuotedString having moved `at` past the closing quote.
  rest = line.substr(at);
  return {};
}

// Applies one option word to the item; whatever no word mentions keeps its default. Modifiers add
// up, so "shift option" sets both bits, while a second key= or submenu= replaces the first.
Result ItemOption(const std::string& word, platform::MenuTemplateItem& item) {
  if (word == "disabled") {
    item.enabled = false;
    return {};
  }
  for (const ModifierWord& m : kModifierWords)
    if (word == m.word) {
      item.modifiers |= m.bit;
      return {};
    }
  if (word.starts_with("key=")) {
    // Five is the four bytes of "key=" plus one. The length counts bytes, so a character that
    // takes two in UTF-8 is refused.
    if (word.size() != 5) return Result::Fail("key= takes one character: '" + word + "'");
    item.key = word[4];
    return {};
  }
  if (word.starts_with("submenu=")) {
    // Eight is the length of "submenu=". With "submenu=12x", strtol stops at the x and the end
    // test below refuses the word.
    const std::string digits = word.substr(8);
    char* end = nullptr;
    errno = 0;
    const long id = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || errno != 0 || id < 1 || id > platform::kMaxSubmenuId)
      return Result::Fail("a submenu id is 1 to 255: '" + word + "'");
    item.submenu = static_cast<std::int16_t>(id);
    return {};
  }
  return Result::Fail("unknown item option '" + word + "'");
}

}  // namespace

// Line errors are prefixed with the line's number, counted from 1 and including blank and comment
// lines.
Result CompileMenu(const std::string& text, std::vector<std::uint8_t>& out) {
  platform::MenuTemplate menu;
  bool titled = false;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string here = "line " + std::to_string(n + 1) + ": ";
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t end = line.find_first_of(" \t", first);
    const std::string keyword =
        line.substr(first, end == std::string::npos ? std::string::npos : end - first);
    // When the keyword ends the line, `after` is the line's length, so a later substr gives an
    // empty string instead of throwing on npos. For `  item "Open"`, first is 2, end and `after`
    // are 6, and the keyword is "item".
    const std::size_t after = end == std::string::npos ? line.size() : end;
    // Once past this test, the item and separator branches can count on the title being set.
    if (!titled && keyword != "title") return Result::Fail(here + "a menu starts with its title");
    std::string quoted, rest;
    if (keyword == "title") {
      if (titled) return Result::Fail(here + "a menu has one title");
      if (Result r = TextAfter(line, after, menu.title, rest); !r.ok) return Result::Fail(here + r.error);
      for (const std::string& w : Words(rest)) {
        if (w != "disabled") return Result::Fail(here + "unknown title option '" + w + "'");
        menu.enabled = false;
      }
      titled = true;
    } else if (keyword == "item") {
      platform::MenuTemplateItem item;
      if (Result r = TextAfter(line, after, item.text, rest); !r.ok) return Result::Fail(here + r.error);
      // "-" is the text stored for a separator below, so an ordinary item may not use it.
      if (item.text == "-") return Result::Fail(here + "a separator is written 'separator'");
      for (const std::string& w : Words(rest))
        if (Result r = ItemOption(w, item); !r.ok) return Result::Fail(here + r.error);
      menu.items.push_back(std::move(item));
      // Checked here so the error names the line.
      if (std::string e = platform::validateMenuTemplate(menu); !e.empty()) return Result::Fail(here + e);
    } else if (keyword == "separator") {
      if (!Words(line.substr(after)).empty()) return Result::Fail(here + "a separator takes no options");
      menu.items.push_back({"-", false});
    } else {
      return Result::Fail(here + "unknown menu line '" + keyword + "'");
    }
  }
  // Reached without a title only when the source holds nothing but blank lines and comments, so
  // there is no line to name.
  if (!titled) return Result::Fail("a menu needs a title");
  std::string error;
  // An encoding error concerns the menu as a whole and is returned without a line number.
  if (!platform::encodeMenuTemplate(menu, out, error)) return Result::Fail(error);
  return {};
}

}  // namespace rescomp
