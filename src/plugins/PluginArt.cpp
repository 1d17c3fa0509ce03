#include "plugins/PluginArt.h"

#include <map>

namespace {
std::map<void const*, bool>& notices() {
  static std::map<void const*, bool> closed_by_art;
  return closed_by_art;
}
}  // namespace

void zadSetPathClosed(void const* art, bool closed) {
  if (art) notices()[art] = closed;
}

bool plugin_art_path_closed(void const* art, bool* closed) {
  auto const it = notices().find(art);
  if (it == notices().end()) return false;
  if (closed) *closed = it->second;
  return true;
}

void forget_plugin_art() { notices().clear(); }
