// The magic wand tool (tool 6): a click selects by colour; Shift adds, Option (Alt) subtracts,
// Command (Ctrl) moves layers, Option+Shift drags a rectangle that limits the wand.
#pragma once

#include "docwindow/tools/Tool.h"
#include "raster/RasterTypes.h"

struct DocEvent;

// Cursors of the tool: add, subtract, plain.
constexpr int kWandAddCursor = 158;
constexpr int kWandSubtractCursor = 159;
constexpr int kWandCursor = 139;
constexpr int kWandLimitCursor = 2;
// Limit rectangles smaller than this on screen (both ways) do not limit the wand.
constexpr int kWandLimitMinimum = 16;

// The property bar's selection mode of the wand: 2 new, 1 add, 0 subtract (2 at start).
short GetWandSelectionMode();
void SetWandSelectionMode(short mode);

// A click of the wand (style 0 new, 1 add, 2 subtract). With a new sample the drag that follows
// samples more colours until the button is released. False when the point is outside the picture.
bool magic_wand_mouse_down(DocEvent const& event, short style, bool new_sample);

class CMagicWandTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  bool ChangePaletteState() override;
  void BeginTool(short previousTool) override;

  // The click state of a modifier set: 1 add, 2 subtract, 3 move a layer, 4 a limit rectangle,
  // other values a new selection.
  static short ClickState(unsigned modifiers);

 private:
  void wand_down(DocEvent const& event);
  void wand_move(DocEvent const& event);
  void wand_up(DocEvent const& event);

  Point start{0, 0};        // picture coordinates
  Rect limit{0, 0, 0, 0};   // picture coordinates
  Rect screen{0, 0, 0, 0};  // the frame shown, document coordinates
  bool shown = false;
};
