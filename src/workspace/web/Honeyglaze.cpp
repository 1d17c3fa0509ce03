/*
 * Loads the web-window bundle, looks its entry points up by name and keeps one shared instance of
 * the binding. Construction also lends the bundle the program's window services, and destruction
 * takes them back. The instance is made on first request, or replaced when another plug-ins folder
 * is loaded.
 */
#include "workspace/web/Honeyglaze.h"

#include "workspace/web/WebWindowServices.h"

Honeyglaze::Honeyglaze(const std::string& pluginsFolder) : CocoaBundle("Honeyglaze.bundle", pluginsFolder) {
  // Without the bundle the entry pointers keep their null initializers, which the forwarding calls
  // test for.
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
  // The bundle has no screen: its windows are the program's.
  Bind(setWindowServices_, "SetWindowServices");
  if (setWindowServices_) setWindowServices_(&web_window_services());
}

Honeyglaze::~Honeyglaze() {
  // Withdraws the services in the destructor body, which runs before the CocoaBundle part is
  // destroyed.
  if (setWindowServices_) setWindowServices_(nullptr);
}

// Returns a reference so that creating, replacing and deleting can assign the pointer itself.
Honeyglaze*& Honeyglaze::instance() {
  static Honeyglaze* bundle = nullptr;
  return bundle;
}

Honeyglaze* Honeyglaze::GetInstance() {
  if (!instance()) instance() = new Honeyglaze(PluginsFolder());
  return instance();
}

Honeyglaze* Honeyglaze::LoadFrom(const std::string& pluginsFolder) {
  // The old instance must go first: its destructor passes null to SetWindowServices, which
  // afterwards could undo what the new one has just set. Pointers from GetInstance dangle after
  // this.
  finalize();
  instance() = new Honeyglaze(pluginsFolder);
  return instance();
}

void Honeyglaze::finalize() {
  delete instance();
  instance() = nullptr;
}

void Honeyglaze::SetFrameLoadCallback(HgWindow window, FrameLoadCallback callback) {
  if (setFrameLoadCallback_) setFrameLoadCallback_(window, callback);
}

void Honeyglaze::AddOptionToSelect(HgWindow window, const char* selectId, const char* option) {
  if (addOptionToSelect_) addOptionToSelect_(window, selectId, option);
}

void Honeyglaze::SetCheckboxValue(HgWindow window, const char* checkboxId, bool value) {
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
