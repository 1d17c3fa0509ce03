// The bundle's program-wide state: the window services the program handed over, the URL
// callback, and the web views of the windows it opened.
#pragma once

#include <map>
#include <memory>

#include "honeyglaze/api/HoneyglazeApi.h"

namespace honeyglaze {

class WebView;

struct BundleState {
  HgWindowServices services{};
  bool hasServices = false;
  HgURLCallback urlCallback = nullptr;
  std::map<HgWindow, std::unique_ptr<WebView>> views;
};

BundleState& bundle_state();
// The view of a window the bundle opened, or null.
WebView* view_of(HgWindow window);

}  // namespace honeyglaze
