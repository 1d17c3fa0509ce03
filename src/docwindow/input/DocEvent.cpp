/*
 * Fills a pointer event from a window, a window or screen point, or a platform event, and writes
 * one back out as a platform event. The edit area is settled first, since the picture point is
 * computed through it. One table of modifier pairs serves both directions.
 */
#include "docwindow/input/DocEvent.h"

#include <utility>

#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "base/Clock.h"

namespace {

// Platform bit first, document bit second; Control with Shift becomes 0x300. A bit without a pair
// is dropped in either direction.
constexpr std::pair<std::uint16_t, std::uint32_t> kModifierBits[] = {
    {platform::kControl, kDocCommandKey},   {platform::kShift, kDocShiftKey},
    {platform::kCapsLock, kDocCapsLockKey}, {platform::kAlt, kDocOptionKey},
    {platform::kCommand, kDocControlKey},
};

// Adds the content's screen corner: with content at (200, 100), local (15, 20) becomes (215, 120).
// Without a window the point comes back unchanged.
WinPoint toGlobal(platform::Window const* w, WinPoint local) {
  if (!w) return local;
  platform::Rect const c = platform::contentRect(*w);
  return WinPoint(local.x + c.x, local.y + c.y);
}

WinPoint toLocal(platform::Window const* w, WinPoint global) {
  if (!w) return global;
  platform::Rect const c = platform::contentRect(*w);
  return WinPoint(global.x - c.x, global.y - c.y);
}

}  // namespace

std::uint32_t doc_modifiers(std::uint16_t platformModifiers) {
  std::uint32_t bits = 0;
  for (auto const& [from, to] : kModifierBits)
    if (platformModifiers & from) bits |= to;
  return bits;
}

DocEvent::DocEvent(platform::Window* w) { Initialize(w); }

DocEvent::DocEvent(platform::Window* w, WinPoint p, bool isLocal, std::uint32_t mods) {
  Initialize(w);
  SetFromWindowPoint(p, isLocal);
  modifiers = mods;
}

void DocEvent::Initialize(platform::Window* w) {
  docPoint = DocPoint();
  localPoint = globalPoint = WinPoint();
  modifiers = 0;
  replayed = false;
  ticks = std::uint32_t(platform::clock().ticks());
  area = w ? TsryEditArea::GetFromWindow(w) : TsryEditArea::GetCurrent();
  // Taken from the area rather than from w, so it is null when no area was found, even for a
  // window that was passed in.
  window = area ? area->GetWindow() : nullptr;
  doc = area ? area->GetCanvas() : nullptr;
}

void DocEvent::SetFromWindowPoint(WinPoint p, bool isLocal) {
  if (isLocal) {
    localPoint = p;
    // The current port, when there is one, takes precedence over the event's own window here; the
    // screen branch uses only the window.
    globalPoint = toGlobal(platform::currentPort() ? platform::currentPort() : window, p);
  } else {
    globalPoint = p;
    localPoint = toLocal(window, p);
  }
  // Without an edit area there is no picture to point into: the picture point stays as it was.
  if (area) docPoint = area->window_point_to_picture_point(localPoint);
}

DocEvent::DocEvent(platform::Event const& record, bool whereIsLocal, bool useCurrentDocument) {
  WinPoint where(record.where.x, record.where.y);
  if (whereIsLocal) where = toGlobal(platform::currentPort(), where);
  platform::Window* found = nullptr;
  if (useCurrentDocument) {
    if (canvas* current = canvas::main_buffer; current && current->edit_area)
      found = current->edit_area->GetWindow();
  } else {
    if (platform::Backend* backend = window_object_hooks().backend)
      found = backend->screen().windowAt(platform::Point{where.x, where.y});
    if (!found) {
      TsryEditArea* under = TsryEditArea::GetFromPoint(Point(where));
      found = under ? under->GetWindow() : nullptr;
    }
  }
  window_obj* object = found ? find_object(found) : nullptr;
  // The kind bit is tested before the casts, which are valid only for an edit window. When a test
  // fails, doc, area and window stay null and both points hold the screen point.
  if (object && (object->kind & kEditWindowKind) && static_cast<edit_obj*>(object)->doc &&
      static_cast<edit_obj*>(object)->doc->edit_area) {
    doc = static_cast<edit_obj*>(object)->doc;
    area = doc->edit_area;
    window = found;
    SetFromWindowPoint(where, false);
  } else {
    localPoint = globalPoint = where;
  }
  modifiers = doc_modifiers(record.modifiers);
  ticks = std::uint32_t(record.when);
  replayed = false;
}

void DocEvent::Export(platform::Event& out, bool useLocal) const {
  out = platform::Event{};
  out.when = ticks;
  WinPoint const p = useLocal ? localPoint : globalPoint;
  // Keeps the low 16 bits of each coordinate: -5 stays -5, while 40000 becomes -25536.
  out.where = platform::Point{std::int16_t(std::uint16_t(p.x)), std::int16_t(std::uint16_t(p.y))};
  std::uint16_t platformModifiers = 0;
  for (auto const& [platformBit, docBit] : kModifierBits)
    if (modifiers & docBit) platformModifiers |= platformBit;
  out.modifiers = platformModifiers;
}

TsryDocWindow* DocEvent::GetDocWindow() const { return area ? area->GetDocWindow() : nullptr; }
