/*
 * Lists a library's items in a grid and draws them. redo_list_display collects the names and works
 * out the shape; draw_library_grid then walks the visible cells, and each picture is looked up
 * again by the item's name. Listing and drawing test the source in the same order, script file,
 * then portfolios, then resource file, and the two must agree. Cell numbers count from the
 * library's first item, so drawing and hit testing both add the scrolled rows in top.
 */
#include "materials/libraries/LibraryGrid.h"

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "materials/MaterialHooks.h"
#include "materials/libraries/LibraryItemPictures.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/surfaces/Font.h"
#include "platform/surfaces/Text.h"
#include "scripting/sessions/ScriptDataFile.h"

namespace {

constexpr int kIconInset = 5;
constexpr int kIconSide = 30;
constexpr platform::FontSpec kLabelFont{9.0, platform::FontWeight::Regular};

void fill(cairo_t* cr, const platform::Rect& r, double grey) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// The half-pixel shift centres the one-pixel line on the rectangle's outermost pixels, so the
// frame stays inside r and keeps sharp edges.
void frame(cairo_t* cr, const platform::Rect& r, double red, double green, double blue) {
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
}

// The light grey pattern that stands for a picture that cannot be had.
void placeholder(cairo_t* cr, const platform::Rect& r) {
  fill(cr, r, 1.0);
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x + ((y - r.y) & 1); x < r.x + r.width; x += 2) cairo_rectangle(cr, x, y, 1, 1);
  cairo_fill(cr);
}

// 0x00RRGGBB words of width x height scaled into the icon square.
bool draw_pixels(cairo_t* cr, const std::uint32_t* words, int width, int height, const platform::Rect& into) {
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // The surface's stride may be wider than a row of pixels, so rows are copied one by one; cairo
  // needs the flush before and the dirty mark after its memory is written directly.
  for (int y = 0; y < height; ++y)
    std::memcpy(data + y * stride, words + std::ptrdiff_t(y) * width, width * 4u);
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_rectangle(cr, into.x, into.y, into.width, into.height);
  cairo_clip(cr);
  cairo_translate(cr, into.x, into.y);
  cairo_scale(cr, double(into.width) / width, double(into.height) / height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  return true;
}

bool draw_picture(cairo_t* cr, const std::optional<ItemPicture>& picture, const platform::Rect& into) {
  return picture && draw_pixels(cr, picture->pixels.data(), picture->width, picture->height, into);
}

bool draw_resource_icon(cairo_t* cr, short kind, const LibrarySource& source, const std::string& name,
                        const platform::Rect& into) {
  // resource_item_picture reads from the current resource file, so the library's file has to be
  // made current first; if that fails nothing is drawn.
  platform::CurrentResourceFileScope use(source.file);
  return use.ok() && draw_picture(cr, resource_item_picture(kind, name), into);
}

bool draw_portfolio_icon(cairo_t* cr, const LibrarySource& source, const std::string& name,
                         const platform::Rect& into) {
  port_handle thumbnail = pf_get_pict_resource(source.portA, name);
  // The second portfolio is asked when the first has no thumbnail of that name, so the first one's
  // picture wins where both have it.
  if (!thumbnail && source.portB) thumbnail = pf_get_pict_resource(source.portB, name);
  constexpr int kSide = 32;
  // A thumbnail must hold at least 32 x 32 four-byte pixels, 4096 bytes, or the copy below would
  // read past its end.
  if (!thumbnail || thumbnail->size() < std::size_t(kSide * kSide * 4)) return false;
  std::vector<std::uint32_t> words(kSide * kSide);
  std::memcpy(words.data(), thumbnail->data(), words.size() * 4);
  return draw_pixels(cr, words.data(), kSide, kSide, into);
}

void append_scripts(scr_file* file, std::vector<std::string>& names) {
  for (short ordinal = 0, count = get_number_scripts(file); ordinal < count; ++ordinal) {
    const short index = get_scriptid_ind(file, ordinal);
    if (index < 0 || (get_script_flags(file, index) & kScriptBeingRecorded)) continue;
    // A counted string: byte 0 holds the length and the text starts at byte 1, at most 255 bytes,
    // which the 256-byte buffer allows for.
    unsigned char name[256] = {};
    get_script_name(file, index, name);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
}

void append_port_items(portfolio_port* port, std::vector<std::string>& names) {
  if (!port) return;
  start_attr_traversal(port);
  std::uint32_t type = 0;
  attr_pointer at;
  while (port_handle body = next_attr(port, type, at)) {
    if (body->size() < std::size_t(kItemRecordFixed)) continue;
    const item_attr_record item = item_record_of(*body);
    if (item.flags & kItemTopLevel) names.push_back(item_name(item));
  }
}

}  // namespace

LibraryGridShape library_grid_shape(const platform::Rect& rect, bool mover, int items) {
  LibraryGridShape s;
  s.cellHeight = mover ? kMoverCellHeight : kBrowserCellHeight;
  // The extra pixel lets the last cell hang one pixel over the rectangle: a width of 199 gives 200
  // / 40 = 5 columns, 198 gives 4.
  s.columns = std::max(0, (rect.width + 1) / kLibraryCellWidth);
  s.visibleRows = std::max(0, (rect.height + 1) / s.cellHeight);
  // Rounds up in whole numbers: 11 items in 5 columns give (11 + 4) / 5 = 3 rows. No columns means
  // no rows, which also avoids dividing by zero.
  s.rows = s.columns > 0 ? (std::max(items, 0) + s.columns - 1) / s.columns : 0;
  s.view = {rect.x, rect.y, s.columns * kLibraryCellWidth, s.visibleRows * s.cellHeight};
  return s;
}

// With 5 columns, top at 2 and browser cells, a point 90 right and 60 down is column 2, row 2 + 1
// = 3, so cell 17. Cells past the last name give -1.
int LibraryGrid::cellAt(platform::Point p) const {
  if (!shape.view.contains(p) || shape.columns <= 0) return -1;
  const int column = (p.x - shape.view.x) / kLibraryCellWidth;
  const int row = top + (p.y - shape.view.y) / shape.cellHeight;
  const int cell = row * shape.columns + column;
  return cell < int(names.size()) ? cell : -1;
}

// The reverse of cellAt: cell 17 there is row 17 / 5 - 2 = 1, column 2, so 80 right and 55 down. A
// cell scrolled off the top gets a rectangle above the view; nothing is clipped here.
platform::Rect LibraryGrid::cellRect(int cell) const {
  if (shape.columns <= 0) return {};
  const int row = cell / shape.columns - top, column = cell % shape.columns;
  return {shape.view.x + column * kLibraryCellWidth, shape.view.y + row * shape.cellHeight, kLibraryCellWidth,
          shape.cellHeight};
}

std::vector<std::string> library_item_names(const LibrarySource& source, std::uint32_t itemType) {
  std::vector<std::string> names;
  if (source.script) {
    append_scripts(source.script, names);
    return names;
  }
  if (source.portA || source.portB) {
    append_port_items(source.portA, names);
    append_port_items(source.portB, names);
    return names;
  }
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope use(source.file);
  if (!use.ok()) return names;
  const int count = store.CountOne(itemType);
  // Resource indexes start at 1. An item that cannot be fetched is left out, so the list may be
  // shorter than the count.
  for (int i = 1; i <= count; ++i) {
    platform::ResourceHandle item = store.GetOneIndexed(itemType, i);
    if (!item) continue;
    names.push_back(item->name());
    store.Release(item);
  }
  return names;
}

LibraryGrid redo_list_display(const LibrarySource& source, std::uint32_t itemType, const platform::Rect& rect,
                              bool mover) {
  LibraryGrid grid;
  if (source.open()) grid.names = library_item_names(source, itemType);
  grid.shape = library_grid_shape(rect, mover, int(grid.names.size()));
  return grid;
}

void draw_library_item_icon(cairo_t* cr, short kind, const LibrarySource& source, const std::string& name,
                            const platform::Rect& cell, bool selected, bool noLabel) {
  fill(cr, cell, name.empty() ? 1.0 : 0xC0 / 255.0);
  if (name.empty()) return;
  frame(cr, cell, 0, 0, 0);
  const platform::Rect icon{cell.x + kIconInset, cell.y + kIconInset, kIconSide, kIconSide};
  bool drawn = false;
  if (source.script) drawn = draw_picture(cr, script_item_picture(source.script, name), icon);
  else if (source.portA || source.portB) drawn = draw_portfolio_icon(cr, source, name, icon);
  else drawn = draw_resource_icon(cr, kind, source, name, icon);
  // The placeholder is larger than the icon square, so the label strip and the red frame are drawn
  // after it to stay visible.
  if (!drawn) placeholder(cr, {cell.x, cell.y, cell.width - 2, std::min(47, cell.height)});
  if (!noLabel) {
    const platform::Rect label{cell.x + 2, cell.y + 37, cell.width - 4, 10};
    fill(cr, label, 1.0);
    cairo_save(cr);
    cairo_rectangle(cr, label.x, label.y, label.width, label.height + 2);
    cairo_clip(cr);
    // An item kept under a localized key is labelled with its text.
    platform::drawText(cr, platform::truncateEnd(material_display_name(name), label.width - 3, kLabelFont),
                       label.x, cell.y + 47, kLabelFont, 0xFF000000);
    cairo_restore(cr);
  }
  if (selected) frame(cr, cell, 1, 0, 0);
}

void draw_library_grid(cairo_t* cr, short kind, const LibrarySource& source, const LibraryGrid& grid,
                       int selected, bool noLabel) {
  const LibraryGridShape& s = grid.shape;
  fill(cr, s.view, 1.0);
  for (int row = 0; row < s.visibleRows; ++row)
    for (int column = 0; column < s.columns; ++column) {
      const int cell = (grid.top + row) * s.columns + column;
      const std::string name = cell < int(grid.names.size()) ? grid.names[std::size_t(cell)] : std::string();
      draw_library_item_icon(cr, kind, source, name, grid.cellRect(cell), cell == selected, noLabel);
    }
  // Drawn last, because the cells would cover its top and left edges; the other two edges fall
  // just outside the last row and column.
  frame(cr, {s.view.x, s.view.y, s.view.width + 1, s.view.height + 1}, 0, 0, 0);
}
