// Plug-in brushes: registering them through the Brush suite, keeping exactly the plug-in of the
// current brush locked, its options dialog, and the identifier and data string it keeps in brush
// variants (numbers depend on registration order; identifiers do not).
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/PluginRecords.h"

struct BrushDefinition;
struct AIBrushSuite;

// Options of a plug-in brush.
constexpr uint32_t kBrushIsMethod = 1;
constexpr uint32_t kBrushIsStroke = 2;
constexpr uint32_t kBrushHasOptions = 4;
constexpr uint32_t kBrushKeepsVariantData = 8;

constexpr int16_t kFirstPluginMethod = 100;
constexpr int16_t kFirstPluginStroke = 10;
constexpr size_t kBrushDataChars = 44;

// The record handed to add_brush (native byte order).
struct AddBrushData {
  char32_t name[128];            // zero-terminated
  unsigned char identifier[32];  // length-prefixed, at most 31 characters
  unsigned char unused[8];
  uint32_t options;
};
static_assert(sizeof(AddBrushData) == 556);
static_assert(offsetof(AddBrushData, identifier) == 512 && offsetof(AddBrushData, options) == 552);

// The message of "Plugin Brush Pack" and "Plugin Brush Unpack": the three words, then a
// length-prefixed string of at most 44 characters, with the room the 64-byte block of 32-bit
// words leaves after them.
struct PluginBrushMessage {
  AIPluginMessage words;
  unsigned char data[64 - 12];
};

// Suite slot 0: a kind-7 registration with the data's name, identifier and options; always 0.
int32_t add_brush(_t_AIPluginOpaque* plugin, void const* data);
// Suite slot 32: not implemented here; the notice, then 0.
int32_t kdwSetBrushEnables(void* brush, int32_t enables);
// "KDW Go Plugin Brush": built once and kept; null when memory runs out.
void* kdwBrushInit();

// The plug-in brush that is current and locked, or none.
AI_plugin_instance* plugin_brush_pcp();
AI_plugin_instance* lookup_plugin_brush(const unsigned char* identifier);
void update_plugin_brushes();
bool set_plugin_brush_by_identifier(const unsigned char* identifier);
bool plugin_brush_is_active();
bool plugin_brush_is_loaded(const unsigned char* identifier);
bool set_brush_type(const unsigned char* identifier, BrushDefinition* definition);
bool plugin_brush_options();
bool plugin_brush_has_options();
void plugin_brush_variant_load(BrushDefinition* definition);
void plugin_brush_variant_save(BrushDefinition* definition);
// Forgets the current brush without unlocking it (a fresh host).
void forget_plugin_brush();
