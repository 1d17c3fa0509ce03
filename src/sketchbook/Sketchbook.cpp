#include "sketchbook/Sketchbook.h"

#include <algorithm>

#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "base/hooks/HooksRegistry.h"

namespace {

using Vonti::Tessary::Framework::String::Table;

constexpr wchar_t kStrings[] = L"Sketchbook Strings";
constexpr double kFallbackResolution = 72.0;
constexpr int kFallbackMonitorWidth = 1024, kFallbackMonitorHeight = 768;
constexpr char kFirstPageKey[] = "1";
constexpr uint32_t kWhite = 0x00FFFFFF;  // the top byte is transparency: opaque white

void replaceAll(std::wstring& text, std::wstring const& what, std::wstring const& with) {
  for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

JOT_HOOKS_RECORD(SketchbookHooks, sketchbook_hooks)

Sketchbook& Sketchbook::getInstance() {
  static Sketchbook book;
  return book;
}

void Sketchbook::getDefaultPageSize(int* width, int* height, double* resolution) {
  int w = kFallbackMonitorWidth, h = kFallbackMonitorHeight;
  if (sketchbook_hooks().monitor_size) sketchbook_hooks().monitor_size(&w, &h);
  // Three quarters of the screen, but at least a pixel: a screen one pixel across still has a page.
  *width = std::max(1, w * 3 / 4);
  *height = std::max(1, h * 3 / 4);
  *resolution =
      sketchbook_hooks().screen_resolution ? sketchbook_hooks().screen_resolution() : kFallbackResolution;
}

bool Sketchbook::initInstance(short) {
  pageKeys.assign(1, TKVStringUTF8(kFirstPageKey));
  int width = 0, height = 0;
  double resolution = 0;
  getDefaultPageSize(&width, &height, &resolution);
  canvas* page = make_picture(short(height), short(width), TKVStringUTF8(kFirstPageKey), kWhite, false);
  if (!page) return false;
  page->resolution = float(resolution);
  if (!sketchbook_hooks().make_edit_window || !sketchbook_hooks().make_edit_window(page)) {
    dispose_picture(page);
    return false;
  }
  return true;
}

std::wstring Sketchbook::getBookName() const {
  return Table::instance().getString(kStrings, L"Untitled_Book");
}

std::wstring Sketchbook::getPageName(TKVStringUTF8 const& key) const {
  std::wstring name = Table::instance().getString(kStrings, L"Default_Pagename_Format");
  replaceAll(name, L"{0}", getBookName());
  for (std::size_t i = 0; i < pageKeys.size(); ++i)
    if (pageKeys[i] == key) {
      replaceAll(name, L"{1}", std::to_wstring(i + 1));
      break;
    }
  return name;
}
