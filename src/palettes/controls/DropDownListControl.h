// The toolkit's drop-down list: the cells of a library (icon, key, preview, display name), the
// selected cell, the workspace's filter, the closed control (the selected icon and an arrow button)
// and the list it opens in the shared selector window (rows of names or a grid of icons, a view
// menu button and a grow box, tips over the cells, cells dragged out to custom palettes). Its view
// state is kept in the settings file ('DDSS'). Subclasses fill the cells (ResetData) and act on a
// pick (OnSelectionChanged).
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/NativePicture.h"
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
    // An icon read from its file at its first use: a list holds many, few are ever shown.
    using IconReader = std::function<std::vector<std::uint8_t>()>;
    CellInfo(std::string key, std::string displayName, IconReader readIcon)
        : key(std::move(key)), displayName(std::move(displayName)), readIcon(std::move(readIcon)) {}
    virtual ~CellInfo() = default;
    virtual std::unique_ptr<CellInfo> clone() const { return std::make_unique<CellInfo>(*this); }
    // The workspace's filter finds cells by key and renames the ones it shows.
    const std::string& GetName() const { return key; }
    virtual void SetDisplayName(const std::string& name) { (void)name; }

    // The icon, read first when it waits for its first use; what draws or copies an icon asks here.
    const std::vector<std::uint8_t>& Icon() const {
      if (readIcon) icon = std::exchange(readIcon, {})();
      return icon;
    }

    mutable std::vector<std::uint8_t> icon;  // read through Icon()
    std::string key;
    std::vector<std::uint8_t> previewIcon;  // made on demand (CreatePreviewIcon)
    std::string displayName;                // empty: the key is shown

   private:
    mutable IconReader readIcon;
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
  // The preview mode's (lists that offer it): one column of taller rows with room for a stroke.
  static constexpr short kPreviewRowHeight = 29;
  static constexpr short kPreviewRows = 5;
  // The view modes.
  static constexpr long kRowMode = 1;
  static constexpr long kGridMode = 2;
  static constexpr long kPreviewMode = 3;
  // The open list's window is never grown below this height.
  static constexpr short kMinGrowHeight = 100;
  // A press on a cell is a drag once it leaves this square around the press.
  static constexpr short kCellDeadZone = 20;
  // The outline dragged out of the list.
  static constexpr short kDragOutlineSide = 32;

  // The stored view state: the mode (1 to 3) and the list's rectangle.
  struct ControlState {
    std::int16_t mode = 0;
    std::int16_t zero = 0;
    Rect listRect{0, 0, 0, 0};
  };
  static_assert(sizeof(ControlState) == 12);
  static constexpr std::uint32_t kStateType = 0x44445353;  // 'DDSS'
  // How DrawPreview sizes an icon whose size is not the target's.
  enum PreviewMode : short { kPreviewIconSize = 0, kPreviewDouble = 1, kPreviewFill = 2 };

  CDropDownListControl();
  // `rows` other than 0 replaces the rows the row mode shows.
  explicit CDropDownListControl(int rows);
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
  // A copy of the preview picture of cell `index`, the caller's; null when the cell shows none.
  // The base's cells have no preview picture.
  virtual std::unique_ptr<Vonti::Tessary::Framework::NativePicture> GetPreviewPictureCopy(int index);
  // The same for the selected cell (null when none is selected).
  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> GetSelectedPreviewPictureCopy();
  // The selected cell's icon (a pic buffer's bytes); null when none is selected or it has none.
  const std::vector<std::uint8_t>* GetSelectedIcon() const;
  // The custom-palette command that stands for cell `index`; null outside the cells.
  virtual std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index);
  virtual std::string GetWorkspaceClassName() const { return {}; }
  virtual std::string GetWorkspaceItemKey() const { return {}; }

  // The closed control: `draw` false records window and rectangle as the control's and draws it
  // there; true draws the framed look at `r` without recording it.
  virtual void OnDraw(platform::Window* window, const Rect& r, bool draw = false);
  virtual void OnDraw();
  // The closed control was pressed; `controlRect` and `event.where` are in global coordinates.
  // Drags the selected item out when the pointer leaves the control, else opens the list.
  virtual void SelectorMouseDown(const Rect& controlRect, const platform::Event& event);
  void ShowListWindow(const Rect& anchor);
  void CloseList();
  bool IsOpen() const { return m_open; }
  void SetUnavailable(bool unavailable) { m_unavailable = unavailable; }

  // The open list, in the selector window's content coordinates.
  int map_point_to_cell(Point where) const;  // -1 when the point is on no cell
  const Rect& ListRect() const { return m_listRect; }
  const Rect& MenuButtonRect() const { return m_menuRect; }
  const Rect& GrowBoxRect() const { return m_growRect; }
  int FirstVisibleRow() const { return m_firstRow; }
  void ScrollRows(int delta);

  // The view: 1 rows with names, 2 the grid of icons, 3 (lists that offer it) rows with previews.
  // Switching rebuilds an open list in the new mode (0 rebuilds it as it is); the mode now in
  // force, or 0 for a mode the list does not have.
  long RedoList(long mode);
  long ViewMode() const { return m_mode; }

  // Draws cell `cell` (h column, v row) into `window` at `r` as the list draws it.
  virtual void OnListDraw(bool selected, const Rect* r, Point cell, platform::Window* window);
  // Draws the cell's preview icon centred in `r` inset by 2, made first when it has none.
  virtual void DrawPreview(const Rect* r, Point cell, platform::Window* window, PreviewMode mode);

  // A press at `event.where` (global) under way: follows it and, when it leaves `deadZone`
  // (global; null: a square of kCellDeadZone around the press), drags an outline and hands a drop
  // elsewhere to the custom palettes with `index` (-1: the selected item). True when it was a drag.
  bool do_dragdrop(const platform::Event& event, const Rect* deadZone, short index);

  // The stored view state. SetState takes modes 1 to 3 only, then writes the settings.
  void GetState(ControlState& state) const;
  void SetState(const ControlState& state);
  void ReadSettings();
  void WriteSettings();
  short SettingsID() const { return m_settingsID; }
  void SetSettingsID(short id) { m_settingsID = id; }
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
  // The tip of the cell under the pointer (`event.where` local to the selector window) after it
  // rested there kToolTipRestTicks.
  void update_tooltip(const platform::Event& event) override;
  void activate_event(const platform::Event& event) override;

 protected:
  // Whether the list has the preview mode; the base has not.
  virtual bool HasPreviewMode() const { return false; }
  // Draws into a row of the preview mode, after the row itself; nothing in the base.
  virtual void DrawRowPreview(cairo_t* cr, int index, const Rect& cellRect) {
    (void)cr;
    (void)index;
    (void)cellRect;
  }
  // The filter the workspace applies; nothing in the base.
  virtual void FilterCells(Cells& cells) { (void)cells; }
  void ClearCells() { m_cells.clear(); }
  void DrawGrid(platform::Window& window);
  virtual void DrawCell(cairo_t* cr, int index, const Rect& cellRect, bool selected);
  void DrawMenuButton(cairo_t* cr, bool pressed);
  void DrawGrowBox(cairo_t* cr);
  void MenuButtonHit(const platform::Event& event);
  // Follows a press in the grow box, the list growing and shrinking by whole rows.
  void GrowBoxHit(const platform::Event& event);
  // The name a cell shows: its display name, else the key's display form.
  std::string CellTitle(int index) const;
  // Takes a stored state without writing it back; false when it is not one.
  bool ApplyState(const ControlState& state);
  // The list's rectangle and menu button for the view mode.
  void LayOut();
  void SizeWindow();
  int GridRows() const;  // the rows the cells fill
  int Columns() const { return m_mode == kGridMode ? m_metrics.gridColumns : 1; }
  short CellHeight() const {
    return m_mode == kRowMode       ? m_metrics.rowHeight
           : m_mode == kPreviewMode ? kPreviewRowHeight
                                    : m_metrics.gridCellHeight;
  }
  short CellWidth() const { return m_mode == kGridMode ? m_metrics.gridCellWidth : m_metrics.rowWidth; }
  int VisibleRows() const { return (m_listRect.bottom - m_listRect.top) / CellHeight(); }
  int DefaultRows() const {
    return m_mode == kRowMode ? m_rowModeRows : m_mode == kPreviewMode ? kPreviewRows : m_metrics.gridRows;
  }
  // The rows the list holds: a row per cell, the grid at least its visible rows.
  int DataRows() const {
    return m_mode != kGridMode ? GetCellCount() : std::max(GridRows(), int(m_metrics.gridRows));
  }

  // The cells' sizes and the rows and columns shown; a list of smaller things (colour swatches)
  // sets its own.
  struct Metrics {
    short gridCellHeight = kGridCell, gridCellWidth = kGridCell;
    short gridRows = kGridRows, gridColumns = kGridColumns;
    short rowHeight = kRowHeight, rowWidth = kRowWidth;
  };
  // Takes `metrics` and `rowModeRows` and lays the list out again.
  void SetMetrics(const Metrics& metrics, int rowModeRows);
  Metrics m_metrics;

  Cells m_cells;
  int m_selected = -1;
  short m_settingsID = 1;  // 1: the view state is not stored
  std::uint8_t m_kind = 0;
  long m_mode = 2;  // the icon grid
  Rect m_listRect{4, 4, short(4 + kGridRows * kGridCell), short(4 + kGridColumns * kGridCell)};
  Rect m_menuRect{4, short(kGridColumns* kGridCell + 21), 15, short(kGridColumns* kGridCell + 32)};
  Rect m_growRect{short(kGridRows * kGridCell - 6), short(kGridColumns* kGridCell + 22),
                  short(kGridRows* kGridCell + 9), short(kGridColumns* kGridCell + 37)};
  int m_rowModeRows = kRowModeRows;
  int m_shownRows = 0;  // rows the list shows; 0: the mode's own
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
