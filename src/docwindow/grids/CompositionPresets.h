// The composition guides' named presets: 'GGPS' bodies of 56 bytes for the golden-ratio grid and
// 'LGPS' bodies of 62 for the layout grid, every setting but the switch, kept in the user's
// presets file and chosen from the cards' preset pop-ups (categories 451 and 465).
#pragma once

#include <cstdint>
#include <span>
#include <string>

void golden_grid_preset_packer(std::span<std::uint8_t> body);
void golden_grid_preset_unpacker(std::span<const std::uint8_t> body);
std::int16_t get_GGPS_resid();
void golden_grid_preset_add();
void golden_grid_preset_del();
// Chooses the preset `name` (item `index` of the pop-up); one that no longer exists changes only
// the pop-up's value and the card.
void golden_grid_preset_select(short index, const std::string& name);
void init_golden_grid_palette();

void layout_grid_preset_packer(std::span<std::uint8_t> body);
void layout_grid_preset_unpacker(std::span<const std::uint8_t> body);
std::int16_t get_LGPS_resid();
void layout_grid_preset_add();
void layout_grid_preset_del();
void layout_grid_preset_select(short index, const std::string& name);
void init_layout_grid_palette();
