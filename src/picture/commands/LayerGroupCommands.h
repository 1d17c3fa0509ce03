// The Layers menu's Group and Ungroup commands and their script token.
#pragma once

#include <cstdint>

struct session_channel;
struct token_header;

constexpr std::uint16_t kTokenFloatGroup = 93;
// The token's flag: 1 groups, 0 ungroups.
constexpr std::uint16_t kFloatGroupFlag = 1;

// Groups the selected items; records token 93 with flag 1 when that succeeded and the grouping is
// not part of another operation. Answers whether the items were grouped.
bool group_btn_proc(bool within_operation);
// Dissolves the selected groups and records token 93 with flag 0.
void ungroup_btn_proc();
void rec_float_group(short group);

// Handler of "floating_group_items" (flag 1) and "floating_ungroup_items" (flag 0).
bool proc_float_group(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
