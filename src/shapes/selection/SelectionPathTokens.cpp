/*
 * Carries a selection path through a script step: parsed from text, recorded as a token, printed,
 * listed in the editor and played back. Both tokens share one handler, to which the two public
 * handlers pass their token number and their own address. A token is a header, a 4-byte text
 * length and the text; handle_rec_selection_path writes that layout and Handle reads it in the
 * same order, so the two must change together. Playback applies the path to the current document
 * through the interpret functions.
 */
#include "shapes/selection/SelectionPathTokens.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/model/Canvas.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/selection/SelectionPath.h"

namespace {

constexpr std::uint32_t kFixedBytes = kTokenHeaderSize + 4;  // the header and the text's length
// The longest text a token carries: what its text form allows, within a token's length.
constexpr std::uint32_t kMostText = std::min<std::uint32_t>(100000000u, kTokenLengthLimit - kFixedBytes - 2);
constexpr short kSizeLabel = 349, kTextLabel = 350;
constexpr int kListBlock = 20;

char const* KeywordOf(short token) {
  return token == kTokenFullSelectionPath ? "full_selection_path" : "item_selection_path";
}

bool Parse(short token, session_channel* channel, char** text) {
  // The optional word is tried for the item token only, as the full path has no such flag.
  bool const all = token == kTokenItemSelectionPath && kw_optional(text, "all_cpts");
  std::int32_t size = 0;
  if (!kw_long_within(text, "size", &size, 0, 100000000) || !assure_eol(text)) return false;
  std::vector<std::uint8_t> bytes;
  // The size line admits up to 100000000, but kMostText can be lower when the token length limit
  // is, so the tighter bound is applied here.
  if (!input_string_data(std::uint32_t(size), bytes, kMostText)) return false;
  handle_rec_selection_path(channel,
                            std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()),
                            token, all ? kSelectionPathAllPoints : 0);
  return true;
}

bool Handle(short token, script_handler self, short mode, session_channel* channel, token_header* header,
            char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(KeywordOf(token), self);
      register_token(token, self, short(kNeedsDocument));
      return true;
    case kHandlerParseText:
      return Parse(token, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header || header->length < kFixedBytes) return false;
      // Has to come before the length is read: the session offset still points at the length
      // field, which is the place the editor entry refers to.
      if (mode == kHandlerEditorElement) add_sl_long(kSizeLabel, get_session_offset(channel), 0, kMostText);
      std::uint32_t size = 0;
      if (session_get_long(channel, &size) != kReadOk) return false;
      // A length that reaches past the token is damage: nothing is read for it.
      if (size > kMostText || size > header->length - kFixedBytes) return false;
      if (mode == kHandlerEditorElement) {
        // With the length read, the offset is now that of the first text byte. The text is listed
        // in blocks of 20: 45 bytes give blocks of 20, 20 and 5 at offsets 0, 20 and 40.
        long const at = get_session_offset(channel);
        for (std::uint32_t i = 0; i < size; i += kListBlock)
          add_sl_string_block(kTextLabel, at + long(i), short(std::min<std::uint32_t>(kListBlock, size - i)));
      }
      std::vector<std::uint8_t> bytes;
      if (session_get_body(channel, size, bytes) != kReadOk) return false;
      std::string_view const path(reinterpret_cast<char const*>(bytes.data()), bytes.size());
      bool const all = token == kTokenItemSelectionPath && (header->second & kSelectionPathAllPoints);
      // Prints what Parse reads back: keyword, optional flag word, size, then the data. The
      // longest line is 44 characters, with a nine-digit size, so the buffer holds it.
      if (mode == kHandlerPrintText) {
        char line[80];
        std::snprintf(line, sizeof line, "%s%s size %ld\n", KeywordOf(token), all ? " all_cpts" : "",
                      long(size));
        script_output(line);
        output_string_data(bytes.data(), size);
      } else if (mode == kHandlerPlayBack) {
        canvas* doc = canvas::main_buffer;
        if (!doc) return false;
        // The step is passed on to the recording channels before it is carried out, so it is
        // recorded even when the path turns out not to fit the document.
        handle_rec_selection_path(nullptr, path, token, all ? kSelectionPathAllPoints : 0);
        if (token == kTokenFullSelectionPath) return interpret_full_selection_path(doc, path);
        return interpret_item_selection_path(doc, path, all);
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

void handle_rec_selection_path(session_channel* channel, std::string_view text, short token,
                               unsigned short flags) {
  // Tested on the full size_t, before the cast to 32 bits could shorten it and before the token
  // length is summed.
  if (text.size() > kMostText) return;
  auto const size = std::uint32_t(text.size());
  token_header const header{std::uint16_t(token), std::uint16_t(token == kTokenItemSelectionPath ? flags : 0),
                            kFixedBytes + size};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &size, 4, kValueLongs);
  put_body_bytes(channel, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void rec_full_selection_path() {
  std::string const text = create_full_selection_path(canvas::main_buffer);
  if (!text.empty()) handle_rec_selection_path(nullptr, text, kTokenFullSelectionPath, 0);
}

void rec_item_selection_path(bool all_points) {
  std::string const text = create_item_selection_path(canvas::main_buffer);
  if (!text.empty())
    handle_rec_selection_path(nullptr, text, kTokenItemSelectionPath,
                              all_points ? kSelectionPathAllPoints : 0);
}

// Passes its own address so that registration ties the keyword and the token to this function and
// not to the shared Handle.
bool proc_full_selection_path(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return Handle(kTokenFullSelectionPath, proc_full_selection_path, mode, channel, header, text);
}

bool proc_item_selection_path(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return Handle(kTokenItemSelectionPath, proc_item_selection_path, mode, channel, header, text);
}

std::span<const script_handler> selection_path_script_handlers() {
  // Static, because the returned span only points at the array and must outlive the call.
  static constexpr script_handler kHandlers[] = {proc_full_selection_path, proc_item_selection_path};
  return kHandlers;
}
