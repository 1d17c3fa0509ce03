// The whole data of a floater, a pattern or a nozzle as a script carries it: a header of 32-bit
// words that keeps the item's settings, then its pixels row by row from the colour plane. Words
// are host order here, big-endian in a token, and least significant byte first in a script's text.
// The body tokens ("floater_body", "pattern_body", "nozzle_body") share one handler whose playback
// hands the checked body to the library that keeps such items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/TokenHeader.h"

class cruiser;
class layer;

enum class ItemBodyKind : std::uint8_t { floater, pattern, nozzle };

constexpr std::uint32_t kFloaterBodyHeader = 96;
constexpr std::uint32_t kPatternBodyHeader = 88;
constexpr std::uint32_t kNozzleBodyHeader = 112;
std::uint32_t item_body_header_bytes(ItemBodyKind kind);

constexpr short kTokenFloaterBody = 170;
constexpr short kTokenPatternBody = 167;
constexpr short kTokenNozzleBody = 169;
// The largest body a script's text may give.
constexpr std::int32_t kItemBodyTextLimit = 1000000;
// The largest body a token may carry: an item of 4096 x 4096 pixels.
constexpr std::uint32_t kItemBodyTokenLimit = 4096u * 4096u * 4u + kNozzleBodyHeader;
// A floater group cannot be carried in a body.
constexpr short kAlertFloaterGroup = 543;

// Header words that every kind shares.
constexpr std::size_t kBodyHeight = 0, kBodyWidth = 1;
// Floater header words.
constexpr std::size_t kBodyMaskUsed = 2, kBodyMaskInverted = 3, kBodyFeathered = 4, kBodyOpacity = 5,
                      kBodyFeather = 6, kBodyComposite = 7;
// Pattern header words.
constexpr std::size_t kBodyPatternType = 2, kBodyPatternOffset = 3, kBodyPatternThird = 4,
                      kBodyPatternFourth = 5;
// Nozzle header words.
constexpr std::size_t kBodyItemWidth = 2, kBodyItemHeight = 3, kBodyIndexRank = 4, kBodyRankItems = 5,
                      kBodyColumns = 8, kBodyRows = 9, kBodyGrid = 10;

using item_body = std::vector<std::uint32_t>;

// The body of a layer (a free-standing picture): the header from its settings (a nozzle's from the
// current nozzle description), then its pixels. Empty for a group or a picture without pixels.
item_body make_item_body(ItemBodyKind kind, cruiser* item);
// Whether the body's size is its header and height x width pixels, each side 1 to 8191.
bool item_body_fits(ItemBodyKind kind, const item_body& body);
// A free-standing layer made from a fitting body: the pixels, and for a floater its mask,
// feather, opacity and composite settings, for a pattern its pattern fields. Null when the body
// does not fit or the layer cannot be made.
layer* layer_from_item_body(ItemBodyKind kind, const item_body& body);

// The three byte orders of a body.
std::vector<std::uint8_t> item_body_token_bytes(const item_body& body);
std::vector<std::uint8_t> item_body_text_bytes(const item_body& body);
// False when the count of bytes is not a whole number of words.
bool item_body_from_token_bytes(const std::vector<std::uint8_t>& bytes, item_body& out);
bool item_body_from_text_bytes(const std::vector<std::uint8_t>& bytes, item_body& out);

// Writes the body token of `kind` (library name in the form scripts carry) to `channel`, or to
// every recording channel when it is null.
void put_item_body(session_channel* channel, ItemBodyKind kind, const std::string& library,
                   const std::string& name, const item_body& body);

// What one body token does beside what all share.
struct ItemBodyToken {
  ItemBodyKind kind;
  const char* keyword;
  short token;
  // The library name a script's text gives, made the form tokens carry.
  void (*to_script_form)(std::string& library);
  // Puts the body into the library (the name as the token carries it); false fails the token.
  bool (*assure)(const std::string& library, const std::string& name, const item_body& body);
};

// The five modes of a body token. Playback reads the body in pieces, refuses one whose size is not
// its header and pixels (nothing is added then) and hands it to `assure`.
bool handle_item_body_token(const ItemBodyToken& spec, script_handler self, short mode,
                            session_channel* channel, token_header* header, char** text);
