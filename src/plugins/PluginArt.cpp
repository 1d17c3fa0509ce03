/*
 * Applies a closed state to the shape behind an untyped pointer, ignoring null.
 */
#include "plugins/PluginArt.h"

#include "picture/model/Shape.h"
#include "plugins/PathSuites.h"

void zadSetPathClosed(void const* art, bool closed) {
  if (art) kdwSetPathClosed(static_cast<shape*>(const_cast<void*>(art)), closed);
}
