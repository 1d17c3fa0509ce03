#include "picture/hooks/PaletteHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(PaletteHooks, palette_hooks)

void palette_update_void(short category, bool flag) {
  if (auto f = palette_hooks().update_void_dispatcher) f(category, flag);
}
void palette_update_bool(short category, bool value, bool flag) {
  if (auto f = palette_hooks().update_bool_dispatcher) f(category, value, flag);
}
void palette_update_short(short category, short value, bool flag) {
  if (auto f = palette_hooks().update_short_dispatcher) f(category, value, flag);
}
void palette_update_fixed(short category, long value, bool flag) {
  if (auto f = palette_hooks().update_fixed_dispatcher) f(category, value, flag);
}
void palette_update_text(short category, const std::string& text, bool flag) {
  auto f = palette_hooks().update_text_dispatcher;
  if (!f) return;
  unsigned char pascal[256];
  const size_t n = text.size() < 255 ? text.size() : 255;
  pascal[0] = static_cast<unsigned char>(n);
  for (size_t i = 0; i < n; ++i) pascal[i + 1] = static_cast<unsigned char>(text[i]);
  f(category, pascal, flag);
}
void palette_recheck_popup(popup_record* popup, bool flag) {
  if (auto f = palette_hooks().recheck_popup) f(popup, flag);
}
bool palette_exists(short index) {
  auto f = palette_hooks().palette_exists;
  return f && f(index);
}
void palette_change_state(short index, short state, bool animate) {
  if (auto f = palette_hooks().change_palette_state) f(index, state, animate);
}
