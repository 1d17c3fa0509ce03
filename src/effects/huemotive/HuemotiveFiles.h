// A Huemotive program as its saved resource ('QZCM'): the number of elements, then 46 bytes for
// each element of the line, big-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effects/huemotive/HuemotiveProgram.h"

constexpr std::size_t kProgramRecordSize = 46;

// With `native` the 16-bit fields are in the machine's order, as the resource store holds them
// once it has turned the file's bytes around.
std::vector<uint8_t> encode_program(std::span<const element> line, bool native = false);
// The elements of a saved program, their selection cleared. False, `line` untouched, for data
// shorter than its count says, a name longer than 31 characters or a list beyond the five.
bool decode_program(std::span<const uint8_t> data, std::vector<element>& line, bool native = false);

constexpr short kSaveProgramDialog = 187, kReplaceProgramAlert = 188;
// Names the line (dialog 187) and keeps it in the user's presets file; a program of that name is
// replaced only after alert 188, and the new one is written before the old one goes. False when
// cancelled, declined or not written.
bool save_program(std::span<const element> line);
// The named program of the presets file into `line`; false, `line` untouched, when there is none
// or its data is damaged.
bool load_program(const std::string& name, std::vector<element>& line);

// The saved programs of the presets file: their display names, sorted, each with the resource
// name it stands for.
struct SavedProgramName {
  std::string shown, key;
};
std::vector<SavedProgramName> saved_program_names();
