// The document's ruler and guide switches as the native format keeps them: 14 bytes of rulers
// shown, snap to ticks, units (16-bit), the origin (two 16.16 words), guides shown and snap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class canvas;

constexpr std::size_t kRulerPrefsBytes = 14;

// Host order: the resource table turns the words into file order.
std::array<std::uint8_t, kRulerPrefsBytes> pack_ruler_guide_prefs(canvas const& doc);
// Applies a chunk of exactly 14 bytes; a shorter or longer one changes nothing (false). Units
// outside 1..5 become inches.
bool unpack_ruler_guide_prefs(canvas& doc, std::uint8_t const* data, std::size_t size);
