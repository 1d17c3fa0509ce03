// What the host and a plug-in share: the entry function, the three words that begin every message,
// the basic suite through which suites are acquired, and the host's own records of plug-in code
// (modules) and of what plug-ins registered (instances). Records a plug-in sees use pointer-sized
// words, so that addresses fit on 64-bit machines; each carries a check of its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct _t_AIPluginOpaque;

// A plug-in's one entry: a zero-terminated selector and a message block; 0 or a result code.
using AIPluginEntry = int32_t (*)(const char* selector, void* message);

struct AIBasicSuite {
  int32_t (*AcquireSuite)(const char* name, int32_t version, void** suite);
  int32_t (*ReleaseSuite)(void* suite);
};
static_assert(sizeof(AIBasicSuite) == 2 * sizeof(void*));

// The first three words of every message: the instance's plug-in reference, the module's globals
// word (handed back by the plug-in and kept between calls), and the basic suite.
struct AIPluginMessage {
  _t_AIPluginOpaque* plugin = nullptr;
  uintptr_t globals = 0;
  AIBasicSuite* basic = nullptr;
};
static_assert(sizeof(AIPluginMessage) == 3 * sizeof(void*));

// What a module's code is: linked into the program, or held in a code file.
constexpr uint16_t kModuleBuiltIn = 6;

struct AI_code_module {
  uint16_t module_kind = kModuleBuiltIn;
  std::string file_path;  // empty for a built-in
  std::string display_name;
  void* resource_file = nullptr;  // current while the module's code runs
  uintptr_t globals = 0;
  int32_t lock_count = 0;
  uint32_t layer_count = 0;  // plug-in layers that keep the module loaded
  AIPluginEntry entry = nullptr;
};

// What was registered (the kind word of an instance).
enum PluginKind : uint16_t {
  kPluginAcquireMenu = 2,
  kPluginExportMenu = 3,
  kPluginAcquire = 4,
  kPluginExport = 5,
  kPluginFloaterKind = 6,
  kPluginBrush = 7,
  kPluginOutputPreview = 8,
};

constexpr size_t kPluginNameChars = 127;       // wide characters, before the terminating zero
constexpr size_t kPluginIdentifierChars = 31;  // after the length byte

struct AI_plugin_instance {
  uint8_t foreign_host = 0;  // never set by this host
  uint16_t has_menu_item = 0;
  _t_AIPluginOpaque* plugin = nullptr;
  uint16_t sub_kind = 0;
  uint16_t kind = 0;
  uint32_t file_type = 0;
  std::string file;  // the file last chosen for an acquire or export
  uint32_t filter_word = 0;
  char32_t name[kPluginNameChars + 1] = {};
  unsigned char identifier[kPluginIdentifierChars + 1] = {};  // length-prefixed
  uint32_t options = 0;
  uint16_t brush_index = 0;
  AI_code_module* module = nullptr;
  void* icon = nullptr;  // the layer icon given with a plug-in layer kind; null: the default
};

// The instance's name as UTF-8.
std::string instance_name_utf8(AI_plugin_instance const& instance);
