// The root of a document window's view tree: it makes and lays out the edit
// area and the two scroll bars, keeps them in step when the window changes
// size, shows or hides the scroll bars, places the window over a whole screen,
// answers the window's ideal size and closes the document.
#pragma once

#include "docwindow/view/ViewControls.h"
#include "docwindow/view/Views.h"

class canvas;
class TsryEditArea;
class TsryDocScrollBar;

class TsryDocWindow : public TsryWindow {
 public:
  explicit TsryDocWindow(platform::Window* w);

  // The edit area and the scroll bars, in that order.
  void CreateControls(canvas& c, bool isScratchPad);
  void UpdateScrollBarPositions();
  // The edit area's content rectangle and centre from the window's size.
  void resize_window();
  void BoundsChanged() override;
  void ShowControls(bool show);
  void ShowScrollBars(bool show);
  // Covers the screen that holds most of the window, below the menu bar.
  void window_into_full_screen();
  // Width and height the window wants to be (and at least).
  Point GetIdealSize() const;
  void ShowToolTip(Point local);
  // True when the pointer has not moved since the last call; else removes the tooltip.
  bool LastGlobalMouseLocation(Point p);
  void Activate(bool on);
  void OnActivate(bool on);
  virtual void BringWindowToFront();
  virtual double ToolTipDelay() const { return 1.0 / 6.0; }
  // False when the user kept the document open.
  bool CloseFile(bool ask);
  virtual void Dispose();

  TsryEditArea* GetEditArea() const { return editArea; }
  TsryDocScrollBar* GetVerticalScrollBar() const { return vScrollBar; }
  TsryDocScrollBar* GetHorizontalScrollBar() const { return hScrollBar; }
  bool isFullScreenMode() const { return fullScreen; }
  bool IsHilited() const { return hilited; }
  // No window here has a zoom slider or those buttons.
  void* GetDocScaleSlider() const { return nullptr; }
  void* GetColorManagementButton() const { return nullptr; }
  void* GetImpastoButton() const { return nullptr; }
  static TsryDocWindow* GetCurrent();

 protected:
  virtual TsryEditArea* MakeEditArea(TKVRect const& bounds, canvas& c, bool isScratchPad);

  Point lastGlobalMouse{-32767, -32767};
  TsryDocScrollBar* vScrollBar = nullptr;
  TsryDocScrollBar* hScrollBar = nullptr;
  bool fullScreen = false;
  bool hilited = false;
  TsryEditArea* editArea = nullptr;
};

// Before a document closes: false when the user kept it open. Saving joins with the native
// document format; until then a changed document may only be discarded or kept.
bool test_changes(canvas* doc);

class TsryDocScrollBar : public TsryDocControl {
 public:
  explicit TsryDocScrollBar(TKVRect const& bounds);
  void Create() override;
  // The bar's range and value from the edit area's scroll area and visible rectangle.
  void UpdateBarPosition();
  bool IsVertical() const { return isVertical; }
  int GetValue() const { return value; }
  // The platform scroll bar's action: moves the view by the part's step.
  static void ScrollBarActionProcPtr(platform::Control* control, short part);

 private:
  bool isVertical;
  int value = 0;
};
