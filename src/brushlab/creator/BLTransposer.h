// The Transposer tab: a column of previews stepping from brush A (the current brush) to brush B
// (the target variant), each beside two small frames whose fading shows how much of each brush
// the step holds; the button takes both brushes afresh and a click makes a step current at the
// user's size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLCommonTab.h"
#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLView.h"
#include "brushlibrary/BrushDefinition.h"

struct BLSettings;
class CDropDownListControl;

// The category icon a brush selector shows, faded towards white by its transparency level (0 to
// 100): a copy of the icon, its own.
class BLTransposerIcon : public BLView {
 public:
  BLTransposerIcon(Rect const& r, CDropDownListControl const* selector) : BLView(r), selector(selector) {}
  ~BLTransposerIcon() override;
  // Copies the selector's selected icon and fades it by the level; nothing without an icon.
  void updateIcon();
  // Used at the next updateIcon.
  void setTransparencyLevel(int16_t level) { transparencyLevel = level; }
  int16_t getTransparencyLevel() const { return transparencyLevel; }
  // The white laid over the icon, in sixteenths: level 100 gives 13.
  static int16_t whiteSixteenths(int16_t level) { return int16_t(13 * level / 100); }
  char** getPicture() const { return picture; }

 protected:
  void updateSelf() override;

 private:
  CDropDownListControl const* selector;
  int16_t transparencyLevel = 0;
  char** picture = nullptr;
};

class BLTransposer : public BLCommonTab, public BLBroadcaster {
 public:
  // Off the previews' right edge on our hosts.
  static constexpr int kRightAdjust = 1;
  static constexpr int kSeparatorDrop = 1;

  // One step: the preview, and its frame view holding the two icons. The frame and the preview
  // are the tab's children; dropping the record deletes them.
  struct GridItem {
    BLGridItem* preview = nullptr;
    BLView* frame = nullptr;
    BLTransposerIcon* iconA = nullptr;
    BLTransposerIcon* iconB = nullptr;
    void setBrush(BrushDefinition const& brush);
    void setStrength(float s);
  };

  explicit BLTransposer(Rect const& r);
  ~BLTransposer() override;

  void updateGrid();
  // `readSelectors`: brush A becomes the current brush first.
  void transpose(bool readSelectors);
  void listenToMessage(int32_t message, void* data) override;
  // The target variant until a selector row chooses it.
  void setTargetBrush(BrushDefinition const& b) { brushB = b; }

  static int stepsForHeight(int height);

  std::vector<GridItem> const& getGrid() const { return grid; }
  BLBevelButton* getTransposeButton() const { return transposeButton; }
  BrushDefinition const& getBrushA() const { return brushA; }
  BrushDefinition const& getBrushB() const { return brushB; }
  BLBrushSelector* getTargetBrushSelector() const { return targetBrushSelector; }
  BLVariantSelector* getTargetVariantSelector() const { return targetVariantSelector; }
  // The target's category and variant keys (64 bytes each in the record).
  void getSettings(BLSettings& settings) const;
  void setSettings(BLSettings const& settings);
  // The shipped target: category string 36 and variant string 37.
  void getDefaults();

 protected:
  void create() override;
  void resizeSelf(int dx, int dy) override;

 private:
  void dropRecord(GridItem& item);

  std::vector<GridItem> grid;
  BLBevelButton* transposeButton = nullptr;
  BrushDefinition brushA, brushB;
  BLBrushSelector* targetBrushSelector = nullptr;
  BLVariantSelector* targetVariantSelector = nullptr;
};
