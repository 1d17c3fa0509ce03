// Tokens that name library items (a paper, a gradient, a variant): length-prefixed names padded to
// even sizes, and for a body token the item's own bytes behind them. The writers, the text reader
// of a quoted name and the split of a body token live here once for every library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/sessions/SessionChannel.h"

// A name of at most 255 bytes with its length byte, padded with a zero to an even size.
void put_padded_name(session_channel* channel, std::string_view name);
// The stored size of the names as put_padded_name writes them.
std::uint32_t padded_names_size(std::initializer_list<std::string_view> names);
// A token that holds only names.
void put_names_token(session_channel* channel, std::uint16_t token,
                     std::initializer_list<std::string_view> names);
// A body token: the names' size (16 bits), the names, the bytes, and a zero behind an odd count so
// the token's length stays even.
void put_named_body(session_channel* channel, std::uint16_t token,
                    std::initializer_list<std::string_view> names, const std::vector<std::uint8_t>& bytes);
// Splits a body token's payload into its names and bytes. The names' size comes from the script:
// false unless it lies inside the payload and the names fill it exactly.
bool split_named_body(const std::vector<std::uint8_t>& payload, std::span<std::string> names,
                      std::vector<std::uint8_t>& bytes);
// A quoted name of a script line.
bool read_quoted_name(char** text, std::string& out);
// A body token's text line: the quoted names, "size" up to `limit`, then its "hex_data" lines.
// `no_memory` says so when the bytes cannot be held; any fault answers false.
bool read_named_body_text(char** text, std::span<std::string> names, std::int32_t limit,
                          std::vector<std::uint8_t>& bytes, void (*no_memory)());
