#include "kvcore/KVResult.h"

namespace {

struct ResultRow {
  KVResult code;
  const char* meaning;
};

constexpr ResultRow kResultRows[] = {
#define KV_RESULT(name, value, meaning) {value, meaning},
#include "kvcore/KVResult.def"
#undef KV_RESULT
};

const ResultRow* findRow(KVResult r) {
  for (const ResultRow& row : kResultRows)
    if (row.code == r) return &row;
  return nullptr;
}

}  // namespace

bool KVResultIsKnown(KVResult r) { return findRow(r) != nullptr; }

const char* KVResultMeaning(KVResult r) {
  const ResultRow* row = findRow(r);
  return row ? row->meaning : "unknown result code";
}
