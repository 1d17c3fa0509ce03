/*
 * Turns one list of rows into two constant arrays, one for tokens and one for parameters, and
 * registers handlers from them. The list is included twice, with the macro for the other kind of
 * row defined as empty each time. Lookups are binary searches, so the order of the rows matters
 * and is checked while compiling. Registration passes a row's values on to the script registry,
 * whose tables must exist by then.
 */
#include "scripting/tokens/ScriptTokenTable.h"

#include <algorithm>

#include "scripting/tokens/ScriptRegistry.h"

namespace {

constexpr ScriptTokenRow kTokens[] = {
#define SCRIPT_TOKEN(number, keyword, alternate, requirements, flags, owner) \
  {number, keyword, alternate, requirements, flags, owner},
#define SCRIPT_PARAMETER(number, keyword, is_long, owner)
#include "scripting/tokens/ScriptTokenTable.def"
#undef SCRIPT_TOKEN
#undef SCRIPT_PARAMETER
};

constexpr ScriptParameterRow kParameters[] = {
#define SCRIPT_TOKEN(number, keyword, alternate, requirements, flags, owner)
#define SCRIPT_PARAMETER(number, keyword, is_long, owner) {number, keyword, is_long, owner},
#include "scripting/tokens/ScriptTokenTable.def"
#undef SCRIPT_TOKEN
#undef SCRIPT_PARAMETER
};

// Equal neighbours fail as well as falling ones, so a number listed twice stops the build instead
// of hiding a row from the search.
constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < std::size(kTokens); ++i)
    if (kTokens[i - 1].number >= kTokens[i].number) return false;
  for (std::size_t i = 1; i < std::size(kParameters); ++i)
    if (kParameters[i - 1].number >= kParameters[i].number) return false;
  return true;
}
static_assert(sorted_and_unique(), "rows are listed once each, by number");

}  // namespace

std::span<const ScriptTokenRow> script_token_rows() { return kTokens; }
std::span<const ScriptParameterRow> script_parameter_rows() { return kParameters; }

const ScriptTokenRow* script_token_row(short number) {
  const auto* it = std::lower_bound(std::begin(kTokens), std::end(kTokens), number,
                                    [](const ScriptTokenRow& row, short n) { return row.number < n; });
  // lower_bound gives the first row not below the number; with rows 3 and 7, asking for 5 lands on
  // 7, which the comparison rejects.
  return it != std::end(kTokens) && it->number == number ? it : nullptr;
}

const ScriptParameterRow* script_parameter_row(short number) {
  const auto* it = std::lower_bound(std::begin(kParameters), std::end(kParameters), number,
                                    [](const ScriptParameterRow& row, short n) { return row.number < n; });
  return it != std::end(kParameters) && it->number == number ? it : nullptr;
}

void register_token_row(short number, script_handler handler) {
  const ScriptTokenRow* row = script_token_row(number);
  // A number without a row registers nothing and shows no alert.
  if (!row) return;
  if (row->alternate) {
    // Both spellings lead to the same handler, and the stored alternate value tells them apart.
    register_keyword_alternate(row->keyword, handler, true);
    register_keyword_alternate(row->alternate, handler, false);
  } else if (row->keyword) {
    register_keyword(row->keyword, handler);
  }
  // Reached for a row without a keyword too: such a token can be played but not written as text.
  register_token(number, handler, static_cast<short>(row->requirements));
  if (row->flags) register_token_flags(number, static_cast<short>(row->flags));
}

void register_parameter_row(short number, script_handler handler) {
  const ScriptParameterRow* row = script_parameter_row(number);
  if (!row) return;
  register_keyword(row->keyword, handler);
  register_parameter_number(number, handler, row->is_long);
}
