#pragma once
// Reading and writing surfaces as PNG files (8 bits per channel, with alpha).

#include "platform/Surface.h"

#include <string>

namespace platform {

// Writes `surface` as an RGBA PNG. On failure returns false and says why in `error`.
bool writePng(const Surface& surface, const std::string& path, std::string& error);

// Reads any PNG (grey, palette, 16-bit, interlaced, with or without alpha) into
// a premultiplied surface. On failure returns an empty surface and says why in `error`.
Surface readPng(const std::string& path, std::string& error);

}  // namespace platform
