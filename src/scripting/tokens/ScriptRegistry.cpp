/*
 * Holds the tables that lead from a token number, a parameter number or a keyword to its handler.
 * initialize_scripts makes fresh tables, reserves the numbers that must stay without a handler,
 * then lets each handler register itself through the functions above it. Keyword entries keep
 * offsets into one shared text pool, which outlives the tables. After start-up the lookups only
 * read this state, and they answer with an empty result while no tables exist.
 */
#include "scripting/tokens/ScriptRegistry.h"

#include <cstring>
#include <memory>
#include <new>

#include "scripting/ScriptingHooks.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Null before the first initialize_scripts and after terminate_scripts; in that state
// registrations are dropped without an alert.
std::unique_ptr<ScriptTables> g_tables;
// Every keyword text with its terminating zero, one after another; kept across re-initialization.
std::string g_keyword_pool;

// Numbers that have no handler of their own: they are reserved for good.
constexpr short kReservedTokens[] = {82,  83,  84,  85,  137, 138, 151, 152, 155, 180, 181, 182,
                                     186, 190, 211, 212, 215, 216, 231, 232, 234, 235, 239, 240,
                                     241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252,
                                     262, 264, 280, 281, 64,  300, 131, 147, 283};
constexpr short kReservedParameters[] = {5, 6, 40};

// Appends a keyword's text to the pool; false (after the alert) when memory runs out.
bool alloc_kw(const char* keyword, std::uint32_t& offset) {
  try {
    // An offset is kept instead of a pointer because a later append may move the pool's memory.
    // The appended zero lets each text be read as a C string from its offset.
    offset = static_cast<std::uint32_t>(g_keyword_pool.size());
    g_keyword_pool.append(keyword, std::strlen(keyword) + 1);
    return true;
  } catch (const std::bad_alloc&) {
    scripting_stop_alert(kAlertScriptOutOfMemory);
    return false;
  }
}

// Callers check keywords_full first, as nothing here guards the end of kw_table. When the pool
// cannot grow, no entry is added and the count stays as it was.
void append_keyword(const char* keyword, script_handler handler, bool alternate) {
  std::uint32_t offset = 0;
  if (!alloc_kw(keyword, offset)) return;
  g_tables->kw_table[static_cast<std::size_t>(g_tables->n_kw_table++)] = {
      handler, offset, static_cast<std::uint16_t>(alternate)};
}

// The first keyword entry with this text, compared in the pool without a copy: the alternates
// look themselves up as they register, a few hundred times at start-up.
int find_keyword_text(const char* text) {
  const char* pool = g_keyword_pool.c_str();
  for (int i = 0; i < g_tables->n_kw_table; ++i)
    if (std::strcmp(text, pool + g_tables->kw_table[static_cast<std::size_t>(i)].text_offset) == 0) return i;
  return -1;
}

// Shows the alert itself when the table is full, so callers just return.
bool keywords_full() {
  if (g_tables->n_kw_table < kKeywordCapacity) return false;
  scripting_stop_alert(kAlertKeywordTableFull);
  return true;
}

}  // namespace

ScriptTables* script_tables() { return g_tables.get(); }

void register_token(short number, script_handler handler, short requirements) {
  if (!g_tables) return;
  // A negative number wraps to a large index, -1 to 65535 for instance, so the single comparison
  // below refuses it too.
  const auto index = static_cast<std::uint16_t>(number);
  if (index >= kTokenCount) {
    scripting_stop_alert(kAlertTokenNumberOutOfRange);
    return;
  }
  token_entry& entry = g_tables->to_table[index];
  // The reserved bit counts as taken because a reserved token has a null handler and would
  // otherwise look free.
  if (entry.handler || (entry.requirements & kTokenReserved)) {
    scripting_stop_alert(kAlertTokenTaken);
    return;
  }
  entry.handler = handler;
  entry.requirements = static_cast<std::uint16_t>(requirements);
}

void register_token_flags(short number, short flags) {
  if (!g_tables) return;
  if (number < 0 || number >= kTokenCount) {
    scripting_stop_alert(kAlertTokenNumberOutOfRange);
    return;
  }
  // Flags are added to those already set, and the token need not be registered first;
  // register_token leaves this field alone.
  g_tables->to_table[static_cast<std::size_t>(number)].flags |= static_cast<std::uint16_t>(flags);
}

void register_parameter_number(short number, script_handler handler, bool long_value) {
  if (!g_tables) return;
  const auto index = static_cast<std::uint16_t>(number);
  if (index >= kParameterCount) {
    scripting_stop_alert(kAlertParameterNumberOutOfRange);
    return;
  }
  parameter_entry& entry = g_tables->pn_table[index];
  if (entry.handler || entry.flags) {
    scripting_stop_alert(kAlertParameterTaken);
    return;
  }
  entry.handler = handler;
  // A null handler means the number is reserved. The nonzero flag is what makes a later
  // registration of that number fail the check above.
  entry.flags = handler ? (long_value ? kParameterIsLong : 0) : kParameterReserved;
}

// Duplicates are not looked for here: a second entry with the same text is stored, but lookups by
// text keep answering the first.
void register_keyword(const char* keyword, script_handler handler) {
  if (!g_tables || keywords_full()) return;
  append_keyword(keyword, handler, false);
}

void register_keyword_alternate(const char* keyword, script_handler handler, bool alternate) {
  if (!g_tables || keywords_full()) return;
  if (find_keyword_text(keyword) >= 0) {
    scripting_stop_alert(kAlertKeywordRegisteredTwice);
    return;
  }
  append_keyword(keyword, handler, alternate);
}

bool initialize_scripts(std::span<const script_handler> handlers) {
  // The new tables are made before the old ones are let go, so a failed allocation leaves the
  // current registry in place.
  std::unique_ptr<ScriptTables> tables(new (std::nothrow) ScriptTables{});
  if (!tables) return false;
  g_tables = std::move(tables);
  session_channels().clear();
  temp_resume_broadcasting(false);
  g_tables->n_kw_table = 0;

  // Parameter changes are dispatched through the parameter table.
  register_token(kTokenLongParameterChange, nullptr, 0x4001);
  register_token(kTokenShortParameterChange, nullptr, 0x4001);
  // Reservations come before the handlers run, so a handler that asks for one of these numbers
  // gets the alert and not the slot.
  for (short token : kReservedTokens) register_token(token, nullptr, kTokenReserved);
  for (short parameter : kReservedParameters) register_parameter_number(parameter, nullptr, false);

  // Handlers get null pointers in this mode and must not use them. Their order fixes the index of
  // every keyword, and which entry a repeated text finds.
  for (script_handler handler : handlers)
    if (handler) handler(kHandlerRegister, nullptr, nullptr, nullptr, false);
  return true;
}

void terminate_scripts() { g_tables.reset(); }

// The pointer leads into the pool and holds only until another keyword is appended, so it should
// not be kept across a registration.
const char* keyword_text(int index) {
  if (!g_tables || index < 0 || index >= g_tables->n_kw_table) return "";
  return g_keyword_pool.c_str() + g_tables->kw_table[static_cast<std::size_t>(index)].text_offset;
}

int find_keyword(const std::string& text) {
  // A text holding a zero byte is no keyword's.
  if (!g_tables || text.find('\0') != std::string::npos) return -1;
  return find_keyword_text(text.c_str());
}

script_handler handler_for_token(const token_header& header) {
  if (!g_tables || header.token >= kTokenCount) return nullptr;
  if (header.token == kTokenLongParameterChange || header.token == kTokenShortParameterChange) {
    if (header.second >= kParameterCount) return nullptr;
    const parameter_entry& entry = g_tables->pn_table[header.second];
    const bool isLong = (entry.flags & kParameterIsLong) != 0;
    // A parameter registered as long is found through token 5 only: the same number under token 6
    // gives null, so a 4-byte value is never read as 2 bytes.
    if (isLong != (header.token == kTokenLongParameterChange)) return nullptr;
    return entry.handler;
  }
  return g_tables->to_table[header.token].handler;
}
