/*
 * Forwards palette updates and queries to whichever dispatchers are installed, fetching the hook
 * once per call. Without a hook, updates are dropped and queries answer false or null. Strings
 * first become length-prefixed bytes, the form the hooks take. The exception is
 * palette_when_category_made, which runs the callback itself when no hook is there.
 */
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
namespace {
// Byte 0 holds the length and the text follows: "abc" becomes 3, 'a', 'b', 'c'. Bytes past the
// text are not initialised, so readers must go by the length.
struct Pascal {
  unsigned char bytes[256];
  explicit Pascal(const std::string& text) {
    // One length byte counts to 255 at most, so a 300-byte text keeps its first 255; the limit
    // counts bytes, not characters.
    const size_t n = text.size() < 255 ? text.size() : 255;
    bytes[0] = static_cast<unsigned char>(n);
    for (size_t i = 0; i < n; ++i) bytes[i + 1] = static_cast<unsigned char>(text[i]);
  }
};
}  // namespace

void palette_update_text(short category, const std::string& text, bool flag) {
  // The temporary lasts only until this call returns, so a hook that needs the text later must
  // copy it.
  if (auto f = palette_hooks().update_text_dispatcher) f(category, Pascal(text).bytes, flag);
}
void palette_enable_category(bool enable, short category, bool redraw) {
  if (auto f = palette_hooks().enable_disable_category) f(enable, category, redraw);
}
void palette_set_slider_title(short category, const std::string& text) {
  if (auto f = palette_hooks().set_slider_title) f(category, Pascal(text).bytes);
}
void palette_set_slider_help_tag(short category, const std::string& text) {
  if (auto f = palette_hooks().set_slider_help_tag) f(category, Pascal(text).bytes);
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
// The previous flag comes back so a caller can restore it: pass true, do the work, then pass the
// returned value.
bool palette_swap_stop_update(bool value) {
  auto f = palette_hooks().swap_stop_update;
  return f && f(value);
}
bool palette_category_waits(short category) {
  auto f = palette_hooks().category_waits;
  return f && f(category);
}
void palette_when_category_made(short category, void (*made)(short category)) {
  if (auto f = palette_hooks().when_category_made) f(category, made);
  else if (made) made(category);
}
bool palette_category_kept_short(short category, short& value) {
  auto f = palette_hooks().category_kept_short;
  // Without the hook `value` stays as the caller set it, so the result must be checked before
  // relying on it.
  return f && f(category, value);
}
popup_record* palette_category_popup(short category) {
  auto f = palette_hooks().category_popup;
  return f ? f(category) : nullptr;
}
void palette_enable_wet_controls(bool enable, bool redraw) {
  if (auto f = palette_hooks().enable_disable_wet_controls) f(enable, redraw);
}
void palette_enable_clone_controls(bool enable, bool redraw) {
  if (auto f = palette_hooks().enable_disable_clone_controls) f(enable, redraw);
}

void palette_update_selection_rect_info(Rect r, bool redraw) {
  if (auto f = palette_hooks().update_selection_rect_info) f(r, redraw);
}
void palette_update_floater_rect_info(Rect r, bool redraw) {
  if (auto f = palette_hooks().update_floater_rect_info) f(r, redraw);
}
