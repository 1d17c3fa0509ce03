#include "picture/hooks/PictureHooks.h"
#include "base/hooks/HooksRegistry.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/DisplayChanges.h"

JOT_HOOKS_RECORD(PictureHooks, picture_hooks)

void host_set_cursor(int id) {
  if (auto f = picture_hooks().set_cursor) f(id);
}
void host_stop_alert(short id) {
  if (auto f = picture_hooks().stop_alert) f(id);
}
void host_note_alert(short id) {
  if (auto f = picture_hooks().note_alert) f(id);
}
void host_sys_beep() {
  if (auto f = picture_hooks().sys_beep) f();
}
void host_update_void(short category) {
  if (auto f = picture_hooks().update_void_dispatcher) f(category, false);
}
void host_menu_update() {
  if (auto f = picture_hooks().menu_update) f();
}
void host_flo_reset(bool full) {
  if (auto f = picture_hooks().flo_reset) f(full);
}
void host_floater_inval(cruiser* item) {
  note_display_change(nullptr, nullptr);  // the item's document is not known here
  if (auto f = picture_hooks().do_floater_inval) f(item);
}
void host_inval_floating_selection(canvas* doc, cruiser* item) {
  note_display_change(doc, nullptr);
  // Redrawing an item is redrawing what lies behind it: lens layers from the item up take in the
  // change (a moved lens renders its new place), the window the rest. No area: the item's bounds.
  if (auto inval = canvas_hooks().inval_back; inval && doc) inval(doc, nullptr, item, true, true);
  if (auto f = picture_hooks().inval_floating_selection) f(doc, item);
}
void host_mask_list_reset() {
  if (auto f = picture_hooks().mask_list_reset) f();
}
void host_redraw_media_layer(picture* p, Rect const* r) {
  if (auto f = picture_hooks().redraw_media_layer; f && p) f(p, r);
}
void host_progress_start(char const* title) {
  if (auto f = picture_hooks().progress_start) f(title);
}
bool host_progress_fraction(float fraction) {
  auto f = picture_hooks().progress_fraction;
  return f && f(fraction);
}
void host_progress_done() {
  if (auto f = picture_hooks().progress_done) f();
}

void host_progress_report(float fraction) {
  if (auto f = picture_hooks().progress_report) f(fraction);
}

bool host_test_abort() {
  auto f = picture_hooks().test_abort;
  return f && f();
}
