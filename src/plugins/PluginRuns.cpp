/*
 * Runs a registered plug-in from its list position. The filter, export and acquire functions find
 * the instance, fill a message and pass it to invoke_AIplugin_with_PCP, which loads the code,
 * sends the selectors for the instance's kind and unloads it. Export and acquire first ask the
 * shell for a file, and acquire also reads the file's bounding box to size a new document.
 */
#include "plugins/PluginRuns.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/IndexString.h"
#include "kvcore/files/KVResourceFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"

std::string gFileSpec;
std::string gSaveAsSpec;

namespace {

constexpr short kBrushMessages = 27;
constexpr short kExportPromptText = 10;
constexpr short kNoBoundingBoxText = 13;
constexpr short kNoBoundingBoxAlert = 6;

std::string Entry(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

// The `item`-th instance of the list (from 1), or none past its end.
AI_plugin_instance* Nth(PluginList const& list, short item) {
  if (item < 1 || size_t(item) > list.size()) return nullptr;
  return list[size_t(item - 1)];
}

// A zero byte is not white, so skipping blanks stops at the end of a string.
bool IsWhite(char c) { return c >= 1 && c <= 32; }

// Reads the file's lines as the box reader wants them: ended by CR, LF or a zero byte; a line of
// more than 254 characters ends the reading.
class LineReader {
 public:
  explicit LineReader(std::FILE* f) : file_(f) {}
  // A last line without an ending is still returned, and CR LF yields an extra empty line. False
  // means the end or an overlong line, which the caller cannot tell apart.
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      int c = std::fgetc(file_);
      if (c == EOF) return !line.empty();
      if (c == '\r' || c == '\n' || c == 0) return true;
      if (line.size() >= 254) return false;
      line += char(c);
    }
  }

 private:
  std::FILE* file_;
};

// Recomputes every shape's bounds and every top-level group's rectangle of a new document.
void RecomputeBounds(canvas* doc) {
  for (auto* item = doc->first_member(); item && item != static_cast<queue*>(&doc->members);
       item = static_cast<cruiser*>(item->next)) {
    Rect r{};
    compute_item_rect(item, &r);
  }
}

}  // namespace

// A failed load returns before the unload, so each successful load is matched by one unload. With
// the control key down the plug-in gets only the about selector.
int32_t invoke_AIplugin_with_PCP(AI_plugin_instance* p, void* message) {
  int32_t result = load_AIplugin(p, true);
  if (result != kPluginOK) return result;
  auto control = plugin_shell_hooks().control_key_down;
  if (control && control()) {
    result = call_AIplugin(p, kSelAbout, nullptr);
  } else if (p->kind >= kPluginAcquireMenu && p->kind <= kPluginAcquire) {
    // The parameters call comes first, and a nonzero result from it, such as a cancel, keeps the
    // second call from being made.
    result = call_AIplugin(p, kSelFileFormatParameters, message);
    if (result == kPluginOK) result = call_AIplugin(p, kSelGoFileFormat, message);
  } else if (p->kind == kPluginFloaterKind) {
    result = call_AIplugin(p, kSelFloaterMenuHit, message);
  } else {
    result = call_AIplugin(p, kSelFilterParameters, message);
    if (result == kPluginOK) result = call_AIplugin(p, kSelGoFilter, message);
  }
  unload_AIplugin(p);
  return result;
}

int32_t invoke_AIplugin_filter(short item, short menu) {
  int const c = menu - kFirstAIFilterMenu;
  if (c < 0 || c >= kFilterCategories) return kPluginBadParameter;
  AI_plugin_instance* p = Nth(plugin_registry().plugin_AIfilters[size_t(c)], item);
  if (!p) return kPluginBadParameter;
  AIFilterMessage message;
  message.plugin = p->plugin;
  message.filter_word = p->filter_word;
  return invoke_AIplugin_with_PCP(p, &message);
}

// An empty list gives -1, a position outside a filled list 'PARM'. Both the front document's name
// and a main buffer are needed before the user is asked for a file.
int32_t invoke_AIexport(short item, short) {
  PluginList const& list = plugin_registry().plugin_exports;
  if (list.empty()) return -1;
  AI_plugin_instance* p = Nth(list, item);
  if (!p) return kPluginBadParameter;
  PluginShellHooks const& host = plugin_shell_hooks();
  std::string name;
  if (!host.front_document_name || !host.front_document_name(name)) return kPluginCancelled;
  if (!canvas::main_buffer) return kPluginNoDocument;
  gFileSpec = p->file;
  std::string const prompt = Entry(kBrushMessages, kExportPromptText) + instance_name_utf8(*p);
  std::string chosen;
  if (!host.choose_save_file || !host.choose_save_file(prompt, name, p->file_type, chosen))
    return kPluginCancelled;
  p->file = gSaveAsSpec = chosen;
  AIFileFormatMessage message;
  message.plugin = p->plugin;
  message.file = p->file.c_str();
  message.direction = kFileFormatWrite;
  return invoke_AIplugin_with_PCP(p, &message);
}

int32_t invoke_AIacquire(short item, short) {
  PluginList const& list = plugin_registry().plugin_acquires;
  if (list.empty()) return -1;
  AI_plugin_instance* p = Nth(list, item);
  if (!p) return kPluginBadParameter;
  PluginShellHooks const& host = plugin_shell_hooks();
  gFileSpec = p->file;
  uint32_t const eps = platform::fourCharCode("EPSF");
  // The second type is TEXT when the plug-in reads EPSF, otherwise 0.
  std::vector<uint32_t> const types{p->file_type, p->file_type == eps ? platform::fourCharCode("TEXT") : 0u};
  std::string chosen;
  if (!host.choose_open_file || !host.choose_open_file(instance_name_utf8(*p), types, chosen))
    return kPluginCancelled;
  p->file = chosen;
  int32_t box[4] = {};
  // The box is read before the document is made, so a file without a usable one leaves no empty
  // document behind.
  if (getBoundingBox(chosen, box) != 0) {
    std::string text = Entry(kBrushMessages, kNoBoundingBoxText);
    std::string const leaf = chosen.substr(chosen.find_last_of('/') + 1);
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, leaf);
    if (host.stop_alert) host.stop_alert(kNoBoundingBoxAlert, text.c_str(), nullptr);
    return kPluginCancelled;
  }
  // The corners are rounded separately and 20 is added: from 10.5 to 100.25 the width is 100 - 11
  // + 20 = 109.
  int const width = round_fixed(box[2]) - round_fixed(box[0]) + 20;
  int const height = round_fixed(box[3]) - round_fixed(box[1]) + 20;
  canvas* doc = host.new_document ? host.new_document(short(width), short(height)) : nullptr;
  if (!doc) return kPluginCancelled;
  AIFileFormatMessage message;
  message.plugin = p->plugin;
  message.file = p->file.c_str();
  message.direction = kFileFormatRead;
  int32_t const result = invoke_AIplugin_with_PCP(p, &message);
  RecomputeBounds(doc);
  return result;
}

// Rounds 16.16 fixed point to the nearest integer, halves upward: 1.5 gives 2 and -1.5 gives -1.
// The 64-bit sum cannot overflow near the largest value.
int round_fixed(int32_t value) { return int((int64_t(value) + 0x8000) >> 16); }

// Reads a decimal number as 16.16 fixed point. On success `text` moves past it; on failure `text`
// and `value` are unchanged. "-12.5" becomes 12 * 65536 + 32768 = 819200, then negated.
bool getfixed(const char*& text, int32_t& value) {
  const char* s = text;
  if (!(*s == '-' || *s == '.' || (*s >= '0' && *s <= '9'))) return false;
  bool const negative = *s == '-';
  if (negative) ++s;
  int whole = 0, whole_digits = 0;
  while (*s >= '0' && *s <= '9') {
    // Four whole digits at most keep the result within 32 bits; a fifth, even after leading zeros,
    // fails the number.
    if (++whole_digits > 4) return false;
    whole = whole * 10 + (*s++ - '0');
  }
  int64_t fixed = int64_t(whole) << 16;
  if (*s == '.') {
    ++s;
    int fraction = 0, fraction_digits = 0, scale = 1;
    while (*s >= '0' && *s <= '9') {
      // Digits after the fourth are read past but dropped, so 0.12345 counts as 1234 / 10000.
      if (fraction_digits < 4) fraction = fraction * 10 + (*s - '0'), scale *= 10, ++fraction_digits;
      ++s;
    }
    // A lone "." or "-." is no number, while "5." is accepted.
    if (whole_digits == 0 && fraction_digits == 0) return false;
    fixed += (int64_t(fraction) << 16) / scale;
  } else if (whole_digits == 0) {
    return false;
  }
  value = int32_t(negative ? -fixed : fixed);
  text = s;
  return true;
}

// Returns 0 with the box filled, 1 if the file cannot be opened, and 10 if it has no usable box.
// After a 10 some of the box may already be written.
int getBoundingBox(const std::string& file, int32_t box[4]) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!f) return 1;
  LineReader lines(f.get());
  std::string line;
  // An empty file passes this test and ends at 10 below, as no box line is found.
  if (lines.next(line) && line.compare(0, 4, "%!PS") != 0) return 10;
  static constexpr char kKey[] = "%%BoundingBox:";
  bool found = false;
  while (lines.next(line)) {
    if (line.compare(0, 14, kKey) == 0) {
      found = true;
      break;
    }
  }
  if (!found) return 10;
  // Skips the 14 characters of the key. "0 0 612 792" fills the box with 16.16 values, 612 as
  // 40108032; "(atend)" fails at its parenthesis and gives 10, as only the first box line is
  // tried.
  const char* s = line.c_str() + 14;
  for (int i = 0; i < 4; ++i) {
    while (IsWhite(*s)) ++s;
    if (!getfixed(s, box[i])) return 10;
  }
  return 0;
}
