// The view that shows one document's picture in its document window. It is how
// the rest of the program reaches the current document on screen, and it owns
// the view geometry kept in the document: zoom, rotation, the picture point at
// the window's centre, the scrollable area around the rotated and scaled
// picture, the part of it that shows and where in the window the picture is
// drawn. Window and picture coordinates convert through it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "docwindow/view/BrushLabEvents.h"
#include "docwindow/view/DocPoints.h"
#include "docwindow/view/ViewZoom.h"
#include "docwindow/view/Views.h"
#include "picture/display/DisplayArea.h"

namespace platform {
class Backend;
class Window;
}  // namespace platform

struct DocEvent;
class TsryDocWindow;
class CBrushGhost;
struct long_point;
struct long_rect;

// The strip the rulers take at the top and left of the content when they are shown.
constexpr short kRulerWidth = 15;

// The room left around the picture: top, left, bottom, right.
struct EditPad {
  short top, left, bottom, right;
};
inline constexpr EditPad kEditPads[2] = {
    {0, 0, 0, 0},      // an ordinary document
    {34, 380, 34, 9},  // the brush lab's scratch pad
};

class TsryEditArea : public TsryView, public DisplayArea {
 public:
  TsryEditArea(TKVRect const& bounds, canvas& c, platform::Window* w, bool isScratchPad,
               platform::Backend* backend = nullptr);
  // Over the whole content of `window` (none: the display images but copies nothing), leaving the
  // document's view as it is.
  TsryEditArea(canvas& doc, platform::Window* window, platform::Backend* backend);
  ~TsryEditArea() override;

  // Access.
  static TsryEditArea* GetCurrent() { return sCurrent; }
  static void SetCurrent(TsryEditArea* area) { sCurrent = area; }
  bool IsCurrent() const { return sCurrent == this; }
  static TsryEditArea* GetFromWindow(platform::Window const* w);
  // The first registered edit area whose content holds the screen point.
  static TsryEditArea* GetFromPoint(Point global);
  static void EditAreasShowScrollBars(bool show);
  platform::Window* GetWindow() const { return window; }
  canvas* GetCanvas() const override { return doc; }
  TsryDocWindow* GetDocWindow() const;
  bool isFullScreenMode() const;
  EditPad const& GetPad() const;

  // Redisplay. Invalidate(r) takes a picture rectangle; InvalidateWindow a window one.
  void Invalidate() const override;
  void Invalidate(TKVRect const& r) const override;
  void InvalidateWindow(Rect const& r) const;

  virtual void UpdateCursor() {}
  virtual void draw_gray_area();
  // The brush ghost; none until a subclass makes one.
  virtual CBrushGhost* getBrushGhost() { return nullptr; }
  // The ghost as it is, none made.
  CBrushGhost* brushGhostIfAny() const { return brushGhost.get(); }
  // The current edit area's ghost no longer fits the brush.
  static void invalidateBrushGhost();
  // Pixels of the window about to be drawn over (window rectangle): a ghost drawn into them is
  // taken away first and counts as erased, so that no inverted trace stays.
  void ReleaseGhostUnder(Rect const& windowRect) const;
  virtual void move_window_real(Rect r, long dh, long dv);

  // The display's side (DisplayArea).
  Rect GetContentRect() const override;
  Rect GetImageRect() const override;
  CanvasTransforms const& GetTransforms() const override;
  bool IsBrushLab() const override { return brush_lab_; }
  void SetBrushLab(bool brush_lab) { brush_lab_ = brush_lab; }
  // The creator's handler of a creator window, owned; none for other documents.
  BrushLabEvents* GetBrushLabEvents() const { return brushLabEvents.get(); }
  void SetBrushLabEvents(std::unique_ptr<BrushLabEvents> events);
  bool HasWindow() const override { return window != nullptr; }
  void CopyBand(uint32_t const* pixels, Rect const& band, Rect const& clip) const override;
  bool StraightPixels(Rect const& clip, WindowPixels* out) const override;
  void MarkWritten() const override;
  void Flush(Rect const& area) const override;

  // Conversions, through the document's transforms.
  DocPoint window_point_to_picture_point(WinPoint p) const;
  WinPoint picture_point_to_window_point(DocPoint p) const;
  void window_point_to_picture_fixed(Point* in, int32_t* out) const;
  void window_fixed_to_picture_fixed(int32_t* in, int32_t* out) const;
  void window_fixed_to_picture_fixed_vector(int32_t* in, int32_t* out) const;
  void picture_fixed_to_window_point(int32_t* in, Point* out) const;
  void picture_fixed_to_window_fixed(int32_t* in, int32_t* out) const;
  void picture_point_to_window_fixed(Point* in, int32_t* out) const;
  void picture_rect_to_window_rect(Rect* in, Rect* out) const;
  void picture_rect_to_window_rect4(Rect* in, int32_t* out) const;
  void window_rect_to_picture_rect(Rect* in, Rect* out) const;
  void picture_to_window_pair(short* a, short* b) const;
  void picture_fixed_to_raster_long(int32_t* in, long_point* out) const;
  void raster_bounding_longrect(Rect* r, long_rect* out) const;
  void screen_bounding_rect(Rect* r, Rect* out) const;
  int32_t one_pixel() const;
  int32_t at_least_one_pixel() const;

  // Geometry.
  void set_view_transform();
  void set_view_transform_inval(bool invalidate);
  void set_view_transform_canvas();
  void compute_raster_rect();
  void compute_edit_rect();
  // Scrolls by view-raster pixels, kept inside the scroll area.
  void move_window(long dh, long dv);
  // Scrolls by scroll-bar units and redraws what came into view.
  void MoveViewport(int dx, int dy);

  void UpdateWindowTitle();
  // The next zoom step from the current zoom.
  int32_t GetNewScaleFactor(bool zoomOut);
  void InitSnapToScaleFactor();
  // A click on the inactive window: false when it was taken as a colour pick.
  bool ClickActivate(DocEvent const& e);
  void ContextClick(DocEvent const& e);
  void OnActivate(bool active);
  // The run of wheel notches the view is in (ViewZoom.h).
  WheelSteps& wheel_steps() { return wheelSteps; }

 protected:
  platform::Window* window;
  canvas* doc;
  std::unique_ptr<CBrushGhost> brushGhost;  // owned; made on demand by the subclass
  std::unique_ptr<BrushLabEvents> brushLabEvents;
  bool enhancedGhost = false;
  std::vector<int32_t> snapScales;
  platform::Backend* backend_;
  bool brush_lab_ = false;
  WheelSteps wheelSteps;

 private:
  static inline TsryEditArea* sCurrent = nullptr;
  static std::map<platform::Window const*, TsryEditArea*>& sMap();
};

// The content rectangle less the rulers when they show.
void clip_image_area(TsryEditArea const& area, Rect* out);
// Which of a picture rectangle's handles a window point is near: 1 top-left, 2 top, 3 top-right,
// 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left, 9 inside; 0 when outside or empty.
short point_near_rect(TsryEditArea& area, Point p, Rect& r, short tolerance);
