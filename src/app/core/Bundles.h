// The two optional bundles the program can use: the web-window bundle "Honeyglaze.bundle" (web
// pages in windows of their own, for the welcome screen and web panes) and the image browser
// "Ocelin.bundle". Neither ships yet: both stay unavailable and every entry null; callers test
// for null before calling.
#pragma once

#include "workspace/CocoaBundle.h"

// A web window as the bundle hands it out.
using WebWindowRef = void*;

class Honeyglaze : public CocoaBundle {
 public:
  using URLCallback = void (*)(const char* url);
  using ServerReachedCallback = void (*)(bool reached, void* context);
  using FrameLoadCallback = void (*)(const char* url);

  using OpenWebWindowProc = WebWindowRef (*)(const char* url, int left, int top, int width, int height);
  using NavigateWebWindowProc = void (*)(WebWindowRef window, const char* url);
  using RefreshWebWindowProc = void (*)(WebWindowRef window);
  using SetupTessaryURLCallbackProc = void (*)(URLCallback callback);
  using DestroyWebWindowProc = void (*)(WebWindowRef window);
  using UnsolicitedConnectionAllowedProc = void (*)(ServerReachedCallback callback, void* context);
  using RunJavaScriptProc = void (*)(WebWindowRef window, const char* script);
  using SetWebWindowBoundsProc = void (*)(WebWindowRef window, int left, int top, int width, int height);
  using SetFrameLoadCallbackProc = void (*)(WebWindowRef window, FrameLoadCallback callback);
  using AddOptionToSelectProc = void (*)(WebWindowRef window, const char* selectId, const char* option);
  using SetCheckboxValueProc = void (*)(WebWindowRef window, const char* checkboxId, bool value);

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
  UnsolicitedConnectionAllowedProc UnsolicitedConnectionAllowed() const {
    return unsolicitedConnectionAllowed_;
  }

  // Each passes its arguments to the bundle's entry of the same name; nothing without it.
  void SetFrameLoadCallback(WebWindowRef window, FrameLoadCallback callback);
  void AddOptionToSelect(WebWindowRef window, const char* selectId, const char* option);
  void SetCheckboxValue(WebWindowRef window, const char* checkboxId, bool value);
  // Remembers the callback, then hands it to the bundle; without the entry nothing is remembered.
  void SetupTessaryURLCallback(URLCallback callback);
  URLCallback TessaryURLCallback() const { return urlCallback_; }
  // Only records the callback (the welcome dialog hands it to UnsolicitedConnectionAllowed).
  ServerReachedCallback ServerWasReachedCallback(ServerReachedCallback callback);
  ServerReachedCallback RecordedServerCallback() const { return serverCallback_; }

 private:
  explicit Honeyglaze(const std::string& pluginsFolder);
  ~Honeyglaze() override = default;
  template <typename Proc>
  void Bind(Proc& entry, const char* name) {
    entry = reinterpret_cast<Proc>(GetFunctionPointerForName(name));
  }

  static Honeyglaze* s_cocoaBundle;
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
};

class OcelinBundle : public CocoaBundle {
 public:
  // The page names of a book in page order, and the book's path.
  using DoImageBrowserProc = void (*)(const char* const* pageNames, long count, const char* bookPath);

  static OcelinBundle* GetInstance();
  static void finalize();
  static OcelinBundle* LoadFrom(const std::string& pluginsFolder);

  DoImageBrowserProc DoImageBrowser() const { return doImageBrowser_; }

 private:
  explicit OcelinBundle(const std::string& pluginsFolder);
  ~OcelinBundle() override = default;

  static OcelinBundle* s_cocoaBundle;
  DoImageBrowserProc doImageBrowser_ = nullptr;
};
