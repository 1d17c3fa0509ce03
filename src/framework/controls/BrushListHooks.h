#pragma once
// What the brush drawer's controls (the category tabs, the variant list and the strip of recent
// and favourite brushes) ask of the brush library, the tools and the brush tracker lists, which
// all stand above the framework. Start-up installs the record (app/brushes/BrushListHooks.cpp);
// until then the controls show no categories, no variants and no lists.

#include <array>
#include <cstddef>
#include <string>

#include "base/Geometry.h"

namespace Vonti::Tessary::Framework {

class NativePicture;

// A brush variant's complete settings, byte for byte as the brush library keeps them in memory.
constexpr std::size_t kBrushRecordSize = 736;
using BrushBytes = std::array<unsigned char, kBrushRecordSize>;

// One cell of the category selector or of the variant selector.
struct BrushCell {
  std::string key;
  std::string name;
  // Image files; empty when the cell has none.
  std::string iconPath;
  std::string picturePath;
};

// One item of a tracker list as the strip and the drag record see it.
struct BrushTrackerEntry {
  std::string categoryKey;
  std::string variantKey;
  std::string displayName;
  BrushBytes brush{};
};

// A brush tracker list (recent brushes, favourites): what the strip calls. Indexes are 1-based.
class IBrushTrackerList {
 public:
  virtual ~IBrushTrackerList() = default;
  virtual unsigned Count() const = 0;
  // False when the index is out of range.
  virtual bool GetEntry(unsigned index, BrushTrackerEntry& out) const = 0;
  // The item's picture, made on first use and kept by the list; null when out of range.
  virtual NativePicture* GetPreviewPicture(unsigned short index) = 0;
  virtual void DeleteItem(unsigned index) = 0;
  // Inserts so that the entry becomes number `position` (appended past the end).
  virtual void insertEntry(const BrushTrackerEntry& entry, int position) = 0;
  // Selects the item and makes its brush current; false when out of range.
  virtual bool SetSelected(unsigned short index) = 0;
  virtual void addCurrentBrush() = 0;
  virtual bool CheckForDuplicate(const BrushBytes& brush) const = 0;
  virtual void AllowDuplicates() = 0;
  // Replaces the list with its file's; false when the file exists but could not be read whole.
  virtual bool LoadList(bool notify) = 0;
  virtual bool SaveList() = 0;
  // The file's full path.
  virtual std::string filePath() const = 0;
};

struct BrushListHooks {
  // The category selector.
  int (*category_count)() = nullptr;
  int (*selected_category)() = nullptr;  // -1 for none
  bool (*category_cell)(int index, BrushCell& out) = nullptr;
  // Selects the category in the selector and switches to it, keeping the current variant.
  void (*select_category)(int index) = nullptr;
  // The variant selector (the variants of the category the selector shows).
  int (*variant_count)() = nullptr;
  bool (*variant_cell)(int index, BrushCell& out) = nullptr;
  // The keys of the current brush, and of the category the selector shows.
  std::string (*current_category_key)() = nullptr;
  std::string (*current_variant_key)() = nullptr;
  std::string (*selected_category_key)() = nullptr;
  // Makes variant `cell` (0-based) of the shown category current, adds it to the recent brushes
  // and closes the drawer; nothing for a negative cell.
  void (*set_brush_variant_notify)(short cell) = nullptr;
  // Reads a variant's file of the current library into its settings; false when it cannot.
  bool (*read_variant)(const std::string& category, const std::string& variant, BrushBytes& out) = nullptr;
  // The current brush's settings.
  void (*current_brush)(BrushBytes& out) = nullptr;
  // The tracker list of that name ("main", "favorites"); null when none is made.
  IBrushTrackerList* (*tracker_list)(const char* name) = nullptr;
  // Makes the named list anew (the old one destroyed) with its change counter and file (null:
  // the default tracker file).
  IBrushTrackerList* (*make_tracker_list)(const char* name, const std::string& counterName,
                                          const char* fileName) = nullptr;
  void (*destroy_tracker_list)(const char* name) = nullptr;
  // The brush tool becomes the current tool.
  void (*select_brush_tool)() = nullptr;
  // The current tool erases its brush ghost from the edit area with the focus.
  void (*erase_ghost)() = nullptr;
  // A press at `where` (screen pixels): the hidden selector window (the list a selector drops
  // down) goes when it shows and the press lies outside it.
  void (*hide_selector_window_outside)(platform::Point where) = nullptr;
  // A press at `where` (screen pixels) that leaves the open drawer open: one on the brush
  // selector bar that rides above it, or on the list the bar dropped.
  bool (*keeps_drawer_open)(platform::Point where) = nullptr;
};

BrushListHooks& brush_list_hooks();

}  // namespace Vonti::Tessary::Framework
