// The entries the program binds by name.
#include <cstring>

#include "honeyglaze/pages/Bundle.h"
#include "honeyglaze/api/HoneyglazeApi.h"
#include "honeyglaze/pages/WebView.h"

using honeyglaze::bundle_state;
using honeyglaze::view_of;

extern "C" {

// A const at namespace scope is private to its file by default; the header's extern declaration
// gives this one the external linkage that binding by name needs.
const char TessaryScheme[] = "tessary";

bool __Initialize(void) {
  // Pages are laid out and drawn here; nothing else has to be there.
  return true;
}

// The table is copied, so the caller's own need not outlive the call. Null empties the stored copy
// and makes OpenWebWindow answer kHgNoBundle.
void SetWindowServices(const HgWindowServices* services) {
  auto& state = bundle_state();
  state.hasServices = services != nullptr;
  state.services = services ? *services : HgWindowServices{};
}

int32_t OpenWebWindow(HgWindow* window, HgView* view, const char* url, HgRect bounds, bool scrolling,
                      bool border) {
  // Cleared before anything can fail, so an early return leaves the caller with null and not with
  // a stale view.
  if (view) *view = nullptr;
  auto& state = bundle_state();
  if (!window || !state.hasServices || !state.services.create_window) return kHgNoBundle;
  *window = state.services.create_window(bounds, border);
  if (!*window) return kHgNoBundle;
  // The size passed on is relative: bounds with left 100 and right 500 give a view 400 wide,
  // placed at 0, 0.
  auto made = std::make_unique<honeyglaze::WebView>(state.services, *window);
  // The view fills the window's content until told otherwise.
  made->SetFrame(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
  if (url) made->Load(url, scrolling);
  if (view) *view = made.get();
  // The map owns the view. The pointer handed out here and by GetWebView is borrowed and ends with
  // DestroyWebWindow.
  state.views[*window] = std::move(made);
  return 0;
}

HgView GetWebView(HgWindow window) { return window ? view_of(window) : nullptr; }

void DestroyWebWindow(HgWindow window) {
  auto& state = bundle_state();
  // The view is destroyed first, while the window it was made for still exists.
  state.views.erase(window);
  if (window && state.services.dispose_window) state.services.dispose_window(window);
}

void SetWebWindowBounds(HgWindow window, const HgRect* r) {
  if (auto* view = view_of(window); view && r)
    view->SetFrame(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void NavigateWebWindow(HgWindow window, const char* url, bool scrolling) {
  if (auto* view = view_of(window); view && url) view->Load(url, scrolling);
}

void RefreshWebWindow(HgWindow window) {
  if (auto* view = view_of(window)) view->Reload();
}

void AddOptionToSelect(HgWindow window, const char* selectId, const char* text) {
  if (auto* view = view_of(window); view && selectId && text) view->AddOption(selectId, text);
}

void SetCheckboxValue(HgWindow window, const char* elementId, bool checked) {
  if (auto* view = view_of(window); view && elementId) view->SetChecked(elementId, checked);
}

void SetFrameLoadCallback(HgWindow window, HgURLCallback callback) {
  if (auto* view = view_of(window)) view->SetFrameLoadCallback(callback);
}

// False is the whole answer: the callback is not called, and asynchronous is set to false so that
// the caller does not wait for one.
bool UnsolicitedConnectionAllowed(const char*, HgReachabilityCallback, bool* asynchronous, void*) {
  // The program does not reach out to servers it was not asked to: the answer is always no, at once.
  if (asynchronous) *asynchronous = false;
  return false;
}

void RunJavaScript(const char* script, HgWindow window) {
  if (auto* view = view_of(window); view && script) view->RunScript(script);
}

void SetupTessaryURLCallback(HgURLCallback callback) { bundle_state().urlCallback = callback; }

}  // extern "C"
