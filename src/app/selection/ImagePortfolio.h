// The image portfolio: which portfolio library file of floating items is open, the item chosen in
// its list, placing an item on the current document as a new layer (one step to undo), and the
// Open Library command. A file that cannot be opened leaves the open portfolio and its name as they
// were, with a message saying why.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"
#include "raster/RasterTypes.h"
#include "materials/portfolios/PortfolioFiles.h"

class canvas;

// The undo menu text of a placed item.
constexpr short kMenuTextPortfolioPlace = 103;

struct image_portfolio_state {
  std::string portfolio_file_name;  // the open file's name, at most 63 characters
  std::string folder;               // the folder it is in
  attr_pointer cur_item_pointer;    // null: look the item up by name
  std::string cur_floater_name;
};
image_portfolio_state& image_portfolio();

portfolio_port* GetImagePortfolioPort();
std::string GetImagePortfolioFileName();
std::string GetImagePortfolioFileFolder();

// Opens the library at `path` as the image portfolio. On failure the open one stays, name and all,
// and a message says why; false then.
bool open_portfolio(const std::string& path);
// The list's selection changed to the item record at `pointer`.
void set_portfolio(attr_pointer pointer);
// Places the item `name` (at `pointer`, or looked up by name when that is null) on the current
// document with its top-left at `where`, as a new current layer in one undo step, and records the
// placing. False when nothing was placed; the document is then as it was.
bool place_portfolio_item(Point where, const std::string& name, attr_pointer pointer);
// Before a placing is recorded: true when it may go on.
bool ok_portfolio_place(const std::string& name);
// Open Library: the user chooses another image portfolio. False when cancelled or when it could
// not be opened (the open one then stays).
bool portfolio_library_btn_proc();
// The Open Library command of the image portfolio.
void CMDOpenImagesLib(const CMDParams& params);
// The library mover on the image portfolio; its list is filled again after a change.
void CMDFloaterMover(const CMDParams& params);
// At start-up: the portfolio chosen last (kept in the preferences) when its file is still there;
// else the workspace's own copy of the shipped one, opened (and copied there on a first run) at its
// first use or by make_waiting_image_portfolio, which the idle pass after ready runs.
void open_start_image_portfolio();
void make_waiting_image_portfolio();
// Refills the portfolio's list; nothing while the list is not built.
void redo_portfolio();
// "MenuSelectionsPal|List_Image" and "…|Thumbnails_Image": the list's view modes, checked while shown.
void CMDImageListMode(const CMDParams& params);
void CMDImageThumbMode(const CMDParams& params);
int image_list_mode_checked();
int image_thumb_mode_checked();

// The default portfolio's name in its platform form (carried by scripts) and its common form.
void Common2Mac_portfolio_library(std::string& name);
void Mac2Common_portfolio_library(std::string& name);
