/*
 * Holds the one BundleState, built on first use, and finds a window's view in its map.
 */
#include "honeyglaze/pages/Bundle.h"

#include "honeyglaze/pages/WebView.h"

namespace honeyglaze {

BundleState& bundle_state() {
  static BundleState state;
  return state;
}

WebView* view_of(HgWindow window) {
  auto& views = bundle_state().views;
  auto found = views.find(window);
  return found == views.end() ? nullptr : found->second.get();
}

}  // namespace honeyglaze
