// The nozzle libraries: the application and user library ('NOZL'), the current library nozzle
// made from one of their items (scaled item by item by the nozzle scale), which becomes the
// picture the image hose paints from, and choosing it by name, by record or by the selector's cell.
#pragma once

#include <cstdint>
#include <string>

#include "materials/patterns/NozzleState.h"
#include "materials/portfolios/PortfolioFiles.h"

struct slider;

constexpr short kUpdateNozzleSelection = 141;
constexpr short kUpdateNozzleGrid = 243;
constexpr short kUpdateNozzleScale = 246;
// No memory for the image hose's row buffers.
constexpr short kAlertNozzleNoMemory = 11;

portfolio_folder* open_nozzle_library(const std::string& folderName, const std::string& directory,
                                      const std::string& defaultName, const std::string& fileName);
bool open_all_nozzle_libraries(const std::string& folderName);
bool open_all_nozzle_libraries(const std::string& folderName, const std::string& applicationDirectory,
                               const std::string& userDirectory);

portfolio_port* GetApplicationNozzleLibraryPort();
portfolio_port* GetUserNozzleLibraryPort();
portfolio_port* GetCurrentNozzleLibraryPort();
bool SetCurrentNozzleLibraryPort(portfolio_port* port);
const std::string& GetNozzleLibraryFileName();
const std::string& GetCurrentNozzleName();
std::int32_t GetNozzleScale();
// The library nozzle while it is the image hose's picture; null once another was loaded.
picture* GetCurrentNozzleFromLibrary();

void Mac2Common_nozzle_library(std::string& name);
void Common2Mac_nozzle_library(std::string& name);

// The size of a nozzle picture of `height` x `width` whose items are `itemHeight` x `itemWidth`, at
// `scale` (16.16): each item scaled alone (at least 1), the picture as many items (at most 8191).
struct NozzleScaledSize {
  short height, width, itemHeight, itemWidth;
};
NozzleScaledSize nozzle_scaled_size(int height, int width, int itemHeight, int itemWidth, std::int32_t scale);

// Makes the item the image hose's picture (looked up by name when `pointer` is null). False when
// nothing was made.
bool instantiate_nozzle(const std::string& name, attr_pointer pointer);
void new_nozzle(const std::string& name);
void set_nozzle(attr_pointer pointer);
void set_nozzle_by_index(int index);

void update_nozzle_selector();
void change_nozzle_lib();
void goto_nozzle_by_key(const std::string& name);

void set_nozzle_scale(std::int32_t scale);
void noz_scale_respond();
void noz_scale_changeproc();
void noz_scale_stuffer(slider* s);

// Makes the library nozzle the image hose's picture again with its layout and new row buffers
// (after another nozzle was stored); stop alert 11 and nothing kept when the buffers cannot be had.
bool restore_library_nozzle();
