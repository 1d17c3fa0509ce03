#pragma once
// Reading and writing surfaces as PNG files (8 bits per channel, with alpha).

#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Writes `surface` as an RGBA PNG. On failure returns false and says why in `error`.
bool writePng(const Surface& surface, const std::string& path, std::string& error);

// Reads any PNG (grey, palette, 16-bit, interlaced, with or without alpha) into
// a premultiplied surface. On failure returns an empty surface and says why in `error`.
Surface readPng(const std::string& path, std::string& error);

// The same for PNG bytes in memory (a resource, say); `name` says in the error
// what was read.
Surface readPngData(const std::uint8_t* data, std::size_t size, const std::string& name, std::string& error);

}  // namespace platform
