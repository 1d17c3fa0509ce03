#pragma once
// fontconfig's configuration (its files parsed, its caches mapped: several milliseconds, more with
// many fonts installed) is read once, at the contents manager's step, with the program's own fonts
// added to it; code that asks fontconfig anything may call WaitForFontSetup first, which returns at
// once (the configuration is read where it is started).

#include <string>

namespace kvcore {

// Reads the configuration, then adds the fonts of `ownFonts` (a folder, sub-folders included; none
// when empty) to it as the program's own.
void StartFontSetup(const std::string& ownFonts);
// Returns once the configuration started above is read.
void WaitForFontSetup();

}  // namespace kvcore
