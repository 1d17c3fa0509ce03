/*
 * Turns one filter run into a token body and back. Recording and compiling both build the body
 * with plugin_filter_body and send it through WriteToken, while printing and playback both read it
 * with ReadToken, which leaves the decoding to ParseBody. Describe walks the same bytes straight
 * from the session, without building a FilterRun. A change to the layout therefore has to be made
 * in plugin_filter_body, ParseBody and Describe together. proc_plugin picks the path by mode, and
 * its register mode is what ties the keyword and the token number to it.
 */
#include "plugins/PluginFilterToken.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/menus/Menu.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginRegistry.h"
#include "raster/MemoryHelpers.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr char kKeyword[] = "plugin_filter";
// The largest data block, in bytes, that compiling and parsing accept; it also bounds the long
// size row of the script list.
constexpr std::int32_t kLongestBlock = 16000000;
constexpr std::uint16_t kLongSize = 0xFFFF;  // the size field's marker for a 32-bit length
constexpr short kAlertNoMemory = 11;
constexpr short kAlertNoSuchFilter = 132;
constexpr short kRequirements = 514;
// The labels of the rows the script list shows for the names and the size.
constexpr short kMenuNameLabel = 447, kItemNameLabel = 448, kSizeLabel = 449;

// With no alert hook set nothing is shown, and callers still answer false, so a failure never
// depends on the alert.
void StopAlert(short id, const char* first = nullptr, const char* second = nullptr) {
  if (auto alert = plugin_shell_hooks().stop_alert) alert(id, first, second);
}

// Writes a length byte, the characters and zeros up to the padded size; a name beyond 255
// characters is cut to what the length byte can hold. A name of 4 characters takes 5 bytes with
// its length byte, and one zero brings it to 6.
void AppendName(std::vector<std::uint8_t>& out, const std::string& name) {
  std::size_t const n = std::min<std::size_t>(name.size(), 255);
  out.push_back(std::uint8_t(n));
  out.insert(out.end(), name.begin(), name.begin() + long(n));
  out.resize(out.size() + padded_name_size(n) - (n + 1));
}

// The length in the header counts the header itself as well as the body; ReadToken and Describe
// subtract kTokenHeaderSize again to find the body's size.
void WriteToken(session_channel* channel, const std::vector<std::uint8_t>& body) {
  token_header const h{std::uint16_t(kTokenPluginFilter), 0, std::uint32_t(kTokenHeaderSize + body.size())};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  put_body_bytes(channel, body);
}

// A token's fields, as read back.
struct FilterRun {
  std::string menu;
  std::string item;
  std::vector<std::uint8_t> data;
};

// The body of a token; false when its fields run past its length.
bool ParseBody(const std::vector<std::uint8_t>& b, FilterRun& run) {
  if (b.size() < 2) return false;
  std::size_t at = 2;
  std::size_t n = std::size_t(b[0]) << 8 | b[1];
  if (n == kLongSize) {
    if (b.size() < 6) return false;
    // The four bytes after the marker hold the length, highest byte first: 00 01 00 00 is 65536.
    // The names then start at byte 6 instead of 2.
    n = std::size_t(b[2]) << 24 | std::size_t(b[3]) << 16 | std::size_t(b[4]) << 8 | b[5];
    at = 6;
  }
  std::string names[2];
  // take_padded_names moves `at` past both names, so the room left for data can only be judged
  // after it. The min keeps the unsigned subtraction from wrapping should `at` lie past the end.
  if (n > std::size_t(kLongestBlock) || !take_padded_names(b, at, names) ||
      n > b.size() - std::min(at, b.size()))
    return false;
  run.menu = std::move(names[0]);
  run.item = std::move(names[1]);
  // Takes exactly n bytes, so the pad byte behind an odd block does not become part of the data.
  run.data.assign(b.begin() + long(at), b.begin() + long(at + n));
  return true;
}

bool ReadToken(session_channel* channel, const token_header* header, FilterRun& run) {
  // A length below the header's own size would wrap in the subtraction below, so it is refused
  // first.
  if (!header || header->length < kTokenHeaderSize || header->length >= kTokenLengthLimit) return false;
  std::vector<std::uint8_t> body;
  const int result = session_get_body(channel, header->length - kTokenHeaderSize, body);
  if (result == kBodyNoMemory) StopAlert(kAlertNoMemory);
  return result == kReadOk && ParseBody(body, run);
}

bool ReadQuoted(char** text, std::string& out) {
  unsigned char p[256] = {};
  if (!input_qstring(text, p)) return false;
  out.assign(reinterpret_cast<const char*>(p + 1), p[0]);
  return true;
}

bool Compile(session_channel* channel, char** text) {
  FilterRun run;
  std::int32_t size = 0;
  // The text order is menu, item, size, end of line, then the hex data; Print writes the same
  // order so that its output compiles again.
  if (!ReadQuoted(text, run.menu) || !ReadQuoted(text, run.item) ||
      !kw_long_within(text, "size", &size, 0, kLongestBlock) || !assure_eol(text))
    return false;
  try {
    // The whole size is reserved before the hex data is read, so a shortage ends the compile with
    // an alert while nothing has been written to the channel.
    run.data.reserve(std::size_t(size));
  } catch (const std::bad_alloc&) {
    StopAlert(kAlertNoMemory);
    return false;
  }
  if (!input_hex_data(std::size_t(size), run.data, true)) return false;
  WriteToken(channel, plugin_filter_body(run.menu, run.item, reinterpret_cast<const char*>(run.data.data()),
                                         run.data.size()));
  return true;
}

// The script list's rows: the size (short, or long behind its marker), the two names; the data
// has no row.
bool Describe(session_channel* channel, const token_header* header) {
  if (!header || header->length < kTokenHeaderSize) return false;
  // The offset just behind the token's body, taken while the session still stands at the body's
  // start.
  std::int32_t const end = get_session_offset(channel) + std::int32_t(header->length - kTokenHeaderSize);
  std::int32_t at = get_session_offset(channel);
  std::uint16_t size = 0;
  if (session_get_bytes(channel, &size, 2, kValueShorts) != kReadOk) return false;
  if (size == kLongSize) {
    // The marker has been read by now, so this offset is that of the 32-bit length itself, not of
    // the marker.
    add_sl_long(kSizeLabel, get_session_offset(channel), 0, kLongestBlock);
    if (session_get_bytes(channel, nullptr, 4, kValueLongs) != kReadOk) return false;
  } else {
    add_sl_short(kSizeLabel, at, 0, 32767);
  }
  for (short label : {kMenuNameLabel, kItemNameLabel}) {
    at = get_session_offset(channel);
    std::uint8_t length = 0;
    if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
    // The stored size includes the length byte already read, hence the skip of stored - 1 below.
    std::int32_t const stored = std::int32_t(padded_name_size(length));
    if (at + stored > end) return false;
    add_sl_pascal_string(label, at, short(stored));
    if (session_get_bytes(channel, nullptr, stored - 1, kValueBytes) != kReadOk) return false;
  }
  // Skips the data and its pad byte, leaving the session at the end of the token.
  return session_get_bytes(channel, nullptr, end - get_session_offset(channel), kValueBytes) == kReadOk;
}

void Print(const FilterRun& run) {
  char line[640];
  std::snprintf(line, sizeof line, "%s \"%s\" \"%s\" size %ld\n", kKeyword, run.menu.c_str(),
                run.item.c_str(), long(run.data.size()));
  script_output(line);
  output_hex_data(run.data);
}

// Runs the first filter menu titled as recorded, at its first item of the recorded text.
bool PlayBack(FilterRun& run) {
  PluginRegistry& r = plugin_registry();
  // Stops at the highest menu id in use and at the end of the filter_menus array, whichever comes
  // first.
  for (int j = 0; kFirstPSFilterMenu + j <= r.max_filter_menu_id && j < kFilterCategories; ++j) {
    platform::Menu* menu = r.filter_menus[std::size_t(j)];
    if (!menu || menu->title() != run.menu) continue;
    for (short i = 1; i <= menu->itemCount(); ++i) {
      platform::MenuItem const* item = menu->item(i);
      if (!item || item->text != run.item) continue;
      // No recorded parameters: the run is told so by the marker instead of a block.
      char** parameters = reinterpret_cast<char**>(-1);
      if (!run.data.empty()) {
        parameters = FullNewHandle(long(run.data.size()));
        if (!parameters) {
          StopAlert(kAlertNoMemory);
          return false;
        }
        std::memcpy(*parameters, run.data.data(), run.data.size());
      }
      invoke_plugin(2, i, short(kFirstPSFilterMenu + j), parameters);
      // Only a handle allocated above is disposed of; the -1 marker is no handle and must not get
      // here.
      if (!run.data.empty()) FullDisposeHandle(parameters);  // the run reads it while it lasts
      return true;
    }
    break;  // only the first menu of that title is searched
  }
  StopAlert(kAlertNoSuchFilter, run.item.c_str(), run.menu.c_str());
  return false;
}

}  // namespace

std::vector<std::uint8_t> plugin_filter_body(const std::string& menu, const std::string& item,
                                             const char* data, std::size_t n) {
  if (!data) n = 0;
  std::vector<std::uint8_t> body;
  // The short form ends at 0x7FFF, well below the marker, so a short size is never taken for it.
  // 300 bytes give 01 2C; 40000 bytes give FF FF 00 00 9C 40.
  if (n < 0x8000) {
    body = {std::uint8_t(n >> 8), std::uint8_t(n)};
  } else {
    body = {0xFF, 0xFF, std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
  }
  AppendName(body, menu);
  AppendName(body, item);
  if (n > 0) body.insert(body.end(), data, data + n);
  if (n & 1) body.push_back(0);
  return body;
}

// A null name is recorded as an empty one, and a null block or a count of 0 or less as no data,
// which playback passes on as the -1 marker.
void rec_plugin(const unsigned char* menu, const unsigned char* item, const char* data, long n) {
  auto name = [](const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
  };
  WriteToken(nullptr, plugin_filter_body(name(menu), name(item), data, n > 0 ? std::size_t(n) : 0));
}

bool proc_plugin(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(kKeyword, proc_plugin);
      register_token(kTokenPluginFilter, proc_plugin, kRequirements);
      return true;
    case kHandlerParseText:
      return Compile(channel, text);
    case kHandlerEditorElement:
      return Describe(channel, header);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      FilterRun run;
      if (!ReadToken(channel, header, run)) return false;
      if (mode == kHandlerPrintText) {
        Print(run);
        return true;
      }
      return PlayBack(run);
    }
    // A mode without a case here counts as handled.
    default:
      return true;
  }
}
