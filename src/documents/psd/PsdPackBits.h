// PackBits, the run-length code of Photoshop channel rows: the encoder the writer uses row by row
// and the decoder the reader checks against the row it expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Encodes n bytes of src into dst (room for 2 × n bytes) and sets *written to the bytes produced.
// Runs of three to 128 equal bytes become run packets, longer runs several; a run of exactly two
// opens a literal packet. False, writing nothing, when src, dst or written is null.
bool CompressRLE(std::uint8_t const* src, std::uint8_t* dst, long n, int* written);

// The bound CompressRLE's output stays within for a row of n bytes.
constexpr std::size_t packbits_bound(std::size_t n) { return 2 * n + 2; }

enum class UnpackResult {
  kOk,
  kShortInput,  // the packets end before the row is full
  kPastRowEnd,  // a packet reaches beyond the row
  kLeftOver,    // the row is full but packet bytes remain
};

// Decodes the packets of `src` into exactly dst.size() bytes. Everything but kOk leaves dst
// partly written and means a damaged row.
UnpackResult UnpackBits(std::span<std::uint8_t const> src, std::span<std::uint8_t> dst);
// The words of a damaged row's result, for the reader's message.
char const* unpack_result_text(UnpackResult r);
