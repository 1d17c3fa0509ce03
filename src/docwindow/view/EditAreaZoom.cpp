// The zoom steps of the edit area, and the window title that shows the zoom.
#include <algorithm>
#include <cstdio>
#include <string>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/files/ShortenFileName.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Window.h"
#include "sketchbook/Sketchbook.h"

namespace {

// Zooms are 16.16 fixed point: 65536 shows the picture at 100 percent.
constexpr int32_t kFixedOne = 0x10000;
// A zoom within this of a step counts as that step.
constexpr int32_t kStepTolerance = 8;
constexpr int32_t kSmallestZoom = kFixedOne / 100;
constexpr int32_t kLargestZoom = 16 * kFixedOne;

// Multiplies in 64 bits so the product can't overflow, then cuts the fraction off: one third gives
// 21845, two thirds 43690.
constexpr int32_t fixedRatio(int n, int d) { return int32_t((int64_t(n) * kFixedOne) / d); }

// Must stay in ascending order, because GetNewScaleFactor relies on it in both directions.
constexpr int32_t kZoomSteps[] = {
    fixedRatio(1, 100), fixedRatio(3, 200), fixedRatio(2, 100), fixedRatio(3, 100), fixedRatio(1, 25),
    fixedRatio(1, 20),  fixedRatio(1, 16),  fixedRatio(1, 12),  fixedRatio(1, 8),   fixedRatio(1, 6),
    fixedRatio(1, 4),   fixedRatio(1, 3),   fixedRatio(1, 2),   fixedRatio(2, 3),   kFixedOne,
    2 * kFixedOne,      3 * kFixedOne,      4 * kFixedOne,      5 * kFixedOne,      6 * kFixedOne,
    7 * kFixedOne,      8 * kFixedOne,      12 * kFixedOne,     16 * kFixedOne};

constexpr short kTitleList = 1;
constexpr short kTitleEntry = 369;

// The search resumes behind the inserted text, so a token inside `with` is not expanded again.
// `what` must not be empty, or the loop would never end.
void replaceAll(std::string& text, std::string const& what, std::string const& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The zoom as a percentage, as the interface writes percentages: 100, 33.33, 111.1, 1600.
std::string percentText(int32_t zoom) {
  char text[32];
  const double percent = double(zoom) * 100.0 / kFixedOne;
  if (auto write = docwindow_hooks().percent_text) {
    write(percent, text);
    return text;
  }
  // Without the hook, four decimals are written and trailing zeros dropped: 65536 gives
  // "100.0000", then "100." and at last "100". The point stops the loop, so the zeros of 100
  // itself survive.
  std::snprintf(text, sizeof text, "%.4f", percent);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void TsryEditArea::InitSnapToScaleFactor() {
  if (snapScales.empty()) snapScales.assign(std::begin(kZoomSteps), std::end(kZoomSteps));
}

// Zooming out walks the whole list and keeps the last step below the zoom; zooming in stops at the
// first step above it. From 65536 that gives 43690 or 131072. With no step left, the zoom itself
// is returned, held to the limit on that side. The document must be set.
int32_t TsryEditArea::GetNewScaleFactor(bool zoomOut) {
  InitSnapToScaleFactor();
  const int32_t zoom = doc->zoom;
  int32_t next = zoom;
  if (zoomOut) {
    for (int32_t step : snapScales)
      if (step < zoom - kStepTolerance) next = step;
    return std::max(next, kSmallestZoom);
  }
  for (int32_t step : snapScales)
    if (step > zoom + kStepTolerance) {
      next = step;
      break;
    }
  return std::min(next, kLargestZoom);
}

void TsryEditArea::UpdateWindowTitle() {
  if (!doc || !window) return;
  TKVStringUTF8 pattern;
  GetIndexString(pattern, kTitleList, kTitleEntry);
  std::string title = pattern.ToUTF8();
  if (title.empty()) title = "{name}";
  replaceAll(title, "{percent}", percentText(doc->zoom));
  // A page goes by its place in the book; a document saved under a name of its own by that name.
  TKVStringUTF8 const file = doc->getFileName();
  Sketchbook const* book = Sketchbook::getInstance();
  TKVStringUTF8 name = book->isPage(file) ? TKVStringUTF8(book->getPageName(file)) : file;
  // Only the name is shortened, before it goes in, so the rest of the title doesn't count towards
  // the limit. The name is also filled in last, so a file name that contains "{percent}" is shown
  // as it is.
  shortenFileName(name, 25);
  replaceAll(title, "{name}", name.ToUTF8());
  window->setTitle(title);
}
