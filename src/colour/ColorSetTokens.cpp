/*
 * Carries the colour-set commands between script text, the token stream and the colour set itself.
 * Each proc_ handler does one job per call, chosen by mode: register itself, parse text into a
 * token, print a token as text, or play it. Playing runs the same commands that the program calls
 * directly, and these record a token once the change has succeeded. The put_ helpers write tokens
 * and the read_ helpers check a token's length before taking its payload, so the two sides must
 * agree on the layout. Alerts, folders and brush values come through color_set_hooks().
 */
#include "colour/ColorSetTokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "raster/BrushState.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kAlertLocked = 287;
constexpr std::size_t kNameCapacity = 256;

bool playing_back() { return playback_globals().global_pbs != nullptr; }

// The rec_ functions pass a null channel, the parsers the one they were given. The length in a
// header counts the header itself, so a token without payload has length kTokenHeaderSize.
void put_bare(session_channel* channel, std::uint16_t token) {
  const token_header header{token, 0, kTokenHeaderSize};
  token_put_to(channel, &header, sizeof header, kValueHeader);
}

void put_index(session_channel* channel, short index) {
  const token_header header{kTokenColorSetSquareStore, 0, kTokenHeaderSize + 2};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t value = index;
  token_put_to(channel, &value, 2, kValueShorts);
}

// A length-prefixed name padded to an even size.
void put_name(session_channel* channel, const std::string& name) {
  // The length must fit in one byte, so a name is cut at 255 bytes. "abcd" takes 5 bytes and a
  // zero is added to make 6; "abc" takes 4 and needs none.
  std::vector<std::uint8_t> bytes(1 + std::min<std::size_t>(name.size(), 255));
  bytes[0] = std::uint8_t(bytes.size() - 1);
  std::memcpy(bytes.data() + 1, name.data(), bytes.size() - 1);
  if (bytes.size() % 2) bytes.push_back(0);
  const token_header header{kTokenOpenColorSet, 0, std::uint32_t(kTokenHeaderSize + bytes.size())};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, bytes.data(), std::int32_t(bytes.size()), kValueBytes);
}

bool read_name(session_channel* channel, const token_header* header, std::string& name) {
  // The limits mirror put_name: an empty name takes 2 bytes with its padding, and 255 characters
  // take 256 with their length byte.
  if (!header || header->length < kTokenHeaderSize + 2 || header->length > kTokenHeaderSize + 256)
    return false;
  std::vector<std::uint8_t> bytes(header->length - kTokenHeaderSize);
  if (session_get_bytes(channel, bytes.data(), std::int32_t(bytes.size()), kValueBytes) != kReadOk)
    return false;
  // The length byte comes from the stream and must not reach past the bytes read: a length of 4 in
  // a 4-byte payload is refused, since the length byte takes one of them.
  if (std::size_t(bytes[0]) + 1 > bytes.size()) return false;
  name.assign(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]);
  return true;
}

bool read_index(session_channel* channel, const token_header* header, short& index) {
  std::int16_t value = 0;
  if (!header || header->length != kTokenHeaderSize + 2 || session_get_short(channel, &value) != kReadOk)
    return false;
  index = value;
  return true;
}

void alert(short id) {
  // An unset hook leaves the alert out; the caller still returns its failure.
  if (auto f = color_set_hooks().stop_alert) f(id, nullptr, nullptr, nullptr, nullptr);
}

void brush_variability(float* h, float* s, float* v) {
  *h = *s = *v = 0;
  if (auto f = color_set_hooks().brush_variability) f(h, s, v);
}

// Without a brush state the foreground colour stands in. The top byte is dropped, as entries are
// compared and stored by their 24-bit colour.
uint32_t brush_colour() { return (pBSR ? pBSR->cur_color : fore_rgb_color) & 0xFFFFFF; }

// Reads a whole file; false when it cannot be opened.
bool slurp(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

}  // namespace

void rec_new_color_set() { put_bare(nullptr, kTokenNewColorSet); }
void rec_add_color_to_color_set() { put_bare(nullptr, kTokenAddColor); }
void rec_color_set_square_store(short index) { put_index(nullptr, index); }
void rec_color_set_change() {
  auto f = color_set_hooks().default_set_name;
  put_name(nullptr, f ? f() : std::string());
}

bool is_plain_leaf_name(const std::string& name) {
  // The name is appended to the colours folder, so a slash or a dot name would lead elsewhere, and
  // an embedded NUL would cut the path short wherever it is passed on as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool add_color_to_color_set() {
  // Recording comes after success, so a refused colour leaves no token in the script.
  if (!add_color_to_color_set(brush_colour())) return false;
  rec_add_color_to_color_set();
  return true;
}

bool add_color_to_color_set(uint32_t colour) {
  if (!has_color_set()) return false;
  // The lock is tested before the duplicate search, so a locked set shows the alert even for a
  // colour it already holds.
  if (color_set_state().color_set_locked && !playing_back()) {
    alert(kAlertLocked);
    return false;
  }
  if (search_cset_by_color(colour, nullptr)) {
    if (auto f = color_set_hooks().beep) f();
    return false;
  }
  float h, s, v;
  brush_variability(&h, &s, &v);
  if (!add_color_to_set("", colour, kNoAltColor, true, false, h, s, v)) {
    alert(11);
    return false;
  }
  // The new entry must already be in the set here, because the layout rule works from the count
  // that includes it.
  apply_layout_rule(color_count());
  color_set_state().color_set_changes = true;
  return true;
}

// Overwrites the entry in place, keeping its name and alternate colour. The lock is not tested
// here; store_swatch does that before it calls.
bool add_color_to_color_set_index(short index) {
  if (index < 0 || index >= color_count()) return false;
  set_color* entry = const_cast<set_color*>(color_at(index));
  float h, s, v;
  brush_variability(&h, &s, &v);
  entry->color = brush_colour();
  // Variability goes from a fraction to 16.16 fixed point, the half rounding to nearest: 0.25
  // gives 16384.5, cut to 16384.
  entry->hue_variability = int32_t(h * 65536.0f + 0.5f);
  entry->sat_variability = int32_t(s * 65536.0f + 0.5f);
  entry->value_variability = int32_t(v * 65536.0f + 0.5f);
  color_set_state().color_set_changes = true;
  rec_color_set_square_store(index);
  return true;
}

bool proc_new_color_set(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenNewColorSet), proc_new_color_set);
      return true;
    case kHandlerParseText:
      // The rest of the line is checked before the token is put, so a malformed line emits
      // nothing.
      if (!assure_eol(text)) return false;
      put_bare(channel, kTokenNewColorSet);
      return true;
    case kHandlerPrintText:
      script_output("new_color_set\n");
      return true;
    case kHandlerPlayBack:
      // make_new_color_set records nothing for this handler, so the token is recorded here once
      // the set exists.
      if (!make_new_color_set()) return false;
      rec_new_color_set();
      return true;
    default:
      return true;
  }
}

bool proc_add_color(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenAddColor), proc_add_color);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      put_bare(channel, kTokenAddColor);
      return true;
    case kHandlerPrintText:
      script_output("add_color\n");
      return true;
    case kHandlerPlayBack:
      add_color_to_color_set();  // a colour already in the set is no failure of the script
      return true;
    default:
      return true;
  }
}

bool proc_open_color_set(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenOpenColorSet), proc_open_color_set);
      return true;
    case kHandlerParseText: {
      char name[kNameCapacity] = {};
      if (!getqstring(text, name, sizeof name) || !assure_eol(text)) return false;
      put_name(channel, name);
      return true;
    }
    case kHandlerPrintText:
    // Both modes read the payload, which also checks it; the editor mode then prints nothing.
    case kHandlerEditorElement: {
      std::string name;
      if (!read_name(channel, header, name)) return false;
      if (mode == kHandlerPrintText) script_output(("open_color_set \"" + name + "\"\n").c_str());
      return true;
    }
    case kHandlerPlayBack: {
      std::string name;
      if (!read_name(channel, header, name) || !is_plain_leaf_name(name)) return false;
      auto folder = color_set_hooks().colours_folder;
      // An empty folder means there is none. Going on would leave the bare name as a path relative
      // to the working directory.
      if (!folder || folder().empty()) return false;
      const std::string path = folder() + name;
      if (auto read = color_set_hooks().read_color_set) {
        if (!read(path)) return false;
      } else {
        // Without the program's reader (tools, tests) the file is read as it is.
        std::string contents;
        // read_color_set_text reports failure by a non-zero result, hence the test without a
        // negation.
        if (!slurp(path, contents) || read_color_set_text(contents)) return false;
      }
      rec_color_set_change();
      return true;
    }
    default:
      return true;
  }
}

bool proc_color_set_square_store(short mode, session_channel* channel, token_header* header, char** text,
                                 bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenColorSetSquareStore), proc_color_set_square_store);
      return true;
    case kHandlerParseText: {
      short index = 0;
      // The text form accepts 0 to 255 whatever the size of the set; the real bound is tested when
      // the token is played.
      if (!kw_short(text, "index", &index, 0, 255) || !assure_eol(text)) return false;
      put_index(channel, index);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerEditorElement: {
      short index = 0;
      if (!read_index(channel, header, index)) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "color_set_square_store index %d\n", index);
        script_output(line);
      }
      return true;
    }
    case kHandlerPlayBack: {
      short index = 0;
      // The command records token 133 itself, so the handler must not record it again.
      return read_index(channel, header, index) && add_color_to_color_set_index(index);
    }
    default:
      return true;
  }
}

std::span<const script_handler> color_set_script_handlers() {
  // Static storage keeps the array alive behind the returned span.
  static constexpr script_handler handlers[] = {proc_new_color_set, proc_add_color, proc_open_color_set,
                                                proc_color_set_square_store};
  return handlers;
}
