// A pointer event as it reaches a document: which document, edit area and
// window it concerns, where the pointer is in the picture, the window and on the
// screen, the modifier keys in the tools' bits and when it happened. A value,
// copied member by member; tools take it by const reference.
#pragma once

#include <cstdint>

#include "docwindow/view/DocPoints.h"
#include "base/Event.h"

class canvas;
class TsryEditArea;
class TsryDocWindow;
namespace platform {
class Window;
}

enum DocModifier : std::uint32_t {
  kDocCommandKey = 0x100,  // Ctrl here
  kDocShiftKey = 0x200,
  kDocCapsLockKey = 0x400,
  kDocOptionKey = 0x800,    // Alt
  kDocControlKey = 0x1000,  // the Super key
};

// The tools' modifier bits of the platform's.
std::uint32_t doc_modifiers(std::uint16_t platformModifiers);

struct DocEvent {
  canvas* doc = nullptr;  // the document; null when the event concerns none
  TsryEditArea* area = nullptr;
  platform::Window* window = nullptr;
  DocPoint docPoint;            // in the picture
  WinPoint localPoint;          // in the window's content
  WinPoint globalPoint;         // on the screen
  std::uint32_t modifiers = 0;  // DocModifier bits
  std::uint32_t ticks = 0;
  bool replayed = false;  // only a replayed old paint-bucket click sets it

  DocEvent() = default;
  // For `window`'s edit area, or the current one when `window` is null; now.
  explicit DocEvent(platform::Window* window);
  DocEvent(platform::Window* window, WinPoint p, bool isLocal, std::uint32_t modifiers);
  // From a platform event: `where` is the screen point unless `whereIsLocal` (then it is
  // in the current port's content). The window is the current document's when
  // `useCurrentDocument`, else the one under the point.
  DocEvent(platform::Event const& record, bool whereIsLocal, bool useCurrentDocument);

  // Takes the edit area of `window` (or the current one) and its window and document.
  void Initialize(platform::Window* window);
  // Sets the window or screen point, the other one, and the picture point through the edit area.
  void SetFromWindowPoint(WinPoint p, bool isLocal);
  // A platform event carrying the time, the point (local or screen) and the modifiers.
  void Export(platform::Event& out, bool useLocal) const;

  canvas* GetCanvas() const { return doc; }
  TsryEditArea* GetArea() const { return area; }
  platform::Window* GetWindow() const { return window; }
  TsryDocWindow* GetDocWindow() const;
  bool IsValid() const { return area && window && doc; }
};
