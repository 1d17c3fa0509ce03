#pragma once
// The art materials' row of the subsystem table: their alerts and message boxes, and at quit the
// per-paper settings written into the open paper library.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startArtMaterials(AppContext& context, std::string& error);
void finalizeArtMaterials();
// The papers' applied-texture previews, from the paper library open now.
bool makeAppliedTexturePreviews(AppContext& context, std::string& error);

}  // namespace app
