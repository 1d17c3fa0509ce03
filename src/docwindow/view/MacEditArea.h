// The document window and edit area bound to the platform: the edit area is a
// control covering its part of the window, where pointer input for a document
// starts, with a timer that keeps the brush cursor alive while the pointer
// rests; the document window routes its window's events to the views.
#pragma once

#include "docwindow/DocWindow.h"
#include "docwindow/view/TsryEditArea.h"
#include "platform/events/Timers.h"
#include "base/Geometry.h"

class TsryMacEditArea : public TsryEditArea {
 public:
  TsryMacEditArea(TKVRect const& bounds, canvas& c, platform::Window* w, bool isScratchPad);
  ~TsryMacEditArea() override;

  void Create() override;
  void BoundsChanged() override;
  void Show(bool visible) override;
  // Re-arms the cursor timer for a tenth of a second from now.
  void UpdateCursor() override;
  // The ghost the preferences ask for (none, the outline or the ring), made anew when they change.
  CBrushGhost* getBrushGhost() override;

  // The control's three events: true when handled.
  bool OnControlSetCursor(Point local, std::uint32_t modifiers);
  bool OnControlClick(Point global, std::uint32_t modifiers, std::uint32_t when);
  // A press made now.
  bool OnControlClick(Point global, std::uint32_t modifiers);
  void OnControlDraw();
  // One step of following a press: the tool sees the pointer at `global` (screen), where the
  // tracking found it.
  static void Track(TsryMacEditArea* area, platform::Point global);
  static void CursorUpdateTimer(TsryMacEditArea* area);

  platform::Control* GetControl() const { return controlRef; }
  bool IsDrawing() const { return drawing; }

 private:
  platform::Control* controlRef = nullptr;
  platform::TimerId cursorTimer = 0;
  bool drawing = false;
};

class TsryMacDocWindow : public TsryDocWindow {
 public:
  TsryMacDocWindow(platform::Window* w, canvas& c, bool isScratchPad);
  ~TsryMacDocWindow() override;

  void BringWindowToFront() override;
  // The window's events, routed as the views expect them.
  void OnActivated(bool on);
  void OnBoundsChanged(platform::Rect newBounds);
  void OnCursorChange(Point global, std::uint32_t modifiers);
  void OnClose();
  void OnContextClick(Point global, std::uint32_t modifiers);
  void OnPointerLeft();
  static void ToolTipTimer(TsryMacDocWindow* window);

  static TsryMacDocWindow* FromWindow(platform::Window const* w);

 private:
  platform::TimerId toolTipTimer = 0;
};
