// The current library pattern: the free-standing picture that serves as the clone and fill
// source, the library item it was made from and the scale it was made at. The pattern libraries
// (choosing, scaling, checking out) change it; the pattern controls, the cloning code and the
// plug-in interface read it.
#pragma once

#include <cstdint>
#include <string>

#include "materials/portfolios/PortfolioRecords.h"

class picture;

// 100 % as a 16.16 scale.
constexpr std::int32_t kPatternUnitScale = 65536;

struct PatternLibraryState {
  picture* current_pattern_from_library = nullptr;  // owned; none until a pattern is chosen
  std::string cur_pattern_name;                     // the item name, at most 63 bytes
  attr_pointer cur_pattern_pointer;                 // tile -1: looked up by name
  std::int32_t pattern_scale = kPatternUnitScale;
  std::string pattern_library_file_name;    // the application and user libraries share it
  bool recovering_pattern = false;          // a change is being replayed: nothing is recorded
  std::string app_pattern_library_folder;   // the folder of the application library
  std::string user_pattern_library_folder;  // the folder of the user library
};

extern PatternLibraryState pattern_library_state;

picture* GetCurrentPatternFromLibrary();
const std::string& GetCurrentPatternName();
std::int32_t GetPatternScale();
const std::string& GetPatternLibraryFileName();
