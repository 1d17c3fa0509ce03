/*
 * Registers plug-in brushes and keeps the one matching the current brush definition locked.
 * update_plugin_brushes looks up the numbers in bdef and moves the lock, so it must run after bdef
 * changes; the options, pack and unpack calls then go to the brush remembered in gCurrent. Brush
 * variants store an identifier, from which lookup_plugin_brush and set_brush_type recover the
 * number the brush has in this run.
 */
#include "plugins/PluginBrushes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "brushengine/PluginBrushSuite.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginTrack.h"

namespace {

AI_plugin_instance*& gCurrent() {
  static AI_plugin_instance* value = nullptr;
  return value;
}
AIBrushSuite*& gBrushSuite() {
  static AIBrushSuite* value = nullptr;
  return value;
}

// The length bytes are compared first, so the count given to memcmp fits both strings; a null
// identifier matches nothing.
bool SameIdentifier(const unsigned char* a, const unsigned char* b) {
  return a && b && a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The registered brush of the kind whose number is `number`.
AI_plugin_instance* BrushNumbered(uint32_t kind_bit, int number) {
  // Strokes are numbered from 10 and methods from 100, so the ranges can overlap and the kind bit
  // must match as well as the number.
  for (AI_plugin_instance* p : plugin_registry().plugin_brushes)
    if ((p->options & kind_bit) && p->brush_index == number) return p;
  return nullptr;
}

// One brush is locked at a time, and a plug-in method goes before a plug-in stroke. A method
// number that nobody registered gives none, without trying the stroke.
AI_plugin_instance* WantedBrush() {
  if (bdef.pen_type >= kFirstPluginMethod) return BrushNumbered(kBrushIsMethod, bdef.pen_type);
  if (bdef.stroke_type >= kFirstPluginStroke) return BrushNumbered(kBrushIsStroke, bdef.stroke_type);
  return nullptr;
}

// An overlong length byte is clamped and the remainder cleared, so a stored identifier keeps no
// bytes of an earlier one.
void CopyIdentifier(unsigned char* to, const unsigned char* from) {
  std::memset(to, 0, 32);
  size_t const length = std::min<size_t>(from[0], kPluginIdentifierChars);
  to[0] = uint8_t(length);
  std::memcpy(to + 1, from + 1, length);
}

// The length of a length-prefixed data string as stored in a variant (the field holds 44 bytes,
// the length byte included).
size_t DataLength(const unsigned char* data) { return data[0]; }

}  // namespace

int32_t add_brush(_t_AIPluginOpaque* plugin, void const* data) {
  if (!data) return kPluginOK;
  auto const& d = *static_cast<AddBrushData const*>(data);
  std::u32string name;
  for (char32_t c : d.name) {
    if (c == 0) break;
    name.push_back(c);
  }
  std::u32string const category;
  unsigned char identifier[32] = {};
  CopyIdentifier(identifier, d.identifier);
  add_AIplugin(0, 0, kPluginBrush, &category, &name, identifier, 0, 0, plugin, long(d.options));
  return kPluginOK;
}

int32_t kdwSetBrushEnables(void*, int32_t) {
  if (auto note = plugin_shell_hooks().unimplemented_note) note("SetBrushEnables", kPluginNotImplemented);
  return kPluginOK;
}

void* kdwBrushInit() {
  if (gBrushSuite()) return gBrushSuite();
  auto* suite = new (std::nothrow) AIBrushSuite{};
  if (!suite) return nullptr;
  // Runs before the assignments that follow, so those four slots keep the functions named here.
  // The static is set last, once the table is complete.
  BrushEngine_kdwBrushInit(suite);
  suite->add_brush = add_brush;
  suite->track = track;
  suite->clone_screen_update = clone_screen_update;
  suite->kdwSetBrushEnables = kdwSetBrushEnables;
  gBrushSuite() = suite;
  return gBrushSuite();
}

AI_plugin_instance* plugin_brush_pcp() { return gCurrent(); }

AI_plugin_instance* lookup_plugin_brush(const unsigned char* identifier) {
  for (AI_plugin_instance* p : plugin_registry().plugin_brushes)
    if (SameIdentifier(p->identifier, identifier)) return p;
  return nullptr;
}

void update_plugin_brushes() {
  AI_plugin_instance* const wanted = WantedBrush();
  if (wanted == gCurrent()) return;
  // The old brush is released before the new one is locked, and gCurrent moves last, so
  // plugin_brush_pcp still names the old brush during both calls.
  if (gCurrent()) call_AIplugin(gCurrent(), kSelUnlock, nullptr);
  if (wanted) call_AIplugin(wanted, kSelLock, nullptr);
  gCurrent() = wanted;
}

void forget_plugin_brush() { gCurrent() = nullptr; }

bool set_plugin_brush_by_identifier(const unsigned char* identifier) {
  AI_plugin_instance* p = lookup_plugin_brush(identifier);
  if (!p || !(p->options & kBrushIsMethod)) return false;
  bdef.pen_type = int16_t(p->brush_index);
  update_plugin_brushes();
  return true;
}

bool plugin_brush_is_active() {
  return (bdef.pen_type >= kFirstPluginMethod || bdef.stroke_type >= kFirstPluginStroke) && gCurrent();
}

bool plugin_brush_is_loaded(const unsigned char* identifier) {
  return lookup_plugin_brush(identifier) != nullptr;
}

bool set_brush_type(const unsigned char* identifier, BrushDefinition* definition) {
  AI_plugin_instance* p = lookup_plugin_brush(identifier);
  if (!p || !definition) return false;
  // A number in the plug-in range shows which kind the definition uses; the number itself may come
  // from another run and is replaced by the current one. The stroke is tried before the method,
  // and a definition with built-in numbers is left alone.
  if (definition->stroke_type >= kFirstPluginStroke && (p->options & kBrushIsStroke)) {
    definition->stroke_type = int16_t(p->brush_index);
    return true;
  }
  if (definition->pen_type >= kFirstPluginMethod && (p->options & kBrushIsMethod)) {
    definition->pen_type = int16_t(p->brush_index);
    return true;
  }
  return false;
}

bool plugin_brush_options() {
  if (!gCurrent()) return false;
  call_AIplugin(gCurrent(), kSelBrushOptions, nullptr);
  return true;
}

bool plugin_brush_has_options() { return gCurrent() && (gCurrent()->options & kBrushHasOptions); }

void plugin_brush_variant_load(BrushDefinition* definition) {
  if (!definition || !plugin_brush_is_active() || !(gCurrent()->options & kBrushKeepsVariantData)) return;
  size_t const length = DataLength(definition->private_data);
  // The variant keeps 44 bytes, its length byte among them: a longer length is damage.
  if (length > kBrushDataChars || length + 1 > sizeof definition->private_data) return;
  // The words must stay first in this record, because call_AIplugin_basic fills them through an
  // AIPluginMessage pointer.
  PluginBrushMessage message{};
  std::memcpy(message.data, definition->private_data, length + 1);
  call_AIplugin(gCurrent(), kSelBrushUnpack, &message);
}

void plugin_brush_variant_save(BrushDefinition* definition) {
  if (!definition || !plugin_brush_is_active()) return;
  // Flag and identifier are stored before packing, so after a failed pack call the brush can still
  // be found by identifier and the earlier data string stays.
  definition->pen_control_flags |= kPenPluginBrush;
  CopyIdentifier(definition->identifier, gCurrent()->identifier);
  if (!(gCurrent()->options & kBrushKeepsVariantData)) return;
  PluginBrushMessage message{};
  if (call_AIplugin(gCurrent(), kSelBrushPack, &message) != kPluginOK) return;
  // With a 44-byte field the longest string that fits has 43 characters; 44 would need 45 bytes
  // and leaves the stored data unchanged.
  size_t const length = message.data[0];
  // The variant keeps 44 bytes, its length byte among them.
  if (length > kBrushDataChars || length + 1 > sizeof definition->private_data) return;
  std::memset(definition->private_data, 0, sizeof definition->private_data);
  std::memcpy(definition->private_data, message.data, length + 1);
}
