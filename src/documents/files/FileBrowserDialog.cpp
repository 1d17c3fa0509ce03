/*
 * Runs the file browser as a modal dialog and draws its cells. browser() scans the folder into a
 * BrowseGrid, which holds the scroll position and the selection, and the draw procedures, the
 * scroll bar's action and the event filter all work on that one grid. Previews are read from
 * native documents when their cell is first drawn and kept in a PreviewCache until the dialog
 * ends. Cells are known by their index in the sorted file list, so scrolling changes neither the
 * selection nor the cached previews. After a change to the grid the code must redraw it itself,
 * and OK is brought into line with the selection after each pass of the modal loop.
 */
#include "documents/files/FileBrowserDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/DialogTemplate.h"
#include "base/Geometry.h"
#include "documents/thumbnails/DocumentPreviews.h"
#include "documents/files/ShortenFileName.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/files/KVByteStreams.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/controls/ScrollBar.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/WindowViews.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace fw = Vonti::Tessary::Framework;

namespace {

constexpr short kBrowseStrings = 1;
constexpr short kNoPreviewEntry = 104;
constexpr int kSquareInset = 3;                   // the preview square from the cell's corner
constexpr std::uint32_t kEmptyCell = 0xFFFFFFFF;  // straight ARGB
constexpr std::uint32_t kFileCell = 0xFFC0C0C0;   // light grey
constexpr std::uint32_t kInk = 0xFF000000;
constexpr platform::FontSpec kLabelFont{9.0, platform::FontWeight::Regular};
constexpr int kButtonWidth = 70, kButtonHeight = 20, kButtonGap = 10;
constexpr char const* kTitleKey = "SaveOpen Dialog|Browse Title";

void Fill(cairo_t* cr, double x, double y, double w, double h, std::uint32_t argb) {
  platform::setSourceArgb(cr, argb);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// One line centred in [left, left + width) with its baseline at `baseline`.
void Centred(cairo_t* cr, std::string const& text, int left, int width, double baseline) {
  // Text wider than the space makes the offset negative and spills equally to both sides.
  double const w = platform::textWidth(text, kLabelFont);
  platform::drawText(cr, text, left + (width - w) / 2, baseline, kLabelFont, kInk);
}

// The name shortened in its middle until it fits `width` pixels.
std::string FittedName(std::string const& name, int width) {
  TKVStringUTF8 shown;
  shown.FromCPtr(name.c_str());
  // Tries one UTF-16 unit less each time, starting with the full length, and takes the first
  // result that fits, which is therefore the longest. Each try starts from a fresh copy, so a name
  // is never shortened twice.
  for (std::size_t most = shown.GetUTF16().size(); most > 4; --most) {
    TKVStringUTF8 tried = shown;
    shortenFileName(tried, most);
    if (platform::textWidth(tried.ToUTF8(), kLabelFont) <= width) return tried.ToUTF8();
  }
  // Reached when nothing longer fitted, or at once for a name of four units or fewer; this result
  // is used whatever its width.
  TKVStringUTF8 tried = shown;
  shortenFileName(tried, 4);
  return tried.ToUTF8();
}

// The thumbnail block (its rectangle, then rows of 0x00RRGGBB) as an image surface.
cairo_surface_t* SurfaceOfThumbnail(char** block) {
  long const size = GetHandleSize(block);
  if (size < kThumbnailHeader) return nullptr;
  short bounds[4];  // top, left, bottom, right
  std::memcpy(bounds, *block, sizeof bounds);
  int const height = bounds[2] - bounds[0], width = bounds[3] - bounds[1];
  // The rectangle comes from the file, so the rows it promises must fit in the block before
  // anything is copied. The product is taken as long to keep large sides from overflowing an int.
  if (height <= 0 || width <= 0 || kThumbnailHeader + long(height) * width * 4 > size) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // cairo reports failure through the status of a surface object, not with a null pointer, and
  // that object is still to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // cairo requires the flush before its pixels are touched directly and the mark_dirty call
  // afterwards.
  cairo_surface_flush(surface);
  unsigned char* rows = cairo_image_surface_get_data(surface);
  int const stride = cairo_image_surface_get_stride(surface);
  // Copied row by row because cairo's stride may be longer than width × 4, while the block's rows
  // follow each other without a gap.
  for (int r = 0; r < height; ++r)
    std::memcpy(rows + std::size_t(r) * std::size_t(stride), *block + kThumbnailHeader + long(r) * width * 4,
                std::size_t(width) * 4);
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

// --- The grid ------------------------------------------------------------------------------------

BrowseGrid::BrowseGrid(std::vector<BrowseFile> files, int columns, int visibleRows)
    : files_(std::move(files)), columns_(std::max(1, columns)), visibleRows_(std::max(0, visibleRows)) {}

// Rounds up: 10 files in 4 columns give 13 / 4 = 3 rows, and no files give 0. The constructor
// keeps columns_ at 1 or more, so the division is defined.
int BrowseGrid::rows() const { return (int(files_.size()) + columns_ - 1) / columns_; }

// 0 when all rows fit; otherwise the row that puts the last one at the bottom, such as 1 for 3
// rows with 2 visible.
int BrowseGrid::lastTopRow() const { return std::max(0, rows() - visibleRows_); }

void BrowseGrid::scrollTo(int row) { top_ = std::clamp(row, 0, lastTopRow()); }

// With 4 columns and top row 1, the point (300, 170) is column 2 of the second visible row: (1 +
// 1) * 4 + 2 = file 10. Negative points are refused first, because integer division rounds toward
// zero and would put x = -5 in column 0.
int BrowseGrid::fileAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ * kBrowseCellWidth || y >= visibleRows_ * kBrowseCellHeight) return -1;
  int const index = (top_ + y / kBrowseCellHeight) * columns_ + x / kBrowseCellWidth;
  return index < int(files_.size()) ? index : -1;
}

// Any index without a file clears the selection, so selected_ is always -1 or a valid index into
// files_.
void BrowseGrid::select(int index) { selected_ = index >= 0 && index < int(files_.size()) ? index : -1; }

// --- Drawing -------------------------------------------------------------------------------------

cairo_surface_t* extract_thumbnail(std::string const& path) {
  // Maps the file, lets read_RIFF_preview take the thumbnail block out of it and copies that block
  // into a surface. The surface has pixels of its own, so it stays valid after the block and the
  // mapping are released.
  int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  cairo_surface_t* surface = nullptr;
  // An empty file is left out here because mmap refuses a length of 0.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    // Mapped, so that only the parts the reader looks at are read.
    void* bytes = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) {
      TKVByteViewStream stream(static_cast<std::uint8_t const*>(bytes), long(st.st_size));
      if (char** block = read_RIFF_preview(&stream)) {
        surface = SurfaceOfThumbnail(block);
        FullDisposeHandle(block);
      }
      ::munmap(bytes, std::size_t(st.st_size));
    }
  }
  ::close(fd);
  return surface;
}

void draw_browse_thumbnail(cairo_t* cr, int left, int top, BrowseFile const* file, cairo_surface_t* preview,
                           bool selected) {
  cairo_save(cr);
  // The whole cell is painted first, which also wipes what stood there before a scroll or a change
  // of selection.
  Fill(cr, left, top, kBrowseCellWidth, kBrowseCellHeight, file ? kFileCell : kEmptyCell);
  if (!file) {
    cairo_restore(cr);
    return;
  }
  // Lines along the top and left edges only; the neighbours below and to the right draw theirs, so
  // the lines do not double up.
  Fill(cr, left, top, kBrowseCellWidth, 1, kInk);
  Fill(cr, left, top, 1, kBrowseCellHeight, kInk);

  int const squareLeft = left + kSquareInset, squareTop = top + kSquareInset;
  platform::FontMetrics const metrics = platform::fontMetrics(kLabelFont);
  // Without a preview both sides are 0, place_preview returns width 0 and the no-preview text is
  // drawn instead.
  int const w = preview ? cairo_image_surface_get_width(preview) : 0;
  int const h = preview ? cairo_image_surface_get_height(preview) : 0;
  if (PreviewPlace const place = place_preview(w, h); place.width > 0) {
    // The inner save and restore keep the clip and the scale away from the text and the frame
    // drawn later.
    cairo_save(cr);
    cairo_rectangle(cr, squareLeft + place.left, squareTop + place.top, place.width, place.height);
    cairo_clip(cr);
    cairo_translate(cr, squareLeft + place.left, squareTop + place.top);
    cairo_scale(cr, double(place.width) / w, double(place.height) / h);
    cairo_set_source_surface(cr, preview, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  } else {
    TKVStringUTF8 none;
    GetIndexString(none, kBrowseStrings, kNoPreviewEntry);
    // The baseline lies half of ascent minus descent below the middle of the square, which centres
    // the letters vertically: 3 pixels lower for an ascent of 9 and a descent of 3.
    double const middle = squareTop + kBrowseThumbnail / 2.0 + (metrics.ascent - metrics.descent) / 2;
    Centred(cr, none.ToUTF8(), squareLeft, kBrowseThumbnail, middle);
  }

  // The name and the size line under the square, one line apart.
  double const lineHeight = std::ceil(metrics.ascent + metrics.descent) + 1;
  double const nameBaseline = squareTop + kBrowseThumbnail + 1 + std::ceil(metrics.ascent);
  Centred(cr, FittedName(file->name, kBrowseCellWidth - 3), left, kBrowseCellWidth, nameBaseline);
  Centred(cr, browse_size_line(*file), left, kBrowseCellWidth, nameBaseline + lineHeight);

  if (selected) {
    // The frame inset by 3 at the top left and 2 at the bottom right, inverted.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    // White under the difference operator turns each colour into its inverse, so the frame shows
    // on any preview.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    // A stroke 2 wide reaches 1 pixel to each side of its path, hence the extra 1 and 2. Across,
    // the path runs from 4 to 4 + 120 = 124 and the ink from 3 to 125, which is 2 short of the
    // cell's 127.
    cairo_rectangle(cr, left + 3 + 1, top + 3 + 1, kBrowseCellWidth - 5 - 2, kBrowseCellHeight - 5 - 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// --- The dialog ----------------------------------------------------------------------------------

namespace {

platform::DialogTemplateItem Item(platform::DialogItemType type, int x, int y, int w, int h,
                                  std::string text = {}) {
  platform::DialogTemplateItem item;
  item.type = type;
  item.x = x, item.y = y, item.width = w, item.height = h;
  item.text = std::move(text);
  return item;
}

// The window sized to the layout: the grid inset by 1 with 30 pixels for the buttons under it and
// the scroll bar 1 pixel off its right edge; OK ends 20 pixels in from the right and 4 up from
// the bottom, Cancel beside it.
platform::DialogTemplate Template(BrowseLayout const& l) {
  using platform::DialogItemType;
  // For 7 columns and 4 rows (a window of 907 × 676) the grid is 889 × 644, the scroll bar starts
  // at 891 and is 15 wide, OK starts at 817, Cancel at 737, and both buttons have their top at
  // 652.
  int const gridWidth = l.columns * kBrowseCellWidth, gridHeight = l.visibleRows * kBrowseCellHeight;
  int const okLeft = l.width - 20 - kButtonWidth, buttonTop = l.height - 4 - kButtonHeight;
  platform::DialogTemplate t;
  t.width = l.width, t.height = l.height;
  // Kept hidden until browser() has placed the window and set its draw procedures.
  t.visible = false;
  t.defaultItem = kBrowseOK;
  t.cancelItem = kBrowseCancel;
  t.title = TKVStringUTF8(fw::String::Table::instance().getString(std::string(kTitleKey))).ToUTF8();
  // The order must match kBrowseOK, kBrowseCancel, kBrowseGrid and kBrowseScrollBar, 1 to 4, by
  // which the rest of the dialog addresses the items.
  t.items = {
      Item(DialogItemType::Button, okLeft, buttonTop, kButtonWidth, kButtonHeight, "OK"),
      Item(DialogItemType::Button, okLeft - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight,
           "Cancel"),
      Item(DialogItemType::UserItem, 1, 1, gridWidth, gridHeight),
      Item(DialogItemType::UserItem, 1 + gridWidth + 1, 1, l.width - gridWidth - 3, gridHeight),
  };
  return t;
}

// The previews of the cells drawn so far, read once each.
class PreviewCache {
 public:
  // The folder must end in "/" when it is not empty, because file names are appended to it
  // directly.
  explicit PreviewCache(std::string folder) : folder_(std::move(folder)) {}
  // The cache owns its surfaces; callers of of() only borrow them. Copying is ruled out below
  // because two copies would destroy the same surfaces.
  ~PreviewCache() {
    for (auto& [index, surface] : surfaces_)
      if (surface) cairo_surface_destroy(surface);
  }
  PreviewCache(PreviewCache const&) = delete;
  PreviewCache& operator=(PreviewCache const&) = delete;

  cairo_surface_t* of(int index, BrowseFile const& file) {
    // The null entry goes in before the file is read, so a file without a preview is not opened
    // again at each redraw. Types other than 'RIFF' keep the null and show the no-preview text.
    auto const [at, added] = surfaces_.try_emplace(index, nullptr);
    if (added && file.type == platform::fourCharCode("RIFF"))
      at->second = extract_thumbnail(folder_ + file.name);
    return at->second;
  }

 private:
  std::string folder_;
  std::map<int, cairo_surface_t*> surfaces_;
};

}  // namespace

// Leaves `chosen` untouched unless it returns true. A folder that cannot be read still opens the
// dialog, with an empty grid.
bool browser(std::string const& folder, std::string& chosen, bool nativeOnly) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  platform::Backend& backend = host->backend();
  platform::Screen const& screen = backend.screen();
  int const usableTop = platform::kMenuBarHeight + 8;
  // The usable area starts 8 pixels in from the left and below the menu bar; 16 comes off each
  // dimension for the margins on both sides.
  BrowseLayout const layout =
      browse_layout(8, usableTop, screen.width() - 16, screen.height() - platform::kMenuBarHeight - 16);
  if (layout.columns <= 0 || layout.visibleRows <= 0) return false;

  std::string const base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  BrowseGrid grid(scan_browse_folder(base, nativeOnly), layout.columns, layout.visibleRows);
  // The grid and the previews are declared before the dialog, whose draw procedures refer to them,
  // so they are destroyed after it.
  PreviewCache previews(base);

  platform::Dialog dialog(*host, Template(layout), kFileBrowserDialog, platform::Dialog::Showing::Hidden);
  dialog.moveContentTo({layout.left, layout.top});
  platform::Rect const gridRect = dialog.itemRect(kBrowseGrid);
  platform::ScrollBar bar(dialog.itemRect(kBrowseScrollBar));
  // The bar's value is the top row itself, so its maximum is the last row that may stand at the
  // top.
  bar.setMaximum(grid.lastTopRow());
  bar.setViewSize(grid.visibleRows());

  dialog.setUserItemDraw(kBrowseGrid, [&](platform::Dialog&, int, cairo_t* cr) {
    // Goes through the visible places, not the files, so places past the last file are painted
    // white and previews are read only for cells in sight.
    for (int row = 0; row < grid.visibleRows(); ++row)
      for (int column = 0; column < grid.columns(); ++column) {
        int const index = (grid.topRow() + row) * grid.columns() + column;
        bool const has = index < int(grid.files().size());
        BrowseFile const* file = has ? &grid.files()[std::size_t(index)] : nullptr;
        draw_browse_thumbnail(cr, gridRect.x + column * kBrowseCellWidth,
                              gridRect.y + row * kBrowseCellHeight, file,
                              has ? previews.of(index, *file) : nullptr, has && index == grid.selected());
      }
  });
  dialog.setUserItemDraw(kBrowseScrollBar, [&](platform::Dialog& d, int, cairo_t*) {
    bar.draw(d.window().surface(), platform::contentOrigin(d.window()));
  });
  bar.action = [&](platform::ScrollBar& b, platform::ControlPart part) {
    // A page keeps one row of the old view in sight, 3 rows of 4, and moves by at least one row
    // when a single row is visible.
    int const page = std::max(1, grid.visibleRows() - 1);
    switch (part) {
      case platform::ScrollBar::kUpArrow:
        grid.scrollTo(grid.topRow() - 1);
        break;
      case platform::ScrollBar::kDownArrow:
        grid.scrollTo(grid.topRow() + 1);
        break;
      case platform::ScrollBar::kPageUp:
        grid.scrollTo(grid.topRow() - page);
        break;
      case platform::ScrollBar::kPageDown:
        grid.scrollTo(grid.topRow() + page);
        break;
      default:
        // Other parts have no fixed step: the grid follows the value the bar already has.
        grid.scrollTo(b.value());
        break;
    }
    // scrollTo may have clamped the row, so the bar is given the row really shown.
    b.setValue(grid.topRow());
    dialog.drawItem(kBrowseGrid);
  };

  // OK is there (and the default button) only while a cell with a file is selected.
  auto const followSelection = [&] {
    bool const valid = grid.selected() >= 0;
    dialog.setItemEnabled(kBrowseOK, valid);
    dialog.setDefaultItem(valid ? kBrowseOK : 0);
  };
  std::uint64_t lastPress = 0;
  int lastPressed = -1;
  platform::ModalFilter const filter = [&](platform::Dialog& d, platform::Event& event, int& itemHit) {
    if (event.type != platform::EventType::MouseDown) return false;
    platform::Rect const content = d.contentBounds();
    // From the event's coordinates to the window's content, in which gridRect and the bar's bounds
    // are given.
    platform::Point const at{event.where.x - content.x, event.where.y - content.y};
    if (bar.bounds().contains(at)) {
      bar.track(backend, d.window(), at);
      return true;
    }
    if (!gridRect.contains(at)) return false;
    int const index = grid.fileAt(at.x - gridRect.x, at.y - gridRect.y);
    // The second press must fall on the same file, which must still be selected, within the
    // double-click time. A press on a place without a file stores -1 and so cannot begin a double
    // click.
    bool const twice = index >= 0 && index == lastPressed && index == grid.selected() &&
                       event.when - lastPress <= platform::kDoubleClickTicks;
    lastPress = event.when;
    lastPressed = index;
    if (twice) {
      itemHit = kBrowseDoubleClick;
      return true;
    }
    // A press on an empty place passes -1 here and clears the selection.
    grid.select(index);
    d.drawItem(kBrowseGrid);
    // Reported as a hit on the grid so that the loop below comes round and runs followSelection.
    itemHit = kBrowseGrid;
    return true;
  };

  // Before the dialog is shown, so that OK is disabled from the start.
  followSelection();
  dialog.show();
  for (;;) {
    int const hit = dialog.modal(filter);
    if (hit == kBrowseCancel) return false;
    // The selection is tested again because it is used as an index next.
    if ((hit == kBrowseOK || hit == kBrowseDoubleClick) && grid.selected() >= 0) {
      // The bare file name without its folder, copied out before the grid goes away.
      chosen = grid.files()[std::size_t(grid.selected())].name;
      return true;
    }
    followSelection();
  }
}
