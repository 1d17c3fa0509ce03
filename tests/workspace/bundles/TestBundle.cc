// Plug-in bundles for the bundle loaders' tests, one source built four ways: a usable web-window
// bundle that exports only some of its entries, one whose __Initialize refuses, one without
// __Initialize, and a usable image browser.
#include <cstdint>

extern "C" {

#if !defined(BUNDLE_NoInitialize)
__attribute__((visibility("default"))) bool __Initialize() {
#if defined(BUNDLE_Refusing)
  return false;
#else
  return true;
#endif
}
#endif

#if defined(BUNDLE_Ocelin)
static long gPages = -1;
__attribute__((visibility("default"))) void DoImageBrowser(const char* const*, long count, const char*) {
  gPages = count;
}
__attribute__((visibility("default"))) long TestBundlePagesShown() { return gPages; }
#else
static void (*gUrlCallback)(const char*) = nullptr;
struct Rect16 {
  std::int16_t top, left, bottom, right;
};
__attribute__((visibility("default"))) std::int32_t OpenWebWindow(void** window, void** view, const char*,
                                                                  Rect16, bool, bool) {
  *window = reinterpret_cast<void*>(std::uintptr_t(0x1234));
  if (view) *view = reinterpret_cast<void*>(std::uintptr_t(0x5678));
  return 0;
}
__attribute__((visibility("default"))) void SetupTessaryURLCallback(void (*callback)(const char*)) {
  gUrlCallback = callback;
}
__attribute__((visibility("default"))) void (*TestBundleURLCallback())(const char*) { return gUrlCallback; }
static int gOptions = 0;
__attribute__((visibility("default"))) void AddOptionToSelect(void*, const char*, const char*) { ++gOptions; }
__attribute__((visibility("default"))) int TestBundleOptionsAdded() { return gOptions; }
#endif
}
