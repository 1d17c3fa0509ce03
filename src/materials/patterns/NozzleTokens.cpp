/*
 * Carries a nozzle load through a script in both directions. The recorders write the file name as
 * a counted string under one token, and proc_nozzle_load handles that token in each mode: text to
 * token, token to text, and playback, which hands the name to load_nozzle_playback.
 */
#include "materials/patterns/NozzleTokens.h"

#include <algorithm>
#include <cstring>

#include "materials/patterns/NozzleLoad.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

void Counted(const std::string& name, unsigned char (&out)[256]) {
  // One length byte limits the name to 255 bytes; a 300-byte name is recorded as its first 255.
  out[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
  std::memcpy(out + 1, name.data(), out[0]);
}

std::string Text(const unsigned char* counted) {
  return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}

}  // namespace

void rec_nozzle_load(const std::string& name) {
  unsigned char counted[256];
  Counted(name, counted);
  rec_pascal_string(kTokenLoadNozzle, counted);
}

void rec_nozzle_load_direct(session_channel* channel, const std::string& name) {
  unsigned char counted[256];
  Counted(name, counted);
  rec_pascal_string_direct(channel, kTokenLoadNozzle, counted);
}

bool proc_nozzle_load(short mode, session_channel* channel, token_header* header, char** text, bool) {
  unsigned char name[256] = {};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenLoadNozzle, proc_nozzle_load);
      return true;
    case kHandlerParseText:
      // The line must end after the quoted name; otherwise nothing is written to the channel.
      if (!input_qstring(text, name) || !assure_eol(text)) return false;
      rec_pascal_string_direct(channel, kTokenLoadNozzle, name);
      return true;
    case kHandlerPrintText: {
      if (session_get_pstring(channel, header, name) != kReadOk) return false;
      const std::string line = "load_nozzle \"" + Text(name) + "\"\n";
      script_output(line.c_str());
      return true;
    }
    case kHandlerPlayBack:
      if (session_get_pstring(channel, header, name) != kReadOk) return false;
      return load_nozzle_playback(Text(name));
    case kHandlerEditorElement:
      // Reads the name only to move past it and report whether it was readable.
      return session_get_pstring(channel, header, name) == kReadOk;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

std::span<const script_handler> nozzle_script_handlers() {
  // Static, because the returned span refers to the array after the call ends.
  static const script_handler kHandlers[] = {proc_nozzle_load};
  return kHandlers;
}
