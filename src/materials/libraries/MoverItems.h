// Copying, removing and renaming one item of a library file, with the resources or records that
// belong to it: what the library mover does to the two libraries it shows.
#pragma once

#include <cstdint>
#include <string>

#include "materials/portfolios/PortfolioRecords.h"

struct portfolio_port;
struct scr_file;

// A portfolio copy that could not be made (what it added is taken away again).
constexpr short kAlertPortfolioCopyFailed = 246;

// Resource-file libraries of `kind`. The copy replaces an item of the same name in `dst`, which
// keeps its id; the source's item must be there (nothing changes otherwise). False when nothing
// was copied.
bool copy_item(short kind, std::int16_t src, std::int16_t dst, const std::string& name);
// Removes the item and its companions from that file alone and writes the file. The default
// gradient (1/339) of the settings file is refused.
bool delete_item(short kind, std::int16_t file, const std::string& name);
// Renames the item and its companions of the same name.
bool change_item_name(short kind, std::int16_t file, const std::string& oldName, const std::string& newName);
// The largest id of either type in the current file, plus one (at least 1 when `type1` is 'BLKS',
// else 0).
std::int16_t high_water_mark(std::uint32_t type1, std::uint32_t type2);

// Portfolio libraries: the top-level item `name` of `sourceA` (else of `sourceB`) copied into
// `destination` with its thumbnail, paths, children and tiles. An item of the same name there is
// removed after the copy succeeded, by its record; a failed copy keeps it and removes what the
// copy added (stop alert 246 with `alert`).
bool pf_copy_item(portfolio_port* sourceA, portfolio_port* sourceB, portfolio_port* destination,
                  const std::string& name, bool alert);
bool pf_copy_item_by_addr(portfolio_port* source, portfolio_port* destination, attr_pointer pointer,
                          attr_pointer& made, bool topLevel, bool alert);
// Renames the first top-level item of that name in place; false when there is none.
bool change_data_pf_item_name(portfolio_port* port, const std::string& oldName, const std::string& newName);

// Script data libraries: the script `name` of `source` copied into `destination` with its
// thumbnail; a script of that name there goes once the copy stands (a failed copy keeps it).
bool sc_copy_item(scr_file* source, scr_file* destination, const std::string& name);
// The first script of the name renamed (at most 31 characters); false when there is none.
bool change_data_sc_item_name(scr_file* file, const std::string& oldName, const std::string& newName);
// The first script of the name removed; false when there is none.
bool delete_data_sc_item(scr_file* file, const std::string& name);
