/*
 * Opens, fills and tears down a branded window with two web panes, and carries one queued action
 * past the window's end. do_welcome_screen creates the dialog, sets its page, then runs Init and
 * DoDialog; the panes' completion callbacks find it again through welcome_dialog() and push lists,
 * settings and frame targets into the loaded pages. dispose_welcome_screen deletes it and posts
 * the request to run the queued action. The action, the tutorial list and the preload flag live in
 * a static record, so they outlast any single dialog.
 */
#include "workspace/WelcomeDialog.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Event.h"
#include "base/hooks/HooksRegistry.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/backends/Backend.h"
#include "platform/events/EventTargets.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"
#include "workspace/RecentDocuments.h"
#include "workspace/WelcomeHooks.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/web/Honeyglaze.h"
#include "workspace/web/WebWindowServices.h"
#include "workspace/web/WelcomeTemplates.h"
#include "workspace/web/WelcomeText.h"

JOT_HOOKS_RECORD(WelcomeHooks, welcome_hooks)

namespace {

namespace fs = std::filesystem;

// Entries used below: 4 names the page folder, 8 the artists' folder, 10 and 11 the first lines of
// the recent-document and template selects.
constexpr short kWelcomeStrings = 9880;

// Held outside the dialog because the queued action is read after the dialog has been deleted, and
// the tutorial list is filled before one needs to exist.
struct WelcomeState {
  bool preloaded = false;
  std::vector<std::string> tutorials;
  CWelcomeDialog::PostWelcomeActionItem queued;
};

WelcomeState& welcome_state() {
  static WelcomeState state;
  return state;
}

std::string IndexText(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kWelcomeStrings, index);
  return text.ToUTF8();
}

platform::Window* Pane(CWebControl* pane) { return pane ? web_window(pane->GetContainerWindow()) : nullptr; }

// Does nothing when the pane, its window, the backend hook or the backend itself is missing.
void BringToFront(CWebControl* pane) {
  auto backendOf = workspace_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  if (platform::Window* window = Pane(pane); window && backend) backend->screen().bringToFront(window->id());
}

// The whole attribute must be a decimal number: "120" gives 120, while "120px", an empty value or
// a missing attribute gives `kept`.
std::int16_t ReadShort(const TiXmlElement& node, const char* name, std::int16_t kept) {
  const char* text = node.Attribute(name);
  if (!text) return kept;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end == text || *end ? kept : static_cast<std::int16_t>(value);
}

// Folds two cases into one null: the hook was not installed, or it returned no field. Callers then
// need a single test.
template <typename T>
T* Field(T* (*get)()) {
  return get ? get() : nullptr;
}

}  // namespace

// Returned by reference because opening and disposing assign through it.
CWelcomeDialog*& welcome_dialog() {
  static CWelcomeDialog* dialog = nullptr;
  return dialog;
}

// Clearing the kind here drops an action still queued from before this opening. The preload flag
// is set by construction alone, even if DoDialog fails afterwards.
CWelcomeDialog::CWelcomeDialog() {
  if (auto modal = workspace_host_hooks().modal_menu_state) modal(true);
  welcome_state().preloaded = true;
  welcome_state().queued.kind = 0;
  m_pIFrameCallback = std::make_unique<CIFrameCallback>(this);
}

// The event handler goes first, since it holds `this` and its activation branches reach the panes
// that are released below.
CWelcomeDialog::~CWelcomeDialog() {
  if (m_appHandler) platform::removeEventHandler(m_appHandler);
  m_pIFrameCallback.reset();
  m_rightWeb.reset();
  m_leftWeb.reset();
}

bool CWelcomeDialog::GetHTMLPath(std::string& folder) {
  // Named by the localized list; "Welcome" when the list does not name a folder that is there.
  std::string found;
  if (!Vonti::Tessary::Framework::FindLocalizedResource(IndexText(4), found) &&
      !Vonti::Tessary::Framework::FindLocalizedResource("Welcome", found))
    return false;
  std::error_code ec;
  // Also rejects an empty path, so the back() below has a character to read. `folder` is written
  // only on success.
  if (!fs::is_directory(found, ec)) return false;
  folder = found;
  if (folder.back() != '/') folder += '/';
  return true;
}

bool CWelcomeDialog::GetFSRef(std::string& folder) {
  if (!GetHTMLPath(folder)) return false;
  folder.pop_back();  // the branded window adds its own separators
  return true;
}

bool CWelcomeDialog::GetString(file_name_id id, std::string& name) {
  switch (id) {
    case kLayoutFile:
      name = "layout.xml";
      return true;
    case kPictureFile:
      name = "Welcome.png";
      return true;
    case kSubfolder:
      // Depends on m_page, which do_welcome_screen sets before it calls Init and DoDialog.
      name = m_page == kAboutPage ? "About" : "";
      return true;
  }
  if (auto log = workspace_host_hooks().log_alert) log("Unknown file type.");
  name.clear();
  return false;
}

// Takes the pane rectangles from the layout's "web" elements marked "mac"; any position other than
// "left", or none, means the right pane. DoDialog creates the panes from these rectangles, so the
// layout must have been read by then.
void CWelcomeDialog::ProcessXML(const TiXmlDocument& document, void* userData) {
  CBrandedWindow::ProcessXML(document, userData);
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  for (const TiXmlElement* web = root->FirstChildElement("web"); web; web = web->NextSiblingElement("web")) {
    const char* platformName = web->Attribute("platform");
    if (!platformName || std::strcmp(platformName, "mac") != 0) continue;
    const char* position = web->Attribute("position");
    HgRect& rect = position && std::strcmp(position, "left") == 0 ? m_leftRect : m_rightRect;
    const std::int16_t x = ReadShort(*web, "x", rect.left), y = ReadShort(*web, "y", rect.top);
    const std::int16_t width = ReadShort(*web, "width", std::int16_t(rect.right - rect.left));
    const std::int16_t height = ReadShort(*web, "height", std::int16_t(rect.bottom - rect.top));
    // The order is top, left, bottom, right: x 20, y 10, width 300, height 200 give {10, 20, 210,
    // 320}. Omitted attributes keep the current position or size, so a later element for the same
    // side with only x 50 gives {10, 50, 210, 350}.
    rect = {y, x, std::int16_t(y + height), std::int16_t(x + width)};
  }
}

void CWelcomeDialog::Init() {
  LoadLayout(kLayoutFile, m_textItems);
  LoadImages();
  // Steps to the next artist at each opening and wraps: with 3 folders a stored 1, 2, 3 becomes 2,
  // 3, 1. A stored 0, or no folders at all, gives 1.
  if (std::uint16_t* index = Field(welcome_hooks().featured_artist_index)) {
    const int count = count_featured_artists();
    *index = count > *index ? std::uint16_t(*index + 1) : 1;
  }
}

// Without the web bundle the branded window is not even started. The base call is passed false so
// that the frame stays hidden until the panes exist; `show` is honoured at the end, and a preload
// leaves everything hidden.
bool CWelcomeDialog::DoDialog(bool show) {
  if (!Honeyglaze::GetInstance()->IsAvailable() || !CBrandedWindow::DoDialog(false)) return false;
  DrawWindow(255);
  m_rightWeb = std::make_unique<CWebControl>(m_window, m_rightRect);
  m_leftWeb = std::make_unique<CWebControl>(m_window, m_leftRect);
  RegisterAssociations();
  std::string folder;
  GetHTMLPath(folder);
  const std::string left =
      m_page == kAboutPage ? folder + "About/AboutLeft.html" : folder + "WelcomeLeft.html";
  const std::string right =
      m_page == kAboutPage ? folder + "About/AboutRight.html" : folder + "WelcomeRight.html";
  m_leftWeb->Initialize();
  m_rightWeb->Initialize();
  // Set before Navigate, so that a page which finishes quickly still reports its completion.
  m_leftWeb->SetPageCompleteCallback(OnLeftPageComplete);
  m_rightWeb->SetPageCompleteCallback(OnRightPageComplete);
  m_leftWeb->Navigate(left.c_str());
  m_rightWeb->Navigate(right.c_str());
  // The handler receives `this` as its data, so the registration must not outlive the dialog; the
  // destructor removes it.
  m_appHandler = platform::applicationTarget().install(
      AppEventHandler,
      {{platform::kClassKeyboard, platform::kRawKeyUp},
       {platform::kClassApplication, platform::kApplicationActivated},
       {platform::kClassApplication, platform::kApplicationDeactivated}},
      this);
  if (show) {
    Show(true);
    Activate(true);
  }
  return true;
}

// The panes have container windows of their own, so hiding the frame alone would leave them on
// screen.
void CWelcomeDialog::Show(bool show) {
  if (m_window) {
    m_window->setVisible(show);
    if (show) DrawWindow(255);
  }
  if (m_rightWeb) m_rightWeb->Show(show);
  if (m_leftWeb) m_leftWeb->Show(show);
}

void CWelcomeDialog::Activate(bool active) {
  if (!active) return;
  // The panes lie over the frame.
  auto backendOf = workspace_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  if (!backend || !m_window) return;
  // The window raised last ends in front, so the frame has to come before the panes or it would
  // cover them.
  backend->screen().bringToFront(m_window->id());
  BringToFront(m_leftWeb.get());
  BringToFront(m_rightWeb.get());
}

int CWelcomeDialog::AppEventHandler(platform::UiEvent& event, void* data) {
  auto* dialog = static_cast<CWelcomeDialog*>(data);
  if (event.type.eventClass == platform::kClassKeyboard) {
    const std::uint32_t key = event.source.keyCode;
    if (key == platform::kKeyEscape) {
      // Deletes the object `data` points to; `dialog` must not be used after this call or the one
      // below.
      dispose_welcome_screen();
    } else if (key == platform::kKeyReturn || key == platform::kKeyEnter) {
      PostWelcomeActionItem item;
      item.kind = 2;
      item.action = [](const char*) {
        if (auto make = welcome_hooks().new_document) make();
        return true;
      };
      // Queued before disposal, because disposal posts the request that runs the queue. Kind 2
      // runs the action without opening the window again.
      QueueAction(item);
      dispose_welcome_screen();
    }
  } else if (event.type.kind == platform::kApplicationActivated) {
    dialog->Show(true);
    dialog->Activate(true);
  } else if (event.type.kind == platform::kApplicationDeactivated) {
    dialog->Show(false);
  }
  return platform::kEventNotHandled;  // passed on
}

void CWelcomeDialog::WriteVersionNumber(CWebControl* pane) {
  std::wstring version;
  BuildVersionString(version);
  if (pane) pane->SetJavascriptValue("global_version", version.c_str());
}

// Writes the number with at least two digits: 3 becomes "03", 12 stays "12". Without the
// preference field it is "01".
void CWelcomeDialog::WriteArtistsPage(CWebControl* pane) {
  const std::uint16_t* index = Field(welcome_hooks().featured_artist_index);
  wchar_t text[16];
  std::swprintf(text, 16, L"%02d", index ? int(*index) : 1);
  if (pane) pane->SetJavascriptValue("global_artists_page", text);
}

void CWelcomeDialog::WriteTemplateList(CWebControl* pane) {
  // Collected on every load of the welcome page, since DoQueuedAction empties the template vector.
  collect_templates(welcome_template_folders());
  if (!pane) return;
  pane->AddOptionToSelect("templates", IndexText(11).c_str());
  for (const TEMPLATE_ITEM& item : template_vector()) {
    // truncate_file_name shortens the text in place, so it gets a writable, null-terminated copy
    // and the template's own name stays whole.
    std::vector<char> name(item.name.begin(), item.name.end());
    name.push_back(0);
    truncate_file_name(name.data(), 25);
    pane->AddOptionToSelect("templates", name.data());
  }
}

std::string CWelcomeDialog::ListedTitle(const std::wstring& title) {
  const std::string cut = cut_utf8(TKVStringUTF8(title).ToUTF8(), 256);
  std::vector<char> name(cut.begin(), cut.end());
  name.push_back(0);
  truncate_file_name(name.data(), 25);
  // The string is built up to the first null, so it has the shortened length and not that of the
  // vector.
  return name.data();
}

void CWelcomeDialog::WriteMRUList(CWebControl* pane) {
  if (!pane) return;
  pane->AddOptionToSelect("mru", IndexText(10).c_str());
  // Bounded by the table size as well as the stored count. The heading takes the first option, so
  // title i is option i + 1.
  for (int i = 0; i < global_recent_documents.count && i < kRecentDocumentsMax; ++i)
    pane->AddOptionToSelect("mru", ListedTitle(global_recent_documents.titles[i]).c_str());
}

// Sets a flag that no later page clears: one page or frame from elsewhere makes DispatchAllowed
// false for the rest of this dialog's life.
void CWelcomeDialog::PageLoaded(const char* url) {
  std::string folder;
  if (!url || !GetHTMLPath(folder)) return;
  // Frames' addresses come as the bundle resolved them, the panes' own escaped: compare paths.
  char path[1024];
  const bool local = std::strncmp(url, "file://", 7) == 0 && url_decode(url + 7, path, sizeof path);
  // The folder ends with '/', so a sibling such as "WelcomeOld/" does not match the prefix
  // "Welcome/". A path containing "/../" could match and still lead out of the folder, so it
  // counts as foreign, as does an address that fails to decode.
  if (!local || std::strncmp(path, folder.c_str(), folder.size()) != 0 || std::strstr(path, "/../"))
    m_foreignPage = true;
}

// Static, so it finds the dialog through the global pointer, which is null once disposal has
// begun. What is pushed into the pane depends on which page name the address contains.
void CWelcomeDialog::OnLeftPageComplete(const char* url) {
  CWelcomeDialog* dialog = welcome_dialog();
  if (!dialog || !dialog->m_leftWeb || !url) return;
  dialog->PageLoaded(url);
  CWebControl* pane = dialog->m_leftWeb.get();
  if (std::strstr(url, "WelcomeLeft.html")) {
    std::uint8_t* first = Field(welcome_hooks().first_time);
    // Read before the flag is cleared below, so the script calls in between still see the first
    // showing.
    const bool firstTime = first && *first;
    pane->SetJavascriptValue("global_glory_index", firstTime ? L"-1" : L"0");
    if (firstTime) {
      pane->CallJavascriptFunction("loadImage");
      BringToFront(pane);
    }
    if (first) *first = 0;
  } else if (std::strstr(url, "AboutLeft.html")) {
    dialog->WriteVersionNumber(pane);
    pane->CallJavascriptFunction("reloadCopyright");
  } else if (std::strstr(url, "WebLeft.html")) {
    // The frame page has just loaded, so it can now receive the target stored earlier by
    // IsServerReachable.
    dialog->WriteLeftFrameTarget();
  } else if (IsOnlineProtocol(url)) {
    dialog->m_pIFrameCallback->IFrameLoaded();
  }
  WriteArtistsPage(pane);
}

void CWelcomeDialog::OnRightPageComplete(const char* url) {
  CWelcomeDialog* dialog = welcome_dialog();
  if (!dialog || !dialog->m_rightWeb || !url) return;
  dialog->PageLoaded(url);
  CWebControl* pane = dialog->m_rightWeb.get();
  if (std::strstr(url, "WelcomeRight.html")) {
    dialog->WriteTemplateList(pane);
    dialog->WriteMRUList(pane);
  } else if (std::strstr(url, "AboutRight.html")) {
    const std::uint8_t* show = Field(welcome_hooks().show_at_launch);
    // Left unchecked when the preference field is missing.
    pane->SetCheckboxValue("showCheck", show && *show);
  } else if (std::strstr(url, "WebRight.html")) {
    dialog->WriteRightFrameTarget();
  } else if (IsOnlineProtocol(url)) {
    dialog->m_pIFrameCallback->IFrameLoaded();
  }
  WriteArtistsPage(pane);
}

// Stores the four frame targets and asks the connection hook about one host. Without an address, a
// host name or a hook the verdict is false. m_bOnline is untouched and nothing is written to the
// panes here.
bool CWelcomeDialog::IsServerReachable(const std::optional<std::string>& leftOnline,
                                       const std::optional<std::string>& leftOffline, bool leftAddHttp,
                                       const std::optional<std::string>& rightOnline,
                                       const std::optional<std::string>& rightOffline, bool rightAddHttp) {
  // One host is checked for both panes, and the left address wins when both are given.
  const std::optional<std::string>& address = leftOnline ? leftOnline : rightOnline;
  const bool addHttp = leftOnline ? leftAddHttp : rightAddHttp;
  bool verdict = false, asynchronous = false;
  const std::string host = address ? get_server_name(*address, !addHttp) : std::string();
  if (!host.empty()) {
    Honeyglaze* bundle = Honeyglaze::GetInstance();
    if (auto allowed = bundle->UnsolicitedConnectionAllowed()) {
      bundle->ServerWasReachedCallback(ServerWasReachedCallback);
      verdict = allowed(host.c_str(), ServerWasReachedCallback, &asynchronous, this);
      m_pIFrameCallback->Reset(asynchronous, 1, 5);
    }
  }
  m_leftOnlineTarget.reset();
  m_leftOfflineTarget.reset();
  if (leftOffline) {
    // Only the left offline target gets the tutorial page appended: "tips/" with current page
    // "b.html" gives "tips/b.html", while the online fallback stays "tips/".
    m_leftOfflineTarget = *leftOffline + GetCurrentTutorPage();
    m_leftOnlineTarget = *leftOffline;
    m_bLeftAddHttp = false;
  }
  // Comes after the offline block so that a real online address replaces the fallback and brings
  // its own prefix setting.
  if (leftOnline) {
    m_leftOnlineTarget = *leftOnline;
    m_bLeftAddHttp = leftAddHttp;
  }
  m_rightOnlineTarget.reset();
  m_rightOfflineTarget.reset();
  if (rightOffline) {
    m_rightOfflineTarget = m_rightOnlineTarget = *rightOffline;
    m_bRightAddHttp = false;
  }
  if (rightOnline) {
    m_rightOnlineTarget = *rightOnline;
    m_bRightAddHttp = rightAddHttp;
  }
  return verdict;
}

void CWelcomeDialog::GoOffline() {
  // Must precede the two writes, which choose between online and offline targets by this flag. The
  // refresh comes after them.
  m_bOnline = false;
  WriteRightFrameTarget();
  WriteLeftFrameTarget();
  // The counter starts over, but no timer is armed again: offline is where it ends.
  m_pIFrameCallback->Reset(false, 1, 0);
  if (m_rightWeb) m_rightWeb->Refresh();
  if (m_leftWeb) m_leftWeb->Refresh();
}

// An empty target leaves the page's variable as it was.
void CWelcomeDialog::WriteTarget(CWebControl* pane, const char* name,
                                 const std::optional<std::string>& target, bool addHttp) {
  if (!pane || !target) return;
  const std::string text = (addHttp ? "http://" : "") + *target;
  const std::wstring wide = TKVStringUTF8(text.c_str());
  pane->SetJavascriptValue(name, wide.c_str());
}

void CWelcomeDialog::WriteRightFrameTarget() {
  if (m_bOnline) WriteTarget(m_rightWeb.get(), "global_right_frame", m_rightOnlineTarget, m_bRightAddHttp);
  else WriteTarget(m_rightWeb.get(), "global_right_frame", m_rightOfflineTarget, false);
  // Called even if no target was written, and after the variable is set when one was.
  if (m_rightWeb) m_rightWeb->CallJavascriptFunction("setRightFrame");
}

void CWelcomeDialog::WriteLeftFrameTarget() {
  if (m_bOnline) WriteTarget(m_leftWeb.get(), "global_left_frame", m_leftOnlineTarget, m_bLeftAddHttp);
  else WriteTarget(m_leftWeb.get(), "global_left_frame", m_leftOfflineTarget, false);
  if (m_leftWeb) m_leftWeb->CallJavascriptFunction("setLeftFrame");
}

bool CWelcomeDialog::WelcomeScreenPreloaded() { return welcome_state().preloaded; }

int CWelcomeDialog::GetTutorials() {
  auto& tutorials = welcome_state().tutorials;
  // Emptied first, so a missing folder leaves an empty list to match the returned 0.
  tutorials.clear();
  std::string folder;
  if (!GetHTMLPath(folder)) return 0;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder + "offlineTips", ec)) {
    if (entry.is_directory(ec)) continue;
    std::string extension = entry.path().extension().string();
    // Compared in upper case, so ".html" and ".Html" both count, while ".htm" does not.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".HTML") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());  // listing order, the same on every system
  tutorials = names;
  return int(tutorials.size());
}

const std::vector<std::string>& CWelcomeDialog::Tutorials() { return welcome_state().tutorials; }

// The stored index starts at 1: with two pages, 2 picks tutorials[1]. Zero, or an index past the
// end, gives an empty name; that covers an empty list, for which prep_welcome stores 1.
std::string CWelcomeDialog::GetCurrentTutorPage() {
  const auto& tutorials = welcome_state().tutorials;
  const std::uint16_t* index = Field(welcome_hooks().tutorial_index);
  if (!index || *index < 1 || *index > tutorials.size()) return {};
  return tutorials[*index - 1];
}

// There is one slot, so a later action replaces an earlier one.
void CWelcomeDialog::QueueAction(const PostWelcomeActionItem& item) { welcome_state().queued = item; }

CWelcomeDialog::PostWelcomeActionItem& CWelcomeDialog::QueuedAction() { return welcome_state().queued; }

void CWelcomeDialog::DoQueuedAction() {
  // Copied, because the action may queue another, and reopening the window resets the slot's kind
  // while `page` is still needed.
  const PostWelcomeActionItem item = welcome_state().queued;
  if (item.kind != 0 && item.action) item.action(item.url);
  // Emptied only now, so that a template link finds the template the page listed.
  template_vector().clear();
  // Reopening puts the menus back into their modal state through the constructor; every other kind
  // releases them.
  if (item.kind == 1) {
    do_welcome_screen(item.page, true);
  } else if (auto modal = workspace_host_hooks().modal_menu_state) {
    modal(false);
  }
}

// Counts subfolders only; loose files are ignored.
int count_featured_artists() {
  std::string folder;
  if (!CWelcomeDialog::GetHTMLPath(folder)) return 0;
  std::error_code ec;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder + IndexText(8), ec))
    if (entry.is_directory(ec)) ++count;
  return count;
}

void do_welcome_screen(short page, bool show) {
  // A call while a window is open is ignored, including its page number.
  if (welcome_dialog()) return;
  // Assigned before DoDialog because the page callbacks look the dialog up here, and a failed
  // start is deleted through the same pointer.
  welcome_dialog() = new CWelcomeDialog;
  welcome_dialog()->SetPage(page);
  welcome_dialog()->Init();
  if (!welcome_dialog()->DoDialog(show)) dispose_welcome_screen();
}

// Releases the menus even when no window is open, and returns false in that case without posting
// anything.
bool dispose_welcome_screen() {
  if (auto modal = workspace_host_hooks().modal_menu_state) modal(false);
  CWelcomeDialog* dialog = welcome_dialog();
  if (!dialog) return false;
  // Alt held as the window closes turns it off at launch.
  auto backendOf = workspace_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  if (backend && (backend->modifierState() & platform::kAlt))
    if (std::uint8_t* show = Field(welcome_hooks().show_at_launch)) *show = 0;
  // Cleared before the delete, so a page callback or a second disposal during destruction finds no
  // dialog.
  welcome_dialog() = nullptr;
  delete dialog;
  if (auto post = welcome_hooks().post_queued_action) post();
  return true;
}

bool close_dialog() { return dispose_welcome_screen(); }

// Opens the window hidden and drops it at once. Any earlier opening also counts as the preload,
// and Init advances the featured artist here too.
void preload_welcome_screen() {
  if (CWelcomeDialog::WelcomeScreenPreloaded()) return;
  do_welcome_screen(0, false);
  dispose_welcome_screen();
}

// GetTutorials also fills the list that GetCurrentTutorPage reads. With 3 pages a stored 1 becomes
// 2, and 3 wraps to 1; 0 or an index beyond the count gives 1 as well.
void prep_welcome() {
  const int count = CWelcomeDialog::GetTutorials();
  if (std::uint16_t* index = Field(welcome_hooks().tutorial_index))
    *index = *index > 0 && *index < count ? std::uint16_t(*index + 1) : 1;
}
