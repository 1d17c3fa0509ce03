// A brush tracker list: the brushes recently painted with ("main"), newest first, or the user's
// favourites ("favorites"). At most 25 items; locked items stay at the top and are never pushed
// out. Every change counts up the list's change counter, a data source named at construction,
// which the interface listens to. The list is kept in an XML file in the user's folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brushlab/BLTrackerItem.h"
#include "framework/DataSource.h"
#include "framework/controls/BrushListHooks.h"

namespace platform {
class Menu;
}

// The content type whose default file name is the brush tracker's file.
constexpr short kContentBrushTracker = 20;

class BLTrackerBuddy : public Vonti::Tessary::Framework::IBrushTrackerList {
 public:
  static constexpr unsigned kMaxItems = 25;

  // `fileName` in the user's folder; null: the default file name of the brush tracker.
  BLTrackerBuddy(std::string const& dataSourceName, char const* fileName);
  ~BLTrackerBuddy() override;

  // The current brush at the top, below the locked items; not while the current tool stands in
  // for another brush, nor (unless duplicates are allowed) when an equal brush is listed.
  void addCurrentBrush() override;
  // Takes the item; discarded (and deleted) when refused. Steps of adding: below.
  void addTrackerItem(std::unique_ptr<BLTrackerItem> item, bool testDuplicates, bool atTop, bool notify);
  // Becomes number `position` (appended past the end), without tests; the 26th item goes.
  void insertTrackerItem(std::unique_ptr<BLTrackerItem> item, int position);
  void AllowDuplicates() override { allowDuplicates = true; }
  bool CheckForDuplicate(BrushDefinition const& brush) const;

  unsigned Count() const override { return unsigned(items.size()); }
  BLTrackerItem* GetItem(unsigned index) const;
  bool GetEntry(unsigned index, Vonti::Tessary::Framework::BrushTrackerEntry& out) const override;
  Vonti::Tessary::Framework::NativePicture* GetPreviewPicture(unsigned short index) override;
  void DeleteItem(unsigned index) override;
  void insertEntry(Vonti::Tessary::Framework::BrushTrackerEntry const& entry, int position) override;
  bool SetSelected(unsigned short index) override;
  bool CheckForDuplicate(Vonti::Tessary::Framework::BrushBytes const& brush) const override;
  unsigned GetSelected() const { return selected; }

  // Locked items form an unbroken run at the top.
  unsigned FindLastLocked() const;
  void Lock(unsigned index);
  void Unlock(unsigned index);
  void clearAll(bool all);
  // The selected item (none selected: nothing): deleted, or its lock flipped.
  void clearSelected();
  void SelectedToggleLock();
  // Runs `save` (the program's save-variant command) with the selected item's brush as the
  // current brush; the brush in use before is current again afterwards. Nothing without a
  // selected item.
  void saveVariant(void (*save)());
  // The text of the lock item of `menu`: the item's own text, kept the first time, while the
  // selected item is unlocked (or none is selected); entry 233 of string list 400 while it is
  // locked.
  void AdjustLockVariantWording(platform::Menu* menu, short item);

  // How the list shows its items: 1 a list, 2 thumbnails, 3 strokes. ChangeMode is true (and the
  // views are told) when the mode changed; a mode outside 1..3 changes nothing.
  short GetMode() const { return mode; }
  bool ChangeMode(short newMode);

  // The list file. LoadList is false when a file was there but could not be read whole.
  bool LoadList(bool notify) override;
  bool lastReadWhole() const { return readWhole; }
  bool SaveList() override;
  std::string filePath() const override;
  std::string const& fileName() const { return file; }

  // Counts the change counter up.
  void NotifyUserInterface();
  int changeCount() const { return counter.getValue(); }
  // The change counter, for views that listen to it.
  Vonti::Tessary::Framework::IDataSource& changeSource() { return counter; }

 private:
  void trim();

  std::vector<std::unique_ptr<BLTrackerItem>> items;
  std::string file;
  bool allowDuplicates = false;
  bool readWhole = true;
  unsigned selected = 0;
  short mode = 1;
  std::string lockText;  // the lock item's own text, once it has been seen
  bool lockTextKept = false;
  Vonti::Tessary::Framework::DataSource<int> counter;
};

// The process-wide slot of the named list: "main" for the recent brushes, "favorites" for the
// favourites; any other name has a slot of its own. Callers may fill a slot themselves.
BLTrackerBuddy** get_tracker_buddy(char const* name);

// The one recent brushes' list ("main"), shared by the brush drawer's strip and the Tracker card:
// the first holder makes it (change counter "brush-tracker-source", the default file) unless the
// slot holds one already; the last holder to let go deletes it.
BLTrackerBuddy* hold_main_tracker_list();
void release_main_tracker_list();

// The display mode of the recent brushes ("main"); get_list_mode is 1 while there is no list.
void set_list_mode(short mode);
short get_list_mode();

// The recent brushes ("main") from their file at start-up, and back to it at quit. Nothing to do
// (true) while no list or no user's folder exists. A file that could not be read whole is not written over:
// the brushes used in the meantime are lost rather than the ones it still holds.
bool load_tracker_list();
bool save_tracker_list();

// Brushes as the drag record and the interface carry them.
void brush_to_bytes(BrushDefinition const& brush, Vonti::Tessary::Framework::BrushBytes& out);
void brush_from_bytes(Vonti::Tessary::Framework::BrushBytes const& bytes, BrushDefinition& out);
