// The library mover: two libraries of one kind side by side; an item dragged from one list to the
// other is copied, and the selected item can be renamed or removed. Either side opens and closes
// another library, and New makes an empty one on the right.
#pragma once

#include <cstdint>
#include <string>

#include "materials/libraries/LibraryGrid.h"

struct portfolio_port;
struct scr_file;

constexpr short kMoverDialog = 45;
constexpr short kMoverRenameDialog = 46;
constexpr short kAlertMoverMissing = 217;
constexpr short kAlertLibraryOnBothSides = 148;
constexpr short kAlertMoverNameTooLong = 335;
constexpr short kAlertMoverNameTaken = 604;
constexpr std::size_t kMoverNameLimit = 31;

// Items of dialog 45.
enum MoverItem : int {
  kMoverDone = 1,
  kMoverLeftOpen = 2,
  kMoverLeftList = 3,
  kMoverLeftName = 4,
  kMoverRightOpen = 5,
  kMoverNew = 6,
  kMoverRightList = 7,
  kMoverRightName = 8,
  kMoverRename = 9,
  kMoverRemove = 13,
  kMoverKindLabel = 14,
  kMoverSelectedName = 15,
};

// What the left side starts with: the kind's current resource library, the caller's portfolio
// files A and B (patterns and nozzles: the user and the application library), or the caller's
// script data file.
struct MoverStart {
  std::int16_t file = -1;
  std::string path;
  portfolio_port* portA = nullptr;
  portfolio_port* portB = nullptr;
  scr_file* script = nullptr;
};

class LibraryMover {
 public:
  enum Side { kLeft = 0, kRight = 1 };
  LibraryMover(short kind, const MoverStart& start);
  ~LibraryMover();
  LibraryMover(const LibraryMover&) = delete;
  LibraryMover& operator=(const LibraryMover&) = delete;

  short kind() const { return kind_; }
  bool isOpen(int side) const { return sides_[side].source.open(); }
  const LibrarySource& source(int side) const { return sides_[side].source; }
  const std::string& libraryName(int side) const { return sides_[side].name; }
  // The side's item names in list order.
  const std::vector<std::string>& items(int side) const { return sides_[side].grid.names; }
  const LibraryGrid& grid(int side) const { return sides_[side].grid; }
  void setListRect(int side, const platform::Rect& rect);

  // Opens the library at `path` on a closed side. The library the other side shows is refused
  // with stop alert 148; a file that cannot be opened leaves the side closed. False then.
  bool openSide(int side, const std::string& path);
  // Closes a side; libraries the program holds open, and the caller's, stay open.
  void closeSide(int side);

  // The selected cell (one in both lists at most): its side, or -1.
  int selectedSide() const { return selectedSide_; }
  int selectedCell() const { return selectedCell_; }
  std::string selectedName() const;
  void select(int side, int cell);  // cell -1: nothing

  // Copies the selected item to the other side, when open; true when it was copied.
  bool copySelected();
  bool removeSelected();
  // Renames the selected item: names longer than 31 characters (alert 335) and names the list has
  // already, its own included (alert 604), are refused.
  bool renameSelected(const std::string& name);

 private:
  struct SideState {
    LibrarySource source;
    bool ownsFile = false, ownsPortA = false, ownsScript = false;
    std::string name, path;
    platform::Rect rect;
    LibraryGrid grid;
  };
  void rebuild(int side);
  bool holds(int side, const std::string& path) const;

  short kind_;
  MoverStart start_;
  SideState sides_[2];
  int selectedSide_ = -1, selectedCell_ = -1;
};

// Runs the mover for `kind` (1 to 10): true when an item was copied, renamed or removed. Stop
// alert 217 and false when dialog 45 cannot be had.
bool mv_dialog(short kind, const MoverStart& start);
