#include "app/core/Bundles.h"

Honeyglaze* Honeyglaze::s_cocoaBundle = nullptr;
OcelinBundle* OcelinBundle::s_cocoaBundle = nullptr;

Honeyglaze::Honeyglaze(const std::string& pluginsFolder) : CocoaBundle("Honeyglaze.bundle", pluginsFolder) {
  if (!IsAvailable()) return;
  Bind(openWebWindow_, "OpenWebWindow");
  Bind(navigateWebWindow_, "NavigateWebWindow");
  Bind(refreshWebWindow_, "RefreshWebWindow");
  Bind(setupTessaryURLCallback_, "SetupTessaryURLCallback");
  Bind(destroyWebWindow_, "DestroyWebWindow");
  Bind(unsolicitedConnectionAllowed_, "UnsolicitedConnectionAllowed");
  Bind(runJavaScript_, "RunJavaScript");
  Bind(setWebWindowBounds_, "SetWebWindowBounds");
  Bind(setFrameLoadCallback_, "SetFrameLoadCallback");
  Bind(addOptionToSelect_, "AddOptionToSelect");
  Bind(setCheckboxValue_, "SetCheckboxValue");
}

Honeyglaze* Honeyglaze::GetInstance() {
  if (!s_cocoaBundle) s_cocoaBundle = new Honeyglaze(PluginsFolder());
  return s_cocoaBundle;
}

Honeyglaze* Honeyglaze::LoadFrom(const std::string& pluginsFolder) {
  finalize();
  s_cocoaBundle = new Honeyglaze(pluginsFolder);
  return s_cocoaBundle;
}

void Honeyglaze::finalize() {
  delete s_cocoaBundle;
  s_cocoaBundle = nullptr;
}

void Honeyglaze::SetFrameLoadCallback(WebWindowRef window, FrameLoadCallback callback) {
  if (setFrameLoadCallback_) setFrameLoadCallback_(window, callback);
}

void Honeyglaze::AddOptionToSelect(WebWindowRef window, const char* selectId, const char* option) {
  if (addOptionToSelect_) addOptionToSelect_(window, selectId, option);
}

void Honeyglaze::SetCheckboxValue(WebWindowRef window, const char* checkboxId, bool value) {
  if (setCheckboxValue_) setCheckboxValue_(window, checkboxId, value);
}

void Honeyglaze::SetupTessaryURLCallback(URLCallback callback) {
  if (!setupTessaryURLCallback_) return;
  urlCallback_ = callback;
  setupTessaryURLCallback_(callback);
}

Honeyglaze::ServerReachedCallback Honeyglaze::ServerWasReachedCallback(ServerReachedCallback callback) {
  serverCallback_ = callback;
  return callback;
}

OcelinBundle::OcelinBundle(const std::string& pluginsFolder) : CocoaBundle("Ocelin.bundle", pluginsFolder) {
  if (IsAvailable())
    doImageBrowser_ = reinterpret_cast<DoImageBrowserProc>(GetFunctionPointerForName("DoImageBrowser"));
}

OcelinBundle* OcelinBundle::GetInstance() {
  if (!s_cocoaBundle) s_cocoaBundle = new OcelinBundle(PluginsFolder());
  return s_cocoaBundle;
}

OcelinBundle* OcelinBundle::LoadFrom(const std::string& pluginsFolder) {
  finalize();
  s_cocoaBundle = new OcelinBundle(pluginsFolder);
  return s_cocoaBundle;
}

void OcelinBundle::finalize() {
  delete s_cocoaBundle;
  s_cocoaBundle = nullptr;
}
