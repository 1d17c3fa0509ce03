// Reads a Photoshop document (version 1; greyscale, RGB or multichannel; 8 bits per channel) from
// a file held in memory into a psd::Document: every length is checked against the file before it
// is followed, and a damaged file gives an error that says what is wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "documents/psd/PsdModel.h"

namespace psd {

enum class ReadError {
  kNone,
  kNotPhotoshop,  // no "8BPS" signature
  kVersion,       // a version other than 1
  kDepth,         // other than 8 bits per channel
  kColourMode,    // other than greyscale, RGB, multichannel
  kCompression,   // a compression other than raw or PackBits
  kDamaged,       // lengths, records or rows that do not hold together
  kNoMemory,
};

struct ReadOutcome {
  ReadError error = ReadError::kNone;
  std::string detail;  // what was found, for the message
  explicit operator bool() const { return error == ReadError::kNone; }
};

// Mask channels of the merged image kept at most.
constexpr std::size_t kMostExtraChannels = 32;
// The longest side the reader takes.
constexpr std::int32_t kLongestSide = 30000;

ReadOutcome read_document(std::span<std::uint8_t const> file, Document& doc);
// The rows and columns of a version-1 header; false (both 0) otherwise.
bool read_header_size(std::span<std::uint8_t const> file, std::int32_t& height, std::int32_t& width);

}  // namespace psd
