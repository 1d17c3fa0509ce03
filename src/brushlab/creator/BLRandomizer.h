// The Randomizer tab: a grid of previews, each a random variation of a base brush blended back
// towards it by the amount slider; the button draws new variations from the current brush and a
// click makes one current at the user's size.
#pragma once

#include <cstdint>
#include <vector>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLCommonTab.h"
#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLView.h"
#include "brushlibrary/BrushDefinition.h"

struct BLSettings;

class BLRandomizer : public BLCommonTab, public BLBroadcaster {
 public:
  // Off the bottom edge before the grid's height is taken (1 on our hosts).
  static constexpr int kHeightAdjust = 1;
  static constexpr float kInitialAmount = 7.0f / 9.0f;

  class GridItem : public BLGridItem {
   public:
    explicit GridItem(Rect const& r) : BLGridItem(r) {}
    void setBrushes(BrushDefinition const& base, BrushDefinition const& randomized);
    void setAmount(float a);
    float getAmount() const { return amount; }
    BrushDefinition const& getRandomizedBrush() const { return randomizedBrush; }

   private:
    void calculateBrush();

    BrushDefinition baseBrush;
    BrushDefinition randomizedBrush;
    float amount = 1.0f;
  };

  explicit BLRandomizer(Rect const& r);

  void updateGrid();
  void randomize();
  void amountChanged(float a);
  void listenToMessage(int32_t message, void* data) override;
  void getSettings(BLSettings& settings) const;
  void setSettings(BLSettings const& settings);

  // The rows the grid wants for a tab `height` pixels high.
  static int rowsForHeight(int height);

  std::vector<GridItem*> const& getGrid() const { return grid; }
  BLSlider* getAmountSlider() const { return amountSlider; }
  BLBevelButton* getRandomizeButton() const { return randomizeButton; }
  float getAmount() const { return amount; }
  BrushDefinition const& getBaseBrush() const { return baseBrush; }

 protected:
  void create() override;
  void resizeSelf(int dx, int dy) override;

 private:
  // New variations for the items from `first` on.
  void randomizeFrom(size_t first);

  std::vector<GridItem*> grid;
  BLSlider* amountSlider = nullptr;
  BLBevelButton* randomizeButton = nullptr;
  float amount = kInitialAmount;
  BrushDefinition baseBrush;
};
