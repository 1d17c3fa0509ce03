#pragma once
// A list of rows in titled columns, drawn with cairo into a rectangle: rows by id in the order they
// were added, a container row with a disclosure triangle and its own rows below it while it is
// open, one selected row, and a scroll bar at the right once the rows run past the foot. The
// cells' texts are asked for as they are drawn.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace platform {

struct ListColumn {
  std::string title;
  int width = 100;
};

class ListView {
 public:
  using CellText = std::function<std::string(std::uint32_t row, int column)>;
  static constexpr int kRowHeight = 18;
  static constexpr int kHeaderHeight = 20;
  static constexpr int kIndent = 14;      // a level deeper
  static constexpr int kDisclosure = 16;  // the triangle's column before the first cell's text

  ListView(std::vector<ListColumn> columns, CellText text);

  void clear();
  // A row under `parent` (0: the top level), which must be there already; false (nothing added)
  // for an id of 0, an id the list has, or a parent it has not.
  bool addRow(std::uint32_t id, std::uint32_t parent, bool container);
  bool hasRow(std::uint32_t id) const;
  void setOpen(std::uint32_t id, bool open);
  bool isOpen(std::uint32_t id) const;
  // A dimmed row's texts are grey.
  void setDimmed(std::uint32_t id, bool dimmed);

  // The rows shown, top to bottom: those whose containers are all open.
  std::vector<std::uint32_t> shownRows() const;
  std::uint32_t selected() const { return selected_; }
  // 0 selects nothing; a row the list has not is ignored.
  void select(std::uint32_t id);
  // Opens the row's containers and scrolls so that it shows within `bounds`.
  void reveal(std::uint32_t id, Rect bounds);
  // The first row shown at the top, counted in shown rows; kept within what `bounds` can scroll.
  int scroll() const { return scroll_; }
  void setScroll(int firstRow, Rect bounds);

  void draw(cairo_t* cr, Rect bounds) const;
  // The list with a black frame one pixel outside `bounds`, as a dialog's list item shows it.
  void drawFramed(cairo_t* cr, Rect bounds) const;

  enum class Part { None, Header, Disclosure, Row, PageUp, PageDown };
  struct Hit {
    Part part = Part::None;
    std::uint32_t row = 0;
  };
  Hit hitTest(Rect bounds, Point p) const;
  // A click at `p`: a disclosure triangle opens or closes its container, a row is selected, the
  // scroll bar's track pages up or down.
  Hit click(Rect bounds, Point p);
  // Whether `click`, at `when` (ticks), is the second press on the same row within the double-click
  // time of the last; a double click starts the count anew.
  bool doubleClicked(const Hit& click, std::uint64_t when);

 private:
  struct Row {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    bool container = false;
    bool open = false;
    bool dimmed = false;
    int level = 0;
  };
  std::uint32_t lastPressedRow_ = 0;
  std::uint64_t lastPressWhen_ = 0;
  const Row* find(std::uint32_t id) const;
  Row* find(std::uint32_t id);
  bool shown(const Row& row) const;
  int visibleRows(Rect bounds) const;
  bool needsScrollBar(Rect bounds) const;
  Rect scrollBarRect(Rect bounds) const;
  Rect thumbRect(Rect bounds) const;

  std::vector<ListColumn> columns_;
  CellText text_;
  std::vector<Row> rows_;
  std::uint32_t selected_ = 0;
  int scroll_ = 0;
};

}  // namespace platform
