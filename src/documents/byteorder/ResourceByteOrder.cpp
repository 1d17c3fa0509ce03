/*
 * Finds the conversion rule for a four-character type and runs it on a record in place.
 * AppResTypes.def is included twice, once for the private table of types and rules and once for
 * the public list of codes, so both have the same order. Direct calls and the resource store's
 * callbacks meet in ByteSwapper, which looks up the rule and leaves the null and size checks to
 * Apply.
 */
#include "documents/byteorder/ResourceByteOrder.h"

#include <iterator>

#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "documents/byteorder/ByteSwapFields.h"
#include "documents/byteorder/ByteSwapRules.h"

namespace {

struct TypeRule {
  std::uint32_t type;
  ByteSwapRule rule;
};

constexpr TypeRule kAppResTypes[] = {
#define APP_RES_TYPE(code, routine) {platform::fourCharCode(code), routine},
#include "documents/byteorder/AppResTypes.def"
#undef APP_RES_TYPE
};
// Ties the header's count to the .def file: adding or removing an entry there must change
// kAppResTypeCount too.
static_assert(std::size(kAppResTypes) == kAppResTypeCount);

// A rule for a type that stands outside the table: only a direct call converts it.
constexpr TypeRule kOtherRules[] = {{platform::fourCharCode("WRAP"), ByteSwapAllWords}};

constexpr std::uint32_t kResourceDomain = platform::fourCharCode("rsrc");

const TypeRule* FindRule(std::uint32_t type) {
  for (const TypeRule& row : kAppResTypes)
    if (row.type == type) return &row;
  for (const TypeRule& row : kOtherRules)
    if (row.type == type) return &row;
  return nullptr;
}

void Apply(const TypeRule* row, unsigned direction, long size, char* data) {
  // An unknown type, a row with a null rule, null data and an empty record all end here with
  // nothing changed.
  if (row && row->rule && data && size > 0) row->rule(direction, size, reinterpret_cast<std::uint8_t*>(data));
}

}  // namespace

const std::uint32_t gl_AppResType[kAppResTypeCount + 1] = {
#define APP_RES_TYPE(code, routine) platform::fourCharCode(code),
#include "documents/byteorder/AppResTypes.def"
#undef APP_RES_TYPE
    0};

bool ByteSwapper(unsigned direction, unsigned long type, long size, char* data) {
  Apply(FindRule(static_cast<std::uint32_t>(type)), direction, size, data);
  return true;
}

bool ByteSwapper(unsigned direction, unsigned short index, long size, char* data) {
  // The bound also keeps out the closing zero entry at index kAppResTypeCount.
  if (index < kAppResTypeCount) Apply(FindRule(gl_AppResType[index]), direction, size, data);
  return true;
}

bool IsAppResType(std::uint32_t type) {
  for (const TypeRule& row : kAppResTypes)
    if (row.type == type) return true;
  return false;
}

short MyCoreEndianFlipProc(std::uint32_t, std::uint32_t type, std::int16_t, void* data, std::size_t size,
                           bool currentlyNative, void*) {
  // The cast to unsigned long picks the overload that takes a type; the unsigned short one would
  // treat the value as a table index.
  ByteSwapper(currentlyNative ? 0u : 1u, static_cast<unsigned long>(type), static_cast<long>(size),
              static_cast<char*>(data));
  return 0;
}

void InstallFlippers() {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  for (std::size_t i = 0; i < kAppResTypeCount; ++i) {
    // The lambda fits the store's callback to the longer signature, filling in a fixed domain and
    // a null reference, neither of which the procedure reads.
    store.SetFlipper(gl_AppResType[i], [](platform::ResType type, std::int16_t id, std::uint8_t* data,
                                          std::size_t size, bool currentlyNative) {
      return MyCoreEndianFlipProc(kResourceDomain, type, id, data, size, currentlyNative, nullptr);
    });
  }
}
