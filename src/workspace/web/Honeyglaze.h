// The web-window bundle "Honeyglaze.bundle" as the program binds it: web pages in windows the
// program lends it (WebWindowServices.h), for the welcome window's panes. Every entry may be
// missing: the forwarding calls then do nothing, and callers test the raw entries for null.
#pragma once

#include <string>

#include "honeyglaze/api/HoneyglazeApi.h"
#include "workspace/CocoaBundle.h"

class Honeyglaze : public CocoaBundle {
 public:
  using URLCallback = HgURLCallback;
  using ServerReachedCallback = HgReachabilityCallback;
  using FrameLoadCallback = HgURLCallback;

  using OpenWebWindowProc = int32_t (*)(HgWindow* window, HgView* view, const char* url, HgRect bounds,
                                        bool scrolling, bool border);
  using NavigateWebWindowProc = void (*)(HgWindow window, const char* url, bool scrolling);
  using RefreshWebWindowProc = void (*)(HgWindow window);
  using SetupTessaryURLCallbackProc = void (*)(URLCallback callback);
  using DestroyWebWindowProc = void (*)(HgWindow window);
  using UnsolicitedConnectionAllowedProc = bool (*)(const char* host, ServerReachedCallback callback,
                                                    bool* asynchronous, void* info);
  using RunJavaScriptProc = void (*)(const char* script, HgWindow window);
  using SetWebWindowBoundsProc = void (*)(HgWindow window, const HgRect* bounds);
  using SetFrameLoadCallbackProc = void (*)(HgWindow window, FrameLoadCallback callback);
  using AddOptionToSelectProc = void (*)(HgWindow window, const char* selectId, const char* option);
  using SetCheckboxValueProc = void (*)(HgWindow window, const char* checkboxId, bool value);
  using SetWindowServicesProc = void (*)(const HgWindowServices* services);

  static Honeyglaze* GetInstance();
  // Deletes the instance; a second call, or one without an instance, does nothing.
  static void finalize();
  // The instance made from another plug-ins folder, in place of any there was.
  static Honeyglaze* LoadFrom(const std::string& pluginsFolder);

  OpenWebWindowProc OpenWebWindow() const { return openWebWindow_; }
  NavigateWebWindowProc NavigateWebWindow() const { return navigateWebWindow_; }
  RefreshWebWindowProc RefreshWebWindow() const { return refreshWebWindow_; }
  DestroyWebWindowProc DestroyWebWindow() const { return destroyWebWindow_; }
  RunJavaScriptProc RunJavaScript() const { return runJavaScript_; }
  SetWebWindowBoundsProc SetWebWindowBounds() const { return setWebWindowBounds_; }
  UnsolicitedConnectionAllowedProc UnsolicitedConnectionAllowed() const {
    return unsolicitedConnectionAllowed_;
  }

  // Each passes its arguments to the bundle's entry of the same name; nothing without it.
  void SetFrameLoadCallback(HgWindow window, FrameLoadCallback callback);
  void AddOptionToSelect(HgWindow window, const char* selectId, const char* option);
  void SetCheckboxValue(HgWindow window, const char* checkboxId, bool value);
  // Remembers the callback, then hands it to the bundle; without the entry nothing is remembered.
  void SetupTessaryURLCallback(URLCallback callback);
  URLCallback TessaryURLCallback() const { return urlCallback_; }
  // Only records the callback (the welcome window hands it to UnsolicitedConnectionAllowed).
  ServerReachedCallback ServerWasReachedCallback(ServerReachedCallback callback);
  ServerReachedCallback RecordedServerCallback() const { return serverCallback_; }

 private:
  explicit Honeyglaze(const std::string& pluginsFolder);
  ~Honeyglaze() override;
  template <typename Proc>
  void Bind(Proc& entry, const char* name) {
    entry = reinterpret_cast<Proc>(GetFunctionPointerForName(name));
  }
  static Honeyglaze*& instance();

  URLCallback urlCallback_ = nullptr;
  ServerReachedCallback serverCallback_ = nullptr;
  OpenWebWindowProc openWebWindow_ = nullptr;
  NavigateWebWindowProc navigateWebWindow_ = nullptr;
  RefreshWebWindowProc refreshWebWindow_ = nullptr;
  SetupTessaryURLCallbackProc setupTessaryURLCallback_ = nullptr;
  DestroyWebWindowProc destroyWebWindow_ = nullptr;
  UnsolicitedConnectionAllowedProc unsolicitedConnectionAllowed_ = nullptr;
  RunJavaScriptProc runJavaScript_ = nullptr;
  SetWebWindowBoundsProc setWebWindowBounds_ = nullptr;
  AddOptionToSelectProc addOptionToSelect_ = nullptr;
  SetFrameLoadCallbackProc setFrameLoadCallback_ = nullptr;
  SetCheckboxValueProc setCheckboxValue_ = nullptr;
  SetWindowServicesProc setWindowServices_ = nullptr;
};
