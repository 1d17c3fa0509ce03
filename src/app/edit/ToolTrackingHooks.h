#pragma once
// Connects the layer tree's tool tracking to the tool selector, the cursor,
// the palettes, the shape tools and the text box.

namespace app {

void installToolTrackingHooks();

}  // namespace app
