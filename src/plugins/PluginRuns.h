// Running a plug-in from its menu item: the parameters selector, then the one that does the work;
// AI filters with a filter message, file formats with the file dialogs (an acquire sizes its new
// document from the file's bounding box), plug-in layer kinds with "Plugin Floater Menu Hit".
// With the Control key held every one of them is only asked about itself.
#pragma once

#include <cstdint>
#include <string>

#include "plugins/PluginRecords.h"

// The filter message: the three words, then the plug-in reference and the filter word.
struct AIFilterMessage {
  AIPluginMessage d;
  _t_AIPluginOpaque* plugin = nullptr;
  uintptr_t filter_word = 0;
};
static_assert(sizeof(AIFilterMessage) == 5 * sizeof(void*));

// The file-format message: the three words, the plug-in reference, the file and the direction.
struct AIFileFormatMessage {
  AIPluginMessage d;
  _t_AIPluginOpaque* plugin = nullptr;
  const char* file = nullptr;  // a zero-terminated path
  uintptr_t direction = 0;     // 1 acquire (read), 2 export (write)
};
static_assert(sizeof(AIFileFormatMessage) == 6 * sizeof(void*));

constexpr uintptr_t kFileFormatRead = 1;
constexpr uintptr_t kFileFormatWrite = 2;

// The files of the last file-format run.
extern std::string gFileSpec;
extern std::string gSaveAsSpec;

int32_t invoke_AIplugin_with_PCP(AI_plugin_instance* instance, void* message);
// The item-th filter (counting every one, from 1) of the category whose menu is `menu`.
int32_t invoke_AIplugin_filter(short item, short menu);
int32_t invoke_AIexport(short item, short menu);
int32_t invoke_AIacquire(short item, short menu);

// The bounding box of an EPS file as four 16.16 numbers in the file's order (left, bottom, right,
// top): 0; 1 when the file cannot be read; 10 when it has no readable box.
int getBoundingBox(const std::string& file, int32_t box[4]);
// A number of the box: an optional '-', at most 4 integer digits, a '.' and fraction digits of
// which the first 4 count. Moves `text` past it; false when there is none.
bool getfixed(const char*& text, int32_t& value);
// A 16.16 number rounded to a whole one, halves upwards.
int round_fixed(int32_t value);
