// The script token "plugin_filter": a run of a filter of the filter menus with its parameter
// block, recorded, compiled from and printed as text, and played back by menu and item name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct session_channel;
struct token_header;

constexpr short kTokenPluginFilter = 77;

// Records a run of the filter `item` (length-prefixed) of the menu titled `menu` with its
// parameter block (none when `data` is null).
void rec_plugin(const unsigned char* menu, const unsigned char* item, const char* data, long n);
// The token's script handler.
bool proc_plugin(short mode, session_channel* channel, token_header* header, char** text, bool);

// The token's bytes after its header: the size field, both names padded to even, the data padded.
std::vector<std::uint8_t> plugin_filter_body(const std::string& menu, const std::string& item,
                                             const char* data, std::size_t n);
