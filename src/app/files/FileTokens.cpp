/*
 * Turns file commands into script tokens and tokens back into commands or text. The rec_ functions
 * record a step the user took. The proc_ handlers are called with a mode: they register their row,
 * parse a text line into a token, print a token as text, or play it by running the command.
 * Recording, parsing, printing and playing share one payload layout, so the Append and Read
 * helpers and DescribeOpen have to change together.
 */
#include "app/files/FileTokens.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/files/DocumentTokens.h"
#include "app/files/EpsSaveToken.h"
#include "app/files/FileCommands.h"
#include "scripting/tokens/BareToken.h"
#include "sketchbook/Sketchbook.h"
#include "documents/files/FilePaths.h"
#include "documents/opening/ReadFile.h"
#include "documents/riff/RiffOpen.h"
#include "documents/saving/SaveCommands.h"
#include "documents/saving/SaveOptions.h"
#include "picture/model/Canvas.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr std::size_t kLongestPath = 255;
// The script list's labels of an open step: the convert-paths buttons (435 to 437) and the path.
constexpr short kConvertPathsLabel = 435, kPathLabel = 93;

// A length byte, the bytes, and a zero byte when the two make an odd size.
bool AppendPadded(std::vector<std::uint8_t>& out, std::string const& text) {
  // A path too long for the length byte is refused before anything is written, so out stays as it
  // was. "ab" takes 1 + 2 = 3 bytes and gets a zero to make 4; "abc" already makes 4.
  if (text.size() > kLongestPath) return false;
  out.push_back(std::uint8_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  if ((text.size() + 1) & 1) out.push_back(0);
  return true;
}

void AppendShort(std::vector<std::uint8_t>& out, short value) {
  // High byte first, whatever the machine's own order; the unsigned cast gives negative values a
  // plain bit pattern, so -2 becomes FF FE.
  out.push_back(std::uint8_t(std::uint16_t(value) >> 8));
  out.push_back(std::uint8_t(value));
}

// A token of `payload`, whose 16-bit words are already big-endian; to every recording session, or
// with a channel to that one.
void Record(std::uint16_t token, std::uint16_t flags, std::vector<std::uint8_t> const& payload,
            session_channel* channel = nullptr) {
  if (channel) rec_token_bytes_direct(channel, token, flags, payload);
  else rec_token_bytes(token, flags, payload);
}

struct SaveAsToken {
  std::string path;
  short type = 0;
  short flags = 0;
};

bool ReadSaveAs(session_channel* channel, SaveAsToken& out) {
  unsigned char path[256];
  if (session_get_pstring2(channel, path) != kReadOk) return false;
  std::int16_t words[2] = {0, 0};
  // The two words come in the order save_as_payload appends them, type and then flags. out is
  // filled only after both reads have succeeded, so a failed read leaves it untouched.
  if (session_get_bytes(channel, words, sizeof words, kValueShorts) != kReadOk) return false;
  out.path.assign(reinterpret_cast<char const*>(path + 1), path[0]);
  out.type = words[0];
  out.flags = words[1];
  return true;
}

struct OpenToken {
  short convertPaths = 0;
  std::string path;
};

bool ReadOpen(session_channel* channel, token_header const* header, OpenToken& out) {
  // The low bit of header->second tells that the convert-paths word stands before the path. Open
  // tokens built here are recorded with flag 1 and carry that word; without the bit the path comes
  // first and convertPaths keeps its 0.
  if (header && (header->second & 1)) {
    std::int16_t value = 0;
    if (session_get_bytes(channel, &value, sizeof value, kValueShorts) != kReadOk) return false;
    out.convertPaths = value;
  }
  unsigned char path[256];
  if (session_get_pstring2(channel, path) != kReadOk) return false;
  out.path.assign(reinterpret_cast<char const*>(path + 1), path[0]);
  return true;
}

// The script list's rows: the convert-paths answer as three buttons when the token has one, then
// the path.
bool DescribeOpen(session_channel* channel, token_header const* header) {
  if (header && (header->second & 1)) {
    // The offset is taken before the value is read, so the buttons refer to the start of the value
    // and not to what follows it.
    add_sl_radio_buttons(kConvertPathsLabel, get_session_offset(channel), 3);
    if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
  }
  std::int32_t const at = get_session_offset(channel);
  std::uint8_t length = 0;
  if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
  std::int32_t const stored = std::int32_t(padded_name_size(length));
  add_sl_pascal_string(kPathLabel, at, short(stored));
  // The length byte has been read already, so one byte less than the stored size is left: a padded
  // name of 4 bytes leaves 3.
  return session_get_bytes(channel, nullptr, stored - 1, kValueBytes) == kReadOk;
}

std::vector<std::uint8_t> OpenPayload(short convertPaths, std::string const& path) {
  std::vector<std::uint8_t> payload;
  AppendShort(payload, convertPaths);
  // Empty stands for failure, even though the convert-paths word is already in the buffer. The two
  // cannot be confused: a valid payload has at least 4 bytes, the word, a zero length and its
  // padding.
  if (!AppendPadded(payload, path)) return {};
  return payload;
}

}  // namespace

std::vector<std::uint8_t> save_as_payload(TKVStringUTF8 const& path, short saveType, short options) {
  std::vector<std::uint8_t> payload;
  if (!AppendPadded(payload, path.ToUTF8())) return {};
  AppendShort(payload, saveType);
  AppendShort(payload, options);
  return payload;
}

void rec_save() { rec_token(kSaveToken); }

void rec_save_as(TKVStringUTF8 const& path, short saveType, short options) {
  std::vector<std::uint8_t> const payload = save_as_payload(path, saveType, options);
  if (!payload.empty()) Record(kSaveAsToken, 0, payload);
}

void rec_open(TKVStringUTF8 const& path) {
  // The answer comes from the global convert_paths_reply, so it has to hold the reply that belongs
  // to this path when the step is recorded.
  std::vector<std::uint8_t> const payload = OpenPayload(convert_paths_reply, path.ToUTF8());
  if (!payload.empty()) Record(kOpenToken, 1, payload);
}

void rec_revert() { rec_token(kRevertToken); }

void rec_close(bool with_name, TKVStringUTF8 const& name) {
  if (with_name) {
    std::string const text = name.ToUTF8();
    unsigned char pascal[256];
    // A longer name is cut to the 255 bytes a Pascal string can count, where the path tokens would
    // not be recorded.
    std::size_t const n = std::min<std::size_t>(text.size(), 255);
    pascal[0] = static_cast<unsigned char>(n);
    std::copy_n(text.data(), n, pascal + 1);
    rec_pascal_string(std::uint16_t(kChangeFileToken), pascal);
  }
  rec_token(kCloseToken);
}

bool proc_open(short mode, session_channel* channel, token_header* header, char** text, bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kOpenToken, proc_open);
      return true;
    case kHandlerParseText: {
      std::int32_t convertPaths = 0;
      // Only the alternate keyword carries the answer, 0 to 2. The plain one records 0 in the same
      // layout, which is why printing can write tessary5_open for both.
      if (alternate && !kw_long_within(text, "convert_paths", &convertPaths, 0, 2)) return false;
      unsigned char path[256];
      if (!input_qstring(text, path) || !assure_eol(text)) return false;
      std::vector<std::uint8_t> const payload =
          OpenPayload(short(convertPaths), std::string(reinterpret_cast<char const*>(path + 1), path[0]));
      if (payload.empty()) return false;
      Record(kOpenToken, 1, payload, channel);
      return true;
    }
    case kHandlerPrintText: {
      OpenToken t;
      if (!ReadOpen(channel, header, t)) return false;
      script_output(
          ("tessary5_open convert_paths " + std::to_string(t.convertPaths) + " \"" + t.path + "\"\n")
              .c_str());
      return true;
    }
    case kHandlerEditorElement:
      return DescribeOpen(channel, header);
    case kHandlerPlayBack: {
      OpenToken t;
      if (!ReadOpen(channel, header, t)) return false;
      // Set before open_file runs, and read again by rec_open when the opened file is recorded.
      convert_paths_reply = t.convertPaths;
      TKVStringUTF8 path;
      path.FromCPtr(t.path.c_str());
      // An empty path fails the step without reaching open_file.
      bool const opened = t.path.size() && open_file(path, true, true, true);
      if (opened) rec_open(path);
      return opened;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// Revert and close carry nothing but their keyword; they register with their rows' flags.
constexpr BareToken kRevert{"revert", kRevertToken, 0, "revert\n", [] { revert_document(true); }};
constexpr BareToken kClose{"close", kCloseToken, 0, "close\n", [] { close_file(true); }};

// Registration is done here; the other modes go to handle_bare_token, which takes the keyword, the
// printed line and the action to play from kRevert. proc_close works the same way with kClose.
bool proc_revert(short mode, session_channel* channel, token_header*, char** text, bool) {
  if (mode == kHandlerRegister) {
    register_token_row(kRevertToken, proc_revert);
    return true;
  }
  return handle_bare_token(kRevert, proc_revert, mode, channel, text);
}

bool proc_close(short mode, session_channel* channel, token_header*, char** text, bool) {
  if (mode == kHandlerRegister) {
    register_token_row(kCloseToken, proc_close);
    return true;
  }
  return handle_bare_token(kClose, proc_close, mode, channel, text);
}

bool proc_save(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kSaveToken, proc_save);
      return true;
    case kHandlerParseText:
      // The token has no payload: parsing only checks that nothing follows the keyword, and
      // printing writes a fixed line without reading the channel.
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kSaveToken);
      return true;
    case kHandlerPrintText:
      script_output("save\n");
      return true;
    case kHandlerPlayBack:
      Sketchbook::saveBook(true);
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_save_as(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kSaveAsToken, proc_save_as);
      return true;
    case kHandlerParseText: {
      unsigned char path[256];
      short type = 0, flags = 0;
      // Both words are required, in the order printing writes them, so printed text can be parsed
      // again: save_as "a" type 5 flags 3 ends in the bytes 00 05 00 03.
      if (!input_qstring(text, path) || !kw_short(text, "type", &type, -32767, 32767) ||
          !kw_short(text, "flags", &flags, -32767, 32767) || !assure_eol(text))
        return false;
      TKVStringUTF8 p;
      p.FromCPtr(std::string(reinterpret_cast<char const*>(path + 1), path[0]).c_str());
      // Built by the same function as rec_save_as uses, so a typed step and a recorded one have
      // equal bytes.
      std::vector<std::uint8_t> const payload = save_as_payload(p, type, flags);
      if (payload.empty()) return false;
      Record(kSaveAsToken, 0, payload, channel);
      return true;
    }
    case kHandlerPrintText: {
      SaveAsToken t;
      if (!ReadSaveAs(channel, t)) return false;
      script_output(("save_as \"" + t.path + "\" type " + std::to_string(t.type) + " flags " +
                     std::to_string(t.flags) + "\n")
                        .c_str());
      return true;
    }
    case kHandlerPlayBack: {
      SaveAsToken t;
      // Read before the document is looked for, so the payload is consumed even when no document
      // is open and the step has nothing to do.
      if (!ReadSaveAs(channel, t)) return false;
      canvas* doc = canvas::main_buffer;
      if (!doc) return true;
      // A path whose folder is gone fails the token before the document takes its name.
      unsigned char recorded[256];
      // The size fits a byte, and the path fits behind it in 256 bytes, because it was read from a
      // Pascal string.
      recorded[0] = static_cast<unsigned char>(t.path.size());
      std::copy(t.path.begin(), t.path.end(), recorded + 1);
      FSSpec spec;
      if (!pathname_to_cfs(recorded, &spec)) return false;
      doc->setPathPOSIX(TKVStringUTF8(spec.folder));
      doc->setFileName(TKVStringUTF8(spec.name));
      set_document_save_type(doc, t.type);
      // Bit 1 of the flags asks for an uncompressed save and bit 0 is passed on to write_file
      // below; flags 3 sets both.
      doc->save_uncompressed = (t.flags & 2) ? 1 : 0;
      doc->has_been_saved = 1;
      // The title and the changed mark follow only a successful write, so a document that could
      // not be written still counts as changed.
      if (write_file(doc, false, (t.flags & 1) != 0, false)) {
        doc->UpdateWindowTitle();
        doc->changed = false;
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

std::span<const script_handler> file_script_handlers() {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr std::array<script_handler, 6> handlers = {proc_save,   proc_save_as, proc_open,
                                                             proc_revert, proc_close,   proc_save_as_eps};
  return handlers;
}
