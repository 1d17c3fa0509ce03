/*
 * Fills a tab with as many steps as its height allows, each a brush that TransposerEngine makes
 * between brush A and brush B. updateGrid makes or drops the rows and sets the icon levels, and
 * transpose then fills every row; the levels show only once transpose has led to updateIcon, so
 * the two run in that order. The target's keys pass to and from BLSettings as length-prefixed
 * fields of 64 bytes.
 */
#include "brushlab/creator/BLTransposer.h"

#include <algorithm>
#include <cstring>

#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLDraw.h"
#include "brushlab/creator/BLSettings.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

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

BLTransposerIcon::~BLTransposerIcon() {
  if (picture) FullDisposeHandle(picture);
}

// The pixels are copied afresh from the selector each time, so the fade starts from the unfaded
// icon and doesn't build up over repeated calls. Every early return before the picture is replaced
// leaves the earlier one showing.
void BLTransposerIcon::updateIcon() {
  std::vector<std::uint8_t> const* icon = selector ? selector->GetSelectedIcon() : nullptr;
  if (!icon) return;
  int16_t b[4];
  std::memcpy(b, icon->data(), sizeof b);
  // The icon begins with top, left, bottom and right as 16-bit values, so 0, 0, 30, 30 means 30
  // rows of 30 columns and needs 3600 bytes after the header. The length test keeps the pixel copy
  // inside the icon's data.
  const int rows = b[2] - b[0], columns = b[3] - b[1];
  if (rows <= 0 || columns <= 0 ||
      icon->size() < size_t(kPicHeaderBytes) + size_t(rows) * size_t(columns) * 4)
    return;
  if (picture && (pic_rows(picture) != rows || pic_columns(picture) != columns)) {
    FullDisposeHandle(picture);
    picture = nullptr;
  }
  if (!picture) picture = make_new_pic(short(rows), short(columns));
  if (!picture) return;
  std::memcpy(pic_pixels(picture), icon->data() + kPicHeaderBytes, size_t(rows) * size_t(columns) * 4);
  Rect whole = pic_bounds(picture);
  // The sixteenths become a share of 65536: level 50 gives 6 and so 24576, level 100 gives 13 and
  // so 53248.
  transparent_fill_pic_rect(picture, &whole, 0xFFFFFF, long(whiteSixteenths(transparencyLevel)) * 65536 / 16);
  invalidate();
}

void BLTransposerIcon::updateSelf() {
  if (picture) {
    const Rect b = pic_bounds(picture);
    const int columns = b.right - b.left;
    const Rect at{viewRect.top, viewRect.left,
                  short(std::min<int>(viewRect.bottom, viewRect.top + b.bottom - b.top)),
                  short(std::min<int>(viewRect.right, viewRect.left + columns))};
    bl_draw_pixels(getWindow(), drawClip(), at, pic_pixels(picture), columns, nullptr);
  } else {
    // No category icon to show: the white the level lays over the frame's face.
    const int white = whiteSixteenths(transparencyLevel);
    const uint32_t grey = uint32_t(0xE5 + (0xFF - 0xE5) * white / 16);
    bl_fill(getWindow(), drawClip(), 0xFF000000 | grey << 16 | grey << 8 | grey);
  }
  bl_frame(getWindow(), drawClip(), viewRect, kTransposerIconFrameColour);
}

void BLTransposer::GridItem::setBrush(BrushDefinition const& brush) {
  preview->setBrush(brush);
  iconA->updateIcon();
  iconB->updateIcon();
}

// A's level climbs from 0 towards 40 while B's falls from 100 towards 60. For the third of four
// steps s is 0.5, so A gets 20 and B gets 80, which whiteSixteenths turns into 2 and 10.
void BLTransposer::GridItem::setStrength(float s) {
  iconA->setTransparencyLevel(int16_t(s * 40.0f));
  iconB->setTransparencyLevel(int16_t(100.0f - s * 40.0f));
}

BLTransposer::BLTransposer(Rect const& r)
    : BLCommonTab(r), brushA(BLBrushController::instance().currentBrush()), brushB(brushA) {}

BLTransposer::~BLTransposer() = default;

void BLTransposer::create() {
  BLCommonTab::create();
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
  // Both selector rows come before updateGrid, because the icons of each step are handed the
  // selector pointers when they are built.
  createBrushSelectors(R(top, left + 1, top + 30, right - 40));
  createBrushSelectors(R(bottom - 31, left + 1, bottom - 1, right - 1), targetBrushSelector,
                       targetVariantSelector, true);
  targetBrushSelector->setLinkedToGlobalBrush(false);
  targetVariantSelector->setLinkedToGlobalBrush(false);
  updateGrid();
  transpose(true);
}

// A row takes 49 pixels, 44 for itself and 5 for the gap, and 76 are kept for the bars: height 370
// gives 294 / 49 = 6, height 124 gives 0. The guard keeps very small heights from giving a
// negative count, which updateGrid would convert to a huge size_t.
int BLTransposer::stepsForHeight(int height) { return height >= 81 ? (height - 76) / 49 : 0; }

void BLTransposer::dropRecord(GridItem& item) {
  removeView(item.preview);
  removeView(item.frame);
  delete item.preview;
  delete item.frame;  // and its icons
  item = GridItem{};
}

// Rows that still fit are kept; only the difference is added or dropped at the lower end. The
// levels depend on the row count, so they are set again for all rows, and with no rows nothing is
// divided by n.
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
    item.iconA = new BLTransposerIcon(R(y + 7, left + 8, y + 37, left + 38), getBrushSelector());
    item.iconB = new BLTransposerIcon(R(y + 7, left + 44, y + 37, left + 74), targetBrushSelector);
    // The frame is already in the tab here, so the icons inherit its final hidden, disabled and
    // active state; putInside doesn't pass that state on to children added earlier.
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
  if (readSelectors) {
    brushA = BLBrushController::instance().currentBrush();
    // B is the target variant as its file holds it. It is read aside: making it current and then
    // the user's variant again would switch tools, remember variants and drop the user's edits.
    if (targetBrushSelector && targetVariantSelector && targetVariantSelector->GetSelectedIndex() >= 0)
      if (auto open = variant_switch_hooks().open_variant_file) {
        // Reading into a local means that a failed open leaves the B held before.
        BrushDefinition target;
        if (open(target, targetVariantSelector->Library(), targetBrushSelector->GetSelectedKey(),
                 targetVariantSelector->GetSelectedKey()))
          brushB = target;
      }
  }
  const TransposerEngine engine(brushA, brushB);
  const size_t n = grid.size();
  // The steps include both ends: five rows give 0, 0.25, 0.5, 0.75 and 1. A single row sits at 0,
  // and the test avoids a division by zero.
  const float step = n > 1 ? 1.0f / float(n - 1) : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    BrushDefinition result;
    engine.DoTranspose(float(i) * step, result);
    grid[i].setBrush(result);
  }
}

// The rectangle changes first because updateGrid measures it. New rows have no brush yet, so
// transpose follows, with false so that a resize keeps the pair of brushes already held.
void BLTransposer::resizeSelf(int dx, int dy) {
  BLView::resizeSelf(dx, dy);
  updateGrid();
  transpose(false);
}

void BLTransposer::listenToMessage(int32_t message, void* data) {
  if (message == kBLMsgTranspose) {
    transpose(true);
  } else if (message == kBLMsgGridItem) {
    // The cast is unchecked, so this message has to carry the BLGridItem itself as its data.
    if (auto* preview = static_cast<BLGridItem*>(data))
      BLBrushController::instance().setCurrentBrush(preview->getBrush(), true, 0.0f);
  }
}

namespace {

// Byte 0 holds the length and at most 63 bytes follow, without a terminator; a 70-byte key keeps
// its first 63.
void put_key(std::string const& key, unsigned char* out /* 64 */) {
  const size_t n = key.size() < 63 ? key.size() : 63;
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, key.data(), n);
}

// The stored length is capped, so a first byte of 200 still reads only 63 bytes.
std::string get_key(unsigned char const* in /* 64 */) {
  return std::string(reinterpret_cast<char const*>(in + 1), in[0] < 63 ? in[0] : 63);
}

}  // namespace

void BLTransposer::getSettings(BLSettings& settings) const {
  if (!targetBrushSelector || !targetVariantSelector) return;
  put_key(targetBrushSelector->GetSelectedKey(), settings.transposerCategory);
  put_key(targetVariantSelector->GetSelectedKey(), settings.transposerVariant);
}

void BLTransposer::setSettings(BLSettings const& settings) {
  if (settings.version < 1 || !targetBrushSelector || !targetVariantSelector) return;
  // The category first, so that the variants are those of the stored category.
  targetBrushSelector->SelectByKey(get_key(settings.transposerCategory));
  targetBrushSelector->invalidate();
  targetBrushSelector->broadcastValueMessage(targetBrushSelector);
  targetVariantSelector->SelectByKey(get_key(settings.transposerVariant));
  targetVariantSelector->invalidate();
  targetVariantSelector->broadcastValueMessage(targetVariantSelector);
}

// The defaults take the same path as stored settings; version is 1 because setSettings ignores
// anything lower.
void BLTransposer::getDefaults() {
  BLSettings defaults;
  defaults.version = 1;
  TKVStringUTF8 text;
  GetIndexString(text, kBLStringList, 36);
  put_key(text.ToUTF8(), defaults.transposerCategory);
  GetIndexString(text, kBLStringList, 37);
  put_key(text.ToUTF8(), defaults.transposerVariant);
  setSettings(defaults);
}
