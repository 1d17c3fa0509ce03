/*
 * Holds the one shared record of the current library pattern and hands out its picture, name,
 * scale and library file name unchanged.
 */
#include "materials/patterns/PatternState.h"

PatternLibraryState pattern_library_state;

picture* GetCurrentPatternFromLibrary() { return pattern_library_state.current_pattern_from_library; }
const std::string& GetCurrentPatternName() { return pattern_library_state.cur_pattern_name; }
std::int32_t GetPatternScale() { return pattern_library_state.pattern_scale; }
const std::string& GetPatternLibraryFileName() { return pattern_library_state.pattern_library_file_name; }
