/*
 * Keeps one lazily made OcelinBundle for the whole program; the private constructor and destructor
 * leave its creation and deletion to the static methods.
 */
#include "app/core/Bundles.h"

OcelinBundle* OcelinBundle::s_cocoaBundle = nullptr;

OcelinBundle::OcelinBundle(const std::string& pluginsFolder) : CocoaBundle("Ocelin.bundle", pluginsFolder) {
  // The entry is looked up just once, here; without the bundle it keeps its null default.
  if (IsAvailable())
    doImageBrowser_ = reinterpret_cast<DoImageBrowserProc>(GetFunctionPointerForName("DoImageBrowser"));
}

OcelinBundle* OcelinBundle::GetInstance() {
  if (!s_cocoaBundle) s_cocoaBundle = new OcelinBundle(PluginsFolder());
  return s_cocoaBundle;
}

OcelinBundle* OcelinBundle::LoadFrom(const std::string& pluginsFolder) {
  // The old instance goes first, so pointers from earlier GetInstance or LoadFrom calls dangle
  // afterwards.
  finalize();
  s_cocoaBundle = new OcelinBundle(pluginsFolder);
  return s_cocoaBundle;
}

void OcelinBundle::finalize() {
  delete s_cocoaBundle;
  s_cocoaBundle = nullptr;
}
