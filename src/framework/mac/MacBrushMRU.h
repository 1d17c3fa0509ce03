#pragma once
// The window-system twin of the brush strip, and what the element "brush-mru" makes: a pane
// under the strip's buttons with the two rounded panels (recent brushes above, favourites below),
// and a drop area for brush drags. A brush dragged from the drawer's list or from the strip can be
// dropped among the favourites, where a placeholder shows where it would go; a favourite dragged
// out of the strip leaves the favourites.

#include <memory>

#include "framework/controls/BrushMRU.h"
#include "framework/windows/DrawerDragData.h"
#include "framework/macwindows/DragArea.h"
#include "framework/mac/MacControls.h"

namespace Vonti::Tessary::Framework::Mac {

// A rounded rectangle whose corners are quarter ellipses of half the oval size (square when
// either size is 0).
void CreateRoundedRectPath(cairo_t* context, const RectF& rect, double ovalWidth, double ovalHeight);

class Brush_MRU : public Framework::Brush_MRU, public DragDrop::Mac::DragArea {
 public:
  // The program's cursor shown while a brush dragged over the favourites would be copied there.
  static constexpr int kCopyArrowCursor = 161;

  explicit Brush_MRU(IFrameworkObject* parent);
  ~Brush_MRU() override;

  void create() override;
  using Framework::Brush_MRU::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  void invalidate() override;
  // Points of the window's content, or of the screen with `global`.
  bool pointInFavorites(long px, long py, bool global) override;
  int indexInFavorites(long px, long py, bool global) override;
  void onDrag(const Framework::Button* button) override;

  // The first 'brus' flavour of exactly the record's size; null when there is none.
  std::unique_ptr<Mac_DrawerDragData> getDrawerDragData(platform::Drag* drag, platform::Point* mouse);

  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override { return pane.get(); }
  bool requiresEmbedding() const override { return false; }
  int onDragEnter(platform::Drag* drag, bool& accept) override;
  int onDragLeave(platform::Drag* drag) override;
  int onDragWithin(platform::Drag* drag) override;
  int onDragReceive(platform::Drag* drag) override;

  void onDraw(cairo_t* context) const;
  // The panels in the pane's own coordinates.
  RectF MRURect() const;
  RectF FavoritesRect() const;
  void Redraw();

 private:
  // The strip's place in its window.
  Point windowPlace() const;
  platform::Point toWindow(long px, long py, bool global);

  ControlSlot<platform::Control> pane;
};

}  // namespace Vonti::Tessary::Framework::Mac
