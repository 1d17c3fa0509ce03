/*
 * Connects one page to one lent window. Changes to the page go into the frame's state, then the
 * page is laid out again and painted; clicks come in from the window and are passed on in page
 * coordinates. Links and load reports come back through the host callbacks. The services are held
 * by reference and must outlive the view.
 */
#include "honeyglaze/pages/WebView.h"

#include <cairo.h>

#include "honeyglaze/pages/Bundle.h"
#include "honeyglaze/pages/Links.h"
#include "honeyglaze/pages/ScriptForms.h"

namespace honeyglaze {

namespace {

void ClickProc(void* context, int x, int y) { static_cast<WebView*>(context)->Click(x, y); }

}  // namespace

WebView::WebView(const HgWindowServices& services, HgWindow window) : services_(services), window_(window) {
  host_.frameLoaded = [this](const std::string& url) {
    // Looked up at each load, so the callback may be set or replaced after construction.
    if (frameLoad_) frameLoad_(url.c_str());
  };
  host_.follow = [this](const std::string& url, bool newWindow) { Followed(url, newWindow); };
  // The frame gets the host by reference, so the host is declared before it and destroyed after
  // it.
  page_ = std::make_unique<Frame>(host_, 0);
  // Registered last, because a click needs the page to exist.
  if (services_.set_click_handler) services_.set_click_handler(window_, ClickProc, this);
}

WebView::~WebView() {
  // The window holds a bare pointer to this view, which must be withdrawn before the view goes.
  if (services_.set_click_handler) services_.set_click_handler(window_, nullptr, nullptr);
}

void WebView::SetFrame(int left, int top, int width, int height) {
  left_ = left, top_ = top, width_ = std::max(width, 0), height_ = std::max(height, 0);
  page_->Layout(width_, height_);
  Paint();
}

void WebView::Load(const std::string& url, bool scrolling) {
  scrolling_ = scrolling;
  page_->Layout(width_, height_);
  page_->Load(url);
  Paint();
}

void WebView::Reload() {
  page_->Reload();
  Paint();
}

void WebView::RunScript(const std::string& script) {
  const auto step = ParseScript(script);
  // A refused script changes nothing and causes no repaint.
  if (!step) return;
  PageState& state = page_->state();
  if (step->kind == ScriptStep::kAssign) state.variables[step->name] = step->value;
  else state.called.insert(step->name);
  page_->Refresh();
  Paint();
}

void WebView::AddOption(const std::string& selectId, const std::string& text) {
  // Appends without looking for duplicates; the first option for an id creates its list.
  page_->state().options[selectId].push_back(text);
  page_->Refresh();
  Paint();
}

void WebView::SetChecked(const std::string& elementId, bool checked) {
  page_->state().checked[elementId] = checked;
  page_->Refresh();
  Paint();
}

void WebView::Click(int x, int y) {
  // Right and bottom edges are outside: with left 10 and width 100, x from 10 to 109 is taken and
  // becomes 0 to 99.
  if (x < left_ || y < top_ || x >= left_ + width_ || y >= top_ + height_) return;
  page_->Click(x - left_, y - top_);
  Paint();
}

void WebView::Followed(const std::string& url, bool newWindow) {
  switch (RouteLink(url, newWindow)) {
    case LinkRoute::kProgram:
      if (HgURLCallback callback = bundle_state().urlCallback) callback(url.c_str());
      break;
    case LinkRoute::kBrowser:
      OpenInBrowser(url);
      break;
    case LinkRoute::kLoad:
    case LinkRoute::kDrop:
      break;
  }
}

void WebView::Paint() {
  if (!services_.lock_pixels) return;
  HgPixels pixels{};
  if (!services_.lock_pixels(window_, &pixels) || !pixels.data) return;
  // The surface draws straight into the locked pixels without a copy, so it has to be flushed and
  // destroyed before they are unlocked.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data, CAIRO_FORMAT_ARGB32,
                                                                 pixels.width, pixels.height, pixels.stride);
  cairo_t* cr = cairo_create(surface);
  // Outside the view the window stays see-through.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // Clears the whole window, which also removes what was painted at an earlier position of the
  // view.
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  if (width_ > 0 && height_ > 0) page_->Draw(cr, left_, top_, width_, height_);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  if (services_.unlock_pixels) services_.unlock_pixels(window_);
}

}  // namespace honeyglaze
