/*
 * Gives tool dialogs their pointer, key, slider and button handling, reaching the document window
 * through the hooks in builtin_plugin_hooks(). A hook that isn't set is skipped, so a drag still
 * yields points and a radius without any drawing. next_drag_point supplies points one at a time,
 * and drag_circle takes such a supply as its `mouse` function.
 */
#include "builtins/frame/WindowTools.h"

#include <cmath>

#include "builtins/frame/BuiltinHooks.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/ModalSuites.h"
#include "plugins/PictureSuite.h"

namespace builtin {

void set_tool_cursor(int id) {
  BuiltinPluginHooks const& h = builtin_plugin_hooks();
  // A negative id skips the has_cursor question, and without that hook any id is passed on.
  if (h.show_cursor && (id < 0 || !h.has_cursor || h.has_cursor(id))) h.show_cursor(id);
}

bool next_drag_point(platform::DialogHost* host, void* window, bool& released, Point& at) {
  if (released || !host) return false;
  platform::Event const next = host->backend().waitNextEvent(platform::kMouseEvents, 1);
  if (next.type == platform::EventType::Null) return false;
  Point p{short(next.where.y), short(next.where.x)};
  // The hook's answer is ignored, so a drag goes on when the pointer leaves the content.
  if (auto f = builtin_plugin_hooks().document_window_point) f(window, p);
  at = p;
  // The release point counts too; then the drag is over.
  released = next.type == platform::EventType::MouseUp;
  return true;
}

float drag_circle(std::function<bool(Point&)> const& mouse, void* window, Point centre,
                  Point (*to_layer)(Point), Point (*to_window)(Point), Point& last) {
  auto const& xor_circle = builtin_plugin_hooks().xor_circle;
  Point const shown_at = to_window(centre);
  float distance = 0;
  bool shown = false;
  Point at{};
  while (mouse && mouse(at)) {
    Point const f = to_layer(at);
    float const ex = float(f.h - centre.h), ey = float(f.v - centre.v);
    // Erases with the radius of the last drawing, so this must come before `distance` changes;
    // another radius would leave the old circle standing.
    if (xor_circle && shown) xor_circle(window, shown_at, short(std::lround(distance)));
    distance = std::sqrt(ex * ex + ey * ey);
    last = f;
    if (xor_circle) xor_circle(window, shown_at, short(std::lround(distance)));
    shown = true;
  }
  if (xor_circle && shown) xor_circle(window, shown_at, short(std::lround(distance)));
  return distance;
}

bool to_document(void* window, Point& p) {
  auto const to_window = builtin_plugin_hooks().document_window_point;
  return !to_window || to_window(window, p);
}

std::optional<Point> press_in_dialog(platform::Dialog const& d, platform::Event const& e) {
  platform::Rect const bounds = d.windowBounds();
  // The right and bottom edges are outside: x 10 with width 100 takes 10 to 109.
  bool const inside = e.where.x >= bounds.x && e.where.x < bounds.x + bounds.width && e.where.y >= bounds.y &&
                      e.where.y < bounds.y + bounds.height;
  if (!inside) return std::nullopt;
  platform::Rect const content = d.contentBounds();
  return Point{short(e.where.y - content.y), short(e.where.x - content.x)};
}

bool tool_dialog_key(platform::Dialog& d, platform::Event const& e, int& item, int ok,
                     std::function<void()> const& redraw_all, AIKDWUserSuite const* user,
                     PictureSuite const* pictures) {
  if (e.character == U'\r' || e.character == 3) {
    item = ok;
    return true;
  }
  if (e.character == U'a' && e.modifiers == 0) {
    redraw_all();
    return true;
  }
  // Control or Command with "a" comes here, since the test above wants no modifiers at all. The
  // key counts as taken even when the host makes nothing of it.
  if (e.modifiers & (platform::kControl | platform::kCommand)) {
    int16_t menu = 0;
    long changes = 0;
    if (user && user->kdwProcessModalEvent(&e, &d, &menu, &changes) && pictures) {
      if (menu == 1) pictures->Undo();
      if (menu == 2) pictures->Redo();
    }
    return true;
  }
  return false;
}

bool raindrops_stopped(platform::DialogHost* host, int& drops, int most) {
  // Without a host there is no click to wait for, so the shower ends at once.
  if (!host) return true;
  platform::Event const e =
      host->backend().waitNextEvent(platform::maskOf(platform::EventType::MouseDown), 0);
  if (e.type == platform::EventType::MouseDown) return true;
  // Drops are counted only under automatic answers: with `most` 3 and `drops` starting at 0, the
  // fourth call stops.
  return host->answersAutomatically() && ++drops > most;
}

slider* item_slider(platform::Dialog& d, int item, short label_width, short value_width, long min, long max,
                    long* value, const char* title, palettes::slider_report_proc report, long step) {
  platform::Rect const r = d.itemRect(item);
  // For an item at x 10, 200 wide, with columns of 60 and 40, the slider runs from 70 to 170.
  Rect bounds{short(r.y + 1), short(r.x + label_width), short(r.y + r.height - 1),
              short(r.x + r.width - value_width)};
  slider* const made = palettes::make_slider(&bounds, min, max, value, &d, nullptr, title, report, step);
  // The drawing procedure keeps the bare pointer, so the slider must last as long as the dialog
  // may draw.
  d.setUserItemDraw(item, [made](platform::Dialog&, int, cairo_t*) {
    if (made) palettes::draw_slider(made);
  });
  return made;
}

void choose_tool(platform::Dialog& d, int16_t& tool, int item, int offset) {
  if (tool == item - offset) return;
  // The old button's item is worked out before `tool` changes, and both are drawn after it, so
  // each shows the new state.
  int const old = tool + offset;
  tool = int16_t(item - offset);
  d.drawItem(old);
  d.drawItem(item);
}

}  // namespace builtin
