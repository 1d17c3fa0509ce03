// The volume and directory that the standard file dialogs remember between uses, kept in the
// program's own globals; the remembered dialog state saves and restores them.
#pragma once

#include <cstdint>

extern std::int16_t mySFSaveDisk;
extern std::int32_t myCurDirStore;

std::int16_t LMGetSFSaveDisk();
void LMSetSFSaveDisk(std::int16_t volume);
std::int32_t LMGetCurDirStore();
void LMSetCurDirStore(std::int32_t directory);
