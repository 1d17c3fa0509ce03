// The two optional bundles the program can use: the web-window bundle "Honeyglaze.bundle"
// (workspace/web/Honeyglaze.h, beside the bundle loader) and the image browser "Ocelin.bundle",
// which does not ship: it stays unavailable and its entry null; callers test for null first.
#pragma once

#include "workspace/CocoaBundle.h"
#include "workspace/web/Honeyglaze.h"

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
