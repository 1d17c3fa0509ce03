// The kinds of content file the program opens by role, and their default names: one row each,
// the name on this system and the name that files shared with other systems carry (the same
// when the row gives none). Names come from the localized string lists; each row carries the
// text Jotterine ships, for when the string tables are missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum ContentType : short {
  kContentNone = 0,
  kContentSettings = 1,
  kContentPrintSettings = 2,
  kContentSelections = 3,
  kContentGradients = 4,
  kContentLooks = 6,
  kContentPapers = 7,
  kContentNozzles = 8,
  kContentPortfolio = 9,
  kContentScripts = 10,
  kContentPatterns = 12,
  kContentWeaves = 13,
  kContentColorSet = 14,
  kContentBrushesFolder = 15,
  kContentBrushes = 16,  // the default brush library
  kContentPresets = 17,
  kContentLocalizedData = 18,
  kContentKodakIni = 19,
  kContentBrushTracker = 20,
  kContentColorProfiles = 21,
  kContentTemplates = 22,
  kContentWorkspaceXml = 23,
  kContentUserPrefs = 24,  // the data sources' preferences file
  kContentAutoPaintStyles = 25,
  kContentSmartStrokeStyles = 26,
  kContentCustomAutoPaintStyle = 27,
  kContentKeys = 28,
};

// 0: this system; 1: the other system of the shared file formats. Any other value reads as 0.
using PlatformType = short;

// The default name of a content type; none for a type without one (0, 5, 11, above 28).
std::optional<std::string> DefaultContentName(short contentType, PlatformType platform);
