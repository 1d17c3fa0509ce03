#pragma once
// The foundation library's 32-bit result codes: 0 is success, failures are
// 0x8001xxxx values. The codes and their meanings live once, in KVResult.def.

#include <cstdint>

using KVResult = std::uint32_t;

#define KV_RESULT(name, value, meaning) inline constexpr KVResult name = value;
#include "kvcore/KVResult.def"
#undef KV_RESULT

inline constexpr bool KVSucceeded(KVResult r) { return r == kKVNoErr; }
inline constexpr bool KVFailed(KVResult r) { return r != kKVNoErr; }

// True for 0 and for every failure code of the table.
bool KVResultIsKnown(KVResult r);

// A short English description of a code, for logs and test messages;
// "unknown result code" for values outside the table.
const char* KVResultMeaning(KVResult r);
