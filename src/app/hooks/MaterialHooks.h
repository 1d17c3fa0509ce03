#pragma once
// The art materials' row of the subsystem table: their alerts and message boxes, and at quit the
// per-paper settings written into the open paper library.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startArtMaterials(AppContext& context, std::string& error);
void finalizeArtMaterials();
// The papers of the paper library open now, for their applied-texture previews, which are made
// when their palette first shows.
bool makeAppliedTexturePreviews(AppContext& context, std::string& error);

}  // namespace app
