// Colour selectors: a swatch with a drop-down button that opens the current colour set as a grid of
// swatches (or rows with names) and gives the picked colour to what the selector stands for: the
// current colour, the stroke or fill of the selected shapes or of new shapes, a grid's lines. They
// are buddies too, so a palette's rectangle hosts one by its name.
#pragma once

#include <cstdint>
#include <string_view>

#include "palettes/controls/DropDownListControl.h"
#include "palettes/controls/PalettedBuddy.h"

struct set_color;

namespace palettes {

// The colour selector's view menu: item 1 rows with names, 2 the grid of swatches.
constexpr short kColorSelectorMenu = 2206;
// Where every colour selector keeps its view state in the settings file.
constexpr short kColorSelectorSettingsID = 11;

// Entry `index` of the current colour set when its record and the start of its name lie inside the
// set's block (its name in `name`); null otherwise.
const set_color* color_set_entry_in_block(int index, std::string_view* name = nullptr);

class CBaseColorSelector : public CDropDownListControl, public CPalettedBuddy {
 public:
  static constexpr short kCellSide = 17;
  static constexpr short kGridRowsShown = 8;
  static constexpr short kGridColumnsShown = 10;
  static constexpr short kRowWidthShown = 170;
  static constexpr short kRowsShown = 6;
  static constexpr std::uint32_t kFrame = 0x999999;

  // Edits `*colour` (not owned; null edits nothing).
  explicit CBaseColorSelector(std::uint32_t* colour);

  void SetColorRef(std::uint32_t* colour) { m_colour = colour; }
  std::uint32_t* ColorRef() const { return m_colour; }
  // Stores `colour` through the colour pointer.
  virtual void SetColor(std::uint32_t colour);

  // The buddy's side: the closed control, a press on it (opens the list below `rect`), its tip.
  bool OnHit(platform::Window* const& window, const Rect& rect, const Point& where, long when,
             unsigned short modifiers) override;
  void OnDraw(platform::Window* const& window, const Rect& rect) override;
  void OnDraw() override;
  void OnToolTip(const Rect&, const Point&, unsigned char*) override {}

  // One cell per entry of the current colour set.
  void ResetData() override;
  // Stores the picked entry's colour (an entry outside the set's block changes nothing).
  void OnSelectionChanged() override;
  void update_tooltip(const platform::Event&) override {}

  void InitDefaults();
  void InitControl();

 protected:
  void DrawCell(cairo_t* cr, int index, const Rect& cellRect, bool selected) override;
  // Refreshes `category` (0: none) once a pick has been stored.
  static void Refresh(short category);

  std::uint32_t* m_colour = nullptr;
};

// A selector over a colour of its own (starts black).
class CColorSelector : public CBaseColorSelector {
 public:
  CColorSelector();
  std::uint32_t Value() const { return m_value; }

 protected:
  // The colour the selector shows now, fetched before each drawing; the base shows its own value.
  virtual std::uint32_t Fetch() const { return m_value; }
  void OnDraw() override;

  std::uint32_t m_value = 0;
};

// `rgb` becomes the edited colour, and the change goes everywhere the current colour shows.
void pick_current_colour(std::uint32_t rgb);

// The current colour: a pick becomes the edited colour everywhere.
class CMainColorSelector : public CColorSelector {
 public:
  void OnSelectionChanged() override;
};

// The stroke and fill colours of the selected shapes, and of the shapes to be drawn.
class CShapeStrokeColorSelector : public CColorSelector {
 public:
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};
class CShapeFillColorSelector : public CColorSelector {
 public:
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};
class CShapeDefaultStrokeColorSelector : public CColorSelector {
 public:
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};
class CShapeDefaultFillColorSelector : public CColorSelector {
 public:
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};

// A selector over a colour of its owner's that, after a pick, refreshes `category` and redraws the
// document's view.
class CGridColorSelector : public CBaseColorSelector {
 public:
  CGridColorSelector(std::uint32_t* colour, short category);
  void OnSelectionChanged() override;

 private:
  short m_category;
};

// The update categories the selectors refresh after a pick.
// (The perspective grid's line-colour selectors refresh 394 and 395.)
constexpr short kShapeStrokeColorCategory = 379;
constexpr short kShapeFillColorCategory = 380;
constexpr short kDefaultShapeStrokeColorCategory = 383;
constexpr short kDefaultShapeFillColorCategory = 384;
constexpr short kGridVerticalColorCategory = 394;
constexpr short kGridHorizontalColorCategory = 395;

// The shared main colour selector, made on first use.
CMainColorSelector* GetMainColorSelector();
// Frees the shared main colour selector (at quit, and in tests).
void dispose_main_color_selector();

// Fills the buddy slots of the selectors the palettes name (the perspective grid fills those of
// its line colours).
void register_color_selector_procedures();

}  // namespace palettes
