// The base of the creator's three tabs: a selector row at its top and the knowledge of which tab
// is showing, so that a change of the current brush from elsewhere reaches the visible row (a
// hidden tab catches up when it is shown).
#pragma once

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLSelectors.h"
#include "brushlab/creator/BLView.h"

class BLCommonTab : public BLView, public BLListener {
 public:
  explicit BLCommonTab(Rect const& r) : BLView(r) { setOpaque(false); }
  ~BLCommonTab() override;

  // A row in `r`, the tab's children: categories, variants (the first reports to the second)
  // and the label of both; the tab hears the variants. `bindBottom` keeps it on the bottom edge.
  void createBrushSelectors(Rect const& r, BLBrushSelector*& brush, BLVariantSelector*& variant,
                            bool bindBottom);
  // The tab's own row, not bound.
  void createBrushSelectors(Rect const& r);
  void updateBrushSelectors(bool reset);
  BLBrushSelector* getBrushSelector() const { return brushSelector; }
  BLVariantSelector* getVariantSelector() const { return variantSelector; }

  // The tab showing, none while the creator is closed.
  static BLCommonTab* currentTab();
  static void updateCurrentBrushSelectors(bool reset);

 protected:
  void showSelf(bool on) override;

 private:
  BLBrushSelector* brushSelector = nullptr;
  BLVariantSelector* variantSelector = nullptr;
};
