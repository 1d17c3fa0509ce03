/*
 * Fills the hook table through which the built-in effects get menu labels, cursors, alerts and
 * marks drawn over the document. The hooks capture nothing: those that need a window or the
 * backend look it up at each call, so they follow a change of document and do nothing, or answer
 * false, when there is none. Screen and window-content coordinates are converted here with the
 * window's content rectangle.
 */
#include "app/hooks/plugins/PluginHooks.h"

#include <string>
#include <vector>

#include "app/commands/CommandsLabels.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "base/CursorData.h"
#include "builtins/frame/BuiltinHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/core/EffectsHooks.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"

namespace app {

void install_builtin_plugin_hooks() {
  BuiltinPluginHooks& h = builtin_plugin_hooks();
  h.ui_item_text = [](const char* key, std::u32string& text) {
    std::wstring label;
    // A missing label and an empty one both give false and leave `text` as it was.
    if (!GetUIItemString(key, label) || label.empty()) return false;
    text.assign(label.begin(), label.end());
    return true;
  };
  h.has_cursor = [](int id) { return CCursor::load_cursor(id) != nullptr; };
  h.show_cursor = [](int id) { CCursor::set_cursor(id); };
  // The liquid lens's create circle, as the effects' own circles are drawn.
  h.xor_circle = [](void*, Point centre, short radius) {
    if (auto f = effects_hooks().xor_circle) f(centre, radius);
  };
  h.document_window_point = [](void*, Point& point) {
    TsryEditArea* area = TsryEditArea::GetCurrent();
    platform::Window* window = area ? area->GetWindow() : nullptr;
    if (!window) return false;
    platform::Rect const content = platform::contentRect(*window);
    point.h = short(point.h - content.x);
    point.v = short(point.v - content.y);
    // The point has been changed even when the answer is false. The far edges are outside: with
    // content 800 wide at x 100, screen x 899 gives 799 and passes, 900 gives 800 and fails.
    return point.h >= 0 && point.v >= 0 && point.h < content.width && point.v < content.height;
  };
  // The liquid metal's rubber band, in the document window's content.
  h.xor_rect = [](void*, Rect r) {
    TsryEditArea* area = TsryEditArea::GetCurrent();
    platform::Window* window = area ? area->GetWindow() : nullptr;
    if (!window || r.right <= r.left || r.bottom <= r.top) return;
    platform::Point const origin = platform::contentOrigin(*window);
    platform::Rect const content = platform::contentRect(*window);
    platform::Rect const clip{origin.x, origin.y, content.width, content.height};
    // Right and bottom are exclusive in `r`, so 1 comes off for the last pixel: left 10 and right
    // 20 at origin 100 give 110 and 119.
    int const l = origin.x + r.left, t = origin.y + r.top, rt = origin.x + r.right - 1,
              b = origin.y + r.bottom - 1;
    std::vector<platform::Point> const corners{{l, t}, {rt, t}, {rt, b}, {l, b}};
    platform::XorPen pen;
    pen.grey = true;
    pen.patternOrigin = origin;
    window->overlay().drawPolyline(corners, true, clip, pen);
  };
  h.stop_alert = [](short list, short entry) { stop_alert(list, entry, nullptr); };
  h.show_busy_cursor = [] {
    // The system's own wait cursor: the backend shows it for the watch's number.
    if (platform::Backend* backend = CCursor::ShownOn()) {
      platform::CursorPicture busy;
      busy.id = CCursor::kWait;
      backend->setCursor(busy);
    }
  };
}

}  // namespace app
