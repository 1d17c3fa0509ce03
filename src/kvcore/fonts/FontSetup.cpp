#include "kvcore/fonts/FontSetup.h"

#include <fontconfig/fontconfig.h>

namespace kvcore {

// Read where it is asked for: fontconfig reads the environment as it loads its configuration, and
// a thread doing that while the program (or a test) sets a variable can crash in getenv.
void StartFontSetup(const std::string& ownFonts) {
  FcInit();
  if (!ownFonts.empty()) FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(ownFonts.c_str()));
}

void WaitForFontSetup() {}

}  // namespace kvcore
