// One document shown in a web view: the main page or a page of one of its frames. It is its own
// drawing container: pages are laid out by litehtml and drawn with cairo; images are PNG files.
// Frames (iframe) are nested documents of the same kind; lists and checkboxes draw themselves.
#pragma once

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "honeyglaze/pages/PageState.h"

namespace honeyglaze {

class Frame;

// What a frame asks of the view around it.
struct FrameHost {
  std::function<void(const std::string& url)> frameLoaded;             // after each load
  std::function<void(const std::string& url, bool newWindow)> follow;  // a link was clicked
};

class Frame final : public litehtml::document_container {
 public:
  Frame(FrameHost& host, int depth);
  ~Frame();

  // Reads the file the URL names; a missing one shows a short notice. Reports this frame's load
  // after its own frames'.
  void Load(const std::string& url);
  void Reload() { Load(url_); }
  // Lays the page out again for this width, with the state applied.
  void Layout(int width, int height);
  void Draw(cairo_t* cr, int x, int y, int width, int height);
  // A click at a point of the frame's own coordinates.
  void Click(int x, int y);

  const std::string& url() const { return url_; }
  PageState& state() { return state_; }
  // Applies the state and lays out again at the last size (a state change).
  void Refresh() { Layout(width_, height_); }
  const std::vector<std::unique_ptr<Frame>>& frames() const { return frames_; }
  int contentHeight() const { return doc_ ? doc_->height() : 0; }

  // litehtml's container.
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 14; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                  bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                      litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                    const litehtml::position& draw_pos, bool root) override;
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t* base_url) override;
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                    const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  // A frame, list or checkbox of the page: drawn in place of an image with a key of ours.
  struct Widget {
    enum Kind { kFrame, kList, kCheck } kind = kFrame;
    std::string id;       // the element's id
    std::string href;     // data-href
    std::string src;      // frames: what they show, resolved
    int frameIndex = -1;  // frames: into frames_
    std::weak_ptr<litehtml::element> element;
    litehtml::position box;  // frames: where the last layout put them
  };
  struct Font;

  void Build();
  void ApplyState();
  std::string Resolve(const std::string& reference) const;
  cairo_surface_t* Image(const std::string& resolved);
  void ApplyClip(cairo_t* cr) const;
  void DrawWidget(cairo_t* cr, Widget& widget, const litehtml::position& box);
  void FollowLink(const std::string& href, bool newWindow);

  FrameHost& host_;
  int depth_;
  std::string url_;
  std::string source_;
  std::string baseUrl_;
  PageState state_;
  litehtml::context context_;
  std::shared_ptr<litehtml::document> doc_;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<Widget> widgets_;
  std::string pending_;  // a page to load once the click that chose it is handled
  int framesMade_ = 0;   // frames met by the build in progress
  std::map<std::string, cairo_surface_t*> images_;
  std::vector<litehtml::position> clips_;
  int width_ = 0, height_ = 0;
  int originX_ = 0, originY_ = 0;  // where the page is being drawn
};

}  // namespace honeyglaze
