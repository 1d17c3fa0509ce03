// A Huemotive program as its saved resource ('QZCM'): the number of elements, then 46 bytes for
// each element of the line, big-endian.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "effects/huemotive/HuemotiveProgram.h"

constexpr std::size_t kProgramRecordSize = 46;

std::vector<uint8_t> encode_program(std::span<const element> line);
// The elements of a saved program, their selection cleared. False, `line` untouched, for data
// shorter than its count says, a name longer than 31 characters or a list beyond the five.
bool decode_program(std::span<const uint8_t> data, std::vector<element>& line);
