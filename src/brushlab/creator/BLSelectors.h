// A tab's selector row: the program's category and variant drop-downs hosted in the creator's
// view tree, and the label that names both. A linked row follows and changes the current brush;
// an unlinked one (the transposer's target) only reports what was picked.
#pragma once

#include <cstdint>
#include <memory>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLView.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/controls/VariantLabel.h"

class BLBrushSelector : public BLView, public CBrushSelector, public BLBroadcaster {
 public:
  // Holds the current library's categories at once.
  explicit BLBrushSelector(Rect const& r);
  using BLView::activate_event;
  using BLView::mouse_down_event;
  using BLView::update_event;

  void setLinkedToGlobalBrush(bool on) { linked = on; }
  bool isLinkedToGlobalBrush() const { return linked; }
  // Selects the current category (`reset`: the cells are read again first) and reports it.
  void syncToGlobalBrush(bool reset);
  // The selected category becomes the current one.
  void updateGlobalBrush();
  void OnSelectionChanged() override;

 protected:
  void updateSelf() override;
  bool mouseDownSelf(BLEvent const& event) override;

 private:
  bool linked = true;
};

class BLVariantSelector : public BLView, public CVariantSelector, public BLBroadcaster, public BLListener {
 public:
  explicit BLVariantSelector(Rect const& r);
  using BLView::activate_event;
  using BLView::mouse_down_event;
  using BLView::update_event;

  void setLinkedToGlobalBrush(bool on) { linked = on; }
  bool isLinkedToGlobalBrush() const { return linked; }
  void syncToGlobalBrush();
  // The selected variant becomes the current one.
  void updateGlobalBrush();
  void OnSelectionChanged() override;
  // A category picked in `data` (a brush selector): the list of its variants.
  void listenToMessage(int32_t message, void* data) override;

 protected:
  void updateSelf() override;
  bool mouseDownSelf(BLEvent const& event) override;

 private:
  bool linked = true;
};

class BLVariantLabel : public BLView, public BLListener {
 public:
  explicit BLVariantLabel(Rect const& r) : BLView(r) { setOpaque(false); }
  void listenToMessage(int32_t message, void* data) override;
  CVariantLabel const* getLabel() const { return label.get(); }

 protected:
  void create() override;
  void updateSelf() override;

 private:
  std::unique_ptr<CVariantLabel> label;
};
