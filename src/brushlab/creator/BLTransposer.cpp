#include "brushlab/creator/BLTransposer.h"

#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLDraw.h"

namespace {

constexpr short kBLStringList = 800;
constexpr int32_t kTransposeIcon = 804;
constexpr int16_t kStepStroke = 2;
constexpr uint32_t kIconBackColour = 0xFFE5E5E5;
constexpr uint32_t kIconFrameColour = 0xFF848484;
constexpr uint32_t kTransposerIconFrameColour = 0xFF999999;

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

// Behind the two icons of a step.
class IconFrame : public BLView {
 public:
  explicit IconFrame(Rect const& r) : BLView(r) {}

 protected:
  void updateSelf() override {
    bl_fill(getWindow(), drawClip(), kIconBackColour);
    bl_frame(getWindow(), drawClip(), viewRect, kIconFrameColour);
  }
};

}  // namespace

void BLTransposerIcon::updateSelf() {
  // Without a category icon to show, the white the level lays over the frame's face.
  const int white = whiteSixteenths(transparencyLevel);
  const uint32_t grey = uint32_t(0xE5 + (0xFF - 0xE5) * white / 16);
  bl_fill(getWindow(), drawClip(), 0xFF000000 | grey << 16 | grey << 8 | grey);
  bl_frame(getWindow(), drawClip(), viewRect, kTransposerIconFrameColour);
}

void BLTransposer::GridItem::setBrush(BrushDefinition const& brush) {
  preview->setBrush(brush);
  iconA->invalidate();
  iconB->invalidate();
}

void BLTransposer::GridItem::setStrength(float s) {
  iconA->setTransparencyLevel(int16_t(s * 40.0f));
  iconB->setTransparencyLevel(int16_t(100.0f - s * 40.0f));
}

BLTransposer::BLTransposer(Rect const& r)
    : BLView(r), brushA(BLBrushController::instance().currentBrush()), brushB(brushA) {}

BLTransposer::~BLTransposer() = default;

void BLTransposer::create() {
  const int top = viewRect.top, left = viewRect.left, bottom = viewRect.bottom, right = viewRect.right;
  transposeButton = new BLBevelButton(R(top, right - 31, top + 30, right - 1), "", kTransposeIcon);
  transposeButton->setValueMessage(kBLMsgTranspose);
  transposeButton->addListener(this);
  transposeButton->setToolTip(kBLStringList, 35);
  addView(transposeButton);
  addView(new BLSeparator(R(top + 34, left + 1, top + 35, right - 1)));
  auto* lower =
      new BLSeparator(R(bottom - 37 + kSeparatorDrop, left + 1, bottom - 36 + kSeparatorDrop, right - 1));
  lower->setBindings(false, false, false, true);
  addView(lower);
  updateGrid();
  transpose(true);
}

int BLTransposer::stepsForHeight(int height) { return height >= 81 ? (height - 76) / 49 : 0; }

void BLTransposer::dropRecord(GridItem& item) {
  removeView(item.preview);
  removeView(item.frame);
  delete item.preview;
  delete item.frame;  // and its icons
  item = GridItem{};
}

void BLTransposer::updateGrid() {
  const int wanted = stepsForHeight(viewRect.bottom - viewRect.top);
  const int left = viewRect.left;
  for (int i = int(grid.size()); i < wanted; ++i) {
    const int y = viewRect.top + 39 + 49 * i;
    GridItem item;
    item.preview = new BLGridItem(R(y, left + 86, y + 44, viewRect.right - kRightAdjust));
    addView(item.preview);
    item.preview->setValueMessage(kBLMsgGridItem);
    item.preview->addListener(this);
    item.preview->setStrokeResourceID(kStepStroke);
    item.frame = new IconFrame(R(y, left + 1, y + 44, left + 82));
    addView(item.frame);
    item.iconA = new BLTransposerIcon(R(y + 7, left + 8, y + 37, left + 38));
    item.iconB = new BLTransposerIcon(R(y + 7, left + 44, y + 37, left + 74));
    item.frame->addView(item.iconA);
    item.frame->addView(item.iconB);
    grid.push_back(item);
  }
  if (int(grid.size()) > wanted) {
    for (size_t i = size_t(wanted); i < grid.size(); ++i) dropRecord(grid[i]);
    grid.resize(size_t(wanted));
    invalidate();
  }
  const float n = float(grid.size());
  for (size_t i = 0; i < grid.size(); ++i) grid[i].setStrength(float(i) / n);
}

void BLTransposer::transpose(bool readSelectors) {
  if (readSelectors) brushA = BLBrushController::instance().currentBrush();
  const TransposerEngine engine(brushA, brushB);
  const size_t n = grid.size();
  const float step = n > 1 ? 1.0f / float(n - 1) : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    BrushDefinition result;
    engine.DoTranspose(float(i) * step, result);
    grid[i].setBrush(result);
  }
}

void BLTransposer::resizeSelf(int dx, int dy) {
  BLView::resizeSelf(dx, dy);
  updateGrid();
  transpose(false);
}

void BLTransposer::listenToMessage(int32_t message, void* data) {
  if (message == kBLMsgTranspose) {
    transpose(true);
  } else if (message == kBLMsgGridItem) {
    if (auto* preview = static_cast<BLGridItem*>(data))
      BLBrushController::instance().setCurrentBrush(preview->getBrush(), true, 0.0f);
  }
}
