/*
 * Runs a tab that shows blends between one base brush and its random variations in a two-column
 * grid. create() builds the controls, then the grid, then fills the items, since updateGrid() only
 * makes items and randomizeFrom() gives them their brushes. Button, slider and item clicks all
 * arrive in listenToMessage(). The tab's amount is copied into each item, which keeps its own base
 * and randomized brush and so can blend again without a new random draw.
 */
#include "brushlab/creator/BLRandomizer.h"

#include <cstdio>
#include <cstring>

#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLSettings.h"

namespace {

constexpr short kBLStringList = 800;
constexpr int32_t kRandomizeIcon = 803;
constexpr int16_t kGridStroke = 1;
constexpr short kAmountPicture = 802;

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

// The slider's whole value, without leading blanks.
void report_whole_value(long value, unsigned char* text, bool) {
  // `value` is 16.16 fixed point and `text` a Pascal string, a length byte and then the characters
  // with no terminator: 8 << 16 prints as " 8" and leaves as length 1 and "8".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", int(value >> 16));
  const char* p = buf;
  while (*p == ' ') ++p;
  const size_t n = std::strlen(p);
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, p, n);
}

}  // namespace

void BLRandomizer::GridItem::setBrushes(BrushDefinition const& base, BrushDefinition const& randomized) {
  baseBrush = base;
  randomizedBrush = randomized;
  calculateBrush();
}

void BLRandomizer::GridItem::setAmount(float a) {
  amount = a;
  calculateBrush();
}

void BLRandomizer::GridItem::calculateBrush() {
  // The amount may be set before the brushes, as updateGrid() does with a new item; the blend then
  // waits for setBrushes().
  if (!baseBrush || !randomizedBrush) return;
  BrushDefinition result;
  TransposerEngine(baseBrush, randomizedBrush).DoTranspose(amount, result);
  setBrush(result);
}

BLRandomizer::BLRandomizer(Rect const& r)
    : BLCommonTab(r), baseBrush(BLBrushController::instance().currentBrush()) {}

void BLRandomizer::create() {
  BLCommonTab::create();
  const int top = viewRect.top, left = viewRect.left, bottom = viewRect.bottom, right = viewRect.right;
  randomizeButton = new BLBevelButton(R(top, right - 31, top + 30, right - 1), "", kRandomizeIcon);
  randomizeButton->setValueMessage(kBLMsgRandomize);
  randomizeButton->addListener(this);
  randomizeButton->setToolTip(kBLStringList, 27);
  addView(randomizeButton);

  addView(new BLSeparator(R(top + 34, left + 1, top + 35, right - 1)));

  amountSlider = new BLSlider(R(bottom - 30, left + 1, bottom - 4, right - 1), 1, 10, 8);
  amountSlider->setValueMessage(kBLMsgAmount);
  amountSlider->setPictureID(kAmountPicture);
  amountSlider->setTicks(10);
  amountSlider->setReportProc(report_whole_value);
  amountSlider->addListener(this);
  amountSlider->setBindings(false, false, false, true);
  amountSlider->setToolTip(kBLStringList, 31);
  addView(amountSlider);

  createBrushSelectors(R(top, left + 1, top + 30, right - 40));
  updateGrid();
  randomize();
}

// The 50-pixel pitch is a 43-pixel item and a 7-pixel gap. A height of 266 gives h = 265 and (265
// - 65) / 50 = 4 rows; the last ends 232 pixels down, just above the slider at 236. The first row
// appears at a height of 116.
int BLRandomizer::rowsForHeight(int height) {
  const int h = height - kHeightAdjust;
  return h >= 72 ? (h - 65) / 50 : 0;
}

void BLRandomizer::updateGrid() {
  const int wanted = rowsForHeight(viewRect.bottom - viewRect.top);
  const int present = int(grid.size()) / 2;
  if (wanted > present) {
    // Adding the 8-pixel gutter before halving makes both columns equal: a width of 200 gives a
    // pitch of 104 and items that span 1 to 96 and 105 to 200.
    const int w = (viewRect.right - viewRect.left + 8) / 2;
    const int itemWidth = w - 8;
    for (int r = present; r < wanted; ++r) {
      const int itemTop = viewRect.top + 38 + kHeightAdjust + 50 * r;
      for (int c = 0; c < 2; ++c) {
        const int itemLeft = viewRect.left + c * w;
        auto* item = new GridItem(R(itemTop, itemLeft + 1, itemTop + 43, itemLeft + itemWidth));
        addView(item);
        item->setValueMessage(kBLMsgGridItem);
        item->addListener(this);
        item->setStrokeResourceID(kGridStroke);
        item->setAmount(amount);
        grid.push_back(item);
      }
    }
  } else if (wanted < present) {
    while (grid.size() > size_t(wanted) * 2) {
      // Rows go from the bottom up, and each item leaves both the grid and the view before it is
      // deleted, so neither keeps a dangling pointer.
      GridItem* item = grid.back();
      grid.pop_back();
      removeView(item);
      delete item;
    }
    invalidate();
  }
}

void BLRandomizer::randomizeFrom(size_t first) {
  if (first >= grid.size()) return;
  const RandomizerEngine engine(baseBrush, 0, 0.0f);
  for (size_t i = first; i < grid.size(); ++i) {
    BrushDefinition randomized;
    engine.DoRandomize(randomized);
    grid[i]->setBrushes(baseBrush, randomized);
  }
}

void BLRandomizer::randomize() { randomizeFrom(0); }

void BLRandomizer::amountChanged(float a) {
  // Each setAmount() blends and sets a brush again, so an unchanged amount stops here.
  if (a == amount) return;
  amount = a;
  for (GridItem* item : grid) item->setAmount(a);
}

void BLRandomizer::resizeSelf(int dx, int dy) {
  BLView::resizeSelf(dx, dy);
  const size_t before = grid.size();
  updateGrid();
  // Only items added by this resize get variations; those already on show keep theirs. After a
  // shrink `before` is past the end and nothing happens.
  randomizeFrom(before);
}

void BLRandomizer::listenToMessage(int32_t message, void* data) {
  switch (message) {
    case kBLMsgRandomize:
      // The base brush is read again only here, so choosing a grid item leaves the grid built on
      // the old base.
      baseBrush = BLBrushController::instance().currentBrush();
      randomize();
      break;
    case kBLMsgGridItem:
      if (auto* item = static_cast<GridItem*>(data))
        BLBrushController::instance().setCurrentBrush(item->getBrush(), true, 0.0f);
      break;
    case kBLMsgAmount:
      // Slider values 1 to 10 map to amounts 0 to 1: the initial 8 gives 7/9, which equals
      // kInitialAmount. setSettings() applies the inverse.
      if (amountSlider) amountChanged(float(amountSlider->getShortValue() - 1) / 9.0f);
      break;
    default:
      break;
  }
}

void BLRandomizer::getSettings(BLSettings& settings) const { settings.randomizerAmount = amount; }

void BLRandomizer::setSettings(BLSettings const& settings) {
  if (!amountSlider || settings.version < 1) return;
  amountSlider->setFloatValue(9.0f * settings.randomizerAmount + 1.0f);
  amountChanged(settings.randomizerAmount);
}
