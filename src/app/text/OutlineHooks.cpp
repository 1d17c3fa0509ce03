#include "app/text/OutlineHooks.h"

#include "app/dialogs/StringTableIds.h"
#include "app/colour/ControlProcHooks.h"
#include "framework/IndexString.h"
#include "kvcore/fonts/FontSetup.h"
#include "kvcore/strings/KVString.h"
#include "text_outline/OutlineState.h"

namespace app {

bool initObjectProcs(AppContext&, std::string& error) {
  unsigned char text[256];
  GetIndexString(text, kSplashList, kInterfaceFontName);
  const TKVDynamicString name(std::string(reinterpret_cast<const char*>(text + 1), text[0]).c_str());
  registerControlProcedures();
  return init_object_procs(name, error);
}

void listInstalledFonts() {
  if (the_font_list) the_font_list->ListAllFonts();
}

bool keepObjectProcs(AppContext&, std::string&) { return true; }

void releaseObjectProcs() {
  term_object_procs();
  // The font list asked fontconfig for every face; its configuration is given back at quit, so
  // that nothing it holds is left for the leak checker (it is read again if asked for).
  kvcore::ReleaseFontSetup();
}

}  // namespace app
