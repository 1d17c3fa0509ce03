#include "app/hooks/DocumentFormatHooks.h"

#include "documents/ResourceByteOrder.h"
#include "documents/RiffStream.h"

namespace app {

bool installResourceFlippers(AppContext&, std::string&) {
  InstallFlippers();
  return true;
}

bool startDocumentReader(AppContext&, std::string& error) {
  if (riff_init()) return true;
  error = "no memory for the raster stream's coder";
  return false;
}

}  // namespace app
