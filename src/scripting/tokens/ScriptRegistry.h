// The registries that find a token's handler: by token number, by parameter number (tokens 5 and
// 6) and by keyword of the script text. Handlers fill them at start-up, in one fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "scripting/tokens/ScriptHandler.h"

// Requirement bits of a token, which playback checks before its handler runs.
constexpr std::uint16_t kNeedsDocument = 0x0002;
constexpr std::uint16_t kNeedsFloatingLayer = 0x0004;
constexpr std::uint16_t kNeedsSelectionOrFloatingLayer = 0x0008;
constexpr std::uint16_t kNeedsNonRectangularSelection = 0x0010;
constexpr std::uint16_t kNeedsLayerOnClipboard = 0x0020;
constexpr std::uint16_t kNeedsLayers = 0x0040;
constexpr std::uint16_t kNeedsWatercolourLayer = 0x0080;
constexpr std::uint16_t kRunsOnInSingleStep = 0x0100;
constexpr std::uint16_t kTokenReserved = 0x4000;

// Flag bits of a token.
constexpr std::uint16_t kTokenReplacesDocument = 0x0001;
constexpr std::uint16_t kTokenStartsNewDocument = 0x0008;

// Flag bits of a parameter.
constexpr std::uint16_t kParameterIsLong = 0x0001;
constexpr std::uint16_t kParameterReserved = 0x4000;

constexpr int kKeywordCapacity = 500;

struct token_entry {
  script_handler handler = nullptr;
  std::uint16_t flags = 0;
  std::uint16_t requirements = 0;
};

struct parameter_entry {
  script_handler handler = nullptr;
  std::uint16_t flags = 0;
};

struct keyword_entry {
  script_handler handler = nullptr;
  std::uint32_t text_offset = 0;  // into the keyword pool
  std::uint16_t alternate = 0;
};

struct ScriptTables {
  std::array<token_entry, kTokenCount> to_table{};
  std::array<parameter_entry, kParameterCount> pn_table{};
  std::array<keyword_entry, kKeywordCapacity> kw_table{};
  std::int16_t n_kw_table = 0;
};

// Null until initialize_scripts has built them.
ScriptTables* script_tables();

// Registration; a conflict or an overflow shows its alert and drops the registration.
void register_token(short number, script_handler handler, short requirements);
void register_token_flags(short number, short flags);
void register_parameter_number(short number, script_handler handler, bool long_value);
void register_keyword(const char* keyword, script_handler handler);
void register_keyword_alternate(const char* keyword, script_handler handler, bool alternate);

// Builds the registries and calls every handler of `handlers` in mode 0, in that order. False
// when the tables cannot be made.
bool initialize_scripts(std::span<const script_handler> handlers);
// Drops the registries (the keyword pool stays, as the next initialize_scripts appends to it).
void terminate_scripts();

// The text of keyword `index` of the keyword table ("" when there is none).
const char* keyword_text(int index);
// The index of the first keyword entry with exactly this text, or -1.
int find_keyword(const std::string& text);

// The handler that reads the token of `header`: for tokens 5 and 6 the parameter's, and only when
// the parameter's width matches the token; null when there is none.
script_handler handler_for_token(const token_header& header);
