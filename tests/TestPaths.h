// Where a test program finds the checkout, its own data (tests/<subsystem>/data)
// and the build's outputs (the program, its resource file). The build defines
// these in one small generated file per test program, so that no other test
// object holds a path of one checkout or build folder, and the compiler cache
// serves them to every checkout alike.
#pragma once

#include <string>

std::string SourceDir();
std::string BinaryDir();
std::string TestDataDir();
