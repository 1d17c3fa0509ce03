#pragma once
// fontconfig's configuration (its files parsed, its caches mapped: several milliseconds, more with
// many fonts installed) is read at its first use, not at start-up: the contents manager hands the
// program's own font folder over, and code that asks fontconfig anything calls WaitForFontSetup
// first, which reads the configuration and adds the folders handed over. Until then the faces the
// interface draws with are found by their files (KVProgramFaces.h). It is all done on the thread
// that asks: fontconfig reads the environment as it loads its configuration, and a thread doing
// that while the program (or a test) sets a variable can crash in getenv.

#include <string>
#include <vector>

namespace kvcore {

// Hands `ownFonts` over (a folder, sub-folders included; none when empty) as the program's own:
// it joins the configuration when that is read, at once when it is read already.
void StartFontSetup(const std::string& ownFonts);
// Reads the configuration, when a setup was started and it is not read yet, with the folders
// handed over; returns at once when nothing waits.
void WaitForFontSetup();
// Whether a started setup has not been read yet (no fontconfig call has been needed).
bool FontSetupWaiting();
// The program's own font folders handed over, in that order.
std::vector<std::string> OwnFontFolders();
// Counts the times the own fonts left: what was read of their files before is stale after.
unsigned OwnFontsForgotten();
// The program's own fonts leave: from the configuration when it is read, else before it is.
void ForgetOwnFonts();
// Gives the configuration back (at quit, so that nothing it holds is left for the leak checker);
// the next setup reads it again, the program's own folders with it.
void ReleaseFontSetup();

}  // namespace kvcore
