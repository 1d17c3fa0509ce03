/*
 * Gives the bundle a table of functions that create, close, draw into and listen to windows on the
 * program's screen. A handle is the window's id cast to a pointer and is never dereferenced: calls
 * look the window up again, and one that has closed yields null. Click handlers sit in one map
 * under the same id; SetClickHandler fills it, OnRelease reads it, and DisposeWindow clears the
 * entry before it closes the window.
 */
#include "workspace/web/WebWindowServices.h"

#include <cstdint>
#include <map>

#include "platform/backends/Backend.h"
#include "platform/events/EventTargets.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/WindowLook.h"
#include "workspace/WorkspaceHost.h"

namespace {

struct ClickHandler {
  HgClickProc proc = nullptr;
  void* context = nullptr;
  // Names the installed event handler; RemoveClickHandler needs it to take the handler off again.
  platform::HandlerRef ref = 0;
};

std::map<platform::WindowId, ClickHandler>& click_handlers() {
  static std::map<platform::WindowId, ClickHandler> handlers;
  return handlers;
}

platform::Screen* TheScreen() {
  auto backendOf = workspace_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  return backend ? &backend->screen() : nullptr;
}

// The inverse of web_window_handle; both casts must change together.
platform::WindowId IdOf(HgWindow window) {
  return static_cast<platform::WindowId>(reinterpret_cast<std::uintptr_t>(window));
}

int OnRelease(platform::UiEvent& event, void* userData) {
  // The user data is the window id and not a pointer into the map, so a release that comes after
  // the entry is gone finds nothing and is left unhandled.
  const auto id = static_cast<platform::WindowId>(reinterpret_cast<std::uintptr_t>(userData));
  auto found = click_handlers().find(id);
  if (found == click_handlers().end() || !found->second.proc || !event.hasLocation)
    return platform::kEventNotHandled;
  // The entry is not read after this call, so proc may replace or remove it.
  found->second.proc(found->second.context, event.location.x, event.location.y);
  return platform::kEventHandled;
}

void RemoveClickHandler(platform::WindowId id) {
  auto found = click_handlers().find(id);
  if (found == click_handlers().end()) return;
  // The event handler is removed only while its window is still on the screen; for a window
  // already closed, only the map entry goes.
  if (platform::Screen* screen = TheScreen(); screen && screen->find(id))
    platform::removeEventHandler(found->second.ref);
  click_handlers().erase(found);
}

HgWindow CreateWindow(HgRect bounds, bool) {
  platform::Screen* screen = TheScreen();
  if (!screen) return nullptr;
  // Beside the modal windows they float over, hidden until asked to show.
  platform::Window& window = screen->createWindow(
      platform::WindowLayer::Modal, "",
      {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top}, false);
  window.setFrameBoxes(false, false);
  window.setTitleBar(false);
  platform::setWindowLook(window, {.frameless = true, .alpha = 1.0});
  // Comes after the frame flags and the look, because the outer size is worked out from the frame
  // style they leave. The bounds just given to createWindow thus become the content.
  set_web_window_content(window, window.bounds());
  return web_window_handle(window);
}

void DisposeWindow(HgWindow window) {
  RemoveClickHandler(IdOf(window));
  if (platform::Screen* screen = TheScreen()) screen->closeWindow(IdOf(window));
}

bool LockPixels(HgWindow handle, HgPixels* pixels) {
  platform::Window* window = web_window(handle);
  if (!window || !pixels || window->surface().empty()) return false;
  const platform::Point origin = platform::contentOrigin(*window);
  const platform::Rect content = platform::contentRect(*window);
  platform::Surface& surface = window->surface();
  // Points at the first content pixel and not at the surface's corner. The stride stays that of
  // the whole surface, so adding it leads to the same column one row down.
  pixels->data = reinterpret_cast<unsigned char*>(surface.row(origin.y) + origin.x);
  // Cut to what the surface holds: with a surface 300 wide, an origin at 10 and a content width of
  // 295, the caller gets 290. If nothing is left, the lock fails.
  pixels->width = std::min(content.width, surface.width() - origin.x);
  pixels->height = std::min(content.height, surface.height() - origin.y);
  pixels->stride = surface.strideBytes();
  return pixels->width > 0 && pixels->height > 0;
}

void UnlockPixels(HgWindow handle) {
  if (platform::Window* window = web_window(handle)) {
    // The caller wrote straight into the surface, so it has to be marked as changed and the window
    // asked to redraw.
    window->surface().markDirty();
    window->invalidate();
  }
}

void SetClickHandler(HgWindow handle, HgClickProc proc, void* context) {
  const platform::WindowId id = IdOf(handle);
  // Taken off first, since a second installed handler would report each click twice. It also means
  // that a null proc simply clears the old one.
  RemoveClickHandler(id);
  platform::Window* window = web_window(handle);
  if (!window || !proc) return;
  ClickHandler handler{proc, context, 0};
  handler.ref = window->views().eventTarget().install(
      OnRelease, {{platform::kClassMouse, platform::kMouseUp}}, reinterpret_cast<void*>(std::uintptr_t(id)));
  click_handlers()[id] = handler;
}

}  // namespace

const HgWindowServices& web_window_services() {
  static const HgWindowServices services = {CreateWindow, DisposeWindow, LockPixels, UnlockPixels,
                                            SetClickHandler};
  return services;
}

platform::Window* web_window(HgWindow window) {
  platform::Screen* screen = TheScreen();
  return screen && window ? screen->find(IdOf(window)) : nullptr;
}

HgWindow web_window_handle(const platform::Window& window) {
  return reinterpret_cast<HgWindow>(std::uintptr_t(window.id()));
}

void set_web_window_content(platform::Window& window, const platform::Rect& content) {
  const platform::Rect structure = platform::structureForContent(platform::frameStyle(window), content);
  window.moveTo({structure.x, structure.y});
  // A plain move skips the resize, so the surface and the page pixels on it are kept.
  if (structure.width != window.bounds().width || structure.height != window.bounds().height) {
    // The look is kept with the surface, which a new size replaces.
    const platform::WindowLook look = platform::windowLook(window);
    window.resize(structure.width, structure.height);
    platform::setWindowLook(window, look);
  }
}
