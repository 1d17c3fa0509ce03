#include "picture/hooks/LayerControlHooks.h"

LayerControlHooks& layer_control_hooks() {
  static LayerControlHooks hooks;
  return hooks;
}

FrisketHooks& frisket_hooks() {
  static FrisketHooks hooks;
  return hooks;
}
