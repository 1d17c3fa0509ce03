// Where the program's own read-only files live (string tables, interface
// descriptions, pictures) and how a localized copy of one is found.
//
// The resource folder is, in order of preference:
//   1. $JOTTERINE_RESOURCES, when it names a folder (an absolute path);
//   2. <folder of the program>/resources, which is where the build tree puts
//      them beside the program;
//   3. <folder of the program>/../share/jotterine, the installed layout
//      (bin/jotterine and share/jotterine/).
// Inside it, a file may have a copy per language under locale/<language>/;
// the copy for the user's first language that has one wins, then English,
// then the file at the top of the resource folder.
#pragma once

#include <string>
#include <vector>

namespace Vonti::Tessary::Framework {

// The resource folder (no trailing '/'); empty when none of the places exists.
std::string BundleResourceFolder();

// Replaces the resource folder (tests); an empty path goes back to the search above.
void SetBundleResourceFolder(const std::string& folder);

// The user's languages, best first, from LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG ("de_CH.UTF-8" gives "de_CH" then "de"); "C" and "POSIX" name none.
std::vector<std::string> PreferredLanguages();

// Finds `name` (a file or folder name, no '/') in the resource folder, the best
// language first. True with `path` set when found.
bool FindLocalizedResource(const std::string& name, std::string& path);

}  // namespace Vonti::Tessary::Framework
