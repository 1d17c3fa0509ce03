/*
 * Draws the current document's mask rows in a palette rectangle and turns clicks, tool tips and
 * scrolling there into changes of that document. The host calls the procedures registered at the
 * end, which pass the work to the one list held in shared static state, provided the object is the
 * one the list was made for. The scroll position lives in the document as mask_list_top, so
 * drawing, hit testing and the scroll bar all start from that row. Row height is the thumbnail
 * size plus 6, read afresh from the settings on each use. Redraws are asked for through the update
 * dispatcher, except after a click, which draws at once.
 */
#include "palettes/layers/MaskThumbList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/ListScrollTrack.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/layers/Thumbnails.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteTheme.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "platform/backends/Backend.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Frame.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/SelectMaskToken.h"

namespace palettes {

namespace {

constexpr short kToolTipCharacters = 32;
// Modifier keys a control-click may carry none of.
constexpr unsigned short kOtherKeys = platform::kCommand | platform::kShift | platform::kAlt;
// Below this thumbnail size the rows show no thumbnails.
constexpr short kSmallestThumbnail = 20;

// The one Channels list, its rectangle object, its height and the scroll bar's track.
struct MaskListState {
  CMaskThumbList* list = nullptr;
  palette_obj* object = nullptr;
  short height = 0;
};
MaskListState& mask_list_state() {
  static MaskListState state;
  return state;
}
// Bound by reference to the static state, so an assignment through these names changes what
// mask_list_state() returns.
CMaskThumbList*& the_list = mask_list_state().list;
palette_obj*& the_object = mask_list_state().object;
short& list_height = mask_list_state().height;

// Half-open: the right and bottom edges lie outside, so adjoining rectangles never both claim a
// point.
bool in(const Rect& r, const Point& p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Null while no document is open; callers test for that before using it.
canvas* document() { return canvas::main_buffer; }

mask_entry* row_at(short index) {
  canvas* doc = document();
  return doc ? get_nth_mask(doc, index) : nullptr;
}

// A length-prefixed copy of at most `limit` characters, never cutting one.
void copy_label(const unsigned char* text, std::size_t length, unsigned char* out, std::size_t limit) {
  std::size_t bytes = 0, characters = 0;
  while (bytes < length && characters < limit) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along with their
    // lead byte: C3 A9 counts as one character and two bytes.
    std::size_t step = 1;
    while (bytes + step < length && (text[bytes + step] & 0xC0) == 0x80) ++step;
    bytes += step;
    ++characters;
  }
  // The length has to fit the one-byte prefix, so out needs room for up to 256 bytes.
  out[0] = static_cast<unsigned char>(std::min<std::size_t>(bytes, 255));
  std::memcpy(out + 1, text, out[0]);
}

// The row's label: its name, the image row's text of the list while there is one.
void label_of(const mask_entry* row, unsigned char* out) {
  if (row->type == kMaskCanvas)
    if (auto f = palette_layout_hooks().list_string) {
      const std::string text = f(kMaskListTextList, kMaskListImageText);
      if (!text.empty()) {
        copy_label(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out, kToolTipCharacters);
        return;
      }
    }
  // Reached by the other row types, and by the image row when the hook is unset or its text is
  // empty. The name carries its own length in its first byte.
  copy_label(row->name + 1, row->name[0], out, kToolTipCharacters);
}

// The layer mask test comes first because such a row also has a mask, and the next line would take
// it without the cast. Rows with neither a mask nor an owning floater, such as the image row, show
// the whole document. The cache must not be null; OnDrawItem checks that.
const PixelMap* thumbnail_of(CThumbnailCache* cache, canvas* doc, const mask_entry* row, short size) {
  if (row->type == kMaskLayer && row->mask) return cache->Get(static_cast<layer_mask*>(row->mask), size);
  if (row->mask) return cache->Get(row->mask, size);
  if (row->type == kMaskFloater && row->owner) return cache->Get(static_cast<cruiser*>(row->owner), size);
  return cache->Get(doc, size);
}

void redraw_list() { update_void_dispatcher(kUpdateMaskList, true); }

}  // namespace

short CMaskThumbList::ThumbSize() {
  return CThumbListSettings::GetThumbListSettings().GetMaskThumbnailSize();
}

// Counts whole rows: a height of 200 with 32-pixel thumbnails gives 200 / 38 = 5.
short CMaskThumbList::VisibleRows() { return short(list_height / (ThumbSize() + 6)); }

short CMaskThumbList::GetItemHeight() { return short(ThumbSize() + 6); }

short CMaskThumbList::GetStartIndex() {
  canvas* doc = document();
  if (!doc) return 0;
  // The rows are brought up to date before the position is read. OnDraw asks for the start before
  // the end, so GetLastIndex then counts the synchronized rows.
  synchronize_mask_list_items();
  return short(doc->mask_list_top);
}

short CMaskThumbList::GetLastIndex() {
  canvas* doc = document();
  return doc ? num_masks(doc) : 0;
}

bool CMaskThumbList::HasDocument() { return document() != nullptr; }

bool CMaskThumbList::IsItemThumbDirty(short index) {
  canvas* doc = document();
  mask_entry* row = row_at(index);
  CThumbnailCache* cache = thumbnail_cache(doc);
  // Channel and layer mask rows are drawn every time.
  if (!row || !cache || row->mask) return true;
  // A floater's thumbnail is cached under its owner and the others under the document, matching
  // the choice made in thumbnail_of.
  const void* item = row->type == kMaskFloater && row->owner ? static_cast<const void*>(row->owner)
                                                             : static_cast<const void*>(doc);
  return cache->IsDirty(item, ThumbSize());
}

void CMaskThumbList::OnResizeHeight(short height) {
  // OnDraw passes the height on each draw, so without this test each draw would ask for another
  // one.
  if (height == list_height) return;
  // Stored first, because VisibleRows() computes from it.
  list_height = height;
  set_mask_list_rows_that_fit(VisibleRows());
  if (canvas* doc = document()) {
    const short rows = GetLastIndex(), visible = VisibleRows();
    // Pulls the list down when it would end in empty rows: with 10 rows, 5 visible and a top of 8,
    // 5 > 2 moves the top to 5. With fewer rows than fit, the top becomes 0.
    if (visible > rows - doc->mask_list_top) doc->mask_list_top = std::uint16_t(std::max(0, rows - visible));
  }
  redraw_list();
}

// Paints one row from back to front: background, eye box, thumbnail, label, separator. During a
// refresh only the thumbnail is painted, since the rest has not gone stale. Returns false when
// there is nothing to draw on or no such row.
bool CMaskThumbList::OnDrawItem(short index, Rect list, platform::Window* const& window) {
  canvas* doc = document();
  mask_entry* row = row_at(index);
  if (!doc || !row || !window) return false;
  const short size = ThumbSize(), H = GetItemHeight(), first = short(doc->mask_list_top);
  // With a list top of 100, a height of 38 and first row 2, row 4 starts at 100 + 2 * 38 = 176.
  const short top = short(list.top + (index - first) * H);
  const Rect band{top, list.left, std::min<short>(short(top + H), short(list.bottom - 1)),
                  short(list.right - 1)};
  const bool selected = row->selected != 0;
  if (!refreshing()) {
    Rect back = band;
    // The first row starts a pixel lower, and each row a pixel further right, to leave the list's
    // frame standing.
    if (index == first) ++back.top;
    ++back.left;
    DrawItemBackground(window, selected, back);
    // A copy, because DrawEyeBox overwrites its rectangle with the place of the eye picture.
    Rect eye = band;
    DrawEyeBox(window, eye, selected, mask_is_visible(row));
  }
  CThumbnailCache* cache = thumbnail_cache(doc);
  // The smallest mode gives 14, which is not above 20, so its rows carry a label alone.
  const bool thumbnails = size > kSmallestThumbnail && cache;
  if (thumbnails)
    DrawPixMap(thumbnail_of(cache, doc, row, size), size, Point{short(top + 4), short(list.left + 21)},
               window);
  if (refreshing()) return true;
  unsigned char label[256];
  label_of(row, label);
  // The label starts 56 pixels in with 32-pixel thumbnails (18 + 32 + 6) and 26 without thumbnails
  // (18 + 2 + 6).
  const short left = short(list.left + 18 + (thumbnails ? size : 2) + 6);
  const bool layer_row =
      row->type == kMaskFloater || row->type == kMaskFloaterUser || row->type == kMaskLayer;
  DrawTextLabel(label, selected, layer_row, Rect{band.top, left, band.bottom, band.right}, window);
  // Row 0 needs no line above it, as the frame is there. The test is on the index, so a scrolled
  // list does draw one above its first visible row.
  if (index != 0) {
    PalettePort cr(*window);
    draw_line(cr, short(band.right - 2), band.top, short(band.left + 1), band.top,
              std::uint32_t(kRowSeparator));
  }
  return true;
}

void CMaskThumbList::OnToolTip(const Rect& list, const Point& where, unsigned char* text) {
  canvas* doc = document();
  if (!text) return;
  // Emptied before the remaining checks, so a point outside the rows yields an empty tip.
  text[0] = 0;
  const Rect inside{list.top, list.left, short(list.bottom - 1), short(list.right - 1)};
  if (!doc || !in(inside, where)) return;
  const short index = short(doc->mask_list_top + (where.v - list.top) / GetItemHeight());
  if (mask_entry* row = row_at(index)) label_of(row, text);
}

// Returns true when the click was handled here, which includes a click below the last row; false
// for a point outside the list and for a control-click.
bool CMaskThumbList::OnHit(platform::Window* const& window, const Rect& list, const Point& where, long when,
                           unsigned short modifiers) {
  canvas* doc = document();
  const Rect inside{list.top, list.left, short(list.bottom - 1), short(list.right - 1)};
  if (!doc || !in(inside, where)) return false;
  const short H = GetItemHeight();
  const short index = short(doc->mask_list_top + (where.v - list.top) / H);
  mask_entry* row = row_at(index);
  if (row && index <= kMaskListLastRow) {
    // Control has to be the sole modifier of the four; with Shift added, for instance, the click
    // is treated as an ordinary one.
    if ((modifiers & (kOtherKeys | platform::kControl)) == platform::kControl) {
      if (auto menu = window_object_hooks().context_menu) {
        const platform::Event e = content_press_event(window, where, when, modifiers);
        menu(1, e, nullptr);
      }
      // Leaves before the selection, the redraw and the double-click memory are touched.
      return false;
    }
    const short top = short(list.top + (index - doc->mask_list_top) * H);
    const bool in_eye = where.v >= top && where.v < top + H && where.h >= list.left + kMaskEyeLeft &&
                        where.h < list.left + kMaskEyeRight;
    handle_item_click(row, in_eye);
    // Drawn after the click has been applied, so the new selection or visibility shows before an
    // attributes dialog can open.
    OnDraw(window, list);
    // Asked for eye box clicks too, so that each ordinary row click is remembered for the next
    // comparison.
    const bool twice = IsDoubleClick(where, index, when);
    if (!in_eye && twice && (row->type == kMaskUser || row->type == kMaskFloaterUser))
      if (auto attributes = window_object_hooks().mask_attributes) {
        attributes(row);
        refresh_mask_list();
      }
    // Selecting or hiding a row can change the picture anywhere, so the whole of it is
    // invalidated.
    Rect all{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &all);
  }
  host_menu_update();
  return true;
}

CMaskThumbList::~CMaskThumbList() {
  // A list destroyed after a newer one has taken its place must leave the newer one's pointers
  // alone.
  if (the_list == this) {
    the_list = nullptr;
    the_object = nullptr;
  }
}

CMaskThumbList* mask_list_control() { return the_list; }
palette_obj* mask_list_object() { return the_object; }

namespace {

CPalettedBuddy* make_mask_list(palette_obj* rect) {
  auto* list = new CMaskThumbList;
  // Both pointers are set before the first resize, because that resize asks for a redraw and
  // draw_mask_list ignores an object that is not yet known.
  the_list = list;
  the_object = rect;
  if (rect) list->OnResizeHeight(short(rect->rect.bottom - rect->rect.top));
  return list;
}

}  // namespace

void draw_mask_list(palette_obj* object, Rect*) {
  platform::Window* window = window_of(object);
  if (!window || !the_list || object != the_object) return;
  the_list->OnDraw(window, object->rect);
}

void mask_list_hit(palette_obj* object, const platform::Event* event) {
  platform::Window* window = window_of(object);
  if (!window || !event || !the_list || object != the_object) return;
  // Palette clicks come in content coordinates.
  const Point where{short(event->where.y), short(event->where.x)};
  // Stays in force during the whole hit, so drawing done in response keeps to the list's
  // rectangle.
  CRegionClipper clip(object->rect, window);
  the_list->OnHit(window, object->rect, where, long(event->when), event->modifiers);
}

// Everything is measured in rows, not pixels. Without a document the count and value are 0, while
// the page still follows the list's height.
void mask_scroll_metrics(palette_obj*, short* minimum, short* rows, short* value, short* page) {
  canvas* doc = document();
  *minimum = 0;
  *rows = doc ? num_masks(doc) : 0;
  *value = doc ? short(doc->mask_list_top) : 0;
  *page = CMaskThumbList::VisibleRows();
}

void mask_scroll_hit(palette_obj* object, const platform::Event* event) {
  canvas* doc = document();
  if (!doc) return;
  auto page = [](short maximum) { return flo_page_step(maximum, CMaskThumbList::VisibleRows()); };
  track_list_scroll(object, event, page, short(doc->mask_list_top), [](short row) {
    // Looks the document up again instead of capturing doc, so a callback that finds none changes
    // nothing.
    if (canvas* shown = document()) shown->mask_list_top = std::uint16_t(row);
    redraw_list();
  });
}

void refresh_mask_list() {
  platform::Window* window = window_of(the_object);
  const score_card_object* card = CScoreCardMgr::GetAt(kChannelsCard);
  // A stale-row refresh is pointless while the card is closed or hidden, so it is dropped.
  if (!window || !the_list || !card || card->closed || !card->Visible() || !window->visible()) return;
  the_list->OnRefresh(window, the_object->rect);
}

void register_mask_list_procedures() {
  register_control_procedure<ProcSlot::make_CMaskThumbList>(make_mask_list);
  register_control_procedure<ProcSlot::draw_mask_list>(draw_mask_list);
  register_control_procedure<ProcSlot::mask_list_hit>(mask_list_hit);
  register_control_procedure<ProcSlot::mask_scroll_hit>(mask_scroll_hit);
  register_control_procedure<ProcSlot::mask_scroll_metrics>(mask_scroll_metrics);
}

}  // namespace palettes
