// The script steps of the watercolour layer, of digital watercolour and of a new liquid-ink
// layer: each a bare token, recorded by the operation that it replays.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenNewWaterColorLayer = 307;
constexpr std::uint16_t kTokenNewLiquidInkLayer = 308;
constexpr std::uint16_t kTokenDryWaterColorLayer = 321;
constexpr std::uint16_t kTokenWetEntireWaterColorLayer = 322;
constexpr std::uint16_t kTokenLoadBackgroundIntoWaterColorLayer = 323;
constexpr std::uint16_t kTokenDiffuseWaterColorLayer = 324;
constexpr std::uint16_t kTokenDryDigitalWet = 65;
constexpr std::uint16_t kTokenDiffuseDigitalWet = 153;

void rec_water_color_token(std::uint16_t token);
// Token 65: the digital watercolour of a picture was dried (the brush engine's host calls it).
void rec_dry();

// One diffusion pass of the current canvas's current watercolour layer, redrawn and invalidated.
void diffuse_current_water_color_layer();

// The handlers of all eight, for the script registry.
std::span<script_handler const> water_color_script_handlers();
