/*
 * Builds the selector rows and remembers, in one static pointer, which tab is showing. showSelf
 * sets and clears that pointer, and the static update call goes through it, so only the visible
 * tab is synchronised.
 */
#include "brushlab/creator/BLCommonTab.h"

namespace {

struct CommonTabState {
  BLCommonTab* showing = nullptr;
};

CommonTabState& common_tab_state() {
  static CommonTabState state;
  return state;
}

}  // namespace

BLCommonTab::~BLCommonTab() {
  // Without this the static pointer would outlive a tab destroyed while showing.
  if (common_tab_state().showing == this) common_tab_state().showing = nullptr;
}

BLCommonTab* BLCommonTab::currentTab() { return common_tab_state().showing; }

void BLCommonTab::createBrushSelectors(Rect const& r, BLBrushSelector*& brush, BLVariantSelector*& variant,
                                       bool bindBottom) {
  // The row is 30 high: two selectors 39 wide with a gap of 4, then the label from 89 to the right
  // edge.
  const short bottom = short(r.top + 30);
  brush = new BLBrushSelector(Rect{r.top, r.left, bottom, short(r.left + 39)});
  addView(brush);
  variant = new BLVariantSelector(Rect{r.top, short(r.left + 43), bottom, short(r.left + 82)});
  addView(variant);
  brush->addListener(variant);
  auto* label = new BLVariantLabel(Rect{r.top, short(r.left + 89), bottom, r.right});
  addView(label);
  brush->addListener(label);
  variant->addListener(label);
  brush->syncToGlobalBrush(false);
  variant->syncToGlobalBrush();
  // The tab starts listening only after both selectors are synchronised, so the initial setup is
  // not reported to it as a change.
  variant->addListener(this);
  if (bindBottom) {
    brush->setBindings(false, false, false, true);
    variant->setBindings(false, false, false, true);
    label->setBindings(false, false, false, true);
  }
}

void BLCommonTab::createBrushSelectors(Rect const& r) {
  createBrushSelectors(r, brushSelector, variantSelector, false);
}

void BLCommonTab::updateBrushSelectors(bool reset) {
  if (brushSelector) brushSelector->syncToGlobalBrush(reset);
  if (variantSelector) variantSelector->syncToGlobalBrush();
}

void BLCommonTab::showSelf(bool on) {
  if (on) {
    // Catches up with brush changes made while the tab was hidden.
    updateBrushSelectors(false);
    // Hiding clears the pointer only if it still names this tab, so a late hide cannot erase a tab
    // shown in the meantime.
    common_tab_state().showing = this;
  } else if (common_tab_state().showing == this) {
    common_tab_state().showing = nullptr;
  }
}

void BLCommonTab::updateCurrentBrushSelectors(bool reset) {
  if (BLCommonTab* tab = currentTab()) tab->updateBrushSelectors(reset);
}
