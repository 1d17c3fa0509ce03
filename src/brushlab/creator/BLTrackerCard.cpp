/*
 * Shows the shared tracker list of brushes in a palette card, as stroke rows or in the modes of
 * CListBuddy. ResetData mirrors the shared list into m_items and takes over its selection and
 * mode; drawing and ordinary presses start with it. An item's pictures are built when it is first
 * drawn and then stay with the item as its view data. Changes to the list arrive through
 * m_binding, while the card's own go back through OnChange and ChangeMode. The registered
 * procedures create the view and drive its scroll bar.
 */
#include "brushlab/creator/BLTrackerCard.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "brushlab/BLBrushController.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlibrary/BrushPreview.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/PenPictures.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "framework/NativePicture.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/CardLists.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "palettes/windows/ThemeText.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/BrushState.h"
#include "raster/MemoryHelpers.h"
#include "workspace/StringSubstitution.h"

namespace {

constexpr std::uint32_t kCellFrame = 0x999999;
constexpr std::uint32_t kLockLine = 0x2E2E2E;
constexpr short kLockPicture = 130, kLockSide = 14;
// The sample stroke of the application's resources that every stroke row plays.
constexpr std::int16_t kSampleStroke = 4;
constexpr std::int16_t kPointsPerSample = 10;
// The dab type of brushes whose dab is a captured picture.
constexpr std::int32_t kCapturedDab = 3;

// 0x00RRGGBB pixels, `columns` to a row, copied at their own size into `dest`; only the first
// `rows` rows of the source are taken.
void PaintPixels(cairo_t* cr, const std::uint32_t* pixels, int columns, int rows, const Rect& dest) {
  if (!pixels || columns <= 0 || rows <= 0 || dest.right <= dest.left || dest.bottom <= dest.top) return;
  // Cairo wraps the pixels without copying them, so they must stay alive until the surface is
  // destroyed below. The stride of columns * 4 means rows packed with no padding.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)), CAIRO_FORMAT_RGB24, columns, rows,
      columns * 4);
  cairo_save(cr);
  cairo_rectangle(cr, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
  // Nothing is scaled: a source 300 wide in a `dest` 200 wide loses its right 100 columns.
  cairo_clip(cr);
  cairo_set_source_surface(cr, image, dest.left, dest.top);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

// The current category and variant, keys and display names, put back at the end of the scope.
class CurrentSelectionScope {
 public:
  // The full 256 bytes are copied whatever the text's length, so the getters must point to buffers
  // of that size. The copies are needed because the current selection is replaced during the
  // scope.
  CurrentSelectionScope() {
    std::copy_n(CurrentBrushSelection::getCategoryKey(), 256, category);
    std::copy_n(CurrentBrushSelection::getCategoryDisplayName(), 256, categoryName);
    std::copy_n(CurrentBrushSelection::getVariantKey(), 256, variant);
    std::copy_n(CurrentBrushSelection::getVariantDisplayName(), 256, variantName);
  }
  ~CurrentSelectionScope() {
    CurrentBrushSelection::setCategory(category, categoryName);
    CurrentBrushSelection::setVariant(variant, variantName);
  }
  // A copy would put the selection back a second time, at a moment of its own.
  CurrentSelectionScope(const CurrentSelectionScope&) = delete;
  CurrentSelectionScope& operator=(const CurrentSelectionScope&) = delete;

 private:
  unsigned char category[256], categoryName[256], variant[256], variantName[256];
};

// A length-prefixed copy of a key, cut to 255 characters.
void Pascal(const std::string& text, unsigned char (&out)[256]) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::copy_n(text.data(), n, out + 1);
}

// The item's category (named as the category list names it) and variant become current.
void SelectItemVariant(const BLTrackerItem& item) {
  std::string name;
  // A category the table does not know is named by its key.
  if (!CCategoryNameLookupTable::getInstance().getName(item.getBrushStyle(), name))
    name = item.getBrushStyle();
  unsigned char category[256], categoryName[256], variant[256];
  Pascal(item.getBrushStyle(), category);
  Pascal(name, categoryName);
  Pascal(item.getKey(), variant);
  CurrentBrushSelection::setCategory(category, categoryName);
  const BrushDefinition& brush = item.getBrush();
  CurrentBrushSelection::setVariant(variant, brush.substitution_table, brush.substitution_index);
}

// A captured dab's nib shows the variant's own pen picture (the user's copy, else the shipped one),
// read in place of the pen picture in use for the time of the preview; without one the nib stays
// blank.
void ComputeCapturedNib(char** nib, const Rect& whole, const BLTrackerItem& item) {
  unsigned char category[256], variant[256];
  Pascal(item.getBrushStyle(), category);
  Pascal(item.getKey(), variant);
  const std::string path = existing_pen_picture_path(category, variant);
  if (path.empty()) return;
  short rows = 0, columns = 0;
  char** values = nullptr;
  // On a failed read the nib is left as it was made.
  if (open_JPEG_pen_picture_to_memory(rows, columns, values, path) != 0 || !values) return;
  // The pen picture and its two sizes describe one buffer, so the three globals are swapped and
  // put back together.
  char** const body = penpic_body;
  const short bodyRows = penpic_nrows, bodyColumns = penpic_ncols;
  penpic_body = values;
  penpic_nrows = rows;
  penpic_ncols = columns;
  compute_brush_preview(nib, &whole, 2);
  // The globals go back before `values` is freed, or penpic_body would be left pointing at
  // released memory.
  penpic_body = body;
  penpic_nrows = bodyRows;
  penpic_ncols = bodyColumns;
  FullDisposeHandle(values);
}

}  // namespace

BLTrackerItemPictures::~BLTrackerItemPictures() {
  // This object owns the nib; the icon pointers in m_items just refer to it.
  if (nib) FullDisposeHandle(nib);
}

BLTrackerItemPictures* BLTrackerListView::ItemPictures(BLTrackerItem& item) {
  // The cast gives null for an item without view data, and the pictures are then built. Later
  // calls return the same ones for as long as the item keeps them.
  if (auto* made = dynamic_cast<BLTrackerItemPictures*>(item.viewData())) return made;
  auto pics = std::make_unique<BLTrackerItemPictures>();
  {
    // The pictures paint with the item's brush as its own variant, so that what the build looks
    // up by the current variant (a captured dab's picture) is the item's; the user's brush,
    // category and variant come back afterwards.
    BLStBrushState scope;
    // Declared after `scope`, so it ends first: category and variant are back before the brush
    // state is.
    const CurrentSelectionScope selection;
    BLBrushController& controller = BLBrushController::instance();
    // A copy, so the radius set for the preview does not reach the tracker's item.
    BrushDefinition brush = item.getBrush();
    brush.radius = 3.5f;
    SelectItemVariant(item);
    controller.setCurrentBrush(brush, false, 0.0f);

    pics->nib = make_new_pic(kNibSide, kNibSide);
    if (pics->nib) {
      // show_brush is global, so its value is kept and restored around the nib.
      const bool schematic = show_brush;
      show_brush = true;
      // The nib is computed at radius 7 and the stroke below at 3.5, so the radius has to be set
      // back in between.
      controller.currentBrush().radius = 7.0f;
      const Rect whole{0, 0, kNibSide, kNibSide};
      if (brush.dab_type == kCapturedDab) ComputeCapturedNib(pics->nib, whole, item);
      else compute_brush_preview(pics->nib, &whole, 2);
      controller.currentBrush().radius = 3.5f;
      show_brush = schematic;
    }

    pics->stroke = std::make_unique<StrokePreview>(kStrokeWidth, kStrokeHeight, 72.0f, 0xFFFFFFFFu);
    pics->stroke->set_checkerboard(0xE6E6E6, 0xCCCCCC, 11);
    pics->stroke->set_stroke(kSampleStroke, platform::ResourceStore::Instance().CurrentFile(), nullptr, true,
                             1);
    // Whole-number division drops the remainder: a stroke number of 125 gives 12.
    pics->stroke->set_stroke_sample(std::int16_t(pics->stroke->get_stroke_number() / kPointsPerSample));
    // Played in black, whatever colour the user paints with.
    const std::uint32_t rgb = fore_rgb_color, hsv = fore_hsv_color, current = BSR.cur_color;
    // The three colour globals are put back after the playback, fore_hsv_color included, although
    // it is not set here.
    fore_rgb_color = 0;
    BSR.cur_color = 0;
    pics->stroke->playback_stroke();
    fore_rgb_color = rgb;
    fore_hsv_color = hsv;
    BSR.cur_color = current;
  }
  // This stands after the block so that the user's brush and colours are back when it runs.
  color_squares_update(true, false);
  pics->picture = GetBrushPreview("", item.getBrushStyle(), item.getKey());
  // Ownership passes to the item on the next line, so the plain pointer is taken first. It stays
  // good while the item keeps this view data.
  BLTrackerItemPictures* result = pics.get();
  item.setViewData(std::move(pics));
  return result;
}

// The hold on the shared list is paired with the release in the destructor.
BLTrackerListView::BLTrackerListView(palettes::palette_obj* object)
    : CListBuddy(kSettingsID, false), m_object(object), m_list(hold_main_tracker_list()) {
  m_columns = 1;
  m_cellSize = kStrokeRow;
  // Selections and item indices count from 1.
  m_selected = 1;
  m_list->changeSource().registerForChangeNotifications(&m_binding, false);
}

BLTrackerListView::~BLTrackerListView() {
  // Unregistering comes first, so no change can reach m_binding during the teardown, and it needs
  // m_list, which is released last.
  m_list->changeSource().unregisterForChangeNotifications(&m_binding);
  m_items.clear();
  release_main_tracker_list();
}

void BLTrackerListView::Binding::onSourceChanged(const Vonti::Tessary::Framework::IDataSource*) {
  view.ResetData();
  palettes::update_void_dispatcher(kTrackerCategory, true);
}

void BLTrackerListView::ResetData() {
  m_items.clear();
  for (unsigned i = 1; i <= m_list->Count(); ++i) {
    BLTrackerItem* item = m_list->GetItem(i);
    auto* pics = dynamic_cast<BLTrackerItemPictures*>(item->viewData());
    // Item 1 of the list lands in m_items[0]. Its icon is null until the pictures exist; DrawItem
    // fills it in then.
    m_items.push_back(std::make_unique<palettes::CListItem>(item->getKey(), pics ? pics->nib : nullptr));
  }
  m_selected = short(m_list->GetSelected());
  // ChangeMode writes the mode to the list just when the two differ. Here the list already has it,
  // so the calls do not go round in a circle.
  if (m_list->GetMode() != m_mode) ChangeMode(m_list->GetMode());
  UpdateMetrics();
}

void BLTrackerListView::UpdateMetrics() {
  // The test on m_cellSize also guards the division below.
  if (!m_object || m_cellSize <= 0) return;
  // Whole rows are counted: a height of 230 with cells of 50 gives 4. The list is recentred when
  // this count changes, not on each resize.
  const short rows = short((m_object->rect.bottom - m_object->rect.top) / m_cellSize);
  if (rows == m_visibleRows) return;
  m_visibleRows = rows;
  Recentre();
}

bool BLTrackerListView::ChangeMode(short mode) {
  bool changed = false;
  // Stroke mode belongs to this class and the other modes to CListBuddy. Asking for the mode
  // already shown returns false and writes no settings.
  if (mode == kStrokeMode) {
    changed = m_mode != kStrokeMode;
    if (changed) {
      m_mode = kStrokeMode;
      m_columns = 1;
      m_cellSize = kStrokeRow;
      Recentre();
      WriteSettings();
    }
  } else {
    changed = CListBuddy::ChangeMode(mode);
  }
  if (!changed) return false;
  // -1 matches no real count, so UpdateMetrics cannot leave early on an equal number of rows.
  m_visibleRows = -1;  // counted again for the new row height
  UpdateMetrics();
  // The list keeps the mode the commands and their check marks read.
  if (m_list->GetMode() != m_mode) m_list->ChangeMode(m_mode);
  return true;
}

void BLTrackerListView::OnDraw(platform::Window* const& window, const Rect& r) {
  ResetData();
  CListBuddy::OnDraw(window, r);
  // The locked brushes once more, so that the line under them lies over the next cell's frame.
  const unsigned locked = m_list->FindLastLocked();
  // The locked brushes are the items from 1 to `locked`. With none locked the value is 0 and the
  // loop does not run.
  for (unsigned i = 1; i <= locked; ++i) {
    Rect cell{};
    DrawItem(static_cast<unsigned short>(i), window, r, short(i) == m_selected, true, cell);
  }
}

bool BLTrackerListView::OnHit(platform::Window* const& window, const Rect& r, const Point& p, long when,
                              unsigned short modifiers) {
  // Other modifier bits are masked out first, so Control alone opens the menu, while Control with
  // Shift counts as an ordinary press.
  const unsigned short keys =
      modifiers & (platform::kCommand | platform::kShift | platform::kAlt | platform::kControl);
  if (keys != platform::kControl) {
    ResetData();
    return CListBuddy::OnHit(window, r, p, when, modifiers);
  }
  // The context menu drops at the press, in screen coordinates.
  const platform::Event e = content_press_event(window, p, when, modifiers);
  return ContextualMenu(e, true);
}

bool BLTrackerListView::ContextualMenu(const platform::Event& event, bool show) {
  auto menu = window_object_hooks().context_menu;
  if (!menu || !show) return false;
  menu(4, event, nullptr);  // the tracker's kind
  return true;
}

void BLTrackerListView::OnParentResize(short, short) {
  UpdateMetrics();
  m_list->NotifyUserInterface();
}

void BLTrackerListView::OnChange() {
  // A selection below 1 means none and is not passed to the list.
  if (m_selected >= 1) m_list->SetSelected(static_cast<unsigned short>(m_selected));
}

void BLTrackerListView::DrawItem(unsigned short index, platform::Window* const& window, const Rect& r,
                                 bool selected, bool besideScrollBar, Rect& itemRect) {
  BLTrackerItem* item = m_list->GetItem(index);
  if (!item || !window || index > m_items.size()) return;
  BLTrackerItemPictures* pics = ItemPictures(*item);
  // Set before the cell is drawn, since ItemPictures may have made the nib a moment ago, after
  // ResetData stored a null icon.
  m_items[index - 1]->icon = pics->nib;
  Rect cell{};
  if (m_mode == kStrokeMode) DrawItemStrokeMode(index, window, r, selected, cell);
  else CListBuddy::DrawItem(index, window, r, selected, besideScrollBar, cell);
  // An item scrolled out of view leaves `cell` empty; it gets no lock marks and the caller's
  // itemRect is untouched.
  if (cell.bottom <= cell.top) return;
  itemRect = cell;
  DrawLockMarks(index, window, cell);
}

void BLTrackerListView::DrawItemStrokeMode(unsigned short index, platform::Window* window, const Rect& r,
                                           bool selected, Rect& itemRect) {
  // The first item on show: with m_firstRow at 2 and one column this is item 3, and k is then the
  // place counted from it.
  const int first = m_firstRow * m_columns + 1;
  if (index < first) return;
  const short H = m_cellSize;
  const int k = index - first;
  Rect cell;
  // Cells step by H - 1, so neighbours share a one-pixel frame line: with H at 40 the tops are 0,
  // 39 and 78.
  cell.top = short(r.top + (k / m_columns) * (H - 1));
  cell.left = short(r.left + (k % m_columns) * (H - 1));
  cell.bottom = short(cell.top + H);
  // A single column stretches to the scroll strip, while cells in several columns are square.
  cell.right = m_columns == 1 ? short(r.right - kScrollStrip) : short(cell.left + H);
  // A cell with a single pixel left above the list's bottom is skipped, and itemRect stays unset.
  if (cell.top >= r.bottom - 1) return;
  cell.bottom = std::min(cell.bottom, r.bottom);
  itemRect = cell;

  palettes::PalettePort cr(*window);
  palettes::frame_rect(cr, cell, kCellFrame);
  const Rect inner{short(cell.top + 1), short(cell.left + 1), short(cell.bottom - 1), short(cell.right - 1)};
  palettes::fill_rect(cr, inner,
                      selected ? std::uint32_t(palettes::GetHighlightColor()) & 0xFFFFFF : 0xFFFFFF);

  BLTrackerItem* item = m_list->GetItem(index);
  auto* pics = item ? dynamic_cast<BLTrackerItemPictures*>(item->viewData()) : nullptr;
  if (!pics) return;
  // The picture's side leaves a margin of 3 at both ends of an uncut cell.
  const short side = short(H - 6);
  Rect nib{short(cell.top + 3), short(cell.left + 3), short(cell.top + 3 + side),
           short(cell.left + 3 + side)};
  // A cell cut by the list's bottom shows the upper part of each picture.
  const short shown = short(std::max(0, std::min<int>(nib.bottom, cell.bottom) - nib.top));
  if (shown <= 0) return;
  if (pics->nib) {
    const int columns = pic_columns(pics->nib), rows = pic_rows(pics->nib);
    // The rows taken shrink in step with the visible part: 44 rows with 10 of a side of 40 showing
    // give 44 * 10 / 40 = 11.
    const int taken = std::min(rows, rows * shown / side);
    PaintPixels(cr, pic_pixels(pics->nib), columns, taken,
                Rect{nib.top, nib.left, short(nib.top + taken), short(nib.left + columns)});
  }
  if (pics->stroke) {
    const std::vector<std::uint32_t>& pixels = pics->stroke->get_pixmap();
    const int columns = pics->stroke->width(), rows = pics->stroke->height();
    // PaintPixels cannot check the buffer's length, so a pixmap shorter than its stated size is
    // not painted.
    if (pixels.size() < std::size_t(columns) * std::size_t(rows)) return;
    Rect band{nib.top, short(nib.right + 5), nib.bottom, short(r.right - 16)};
    // The band is never wider than the stroke picture, so no columns past its edge are shown.
    if (band.right - band.left > columns) band.right = short(band.left + columns);
    const int taken = std::min(rows, rows * shown / side);
    band.bottom = short(band.top + taken);
    PaintPixels(cr, pixels.data(), columns, taken, band);
  }
}

void BLTrackerListView::DrawLockMarks(unsigned short index, platform::Window* window, const Rect& cell) {
  const BLTrackerItem* item = m_list->GetItem(index);
  if (!item) return;
  if (item->IsLocked() && m_mode != kGridMode) {
    // Centred in the visible cell: a cell 40 high at top 100 puts the lock at 100 + (40 - 14) / 2
    // = 113. The test below drops the lock when a cut cell leaves less than 2 above it, so 18 high
    // still shows it and 16 does not.
    const short top = short(cell.top + (cell.bottom - cell.top - kLockSide) / 2);
    const Rect lock{top, short(cell.right - 6 - kLockSide), short(top + kLockSide), short(cell.right - 6)};
    if (lock.top >= cell.top + 2 && lock.left >= cell.left + 2)
      palettes::DrawPikt(kLockPicture, lock, cell, window);
  }
  const unsigned locked = m_list->FindLastLocked();
  if (locked == 0 || !item->IsLocked()) return;
  palettes::PalettePort cr(*window);
  if (m_columns == 1) {
    // The line under the last locked brush.
    if (index == locked)
      palettes::fill_rect(
          cr, Rect{short(cell.bottom - 2), short(cell.left + 1), cell.bottom, short(cell.right - 1)},
          kLockLine);
    return;
  }
  // A grid: under every locked cell whose neighbour below is not locked, and beside the last one
  // when its row is not full.
  if (index + unsigned(m_columns) > locked)
    palettes::fill_rect(cr, Rect{short(cell.bottom - 2), cell.left, cell.bottom, cell.right}, kLockLine);
  // With 4 columns and 6 locked brushes, cells 3 to 6 get the line below, since 3 + 4 is past 6,
  // and cell 6 also gets the one at its right, since 6 % 4 is 2.
  if (index == locked && locked % unsigned(m_columns) != 0)
    palettes::fill_rect(cr, Rect{cell.top, short(cell.right - 2), cell.bottom, cell.right}, kLockLine);
}

BLTrackerListView* tracker_list_view() {
  // The result is null when the card has no buddy or one of another type, so callers that use the
  // view must test it.
  return dynamic_cast<BLTrackerListView*>(palettes::card_list_buddy(kTrackerCard, "Tracker"));
}

namespace {

palettes::CPalettedBuddy* MakeTrackerView(palettes::palette_obj* rect) {
  auto* view = new BLTrackerListView(rect);
  view->ReadSettings();
  // This comes after the saved settings are read, so the shared list has the last word on mode and
  // selection.
  view->ResetData();
  return view;
}

void TrackerScrollMetrics(palettes::palette_obj*, short* minimum, short* maximum, short* value, short* page) {
  *minimum = *maximum = *value = *page = 0;
  BLTrackerListView* view = tracker_list_view();
  if (!view) return;
  // The row count is brought up to date first, as the card may have changed height since the last
  // draw.
  view->UpdateMetrics();
  view->GetScrollMetrics(minimum, maximum, value, page);
  // Scrolled past the end (items went): the last page shows.
  if (*value + *page > *maximum) {
    *value = short(std::max(0, *maximum - *page));
    // The view is moved along with the reported value so that list and bar agree. A maximum of 10,
    // a page of 4 and a value of 8 give 6; a maximum of 3 with that page gives 0.
    view->SetCurrent(*value);
  }
}

void TrackerScrollHit(palettes::palette_obj* bar, const platform::Event* event) {
  palettes::track_card_list_scroll(tracker_list_view(), bar, event, kTrackerCategory);
}

}  // namespace

// The three functions are local to this unit, so the slots filled here are how the palettes reach
// them.
void register_tracker_card_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::make_BLTrackerBuddy>(MakeTrackerView);
  palettes::register_control_procedure<ProcSlot::tracker_scroll_metrics>(TrackerScrollMetrics);
  palettes::register_control_procedure<ProcSlot::tracker_scroll_hit>(TrackerScrollHit);
}
