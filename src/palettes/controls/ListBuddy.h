// The list buddy: a scrolling list of items (an icon and a key each) inside a palette's rectangle,
// as rows with names or as a grid of icons, with a selection, double-clicks, a contextual click and
// tear-off (an item dragged out of the palette). Its view mode is kept in the settings file
// ('TRTS'). Subclasses fill the items (ResetData) and act on a pick, a double-click or a tear-off.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "raster/RasterTypes.h"
#include "palettes/controls/PalettedBuddy.h"

namespace palettes {

struct CListItem {
  CListItem() = default;
  CListItem(std::string key_, char** icon_ = nullptr) : icon(icon_), key(std::move(key_)) {}
  virtual ~CListItem() = default;
  virtual void SetDisplayName(const std::string&) {}

  char** icon = nullptr;  // a legacy picture, the subclass's that made it
  std::string key;
};

class CListBuddy : public CPalettedBuddy {
 public:
  static constexpr std::uint32_t kSettingsType = 0x54525453;  // 'TRTS'
  static constexpr short kScrollStrip = 11;
  static constexpr std::uint32_t kFrame = 0x999999;
  static constexpr long kModifierMask = 0x1B00, kControlAlone = 0x1000;  // legacy modifier bits
  static constexpr short kRowMode = 1, kGridMode = 2;

  CListBuddy(short settingsID, bool applyWorkspace);
  ~CListBuddy() override;
  CListBuddy(const CListBuddy&) = delete;
  CListBuddy& operator=(const CListBuddy&) = delete;

  bool OnHit(platform::Window* const& window, const Rect& r, const Point& p, long when,
             unsigned short modifiers) override;
  void OnDraw(platform::Window* const& window, const Rect& r) override;
  // The key of the item under `p`, length-prefixed; nothing without a buffer or an item there.
  bool OnToolTipText(const Rect& r, const Point& p, unsigned char* text);
  void OnToolTip(const Rect& r, const Point& p, unsigned char* text) override { OnToolTipText(r, p, text); }

  virtual void ResetData();
  virtual void OnChange() {}
  virtual void SetCurrent(short row) { m_firstRow = row; }
  virtual void GetScrollMetrics(short* min, short* max, short* value, short* page) const;
  virtual bool ChangeMode(short mode);
  char** GetSelectedIcon() const;
  virtual void ReadSettings();
  virtual void WriteSettings();
  virtual short GetDefaultMode() const { return kGridMode; }
  virtual std::string GetWorkspaceClassName() const { return {}; }
  // Draws one item's cell (1-based index) of the list at `r`; the cell in `itemRect`.
  virtual void DrawItem(unsigned short index, platform::Window* const& window, const Rect& r, bool selected,
                        bool besideScrollBar, Rect& itemRect);
  // The item with that key alone, as a row with its name, into `r`.
  virtual void DrawItem(const std::string& key, platform::Window* const& window, const Rect& r,
                        bool selected);
  virtual bool TearOffSetup(short* height, short* width) {
    (void)height;
    (void)width;
    return false;
  }
  virtual void TearOff(Point global) { (void)global; }
  virtual void DoubleClick() {}
  virtual bool ContextualMenu(const platform::Event& event, bool show) {
    (void)event;
    (void)show;
    return false;
  }

  bool FindIndexByName(const std::string& key, unsigned short& index) const;
  // The 1-based index under `p`; -1 outside `r` less its scroll strip.
  int MapPointToIndex(const Rect& r, const Point& p) const;
  short GetMode() const { return m_mode; }
  short GetSelected() const { return m_selected; }
  short GetFirstRow() const { return m_firstRow; }
  short GetColumns() const { return m_columns; }
  int GetCount() const { return int(m_items.size()); }

 protected:
  // The first visible row that shows the selection near the middle.
  void Recentre();
  // Lets the workspace hide or rename the items; nothing in the base.
  virtual void FilterItems() {}

  std::uint32_t m_lastWhen = 0;
  Point m_lastPoint{16000, 16000};
  std::vector<std::unique_ptr<CListItem>> m_items;
  short m_tearHeight = -1, m_tearWidth = -1;
  short m_textMargin = 0;
  short m_settingsID;
  short m_firstRow = 0;
  short m_visibleRows = 4;
  short m_selected = 0;
  short m_columns = 5;
  short m_mode = 0;
  short m_cellSize = 35;
  bool m_singleItem = false;
  bool m_applyWorkspace;
};

}  // namespace palettes
