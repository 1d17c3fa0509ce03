/*
 * Draws the layer list and turns clicks in it into changes of the current document: selection,
 * visibility, locks, open groups, layer order and the painting target. Rows are numbered from the
 * top of the whole list, with the document itself as the last row, and doc->list_top is the first
 * row shown. Drawing and hit testing both take their rectangles from flo_row_geometry, so a change
 * there moves both. The control procedures at the end find the list through the_list and
 * the_object, which make_flo_list sets, and pass on only calls for that object.
 */
#include "palettes/layers/FloThumbList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "palettes/ControlProcedures.h"
#include "palettes/windows/ListRefresh.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/controls/ListScrollTrack.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/layers/Thumbnails.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/Grouping.h"
#include "picture/tree/LayerListOps.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/SelectMaskToken.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/controls/ScrollBar.h"

namespace palettes {

namespace {

constexpr short kMenuTextMove = 150;
constexpr short kLayersCardNumber = 30;
constexpr short kToolTipCharacters = 32;
// The palette controls that only mean something with a layer selected.
constexpr short kLayerOnlyCategories[] = {290, 285, 185, 186, 195};

// Both are set together by make_flo_list and cleared together by the list's destructor. They refer
// to the latest list and its palette object without owning either.
CFloThumbList* the_list = nullptr;
palette_obj* the_object = nullptr;

// The right and bottom edges are outside, so rows that share an edge never both claim a point.
bool in(const Rect& r, const Point& p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

canvas* document() { return canvas::main_buffer; }

// Gives an empty string while no list_string hook is installed.
std::string list_text(short list, short index) {
  auto f = palette_layout_hooks().list_string;
  return f ? f(list, index) : std::string();
}

// A length-prefixed copy of at most `limit` characters of UTF-8 text, never cutting a character.
void copy_label(const std::string& text, unsigned char* out, std::size_t limit) {
  // The length must fit the leading byte, so copying stops at 255 bytes even if the character
  // limit is not reached. The first byte of a character tells its length: for an 'é', 0xC3 gives a
  // step of 2, and the text moves on by two bytes but one character. A character cut off at the
  // end of the text is left out. The buffer needs room for the length byte and up to four bytes
  // per character, at most 256 in all.
  std::size_t bytes = 0, characters = 0;
  while (bytes < text.size() && characters < limit) {
    std::size_t step = 1;
    const unsigned char lead = static_cast<unsigned char>(text[bytes]);
    if (lead >= 0xF0) step = 4;
    else if (lead >= 0xE0) step = 3;
    else if (lead >= 0xC0) step = 2;
    if (bytes + step > text.size() || bytes + step > 255) break;
    bytes += step;
    ++characters;
  }
  out[0] = static_cast<unsigned char>(bytes);
  std::memcpy(out + 1, text.data(), bytes);
}

void label_of(cruiser* item, unsigned char* out) { copy_label(item->name.ToUTF8(), out, 255); }

// The element shows its layer mask's target frame; a layer-mask entry of the mask list is current.
bool layer_mask_chosen(cruiser* item) {
  canvas* doc = document();
  return doc && item->layer_mask && layer_mask::IsLayerMaskSelected(item, doc);
}

// Calls f for the item first and then, for a container, for the members, so one click on a group's
// row reaches everything in it.
void each_with_members(cruiser* item, void (*f)(cruiser*)) {
  f(item);
  if (is_container(item)) for_all_floaters_including_group(as_group(item), f);
}

void redraw_list() { update_void_dispatcher(kFloaterListCategory, true); }

// What a click on a selected layer's cells asks the painting target to become.
enum class TargetAsked { kNone, kImage, kLayerMask };

// Only a layer with a layer mask shows the two cells: elsewhere the mask cell's place holds the
// name, and a click there must not pick the current layer's mask.
TargetAsked target_asked(cruiser* item, const FloRowGeometry& row, const Point& where) {
  // Only the cell that is not the painting target yet can be asked for: with the mask chosen a
  // click counts on the image cell, otherwise on the mask cell. A click on the cell already chosen
  // gives kNone and is treated as an ordinary click on the row.
  if (item->is_document || !item->selected || !item->layer_mask) return TargetAsked::kNone;
  if (layer_mask_chosen(item)) return in(row.layer_target, where) ? TargetAsked::kImage : TargetAsked::kNone;
  return in(row.mask_target, where) ? TargetAsked::kLayerMask : TargetAsked::kNone;
}

// Makes the image, or the current layer's layer mask, the painting target; the layer mask is
// hidden so that painting it shows its effect. Answers whether the layer mask showed before.
bool choose_target(canvas* doc, TargetAsked asked) {
  // Entry 0 of the mask list stands for the image. The layer mask is looked up for the document's
  // current layer, not for the clicked row, so callers check first that the two are the same.
  mask_entry* entry = asked == TargetAsked::kImage ? get_nth_mask(doc, 0) : get_floater_layer_mask(doc);
  if (!entry || asked == TargetAsked::kNone) return false;
  const bool layer_row = entry->type == kMaskLayer;
  // Read before set_mask_visibility hides the mask, or the answer would be false in every case.
  const bool shown = layer_row && entry->mask && entry->mask->visible;
  select_mask(doc, entry);
  if (layer_row) set_mask_visibility(doc, entry, false);
  rec_select_mask(doc, entry);
  host_update_void(kUpdateMaskList);
  return shown;
}

}  // namespace

// Works out where everything in a row stands. A row is six pixels higher than its thumbnail: with
// size 32, H is 38, and with the list's top at 10 and list_top 1, row 3 begins at 10 + 38 * 2 =
// 86. An index above list_top gives a place above the list, so callers check the range.
FloRowGeometry flo_row_geometry(const Rect& list, short size, short list_top, short index, short depth) {
  const short H = short(size + 6);
  const short top = short(list.top + H * (index - list_top));
  FloRowGeometry g;
  // The first shown row is drawn one pixel lower, which leaves the list's top edge uncovered; its
  // hit rectangle keeps the full height.
  g.drawn = Rect{short(top + (index == list_top ? 1 : 0)), short(list.left + 1), short(top + H),
                 short(list.right - 1)};
  g.hit = Rect{top, list.left, short(top + H), short(list.right - 1)};
  g.eye = Rect{g.drawn.top, g.drawn.left, g.drawn.bottom, short(g.drawn.left + 19)};
  // Depths 0 and 1 stand at the same place, and each further level moves the content right by H +
  // 2. With size 32 and the list at left 0, depth 1 starts at 1 + 22 = 23 and depth 2 at 63.
  g.content_left = short(g.drawn.left + 22 + (std::max<short>(depth, 1) - 1) * (H + 2));
  g.thumb = Rect{short(g.drawn.top + 3), g.content_left, short(g.drawn.top + 3 + size),
                 short(g.content_left + size)};
  g.mask = Rect{g.thumb.top, short(g.thumb.left + H), g.thumb.bottom, short(g.thumb.right + H)};
  const short bottom = g.drawn.bottom, right = g.drawn.right;
  // The lock is drawn one pixel to the left of where it is hit. Both are measured from the row's
  // bottom right corner, so indentation does not move them.
  g.lock = Rect{short(bottom - 16), short(right - 17), short(bottom - 2), short(right - 3)};
  g.lock_hit = Rect{short(bottom - 16), short(right - 16), short(bottom - 2), short(right - 2)};
  // Rows higher than 20 have thumbnail cells, and the type icon goes to the right edge. In lower
  // rows the icon takes the content's left instead, and the two target squares come after it.
  if (H > 20) {
    g.icon = Rect{short(g.drawn.top + 3), short(right - 16), short(g.drawn.top + 17), short(right - 2)};
    g.layer_target = g.thumb;
    g.mask_target = g.mask;
  } else {
    g.icon = Rect{short(g.drawn.top + 3), short(g.content_left + 2), short(g.drawn.top + 17),
                  short(g.content_left + 16)};
    // Without thumbnails the two squares follow the icon; a click must find them where they show.
    const short side = short(g.drawn.bottom - g.drawn.top - 1), left = short(g.content_left + H);
    // With H 20 and the content at 23, the image square starts at 43 and the mask square at 63.
    // OnDrawItem advances its own left by the same steps, so the two must be changed together.
    g.layer_target = Rect{short(g.drawn.top + 1), left, short(g.drawn.top + 1 + side), short(left + side)};
    g.mask_target = Rect{g.layer_target.top, short(left + H), g.layer_target.bottom, short(left + H + side)};
  }
  return g;
}

// Leaves the list alone if the row already shows, otherwise brings the row to the middle as far as
// the ends allow. With 10 rows visible out of 40 and list_top 0, row 20 gives 15 and row 38 gives
// 30; row 3, with the list further down, gives 0. With fewer rows than fit, the last case can be
// negative, so the caller has to limit it to 0.
short accomodated_list_top(short list_top, short row, short visible, short rows, bool* moved) {
  *moved = false;
  if (list_top <= row && row < list_top + visible) return list_top;
  *moved = true;
  const short half = short(visible / 2);
  if (row < half) return 0;
  if (row <= half - visible + rows) return short(row - half);
  return short(rows - visible);
}

// A page is one row less than what shows, so that a row stays in view, but not more than half the
// range and not less than 2. With 10 visible rows, a maximum of 30 gives 9 and a maximum of 3
// gives 2.
short flo_page_step(short maximum, short visible) {
  return std::max<short>(2, std::min<short>(short(maximum / 2), short(visible - 1)));
}

short CFloThumbList::ThumbSize() {
  return CThumbListSettings::GetThumbListSettings().GetFloaterThumbnailSize();
}

// Counts whole rows only: a height of 200 with rows of 38 gives 5, although part of a sixth row
// can show below.
short CFloThumbList::VisibleRows() { return short(gnFloListHeight / (ThumbSize() + 6)); }

short CFloThumbList::GetItemHeight() { return short(ThumbSize() + 6); }

short CFloThumbList::GetStartIndex() {
  canvas* doc = document();
  return doc ? short(doc->list_top) : 0;
}

// One past the last row, not the last row itself: the layers take the first numbers and the
// document follows them. With 4 layers this is 5, the document is row 4 and the lowest layer row
// 3.
short CFloThumbList::GetLastIndex() {
  canvas* doc = document();
  return doc ? short(number_of_floating_pictures(doc) + 1) : 0;
}

bool CFloThumbList::HasDocument() { return document() != nullptr; }

// Answers true when there is nothing to ask, that is without a document, a cache or an item. A
// group row has no thumbnail and so is not dirty; a layer row is dirty if either its picture or
// its layer mask is.
bool CFloThumbList::IsItemThumbDirty(short index) {
  canvas* doc = document();
  CThumbnailCache* cache = thumbnail_cache(doc);
  cruiser* item = doc ? get_indexed_floating_picture(index) : nullptr;
  if (!item || !cache) return true;
  if (kind_of(item).group && !item->is_document) return false;
  const short size = ThumbSize();
  return cache->IsDirty(item, size) || (item->layer_mask && cache->IsDirty(item->layer_mask, size));
}

void CFloThumbList::OnResizeHeight(short height) {
  if (height == gnFloListHeight) return;
  gnFloListHeight = height;
  if (canvas* doc = document()) {
    const short rows = GetLastIndex(), visible = VisibleRows();
    // Growing the list must not leave empty rows at its end while rows are hidden above. With 8
    // rows, list_top 4 and room for 6, only 4 rows would follow, so list_top goes back to 2.
    if (visible > rows - doc->list_top) doc->list_top = std::uint16_t(std::max(0, rows - visible));
  }
  redraw_list();
}

// Draws one row, and answers false only when no item stands at the index. The layer part keeps
// left as a running edge: each cell drawn moves it on by H, and the name starts wherever it ends
// up.
bool CFloThumbList::OnDrawItem(short index, Rect list, platform::Window* const& window) {
  canvas* doc = document();
  cruiser* item = doc ? get_indexed_floating_picture(index) : nullptr;
  if (!item) return false;
  // Kept for DrawRow, which redraws single rows after a click without being given the rectangle.
  last_list_ = list;
  const short size = ThumbSize(), H = GetItemHeight(), list_top = short(doc->list_top);
  if (index >= GetLastIndex() || index < list_top) {
    const short top = short(list.top + H * (index - list_top));
    DrawItemBackground(window, false, Rect{top, short(list.left + 1), short(top + H), short(list.right - 1)});
    return true;
  }
  if (!item->is_document) containing_group_of(item);  // brings the depth up to date
  const FloRowGeometry row =
      flo_row_geometry(list, size, list_top, index, item->is_document ? 0 : item->depth);
  // During a refresh the background, eye and separator stay as they are on screen. A layer row
  // then draws just its thumbnails and their frames and leaves before the icon and the name.
  if (!refreshing()) {
    DrawItemBackground(window, item->selected, row.drawn);
    Rect eye = row.eye;
    DrawEyeBox(window, eye, item->selected, !item->is_hidden());
    // The first shown row has no separator, since the line would run along the list's own top
    // edge.
    if (index != list_top) {
      PalettePort cr(*window);
      draw_line(cr, short(row.drawn.right - 2), row.drawn.top, short(row.drawn.left + 1), row.drawn.top,
                std::uint32_t(kRowSeparator));
    }
  }
  if (item->is_document) return DrawCanvas(doc, row, window);
  if (kind_of(item).group) return DrawGroup(item, row, index == list_top, window);

  CThumbnailCache* cache = thumbnail_cache(doc);
  short left = row.content_left;
  const bool thumbnails = ThumbnailMode();
  const bool mask_disabled = item->layer_mask && item->layer_mask->enabled == 0;
  const bool mask_chosen = layer_mask_chosen(item);
  if (thumbnails && cache) {
    const Rect cell = row.thumb;
    DrawPixMap(cache->Get(item, size), size, Point{cell.top, cell.left}, window);
    if (item->layer_mask) {
      // The frame lies one pixel outside the cell, so that it does not cover the thumbnail. Of the
      // image's and the mask's frame, exactly one gets the chosen mark, from mask_chosen.
      const Rect frame{short(cell.top - 1), short(cell.left - 1), short(cell.bottom + 1),
                       short(cell.right + 1)};
      DrawBox(window, frame, item->selected, !mask_chosen, false);
    }
    left = short(left + H);
    if (item->layer_mask) {
      const Rect mcell = row.mask;
      DrawPixMap(cache->Get(item->layer_mask, size), size, Point{mcell.top, mcell.left}, window);
      if (mask_disabled) DrawLayerMaskDisabledCross(mcell, window);
      const Rect frame{short(mcell.top - 1), short(mcell.left - 1), short(mcell.bottom + 1),
                       short(mcell.right + 1)};
      DrawBox(window, frame, item->selected, mask_chosen, false);
      left = short(left + H);
    }
  }
  if (refreshing()) return true;
  DrawTypeIcon(item, row.icon, window);
  // Without thumbnails the icon stands at the content's left: what follows starts after it.
  if (!thumbnails) left = short(left + H);
  // Here left already stands after the icon, at the image square. The next step takes it to the
  // mask square, where the small mask picture is drawn, and the one after that to the name.
  if (!thumbnails && item->layer_mask) {
    DrawBox(window, row.layer_target, item->selected, !mask_chosen, false);
    left = short(left + H);
    DrawPikt(kPiktLayerMask,
             Rect{short(row.drawn.top + 3), short(left + 2), short(row.drawn.top + 17), short(left + 16)},
             window);
    if (mask_disabled) DrawLayerMaskDisabledCross(row.mask_target, window);
    DrawBox(window, row.mask_target, item->selected, mask_chosen, false);
    left = short(left + H);
  }
  const short lock_width = DrawLockLabel(item, row, window);
  unsigned char name[256];
  label_of(item, name);
  // With thumbnails a fixed 14 pixels are kept free for the icon column at the right edge. Without
  // them only the lock can stand there, so the name gives up 17 pixels or none.
  const short right = short(thumbnails ? row.drawn.right - 14 : row.drawn.right - lock_width);
  DrawTextLabel(name, item->selected, false, Rect{row.drawn.top, left, row.drawn.bottom, right}, window);
  return true;
}

bool CFloThumbList::DrawGroup(cruiser* group, const FloRowGeometry& row, bool,
                              platform::Window* const& window) {
  // The triangle's place is the thumbnail cell, with the 14 by 14 picture centred in it.
  // HandleGroupExpandCollapse tests the same whole cell, so a click beside the small picture still
  // counts.
  const Rect cell = row.thumb;
  const short ch = short((cell.left + cell.right) / 2), cv = short((cell.top + cell.bottom) / 2);
  DrawPikt(group->open ? kPiktGroupOpen : kPiktGroupClosed,
           Rect{short(cv - 7), short(ch - 7), short(cv + 7), short(ch + 7)}, window);
  DrawBox(window, cell, group->selected, false, false);
  const short lock_width = DrawLockLabel(group, row, window);
  unsigned char name[256];
  label_of(group, name);
  DrawTextLabel(
      name, group->selected, false,
      Rect{row.drawn.top, short(cell.right + 2), row.drawn.bottom, short(row.drawn.right - lock_width)},
      window);
  return true;
}

bool CFloThumbList::DrawCanvas(canvas* doc, const FloRowGeometry& row, platform::Window* const& window) {
  const Rect cell = row.thumb;
  const short size = ThumbSize();
  CThumbnailCache* cache = thumbnail_cache(doc);
  // The document's thumbnail is drawn for sizes above 20 only, but the cell keeps its width, so
  // the label starts at the same place relative to it. The lock is drawn here regardless of any
  // flag.
  if (size > 20 && cache)
    DrawPixMap(cache->Get(static_cast<cruiser*>(doc), size), size, Point{cell.top, cell.left}, window);
  DrawPikt(kPiktLock, row.lock, window);
  unsigned char label[256];
  copy_label(list_text(kFloListTextList, kFloListDocumentText), label, 255);
  DrawTextLabel(label, doc->selected, false,
                Rect{row.drawn.top, short(cell.right + 6), row.drawn.bottom, short(row.drawn.right - 17)},
                window);
  return true;
}

// Picks one icon by the first test that holds, so the order matters: the layer's medium goes
// before its plug-in, text and shape kinds, and those before the plain picture cases. An id that
// stays 0 draws nothing.
void CFloThumbList::DrawTypeIcon(cruiser* item, const Rect& r, platform::Window* const& window) {
  if (item->is_document) return;
  const LayerKind& kind = kind_of(item);
  short id = 0;
  // An override of -1 means the usual icon. OnWaterColorFlow sets another value for the length of
  // one row's drawing; 0 or any other negative value leaves the icon undrawn.
  if (kind.medium == LayerMedium::kWatercolour) {
    // The watercolour layer ships its still and wet drops as colour icons.
    id = icon_override_ == -1 ? short(kPiktWatercolour) : icon_override_;
    if (id > 0) DrawColourIcon(id, r, palette_clip().value_or(r), window);
    return;
  } else if (kind.medium == LayerMedium::kLiquidInk) {
    id = kPiktLiquidInk;
  } else if (kind.plugin_item) {
    id = kPiktPlugin;
  } else if (kind.text_item) {
    id = kPiktText;
  } else if (kind.shape_item) {
    id = kPiktShape;
  } else if (kind.real_picture) {
    auto* l = static_cast<layer*>(item);
    cruiser_group* holder = find_tightest_enclosing_group(document(), item);
    // A picture layer can meet several of these conditions, and the first one wins: a clone source
    // that is also a reference shows as a clone source. The member icon needs a depth above 1 and
    // a nearest group that is itself a real picture; members of ordinary groups get the image
    // icon.
    if (item->flags & kCruiserCloneSource) id = kPiktCloneSource;
    else if (l->reference_kind != 0) id = kPiktReference;
    else if (l->layer_composite_method == 1) id = kPiktDyeLayer;
    else if (item->depth > 1 && holder && kind_of(holder).real_picture) id = kPiktMemberLayer;
    else id = kPiktImageLayer;
  }
  if (id > 0) DrawPikt(id, r, window);
}

// Answers how much of the row's right side the lock takes, so that the caller can end the name
// before it; an unlocked item takes nothing.
short CFloThumbList::DrawLockLabel(cruiser* item, const FloRowGeometry& row,
                                   platform::Window* const& window) {
  if (!(item->flags & kCruiserLocked)) return 0;
  DrawPikt(kPiktLock, row.lock, window);
  return 17;
}

void CFloThumbList::DrawLayerMaskDisabledCross(const Rect& r, platform::Window* const& window) {
  if (!window) return;
  PalettePort cr(*window);
  // Drawn one pixel inside the cell. The right and bottom edges are exclusive, so each line ends
  // one pixel before them.
  const Rect in{short(r.top + 1), short(r.left + 1), short(r.bottom - 1), short(r.right - 1)};
  draw_line(cr, in.left, in.top, short(in.right - 1), short(in.bottom - 1), 0xFF8080);
  draw_line(cr, in.left, short(in.bottom - 1), short(in.right - 1), in.top, 0xFF8080);
}

// Redraws a row in the rectangle last drawn or clicked. A remembered rectangle without width draws
// nothing.
void CFloThumbList::DrawRow(short index, platform::Window* const& window) {
  if (!window || last_list_.right <= last_list_.left) return;
  CRegionClipper clip(last_list_, window);
  OnDrawItem(index, last_list_, window);
}

void CFloThumbList::OnWaterColorFlow(platform::Window* const& window, const Rect& list, short picture,
                                     short index) {
  canvas* doc = document();
  if (!doc || index < doc->list_top || index >= doc->list_top + VisibleRows()) return;
  CRegionClipper clip(list, window);
  // The override lasts for this one row. If it were left set, the next redraw of any watercolour
  // layer would show the same picture.
  icon_override_ = picture;
  OnDrawItem(index, list, window);
  icon_override_ = -1;
}

void CFloThumbList::OnToolTip(const Rect& list, const Point& where, unsigned char* text) {
  canvas* doc = document();
  if (!text) return;
  // Cleared before the checks, so that a point outside the rows leaves an empty tip and not the
  // previous text.
  text[0] = 0;
  const Rect inside{list.top, list.left, short(list.bottom - 1), short(list.right - 1)};
  if (!doc || !in(inside, where)) return;
  const short index = short(doc->list_top + (where.v - list.top) / GetItemHeight());
  if (index >= GetLastIndex() || index < doc->list_top) return;
  cruiser* item = get_indexed_floating_picture(index);
  if (!item) return;
  const std::string label =
      item->is_document ? list_text(kFloListTextList, kFloListDocumentText) : item->name.ToUTF8();
  copy_label(label, text, kToolTipCharacters);
}

// Shows or hides every row dragged over that was in the same state as the pressed one. If row 2 is
// pressed while visible, the button is released on row 5 and row 4 is already hidden, then rows 2,
// 3 and 5 are hidden and row 4 stays as it is. Rows that start out different are not toggled.
bool CFloThumbList::HandleVisibilityClick(platform::Window* const& window, const Rect& list, short index,
                                          const Point& where) {
  canvas* doc = document();
  cruiser* first = get_indexed_floating_picture(index);
  if (!doc || !first) return false;
  const bool was_hidden = first->is_hidden();
  Point released = where;
  if (platform::Backend* backend = window_object_hooks().backend; backend && window) {
    const platform::Rect content = platform::contentRect(*window);
    // Waits until the button is released and takes only the last position. Without a backend or
    // window the press itself counts as the release, so one row changes.
    const platform::Point at =
        platform::trackMouse(*backend, {content.x + where.h, content.y + where.v}, [](platform::Point) {});
    released = Point{short(at.y - content.y), short(at.x - content.x)};
  }
  // A release outside the list counts as one on the nearest row shown, and the document's row is
  // the furthest it can reach. The first division is never negative because of the clamp.
  const short bottom = short(list.bottom - 2);
  released.v = std::clamp<short>(released.v, list.top, bottom);
  short last = short(doc->list_top + (released.v - list.top) / GetItemHeight());
  last = std::min<short>(last, short(GetLastIndex() - 1));
  const short step = last >= index ? 1 : -1;
  bool changed = false;
  // Runs downwards or upwards, and tests for the end before stepping, so the last row is included
  // and a plain click handles exactly one. Each item's state is read as its row is reached: a
  // member already flipped along with its container no longer matches was_hidden and is passed
  // over.
  for (short i = index;; i = short(i + step)) {
    cruiser* item = get_indexed_floating_picture(i);
    if (item && item->is_hidden() == was_hidden) {
      if (item->is_document) {
        doc->Invalidate();
      } else {
        // Every flipped row is redisplayed and recorded, so that a drag plays back as it looked.
        if (is_container(item)) each_with_members(item, was_hidden ? set_visible_proc : set_invisible_proc);
        else (was_hidden ? set_visible_proc : set_invisible_proc)(item);
        host_inval_floating_selection(doc, item);
        rec_floater_list_attributes(item);
        changed = true;
      }
    }
    if (i == last) break;
  }
  if (changed) doc->changed = true;
  return true;
}

bool CFloThumbList::HandleLockClick(cruiser* item, const FloRowGeometry& row, const Point& where) {
  if (item->is_document || !in(row.lock_hit, where)) return false;
  // The new state comes from the clicked item alone and is given to all members, so a group with
  // mixed locks ends up uniform. The place counts on an unlocked row too, where no lock is drawn.
  const bool lock = !(item->flags & kCruiserLocked);
  if (is_container(item)) each_with_members(item, lock ? set_lock_proc : set_unlock_proc);
  else (lock ? set_lock_proc : set_unlock_proc)(item);
  redo_flo_list();
  return true;
}

bool CFloThumbList::HandleGroupExpandCollapse(cruiser* item, const FloRowGeometry& row, const Point& where) {
  if (!kind_of(item).group || !in(row.thumb, where)) return false;
  const bool was_open = item->open;
  item->open = !item->open;
  // The group's rectangle is computed anew only on closing.
  if (was_open) compute_group_rect(as_group(item));
  return true;
}

// Moves the layer in the document's own list while the mouse is down, one step for each row
// reached, so the list shows the result as it goes. Once the button is up, the move is recorded as
// a whole from the old place to the new one.
void CFloThumbList::DragToReorder(platform::Window* const& window, const Rect& list, short index) {
  canvas* doc = document();
  cruiser* item = get_indexed_floating_picture(index);
  platform::Backend* backend = window_object_hooks().backend;
  if (!doc || !item || item->is_document || !backend || !window) return;
  const Rect inner{list.top, list.left, short(list.bottom - 1), short(list.right - 1)};
  const short H = GetItemHeight();
  short current = index;
  undo_stack_entry* frame = nullptr;
  // The neighbour in the queue, not the row number, marks where the layer came from.
  // insqueue(old_below, item) puts it back there, since an inserted item gets its anchor as prev.
  queue* old_below = item->prev;
  bool opened = false;
  auto follow = [&](platform::Point at) {
    const platform::Rect content = platform::contentRect(*window);
    const Point p{short(at.y - content.y), short(at.x - content.x)};
    const short visible = VisibleRows(), last = GetLastIndex();
    // Held above or below the list, it scrolls a row. The dragged layer keeps its row: `current`
    // counts from the top of the list, not of what shows, so scrolling leaves it as it is (taking
    // one off for a scroll down made a layer on the last layer row look moved, and leave its group).
    if (p.v >= inner.bottom && last > doc->list_top + visible) {
      ++doc->list_top;
      redraw_list();
    } else if (p.v < inner.top && doc->list_top > 0) {
      --doc->list_top;
      redraw_list();
    }
    // The last row may be shown only in part; a press there holds its own row rather than pulling
    // the element up into the last whole one.
    const short shown = short((inner.bottom - inner.top + H - 1) / H);
    // The shown count rounds up where VisibleRows rounds down: an inner height of 100 with rows of
    // 38 shows 3 rows, 2 of them whole. The target is kept within the shown rows and then to last
    // - 2, the lowest layer row, because last - 1 is the document and nothing goes below it.
    short target = short(doc->list_top + (p.v - inner.top) / H);
    target = std::max<short>(target, short(doc->list_top));
    target = std::min<short>(target, short(doc->list_top + std::max(shown, visible) - 1));
    target = std::min<short>(target, short(last - 2));
    if (target == current || target < 0) return;
    // The anchor is the item that will stand directly below the dragged one. Moving up from row 2
    // to row 0 it is the item now in row 0; moving down from row 0 to row 2 it is the one in row
    // 3, because the dragged layer still fills a row above. For the lowest layer row it is the
    // list's head.
    queue* anchor = nullptr;
    if (target < current) anchor = get_indexed_floating_picture(target);
    else if (target == last - 2) anchor = &doc->members;
    else anchor = get_indexed_floating_picture(short(target + 1));
    if (!anchor || anchor == item) return;
    // The head of the list is not a cruiser, so the cast and the group checks apply to the other
    // anchors only. A refused place leaves current unchanged, and the drag goes on.
    if (anchor != &doc->members) {
      cruiser* outermost = outermost_enclosing_group(static_cast<cruiser*>(anchor));
      if (target < last - 2 && outermost && kind_of(outermost).real_picture) return;
      if (position_within(item, anchor)) return;
    }
    // The undo frame is opened at the first real move, so a press that moves nothing leaves none.
    // It keeps the item and its old neighbour. If no frame can be made the layer still moves, and
    // frame stays null.
    if (!opened) {
      opened = true;
      if (init_other_undo(doc, kUndoLayerMoved, kMenuTextMove, false)) {
        frame = top_undo_frame(doc);
        frame->layer_a = item;
        frame->layer_b = old_below;
      }
    }
    // Read before the item is taken out, as its place in the list decides which group it belongs
    // to. The group it leaves and the group it enters both get new bounds; if they are the same,
    // they are computed twice without harm.
    cruiser* const old_outermost = outermost_enclosing_group(item);
    remqueue(item);
    insqueue(anchor, item);
    cruiser* const new_outermost = outermost_enclosing_group(item);
    for (cruiser* g : {old_outermost, new_outermost})
      if (g && kind_of(g).group) compute_group_rect(as_group(g));
    doc->changed = true;
    current = target;
    redraw_list();
  };
  const platform::Rect content = platform::contentRect(*window);
  platform::trackMouse(*backend, {content.x + list.left, content.y + list.top}, follow);
  if (!opened) return;
  queue* new_below = item->prev;
  if (new_below != old_below) {
    // Recorded from where it stood, so that playback finds the item it names.
    remqueue(item);
    insqueue(old_below, item);
    // The picture is invalidated with the layer at its old place and again at its new one.
    host_floater_inval(item);
    rec_floater_move(item, new_below);
    remqueue(item);
    insqueue(new_below, item);
    host_floater_inval(item);
  } else if (frame) {
    // The layer was dragged about and came back to its old neighbour. There is nothing to undo, so
    // the frame opened on the way is removed.
    unlink_and_dispose_undo(frame);
  }
}

// Handles a press in three stages. First the row's own controls are tried: eye, lock, group
// triangle, then the two target cells. Next the selection changes, and a double-click or a drag
// may follow. Last, the document's current layer is set from what is selected now, and the lists
// and menus are brought up to date. It answers false only without a document or outside the list.
bool CFloThumbList::OnHit(platform::Window* const& window, const Rect& list, const Point& where, long when,
                          unsigned short modifiers) {
  canvas* doc = document();
  CRegionClipper clip(list, window);
  const Rect inner{list.top, list.left, short(list.bottom - 1), short(list.right - 1)};
  if (!doc || !in(inner, where)) return false;
  last_list_ = list;
  const short H = GetItemHeight(), size = ThumbSize();
  const short index = short(doc->list_top + (where.v - list.top) / H);
  const bool on_row = index < GetLastIndex() && index >= doc->list_top;
  cruiser* item = on_row ? get_indexed_floating_picture(index) : nullptr;
  const bool shift = (modifiers & platform::kShift) != 0;
  bool visibility = false, lock = false, expand = false, mask_shown = false;
  TargetAsked asked = TargetAsked::kNone;

  if (item) {
    const unsigned short keys =
        modifiers & (platform::kCommand | platform::kShift | platform::kAlt | platform::kControl);
    // Called for its effect on item->depth, which the geometry below uses: with an old depth the
    // cells would be tested at the wrong indentation.
    if (!item->is_document) containing_group_of(item);
    const FloRowGeometry row =
        flo_row_geometry(list, size, short(doc->list_top), index, item->is_document ? 0 : item->depth);
    // A control-click opens the row's context menu: its mask's over the mask cell, else the layer's.
    if (keys == platform::kControl) {
      if (auto menu = window_object_hooks().context_menu) {
        const platform::Event e = content_press_event(window, where, when, modifiers);
        const bool on_mask = !item->is_document && target_asked(item, row, where) == TargetAsked::kLayerMask;
        menu(on_mask ? 3 : 0, e, item->is_document ? nullptr : item);
      }
      return true;
    }
    // At most one control takes the click, since each is tried only if those before it declined.
    // The flags also steer the later stages: a click on the eye or lock neither selects the row
    // nor starts a drag.
    if (in(row.eye, where)) visibility = HandleVisibilityClick(window, list, index, where);
    else lock = HandleLockClick(item, row, where);
    if (!visibility && !lock && !item->is_document && is_container(item))
      expand = HandleGroupExpandCollapse(item, row, where);
    if (!visibility && !lock && !expand) asked = target_asked(item, row, where);
    // The mask list holds the current layer's mask: a selected layer that is not current yet
    // gets its choice once the click has made it current.
    if (asked != TargetAsked::kNone && item == doc->current_layer) {
      // Clearing asked afterwards keeps the second attempt at the end of the method from making
      // the same choice again.
      mask_shown = choose_target(doc, asked);
      asked = TargetAsked::kNone;
    }
  }

  Rect before_rect{0, 0, 0, 0};
  short before_count = 0;
  cruiser* before_first = nullptr;
  // Taken before anything is selected or deselected, to tell later whether the clicked layer was
  // already the only one selected.
  const bool had_selection = floating_picture_selection(&before_rect, &before_count, &before_first);
  auto& selection = layer_selection_hooks();
  // A layer mask shown over the picture goes with a change of layers: the window is drawn anew.
  if (before_first && before_first->layer_mask && before_first->layer_mask->visible) mask_shown = true;

  if (!item) {
    // A click below the rows drops the selection, but with shift held it leaves it as it is. The
    // document's row is drawn again, being the last one.
    if (!had_selection || shift) return true;
    if (selection.deselect_floater) selection.deselect_floater(doc, true);
    DrawRow(short(GetLastIndex() - 1), window);
  } else {
    bool go_on = true;
    if (shift) {
      if (!item->is_document) {
        // Shift adds the layer to the selection or takes it out, and the others keep their state.
        // Double-clicks and drags are left out for such a click.
        item->selected = !item->selected;
        DrawRow(index, window);
        host_floater_inval(item);
      }
      go_on = false;
    }
    if (go_on) {
      // A layer that is already the only one selected is not deselected and selected again, which
      // also spares the redraws.
      const bool only = item->selected && before_count == 1 && before_first == item;
      if (!visibility && !lock && !only && !item->is_document) {
        // Set only round the deselect call, which stands between two states of the list; the full
        // reset comes once, at the end of the method.
        dont_flo_reset = true;
        if (selection.deselect_floater) selection.deselect_floater(doc, false);
        dont_flo_reset = false;
        item->selected = true;
        DrawRow(index, window);
        // The document's row is marked when no layer is selected, so its mark has to go once a
        // layer takes over.
        if (!had_selection && doc->selected) {
          doc->selected = false;
          DrawRow(short(GetLastIndex() - 1), window);
        }
      }
      const bool twice = IsDoubleClick(where, index, when);
      if (!visibility && !lock && !expand) {
        if (twice && !item->is_document) {
          // The kind decides which dialog opens, and the first match wins. A text layer matches an
          // empty branch, so that it does not fall through to the general layer options. Each hook
          // may be unset, and then the double-click does nothing more.
          const LayerKind& kind = kind_of(item);
          auto& dialogs = layer_command_hooks();
          if (kind.plugin_item) {
            if (dialogs.plugin_options) dialogs.plugin_options(item);
          } else if (kind.shape_item) {
            if (dialogs.shape_name_dialog) dialogs.shape_name_dialog(false);
          } else if (kind.text_item) {
          } else if (kind.medium == LayerMedium::kLiquidInk) {
            if (dialogs.do_liquid_ink_layer_options) dialogs.do_liquid_ink_layer_options(item);
          } else if (kind.medium == LayerMedium::kWatercolour) {
            if (dialogs.do_water_color_layer_options) dialogs.do_water_color_layer_options(item);
          } else if (dialogs.do_floater_options) {
            dialogs.do_floater_options(item);
          }
        } else if (!item->is_document && !(kind_of(item).group && item->open)) {
          // An open group is not dragged by its row; closed groups and single layers are.
          DragToReorder(window, list, index);
        }
      }
    }

    // After the click.
    Rect after_rect{0, 0, 0, 0};
    short after_count = 0;
    cruiser* first = nullptr;
    // Asked again, because the click, a hook or a drag may have changed the selection. With no
    // layer left selected, the layer-only controls are switched off; otherwise the first selected
    // layer becomes the current one.
    const bool selected_now = floating_picture_selection(&after_rect, &after_count, &first);
    if (!visibility && !selected_now) {
      for (short category : kLayerOnlyCategories) enable_disable_objects_in_updt_cat(false, category, false);
      if (auto rec = layer_ops_hooks().rec_item_selection_path) rec(true);
    } else if (!visibility && first) {
      if (kind_of(first).own_planes && !kind_of(first).group) {
        auto* l = static_cast<layer*>(first);
        // The document keeps its own copy of these two settings, which has to follow the layer
        // that becomes current. Groups are left out.
        doc->current_use_mask = l->use_mask;
        doc->current_mask_inverted = l->mask_inverted;
      }
      set_floating_picture(doc, first);
      if (auto rec = layer_ops_hooks().rec_item_selection_path) rec(true);
    }
    if (visibility || lock || expand) {
      // HandleVisibilityClick has recorded each row it flipped, so only a lock or triangle click
      // is recorded here.
      if (!visibility) rec_floater_list_attributes(item);
      if (expand) {
        init_flo_list();
        redraw_list();
      } else if (!item->is_document && !is_container(item)) {
        host_inval_floating_selection(doc, item);
      }
    }
  }
  host_mask_list_reset();
  // The second attempt, for a layer that became current through this click. It comes after the
  // mask list's reset, because choose_target looks up the current layer's entry.
  if (asked != TargetAsked::kNone && item == doc->current_layer) choose_target(doc, asked);
  if (mask_shown) doc->Invalidate();
  host_flo_reset(false);
  host_menu_update();
  return true;
}

CFloThumbList::~CFloThumbList() {
  // A newer list may have taken over already, and its pointers must survive the end of an older
  // one.
  if (the_list == this) {
    the_list = nullptr;
    the_object = nullptr;
  }
}

CFloThumbList* flo_list_control() { return the_list; }
palette_obj* flo_list_object() { return the_object; }

namespace {

// The rectangle that asked owns the list; the latest one is the list the program reaches.
CPalettedBuddy* make_flo_list(palette_obj* rect) {
  auto* list = new CFloThumbList;
  the_list = list;
  the_object = rect;
  // Gives the list its height from the palette object, since VisibleRows and scrolling depend on
  // it.
  if (rect) list->OnResizeHeight(short(rect->rect.bottom - rect->rect.top));
  return list;
}

}  // namespace

void draw_flo_list(palette_obj* object, Rect*) {
  platform::Window* window = window_of(object);
  if (!window || !the_list || object != the_object) return;
  the_list->OnDraw(window, object->rect);
}

void flo_list_hit(palette_obj* object, const platform::Event* event) {
  platform::Window* window = window_of(object);
  if (!window || !event || !the_list || object != the_object) return;
  // Palette clicks come in content coordinates.
  const Point where{short(event->where.y), short(event->where.x)};
  the_list->OnHit(window, object->rect, where, long(event->when), event->modifiers);
}

void draw_floating_selection(palette_obj* object, cruiser*, short index, short) {
  platform::Window* window = window_of(object);
  if (!window || !window->visible() || !the_list || object != the_object) return;
  // Limits the drawing to the list's rectangle, as the last row shown may reach below it.
  CRegionClipper clip(object->rect, window);
  the_list->OnDrawItem(index, object->rect, window);
}

void refresh_flo_list() {
  platform::Window* window = window_of(the_object);
  if (!window || !window->visible() || !the_list) return;
  the_list->OnRefresh(window, the_object->rect);
}

void draw_water_color_flow(short picture, short index) {
  platform::Window* window = window_of(the_object);
  const score_card_object* card = CScoreCardMgr::GetAt(kLayersCardNumber);
  // Nothing is drawn while the layers card is missing, closed or out of view, even if the window
  // itself is visible.
  if (!window || !the_list || !card || card->closed || !card->Visible() || !window->visible()) return;
  the_list->OnWaterColorFlow(window, the_object->rect, picture, index);
}

// Scrolls so that the current layer's row shows, or the document's row without a current layer. It
// changes list_top only and draws nothing; the answer tells the caller whether the list moved.
bool accomodate_floating_selection() {
  canvas* doc = document();
  if (!doc) return false;
  const short rows = short(number_of_floating_pictures(doc) + 1);
  const short row = doc->current_layer ? get_floating_picture_index(doc->current_layer) : short(rows - 1);
  bool moved = false;
  const short top =
      accomodated_list_top(short(doc->list_top), row, CFloThumbList::VisibleRows(), rows, &moved);
  if (moved) doc->list_top = std::uint16_t(std::max<short>(top, 0));
  return moved;
}

// Reports the scroll range in rows, not pixels, with the document's row counted. Without a
// document the range and position are 0, but the page is still the number of rows that fit.
void flo_scroll_metrics(palette_obj*, short* minimum, short* rows, short* value, short* page) {
  canvas* doc = document();
  *minimum = 0;
  *rows = doc ? short(number_of_floating_pictures(doc) + 1) : 0;
  *value = doc ? short(doc->list_top) : 0;
  *page = CFloThumbList::VisibleRows();
}

void flo_scroll_hit(palette_obj* object, const platform::Event* event) {
  canvas* doc = document();
  if (!doc) return;
  auto page = [](short maximum) { return flo_page_step(maximum, CFloThumbList::VisibleRows()); };
  track_list_scroll(object, event, page, short(doc->list_top), [](short row) {
    // The document is looked up again on each step instead of using doc from above, so a step with
    // no document open changes nothing.
    if (canvas* shown = document()) shown->list_top = std::uint16_t(row);
    redraw_list();
  });
}

// Connects the list to the palette controls, which reach these functions through their procedure
// slots, and sets the hook other code calls to refresh the list.
void register_layer_list_procedures() {
  register_control_procedure<ProcSlot::make_CFloThumbList>(make_flo_list);
  register_control_procedure<ProcSlot::draw_flo_list>(draw_flo_list);
  register_control_procedure<ProcSlot::flo_list_hit>(flo_list_hit);
  register_control_procedure<ProcSlot::flo_scroll_hit>(flo_scroll_hit);
  register_control_procedure<ProcSlot::flo_scroll_metrics>(flo_scroll_metrics);
  refresh_layer_list = refresh_flo_list;
}

}  // namespace palettes
