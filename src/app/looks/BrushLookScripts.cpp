/*
 * Adapts scripting's brush look functions to the hooks that the look commands call. Names travel
 * as std::string on the command side and as length-prefixed Pascal strings on the scripting side,
 * so each call converts the name, lets scripting change it in place and converts it back on
 * success.
 */
#include "app/looks/BrushLookScripts.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "materials_selectors/BrushLooks.h"
#include "scripting/BrushLookRecording.h"
#include "scripting/sessions/Sessions.h"

namespace app {
namespace {

// Byte 0 holds the length and the text follows, so 255 bytes of text fill the 256-byte array
// exactly. Longer names are cut: 300 bytes keep the first 255.
struct PascalName {
  explicit PascalName(const std::string& text) {
    bytes[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(bytes + 1, text.data(), bytes[0]);
  }
  std::string text() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
  unsigned char bytes[256] = {};
};

bool record_look(std::string& name, short& id) {
  PascalName pascal(name);
  if (!record_brush_look(pascal.bytes, &id)) return false;
  // Reached only on success, so a failed recording leaves the caller's name as it was.
  name = pascal.text();
  return true;
}

// `replace` is the quiet import of Edit Look: the look keeps its name and the old one goes.
bool import_look(std::string& name, const std::string& path, bool replace) {
  PascalName pascal(name);
  if (!import_brush_look(pascal.bytes, path.c_str(), replace)) return false;
  name = pascal.text();
  return true;
}

bool look_to_text(short session, short mode, std::FILE* file, bool) {
  // Any purpose but a brush look is refused before anything is written. The file stays open for
  // the caller to close.
  if (mode != kPurposeBrushLook) return false;
  brush_look_to_text_file(session, file);
  return true;
}

}  // namespace

void install_brush_look_scripts() {
  BrushLookScriptHooks& hooks = brush_look_script_hooks();
  hooks.record_brush_look = record_look;
  hooks.import_brush_look = import_look;
  hooks.session_to_text_file = look_to_text;
}

}  // namespace app
