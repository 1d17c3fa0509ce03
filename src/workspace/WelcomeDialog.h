// The welcome and about window: a branded frame ("Welcome.png" of the localized folder "Welcome")
// with two web panes over it, side by side, showing the folder's local pages. Page 0 is the
// welcome page, page 1 the about page (in "About"). One at most exists; while it is open the menus
// are in their modal state. Its pages ask for actions through links of the program's scheme; an
// action is queued and runs after the window is gone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workspace/BrandedWindow.h"
#include "workspace/web/OnlineFrames.h"
#include "workspace/web/WebControl.h"

namespace platform {
struct UiEvent;
}

class CWelcomeDialog : public CBrandedWindow {
 public:
  enum { kWelcomePage = 0, kAboutPage = 1 };

  // A queued action: kind 0 nothing, 1 run it then open the window again on `page`, 2 run it.
  struct PostWelcomeActionItem {
    char url[1024] = {};
    std::uint8_t kind = 0;
    std::int16_t page = 0;
    bool (*action)(const char* url) = nullptr;
  };

  CWelcomeDialog();
  ~CWelcomeDialog() override;

  void Init() override;
  bool DoDialog(bool show) override;
  bool GetFSRef(std::string& folder) override;
  bool GetString(file_name_id id, std::string& name) override;
  void ProcessXML(const TiXmlDocument& document, void* userData) override;
  // The welcome window shows only its picture: its text items are read, never drawn.
  void DisplayText(cairo_t*, TextItem*, int) override {}

  void Show(bool show);
  void Activate(bool active);
  void SetPage(short page) { m_page = page; }
  short page() const { return m_page; }
  CWebControl* GetLeftWeb() const { return m_leftWeb.get(); }
  CWebControl* GetRightWeb() const { return m_rightWeb.get(); }
  const HgRect& leftRect() const { return m_leftRect; }
  const HgRect& rightRect() const { return m_rightRect; }

  // Whether the panes' links of the program's scheme are acted on: only while every page and
  // frame the panes have loaded lies in the HTML folder.
  bool DispatchAllowed() const { return !m_foreignPage; }
  // Notes a page or frame a pane loaded.
  void PageLoaded(const char* url);

  // The frames' targets (online, offline) from a navigation link; the verdict on the server.
  bool IsServerReachable(const std::optional<std::string>& leftOnline,
                         const std::optional<std::string>& leftOffline, bool leftAddHttp,
                         const std::optional<std::string>& rightOnline,
                         const std::optional<std::string>& rightOffline, bool rightAddHttp);
  void GoOffline();
  void WriteLeftFrameTarget();
  void WriteRightFrameTarget();
  static void WriteTarget(CWebControl* pane, const char* name, const std::optional<std::string>& target,
                          bool addHttp);
  bool IsOnline() const { return m_bOnline; }
  void SetOnline(bool online) { m_bOnline = online; }
  CIFrameCallback* GetIFrameCallback() const { return m_pIFrameCallback.get(); }
  const std::optional<std::string>& leftOfflineTarget() const { return m_leftOfflineTarget; }
  const std::optional<std::string>& leftOnlineTarget() const { return m_leftOnlineTarget; }
  const std::optional<std::string>& rightOfflineTarget() const { return m_rightOfflineTarget; }
  const std::optional<std::string>& rightOnlineTarget() const { return m_rightOnlineTarget; }
  // Whether an online target is written with "http://" in front (a channel address has its own).
  bool leftAddHttp() const { return m_bLeftAddHttp; }
  bool rightAddHttp() const { return m_bRightAddHttp; }

  // How a recent document's title is listed: cut to 256 bytes, then shortened to 25.
  static std::string ListedTitle(const std::wstring& title);

  void WriteVersionNumber(CWebControl* pane);
  void WriteTemplateList(CWebControl* pane);
  void WriteMRUList(CWebControl* pane);

  // The folder of the pages, ending with a separator; false when there is none.
  static bool GetHTMLPath(std::string& folder);
  static bool WelcomeScreenPreloaded();
  // The tutorial pages of "offlineTips", in listing order; their number.
  static int GetTutorials();
  static const std::vector<std::string>& Tutorials();
  static std::string GetCurrentTutorPage();
  static void QueueAction(const PostWelcomeActionItem& item);
  static PostWelcomeActionItem& QueuedAction();
  static void DoQueuedAction();
  // The links the pages send, registered with every opening.
  static void RegisterAssociations();

 private:
  static void OnLeftPageComplete(const char* url);
  static void OnRightPageComplete(const char* url);
  static int AppEventHandler(platform::UiEvent& event, void* dialog);
  static void WriteArtistsPage(CWebControl* pane);

  std::unique_ptr<CWebControl> m_rightWeb, m_leftWeb;
  HgRect m_leftRect{0, 0, 0, 0}, m_rightRect{0, 0, 0, 0};
  short m_page = kWelcomePage;
  std::uint32_t m_appHandler = 0;
  bool m_foreignPage = false;
  bool m_bOnline = false;
  std::optional<std::string> m_leftOnlineTarget, m_leftOfflineTarget, m_rightOnlineTarget,
      m_rightOfflineTarget;
  bool m_bLeftAddHttp = true, m_bRightAddHttp = true;
  std::unique_ptr<CIFrameCallback> m_pIFrameCallback;
};

// The one window, or null.
CWelcomeDialog*& welcome_dialog();
void do_welcome_screen(short page, bool show);
bool dispose_welcome_screen();
bool close_dialog();
void preload_welcome_screen();
// At start-up, once the workspace interface is built: the tutorial pages are counted and the
// next one chosen.
void prep_welcome();
// The featured-artist folders; 0 when the folder cannot be listed.
int count_featured_artists();
