/*
 * Turns a content type number into a default file or folder name by a linear search of one
 * constant table. The matching row picks one of two name sources, and that source is resolved on
 * each call, either through a string list or as fixed text. No state is kept here, so a new
 * content type needs only its enum value and a row.
 */
#include "workspace/ContentTypes.h"

#include <array>

#include "workspace/IndexEntry.h"

namespace {

// A name: entry `index` of string list `list`, or `text` itself when `list` is 0.
struct NameSource {
  // With 0 here, index is not read and text must be set; a source left as {} also has null text,
  // which marks it as absent.
  short list = 0;
  short index = 0;
  const char* text = nullptr;  // the shipped text of the entry
};

struct ContentTypeRow {
  short type;
  NameSource thisPlatform;
  NameSource otherPlatform;  // empty: the same as on this system
};

// clang-format off
constexpr ContentTypeRow kContentTypes[] = {
    {kContentSettings,             {3, 7, "Settings.rsrc"},          {}},
    {kContentPrintSettings,        {3, 11, "Print Settings"},        {}},
    {kContentSelections,           {3, 6, "Selections"},             {3, 5, "Selections.sel"}},
    {kContentGradients,            {1003, 3, "Gradients"},           {}},
    {kContentLooks,                {1003, 4, "Looks"},               {}},
    {kContentPapers,               {3, 4, "Papers"},                 {3, 3, "Papers.pap"}},
    {kContentNozzles,              {3, 41, "Nozzles"},               {}},
    {kContentPortfolio,            {3, 27, "Portfolio"},             {3, 26, "Portfolio.port"}},
    {kContentScripts,              {3, 10, "Scripts"},               {3, 9, "Scripts.scr"}},
    {kContentPatterns,             {3, 39, "Patterns"},              {}},
    {kContentWeaves,               {1003, 5, "Weaves"},              {}},
    {kContentColorSet,             {3, 29, "Colors"},                {3, 28, "Colors.txt"}},
    {kContentBrushesFolder,        {3, 75, "Brushes"},               {}},
    {kContentBrushes,              {3, 1, "Brushes"},                {}},
    {kContentPresets,              {3, 77, "Presets"},               {3, 76, "Presets.prs"}},
    {kContentLocalizedData,        {3, 78, "Localized Data"},        {}},
    {kContentKodakIni,             {0, 0, "KodakOP.ini"},            {}},
    {kContentBrushTracker,         {1003, 1, "Brush Tracker.xml"},   {}},
    {kContentColorProfiles,        {0, 0, "Color Profiles"},         {}},
    {kContentTemplates,            {9880, 5, "Templates"},           {}},
    {kContentWorkspaceXml,         {0, 0, "Workspace.xml"},          {}},
    {kContentUserPrefs,            {0, 0, "UserPrefs.xml"},          {}},
    {kContentAutoPaintStyles,      {0, 0, "Auto Painting Styles"},   {}},
    {kContentSmartStrokeStyles,    {0, 0, "Smart Stroke Styles"},    {}},
    {kContentCustomAutoPaintStyle, {0, 0, "Custom AP Style.xml"},    {}},
    {kContentKeys,                 {0, 0, "Tessary Keys.keys"},      {}},
};
// clang-format on

// Without the string tables the shipped text holds.
std::string NameOf(const NameSource& source) {
  // A std::string cannot be built from a null pointer, so an empty source must not get here; each
  // row therefore fills thisPlatform.
  return source.list == 0 ? std::string(source.text) : IndexEntryOr(source.list, source.index, source.text);
}

}  // namespace

std::optional<std::string> DefaultContentName(short contentType, PlatformType platform) {
  for (const ContentTypeRow& row : kContentTypes) {
    if (row.type != contentType) continue;
    // Papers with platform 1 takes entry 3 of list 3 (Papers.pap), with 0 or 2 entry 4 (Papers);
    // Looks has no second source, so 1 also gives entry 4 of list 1003.
    const bool other = platform == 1 && row.otherPlatform.text != nullptr;
    return NameOf(other ? row.otherPlatform : row.thisPlatform);
  }
  // Type 5 has no row and ends here; GetDefaultFileName then returns false and leaves the caller's
  // string as it was.
  return std::nullopt;
}
