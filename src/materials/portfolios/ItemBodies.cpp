/*
 * Flattens a layer into an array of 32-bit words (settings, then pixels), rebuilds a layer from
 * one, and moves such arrays through scripts. In the token handler, script text becomes a body
 * that put_item_body writes as a token; a token read back is either printed as text again or
 * handed to the spec's assure. Byte order is settled at the edges by bytes_of and words_of, so the
 * rest works on plain word values. A nozzle's settings come from the shared nozzle_state, not from
 * the layer, and are not put back when a layer is made.
 */
#include "materials/portfolios/ItemBodies.h"

#include <algorithm>
#include <new>

#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/NozzleState.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kRequirementsBody = 0x1;
constexpr short kLibraryNameLabel = 340, kItemNameLabel = 341;
constexpr short kAlertNoMemory = 11;
// Largest height or width a body may claim. It fits a short, so layer_from_item_body can narrow
// both sides without changing them.
constexpr std::uint32_t kLargestSide = 8191;

// Null for a null item, a group, or anything that is not a layer, so callers need one test.
layer* as_layer(cruiser* item) {
  if (!item || kind_of(item).group) return nullptr;
  return dynamic_cast<layer*>(item);
}

// Fills the words after height and width. Words no case sets keep the zero make_item_body gave
// them, so the body must already be at least a full header long.
void fill_header(ItemBodyKind kind, picture* p, item_body& body) {
  switch (kind) {
    case ItemBodyKind::floater: {
      const layer* l = dynamic_cast<const layer*>(p);
      body[kBodyMaskUsed] = l && l->use_mask ? 1 : 0;
      body[kBodyMaskInverted] = l && l->mask_inverted ? 1 : 0;
      body[kBodyFeathered] = p->feathered ? 1 : 0;
      body[kBodyOpacity] = l ? l->opacity : 65535;
      body[kBodyFeather] = std::uint32_t(p->feather);
      // Widened through a signed 32-bit value, so a negative method survives: -1 is stored as
      // 0xFFFFFFFF and apply_header narrows it back to -1.
      body[kBodyComposite] = l ? std::uint32_t(std::int32_t(l->layer_composite_method)) : 0;
      return;
    }
    case ItemBodyKind::pattern:
      body[kBodyPatternType] = std::uint32_t(std::int32_t(p->wrap_mode));
      body[kBodyPatternOffset] = std::uint32_t(std::int32_t(p->wrap_shift));
      body[kBodyPatternThird] = std::uint32_t(std::int32_t(p->wrap_extra[0]));
      body[kBodyPatternFourth] = std::uint32_t(std::int32_t(p->wrap_extra[1]));
      return;
    case ItemBodyKind::nozzle: {
      const NozzleState& n = nozzle_state;
      body[kBodyItemWidth] = std::uint32_t(std::int32_t(n.item_width));
      body[kBodyItemHeight] = std::uint32_t(std::int32_t(n.item_height));
      body[kBodyIndexRank] = n.index_rank;
      for (std::size_t i = 0; i < 3; ++i) body[kBodyRankItems + i] = n.rank_items[i];
      body[kBodyColumns] = std::uint32_t(std::int32_t(n.cols));
      body[kBodyRows] = std::uint32_t(std::int32_t(n.rows));
      body[kBodyGrid] = n.grid ? 1 : 0;
      return;
    }
  }
}

// The reverse of fill_header, for a layer whose pixels are still to be written. Fields the header
// has no word for, such as depth_method and wrap_enabled, get fixed values here.
void apply_header(ItemBodyKind kind, const item_body& body, layer* l) {
  switch (kind) {
    case ItemBodyKind::floater:
      l->use_mask = body[kBodyMaskUsed] ? 1 : 0;
      l->mask_inverted = body[kBodyMaskInverted] ? 1 : 0;
      l->feathered = body[kBodyFeathered] ? 1 : 0;
      // Clamped before narrowing: 70000 becomes 65535, where a bare cast would wrap it to 4464.
      l->opacity = std::uint16_t(std::min<std::uint32_t>(body[kBodyOpacity], 65535));
      l->feather = std::int32_t(body[kBodyFeather]);
      l->layer_composite_method = std::int16_t(body[kBodyComposite]);
      l->depth_method = 0;
      return;
    case ItemBodyKind::pattern:
      l->wrap_enabled = 1;
      l->wrap_mode = std::int16_t(body[kBodyPatternType]);
      l->wrap_shift = std::int16_t(body[kBodyPatternOffset]);
      l->wrap_extra[0] = std::int16_t(body[kBodyPatternThird]);
      l->wrap_extra[1] = std::int16_t(body[kBodyPatternFourth]);
      return;
    case ItemBodyKind::nozzle:
      // The nozzle's layout is the nozzle description's, set by the library around the store.
      return;
  }
}

std::uint32_t swap_word(std::uint32_t w) {
  return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

// Takes each word apart by shifts, low byte first, so the result does not depend on the host's
// byte order. Swapping the word beforehand gives big-endian output: 0x11223344 becomes 44 33 22 11
// without the swap and 11 22 33 44 with it.
std::vector<std::uint8_t> bytes_of(const item_body& body, bool bigEndian) {
  std::vector<std::uint8_t> out(body.size() * 4);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const std::uint32_t w = bigEndian ? swap_word(body[i]) : body[i];
    for (std::size_t b = 0; b < 4; ++b) out[4 * i + b] = std::uint8_t(w >> (8 * b));
  }
  return out;
}

// Undoes bytes_of for the same `bigEndian`. Empty input succeeds with an empty body, which
// item_body_fits then refuses, so success here says nothing about the shape.
bool words_of(const std::vector<std::uint8_t>& bytes, bool bigEndian, item_body& out) {
  if (bytes.size() % 4) return false;
  out.assign(bytes.size() / 4, 0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint32_t w = 0;
    for (std::size_t b = 0; b < 4; ++b) w |= std::uint32_t(bytes[4 * i + b]) << (8 * b);
    out[i] = bigEndian ? swap_word(w) : w;
  }
  return true;
}

// Expects the channel just past the token header, since `end` is worked out from the current
// offset. Leaves it at the token's end on success, ready for the next token.
bool list_names(session_channel* channel, const token_header* header) {
  const std::int32_t start = get_session_offset(channel);
  const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
  std::uint16_t names = 0;
  if (session_get_bytes(channel, &names, sizeof names, kValueShorts) != kReadOk ||
      !list_library_token_name(channel, kLibraryNameLabel, end) ||
      !list_library_token_name(channel, kItemNameLabel, end))
    return false;
  // The body is read past, not listed.
  return session_get_bytes(channel, nullptr, end - get_session_offset(channel), kValueBytes) == kReadOk;
}

}  // namespace

std::uint32_t item_body_header_bytes(ItemBodyKind kind) {
  switch (kind) {
    case ItemBodyKind::floater:
      return kFloaterBodyHeader;
    case ItemBodyKind::pattern:
      return kPatternBodyHeader;
    case ItemBodyKind::nozzle:
      return kNozzleBodyHeader;
  }
  return 0;
}

item_body make_item_body(ItemBodyKind kind, cruiser* item) {
  layer* l = as_layer(item);
  if (!l || !l->plane(kColourPlane)) return {};
  const Rect& b = l->bounds;
  const int height = b.bottom - b.top, width = b.right - b.left;
  if (height < 1 || width < 1) return {};
  // Header sizes are in bytes while the body is indexed in words: a floater's 96 bytes are 24
  // words, so a 10 x 20 floater takes 24 + 200 = 224 words.
  const std::size_t header = item_body_header_bytes(kind) / 4;
  const std::size_t words = header + std::size_t(height) * std::size_t(width);
  // Room is asked for before the vector is allocated; a refusal here and a failed allocation below
  // both end in an empty body.
  if (!RIP_memory_prep(words * 4)) return {};
  item_body body;
  try {
    body.assign(words, 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  body[kBodyHeight] = std::uint32_t(height);
  body[kBodyWidth] = std::uint32_t(width);
  fill_header(kind, l, body);
  // The item's first pixel in its own store.
  const int top = b.top - l->origin_v, left = b.left - l->origin_h;
  for (int y = 0; y < height; ++y)
    if (!l->plane(kColourPlane)->pb_get(top + y, left, width, body.data() + header + std::size_t(y) * width))
      return {};
  return body;
}

bool item_body_fits(ItemBodyKind kind, const item_body& body) {
  const std::size_t header = item_body_header_bytes(kind) / 4;
  // Must come before the sides are read, as a shorter body may not hold those words.
  if (body.size() < header) return false;
  const std::uint32_t height = body[kBodyHeight], width = body[kBodyWidth];
  if (height < 1 || width < 1 || height > kLargestSide || width > kLargestSide) return false;
  // The match is exact, so missing and surplus pixels are both refused: a 2 x 3 pattern needs 22 +
  // 6 = 28 words. Widening height first keeps the product out of 32-bit arithmetic where size_t is
  // wider.
  return body.size() == header + std::size_t(height) * width;
}

layer* layer_from_item_body(ItemBodyKind kind, const item_body& body) {
  if (!item_body_fits(kind, body)) return nullptr;
  const auto height = short(body[kBodyHeight]), width = short(body[kBodyWidth]);
  layer* l = make_picture_scrap(height, width, 0xFF000000);
  if (!l) return nullptr;
  // The layer is placed at (0, 0), as the body carries no position; the caller moves it if needed.
  l->bounds = Rect{0, 0, height, width};
  apply_header(kind, body, l);
  const std::size_t header = item_body_header_bytes(kind) / 4;
  for (int y = 0; y < height; ++y) {
    if (!l->plane(kColourPlane)->pb_put(y, 0, width, body.data() + header + std::size_t(y) * width)) {
      // The layer is still owned here until it is returned, so a failed row must dispose of it.
      dispose_cruiser(l);
      return nullptr;
    }
  }
  return l;
}

std::vector<std::uint8_t> item_body_token_bytes(const item_body& body) { return bytes_of(body, true); }
std::vector<std::uint8_t> item_body_text_bytes(const item_body& body) { return bytes_of(body, false); }
bool item_body_from_token_bytes(const std::vector<std::uint8_t>& bytes, item_body& out) {
  return words_of(bytes, true, out);
}
bool item_body_from_text_bytes(const std::vector<std::uint8_t>& bytes, item_body& out) {
  return words_of(bytes, false, out);
}

namespace {

short token_of(ItemBodyKind kind) {
  switch (kind) {
    case ItemBodyKind::floater:
      return kTokenFloaterBody;
    case ItemBodyKind::pattern:
      return kTokenPatternBody;
    case ItemBodyKind::nozzle:
      return kTokenNozzleBody;
  }
  return 0;
}

}  // namespace

void put_item_body(session_channel* channel, ItemBodyKind kind, const std::string& library,
                   const std::string& name, const item_body& body) {
  put_named_body(channel, std::uint16_t(token_of(kind)), {library, name}, item_body_token_bytes(body));
}

bool handle_item_body_token(const ItemBodyToken& spec, script_handler self, short mode,
                            session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(spec.keyword, self);
      register_token(spec.token, self, kRequirementsBody);
      return true;
    case kHandlerParseText: {
      std::string names[2];
      std::vector<std::uint8_t> data;
      if (!read_named_body_text(text, names, kItemBodyTextLimit, data,
                                [] { material_stop_alert(kAlertNoMemory); }))
        return false;
      item_body body;
      // Fails when the byte count is not a multiple of four, for instance 6. Height and width are
      // not compared with the size until playback.
      if (!item_body_from_text_bytes(data, body)) {
        err_code = kParseErrorSizeOutOfRange;
        return false;
      }
      // Changes the library name alone, and before the token is written, so the token carries the
      // script form. It is called without a null test, so every spec must supply it.
      spec.to_script_form(names[0]);
      put_item_body(channel, spec.kind, names[0], names[1], body);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> payload, data;
      std::string names[2];
      item_body body;
      // The limit covers the whole payload, so 1024 bytes are added to leave room for the two
      // names beside the item's data.
      if (!read_library_token_body(channel, header, kItemBodyTokenLimit + 1024, kAlertNoMemory, payload) ||
          !split_named_body(payload, names, data))
        return false;
      payload.clear();
      // Gives the payload's memory back before the words are built; with bodies of up to about 64
      // MB, a third copy would be costly.
      payload.shrink_to_fit();
      if (!item_body_from_token_bytes(data, body)) return false;
      if (mode == kHandlerPrintText) {
        const std::string first = std::string(spec.keyword) + " \"" + names[0] + "\" \"" + names[1] +
                                  "\" size " + std::to_string(body.size() * 4) + "\n";
        script_output(first.c_str());
        output_hex_data(item_body_text_bytes(body));
        return true;
      }
      // A body that is not its header and pixels adds nothing.
      if (!item_body_fits(spec.kind, body)) return false;
      return spec.assure(names[0], names[1], body);
    }
    case kHandlerEditorElement:
      // The names follow a two-byte value, so a token too short for it is refused before anything
      // is read.
      return header && header->length >= kTokenHeaderSize + 2 && list_names(channel, header);
    default:
      return true;
  }
}
