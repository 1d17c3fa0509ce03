// The brush object table's slots: which class fills each, which dab type selects it and what the
// slot predicates say of it, all from BrushSlots.def.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The slot number 0..21 of an object in the brush object table.
using CBrushType = uint8_t;

constexpr int kBrushSlotCount = 22;

enum class BrushClass : uint8_t {
  Bristle,
  Spatter,
  PureAirbrush,
  Rendered,
  Knife,
  Spray,
  BristleBlend,
  DigitalOil,
};

struct BrushSlot {
  CBrushType slot;
  int32_t dab_type;
  BrushClass brush_class;
  bool flat;
  bool bristle_spray;
  bool liquid_ink_bristle;
};

inline constexpr std::array<BrushSlot, kBrushSlotCount> kBrushSlots = {{
#define BRUSH_SLOT(slot, dab, cls, flat, spray, ink) {slot, dab, BrushClass::cls, flat, spray, ink},
#include "brushes/BrushSlots.def"
#undef BRUSH_SLOT
}};

// The slot a computed dab type selects; none outside 5..26.
constexpr std::optional<CBrushType> brush_slot_of_dab_type(int32_t dab_type) {
  for (const BrushSlot& s : kBrushSlots)
    if (s.dab_type == dab_type) return s.slot;
  return std::nullopt;
}
