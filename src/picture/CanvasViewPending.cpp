// Until the view transforms are built, a document's view has none to set.
#include "picture/Canvas.h"

void canvas::init_view_transforms() {}
