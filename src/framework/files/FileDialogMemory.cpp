/*
 * Plain globals back these accessors: both start at 0, and the setters store what they get
 * unchecked.
 */
#include "framework/files/FileDialogMemory.h"

std::int16_t mySFSaveDisk = 0;
std::int32_t myCurDirStore = 0;

std::int16_t LMGetSFSaveDisk() { return mySFSaveDisk; }
void LMSetSFSaveDisk(std::int16_t volume) { mySFSaveDisk = volume; }
std::int32_t LMGetCurDirStore() { return myCurDirStore; }
void LMSetCurDirStore(std::int32_t directory) { myCurDirStore = directory; }
