// The browser control's panes are the web panes of the web-window bundle; the keys they hand on go
// through the main dispatcher, and the document window they hand the activation back to is the
// current one.
#include "app/hooks/plugins/BrowserObjectHooks.h"

#include "app/MainDispatcher.h"
#include "app/hooks/HooksState.h"
#include "docwindow/DocWindow.h"
#include "palettes/objects/BrowserObject.h"
#include "workspace/web/WebControl.h"
#include "workspace/web/WebWindowServices.h"

namespace app {
namespace {

AppContext*& dispatch_context = hooks_state().browser_context;

class WebPane final : public palettes::BrowserPane {
 public:
  WebPane(platform::Window* host, const Rect& rect)
      : m_control(host, HgRect{rect.top, rect.left, rect.bottom, rect.right}, true, true) {}
  bool Open(const std::string& address) {
    m_control.Initialize();
    if (!address.empty()) m_control.Navigate(address.c_str());
    return true;
  }
  platform::Window* Container() const override { return web_window(m_control.GetContainerWindow()); }
  void Show(bool show) override { m_control.Show(show); }
  void Move(const Rect& rect, const Rect& clip) override {
    m_control.Move(HgRect{rect.top, rect.left, rect.bottom, rect.right},
                   HgRect{clip.top, clip.left, clip.bottom, clip.right});
  }

 private:
  CWebControl m_control;
};

std::unique_ptr<palettes::BrowserPane> MakePane(platform::Window* host, const Rect& rect,
                                                const std::string& address) {
  auto pane = std::make_unique<WebPane>(host, rect);
  pane->Open(address);
  return pane;
}

void Dispatch(const platform::Event& event) {
  if (dispatch_context) MainDispatcher::instance().Dispatch(*dispatch_context, event, nullptr, false);
}

void ActivateDocument() {
  if (TsryDocWindow* window = TsryDocWindow::GetCurrent()) {
    window->Activate(true);
    window->OnActivate(true);
  }
}

}  // namespace

void installBrowserObjectHooks(AppContext& context) {
  dispatch_context = &context;
  BrowserObjectHooks& h = browser_object_hooks();
  h.make_pane = MakePane;
  h.dispatch = Dispatch;
  h.activate_document = ActivateDocument;
}

}  // namespace app
