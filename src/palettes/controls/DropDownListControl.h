// The toolkit's drop-down list: the cells of a library (icon, key, preview, display name), the
// selected cell, the workspace's filter, the closed control (the selected icon and an arrow button)
// and the grid of icons it opens in the shared selector window. Subclasses fill the cells
// (ResetData) and act on a pick (OnSelectionChanged).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "palettes/PaletteCommand.h"
#include "palettes/WindowObjects.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

class CDropDownListControl : public CSelectorWindow {
 public:
  // One cell. Icons and previews are pic buffers: the bounds (four 16-bit values) and then the
  // 32-bit pixels row by row; empty when there is none.
  struct CellInfo {
    CellInfo() = default;
    CellInfo(std::string key, std::string displayName, std::vector<std::uint8_t> icon = {})
        : icon(std::move(icon)), key(std::move(key)), displayName(std::move(displayName)) {}
    virtual ~CellInfo() = default;
    virtual std::unique_ptr<CellInfo> clone() const { return std::make_unique<CellInfo>(*this); }
    // The workspace's filter finds cells by key and renames the ones it shows.
    const std::string& GetName() const { return key; }
    virtual void SetDisplayName(const std::string& name) { (void)name; }

    std::vector<std::uint8_t> icon;
    std::string key;
    std::vector<std::uint8_t> previewIcon;  // made on demand (CreatePreviewIcon)
    std::string displayName;                // empty: the key is shown
  };
  using Cells = std::vector<std::unique_ptr<CellInfo>>;

  // The icon grid's metrics.
  static constexpr short kGridCell = 35;
  static constexpr short kGridColumns = 5;
  static constexpr short kGridRows = 4;
  static constexpr short kIconSide = 30;
  static constexpr short kScrollBarWidth = 15;
  // The row mode's: a row of a small icon and the name.
  static constexpr short kRowHeight = 21;
  static constexpr short kRowWidth = 175;
  static constexpr short kRowModeRows = 20;
  // The view modes.
  static constexpr long kRowMode = 1;
  static constexpr long kGridMode = 2;

  CDropDownListControl();
  ~CDropDownListControl() override;
  CDropDownListControl(const CDropDownListControl&) = delete;
  CDropDownListControl& operator=(const CDropDownListControl&) = delete;

  // Selection and lookups; an index outside the cells gives an empty key, a null cell, -1.
  bool SelectByKey(std::string const& key);
  bool SelectByIndex(int index);  // outside the cells: nothing selected, false
  std::string GetKey(int index) const;
  std::string GetDisplayName(int index) const;  // the key when the cell has no display name
  std::string GetSelectedKey() const { return GetKey(m_selected); }
  std::string GetSelectedDisplayName() const { return GetDisplayName(m_selected); }
  int GetSelectedIndex() const { return m_selected; }  // 0-based; -1 for none
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }
  CellInfo* GetCell(int index) const;
  int GetIndexByKey(std::string const& key) const;           // -1 when absent
  int GetIndexByName(std::string const& displayName) const;  // -1 when absent
  void setName(std::string const& key, std::string const& name);

  // The library's side.
  virtual void OnSelectionChanged() {}
  virtual void ResetData() {}
  // Hands the cells to the workspace's filter, then selects cell 0 when the selection fell off.
  virtual void ApplyFilter();
  // The preview of `cell` at a size: the base copies the icon.
  virtual void CreatePreviewIcon(CellInfo& cell, short height, short width);
  // The custom-palette command that stands for cell `index`; null outside the cells.
  virtual std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index);
  virtual std::string GetWorkspaceClassName() const { return {}; }
  virtual std::string GetWorkspaceItemKey() const { return {}; }

  // The closed control: `draw` false records window and rectangle as the control's and draws it
  // there; true draws the framed look at `r` without recording it.
  virtual void OnDraw(platform::Window* window, const Rect& r, bool draw = false);
  virtual void OnDraw();
  // The closed control was pressed; `controlRect` is in global coordinates. Opens the grid.
  virtual void SelectorMouseDown(const Rect& controlRect, const platform::Event& event);
  void ShowListWindow(const Rect& anchor);
  void CloseList();
  bool IsOpen() const { return m_open; }
  void SetUnavailable(bool unavailable) { m_unavailable = unavailable; }

  // The open list, in the selector window's content coordinates.
  int map_point_to_cell(Point where) const;  // -1 when the point is on no cell
  const Rect& ListRect() const { return m_listRect; }
  const Rect& MenuButtonRect() const { return m_menuRect; }
  int FirstVisibleRow() const { return m_firstRow; }
  void ScrollRows(int delta);

  // The view: 1 rows with names, 2 the grid of icons. Switching rebuilds an open list in the new
  // mode (0 rebuilds it as it is); the mode now in force, or 0 for a mode that is neither.
  long RedoList(long mode);
  long ViewMode() const { return m_mode; }
  // The menu the list's menu button drops (menu `id` of the program's resources; 0 none): its
  // item base + m shows view mode m.
  void SetViewMenu(short id, long base = 0) {
    m_viewMenuId = id;
    m_viewMenuBase = base;
  }

  // The selector window's events while the grid shows.
  void update_event(const platform::Event* event) override;
  void mouse_down_event(const platform::Event& event) override;
  bool key_down_event(const platform::Event& event) override;
  void update_tooltip(const platform::Event&) override {}
  void activate_event(const platform::Event& event) override;

 protected:
  // The filter the workspace applies; nothing in the base.
  virtual void FilterCells(Cells& cells) { (void)cells; }
  void ClearCells() { m_cells.clear(); }
  void DrawGrid(platform::Window& window);
  void DrawCell(cairo_t* cr, int index, const Rect& cellRect);
  void DrawMenuButton(cairo_t* cr, bool pressed);
  void MenuButtonHit(const platform::Event& event);
  // The list's rectangle and menu button for the view mode.
  void LayOut();
  void SizeWindow();
  int GridRows() const;  // the rows the cells fill
  int Columns() const { return m_mode == kRowMode ? 1 : kGridColumns; }
  short CellHeight() const { return m_mode == kRowMode ? kRowHeight : kGridCell; }
  short CellWidth() const { return m_mode == kRowMode ? kRowWidth : kGridCell; }
  int VisibleRows() const { return (m_listRect.bottom - m_listRect.top) / CellHeight(); }

  Cells m_cells;
  int m_selected = -1;
  short m_settingsID = 1;  // 1: the view state is not stored
  std::uint8_t m_kind = 0;
  long m_mode = 2;  // the icon grid
  Rect m_listRect{4, 4, short(4 + kGridRows * kGridCell), short(4 + kGridColumns * kGridCell)};
  Rect m_menuRect{4, short(kGridColumns* kGridCell + 21), 15, short(kGridColumns* kGridCell + 32)};
  short m_viewMenuId = 0;
  long m_viewMenuBase = 0;
  Rect m_controlRect{0, 0, 0, 0};
  platform::Window* m_controlWindow = nullptr;
  bool m_open = false;
  bool m_unavailable = false;
  int m_firstRow = 0;
};

// Draws a pic buffer (see CellInfo) scaled into `dest` of a cairo context.
void draw_pic_buffer(cairo_t* cr, const std::vector<std::uint8_t>& picture, const Rect& dest);

// The brush selector (categories) and the variant selector (variants of the current category):
// views of the brush library's lists, whose picks switch the current variant.
class CBrushSelector : public CDropDownListControl {
 public:
  void OnSelectionChanged() override;
  void ResetData() override;
};

class CVariantSelector : public CDropDownListControl {
 public:
  void OnSelectionChanged() override;
  void ResetData() override;
};
