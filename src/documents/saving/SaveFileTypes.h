#pragma once
// The five save types of documents, their file types and file name
// extensions. Files and windows of the program carry the creator 'QLRD'.

#include <cstdint>

#include "base/BigEndian.h"

inline constexpr std::uint32_t kApplicationCreator = platform::fourCharCode("QLRD");

// The file type of a save type; '????' for any other.
std::uint32_t sot2type(short saveType);
// The save type (1 to 5) of a file type; -1 for any other.
short type2sot(std::uint32_t fileType);
// The extension of a save type (".rif"); "" for any other.
const char* sot2ext(short saveType);
