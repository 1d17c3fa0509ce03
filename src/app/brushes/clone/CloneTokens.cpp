/*
 * Three token handlers, each a switch on the mode it is called with: one branch registers the
 * handler, one turns a line of script text into a recorded token, and others print, play back or
 * list a token read from the channel. What the text branch writes is what the reading branches
 * expect, so a change to a token's layout has to be made in every branch that touches it. A
 * reading branch consumes the token's data itself, and modes without a branch skip the token. The
 * handlers are gathered in one table at the end for registration.
 */
#include "app/brushes/clone/CloneTokens.h"

#include "app/brushes/clone/CloneColourCommand.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/brushes/clone/CloneCommands.h"
#include "documents/files/FilePaths.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The position here is the position of the value in the token. Parsing, the editor labels, the
// printed line and the arguments of quick_clone all rely on this order, so an option cannot be
// moved in one place alone.
constexpr std::array<const char*, 4> kQuickCloneKeywords = {"clear_image", "tracing_paper", "switch_brush",
                                                            "clone_color"};
// The script list's labels: the opened file's name, and Quick Clone's four options in order.
constexpr short kCloneOpenNameLabel = 93;
constexpr std::array<short, 4> kQuickCloneLabels = {507, 508, 509, 15};

void WriteQuickClone(session_channel* channel, const std::int16_t (&values)[4]) {
  // The array is taken by reference, so sizeof values is the full 8 bytes of four shorts; a
  // pointer parameter would give the pointer's size and a wrong length. The length counts the
  // header as well as the values.
  const token_header header{kQuickCloneToken, 0, std::uint32_t(kTokenHeaderSize + sizeof values)};
  token_put_inner(channel, &header, sizeof header, kValueHeader);
  token_put_inner(channel, values, sizeof values, kValueShorts);
}

}  // namespace

bool proc_clone(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kCloneToken, proc_clone);
      return true;
    case kHandlerParseText:
      // The rest of the line is checked before anything is recorded, so a refused line leaves no
      // token behind.
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kCloneToken);
      return true;
    case kHandlerPrintText:
      script_output("clone\n");
      return true;
    case kHandlerPlayBack:
      do_clone();
      return true;
    // This token is recorded without data, so there is nothing to list and nothing to read past.
    case kHandlerEditorElement:
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_clone_open(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kCloneOpenToken, proc_clone_open);
      return true;
    case kHandlerParseText: {
      // A Pascal string: a length byte and up to 255 characters, which is why 256 bytes hold any
      // name.
      unsigned char name[256];
      if (!input_qstring(text, name) || !assure_eol(text)) return false;
      rec_pascal_string_direct(channel, kCloneOpenToken, name);
      return true;
    }
    case kHandlerPrintText: {
      unsigned char name[256];
      if (session_get_pstring(channel, header, name) != kReadOk) return false;
      // The length comes from name[0] and the characters start at name + 1, so no closing zero is
      // needed. A name stored as 3, 'a', 'b', 'c' prints as clone_open "abc".
      const std::string line =
          "clone_open \"" + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + "\"\n";
      script_output(line.c_str());
      return true;
    }
    case kHandlerPlayBack: {
      unsigned char name[256];
      if (session_get_pstring(channel, header, name) != kReadOk) return false;
      FSRef file;
      if (!make_local_FSRef(&file, name)) return false;
      const TKVStringUTF8 path(file.path);
      return clone_open(&path, true);
    }
    case kHandlerEditorElement: {
      // The opened file's name, with its padded size.
      const std::int32_t at = get_session_offset(channel);
      std::uint8_t length = 0;
      if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
      // The stored size includes the length byte, which has already been read, so the read below
      // passes over one byte less: with a stored size of 12, 11 bytes remain.
      const std::int32_t stored = std::int32_t(padded_name_size(length));
      add_sl_pascal_string(kCloneOpenNameLabel, at, short(stored));
      return session_get_bytes(channel, nullptr, stored - 1, kValueBytes) == kReadOk;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_quick_clone(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kQuickCloneToken, proc_quick_clone);
      return true;
    case kHandlerParseText: {
      std::int16_t values[4];
      // The four keywords are read in table order, and the first that fails ends the parse before
      // a token is written.
      for (std::size_t i = 0; i < kQuickCloneKeywords.size(); ++i)
        if (!kw_short(text, kQuickCloneKeywords[i], &values[i], 0, 1)) return false;
      if (!assure_eol(text)) return false;
      WriteQuickClone(channel, values);
      return true;
    }
    case kHandlerEditorElement:
      for (short label : kQuickCloneLabels) {
        // The offset is taken before the value is passed over, so each element points at its own
        // two bytes: with values starting at 100, the elements get 100, 102, 104 and 106.
        add_sl_short(label, get_session_offset(channel), 0, 1);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::int16_t v[4];
      if (session_get_bytes(channel, v, sizeof v, kValueShorts) != kReadOk) return false;
      // Only a stored 1 turns an option on; any other number plays as off, while printing shows
      // the number as stored.
      if (mode == kHandlerPlayBack) quick_clone(v[0] == 1, v[1] == 1, v[2] == 1, v[3] == 1);
      if (mode == kHandlerPrintText) {
        // The fixed text is 67 characters and a short prints as at most 6, so the longest line is
        // 91 characters and its closing zero.
        char line[128];
        std::snprintf(line, sizeof line,
                      "quick_clone clear_image %d tracing_paper %d switch_brush %d clone_color %d\n", v[0],
                      v[1], v[2], v[3]);
        script_output(line);
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

std::span<const script_handler> clone_script_handlers() {
  // Static, because the returned span only points at the array, which must outlive the call.
  static constexpr std::array<script_handler, 4> handlers = {proc_clone, proc_clone_open, proc_quick_clone,
                                                             proc_use_clone_color};
  return handlers;
}
