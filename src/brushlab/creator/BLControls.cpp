/*
 * Draws the creator's controls within the current clip and turns clicks into value messages.
 * Buttons and tabs are painted wholly here, while BLSlider wraps a legacy slider that exists only
 * once the view has a window. That slider is made over a fixed rectangle with fixed settings, so
 * moving or resizing disposes of it and makes it anew. Setters merely store values, which take
 * effect the next time it is made.
 */
#include "brushlab/creator/BLControls.h"

#include <cmath>

#include "brushlab/creator/BLDraw.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/windows/PictureBlit.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"

namespace {

constexpr uint32_t kFaceColour = 0xFFF4F4F4;
constexpr uint32_t kEdgeColour = 0xFF8A8A8A;
constexpr uint32_t kPressedColour = 0xFFBABABA;
constexpr uint32_t kTickColour = 0xFFBABABA;
constexpr short kSliderHeight = 14;

}  // namespace

bool BLControl::mouseDownSelf(BLEvent const&) {
  broadcastValueMessage(this);
  return true;
}

void BLBevelButton::updateSelf() {
  bl_fill(getWindow(), drawClip(), kFaceColour);
  bl_frame(getWindow(), drawClip(), viewRect, kEdgeColour);
  if (resourceId == 0 && !title.empty()) {
    const double w = bl_label_width(title);
    // Centres the label: in a button 80 wide, a label of 50 starts 15 in. One wider than the
    // button starts at the left edge instead of before it.
    const short left = short(viewRect.left + std::max(0.0, ((viewRect.right - viewRect.left) - w) / 2));
    const short baseline = short((viewRect.top + viewRect.bottom) / 2 + 5);
    bl_draw_label(getWindow(), drawClip(), Rect{viewRect.top, left, short(baseline + 2), viewRect.right},
                  title);
  }
  if (resourceId != 0)
    for (Rect const& piece : drawClip().pieces())
      palettes::DrawColourIcon(short(resourceId), viewRect, piece, getWindow());
}

void BLSeparator::updateSelf() {
  const short mid = short((viewRect.top + viewRect.bottom) / 2);
  // A line one pixel high across the middle of the view.
  BLRegion line(Rect{mid, viewRect.left, short(mid + 1), viewRect.right});
  line.intersect(drawClip());
  bl_fill(getWindow(), line, kEdgeColour);
}

void BLTabControl::addTab(std::string const& name, BLView* page) {
  if (!page) return;
  names.push_back(name);
  pages.push_back(page);
  // Pages other than the current one are hidden before they become children. As current starts at
  // 0, the first page added is left as it is.
  if (int32_t(pages.size()) - 1 != current) page->show(false);
  addView(page);
  invalidate();
}

void BLTabControl::setCurrentTab(int32_t index) {
  if (index == current || index < 0 || index >= int32_t(pages.size())) return;
  // The old page is hidden before the new one is shown, and listeners hear of it only when both
  // are done. They get the address of the member, not a copy, so it is good only while the control
  // lives.
  if (current >= 0 && current < int32_t(pages.size())) pages[size_t(current)]->show(false);
  current = index;
  pages[size_t(current)]->show(true);
  invalidate();
  broadcastValueMessage(&current);
}

Rect BLTabControl::getInternalRect() const {
  return Rect{short(viewRect.top + kTabHeight + 1), short(viewRect.left + 1), short(viewRect.bottom - 1),
              short(viewRect.right - 1)};
}

int32_t BLTabControl::tabAt(Point p) const {
  if (names.empty() || p.v < viewRect.top || p.v >= viewRect.top + kTabHeight) return -1;
  const int width = (viewRect.right - viewRect.left) / int(names.size());
  if (width <= 0 || p.h < viewRect.left) return -1;
  // Tab width is a whole number, so the division can leave a strip at the right. With three tabs
  // over 100 pixels each is 33 wide, and an offset of 99 gives index 3, which counts as no tab.
  const int i = (p.h - viewRect.left) / width;
  return i < int(names.size()) ? i : -1;
}

void BLTabControl::updateSelf() {
  bl_fill(getWindow(), drawClip(), kFaceColour);
  bl_frame(getWindow(), drawClip(),
           Rect{short(viewRect.top + kTabHeight), viewRect.left, viewRect.bottom, viewRect.right},
           kEdgeColour);
  if (names.empty()) return;
  // The same division as in tabAt, so the drawn tabs and the clickable ones agree.
  const int width = (viewRect.right - viewRect.left) / int(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    // One pixel taller than kTabHeight, so that the tab overlaps the top line of the page frame.
    const Rect tab{viewRect.top, short(viewRect.left + int(i) * width), short(viewRect.top + kTabHeight + 1),
                   short(viewRect.left + int(i + 1) * width)};
    BLRegion area(tab);
    area.intersect(drawClip());
    bl_fill(getWindow(), area, int32_t(i) == current ? kPressedColour : kFaceColour);
    bl_frame(getWindow(), area, tab, kEdgeColour);
    const double w = bl_label_width(names[i]);
    const short left = short(tab.left + std::max(0.0, ((tab.right - tab.left) - w) / 2));
    bl_draw_label(getWindow(), area, Rect{tab.top, left, short(tab.bottom - 4), tab.right}, names[i]);
  }
}

bool BLTabControl::mouseDownSelf(BLEvent const& event) {
  if (int32_t tab = tabAt(event.where); tab >= 0) setCurrentTab(tab);
  return true;
}

BLSlider::BLSlider(Rect const& r, short min, short max, short v)
    : BLView(r), minimum(int32_t(min) << 16), maximum(int32_t(max) << 16), value(long(v) << 16) {
  setOpaque(false);
  sliderRect = r;
  const int height = r.bottom - r.top;
  // A view taller than 14 gets a slider of 14 centred in it: a height of 30 moves it down by 8. A
  // lower view is used whole.
  if (height > kSliderHeight) sliderRect.bottom = short(r.top + kSliderHeight);
  const int shift = (height - (sliderRect.bottom - sliderRect.top)) / 2;
  sliderRect.top = short(sliderRect.top + shift);
  sliderRect.bottom = short(sliderRect.bottom + shift);
}

BLSlider::~BLSlider() {
  // The legacy slider belongs to this view.
  if (legacy) palettes::dispose_slider(legacy);
}

// Moves the slider down 5 to make room for the marks above it. Each call moves it again and does
// not remake an existing legacy slider, so call it once, before create.
void BLSlider::setTicks(short n) {
  ticks = n;
  sliderRect.top = short(sliderRect.top + 5);
  sliderRect.bottom = short(sliderRect.bottom + 5);
}

void BLSlider::setPictureID(short id) {
  pictureId = 0;
  pictureWidth = pictureHeight = 0;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(platform::fourCharCode("PIKT"), id);
  if (!res) return;
  // Copied, because the resource is released before its bytes are read.
  const std::vector<std::uint8_t> data = res->data;
  store.Release(res);
  if (data.size() < 8) return;
  // The data opens with four big-endian 16-bit words: top, left, bottom, right.
  const auto word = [&](int i) { return int(std::int16_t(platform::loadBE16(data.data() + 2 * i))); };
  const int height = word(2) - word(0), width = word(3) - word(1);
  // Needs four bytes a pixel after the 8-byte header: a 16 by 16 picture takes at least 1032
  // bytes. The picture id is set only after this check, so a failure leaves it at 0.
  if (width <= 0 || height <= 0 || (data.size() - 8) / 4 < size_t(width) * size_t(height)) return;
  pictureId = id;
  pictureWidth = short(width);
  pictureHeight = short(height);
}

// Sets the slider's own value, not one supplied through setPValue; 0.5 becomes 32768.
void BLSlider::setFloatValue(float f) { value = std::lround(double(f) * 65536.0); }

std::vector<short> BLSlider::tickPositions() const {
  std::vector<short> out;
  if (ticks < 2) return out;
  const int x0 = sliderRect.left + 9, x1 = sliderRect.right - 9, w = x1 - x0;
  out.push_back(short(x0));
  // Inner ticks are rounded up. With four ticks over 100 pixels they fall at 34 and 67, between
  // the ends at 0 and 100.
  for (int i = 1; i <= ticks - 2; ++i) out.push_back(short(x0 + (i * w + ticks - 2) / (ticks - 1)));
  out.push_back(short(x1));
  return out;
}

void BLSlider::create() { remake(); }

void BLSlider::remake() {
  // Disposed before the window test, so a view without a window ends up with no legacy slider.
  if (legacy) {
    palettes::dispose_slider(legacy);
    legacy = nullptr;
  }
  platform::Window* w = getWindow();
  if (!w) return;
  trackRect = sliderRect;
  // The track gives up room on the left for the picture and title, each with a gap of 5: a picture
  // 16 wide and a title of 40 move it in by 66.
  if (pictureId != 0) trackRect.left = short(trackRect.left + pictureWidth + 5);
  if (!title.empty()) trackRect.left = short(trackRect.left + short(bl_label_width(title)) + 5);
  if (report) {
    unsigned char text[256] = {};
    // The maximum's text sets the space kept on the right. It is a Pascal string, with its length
    // in the first byte.
    report(maximum, text, false);
    const std::string shown(reinterpret_cast<char const*>(text + 1), text[0]);
    trackRect.right = short(trackRect.right - short(bl_label_width(shown)) - 7);
  }
  Rect made = trackRect;
  made.top = short(made.top + 2);
  legacy = palettes::make_slider(&made, minimum, maximum, pValue, w, change,
                                 title.empty() ? nullptr : title.c_str(), report, step, report != nullptr);
}

void BLSlider::updateSelf() {
  if (legacy) palettes::draw_slider(legacy);
  if (pictureId != 0) {
    const short top = short(sliderRect.top + (sliderRect.bottom - sliderRect.top - pictureHeight) / 2);
    const Rect at{top, viewRect.left, short(top + pictureHeight), short(viewRect.left + pictureWidth)};
    for (Rect const& piece : drawClip().pieces()) palettes::DrawPikt(pictureId, at, piece, getWindow());
  }
  if (ticks >= 2) {
    const std::vector<short> xs = tickPositions();
    for (size_t i = 0; i < xs.size(); ++i) {
      // The first and last ticks are 7 high and the others 4, all ending 4 above the slider.
      const bool end = i == 0 || i + 1 == xs.size();
      const short bottom = short(sliderRect.top - 4), top = short(bottom - (end ? 7 : 4));
      BLRegion tick(Rect{top, xs[i], bottom, short(xs[i] + 1)});
      tick.intersect(drawClip());
      bl_fill(getWindow(), tick, kTickColour);
    }
  }
}

bool BLSlider::mouseDownSelf(BLEvent const& event) {
  const Rect& s = sliderRect;
  if (!legacy || event.where.v < s.top || event.where.v >= s.bottom || event.where.h < s.left ||
      event.where.h >= s.right)
    return true;
  const long before = *pValue;
  Point where = event.where;
  palettes::track_slider(legacy, &where);
  // Listeners are told once, after tracking, and only if the value ended up different.
  if (*pValue != before) valueChanged();
  return true;
}

void BLSlider::valueChanged() { broadcastValueMessage(pValue); }

void BLSlider::moveSelf(int dx, int dy) {
  BLView::moveSelf(dx, dy);
  // sliderRect is kept apart from the view's rectangle, so it has to be shifted by the same
  // amount.
  sliderRect = Rect{short(sliderRect.top + dy), short(sliderRect.left + dx), short(sliderRect.bottom + dy),
                    short(sliderRect.right + dx)};
  if (legacy) remake();
}

void BLSlider::resizeSelf(int dx, int dy) {
  BLView::resizeSelf(dx, dy);
  // Only the far edges follow the resize; the top and left stay where they were.
  sliderRect.right = short(sliderRect.right + dx);
  sliderRect.bottom = short(sliderRect.bottom + dy);
  if (legacy) remake();
}
