/*
 * Keeps a bundle web window lined up with a rectangle of its host window and carries page links
 * back to the program. Show and Navigate open the window on demand through Initialize; the other
 * calls work on whatever window exists. Most bundle entries are fetched as pointers that may be
 * null and are tested before use. A clicked link takes the opposite path: it waits on a timer,
 * then HandleCallback looks it up in one prefix table that all panes share.
 */
#include "workspace/web/WebControl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "kvcore/strings/Utf8Step.h"
#include "platform/windows/Window.h"
#include "workspace/web/Honeyglaze.h"
#include "workspace/web/WebWindowServices.h"
#include "workspace/WorkspaceHost.h"

namespace {

// HgRect lists top, left, bottom, right, so dy comes before dx in the initializer. The sums are
// narrowed to the 16 bits of its fields.
HgRect Offset(HgRect r, int dx, int dy) {
  return {std::int16_t(r.top + dy), std::int16_t(r.left + dx), std::int16_t(r.bottom + dy),
          std::int16_t(r.right + dx)};
}

}  // namespace

std::string CWebControl::FileUrl(const char* path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char* p = path ? path : ""; *p; ++p) {
    // Where char is signed, a UTF-8 byte from 0x80 up would be negative, which std::isalnum does
    // not accept and which would index kHex below its start.
    const auto c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      url += char(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

CWebControl::CWebControl(platform::Window* host, HgRect bounds) : CWebControl(host, bounds, false, false) {}

CWebControl::CWebControl(platform::Window* host, HgRect bounds, bool scrolling, bool border)
    : m_bounds(bounds), m_hostWindow(host), m_bScrolling(scrolling), m_bBorder(border) {}

CWebControl::~CWebControl() { Destroy(); }

namespace {

// A link's action may close the window whose click sent it (Close, New, Open) while the page
// engine is still handling that click: what the bundle reports runs on the next pass of the main
// loop, once the click is over.
void TessaryCallbackAfterTheClick(const char* url) {
  auto backendOf = workspace_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  // With no main-loop timers to wait on, the link is handled at once. A null URL goes the same
  // way, since std::string cannot be built from it; HandleCallback drops it.
  if (!backend || !url) {
    TessaryCallback(url);
    return;
  }
  // Due at the current tick, so it adds no wait of its own. The lambda owns a copy of the URL
  // because the bundle's pointer need not last until the timer runs.
  backend->timers().add(platform::clock().ticks(),
                        [link = std::string(url)] { TessaryCallback(link.c_str()); });
}

}  // namespace

bool CWebControl::Initialize() {
  Honeyglaze* bundle = Honeyglaze::GetInstance();
  // Set before the early return, so the callback is handed over even when the window is already
  // open or there is no host.
  bundle->SetupTessaryURLCallback(TessaryCallbackAfterTheClick);
  if (m_webWindow || !m_hostWindow) return true;
  const platform::Rect content = platform::contentRect(*m_hostWindow);
  if (auto open = bundle->OpenWebWindow()) {
    // A non-zero result counts as failure. Both handles are then cleared, so the next Initialize
    // tries again, while this one still returns true.
    if (open(&m_webWindow, &m_webView, nullptr, Offset(m_bounds, content.x, content.y), m_bScrolling,
             m_bBorder) != 0)
      m_webWindow = m_webView = nullptr;
  }
  return true;
}

bool CWebControl::Show(bool show) {
  Initialize();
  if (platform::Window* window = web_window(m_webWindow)) window->setVisible(show);
  return show;
}

bool CWebControl::Navigate(const char* path) {
  Initialize();
  if (!m_webWindow || !path) return true;
  if (auto navigate = Honeyglaze::GetInstance()->NavigateWebWindow())
    navigate(m_webWindow, FileUrl(path).c_str(), m_bScrolling);
  return true;
}

void CWebControl::Refresh() {
  if (auto refresh = Honeyglaze::GetInstance()->RefreshWebWindow(); refresh && m_webWindow)
    refresh(m_webWindow);
}

// Example with the host content at x 100, y 50: rect {0, 0, 200, 300} and clip {20, 0, 200, 300}
// (top, left, bottom, right) become {50, 100, 250, 400} and {70, 100, 250, 400}. The window takes
// 300 by 180 at (100, 70), and the page gets {-20, 3, 180, 297}: its top 20 rows lie above the
// window.
void CWebControl::Move(const HgRect& rect, const HgRect& clip) {
  if (!m_hostWindow || !m_webWindow) return;
  const platform::Rect content = platform::contentRect(*m_hostWindow);
  const HgRect r = Offset(rect, content.x, content.y), c = Offset(clip, content.x, content.y);
  HgRect seen{std::max(r.top, c.top), std::max(r.left, c.left), std::min(r.bottom, c.bottom),
              std::min(r.right, c.right)};
  // When rect and clip do not meet, the intersection comes out inverted; this makes it empty
  // instead of giving the window a negative size.
  seen.bottom = std::max(seen.bottom, seen.top);
  seen.right = std::max(seen.right, seen.left);
  if (platform::Window* window = web_window(m_webWindow))
    set_web_window_content(*window, {seen.left, seen.top, seen.right - seen.left, seen.bottom - seen.top});
  // The page keeps its place on the screen, 3 pixels in from either side.
  const HgRect view{std::int16_t(r.top - seen.top), std::int16_t(r.left - seen.left + 3),
                    std::int16_t(r.bottom - seen.top), std::int16_t(r.right - seen.left - 3)};
  if (auto bounds = Honeyglaze::GetInstance()->SetWebWindowBounds()) bounds(m_webWindow, &view);
}

// Clearing the handles makes a second call do nothing, so the destructor may follow an explicit
// Destroy. A later Show or Navigate opens a new window.
void CWebControl::Destroy() {
  if (!m_webWindow) return;
  if (auto destroy = Honeyglaze::GetInstance()->DestroyWebWindow()) destroy(m_webWindow);
  m_webWindow = m_webView = nullptr;
}

void CWebControl::SetPageCompleteCallback(void (*callback)(const char* url)) {
  Honeyglaze::GetInstance()->SetFrameLoadCallback(m_webWindow, callback);
}

bool CWebControl::AddOptionToSelect(const char* elementId, const char* text) {
  Honeyglaze::GetInstance()->AddOptionToSelect(m_webWindow, elementId, text);
  return true;
}

bool CWebControl::SetCheckboxValue(const char* elementId, bool checked) {
  Honeyglaze::GetInstance()->SetCheckboxValue(m_webWindow, elementId, checked);
  return true;
}

// The name goes in as it is and must already be something the page can assign to. For name x and
// value a"b the script is x = "a\"b"; and a null value gives an empty literal.
std::string CWebControl::ValueScript(const char* name, const wchar_t* value) {
  std::string script = name ? name : "";
  script += " = \"";
  for (const wchar_t* p = value ? value : L""; *p; ++p) {
    switch (*p) {
      case L'"':
        script += "\\\"";
        break;
      case L'\\':
        script += "\\\\";
        break;
      case L'\n':
        script += "\\n";
        break;
      case L'\r':
        script += "\\r";
        break;
      default:
        append_utf8(script, static_cast<std::uint32_t>(*p));
    }
  }
  script += "\";";
  return script;
}

bool CWebControl::SetJavascriptValue(const char* name, const wchar_t* value) {
  RunScript(ValueScript(name, value));
  return true;
}

bool CWebControl::CallJavascriptFunction(const char* name) {
  // Only a missing script entry gives false; a pane without a window still answers true, because
  // the result of RunScript is not passed on.
  if (!Honeyglaze::GetInstance()->RunJavaScript()) return false;
  RunScript(std::string(name ? name : "") + "();");
  return true;
}

bool CWebControl::RunScript(const std::string& script) {
  auto run = Honeyglaze::GetInstance()->RunJavaScript();
  // The limit counts bytes after escaping, and a longer script is dropped whole, never cut: 600
  // quotes become 1200 bytes and do not run.
  if (!run || !m_webWindow || script.size() > kMaxScript) return false;
  run(script.c_str(), m_webWindow);
  return true;
}

std::vector<CWebControl::LinkAssociation>& CWebControl::associations() {
  static std::vector<LinkAssociation> table;
  return table;
}

bool CWebControl::Associate(const LinkAssociation* added, int count) {
  for (int i = 0; added && i < count; ++i) {
    LinkAssociation copy{};
    // The copy starts zeroed and its last byte is never written, so a prefix of 256 or more
    // characters is cut to 255 and stays terminated.
    std::strncpy(copy.prefix, added[i].prefix, sizeof copy.prefix - 1);
    copy.handler = added[i].handler;
    associations().push_back(copy);
  }
  return true;
}

void CWebControl::HandleCallback(const char* url) {
  if (!url || associations().empty()) return;
  // Handlers get this copy, cut to 1023 bytes, and not the caller's buffer.
  const std::string copy(url, strnlen(url, 1023));
  for (const LinkAssociation& association : associations()) {
    const std::size_t length = std::strlen(association.prefix);
    // A URL shorter than the prefix compares unequal, so it needs no length test.
    if (copy.compare(0, length, association.prefix) == 0) {
      // A match without a handler still ends the search. Returning right after the call also lets
      // a handler register more prefixes, since the loop never goes on over a table that has
      // grown.
      if (association.handler) association.handler(copy.c_str());
      return;
    }
  }
}

void TessaryCallback(const char* url) { CWebControl::HandleCallback(url); }
