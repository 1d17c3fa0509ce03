// The edit area: where a document shows in its window's content, and the band copy that puts
// finished display rows into the window's surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

class EditAreaTest : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{640, 480};
  platform::Window* window =
      &backend.screen().createWindow(platform::WindowLayer::Document, "doc", {20, 20, 200, 150});
  canvas doc;

  void SetUp() override { doc.content_rect = Rect{0, 0, 100, 160}; }
  // The surface pixel of window (content) point (h, v).
  uint32_t At(int h, int v) const {
    platform::Rect const b = window->bounds(), c = platform::contentRect(*window);
    return window->surface().pixel(c.x - b.x + h, c.y - b.y + v);
  }
};

TEST_F(EditAreaTest, RulersTakeFifteenPixelsAtTopAndLeft) {
  TsryEditArea area(doc, window, &backend);
  ruler_record rulers;
  doc.rulers = &rulers;
  struct Case {
    bool shown;
    Rect image;
  } const cases[] = {{false, {0, 0, 100, 160}}, {true, {15, 15, 100, 160}}};
  for (Case const& c : cases) {
    rulers.shown = c.shown;
    Rect const r = area.GetImageRect();
    EXPECT_EQ((std::vector<short>{r.top, r.left, r.bottom, r.right}),
              (std::vector<short>{c.image.top, c.image.left, c.image.bottom, c.image.right}))
        << "rulers shown " << c.shown;
  }
  doc.rulers = nullptr;
}

TEST_F(EditAreaTest, BandGoesToTheContentOpaqueAndClipped) {
  TsryEditArea area(doc, window, &backend);
  window->surface().fill(0);
  // A band of 3 rows by 4 columns at window (10, 5), each pixel (row, column) numbered; the top
  // bytes hold layer transparencies that the screen must not show.
  Rect const band{5, 10, 8, 14};
  std::vector<uint32_t> pixels(12);
  for (int i = 0; i < 12; ++i) pixels[i] = 0x7F000000u | uint32_t(0x010203 * (i + 1));
  Rect const clip{6, 0, 100, 13};  // leaves out the first row and the last column
  area.CopyBand(pixels.data(), band, clip);
  for (int v = 4; v <= 8; ++v)
    for (int h = 9; h <= 14; ++h) {
      bool const inside = v >= 6 && v < 8 && h >= 10 && h < 13;
      uint32_t const want = inside ? 0xFF000000u | uint32_t(0x010203 * ((v - 5) * 4 + (h - 10) + 1)) : 0u;
      EXPECT_EQ(At(h, v), want) << "window point (" << h << ", " << v << ")";
    }
}

TEST_F(EditAreaTest, NothingIsWrittenOutsideTheWindowContent) {
  TsryEditArea area(doc, window, &backend);
  window->surface().fill(0);
  platform::Rect const c = platform::contentRect(*window);
  // A band reaching past the content's bottom right corner and above its top.
  Rect const band{short(-2), short(c.width - 2), short(c.height + 2), short(c.width + 2)};
  std::vector<uint32_t> pixels(size_t(4) * (c.height + 4), 0x00123456);
  area.CopyBand(pixels.data(), band, Rect{-100, -100, 1000, 1000});
  std::size_t written = 0;
  for (int y = 0; y < window->surface().height(); ++y)
    for (int x = 0; x < window->surface().width(); ++x) written += window->surface().pixel(x, y) != 0;
  EXPECT_EQ(written, std::size_t(2) * c.height);  // the content's last two columns only
  EXPECT_EQ(At(c.width - 1, c.height - 1), 0xFF123456u);
}

TEST_F(EditAreaTest, InvalidateAsksTheWindowForAnUpdate) {
  TsryEditArea area(doc, window, &backend);
  window->validate();
  area.InvalidateWindow(Rect{3, 3, 3, 9});  // empty: nothing changed
  EXPECT_FALSE(window->needsUpdate());
  area.InvalidateWindow(Rect{3, 3, 4, 9});
  EXPECT_TRUE(window->needsUpdate());
  window->validate();
  area.Invalidate();
  EXPECT_TRUE(window->needsUpdate());
}

TEST_F(EditAreaTest, WithoutAWindowNothingIsCopiedOrShown) {
  TsryEditArea area(doc, nullptr, &backend);
  EXPECT_FALSE(area.HasWindow());
  uint32_t pixel = 0x00FFFFFF;
  area.CopyBand(&pixel, Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1});
  area.Invalidate();
  int const before = backend.presentCount();
  TsryEditArea shown(doc, window, &backend);
  shown.Flush(Rect{0, 0, 1, 1});
  EXPECT_EQ(backend.presentCount(), before + 1);
}

}  // namespace
