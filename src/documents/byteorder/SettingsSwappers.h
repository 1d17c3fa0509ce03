// The byte order of the document settings records that the writer and reader convert themselves:
// impasto lighting, the golden-ratio and layout grids and the auto-painting settings. Each swapper
// converts a record in place between host and file order and is its own inverse; fields not named
// in its layout keep their bytes. A record shorter than its layout has only the fields that lie
// wholly inside it converted.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kPackedEmapImpastoSize = 702;
constexpr std::size_t kIlluminantSize = 32;
constexpr std::size_t kIlluminantCount = 20;
constexpr std::size_t kGoldenGridSize = 68;
constexpr std::size_t kLayoutGridSize = 74;
constexpr std::size_t kAutoPaintingSettingsSize = 11812;

// One 32-byte light of the impasto lighting.
void swap_illuminant(std::uint8_t* illuminant);
void swap_packed_emap_impasto(std::uint8_t* record, std::size_t size = kPackedEmapImpastoSize);
void swap_golden_grid_param(std::uint8_t* record, std::size_t size = kGoldenGridSize);
void swap_layout_grid_param(std::uint8_t* record, std::size_t size = kLayoutGridSize);
void swap_autopainting_settings_param(std::uint8_t* record, std::size_t size = kAutoPaintingSettingsSize);
