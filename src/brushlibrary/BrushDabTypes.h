// The sets of dab types that the brush definition's predicates test, from BrushDabTypes.def.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum BrushDabTypeSet : uint32_t {
  kDabComputed = 1u << 0,
  kDabComputedBristle = 1u << 1,
  kDabDeformableBristle = 1u << 2,
  kDabAirbrushControls = 1u << 3,
  kDabHeadRotation = 1u << 4,
  kDabFeatureSize = 1u << 5,
  kDabJitter = 1u << 6,
  kDabAngleVariance = 1u << 7,
  kDabFlat = 1u << 8,
  kDabPaletteKnife = 1u << 9,
  kDabDigitalOil = 1u << 10,
  kDabLiquidInk = 1u << 11,
  kDabLiquidInkBristle = 1u << 12,
  kDabWaterColor = 1u << 13,
  kDabWaterColorBristle = 1u << 14,
  kDabResaturation = 1u << 15,
};

namespace brush_dab_types_detail {

constexpr int32_t kLastDabType = 26;  // the table's last row

constexpr std::array<uint32_t, kLastDabType + 1> make_sets() {
  std::array<uint32_t, kLastDabType + 1> sets{};
#define BRUSH_DAB_TYPE(type, comp, cb, db, ac, hr, ft, j, av, flat, knife, oil, li, lib, wc, wcb, resat)     \
  sets[type] = (comp ? kDabComputed : 0u) | (cb ? kDabComputedBristle : 0u) |                                \
               (db ? kDabDeformableBristle : 0u) | (ac ? kDabAirbrushControls : 0u) |                        \
               (hr ? kDabHeadRotation : 0u) | (ft ? kDabFeatureSize : 0u) | (j ? kDabJitter : 0u) |          \
               (av ? kDabAngleVariance : 0u) | (flat ? kDabFlat : 0u) | (knife ? kDabPaletteKnife : 0u) |    \
               (oil ? kDabDigitalOil : 0u) | (li ? kDabLiquidInk : 0u) | (lib ? kDabLiquidInkBristle : 0u) | \
               (wc ? kDabWaterColor : 0u) | (wcb ? kDabWaterColorBristle : 0u) |                             \
               (resat ? kDabResaturation : 0u);
#include "brushlibrary/BrushDabTypes.def"
#undef BRUSH_DAB_TYPE
  return sets;
}

inline constexpr std::array<uint32_t, kLastDabType + 1> kSets = make_sets();

// Files may hold types the table does not know. A negative type is not computed (the test is
// signed), so it keeps jitter and angle variance; one above the table is computed and keeps what
// every computed type keeps unless excluded by name.
constexpr uint32_t kNegativeSets = kDabJitter | kDabAngleVariance | kDabResaturation;
constexpr uint32_t kAboveSets = kDabComputed | kDabFeatureSize | kDabJitter | kDabResaturation;

}  // namespace brush_dab_types_detail

// The sets a dab type belongs to.
constexpr uint32_t brush_dab_type_sets(int32_t dab_type) {
  namespace detail = brush_dab_types_detail;
  if (dab_type < 0) return detail::kNegativeSets;
  if (dab_type > detail::kLastDabType) return detail::kAboveSets;
  return detail::kSets[std::size_t(dab_type)];
}

constexpr bool brush_dab_type_in(int32_t dab_type, uint32_t set) {
  return (brush_dab_type_sets(dab_type) & set) != 0;
}
