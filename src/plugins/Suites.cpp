/*
 * Finds a suite record by name and version in a table generated from SuiteTable.def. Both acquire
 * functions end in get_suite and turn a missing record into a result code.
 */
#include "plugins/Suites.h"

#include <iterator>

#include "plugins/PluginResults.h"

SuiteRow const kSuiteTable[] = {
#define SUITE(name, version, init) {name, version, init},
#include "plugins/SuiteTable.def"
#undef SUITE
};
size_t const kSuiteCount = std::size(kSuiteTable);

void* get_suite(const char* name, int32_t version) {
  if (!name) return nullptr;
  std::string_view const wanted(name);
  for (SuiteRow const& row : kSuiteTable) {
    // A row with too low a version is passed over, so a later row of that name may still match.
    // The first match decides, even when its init is null.
    if (row.name != wanted || version > row.version) continue;
    return row.init ? row.init() : nullptr;
  }
  return nullptr;
}

void* get_suiteCFM(const char* name, int32_t version) { return get_suite(name, version); }

int32_t kdwAcquireSuite(const char* name, int32_t version, void** suite) {
  if (!suite) return kPluginBadParameter;
  *suite = nullptr;
  *suite = get_suite(name, version);
  return *suite ? kPluginOK : kPluginNoSuite;
}

// The pointer is ignored, so null is accepted too.
int32_t kdwReleaseSuite(void*) { return kPluginOK; }

int32_t kdwAcquireSuiteCFM(const char* name, int32_t version, void** suite) {
  if (!suite) return kPluginBadParameter;
  *suite = nullptr;
  *suite = get_suiteCFM(name, version);
  return *suite ? kPluginOK : kPluginNoSuite;
}

int32_t kdwReleaseSuiteCFM(void* suite) { return kdwReleaseSuite(suite); }
