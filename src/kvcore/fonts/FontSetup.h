#pragma once
// fontconfig's configuration (its files parsed, its caches mapped: several milliseconds, more with
// many fonts installed) is read on a thread of its own while start-up goes on; code that asks
// fontconfig anything waits for it first. fontconfig makes its current configuration once even
// when two threads ask at the same time, so a call that does not wait is still right, only slower.

#include <string>

namespace kvcore {

// Starts reading the configuration, then adds the fonts of `ownFonts` (a folder, sub-folders
// included; none when empty) to it as the program's own. While a setup is under way the folder is
// handed to it.
void StartFontSetup(const std::string& ownFonts);
// Returns once the configuration started above is read; at once when none was started.
void WaitForFontSetup();

}  // namespace kvcore
