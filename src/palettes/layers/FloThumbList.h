// The layers palette's list: one row per shown layer (top of the stack first, an open group's
// members under it) and a last row for the document. A row shows an eye box, the layer's thumbnail
// and its layer mask's, a kind icon, a lock and the name; clicks show and hide (also dragged over
// several eyes), lock, open and close groups, select (Shift adds), open the options on a double
// click and reorder by dragging. The palette hosts it in rectangle object 192 of the Layers card,
// with a scroll bar beside it, and reaches it through the named procedures.
#pragma once

#include "palettes/layers/ThumbListTessary.h"

class canvas;
class cruiser;

namespace palettes {

class palette_obj;

// Palette pictures of the rows (14 x 14).
enum FloListPicture : short {
  kPiktLock = 130,
  kPiktImageLayer = 131,
  kPiktWatercolour = 132,
  kPiktLiquidInk = 133,
  kPiktPlugin = 135,
  kPiktText = 136,
  kPiktShape = 137,
  kPiktLayerMask = 138,
  kPiktReference = 139,
  kPiktDyeLayer = 140,
  kPiktMemberLayer = 141,
  kPiktGroupClosed = 142,
  kPiktGroupOpen = 143,
  kPiktCloneSource = 158,
};
// The document row's label: text 123 of list 400.
constexpr short kFloListTextList = 400, kFloListDocumentText = 123;

// Where the parts of row `index` lie in the list rectangle `list`.
struct FloRowGeometry {
  Rect drawn;          // the row as drawn (a pixel lower when it is the first shown row)
  Rect hit;            // the row as clicks find it
  Rect eye;            // its first 19 pixels
  short content_left;  // where the thumbnails start
  Rect thumb;          // the layer's thumbnail cell
  Rect mask;           // its layer mask's cell, the next one to the right
  Rect lock;           // the lock picture
  Rect lock_hit;
  Rect icon;  // the kind icon, at the right in thumbnail mode, else after the content left
  // The frames that show the painting target of a layer with a layer mask, and where a click
  // picks the layer or its mask as that target: the two cells with thumbnails, else the two
  // squares after the kind icon.
  Rect layer_target;
  Rect mask_target;
};
FloRowGeometry flo_row_geometry(const Rect& list, short size, short list_top, short index, short depth);

// The first row to show so that row `row` of `rows` shows among `visible`: `list_top` itself
// when it shows already (and `moved` false), else the row centred where it can be.
short accomodated_list_top(short list_top, short row, short visible, short rows, bool* moved);
// The scroll bar's page step: half its maximum, at most the visible rows less one, at least 2.
short flo_page_step(short maximum, short visible);

class CFloThumbList : public CThumbListTessary {
 public:
  ~CFloThumbList() override;
  bool OnHit(platform::Window* const& window, const Rect& list, const Point& where, long when,
             unsigned short modifiers) override;
  // The name of the row under the point, at most 32 characters; the document row's label.
  void OnToolTip(const Rect& list, const Point& where, unsigned char* text) override;
  short GetItemHeight() override;
  short GetStartIndex() override;
  short GetLastIndex() override;
  bool IsItemThumbDirty(short index) override;
  bool OnDrawItem(short index, Rect list, platform::Window* const& window) override;
  void OnResizeHeight(short height) override;
  bool HasDocument() override;
  // Draws a watercolour row with `picture` in place of its icon (0: none), while its layer runs.
  void OnWaterColorFlow(platform::Window* const& window, const Rect& list, short picture, short index);

  // The thumbnail size of the list now, and whether it shows thumbnails at all.
  static short ThumbSize();
  static bool ThumbnailMode() { return ThumbSize() + 6 > 20; }
  static short VisibleRows();

 private:
  bool DrawGroup(cruiser* group, const FloRowGeometry& row, bool first, platform::Window* const& window);
  bool DrawCanvas(canvas* doc, const FloRowGeometry& row, platform::Window* const& window);
  void DrawTypeIcon(cruiser* item, const Rect& r, platform::Window* const& window);
  static short DrawLockLabel(cruiser* item, const FloRowGeometry& row, platform::Window* const& window);
  static void DrawLayerMaskDisabledCross(const Rect& r, platform::Window* const& window);
  bool HandleVisibilityClick(platform::Window* const& window, const Rect& list, short index,
                             const Point& where);
  bool HandleLockClick(cruiser* item, const FloRowGeometry& row, const Point& where);
  bool HandleGroupExpandCollapse(cruiser* item, const FloRowGeometry& row, const Point& where);
  void DragToReorder(platform::Window* const& window, const Rect& list, short index);
  void DrawRow(short index, platform::Window* const& window);

  short icon_override_ = -1;
  Rect last_list_{0, 0, 0, 0};
};

// The list the Layers card shows (made by the palette for its object 192); null before.
CFloThumbList* flo_list_control();
palette_obj* flo_list_object();

// The named procedures of the list and its scroll bar.
void draw_flo_list(palette_obj* object, Rect* rect);
void flo_list_hit(palette_obj* object, const platform::Event* event);
void draw_floating_selection(palette_obj* object, cruiser* item, short index, short count);
// Draws the stale rows of the Layers card's list.
void refresh_flo_list();
// Draws row `index` with colour icon `picture` for a running watercolour layer's icon, while the
// Layers card shows the list; nothing without the list, its object, window or card.
void draw_water_color_flow(short picture, short index);
// Scrolls the list so that the current layer shows; true when it scrolled.
bool accomodate_floating_selection();
void flo_scroll_metrics(palette_obj* bar, short* minimum, short* rows, short* value, short* page);
void flo_scroll_hit(palette_obj* bar, const platform::Event* event);

// Registers the list's maker and procedures by name.
void register_layer_list_procedures();

}  // namespace palettes
