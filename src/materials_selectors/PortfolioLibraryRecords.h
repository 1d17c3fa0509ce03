// Recording the pattern and nozzle libraries' changes: the change tokens name the library (in its
// platform form) and the item; the check-out tokens carry nothing.
#pragma once

#include <cstdint>
#include <string>

struct session_channel;

constexpr short kTokenNozzleChange = 162;
constexpr short kTokenPatternChange = 163;
constexpr short kTokenCheckOutNozzle = 301;
constexpr short kTokenCheckOutPattern = 302;
constexpr short kParameterNozzleScale = 75;
constexpr short kParameterPatternScale = 76;
// The bit of changed_mask a pattern change sets.
constexpr std::uint32_t kPatternChangedBit = 1u << 16;

void rec_pattern_change(const std::string& library, const std::string& name);
// To one channel (the recorder's state at the start of a recording), without a body.
void rec_pattern_change_direct(session_channel* channel, const std::string& library, const std::string& name);
void rec_nozzle_change(const std::string& library, const std::string& name);
void rec_nozzle_change_direct(session_channel* channel, const std::string& library, const std::string& name);
void rec_check_out_pattern(session_channel* channel = nullptr);
void rec_check_out_nozzle(session_channel* channel = nullptr);
