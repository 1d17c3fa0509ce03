// The scrolling thumbnail lists of the layers palette and the masks list: the rows shown, a refresh
// that repaints only rows whose thumbnails went stale, double clicks, and the drawing primitives
// of a row (background, label, thumbnail cell, boxes, pictures, eye box). Drawing is in the
// palette window's content coordinates.
#pragma once

#include <optional>

#include "palettes/controls/PalettedBuddy.h"

struct PixelMap;

namespace palettes {

// Clips palette drawing to `rect` (within the clip already in force) for its lifetime.
class CRegionClipper {
 public:
  CRegionClipper(const Rect& rect, platform::Window* const& window);
  // Keeps the clip in force, to put it back later.
  CRegionClipper();
  ~CRegionClipper();
  CRegionClipper(const CRegionClipper&) = delete;
  CRegionClipper& operator=(const CRegionClipper&) = delete;

 private:
  std::optional<Rect> saved_;
};

// Colours of the rows.
constexpr unsigned long kRowSeparator = 0x808080;

class CThumbListTessary : public CPalettedBuddy {
 public:
  void OnDraw(platform::Window* const& window, const Rect& rect) override;
  // Draws only the rows whose thumbnails are stale.
  void OnRefresh(platform::Window* const& window, const Rect& rect);
  // A click at `when` (ticks) on `row` within the double-click time of the last, less than 3
  // pixels from it both ways and on the same row; every click is remembered.
  bool IsDoubleClick(const Point& where, short row, long when);

  virtual short GetItemHeight() = 0;
  virtual short GetStartIndex() = 0;
  // One past the last row.
  virtual short GetLastIndex() = 0;
  virtual bool IsItemThumbDirty(short) { return true; }
  virtual bool OnDrawItem(short row, Rect rowRect, platform::Window* const& window) = 0;
  virtual void OnResizeHeight(short height) = 0;
  // Whether rows are drawn at all (a list without a document shows empty rows).
  virtual bool HasDocument() = 0;

  // Row primitives; each leaves the colour black.
  static void DrawItemBackground(platform::Window* const& window, bool selected, const Rect& r);
  static void DrawTextLabel(const unsigned char* text, bool selected, bool, const Rect& r,
                            platform::Window* const& window);
  // A size x size cell at `topLeft` (grey, with a darker rim) and the thumbnail centred in it.
  static void DrawPixMap(const PixelMap* thumbnail, short size, const Point& topLeft,
                         platform::Window* const& window);
  static void DrawBox(platform::Window* const& window, const Rect& r, bool selected, bool sunken,
                      bool filled);
  static void DrawPikt(short id, const Rect& r, platform::Window* const& window);
  // The eye box at the row's left; `r` becomes the eye picture's place.
  static void DrawEyeBox(platform::Window* const& window, Rect& r, bool selected, bool visible);

 protected:
  bool refreshing() const { return refreshing_; }

 private:
  long last_click_time_ = -1;
  Point last_click_{0, 0};
  short last_click_row_ = -1;
  bool refreshing_ = false;
};

}  // namespace palettes
