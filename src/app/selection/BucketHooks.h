#pragma once
// The paint bucket at start-up: the property bar's sliders and the legacy operations that set its
// options, and its fill-source selector. (Its options dialog opens from the document windows'
// answer to a double click on the tool.)

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startPaintBucket(AppContext& context, std::string& error);

}  // namespace app
