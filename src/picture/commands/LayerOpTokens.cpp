/*
 * Turns layer operations into script tokens and back: opacity, feather, line width, compositing,
 * selection, naming, moving and list attributes. A handler is called with a mode that makes it
 * register its keyword, parse a text line into a token, print a token or play it. Parsing and
 * playing meet in the recorders: parsing hands them its channel, while playback and interactive
 * commands pass null. Payloads are read back in the order in which the recorder wrote them, so a
 * recorder and its handler must change together. Layers are named by paths, which are resolved
 * against the current document at playback.
 */
#include "picture/commands/LayerOpTokens.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "picture/commands/FloaterAttributeTokens.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/tree/LayerListOps.h"
#include "picture/commands/LayerOrderTokens.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr std::uint16_t kNeedsDocumentAndLayer = kNeedsDocument | kNeedsFloatingLayer;  // 6
// Contains the two bits of kNeedsDocumentAndLayer, 0x0006, and the bit 0x0200 besides.
constexpr std::uint16_t kNameTokenNeeds = 0x0206;
// The bytes before the variable part. Recorders add the block sizes to it, and read_blocks checks
// the token's length against the same constant, so both sides have to agree.
constexpr std::uint32_t kMoveFixedBytes = kTokenHeaderSize + 8;        // two sizes
constexpr std::uint32_t kAttributesFixedBytes = kTokenHeaderSize + 6;  // two flags and a size

// `length` covers the whole token: header, payload and any padding byte. It is written before the
// payload, so a caller must work it out in advance and then write exactly that many bytes.
void put_header(session_channel* channel, std::uint16_t token, std::uint16_t second, std::uint32_t length) {
  token_header const header{token, second, length};
  token_put_to(channel, &header, sizeof header, kValueHeader);
}

// A length-prefixed string with its length byte, padded with a zero to an even size.
void put_padded_pstring(session_channel* channel, unsigned char const* s) {
  // The length byte counts too: a string of 3 characters takes 4 bytes and needs no padding, one
  // of 4 takes 5 and is padded to 6.
  std::int32_t const size = s[0] + 1;
  token_put_to(channel, s, size, kValueBytes);
  if (size & 1) {
    unsigned char const zero = 0;
    token_put_to(channel, &zero, 1, kValueBytes);
  }
}
// Must give the size that put_padded_pstring really writes, since it goes into the header's
// length. For 3 characters (3 + 2) & ~1 is 4, for 4 characters it is 6.
std::uint32_t padded_size(unsigned char const* s) { return (s[0] + 2u) & ~1u; }

// Output beyond 511 characters is cut off. The strings printed here have a length byte and so at
// most 255 characters, which fit; path blocks can be longer and go through output_string_data
// instead.
void print(char const* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  script_output(line);
}

canvas* document() { return canvas::main_buffer; }
// Null without a document as well as without a current layer, so callers need a single test.
cruiser* current_layer() { return document() ? document()->current_layer : nullptr; }

// ---- tokens of one 16.16 value: opacity, feather, line width ----

struct FixedToken {
  char const* keyword;
  std::uint16_t token;
  // The range accepted in script text, in plain units and not in 16.16.
  double min, max;
  // A printf format that takes exactly one double.
  char const* line;
  // Gets the raw 16.16 value and is responsible for having the change recorded.
  void (*play)(std::int32_t value);
};

void play_opacity(std::int32_t value) {
  set_floater_opacity(value);
  opacity_floating_respond_proc();
}

// The cast gives null both for no current layer and for a layer that is not a picture; then
// nothing is changed or recorded.
void play_feather(std::int32_t value) {
  cruiser* l = current_layer();
  auto* p = dynamic_cast<picture*>(l);
  if (!p) return;
  new_feather_value(p, value, true);
  rec_floatwin_feather(nullptr, value);
}

void play_linewidth(std::int32_t value) {
  set_shape_linewidth(value);
  linewidth_shape_respond_proc();
}

constexpr FixedToken kOpacity{"floating_opacity",          kTokenFloatingOpacity, 0.0, 1.0,
                              "floating_opacity %10.5f\n", play_opacity};
constexpr FixedToken kFeather{"floating_feather",          kTokenFloatingFeather, 0.0, 50.0,
                              "floating_feather %10.5f\n", play_feather};
constexpr FixedToken kLineWidth{"shape_linewidth",          kTokenShapeLineWidth, 0.0, 100.0,
                                "shape_linewidth %10.5f\n", play_linewidth};

// The payload is the four bytes of the 16.16 value, hence the header size plus 4.
void rec_fixed(session_channel* channel, std::uint16_t token, std::int32_t value) {
  put_header(channel, token, 0, kTokenHeaderSize + 4);
  token_put_to(channel, &value, 4, kValueLongs);
}

// Common handler of the tokens with one 16.16 value; `self` is the public handler to register. An
// opacity of 0.5 in the text is stored as 32768 and printed as 32768 / 65536 = 0.50000.
bool handle_fixed(FixedToken const& t, script_handler self, short mode, session_channel* channel,
                  char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(short(t.token), self, short(kNeedsDocumentAndLayer));
      return true;
    case kHandlerParseText: {
      std::int32_t value = 0;
      // The rest of the line is checked before anything is written, so a faulty line leaves no
      // token in the channel.
      if (!kw_fixed(text, nullptr, &value, t.min, t.max) || !assure_eol(text)) return false;
      rec_fixed(channel, t.token, value);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      std::uint32_t value = 0;
      // The value is read in all three modes, also for the editor, which does nothing more with
      // it, so that the channel ends up behind the payload.
      if (session_get_long(channel, &value) != kReadOk) return false;
      if (mode == kHandlerPrintText) print(t.line, std::int32_t(value) / 65536.0);
      else if (mode == kHandlerPlayBack) t.play(std::int32_t(value));
      return true;
    }
    default:
      return true;
  }
}

// ---- parameters of one 16-bit value: methods and check boxes ----

void play_compositing_method(short method) {
  // Scripts up to version 4 counted methods from 1.
  if (playback_script_version() <= 4) method = short(method - 1);
  // By now the method counts from 0: a 3 from a version 4 script has become 2, a 3 from a version
  // 5 script is still 3.
  set_composite_method(method);
  respond_composite_menu();
}

void play_depth_method(short method) {
  set_composite_depth_method(method);
  respond_composite_depth_menu();
}

void play_auto_select(short value) { auto_select_layer_changeproc(nullptr, value != 0); }

// Picking up the underlying colour is switched off first, whichever value is played, and only then
// is the transparency setting applied.
void play_preserve(short value) {
  pick_up_underlying_color_changeproc(nullptr, false);
  preserve_transparency_changeproc(nullptr, value != 0);
}

void play_pick_up(short value) { pick_up_underlying_color_changeproc(nullptr, value != 0); }

// The range 0 to 26 belongs to the value as stored in the script, before play_compositing_method
// adjusts it for old scripts.
constexpr ShortParameter kCompositing{"compositing_method",   kParameterCompositingMethod, false, 0, 26,
                                      play_compositing_method};
constexpr ShortParameter kDepthCompositing{
    "depth_compositing_method", kParameterDepthCompositingMethod, false, 0, 4, play_depth_method};
constexpr ShortParameter kAutoSelect{"auto_select_layer", kParameterAutoSelectLayer, true, 0, 1,
                                     play_auto_select};
constexpr ShortParameter kPreserve{
    "preserve_transparency", kParameterPreserveTransparency, true, 0, 1, play_preserve};
constexpr ShortParameter kPickUp{
    "pick_up_underlying_color", kParameterPickUpUnderlyingColor, true, 0, 1, play_pick_up};

// ---- layer paths ----

bool is_item_of(canvas* doc, queue const* q) { return q && q != doc && q != &doc->members; }

std::string as_text(std::vector<std::uint8_t> const& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Reads the path blocks of a token after checking their sizes against the token's length (which
// counts one byte of padding after an odd total), then skips that padding.
bool read_blocks(session_channel* channel, token_header const* header, std::uint32_t fixed,
                 std::initializer_list<std::uint32_t> sizes,
                 std::initializer_list<std::vector<std::uint8_t>*> out) {
  if (!header) return false;
  // Only the parity of the total matters, so the lowest bits are combined: sizes 5 and 4 give 1
  // and one padding byte, sizes 5 and 3 give 0 and none.
  std::uint32_t parity = 0;
  for (std::uint32_t size : sizes) parity ^= size & 1;
  // The size check works without padding, so a copy of the header is shortened by it. For blocks
  // of 5 and 4 bytes the length falls from fixed + 10 to fixed + 9.
  token_header unpadded = *header;
  unpadded.length -= parity;
  // The sizes come from the token itself, so they are checked before any block is read with them.
  if (!block_sizes_fit(unpadded, fixed, sizes)) return false;
  // Sizes and output blocks are paired by position; `out` must not hold more entries than `sizes`.
  auto size = sizes.begin();
  for (auto* block : out) {
    if (session_get_block(channel, *size++, *block) != kReadOk) return false;
  }
  return !parity || session_get_bytes(channel, nullptr, 1, kValueBytes) == kReadOk;
}

// The padding a payload needs after `bytes` bytes to keep the token's size even.
void put_padding(session_channel* channel, std::uint32_t bytes) {
  // Takes the size of the variable part alone, as the fixed parts written before it are even.
  if (bytes & 1) {
    unsigned char const zero = 0;
    token_put_to(channel, &zero, 1, kValueBytes);
  }
}

}  // namespace

// ---- recorders ----

void rec_floatwin_opacity(session_channel* channel, std::int32_t value) {
  rec_fixed(channel, kTokenFloatingOpacity, value);
}
void rec_floatwin_feather(session_channel* channel, std::int32_t value) {
  rec_fixed(channel, kTokenFloatingFeather, value);
}
void rec_floatwin_linewidth(session_channel* channel, std::int32_t value) {
  rec_fixed(channel, kTokenShapeLineWidth, value);
}

void rec_float_select(session_channel* channel, unsigned char const* path) {
  put_header(channel, kTokenFloatingSelect, 0, kTokenHeaderSize + padded_size(path));
  put_padded_pstring(channel, path);
}

void rec_float_name(session_channel* channel, unsigned char const* name, short vertical, short horizontal,
                    short method) {
  // 14 is the header's eight bytes plus the three 16-bit values. The handler reads them as top,
  // left and algorithm and then reads the name, so the order here is fixed.
  put_header(channel, kTokenFloatingNameAndOptions, 0, 14 + padded_size(name));
  std::int16_t const values[3] = {vertical, horizontal, method};
  token_put_to(channel, values, sizeof values, kValueShorts);
  put_padded_pstring(channel, name);
}

// The state travels in the header's second field, so the token has no payload and its length is
// that of the header.
void rec_float_open_close_group(session_channel* channel, bool open) {
  put_header(channel, kTokenFloatingOpenCloseGroup, open ? 1 : 0, kTokenHeaderSize);
}

void rec_liquid_ink_options(session_channel* channel, float threshold, float amount) {
  // 16 is the header's eight bytes plus two floats of four bytes each.
  put_header(channel, kTokenLiquidInkOptions, 0, 16);
  put_float(channel, threshold);
  put_float(channel, amount);
}

void handle_rec_floater_move(session_channel* channel, std::string const& item_path,
                             std::string const& to_path) {
  auto const first = std::uint32_t(item_path.size()), second = std::uint32_t(to_path.size());
  // An oversized path drops the whole token before its header is written, so the channel never
  // receives half a token.
  if (first > kDataBlockLimit || second > kDataBlockLimit) return;
  // With paths of 5 and 4 bytes the variable part is 9, so the length is kMoveFixedBytes + 9 + 1.
  put_header(channel, kTokenFloaterMove, 0, kMoveFixedBytes + first + second + ((first + second) & 1));
  // Both sizes precede both paths, because the reader needs the two of them to check the token's
  // length before it fetches the first block.
  std::uint32_t const sizes[2] = {first, second};
  token_put_to(channel, sizes, sizeof sizes, kValueLongs);
  put_block(channel, std::vector<std::uint8_t>(item_path.begin(), item_path.end()));
  put_block(channel, std::vector<std::uint8_t>(to_path.begin(), to_path.end()));
  put_padding(channel, first + second);
}

void handle_rec_floater_list_attributes(session_channel* channel, std::string const& path, bool open,
                                        bool visible) {
  auto const size = std::uint32_t(path.size());
  if (size > kDataBlockLimit) return;
  // The fixed six bytes are the two flags and the 32-bit size. A path of 7 bytes adds 7 and one
  // byte of padding.
  put_header(channel, kTokenFloaterListAttributes, 0, kAttributesFixedBytes + size + (size & 1));
  std::uint8_t const flags[2] = {std::uint8_t(open ? 1 : 0), std::uint8_t(visible ? 1 : 0)};
  token_put_to(channel, flags, 2, kValueBytes);
  token_put_to(channel, &size, 4, kValueLongs);
  put_block(channel, std::vector<std::uint8_t>(path.begin(), path.end()));
  put_padding(channel, size);
}

// Call this before the item is moved: playback looks both paths up in the tree as it stands before
// the move, and afterwards the same item may have another path.
void rec_floater_move(cruiser* item, queue* below) {
  canvas* doc = document();
  std::string const item_path = layer_path_of(doc, item);
  std::string const to_path = layer_path_of(doc, below);
  // Without a path for both ends a replay could not find them, so nothing is recorded.
  if (item_path.empty() || to_path.empty()) return;
  handle_rec_floater_move(nullptr, item_path, to_path);
}

void rec_floater_list_attributes(cruiser* item) {
  if (!item) return;
  std::string const path = layer_path_of(document(), item);
  if (path.empty()) return;
  // Records the item's present state, so it belongs after a change. An item that is not a group is
  // written as closed, whatever its `open` field holds.
  handle_rec_floater_list_attributes(nullptr, path, kind_of(item).group && item->open, !item->is_hidden());
}

// Makes the layer at a length-prefixed path the only selected and the current one. False, with the
// selection untouched, when there is no document or the path leads to no layer.
bool set_float_path(unsigned char const* path) {
  canvas* doc = document();
  if (!doc || !path) return false;
  queue* q = item_of_layer_path(doc, std::string_view(reinterpret_cast<char const*>(path + 1), path[0]));
  // A path may also lead to the document itself or to the head of its member list; neither is a
  // layer that could be selected.
  if (!is_item_of(doc, q)) return false;
  auto* item = static_cast<cruiser*>(q);
  // Everything is deselected first, since the new item's flag would otherwise be cleared along
  // with the others. The lookup above has succeeded by then, so a bad path costs no selection.
  deselect_all_floating_selections(doc);
  item->selected = true;
  select_all_control_points_in(item);
  set_floating_picture(doc, item);
  // The lists and the menu are refreshed last, when the selection and the current layer are both
  // in place.
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

// ---- handlers ----

bool proc_floatwin_opacity(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_fixed(kOpacity, proc_floatwin_opacity, mode, channel, text);
}
bool proc_floatwin_feather(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_fixed(kFeather, proc_floatwin_feather, mode, channel, text);
}
bool proc_floatwin_linewidth(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_fixed(kLineWidth, proc_floatwin_linewidth, mode, channel, text);
}
bool proc_compositing_method(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kCompositing, proc_compositing_method, mode, channel, text);
}
bool proc_depth_compositing_method(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kDepthCompositing, proc_depth_compositing_method, mode, channel, text);
}
bool proc_auto_select_layer(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kAutoSelect, proc_auto_select_layer, mode, channel, text);
}
bool proc_preserve_transparency(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kPreserve, proc_preserve_transparency, mode, channel, text);
}
bool proc_pick_up_underlying_color(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kPickUp, proc_pick_up_underlying_color, mode, channel, text);
}

bool proc_float_select(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("floating_select", proc_float_select);
      register_token(short(kTokenFloatingSelect), proc_float_select, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      // Room for the length byte and the 255 characters it can count.
      unsigned char path[256];
      if (!input_qstring(text, path) || !assure_eol(text)) return false;
      rec_float_select(channel, path);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      unsigned char path[256];
      if (!header || session_get_pstring(channel, header, path, sizeof path) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        print("floating_select \"%.*s\"\n", int(path[0]), reinterpret_cast<char const*>(path + 1));
      } else if (mode == kHandlerPlayBack) {
        // Only a selection that succeeded is recorded again; a path that leads nowhere fails the
        // playback.
        if (!set_float_path(path)) return false;
        rec_float_select(nullptr, path);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_float_name(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("floating_name_and_options", proc_float_name);
      register_token(short(kTokenFloatingNameAndOptions), proc_float_name, short(kNameTokenNeeds));
      return true;
    case kHandlerParseText: {
      unsigned char name[256];
      std::int32_t top = 0, left = 0, method = 0;
      // The bounds of top and left fit a 16-bit value, so the casts to short below lose nothing.
      if (!input_qstring(text, name) || !kw_long(text, "top", &top, -32767, 32767) ||
          !kw_long(text, "left", &left, -32767, 32767) || !kw_long(text, "algorithm", &method, 0, 5) ||
          !assure_eol(text))
        return false;
      rec_float_name(channel, name, short(top), short(left), short(method));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      std::int16_t values[3] = {0, 0, 0};
      unsigned char name[256];
      // The three values stand before the name and are read one by one in the order top, left,
      // algorithm.
      for (auto& v : values) {
        if (session_get_short(channel, &v) != kReadOk) return false;
      }
      if (session_get_pstring2(channel, name) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        print("floating_name_and_options \"%.*s\" top %d left %d algorithm %d\n", int(name[0]),
              reinterpret_cast<char const*>(name + 1), int(values[0]), int(values[1]), int(values[2]));
      } else if (mode == kHandlerPlayBack) {
        // A method no layer can hold is refused, as the composite-method menu refuses it.
        if (values[2] < 0 || values[2] >= kCompositeMethodCount) return false;
        // The name, position and method are applied to the current layer in one call and recorded
        // afterwards. Without a current layer the playback fails and records nothing.
        cruiser* l = current_layer();
        if (!l) return false;
        change_float_item(l, name, values[0], values[1], values[2]);
        rec_float_name(nullptr, name, values[0], values[1], values[2]);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_float_open_close_group(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      // Two keywords share one token; `alternate` tells the parser which of them was read, true
      // for opening.
      register_keyword_alternate("floating_open_group", proc_float_open_close_group, true);
      register_keyword_alternate("floating_close_group", proc_float_open_close_group, false);
      register_token(short(kTokenFloatingOpenCloseGroup), proc_float_open_close_group,
                     short(kNeedsDocumentAndLayer));
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_float_open_close_group(channel, alternate);
      return true;
    case kHandlerPrintText:
      if (!header) return false;
      script_output(header->second ? "floating_open_group\n" : "floating_close_group\n");
      return true;
    case kHandlerPlayBack: {
      if (!header) return false;
      // The flag is taken from the header alone; there is no payload to read from the channel.
      bool const open = (header->second & 1) != 0;
      if (cruiser* l = current_layer()) {
        l->open = open;
        rec_float_open_close_group(nullptr, open);
      }
      // The lists are rebuilt so that they show the group's new state; this also happens when
      // there is no current layer.
      host_mask_list_reset();
      host_flo_reset(true);
      return true;
    }
    default:
      return true;
  }
}

bool proc_liquid_ink_options(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("liquid_ink_options", proc_liquid_ink_options);
      register_token(short(kTokenLiquidInkOptions), proc_liquid_ink_options, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      float threshold = 0, amount = 0;
      if (!kw_float(text, "threshold", &threshold, -0.5f, 2.0f) ||
          !kw_float(text, "amount", &amount, 0.0f, 10.0f) || !assure_eol(text))
        return false;
      rec_liquid_ink_options(channel, threshold, amount);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      float threshold = 0, amount = 0;
      // Both floats are read before the mode is looked at, threshold first, as the recorder wrote
      // them.
      if (session_get_float(channel, &threshold) != kReadOk || session_get_float(channel, &amount) != kReadOk)
        return false;
      if (mode == kHandlerPrintText) {
        print("liquid_ink_options threshold %2.5f amount %2.5f\n", double(threshold), double(amount));
      } else if (mode == kHandlerPlayBack) {
        cruiser* l = current_layer();
        auto set = layer_ops_hooks().set_liquid_ink_options;
        // A layer of another medium, no layer or an unset hook leaves everything as it is, and the
        // playback still counts as successful.
        if (l && kind_of(l).medium == LayerMedium::kLiquidInk && set) set(l, threshold, amount);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_floater_move(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("floater_move", proc_floater_move);
      register_token(short(kTokenFloaterMove), proc_floater_move, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      // The text form takes two command lines, each followed by its path data: floater_move with
      // item_size, then floater_move2 with to_size. The tests below run from left to right and
      // consume the script in just that order, so they cannot be rearranged.
      std::int32_t first = 0, second = 0;
      std::vector<std::uint8_t> item_path, to_path;
      // Holds the second command line; `cursor` points into it, so it has to last until that line
      // is parsed to its end.
      char line[kScriptLineBuffer];
      char* cursor = nullptr;
      if (!kw_long_within(text, "item_size", &first, 0, std::int32_t(kDataBlockLimit)) || !assure_eol(text) ||
          !input_string_data(std::uint32_t(first), item_path) ||
          !continuation_line(&cursor, line, "floater_move2") ||
          !kw_long_within(&cursor, "to_size", &second, 0, std::int32_t(kDataBlockLimit)) ||
          !assure_eol(&cursor) || !input_string_data(std::uint32_t(second), to_path))
        return false;
      // Written only when both paths were read completely; the text forms of the sizes are not
      // needed further, as the recorder takes them from the paths.
      handle_rec_floater_move(channel, as_text(item_path), as_text(to_path));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      std::uint32_t first = 0, second = 0;
      if (session_get_long(channel, &first) != kReadOk || session_get_long(channel, &second) != kReadOk)
        return false;
      std::vector<std::uint8_t> item_path, to_path;
      // Also the check that the token is complete: a missing header or sizes that do not fit its
      // length end the handler before anything is printed or moved.
      if (!read_blocks(channel, header, kMoveFixedBytes, {first, second}, {&item_path, &to_path}))
        return false;
      if (mode == kHandlerPrintText) {
        print("floater_move item_size %ld\n", long(first));
        output_string_data(item_path.data(), first);
        print("  floater_move2 to_size %ld\n", long(second));
        output_string_data(to_path.data(), second);
      } else if (mode == kHandlerPlayBack) {
        canvas* doc = document();
        if (!doc) return false;
        std::string const item_text = as_text(item_path), to_text = as_text(to_path);
        // Both ends are looked up before the move, while the paths still match the tree.
        queue* item = item_of_layer_path(doc, item_text);
        queue* below = item_of_layer_path(doc, to_text);
        // The item must be a real layer. The destination may also be the head of the member list,
        // which is a valid position in the list, but not the document itself.
        if (!is_item_of(doc, item) || !below || below == doc) return false;
        if (!do_floater_move(static_cast<cruiser*>(item), below)) return false;
        // The played paths are recorded again as they were, not worked out anew, because the move
        // may have changed where the item lies.
        handle_rec_floater_move(nullptr, item_text, to_text);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_floater_list_attributes(short mode, session_channel* channel, token_header* header, char** text,
                                  bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("floater_list_attributes", proc_floater_list_attributes);
      register_token(short(kTokenFloaterListAttributes), proc_floater_list_attributes, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      std::int32_t open = 0, visible = 0, size = 0;
      std::vector<std::uint8_t> path;
      // The path is read last, since its data follow the command line and their size is known only
      // from item_size.
      if (!kw_long(text, "open", &open, 0, 1) || !kw_long(text, "visible", &visible, 0, 1) ||
          !kw_long_within(text, "item_size", &size, 0, std::int32_t(kDataBlockLimit)) || !assure_eol(text) ||
          !input_string_data(std::uint32_t(size), path))
        return false;
      handle_rec_floater_list_attributes(channel, as_text(path), open != 0, visible != 0);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The order in the channel is one byte each for open and visible, then the 32-bit path size,
      // then the path.
      std::uint8_t open = 0, visible = 0;
      std::uint32_t size = 0;
      if (session_get_byte(channel, &open) != kReadOk || session_get_byte(channel, &visible) != kReadOk ||
          session_get_long(channel, &size) != kReadOk)
        return false;
      std::vector<std::uint8_t> path;
      if (!read_blocks(channel, header, kAttributesFixedBytes, {size}, {&path})) return false;
      if (mode == kHandlerPrintText) {
        print("floater_list_attributes open %d visible %d item_size %ld\n", int(open), int(visible),
              long(size));
        output_string_data(path.data(), size);
      } else if (mode == kHandlerPlayBack) {
        canvas* doc = document();
        if (!doc) return false;
        std::string const path_text = as_text(path);
        queue* item = item_of_layer_path(doc, path_text);
        if (!is_item_of(doc, item)) return false;
        // Both states are set together, so the token always carries the pair. The path is recorded
        // unchanged afterwards, as altering the attributes does not go through a move.
        do_floater_list_attributes(static_cast<cruiser*>(item), open != 0, visible != 0);
        handle_rec_floater_list_attributes(nullptr, path_text, open != 0, visible != 0);
      }
      return true;
    }
    default:
      return true;
  }
}

std::span<script_handler const> layer_script_handlers() {
  // Static storage keeps the returned span valid after the call. The array takes its size from the
  // list, so a new handler needs only an entry here; one that is left out would never be offered
  // for registration through this span.
  static constexpr script_handler handlers[] = {
      proc_floatwin_opacity,
      proc_floatwin_feather,
      proc_floatwin_linewidth,
      proc_compositing_method,
      proc_depth_compositing_method,
      proc_auto_select_layer,
      proc_preserve_transparency,
      proc_pick_up_underlying_color,
      proc_float_select,
      proc_float_name,
      proc_float_open_close_group,
      proc_liquid_ink_options,
      proc_floater_move,
      proc_floater_list_attributes,
      // Stacking order and the attribute steps of the layer controls.
      proc_float_forward_backward,
      proc_float_front_back,
      proc_shape_fill,
      proc_floatwin_masking,
      proc_floatwin_restore_frisket,
  };
  return handlers;
}
