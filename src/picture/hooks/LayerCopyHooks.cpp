#include "picture/hooks/LayerCopyHooks.h"

LayerCopyHooks& layer_copy_hooks() {
  static LayerCopyHooks hooks;
  return hooks;
}
