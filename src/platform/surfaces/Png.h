#pragma once
// Reading and writing surfaces as PNG files (8 bits per channel, with alpha).

#include "platform/surfaces/Surface.h"
#include "base/ResourceMap.h"  // kResourceImageMaxPixels
#include "base/ResourceStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Writes `surface` as an RGBA PNG. On failure returns false and says why in `error`.
bool writePng(const Surface& surface, const std::string& path, std::string& error);

// Reads any PNG (grey, palette, 16-bit, interlaced, with or without alpha) into
// a premultiplied surface. By default the limit is that of a resource picture;
// callers that import images state their own. An image of more than `maxPixels` pixels is refused
// before any pixel memory is taken. On any failure, memory included, returns an
// empty surface and says why in `error`; no exception leaves these functions.
Surface readPng(const std::string& path, std::string& error, std::size_t maxPixels = kResourceImageMaxPixels);

// The same for PNG bytes in memory (a resource, say); `name` says in the error
// what was read.
Surface readPngData(const std::uint8_t* data, std::size_t size, const std::string& name, std::string& error,
                    std::size_t maxPixels = kResourceImageMaxPixels);

// The picture of resource `type` `id` (a PNG), released again once read; empty, with the reason in
// `error`, when the resource is missing or not a readable picture.
Surface readPngResource(ResourceStore& store, ResType type, std::int16_t id, std::string& error);

}  // namespace platform
