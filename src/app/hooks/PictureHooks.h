#pragma once
// The picture model's rows of the subsystem table: the compositing buffers and
// the host functions the model calls back.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool initCompositing(AppContext& context, std::string& error);
bool connectPictureModel(AppContext& context, std::string& error);
void releasePictureModel();

}  // namespace app
