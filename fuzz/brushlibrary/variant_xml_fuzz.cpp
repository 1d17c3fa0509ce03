// A brush variant file from outside bytes. Its problems go to the alert log, as in an unattended
// run; whatever the bytes, a record that reads must write a file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "FuzzScratchHome.h"
#include "app/dialogs/Alerts.h"
#include "app/brushes/BrushSystemHooks.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

namespace fs = std::filesystem;

const std::string& ScratchHome() { return FuzzScratchHome("variant_xml_fuzz"); }

bool SetUp() {
  std::error_code ec;
  fs::create_directories(ScratchHome() + "/Jotterine", ec);
  setenv("XDG_DATA_HOME", ScratchHome().c_str(), 1);
  SetNoAlerts(true);
  app::install_brush_library_hooks();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = SetUp();
  (void)ready;
  // The log would only grow: each input starts it afresh.
  std::error_code ec;
  fs::remove(GetAlertLogPathName().ToUTF8(), ec);

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  BrushDefinition definition;
  if (!open_from_XML(definition, in, "fuzz.xml")) return 0;

  std::ostringstream out;
  save_to_XML(definition, out);
  std::istringstream written(out.str());
  BrushDefinition again;
  if (!open_from_XML(again, written, "written.xml")) std::abort();
  return 0;
}
