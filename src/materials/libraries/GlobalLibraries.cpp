/*
 * Gives a library file's resource reference, sharing one that is open already, and checks
 * portfolio ports against the list that the global_ports hook returns.
 */
#include "materials/libraries/GlobalLibraries.h"

#include <filesystem>

#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/portfolios/PortfolioFiles.h"

std::int16_t open_library_rsrc_file(const std::string& path, bool& wasOpen) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::int16_t open = store.OpenReference(path);
  wasOpen = open != -1;
  if (wasOpen) return open;
  const std::int16_t previous = store.CurrentFile();
  std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  // Read-only is the second try, so a file that refuses writing can still open, and the alert
  // waits until both have failed.
  if (file == -1) file = store.OpenFile(path, platform::kResPermRead);
  // Put back even when both opens failed; -1 means no file was current before.
  if (previous != -1) store.UseFile(previous);
  if (file == -1)
    material_stop_alert(kAlertLibraryNotOpened, std::filesystem::path(path).filename().string());
  return file;
}

portfolio_port* global_port_for(const std::string& path) {
  auto ports = material_hooks().global_ports;
  if (!ports) return nullptr;
  for (portfolio_port* port : ports())
    if (port && same_library_path(port->path, path)) return port;
  return nullptr;
}

bool is_global_port(const portfolio_port* port) {
  auto ports = material_hooks().global_ports;
  if (!port || !ports) return false;
  for (portfolio_port* p : ports())
    if (p == port) return true;
  return false;
}
