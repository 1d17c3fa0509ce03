// The pattern libraries: the application and user library ('PATL'), the current pattern made
// from one of their items (scaled by the pattern scale), choosing it by name, by record or by the
// selector's cell, and the scale controls. The current pattern is the clone and fill source.
#pragma once

#include <cstdint>
#include <string>

#include "materials/patterns/PatternState.h"
#include "materials/portfolios/PortfolioFiles.h"

struct slider;

// Update ids of the pattern's palette objects.
constexpr short kUpdatePatternSelection = 144;
constexpr short kUpdatePatternColumns = 277;
constexpr short kUpdatePatternName = 279;
constexpr short kUpdatePatternOffset = 280;
constexpr short kUpdatePatternPreview = 281;
constexpr short kUpdatePatternRows = 282;
constexpr short kUpdatePatternScale = 283;
constexpr short kUpdatePatternType = 284;
constexpr short kUpdateCloneSource = 138;
constexpr short kUpdateFillSetting = 181;
// The fill setting of a fill with the pattern.
constexpr short kFillWithPattern = 2;

// A new folder of pattern libraries (see portfolio_folder), or null when none could be opened.
portfolio_folder* open_pattern_library(const std::string& folderName, const std::string& directory,
                                       const std::string& defaultName, const std::string& fileName);
// The application library from the contents, then the user's of the same name (made when missing).
// False, the previous libraries kept, when either cannot be opened.
bool open_all_pattern_libraries(const std::string& folderName);
// The same from two given directories (each holding a folder `folderName`).
bool open_all_pattern_libraries(const std::string& folderName, const std::string& applicationDirectory,
                                const std::string& userDirectory);

// Asking for the application or the user port makes its library the current one.
portfolio_port* GetApplicationPatternLibraryPort();
portfolio_port* GetUserPatternLibraryPort();
portfolio_port* GetCurrentPatternLibraryPort();
bool SetCurrentPatternLibraryPort(portfolio_port* port);
const std::string& GetApplicationPatternLibraryFolder();
const std::string& GetUserPatternLibraryFolder();

// The name forms of the default library: the platform form scripts carry, the common form compared.
void Mac2Common_pattern_library(std::string& name);
void Common2Mac_pattern_library(std::string& name);

// Makes the item current: looked up by name when `pointer` is null (the application library
// first), made a free-standing picture, scaled, and (unless `keepCloneSource`) the clone source.
void instantiate_pattern(const std::string& name, attr_pointer pointer, bool keepCloneSource);
// By name at the current scale; recorded unless a change is being replayed.
void new_pattern(const std::string& name, bool keepCloneSource);
// The item at `pointer` of the current library (the selector's choice); fills with the pattern.
void set_pattern(attr_pointer pointer);
void set_pattern_by_index(int index);

// The selector read again, the same record selected again, and its choice applied.
void update_pattern_selector();
// The same, and the library change recorded.
void change_pattern_lib();
// Selects the pattern `name` and applies it; an empty name or one no cell has does nothing.
void goto_pattern_by_key(const std::string& name);

// The scale controls: the scale (16.16) kept and shown; the respond remakes the pattern at it and
// records it.
void set_pattern_scale(std::int32_t scale);
void pat_scale_respond();
void pat_scale_changeproc();
void pat_scale_stuffer(slider* s);

// The current pattern goes (at quit).
void release_current_pattern();
