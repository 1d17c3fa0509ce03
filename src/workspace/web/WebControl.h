// One web pane: a borderless web window of the bundle floating exactly over a rectangle of a host
// window, showing one local page. The page's links of the program's own scheme go to the handler
// of the first registered prefix they begin with.
#pragma once

#include <string>
#include <vector>

#include "honeyglaze/api/HoneyglazeApi.h"

namespace platform {
class Window;
}

class CWebControl {
 public:
  // Scripts of more bytes than this are not run.
  static constexpr std::size_t kMaxScript = 1023;

  struct LinkAssociation {
    char prefix[256];                  // NUL-terminated, at most 255 significant
    bool (*handler)(const char* url);  // gets the whole URL
  };

  // Without scrolling and without a border; neither touches the bundle.
  CWebControl(platform::Window* host, HgRect bounds);
  CWebControl(platform::Window* host, HgRect bounds, bool scrolling, bool border);
  virtual ~CWebControl();
  CWebControl(const CWebControl&) = delete;
  CWebControl& operator=(const CWebControl&) = delete;

  // Hands the bundle the program's link callback, and opens the hidden web window once.
  bool Initialize();
  bool Show(bool show);
  // Loads the local file at the POSIX path (UTF-8).
  bool Navigate(const char* path);
  void Refresh();
  // The pane over `rect`, seen only inside `clip` (both in the host's content coordinates): the
  // web window takes the visible part, the page keeps its full size and place.
  void Move(const HgRect& rect, const HgRect& clip);
  void Destroy();
  void SetPageCompleteCallback(void (*callback)(const char* url));
  bool AddOptionToSelect(const char* elementId, const char* text);
  bool SetCheckboxValue(const char* elementId, bool checked);
  // Sets the page variable `name` to `value` as a string literal (quotes, backslashes and line
  // breaks escaped). True also when nothing could be run.
  bool SetJavascriptValue(const char* name, const wchar_t* value);
  // False when the bundle has no script entry.
  bool CallJavascriptFunction(const char* name);

  HgWindow GetContainerWindow() const { return m_webWindow; }
  HgView GetWebViewControl() const { return m_webView; }
  const HgRect& bounds() const { return m_bounds; }

  // The file URL Navigate loads for a POSIX path (bytes outside the plain set percent-escaped).
  static std::string FileUrl(const char* path);
  // The script SetJavascriptValue runs.
  static std::string ValueScript(const char* name, const wchar_t* value);

  // Appends copies; entries are never removed and the earlier of two equal prefixes wins.
  static bool Associate(const LinkAssociation* associations, int count);
  // The first association whose prefix begins the URL gets it; no other does.
  static void HandleCallback(const char* url);
  static std::vector<LinkAssociation>& associations();

 private:
  bool RunScript(const std::string& script);

  HgRect m_bounds;
  platform::Window* m_hostWindow;
  HgWindow m_webWindow = nullptr;
  bool m_bScrolling;
  bool m_bBorder;
  HgView m_webView = nullptr;
};

// The link callback the panes hand the bundle.
void TessaryCallback(const char* url);
