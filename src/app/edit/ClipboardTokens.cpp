#include "app/edit/ClipboardTokens.h"

#include <array>
#include <string>

#include "app/edit/ClipboardCommands.h"
#include "documents/Clipboard.h"
#include "picture/model/Canvas.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// What playback needs (the requirement masks of the token table).
constexpr std::uint16_t kNeedsSelectionOrLayer = 10;
constexpr std::uint16_t kNeedsDocumentAndScrap = 34;
constexpr std::uint16_t kNeedsScrap = 32;
// The flags a new document's step carries.
constexpr std::uint16_t kMakesDocumentFlags = 1;
// A pasted position is kept within these.
constexpr short kFarthest = 32000;

// A positioned paste: the header and left and top, big-endian; to every recording session, or
// with a channel to that one.
void RecordPaste(short left, short top, session_channel* channel) {
  token_header const header{kPasteToken, 0, kTokenHeaderSize + 4};
  std::int16_t const words[2] = {left, top};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, words, sizeof words, kValueShorts);
}

// The position of a "paste" token; false for a bare one (or one that cannot be read).
bool ReadPastePosition(session_channel* channel, token_header const* header, short& left, short& top) {
  if (!header || header->length <= kTokenHeaderSize) return false;
  std::int16_t words[2] = {0, 0};
  if (session_get_bytes(channel, words, sizeof words, kValueShorts) != kReadOk) return false;
  left = words[0], top = words[1];
  return true;
}

constexpr BareToken kCut{"cut", kCutToken, kNeedsSelectionOrLayer, "cut\n", [] { cut_and_record(); }};
constexpr BareToken kCopy{"copy", kCopyToken, kNeedsSelectionOrLayer, "copy\n", [] { copy_and_record(); }};
constexpr BareToken kClear{"clear", kClearToken, kNeedsSelectionOrLayer, "clear\n",
                           [] { clear_and_record(); }};

bool proc_cut(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kCut, proc_cut, mode, channel, text);
}
bool proc_copy(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kCopy, proc_copy, mode, channel, text);
}
constexpr BareToken kPasteIntoPicture{"paste_into_new_picture", kPasteIntoPictureToken, kNeedsScrap,
                                      "paste_into_new_picture\n",
                                      [] { paste_into_new_picture_and_record(); }};

// A bare step whose header carries the flags of a step that makes a document.
bool proc_paste_into_picture(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      handle_bare_token(kPasteIntoPicture, proc_paste_into_picture, mode, channel, text);
      register_token_flags(short(kPasteIntoPictureToken), short(kMakesDocumentFlags));
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_bytes_direct(channel, kPasteIntoPictureToken, kMakesDocumentFlags, {});
      return true;
    default:
      return handle_bare_token(kPasteIntoPicture, proc_paste_into_picture, mode, channel, text);
  }
}
bool proc_clear(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kClear, proc_clear, mode, channel, text);
}

bool proc_paste(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("paste", proc_paste);
      register_token(short(kPasteToken), proc_paste, short(kNeedsDocumentAndScrap));
      return true;
    case kHandlerParseText: {
      if (!kw_optional(text, "left")) {
        if (!assure_eol(text)) return false;
        rec_token_direct(channel, kPasteToken);
        return true;
      }
      // Read wide, so that a number past 16 bits is clamped rather than wrapped.
      std::int32_t left = 0, top = 0;
      if (!kw_long(text, nullptr, &left, -kFarthest, kFarthest) ||
          !kw_long(text, "top", &top, -kFarthest, kFarthest) || !assure_eol(text))
        return false;
      RecordPaste(short(left), short(top), channel);
      return true;
    }
    case kHandlerPrintText: {
      short left = 0, top = 0;
      if (!ReadPastePosition(channel, header, left, top)) {
        script_output("paste\n");
        return true;
      }
      script_output(("paste left " + std::to_string(left) + " top " + std::to_string(top) + "\n").c_str());
      return true;
    }
    case kHandlerPlayBack: {
      short left = 0, top = 0;
      bool const positioned = ReadPastePosition(channel, header, left, top);
      paste_and_record(positioned, left, top);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

}  // namespace

void rec_cut() { rec_token(kCutToken); }
void rec_copy() { rec_token(kCopyToken); }
void rec_paste(short left, short top) { RecordPaste(left, top, nullptr); }
void rec_paste_into_picture() { rec_token_bytes(kPasteIntoPictureToken, kMakesDocumentFlags, {}); }
void rec_clear() { rec_token(kClearToken); }

bool cut_and_record() {
  if (!cut()) return false;
  rec_cut();
  return true;
}

bool copy_and_record() {
  if (!copy()) return false;
  rec_copy();
  return true;
}

bool paste_and_record(bool at_position, short left, short top) {
  if (!paste(at_position, left, top)) return false;
  // The pasted layer is the current one, its bounds at the place the paste chose (its origin is
  // where its stores begin, not where its content does).
  if (cruiser const* pasted = canvas::main_buffer ? canvas::main_buffer->current_layer : nullptr)
    rec_paste(pasted->bounds.left, pasted->bounds.top);
  return true;
}

bool paste_into_new_picture_and_record() {
  if (!paste_into_new_picture()) return false;
  rec_paste_into_picture();
  return true;
}

void clear_and_record() {
  // Clearing the canvas's selection is undoable but no step of its own.
  if (clear(canvas::main_buffer)) rec_clear();
}

std::span<const script_handler> clipboard_script_handlers() {
  static constexpr std::array<script_handler, 5> handlers = {proc_cut, proc_copy, proc_paste,
                                                             proc_paste_into_picture, proc_clear};
  return handlers;
}
