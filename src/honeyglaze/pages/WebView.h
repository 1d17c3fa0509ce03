// One web view: a page laid over a rectangle of a window the program lends, drawn into that
// window's pixels whenever it changes, taking the window's clicks.
#pragma once

#include <memory>
#include <string>

#include "honeyglaze/pages/Frame.h"
#include "honeyglaze/api/HoneyglazeApi.h"

namespace honeyglaze {

class WebView {
 public:
  WebView(const HgWindowServices& services, HgWindow window);
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  HgWindow window() const { return window_; }
  // The view's frame in the window's content: left, top, width, height.
  void SetFrame(int left, int top, int width, int height);
  void Load(const std::string& url, bool scrolling);
  void Reload();
  void RunScript(const std::string& script);
  void AddOption(const std::string& selectId, const std::string& text);
  void SetChecked(const std::string& elementId, bool checked);
  void SetFrameLoadCallback(HgURLCallback callback) { frameLoad_ = callback; }
  // A click at a point of the window's content.
  void Click(int x, int y);
  void Paint();

  Frame& page() { return *page_; }

 private:
  void Followed(const std::string& url, bool newWindow);

  const HgWindowServices& services_;
  HgWindow window_;
  FrameHost host_;
  std::unique_ptr<Frame> page_;
  HgURLCallback frameLoad_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool scrolling_ = false;
};

}  // namespace honeyglaze
