// The byte order of the program's own resource records. Everything the
// program writes into its files and resources is big-endian; a record is
// converted in place just before writing and just after reading, by the rule
// of its four-character type. InstallFlippers hands the same rules to the
// resource store, so that every fetch gives host order and every write stores
// file order.
#pragma once

#include <cstddef>
#include <cstdint>

// The application resource-type table: the codes, then a zero entry.
inline constexpr std::size_t kAppResTypeCount = 108;
extern const std::uint32_t gl_AppResType[kAppResTypeCount + 1];

// Converts one record by the rule of its type; direction 0 host to file order,
// 1 file to host order. Types without a rule are left unchanged; the result is
// always true.
bool ByteSwapper(unsigned direction, unsigned long type, long size, char* data);
// The same for the type at `index` of gl_AppResType.
bool ByteSwapper(unsigned direction, unsigned short index, long size, char* data);

// True when the type stands in gl_AppResType.
bool IsAppResType(std::uint32_t type);

// The resource store's flip procedure: direction 0 when the data is currently
// native, else 1. Returns no error.
short MyCoreEndianFlipProc(std::uint32_t domain, std::uint32_t type, std::int16_t id, void* data,
                           std::size_t size, bool currentlyNative, void* reference);

// Registers MyCoreEndianFlipProc with the resource store for every code of
// gl_AppResType.
void InstallFlippers();
