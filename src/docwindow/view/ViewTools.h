// The tools that move the view: the hand (also the space bar's), the magnifier and the page
// rotation.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"

class TsryEditArea;

class CHandTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  // A whole drag in one call (the space bar): follows the pointer until the button comes up.
  void UseTool(DocEvent const& event) override;
  bool IsDrawAbortable() override { return !dragging; }

  void hand_down(DocEvent const& event);
  void hand_move(DocEvent const& event);
  void hand_up(DocEvent const& event);

 private:
  bool dragging = false;
};

class CMagnifierTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};

class CRotateTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};

// Scrolls the view so that the middle of the picture is in the middle of the window.
void center_window(TsryEditArea& area);
// Whether the event's document tiles seamlessly: the hand with Shift then shifts its pattern.
bool is_pattern_document(DocEvent const& e);
// Whether a press and release this far apart and this long count as a click of the hand.
bool hand_click(int dx, int dy, std::uint64_t ticks);
