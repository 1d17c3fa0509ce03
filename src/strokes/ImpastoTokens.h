// The script steps of impasto lighting: token 297 "impasto_lighting" (the lights and settings,
// with one continuation line per light) and token 299 "clear_impasto".
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

class emap_impasto;

constexpr std::uint16_t kTokenImpastoLighting = 297;
constexpr std::uint16_t kTokenClearImpasto = 299;
// A lighting token's length for its number of lights.
constexpr std::uint32_t impasto_lighting_length(int nlights) { return 22 + 30 * std::uint32_t(nlights); }

void rec_impasto_lighting(emap_impasto const* lighting);
void rec_clear_impasto();

bool proc_impasto_lighting(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_impasto_clear(short mode, session_channel* channel, token_header* header, char** text, bool);

std::span<script_handler const> impasto_script_handlers();
