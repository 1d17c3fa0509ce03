// The one way PNG bytes reach libpng, for the icon reader and the document reader alike: the input
// knows how many bytes it has left, and a chunk that claims more than that is refused before
// libpng takes memory for it. Ancillary chunks the caller does not ask for are passed over unread.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>

namespace platform {

class PngInput {
 public:
  // `left`: the bytes from the reading position to the end of the input.
  explicit PngInput(std::uint64_t left) : left_(left) {}
  virtual ~PngInput() = default;
  PngInput(PngInput const&) = delete;
  PngInput& operator=(PngInput const&) = delete;

  std::uint64_t left() const { return left_; }

  // Exactly `n` bytes, through `fetch`; false when the input ends first or cannot be read.
  bool take(png_bytep out, std::size_t n);

 private:
  virtual bool fetch(png_bytep out, std::size_t n) = 0;
  std::uint64_t left_;
};

// Reads `png` from `input` (libpng errors on a short read). Every chunk's length is held to the
// bytes left after its header, and every ancillary chunk but tRNS and those of `keep` (chunk names
// one after another, "pHYs" say; none for none) is skipped without being stored.
void readPngFrom(png_structp png, PngInput& input, char const* keep = nullptr);

}  // namespace platform
