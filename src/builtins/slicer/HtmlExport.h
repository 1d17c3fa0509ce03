// The image slicer's page: an HTML table that puts the exported slices back together, with the
// rollover script when the instance asks for it. Every text a user typed is escaped for where it
// goes (attribute values, script strings).
#pragma once

#include <cstdint>
#include <string>

namespace ImageSlicer {

class InstanceData;

// The page strings and the state names.
constexpr short kPageStrings = 15403;

// Writes the page to `html_path` (a POSIX path) for the slices as they are; 0, or 'NAM?' when the
// file cannot be opened.
int32_t ExportHtmlTable(InstanceData const& d, std::string const& html_path);

}  // namespace ImageSlicer
