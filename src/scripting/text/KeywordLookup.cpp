/*
 * Files the keyword table into hash buckets once per import, so that finding a line's keyword
 * means searching one short list. Building, lookup and release share a single static holder; it is
 * null before a build succeeds and after a release, and a lookup made then simply fails.
 */
#include "scripting/text/KeywordLookup.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <string>

#include "scripting/tokens/ScriptRegistry.h"

namespace {

struct KeywordNode {
  // The full hash is kept so that entries which merely share a bucket are passed over without a
  // string comparison.
  std::uint16_t hash = 0;
  std::uint16_t index = 0;  // into the keyword table
  std::string text;
};

using Buckets = std::array<std::list<KeywordNode>, kKeywordBuckets>;

std::unique_ptr<Buckets>& buckets() {
  static std::unique_ptr<Buckets> built;
  return built;
}

}  // namespace

short scriptin_hash_function(const char* text) {
  std::uint16_t hash = 0;
  for (const char* p = text; *p; ++p) {
    // For "ab", 97 rotates to 776 and adding 98 gives 874, which falls in bucket 874 % 47 = 28.
    hash = static_cast<std::uint16_t>((hash << 3) | (hash >> 13));
    hash = static_cast<std::uint16_t>(hash + static_cast<std::int16_t>(static_cast<signed char>(*p)));
  }
  // With the top bit cleared the short cannot be negative, so its remainder by the bucket count is
  // a valid index.
  return static_cast<short>(hash & 0x7fff);
}

int scriptin_bucket(const char* text) { return scriptin_hash_function(text) % kKeywordBuckets; }

bool init_scriptin_hash_table() {
  term_scriptin_hash_table();
  const ScriptTables* tables = script_tables();
  if (!tables) return false;
  try {
    auto built = std::make_unique<Buckets>();
    for (int i = 0; i < tables->n_kw_table; ++i) {
      const char* text = keyword_text(i);
      const short hash = scriptin_hash_function(text);
      (*built)[static_cast<std::size_t>(hash % kKeywordBuckets)].push_back(
          KeywordNode{static_cast<std::uint16_t>(hash), static_cast<std::uint16_t>(i), text});
    }
    buckets() = std::move(built);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool lookup_opcode(const char* text, short* index) {
  if (!buckets() || !text) return false;
  const auto hash = static_cast<std::uint16_t>(scriptin_hash_function(text));
  for (const KeywordNode& node : (*buckets())[hash % kKeywordBuckets])
    if (node.hash == hash && node.text == text) {
      *index = static_cast<short>(node.index);
      return true;
    }
  return false;
}

void term_scriptin_hash_table() { buckets().reset(); }
