// The document's guides as the native format keeps them: 12-byte records, every vertical guide in
// list order, then every horizontal one (direction byte, 16.16 position, colour, locked byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class canvas;

constexpr std::size_t kGuideRecordBytes = 12;

// The packed guides of the document; empty when it has none.
std::vector<std::uint8_t> pack_guides(canvas const* doc);
// Empties the document's guide lists and fills them from `data` (whole records only, each in its
// sorted place); the guides show when there are any.
void unpack_guides(canvas* doc, std::uint8_t const* data, std::size_t size);
