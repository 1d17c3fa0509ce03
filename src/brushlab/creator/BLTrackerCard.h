// The Tracker card (score card 37): a second view of the recent brushes ("main"), beside the brush
// drawer's strip. Its list shows the brushes as rows with names (mode 1), as thumbnails (mode 2) or
// as rows with a painted stroke (mode 3); a click takes the brush up again, a control-click opens
// the tracker's context menu, and locked brushes carry a lock and a line under the last of them.
// The view follows the list's change counter, so the strip and the card show the same brushes.
#pragma once

#include <memory>
#include <vector>

#include "brushlab/BLTrackerItem.h"
#include "framework/DataSource.h"
#include "palettes/controls/ListBuddy.h"

namespace Vonti::Tessary::Framework {
class NativePicture;
}
namespace palettes {
class palette_obj;
}
class StrokePreview;
class BLTrackerBuddy;

constexpr short kTrackerCard = 37;
constexpr short kTrackerCategory = 388;
constexpr short kTrackerPaletteMenu = 228;

// An item's pictures in the card: the 24 x 24 nib, the stroke and the library's preview, each
// made the first time the item is drawn.
struct BLTrackerItemPictures : BLTrackerItemViewData {
  ~BLTrackerItemPictures() override;
  char** nib = nullptr;
  std::unique_ptr<StrokePreview> stroke;
  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> picture;
};

class BLTrackerListView : public palettes::CListBuddy {
 public:
  static constexpr short kSettingsID = 3;
  static constexpr short kStrokeMode = 3;
  static constexpr short kStrokeRow = 30;
  static constexpr int kNibSide = 24, kStrokeWidth = 135, kStrokeHeight = 24;

  explicit BLTrackerListView(palettes::palette_obj* object);
  ~BLTrackerListView() override;

  // The list's items, selection and mode taken over.
  void ResetData() override;
  void OnDraw(platform::Window* const& window, const Rect& r) override;
  bool OnHit(platform::Window* const& window, const Rect& r, const Point& p, long when,
             unsigned short modifiers) override;
  void OnParentResize(short dx, short dy) override;
  // The picked brush becomes the current brush.
  void OnChange() override;
  bool ChangeMode(short mode) override;
  short GetDefaultMode() const override { return kRowMode; }
  void DrawItem(unsigned short index, platform::Window* const& window, const Rect& r, bool selected,
                bool besideScrollBar, Rect& itemRect) override;
  using CListBuddy::DrawItem;
  bool ContextualMenu(const platform::Event& event, bool show) override;
  short VisibleRows() const { return m_visibleRows; }
  // The visible rows: as many rows as the list's rectangle holds.
  void UpdateMetrics();

  // The item's pictures, made when missing (null out of range).
  static BLTrackerItemPictures* ItemPictures(BLTrackerItem& item);

 private:
  struct Binding : Vonti::Tessary::Framework::IDataListener {
    explicit Binding(BLTrackerListView& v) : view(v) {}
    void onSourceChanged(const Vonti::Tessary::Framework::IDataSource*) override;
    BLTrackerListView& view;
  };
  void DrawItemStrokeMode(unsigned short index, platform::Window* window, const Rect& r, bool selected,
                          Rect& itemRect);
  void DrawLockMarks(unsigned short index, platform::Window* window, const Rect& cell);

  palettes::palette_obj* m_object;
  BLTrackerBuddy* m_list;
  Binding m_binding{*this};
};

// The card's list buddy when the card exists; null otherwise.
BLTrackerListView* tracker_list_view();
// The list's maker and its scroll bar's procedures, for the card's "Tracker" objects.
void register_tracker_card_procedures();
