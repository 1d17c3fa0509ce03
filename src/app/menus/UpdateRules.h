// The update functions of the command table as rules over the menu update categories
// (UpdateRules.def): which categories enable or disable an item, whether the rule still decides
// while the menus are modal, and the check mark or text it sets. One skeleton runs every rule.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

#include "app/commands/CommandsTypes.h"

namespace platform {
class Menu;
}

namespace update_rules {

// One term of a rule: category `category` compared as `test` says.
enum class Test : unsigned char {
  not_zero,  // "Cn!=0": 1, or no value (2)
  zero,      // "Cn=0": exactly 0
  one,       // "Cn=1": exactly 1
};
struct Term {
  short category = 0;
  Test test = Test::not_zero;
};
inline constexpr std::size_t kMaxTerms = 8;
struct Terms {
  Term terms[kMaxTerms] = {};
  std::size_t count = 0;
};

// Reads the notation: terms separated by spaces; a malformed term is an error (at compile time
// for the table).
constexpr Terms parse_terms(const char* text) {
  Terms out;
  const char* p = text;
  while (*p) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    if (*p != 'C') throw std::invalid_argument("a term starts with C");
    ++p;
    if (*p < '0' || *p > '9') throw std::invalid_argument("a category number follows C");
    int category = 0;
    while (*p >= '0' && *p <= '9') category = category * 10 + (*p++ - '0');
    if (category > 180) throw std::invalid_argument("categories end at 180");
    Term term{static_cast<short>(category), Test::not_zero};
    if (p[0] == '!' && p[1] == '=' && p[2] == '0') {
      p += 3;
    } else if (p[0] == '=' && (p[1] == '0' || p[1] == '1')) {
      term.test = p[1] == '0' ? Test::zero : Test::one;
      p += 2;
    } else {
      throw std::invalid_argument("a term ends in !=0, =0 or =1");
    }
    if (*p && *p != ' ') throw std::invalid_argument("terms are separated by spaces");
    if (out.count == kMaxTerms) throw std::invalid_argument("too many terms");
    out.terms[out.count++] = term;
  }
  return out;
}

bool holds(const Term& term, short value);

enum class Enabling : unsigned char { rule, generic, unchanged };

struct Rule {
  const char* name = nullptr;
  Enabling enabling = Enabling::rule;
  Terms enabled_if;
  Terms disabled_if;
  bool ignores_modal = false;
  bool (*enabled_by)() = nullptr;  // state that no category reads
  bool (*disabled_by)() = nullptr;
  Terms checked_when;             // no terms: no mark from categories
  int (*checked_by)() = nullptr;  // 1 checked, 0 not, -1 leave the mark
  void (*title)(std::wstring&) = nullptr;
  void (*adjust_item)(platform::Menu&, short item) = nullptr;  // sets what the rest leaves
};

std::span<const Rule> rules();
// Whether the two category columns of the rule let its item be enabled, each category's value read
// through `value_of`.
bool categories_enable(const Rule& rule, short (*value_of)(short category));
const Rule* find_rule(const std::string& name);
// The skeleton: the default step, then the rule on the item the parameters name.
void run_rule(const Rule& rule, const CMDUpdateParams& params);
// The update function the table generates for a rule.
CommandUpdate update_function(const Rule& rule);

}  // namespace update_rules

// Each rule's update function, by the rule's name: the command rows that name it take it.
#define UPDATE_RULE(fn, ...) void fn(const CMDUpdateParams& params);
#include "app/menus/UpdateRules.def"
#undef UPDATE_RULE
