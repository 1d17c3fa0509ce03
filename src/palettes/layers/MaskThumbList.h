// The Channels card's list: one row per row of the current document's mask list (its image, the
// current layer's layer mask and channels, the document's channels), each with an eye box, a
// thumbnail and a name. A click selects a row, a click in the eye box shows or hides it, a
// control-click opens the masks' context menu and a double click on a channel opens its
// attributes. The card hosts it in its "Mask List" rectangle with a scroll bar beside it.
#pragma once

#include "palettes/layers/ThumbListTessary.h"

struct mask_entry;

namespace palettes {

class palette_obj;

// The Channels card.
constexpr short kChannelsCard = 31;
// The image row's label: text 102 of list 400 (its own name while the text is missing).
constexpr short kMaskListTextList = 400, kMaskListImageText = 102;
// The eye box: the columns from the list's left + 1 to + 17.
constexpr short kMaskEyeLeft = 1, kMaskEyeRight = 17;
// Rows above this place take no clicks.
constexpr short kMaskListLastRow = 32;

class CMaskThumbList : public CThumbListTessary {
 public:
  ~CMaskThumbList() override;
  bool OnHit(platform::Window* const& window, const Rect& list, const Point& where, long when,
             unsigned short modifiers) override;
  void OnToolTip(const Rect& list, const Point& where, unsigned char* text) override;
  short GetItemHeight() override;
  short GetStartIndex() override;
  short GetLastIndex() override;
  bool IsItemThumbDirty(short index) override;
  bool OnDrawItem(short index, Rect list, platform::Window* const& window) override;
  void OnResizeHeight(short height) override;
  bool HasDocument() override;

  // The mask thumbnail size of the list settings, and the rows that fit in the list now.
  static short ThumbSize();
  static short VisibleRows();
};

// The list the Channels card shows; null before the card made it.
CMaskThumbList* mask_list_control();
palette_obj* mask_list_object();

// The named procedures of the list and its scroll bar.
void draw_mask_list(palette_obj* object, Rect* rect);
void mask_list_hit(palette_obj* object, const platform::Event* event);
void mask_scroll_metrics(palette_obj* bar, short* minimum, short* rows, short* value, short* page);
void mask_scroll_hit(palette_obj* bar, const platform::Event* event);
// Draws the rows whose thumbnails went stale, while the card shows.
void refresh_mask_list();

// Registers the list's maker and procedures by name.
void register_mask_list_procedures();

}  // namespace palettes
