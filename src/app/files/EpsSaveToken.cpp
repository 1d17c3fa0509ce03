/*
 * Carries an EPS save through a script as a path and four 16-bit values, and performs it on
 * playback. A text line is parsed into SaveAsEpsValues and packed by save_as_eps_payload; printing
 * and playback unpack the same layout with ReadToken, while the script editor walks it field by
 * field in Describe. Playback points the current document at the recorded path and type, writes
 * it, and puts the old identity back if the write fails. The order path, type, flags, flags2, spot
 * type is shared by packing, reading, text and labels, so a change to one must be made in all.
 */
#include "app/files/EpsSaveToken.h"

#include <sys/stat.h>

#include "app/dialogs/Alerts.h"
#include "base/ParamText.h"
#include "documents/files/FilePaths.h"
#include "documents/saving/EpsOptions.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr std::size_t kLongestPath = 255;
// The script list's labels: the path, then type, flags, flags2 and spot type.
constexpr short kPathLabel = 93;
constexpr short kValueLabels[] = {94, 95, 343, 344};
// "A file named … is already there. Replace it?": OK replaces.
constexpr short kReplaceAlert = 146;
constexpr short kReplaceList = 400, kReplaceEntry = 228;

// High byte first, whatever the machine's own order: -2 is appended as FF, FE. The cast to
// unsigned comes before the shift so that a negative value is not shifted with its sign.
void AppendShort(std::vector<std::uint8_t>& out, std::int16_t value) {
  out.push_back(std::uint8_t(std::uint16_t(value) >> 8));
  out.push_back(std::uint8_t(value));
}

// Fills `out` only after both reads succeed, so a token cut short leaves the caller's values
// untouched.
bool ReadToken(session_channel* channel, SaveAsEpsValues& out) {
  unsigned char path[256];
  if (session_get_pstring2(channel, path) != kReadOk) return false;
  std::int16_t words[4] = {};
  if (session_get_bytes(channel, words, sizeof words, kValueShorts) != kReadOk) return false;
  out.path.assign(reinterpret_cast<char const*>(path + 1), path[0]);
  out.type = words[0];
  out.flags = words[1];
  out.flags2 = words[2];
  out.spotType = words[3];
  return true;
}

// Each value is read whole and then held to -32767..32767, so that a larger one does not wrap.
bool ParseLine(char** text, SaveAsEpsValues& out) {
  unsigned char path[256];
  std::int32_t values[4] = {};
  char const* const keywords[] = {"type", "flags", "flags2", "spot_type"};
  if (!input_qstring(text, path)) return false;
  // The keywords are required in this fixed order, the one the printed form uses, so printed text
  // can be parsed again.
  for (int i = 0; i < 4; ++i)
    if (!kw_long(text, keywords[i], &values[i], -32767, 32767)) return false;
  if (!assure_eol(text)) return false;
  out.path.assign(reinterpret_cast<char const*>(path + 1), path[0]);
  out.type = std::int16_t(values[0]);
  out.flags = std::int16_t(values[1]);
  out.flags2 = std::int16_t(values[2]);
  out.spotType = std::int16_t(values[3]);
  return true;
}

// Lists the token's fields for the script editor without decoding them. Each element is given the
// session offset of its field, so the offset must be taken before the read that moves past that
// field.
bool Describe(session_channel* channel) {
  std::int32_t const at = get_session_offset(channel);
  std::uint8_t length = 0;
  if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
  std::int32_t const stored = std::int32_t(padded_name_size(length));
  add_sl_pascal_string(kPathLabel, at, short(stored));
  // The length byte has been read already and is counted in `stored`, hence one less. No buffer is
  // given, as the bytes are only passed over to reach the next field.
  if (session_get_bytes(channel, nullptr, stored - 1, kValueBytes) != kReadOk) return false;
  for (short label : kValueLabels) {
    add_sl_short(label, get_session_offset(channel), 0, 0);
    if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
  }
  return true;
}

// A file already at the path is replaced only when the user agrees; a run without anybody to ask
// keeps it.
bool MayReplace(std::string const& path, std::string const& name) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;
  // Asked only once a file is known to be there, so an unattended run can still write to a new
  // path.
  if (NoAlerts()) return false;
  TKVStringUTF8 message;
  GetIndexString(message, kReplaceList, kReplaceEntry);
  platform::setParamText(0, message.ToUTF8());
  platform::setParamText(1, name);
  return caution_alrt(kReplaceAlert) == 1;
}

bool PlayBack(SaveAsEpsValues const& v) {
  set_eps_options(v.flags2, v.spotType);
  canvas* doc = canvas::main_buffer;
  if (!doc) return true;
  unsigned char recorded[256];
  // The path came from a token with a one-byte length, so its size fits in the byte and the text
  // in the buffer.
  recorded[0] = static_cast<unsigned char>(v.path.size());
  std::copy(v.path.begin(), v.path.end(), recorded + 1);
  FSSpec spec;
  if (!pathname_to_cfs(recorded, &spec)) return false;
  // Settled before the document is touched, so a refusal needs nothing undone.
  if (!MayReplace(spec.folder + spec.name, spec.name)) return false;
  TKVStringUTF8 const oldFolder = doc->getPathPOSIX(), oldName = doc->getFileName();
  short const oldType = document_save_type(doc);
  std::uint8_t const oldUncompressed = doc->save_uncompressed;
  std::uint8_t const oldSaved = doc->has_been_saved;
  // The writer is handed the document and no path, so the folder, name and type must be set on it
  // before the write. The old ones were copied above for the way back.
  doc->setPathPOSIX(TKVStringUTF8(spec.folder));
  doc->setFileName(TKVStringUTF8(spec.name));
  set_document_save_type(doc, v.type);
  doc->save_uncompressed = (v.flags & 2) ? 1 : 0;
  file_save_settings settings;
  read_filesave_settings(&settings);
  // Keeps the EPS options dialog from opening during this write, as the options came from the
  // token; it is turned on again before the result is looked at, so failure and success both leave
  // it on.
  eps_do_dialog = false;
  short const result =
      write_out_file(doc, short(v.flags & 1), false, settings.keepBackup() != 0, false, false);
  eps_do_dialog = true;
  if (result != 0) {
    // Nothing was written: the document stays what it was.
    doc->setPathPOSIX(oldFolder);
    doc->setFileName(oldName);
    set_document_save_type(doc, oldType);
    doc->save_uncompressed = oldUncompressed;
    doc->has_been_saved = oldSaved;
    return false;
  }
  doc->has_been_saved = 1;
  doc->changed = false;
  doc->UpdateWindowTitle();
  return true;
}

}  // namespace

std::vector<std::uint8_t> save_as_eps_payload(SaveAsEpsValues const& values) {
  std::vector<std::uint8_t> out;
  if (values.path.size() > kLongestPath) return {};
  out.push_back(std::uint8_t(values.path.size()));
  out.insert(out.end(), values.path.begin(), values.path.end());
  // The length byte counts towards the even size. "a.eps" takes 1 + 5 = 6 bytes and needs no
  // padding, 14 bytes with the four words; "ab.eps" takes 7 and gets a zero, 16 in all.
  if ((values.path.size() + 1) & 1) out.push_back(0);
  for (std::int16_t word : {values.type, values.flags, values.flags2, values.spotType})
    AppendShort(out, word);
  return out;
}

bool proc_save_as_eps(short mode, session_channel* channel, token_header* header, char** text, bool) {
  SaveAsEpsValues values;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kSaveAsEpsToken, proc_save_as_eps);
      return true;
    case kHandlerParseText: {
      if (!ParseLine(text, values)) return false;
      std::vector<std::uint8_t> const payload = save_as_eps_payload(values);
      // Even an empty path packs to ten bytes, so an empty payload can only mean a path that was
      // too long; nothing is recorded then.
      if (payload.empty()) return false;
      rec_token_bytes_direct(channel, kSaveAsEpsToken, 0, payload);
      return true;
    }
    case kHandlerPrintText:
      if (!ReadToken(channel, values)) return false;
      script_output(("save_as_eps \"" + values.path + "\" type " + std::to_string(values.type) + " flags " +
                     std::to_string(values.flags) + " flags2 " + std::to_string(values.flags2) +
                     " spot_type " + std::to_string(values.spotType) + "\n")
                        .c_str());
      return true;
    case kHandlerPlayBack:
      if (!ReadToken(channel, values)) return false;
      return PlayBack(values);
    case kHandlerEditorElement:
      return Describe(channel);
    default:
      return skip_token(channel, header) == kReadOk;
  }
}
