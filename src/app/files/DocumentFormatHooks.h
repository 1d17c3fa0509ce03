#pragma once
// The rows of the subsystem table for the document formats: the byte-order
// flippers of the program's own resource types, installed before anything
// reads a resource, and the raster stream's coder.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool installResourceFlippers(AppContext& context, std::string& error);
bool startDocumentReader(AppContext& context, std::string& error);
void stopDocumentReader();

}  // namespace app
