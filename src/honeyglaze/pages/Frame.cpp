/*
 * Turns an HTML file into content that can be laid out, drawn and clicked, acting as litehtml's
 * container. Load reads the source, and Layout builds the document, applies the page's state and
 * renders it, while litehtml calls back for elements, fonts and images. Frames, lists and
 * checkboxes pass as images named by their index in widgets_, so they are sized in get_image_size
 * and painted from draw_background. A rebuild refills widgets_, but state_ and frames_ last until
 * the next Load. A click tries the widgets first, then the document's links.
 */
#include "honeyglaze/pages/Frame.h"

#include <litehtml/el_image.h>
#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "honeyglaze/pages/Fonts.h"
#include "honeyglaze/pages/Links.h"
#include "honeyglaze/pages/MasterStyle.h"

namespace honeyglaze {

namespace {

constexpr int kMaxDepth = 4;  // frames within frames: deeper ones stay empty
// Sizing, drawing and clicking a list all count in this row height below a 2-pixel inset. They
// must agree, or a click would pick a different row from the one drawn under it.
constexpr int kListRow = 18;
constexpr const char* kWidgetKey = "honeyglaze:widget:";
constexpr const char* kMissingPage =
    "<html><body style=\"font-family: sans-serif; color: #404040\"><p>This page could not be found.</p>"
    "</body></html>";

// A frame, list or checkbox stands in the layout like an image whose source is a key of ours.
class WidgetElement : public litehtml::el_image {
 public:
  WidgetElement(const std::shared_ptr<litehtml::document>& doc, std::string key)
      : litehtml::el_image(doc), key_(std::move(key)) {}
  void parse_attributes() override {
    // Must come before the base call, which reads src. An iframe's own src is overwritten here,
    // which is why create_element takes the page address from the attributes it is given.
    set_attr("src", key_.c_str());
    litehtml::el_image::parse_attributes();
  }

 private:
  std::string key_;
};

// Gives the index in widgets_ that a key carries, or -1 for an ordinary image address.
// "honeyglaze:widget:2" gives 2. Callers still check the upper bound.
int WidgetIndex(const std::string& image) {
  const std::string prefix = kWidgetKey;
  if (image.compare(0, prefix.size(), prefix) != 0) return -1;
  return std::atoi(image.c_str() + prefix.size());
}

// Leaves text untouched when the file cannot be opened. Binary mode keeps the bytes as they are on
// disk.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

void SetColor(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// A missing attribute and an empty one look the same to the caller. Where the difference matters,
// as with "checked", the map is asked directly.
std::string Attr(const litehtml::string_map& attributes, const char* name) {
  auto found = attributes.find(name);
  return found == attributes.end() ? std::string() : found->second;
}

// Takes the first name of a CSS font list without quotes or outer spaces: "'Times New Roman',
// serif" gives Times New Roman. A null, empty or blank first entry gives sans-serif.
std::string FirstFamily(const char* faces) {
  std::string list = faces ? faces : "";
  std::string first = list.substr(0, list.find(','));
  first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
  first.erase(std::remove(first.begin(), first.end(), '\''), first.end());
  const auto begin = first.find_first_not_of(' ');
  const auto end = first.find_last_not_of(' ');
  return begin == std::string::npos ? "sans-serif" : first.substr(begin, end - begin + 1);
}

// Element nodes only, depth first, children before the next sibling.
void Walk(const litehtml::element::ptr& el, const std::function<void(const litehtml::element::ptr&)>& visit) {
  if (!el) return;
  visit(el);
  // Children are reached by index, so a visit that removed one would make the walk skip its next
  // sibling. Visitors should only collect, as ApplyState does.
  for (std::size_t i = 0; i < el->get_children_count(); ++i) Walk(el->get_child(static_cast<int>(i)), visit);
}

}  // namespace

// What litehtml holds as an opaque font handle. create_font allocates it and delete_font frees it;
// a handle of 0 means no face was found, and the text methods accept that.
struct Frame::Font {
  cairo_scaled_font_t* scaled = nullptr;
  unsigned int decoration = 0;
  int ascent = 0;
};

Frame::Frame(FrameHost& host, int depth) : host_(host), depth_(depth) {
  // The default styles must be in the context before the first document is built from it.
  context_.load_master_stylesheet(kMasterStyle);
}

Frame::~Frame() {
  // The document gives its fonts back through delete_font as it is destroyed, so it goes first,
  // while this frame is still whole.
  doc_.reset();
  for (auto& [path, image] : images_)
    if (image) cairo_surface_destroy(image);
}

// Replaces the page and forgets all that belonged to the old one: base address, state and child
// frames. An unreadable file shows the missing-page text, and an address that is not a file leaves
// the frame blank. Only a file that was really read is reported through frameLoaded. The layout
// reuses the last known size.
void Frame::Load(const std::string& url) {
  url_ = url;
  baseUrl_.clear();
  state_.clear();
  frames_.clear();
  const std::string path = FilePathOf(url);
  bool loaded = false;
  if (SchemeOf(url) == "file") {
    loaded = ReadFile(path, source_);
    if (!loaded) source_ = kMissingPage;
  } else {
    source_.clear();  // nothing comes from the network here
  }
  Layout(width_, height_);
  if (loaded && host_.frameLoaded) host_.frameLoaded(url_);
}

// Rebuilds the document from source_ each time, so elements held from before a call are stale
// after it. Negative sizes become 0, and rendering uses a width of at least 1.
void Frame::Layout(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  Build();
  if (!doc_) return;
  doc_->render(std::max(width_, 1));
  // Child frames can be laid out only after render, since their boxes come from it. A widget whose
  // element has been freed no longer locks and is passed over.
  for (Widget& widget : widgets_) {
    if (widget.kind != Widget::kFrame) continue;
    if (auto el = widget.element.lock()) {
      widget.box = el->get_placement();
      if (widget.frameIndex >= 0 && widget.frameIndex < int(frames_.size()))
        frames_[widget.frameIndex]->Layout(widget.box.width, widget.box.height);
    }
  }
}

void Frame::Build() {
  // create_element refills widgets_ and counts framesMade_ up again during the parse, so both
  // start from nothing. frames_ is kept on purpose: the nth iframe finds its earlier child again,
  // with its page and state.
  widgets_.clear();
  framesMade_ = 0;
  doc_.reset();
  if (source_.empty()) return;
  doc_ = litehtml::document::createFromUTF8(source_.c_str(), this, &context_);
  if (doc_) ApplyState();
}

// Makes the fresh document match state_, before it is rendered. Elements with data-show are
// removed until the function they name has been called, and elements with data-text take the value
// of their variable once it has one. Until then the page's own text stays. Changes wait until the
// walk is over, because they alter the child lists being walked.
void Frame::ApplyState() {
  std::vector<litehtml::element::ptr> hidden;
  std::vector<std::pair<litehtml::element::ptr, std::string>> texts;
  Walk(doc_->root(), [&](const litehtml::element::ptr& el) {
    if (const char* show = el->get_attr("data-show"); show && !state_.called.count(show))
      hidden.push_back(el);
    if (const char* name = el->get_attr("data-text")) {
      auto value = state_.variables.find(name);
      if (value != state_.variables.end()) texts.emplace_back(el, value->second);
    }
  });
  for (auto& [el, text] : texts) {
    while (el->get_children_count() > 0) el->removeChild(el->get_child(0));
    std::size_t at = 0;
    // The text is cut into runs of blanks and non-blanks, since litehtml wraps lines between such
    // nodes. "Hello  big world" becomes five nodes: three words and two spaces, the double blank
    // shrinking to a single one.
    while (at < text.size()) {
      const bool blank = std::isspace(static_cast<unsigned char>(text[at]));
      std::size_t end = at;
      while (end < text.size() && bool(std::isspace(static_cast<unsigned char>(text[end]))) == blank) ++end;
      const std::string piece = text.substr(at, end - at);
      litehtml::element::ptr node;
      if (blank) node = std::make_shared<litehtml::el_space>(" ", doc_);
      else node = std::make_shared<litehtml::el_text>(piece.c_str(), doc_);
      el->appendChild(node);
      // The parse has already styled the page, so a node added now needs its own call. It comes
      // after appendChild because inherited styles are looked up through the parent.
      node->parse_styles();
      at = end;
    }
  }
  // The root has no parent and therefore stays, even if it is marked.
  for (auto& el : hidden)
    if (auto parent = el->parent()) parent->removeChild(el);
}

std::string Frame::Resolve(const std::string& reference) const {
  return ResolveUrl(baseUrl_.empty() ? url_ : baseUrl_, reference);
}

// Paints the frame with its top left corner at x, y of the surface. White goes down first, so a
// frame without a document still covers what was there. Child frames are drawn within the same
// pass, when litehtml paints their widgets.
void Frame::Draw(cairo_t* cr, int x, int y, int width, int height) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  originX_ = x;
  originY_ = y;
  if (doc_) {
    litehtml::position clip(x, y, width, height);
    doc_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), x, y, &clip);
  }
  cairo_restore(cr);
}

// Takes a point relative to this frame's own top left corner. The first widget under it, searched
// from the last made to the first, uses up the click; only when there is none does the document
// get it.
void Frame::Click(int x, int y) {
  for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
    Widget& widget = *it;
    auto el = widget.element.lock();
    if (!el) continue;
    const litehtml::position box = el->get_placement();
    if (!box.is_point_inside(x, y)) continue;
    switch (widget.kind) {
      case Widget::kFrame:
        if (widget.frameIndex >= 0 && widget.frameIndex < int(frames_.size()))
          frames_[widget.frameIndex]->Click(x - box.x, y - box.y);
        return;
      case Widget::kList: {
        // The first option is the list's caption and leads nowhere; the others send their place.
        const auto& options = state_.options[widget.id];
        // With 18-pixel rows, a click 40 pixels below the box's top gives (40 - 2) / 18 = 2, and
        // "2" is added to the href. Row 0 is the caption, and the space below the last option
        // fails the size check.
        const int row = (y - box.y - 2) / kListRow;
        if (row >= 1 && row < int(options.size()) && !widget.href.empty())
          FollowLink(widget.href + std::to_string(row), false);
        return;
      }
      case Widget::kCheck: {
        const bool now = !state_.checked[widget.id];
        state_.checked[widget.id] = now;
        // A rebuild empties widgets_ and would leave the widget reference dangling, so the href is
        // copied out before Refresh.
        const std::string href = widget.href;
        Refresh();
        if (!href.empty()) FollowLink(href + (now ? "true" : "false"), false);
        return;
      }
    }
  }
  if (!doc_) return;
  litehtml::position::vector boxes;
  pending_.clear();
  // litehtml counts a click when press and release meet the same element, so both are sent for the
  // one point. A link then arrives in on_anchor_click before on_lbutton_up returns. The redraw
  // boxes are not used.
  doc_->on_lbutton_down(x, y, x, y, boxes);
  doc_->on_lbutton_up(x, y, x, y, boxes);
  if (!pending_.empty()) {
    // Loaded only now: the click's own handling still walked the old page.
    const std::string target = pending_;
    pending_.clear();
    Load(target);
  }
}

// Resolves the address and sends it where RouteLink decides. A page for this frame is only noted
// in pending_, because loading at once would destroy the document that may still be handling the
// click.
void Frame::FollowLink(const std::string& href, bool newWindow) {
  const std::string url = Resolve(href);
  switch (RouteLink(url, newWindow)) {
    case LinkRoute::kLoad:
      pending_ = url;
      break;
    case LinkRoute::kProgram:
    case LinkRoute::kBrowser:
      if (host_.follow) host_.follow(url, newWindow);
      break;
    case LinkRoute::kDrop:
      break;
  }
}

void Frame::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) {
  if (!url) return;
  const char* target = el ? el->get_attr("target") : nullptr;
  const bool newWindow = target && std::string(target) == "_blank";
  // The program's own links go back as written (any case), not resolved against the page.
  if (SchemeOf(url) == "tessary") {
    if (host_.follow) host_.follow(url, newWindow);
    return;
  }
  FollowLink(url, newWindow);
}

// Returns a widget for iframe, select and checkbox inputs. Null leaves the tag to litehtml's own
// element classes, which covers other kinds of input too.
std::shared_ptr<litehtml::element> Frame::create_element(const litehtml::tchar_t* tag_name,
                                                         const litehtml::string_map& attributes,
                                                         const std::shared_ptr<litehtml::document>& doc) {
  std::string tag = tag_name ? tag_name : "";
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Widget widget;
  widget.id = Attr(attributes, "id");
  widget.href = Attr(attributes, "data-href");
  if (tag == "iframe") {
    widget.kind = Widget::kFrame;
    std::string src = Attr(attributes, "src");
    const std::string variable = Attr(attributes, "data-src"), loader = Attr(attributes, "data-load");
    // The variable's value replaces src only when the loader named by data-load has been called
    // and the variable is set. Otherwise the page's plain src holds.
    if (!variable.empty() && !loader.empty() && state_.called.count(loader) &&
        state_.variables.count(variable))
      src = state_.variables[variable];
    widget.src = src.empty() ? std::string() : Resolve(src);
    // Frames are matched by their order in the page: the first iframe takes frames_[0], the second
    // frames_[1]. A new child is made only when the page has more iframes than before.
    widget.frameIndex = framesMade_++;
    if (widget.frameIndex >= int(frames_.size()))
      frames_.push_back(std::make_unique<Frame>(host_, depth_ + 1));
    Frame& child = *frames_[widget.frameIndex];
    // A child already showing this address is left alone, so a rebuild does not reload it.
    // Counting from depth 0, frames at depth 3 still load a page; those at depth 4 exist but stay
    // empty.
    if (depth_ + 1 < kMaxDepth && child.url() != widget.src && !widget.src.empty()) child.Load(widget.src);
  } else if (tag == "select") {
    widget.kind = Widget::kList;
  } else if (tag == "input") {
    std::string type = Attr(attributes, "type");
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (type != "checkbox") return nullptr;
    widget.kind = Widget::kCheck;
    // The page's checked attribute counts only the first time an id is seen. Later builds keep
    // what the user or the program has set since.
    if (!state_.checked.count(widget.id)) state_.checked[widget.id] = attributes.count("checked") > 0;
  } else {
    return nullptr;
  }
  // The size before push_back is the index this widget is about to get, so the key and the
  // position in widgets_ match.
  const std::string key = kWidgetKey + std::to_string(widgets_.size());
  auto element = std::make_shared<WidgetElement>(doc, key);
  widget.element = element;
  widgets_.push_back(widget);
  return element;
}

// Paints one widget into the box litehtml gave it, clipped so that long option texts cannot run
// over the page around it.
void Frame::DrawWidget(cairo_t* cr, Widget& widget, const litehtml::position& box) {
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_clip(cr);
  switch (widget.kind) {
    case Widget::kFrame:
      if (widget.frameIndex >= 0 && widget.frameIndex < int(frames_.size()))
        frames_[widget.frameIndex]->Draw(cr, box.x, box.y, box.width, box.height);
      break;
    case Widget::kList: {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
      cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      litehtml::font_metrics metrics;
      // The font belongs to this call alone and is freed after the loop. Without a face the handle
      // is 0 and draw_text draws nothing, leaving just the box and caption bar.
      auto font = create_font("sans-serif", 12, 400, litehtml::fontStyleNormal, 0, &metrics);
      const auto& options = state_.options[widget.id];
      for (std::size_t i = 0; i < options.size(); ++i) {
        const int top = box.y + 2 + int(i) * kListRow;
        if (i == 0) {
          cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
          cairo_rectangle(cr, box.x + 1, top, box.width - 2, kListRow);
          cairo_fill(cr);
        }
        // The text is centred in its row by the font's height: a height of 14 leaves (18 - 14) / 2
        // = 2 pixels above it. The caption is grey, the options black.
        draw_text(
            reinterpret_cast<litehtml::uint_ptr>(cr), options[i].c_str(), font,
            litehtml::web_color(i == 0 ? 80 : 0, i == 0 ? 80 : 0, i == 0 ? 80 : 0),
            litehtml::position(box.x + 5, top + (kListRow - metrics.height) / 2, box.width - 10, kListRow));
      }
      delete_font(font);
      break;
    }
    case Widget::kCheck:
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1);
      cairo_stroke(cr);
      if (state_.checked[widget.id]) {
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, box.x + 3, box.y + box.height / 2.0);
        cairo_line_to(cr, box.x + box.width * 0.42, box.y + box.height - 3);
        cairo_line_to(cr, box.x + box.width - 3, box.y + 3);
        cairo_stroke(cr);
      }
      break;
  }
  cairo_restore(cr);
}

// Makes a scaled cairo font of the given pixel size and reports its measures rounded to whole
// pixels, so an ascent of 11.6 becomes 12. Weights from 600 up use the bold file; the rest use the
// regular one.
litehtml::uint_ptr Frame::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                      litehtml::font_style italic, unsigned int decoration,
                                      litehtml::font_metrics* fm) {
  const std::string family = FirstFamily(faceName);
  cairo_font_face_t* face = PageFontFace(family, weight >= 600, italic == litehtml::fontStyleItalic);
  if (!face) {
    if (fm) *fm = litehtml::font_metrics();
    return 0;
  }
  cairo_matrix_t matrix, identity;
  cairo_matrix_init_scale(&matrix, size, size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  auto* font = new Font;
  font->scaled = cairo_scaled_font_create(face, &matrix, &identity, options);
  cairo_font_options_destroy(options);
  font->decoration = decoration;
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font->scaled, &extents);
  cairo_text_extents_t x;
  cairo_scaled_font_text_extents(font->scaled, "x", &x);
  font->ascent = int(extents.ascent + 0.5);
  if (fm) {
    fm->ascent = font->ascent;
    fm->descent = int(extents.descent + 0.5);
    fm->height = fm->ascent + fm->descent;
    fm->x_height = int(x.height + 0.5);
    // Spaces need drawing only in decorated text, where skipping them would break the line between
    // words.
    fm->draw_spaces = decoration != 0;
  }
  return reinterpret_cast<litehtml::uint_ptr>(font);
}

void Frame::delete_font(litehtml::uint_ptr hFont) {
  auto* font = reinterpret_cast<Font*>(hFont);
  if (!font) return;
  cairo_scaled_font_destroy(font->scaled);
  delete font;
}

int Frame::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  auto* font = reinterpret_cast<Font*>(hFont);
  if (!font || !text) return 0;
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(font->scaled, text, &extents);
  // The advance is used and not the ink width, so that trailing space counts and words are set the
  // right distance apart.
  return int(extents.x_advance + 0.5);
}

void Frame::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                      litehtml::web_color color, const litehtml::position& pos) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  auto* font = reinterpret_cast<Font*>(hFont);
  if (!cr || !font || !text) return;
  cairo_save(cr);
  ApplyClip(cr);
  cairo_set_scaled_font(cr, font->scaled);
  SetColor(cr, color);
  // Cairo places text by its baseline, while litehtml gives the top of the box; the ascent leads
  // from one to the other.
  cairo_move_to(cr, pos.x, pos.y + font->ascent);
  cairo_show_text(cr, text);
  if (font->decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) {
    const int width = text_width(text, hFont);
    // With an ascent of 12, an underline lies 13.5 pixels below the top and a strike-through 7.8.
    // When both are asked for, only the underline is drawn.
    const double y = font->decoration & litehtml::font_decoration_underline ? pos.y + font->ascent + 1.5
                                                                            : pos.y + font->ascent * 0.65;
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, pos.x, y);
    cairo_line_to(cr, pos.x + width, y);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Frame::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  if (!cr) return;
  cairo_save(cr);
  ApplyClip(cr);
  SetColor(cr, marker.color);
  // The division is between integers, so a marker 7 wide gets a radius of 3; the lower limit keeps
  // tiny ones visible.
  const double r = std::max(1, marker.pos.width / 2);
  cairo_arc(cr, marker.pos.x + marker.pos.width / 2.0, marker.pos.y + marker.pos.height / 2.0, r, 0, 6.2832);
  if (marker.marker_type == litehtml::list_style_type_circle) {
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Returns a surface the cache owns, or null. Failures are cached as null too, so a missing or
// unreadable picture is tried once in the frame's lifetime and not at every draw. The entries
// outlive a Load and are freed in the destructor.
cairo_surface_t* Frame::Image(const std::string& resolved) {
  auto found = images_.find(resolved);
  if (found != images_.end()) return found->second;
  cairo_surface_t* image = nullptr;
  const std::string path = FilePathOf(resolved);
  if (!path.empty()) {
    image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      image = nullptr;
    }
  }
  images_[resolved] = image;
  return image;
}

void Frame::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
  // Reads the picture ahead into the cache. Widget keys are left out, since they name no file.
  if (src && WidgetIndex(src) < 0) Image(Resolve(src));
}

void Frame::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) {
  sz.width = sz.height = 0;
  if (!src) return;
  const int index = WidgetIndex(src);
  if (index >= 0 && index < int(widgets_.size())) {
    const Widget& widget = widgets_[index];
    switch (widget.kind) {
      case Widget::kFrame:
        sz.width = 300, sz.height = 150;
        break;
      case Widget::kList: {
        const auto found = state_.options.find(widget.id);
        // A list without options still gets one row. Three options give 3 * 18 + 4 = 58 pixels,
        // the 4 being the inset above and below.
        const int rows = found == state_.options.end() ? 1 : std::max<int>(1, int(found->second.size()));
        sz.width = 180, sz.height = rows * kListRow + 4;
        break;
      }
      case Widget::kCheck:
        sz.width = sz.height = 13;
        break;
    }
    return;
  }
  if (cairo_surface_t* image = Image(Resolve(src))) {
    sz.width = cairo_image_surface_get_width(image);
    sz.height = cairo_image_surface_get_height(image);
  }
}

// Paints colour and picture of a background, and also the widgets, since litehtml draws an image
// element through this same call. A widget key is always dealt with before the picture code, even
// when its index is out of range.
void Frame::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  if (!cr) return;
  const int index = WidgetIndex(bg.image);
  if (index >= 0) {
    if (index < int(widgets_.size())) DrawWidget(cr, widgets_[index], bg.origin_box);
    return;
  }
  cairo_save(cr);
  ApplyClip(cr);
  cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
  cairo_clip(cr);
  if (bg.color.alpha > 0) {
    SetColor(cr, bg.color);
    cairo_paint(cr);
  }
  if (!bg.image.empty()) {
    // A picture named in a style sheet is resolved against that sheet's address when litehtml
    // supplies it, otherwise against the page's base.
    if (cairo_surface_t* image = Image(
            ResolveUrl(bg.baseurl.empty() ? (baseUrl_.empty() ? url_ : baseUrl_) : bg.baseurl, bg.image))) {
      const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
      const double sx = bg.image_size.width > 0 ? double(bg.image_size.width) / w : 1.0;
      const double sy = bg.image_size.height > 0 ? double(bg.image_size.height) / h : 1.0;
      // Moving before scaling keeps the position in page pixels. A picture 50 wide shown at 200
      // gets a factor of 4; a size of 0 means its natural size.
      cairo_translate(cr, bg.position_x, bg.position_y);
      cairo_scale(cr, sx, sy);
      cairo_set_source_surface(cr, image, 0, 0);
      cairo_pattern_set_extend(cairo_get_source(cr), bg.repeat == litehtml::background_repeat_no_repeat
                                                         ? CAIRO_EXTEND_NONE
                                                         : CAIRO_EXTEND_REPEAT);
      cairo_paint(cr);
    }
  }
  cairo_restore(cr);
}

void Frame::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                         const litehtml::position& p, bool) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  if (!cr) return;
  cairo_save(cr);
  ApplyClip(cr);
  auto side = [&](const litehtml::border& b, double x, double y, double w, double h) {
    if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden)
      return;
    SetColor(cr, b.color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  };
  // Sides are plain filled strips inside the box, without rounding. Left and right are painted
  // last and so cover the corners.
  side(borders.top, p.x, p.y, p.width, borders.top.width);
  side(borders.bottom, p.x, p.y + p.height - borders.bottom.width, p.width, borders.bottom.width);
  side(borders.left, p.x, p.y, borders.left.width, p.height);
  side(borders.right, p.x + p.width - borders.right.width, p.y, borders.right.width, p.height);
  cairo_restore(cr);
}

void Frame::set_base_url(const litehtml::tchar_t* base_url) {
  // Null or empty drops the base, after which references resolve against the page's own address.
  baseUrl_ = base_url && *base_url ? ResolveUrl(url_, base_url) : std::string();
}

void Frame::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_uppercase) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else if (tt == litehtml::text_transform_lowercase) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
}

void Frame::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
  const std::string resolved =
      ResolveUrl(baseurl.empty() ? (baseUrl_.empty() ? url_ : baseUrl_) : baseurl, url);
  text.clear();
  if (!ReadFile(FilePathOf(resolved), text)) text.clear();
  // Handing the sheet's address back lets references inside the sheet resolve against it and not
  // against the page.
  baseurl = resolved;
}

// No drawing context comes with this call, so the box is only stacked here. Each drawing method
// applies the stack itself through ApplyClip.
void Frame::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
  clips_.push_back(pos);
}

void Frame::del_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Successive clips intersect, so what remains is the area common to the whole stack. Call it
// between cairo_save and cairo_restore, or the clip would stay on the context.
void Frame::ApplyClip(cairo_t* cr) const {
  for (const auto& clip : clips_) {
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
  }
}

void Frame::get_client_rect(litehtml::position& client) const {
  // At least 1 by 1, matching the width Layout renders with before a real size is known.
  client = litehtml::position(0, 0, std::max(width_, 1), std::max(height_, 1));
}

void Frame::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = std::max(width_, 1);
  media.height = media.device_height = std::max(height_, 1);
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void Frame::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "en";
  culture.clear();
}

}  // namespace honeyglaze
