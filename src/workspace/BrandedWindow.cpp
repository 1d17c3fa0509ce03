#include "workspace/BrandedWindow.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/PackedPicture.h"
#include "platform/windows/Screen.h"
#include "platform/windows/UpdateRegion.h"
#include "platform/windows/WindowLook.h"
#include "workspace/BrandedText.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr const char* kResourceFolder = "Splash Screen";
constexpr const char* kDefaultFolder = "Default";
constexpr const char* kVersionText = "1.0.067";

void SetRect(TextItem& item, int x, int y, int width, int height) {
  item.rect.top = static_cast<std::int16_t>(y);
  item.rect.left = static_cast<std::int16_t>(x);
  item.rect.bottom = static_cast<std::int16_t>(y + height);
  item.rect.right = static_cast<std::int16_t>(x + width);
}

int IntAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text ? std::atoi(text) : 0;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

CBrandedWindow::CBrandedWindow() {
  SetRect(m_textItems[kMajorMessage], 380, 320, 150, 20);
  SetRect(m_textItems[kMinorMessage], 380, 340, 150, 20);
  SetRect(m_textItems[kVersion], 530, 320, 75, 20);
  SetRect(m_textItems[kCopyright], 30, 365, 575, 100);
}

CBrandedWindow::~CBrandedWindow() {
  DisposeImages();
  if (m_window) {
    m_window->paintWhenRead(nullptr);
    auto backendOf = workspace_host_hooks().backend;
    if (platform::Backend* backend = backendOf ? backendOf() : nullptr)
      backend->screen().closeWindow(m_window->id());
    m_window = nullptr;
  }
}

void CBrandedWindow::Init() {
  LoadLayout(kLayoutFile, m_textItems);
  LoadImages();
  BuildVersionString(m_textItems[kVersion].text);
}

void CBrandedWindow::BuildVersionString(std::wstring& out) { out = utf8_to_w(kVersionText); }

void CBrandedWindow::SetInfo(const std::wstring& major, const std::wstring& minor) {
  bool changed[kTextItemCount] = {};
  const auto take = [&](int item, const std::wstring& text) {
    if (text.empty() || text == m_textItems[item].text) return;
    m_textItems[item].text = text;
    changed[item] = true;
  };
  take(kMajorMessage, major);
  take(kMinorMessage, minor);
  // Start-up names every step and file here: with the rest of the window as drawn, only the
  // boxes of the lines that changed are drawn again.
  if (m_shownWhole) DrawItems(changed);
  else DrawWindow(255);
}

void CBrandedWindow::DrawItems(const bool (&changed)[kTextItemCount]) {
  const auto rectOf = [](const TextItem& item) {
    return platform::Rect{item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                          item.rect.bottom - item.rect.top};
  };
  std::vector<int> redrawn;
  for (int i = 0; i < kTextItemCount; ++i) {
    if (!changed[i] || platform::rectEmpty(rectOf(m_textItems[i]))) continue;
    // Only the message lines keep what lies under them, from where they were when it was kept.
    const platform::Rect box = rectOf(m_textItems[i]);
    if (i > kMinorMessage || m_under[i].x != box.x || m_under[i].y != box.y ||
        m_under[i].width != box.width || m_under[i].height != box.height) {
      DrawWindow(255);
      return;
    }
    redrawn.push_back(i);
  }
  if (redrawn.empty()) return;
  // Each line is clipped to its box: outside the boxes redrawn no pixel changes, and inside them
  // every line whose box reaches in is drawn again over the background, in the usual order.
  TextItem shown[kTextItemCount];
  for (int i = 0; i < kTextItemCount; ++i) {
    shown[i] = m_textItems[i];
    const bool reaches = std::any_of(redrawn.begin(), redrawn.end(), [&](int r) {
      return !platform::rectEmpty(platform::rectIntersection(rectOf(m_textItems[r]), rectOf(m_textItems[i])));
    });
    if (!reaches) shown[i].text.clear();
  }
  {
    platform::CairoContext context(m_window->surface());
    cairo_t* cr = context.get();
    // Each box gets back what lay under it; a box beyond the picture is clear there.
    for (int i : redrawn) {
      const Underlay& under = m_under[i];
      cairo_save(cr);
      cairo_rectangle(cr, under.x, under.y, under.width, under.height);
      cairo_clip(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      if (under.pixels) {
        cairo_set_source_surface(cr, under.pixels, under.pixelsX, under.pixelsY);
      } else {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
      }
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_save(cr);
    for (int i : redrawn)
      cairo_rectangle(cr, m_under[i].x, m_under[i].y, m_under[i].width, m_under[i].height);
    cairo_clip(cr);
    DisplayText(cr, shown, kTextItemCount);
    cairo_restore(cr);
  }
  platform::setWindowLook(*m_window, {.frameless = true, .alpha = 1.0});
  for (int i : redrawn)
    m_window->invalidate({m_under[i].x, m_under[i].y, m_under[i].width, m_under[i].height});
}

void CBrandedWindow::KeepUnderlays() {
  platform::Surface& target = m_window->surface();
  cairo_surface_flush(target.cairoSurface());
  const platform::Rect picture = platform::rectIntersection({0, 0, m_pictureWidth, m_pictureHeight},
                                                            {0, 0, target.width(), target.height()});
  for (int i = kMajorMessage; i <= kMinorMessage; ++i) {
    const TextItem& item = m_textItems[i];
    Underlay& under = m_under[i];
    if (under.pixels) cairo_surface_destroy(under.pixels);
    under = {};
    under.x = item.rect.left;
    under.y = item.rect.top;
    under.width = item.rect.right - item.rect.left;
    under.height = item.rect.bottom - item.rect.top;
    const platform::Rect kept =
        platform::rectIntersection({under.x, under.y, under.width, under.height}, picture);
    if (platform::rectEmpty(kept)) continue;
    under.pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kept.width, kept.height);
    under.pixelsX = kept.x;
    under.pixelsY = kept.y;
    if (cairo_surface_status(under.pixels) != CAIRO_STATUS_SUCCESS) {
      // Without it the next message draws the whole window again.
      cairo_surface_destroy(under.pixels);
      under = {};
      under.width = -1;
      continue;
    }
    unsigned char* data = cairo_image_surface_get_data(under.pixels);
    const int stride = cairo_image_surface_get_stride(under.pixels);
    for (int y = 0; y < kept.height; ++y)
      std::memcpy(data + std::ptrdiff_t(y) * stride, target.row(kept.y + y) + kept.x,
                  std::size_t(kept.width) * 4);
    cairo_surface_mark_dirty(under.pixels);
  }
}

bool CBrandedWindow::GetFSRef(std::string& folder) {
  std::string resource;
  if (!Vonti::Tessary::Framework::FindLocalizedResource(kResourceFolder, resource) || !IsFolder(resource))
    return false;
  const std::string inner = resource + "/" + kDefaultFolder;
  if (!IsFolder(inner)) return false;
  folder = inner;
  return true;
}

bool CBrandedWindow::ResolveFolder(std::string& folder) {
  if (!GetFSRef(folder)) return false;
  std::string subfolder;
  if (!GetString(kSubfolder, subfolder)) return false;
  if (!subfolder.empty()) {
    folder += "/" + subfolder;
    if (!IsFolder(folder)) return false;
  }
  return true;
}

bool CBrandedWindow::LoadLayout(file_name_id id, TextItem* items) {
  std::string folder, name;
  if (!ResolveFolder(folder) || !GetString(id, name)) return false;
  const std::string path = folder + "/" + name;
  if (path.size() > 1023) return false;
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str()) || !document.RootElement()) return false;
  ProcessXML(document, items);
  return true;
}

const TiXmlElement* CBrandedWindow::PlatformChoice(const TiXmlElement& root, const char* name) {
  const TiXmlElement* first = root.FirstChildElement(name);
  if (!first) return nullptr;
  const char* platform = first->Attribute("platform");
  if (platform && std::strcmp(platform, "mac") == 0) return first;
  return first->NextSiblingElement(name);
}

void CBrandedWindow::ProcessXML(const TiXmlDocument& document, void* userData) {
  auto* items = static_cast<TextItem*>(userData);
  const TiXmlElement* root = document.RootElement();
  if (!root || !items) return;
  static constexpr const char* kNames[kTextItemCount] = {"major-message", "minor-message", "version",
                                                         "copyright"};
  for (int i = 0; i < kTextItemCount; ++i) {
    const TiXmlElement* node = PlatformChoice(*root, kNames[i]);
    if (!node) continue;
    if (i == kCopyright)
      items[i].text =
          Vonti::Tessary::Framework::String::Table::instance().getString(L"Branding", L"Copyright");
    LoadXmlNode(&items[i], *node);
  }
}

void CBrandedWindow::LoadXmlNode(TextItem* item, const TiXmlElement& node) {
  if (const TiXmlElement* font = node.FirstChildElement("font")) {
    item->size = static_cast<float>(IntAttribute(*font, "size"));
    const char* face = font->Attribute("face");
    item->face = face ? face : "";
  }
  if (const TiXmlElement* color = node.FirstChildElement("color")) {
    const auto channel = [&](const char* name) { return std::uint32_t(IntAttribute(*color, name)) & 255u; };
    item->color = channel("alpha") << 24 | channel("red") << 16 | channel("green") << 8 | channel("blue");
  }
  if (const TiXmlElement* layout = node.FirstChildElement("layout"))
    SetRect(*item, IntAttribute(*layout, "x"), IntAttribute(*layout, "y"), IntAttribute(*layout, "width"),
            IntAttribute(*layout, "height"));
}

void CBrandedWindow::LoadImages() {
  std::string folder, name;
  if (!ResolveFolder(folder) || !GetString(kPictureFile, name)) return;
  const std::string path = folder + "/" + name;
  if (m_painting == Painting::WhenRead) {
    int width = 0, height = 0;
    if (!platform::pngSize(path, width, height)) return;
    DisposeImages();
    m_picturePath = path;
    m_pictureWidth = width;
    m_pictureHeight = height;
    m_imagesWait = true;
    return;
  }
  std::string error;
  cairo_surface_t* picture = platform::readPicture(path, error);
  if (!picture) return;
  DisposeImages();
  m_image = picture;
  m_pictureWidth = cairo_image_surface_get_width(picture);
  m_pictureHeight = cairo_image_surface_get_height(picture);
}

void CBrandedWindow::ReadWaitingImages() {
  m_imagesWait = false;
  std::string error;
  // A picture damaged past its header leaves the text over a clear window.
  m_image = platform::readPicture(m_picturePath, error);
}

void CBrandedWindow::DisposeImages() {
  ForgetBackground();
  if (m_image) cairo_surface_destroy(m_image);
  m_image = nullptr;
  m_picturePath.clear();
  m_pictureWidth = m_pictureHeight = 0;
  m_imagesWait = false;
}

void CBrandedWindow::ForgetBackground() {
  for (Underlay& under : m_under) {
    if (under.pixels) cairo_surface_destroy(under.pixels);
    under = {};
    under.width = -1;  // matches no box: the next message draws the whole window
  }
  m_shownWhole = false;
}

bool CBrandedWindow::DoDialog(bool show) {
  if (!m_image && !m_imagesWait) return false;
  auto backendOf = workspace_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  if (!backend) return false;
  platform::Screen& screen = backend->screen();
  const int width = m_pictureWidth, height = m_pictureHeight;
  if (!m_window) {
    // Above documents and palettes, without a frame; see-through wherever nothing is drawn.
    m_window = &screen.createWindow(
        platform::WindowLayer::Modal, "",
        {(screen.width() - width) / 2, (screen.height() - height) / 2, width, height}, false);
    m_window->setFrameBoxes(false, false);
    m_window->setTitleBar(false);
    platform::setWindowLook(*m_window, {.frameless = true, .alpha = 1.0});
  }
  if (show) m_window->setVisible(true);
  return true;
}

bool CBrandedWindow::DrawWindow(unsigned char alpha) {
  if (!m_window || (!m_image && !m_imagesWait)) return false;
  if (m_painting == Painting::WhenRead) {
    // Drawn as it stands when first read; the messages set meanwhile only change what is drawn.
    m_shownWhole = false;
    // The look is kept with the pixels: set while no paint is owed, it draws none of them.
    m_window->paintWhenRead(nullptr);
    platform::setWindowLook(*m_window, {.frameless = true, .alpha = alpha / 255.0});
    m_window->paintWhenRead([this, alpha] { PaintWindow(alpha); });
    m_window->invalidate();
    return true;
  }
  PaintWindow(alpha);
  return true;
}

void CBrandedWindow::PaintWindow(unsigned char alpha) {
  if (m_imagesWait) ReadWaitingImages();
  {
    // Drawn straight into the window: no copy of the whole background is made.
    platform::CairoContext context(m_window->surface());
    cairo_t* cr = context.get();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, m_pictureWidth, m_pictureHeight);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    DrawWindowBackground(cr);
    KeepUnderlays();
    DisplayText(cr, m_textItems, kTextItemCount);
  }
  m_shownWhole = alpha == 255;
  platform::setWindowLook(*m_window, {.frameless = true, .alpha = alpha / 255.0});
  m_window->invalidate();
}

void CBrandedWindow::DrawWindowBackground(cairo_t* context) {
  if (!m_image) return;
  cairo_save(context);
  cairo_set_source_surface(context, m_image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
  cairo_paint(context);
  cairo_restore(context);
}

void CBrandedWindow::DisplayText(cairo_t* context, TextItem* items, int count) {
  for (int i = 0; i < count && i < kTextItemCount; ++i) {
    const TextItem& item = items[i];
    if (item.text.empty()) continue;
    cairo_font_face_t* face = workspace::BrandedFontFace(item.face);
    // The stored alpha is not used: the text is drawn opaque.
    workspace::DrawCentredTextBox(context, w_to_utf8(item.text), item.rect.left, item.rect.top,
                                  item.rect.right - item.rect.left, item.rect.bottom - item.rect.top, face,
                                  static_cast<int>(item.size), item.color & 0xFFFFFFu);
    cairo_font_face_destroy(face);
  }
}

cairo_surface_t* CreateWithPremultipliedAlpha(cairo_surface_t* image, float alpha) {
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return nullptr;
  }
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

cairo_t* CreateBitmapContext(long width, long height, unsigned char** buffer) {
  if (!buffer) return nullptr;
  *buffer = nullptr;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  auto* bytes = static_cast<unsigned char*>(std::calloc(std::size_t(width) * std::size_t(height), 4));
  if (!bytes) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, int(width),
                                                                 int(height), int(width * 4));
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface);  // the context holds it
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    std::free(bytes);
    return nullptr;
  }
  *buffer = bytes;
  return cr;
}
