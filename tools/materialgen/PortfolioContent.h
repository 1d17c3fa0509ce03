// The shipped portfolio libraries: six seamless patterns (two of each tiling type, with their
// offsets), three nozzles (index ranks 1, 2 and 3) and an image portfolio with a layer and a group.
#pragma once

#include <string>

// Each writes a new library file at `path`; 0, or 1 with a message on stderr.
int WritePatternLibrary(const std::string& path);
int WriteNozzleLibrary(const std::string& path);
int WriteImagePortfolio(const std::string& path);
