#include "platform/windows/WindowLook.h"

#include <cairo.h>

#include "platform/windows/Window.h"

namespace platform {
namespace {

const cairo_user_data_key_t kLookKey{};

void DeleteLook(void* data) { delete static_cast<WindowLook*>(data); }

}  // namespace

WindowLook windowLook(const Window& window) {
  // The look rides on the surface, not in its pixels: what waits to be painted there stays waiting.
  cairo_surface_t* surface = window.surfaceAsItStands().cairoSurface();
  const void* data = surface ? cairo_surface_get_user_data(surface, &kLookKey) : nullptr;
  return data ? *static_cast<const WindowLook*>(data) : WindowLook{};
}

void setWindowLook(Window& window, const WindowLook& look) {
  cairo_surface_t* surface = window.surfaceAsItStands().cairoSurface();
  if (!surface) return;
  auto* kept = new WindowLook(look);
  kept->alpha = kept->alpha < 0 ? 0 : kept->alpha > 1 ? 1 : kept->alpha;
  if (cairo_surface_set_user_data(surface, &kLookKey, kept, DeleteLook) != CAIRO_STATUS_SUCCESS) delete kept;
}

}  // namespace platform
