#include "app/hooks/DocumentFormatHooks.h"

#include "documents/ResourceByteOrder.h"

namespace app {

bool installResourceFlippers(AppContext&, std::string&) {
  InstallFlippers();
  return true;
}

}  // namespace app
