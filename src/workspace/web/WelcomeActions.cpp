/*
 * Turns the links of the welcome pages into actions. RegisterAssociations puts the prefixes into
 * the panes' shared table, and a clicked link then takes one of a few routes: navigate_internal
 * changes the pages of the open window, show_checked writes the launch setting, and
 * do_internal_action queues a row of kQueued and closes the window. The queued functions reach the
 * program through welcome_hooks, where a hook may be null and is tested before the call. Template
 * and recent document numbers count from 1 and are checked against their lists.
 */
#include "workspace/web/WelcomeActions.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/RecentDocuments.h"
#include "workspace/WelcomeDialog.h"
#include "workspace/WelcomeHooks.h"
#include "workspace/web/ChannelTags.h"
#include "workspace/web/OnlineFrames.h"
#include "workspace/web/WelcomeTemplates.h"
#include "workspace/web/WelcomeText.h"

namespace {

bool FileNew(const char*) {
  if (auto make = welcome_hooks().new_document) make();
  return true;
}

// "tessary://open/": the Open dialog; followed by a percent-encoded path, that document.
bool FileOpen(const char* url) {
  constexpr const char* kPrefix = "tessary://open/";
  const std::size_t prefix = std::strlen(kPrefix);
  if (std::strlen(url) < prefix + 2) {
    if (auto open = welcome_hooks().open_document) open();
    return true;
  }
  char path[1024];
  // A path that cannot be decoded, or decodes to nothing, opens nothing, yet the link counts as
  // handled.
  if (!url_decode(url + prefix, path, sizeof path) || !path[0]) return true;
  if (auto open = welcome_hooks().open_file) open(path);
  return true;
}

// "tessary://template/<n>": template n of the page's list, counting from 1.
bool OpenTemplate(const char* url) {
  // The prefix has 19 characters, so a shorter URL carries no number and the offset below would
  // pass its end.
  if (std::strlen(url) < 20) return false;
  const int n = std::atoi(url + std::strlen("tessary://template/"));
  const std::vector<TEMPLATE_ITEM>& list = template_vector();
  if (n < 1 || n > int(list.size()) || list[std::size_t(n - 1)].path.empty()) return false;
  if (auto open = welcome_hooks().open_template) open(list[std::size_t(n - 1)].path);
  return true;
}

// "tessary://devtools/<key>": the program has no developer tools; the key asks for nothing.
bool DevTools(const char*) { return true; }

// A page from outside the HTML folder asks for nothing.
bool Refused() { return welcome_dialog() && !welcome_dialog()->DispatchAllowed(); }

// "tessary://mru/<n>": recent document n, counting from 1 in list order.
bool FileMru(const char* url) {
  if (std::strlen(url) < 15) return true;
  const int n = std::atoi(url + std::strlen("tessary://mru/"));
  // Bounded by the count in use and also by the size of the array, so a count that is too large
  // cannot lead past the paths.
  if (n < 1 || n > global_recent_documents.count || n > kRecentDocumentsMax) return true;
  if (auto open = welcome_hooks().open_file)
    open(TKVStringUTF8(global_recent_documents.paths[n - 1]).ToUTF8());
  return true;
}

// A refused page gets true, meaning handled, and the window stays open.
bool CloseDialog(const char*) { return Refused() || close_dialog(); }

struct QueuedRow {
  const char* prefix;
  bool (*action)(const char*);
  std::uint8_t kind;
  // Matters for kind 1 only, the page on which the window opens again.
  std::int16_t page;
};

bool ColourManagement(const char*) {
  if (auto run = welcome_hooks().output_preview_options) run();
  return true;
}

bool BrushTracking(const char*) {
  if (auto show = welcome_hooks().preferences) show(2);
  return true;
}

bool HelpPage(short index) {
  if (auto help = welcome_hooks().html_help) help(index);
  return true;
}

// What do_internal_action queues for each prefix (kind 1 opens the window again on `page` after);
// any other closes the window only.
constexpr QueuedRow kQueued[] = {
    {"tessary://new/", FileNew, 2, 0},
    {"tessary://open/", FileOpen, 2, 0},
    {"tessary://template/", OpenTemplate, 2, 0},
    {"tessary://color/", ColourManagement, 1, 1},
    {"tessary://tracking/", BrushTracking, 1, 1},
    {"tessary://color_tutor/", [](const char*) { return HelpPage(4); }, 1, 1},
    {"tessary://whatsnew/", [](const char*) { return HelpPage(5); }, 1, 0},
    {"tessary://devtools/", DevTools, 2, 0},
    {"tessary://mru/", FileMru, 2, 0},
};

struct AssociationRow {
  const char* prefix;
  bool (*handler)(const char*);
};

// In the order they are registered; "videos" and "guidebook" have no final '/'.
constexpr AssociationRow kAssociations[] = {
    {"tessary://new/", do_internal_action},      {"tessary://open/", do_internal_action},
    {"tessary://close/", CloseDialog},           {"tessary://right/", navigate_internal},
    {"tessary://left/", navigate_internal},      {"tessary://template/", do_internal_action},
    {"tessary://check/", show_checked},          {"tessary://color/", do_internal_action},
    {"tessary://tracking/", do_internal_action}, {"tessary://color_tutor/", do_internal_action},
    {"tessary://whatsnew/", do_internal_action}, {"tessary://devtools/", do_internal_action},
    {"tessary://mru/", do_internal_action},      {"tessary://videos", do_internal_action},
    {"tessary://guidebook", do_internal_action}, {"tessary://workspace/", do_internal_action},
};

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

void CWelcomeDialog::RegisterAssociations() {
  std::vector<CWebControl::LinkAssociation> table;
  for (const AssociationRow& row : kAssociations) {
    CWebControl::LinkAssociation association{};
    std::strncpy(association.prefix, row.prefix, sizeof association.prefix - 1);
    association.handler = row.handler;
    table.push_back(association);
  }
  CWebControl::Associate(table.data(), int(table.size()));
}

bool do_internal_action(const char* url) {
  if (!welcome_dialog() || !url) return false;
  if (Refused()) return true;
  CWelcomeDialog::PostWelcomeActionItem item;
  std::strncpy(item.url, url, sizeof item.url - 1);
  item.kind = 2;
  for (const QueuedRow& row : kQueued) {
    if (!StartsWith(url, row.prefix)) continue;
    item.action = row.action;
    item.kind = row.kind;
    item.page = row.page;
    break;
  }
  // Queued before the window closes, so the item is already waiting when close_dialog runs.
  CWelcomeDialog::QueueAction(item);
  close_dialog();
  return true;
}

// The folder must end with '/', as the page is appended without a separator. Only the path's text
// is examined; the file need not exist.
std::string html_folder_page(const std::string& folder, const char* relative) {
  char decoded[1024];
  // Decoded before the tests, so that "%2e%2e/" is seen as "../".
  if (!relative || !url_decode(relative, decoded, sizeof decoded) || !decoded[0]) return {};
  const std::filesystem::path path(decoded);
  if (path.is_absolute()) return {};
  // Normalizing folds inner steps first: "a/../b.html" becomes "b.html" and passes, while
  // "a/../../b.html" becomes "../b.html" and is refused. Looking at the first part is enough,
  // because a normalized relative path keeps ".." only at its start.
  const std::filesystem::path inside = path.lexically_normal();
  if (inside.empty() || *inside.begin() == "..") return {};
  return folder + inside.string();
}

// An offline target is a path relative to the page, inside the HTML folder.
static std::optional<std::string> InsideFolder(const std::optional<std::string>& target) {
  // Only whether the result is empty counts here, so the folder given is of no importance. The
  // target is returned as the page wrote it, still encoded.
  if (!target || html_folder_page("/", target->c_str()).empty()) return std::nullopt;
  return target;
}

bool navigate_internal(const char* url) {
  CWelcomeDialog* dialog = welcome_dialog();
  std::string folder;
  if (!dialog || !url || Refused() || !CWelcomeDialog::GetHTMLPath(folder)) return true;
  const std::string text = url;
  const auto right = get_target_browser_url(text, "tessary://right/");
  const auto left = get_target_browser_url(text, "tessary://left/");
  auto leftOnline = get_target_browser_url(text, "tessary://leftonline/");
  auto rightOnline = get_target_browser_url(text, "tessary://rightonline/");
  // A target naming a channel tag takes the tag's address, which carries its own scheme.
  bool leftAddHttp = true, rightAddHttp = true;
  if (leftOnline && leftOnline->find("channeltag") != std::string::npos) {
    leftOnline = CLeftChannelTag().GetURL();
    leftAddHttp = false;
  }
  if (rightOnline && rightOnline->find("channeltag") != std::string::npos) {
    rightOnline = CRightChannelTag().GetURL();
    rightAddHttp = false;
  }
  const auto leftOffline = InsideFolder(get_target_browser_url(text, "tessary://leftoffline/"));
  const auto rightOffline = InsideFolder(get_target_browser_url(text, "tessary://rightoffline/"));
  // The server is asked about only when the link names an online or a usable offline target; plain
  // page links leave the online state alone.
  if (leftOnline || leftOffline || rightOnline || rightOffline)
    dialog->SetOnline(dialog->IsServerReachable(leftOnline, leftOffline, leftAddHttp, rightOnline,
                                                rightOffline, rightAddHttp));
  const struct {
    const std::optional<std::string>& path;
    CWebControl* pane;
  } panes[] = {{right, dialog->GetRightWeb()}, {left, dialog->GetLeftWeb()}};
  for (const auto& p : panes) {
    // The panes are independent: one without a target, or with a refused path, keeps its page
    // while the other still changes.
    if (!p.path || !p.pane) continue;
    const std::string page = html_folder_page(folder, p.path->c_str());
    if (!page.empty()) p.pane->Navigate(page.c_str());
  }
  return true;
}

bool show_checked(const char* url) {
  // The hook returns the address of the setting itself, so the write below changes it in place.
  std::uint8_t* show = welcome_hooks().show_at_launch ? welcome_hooks().show_at_launch() : nullptr;
  if (!show || !url || Refused()) return true;
  // The prefix has 16 characters and at least two must follow, otherwise the setting stays as it
  // was. Only the first four are then compared, so "true1" also counts as true.
  if (std::strlen(url) < 18) return true;
  *show = std::strncmp(url + std::strlen("tessary://check/"), "true", 4) == 0 ? 1 : 0;
  return true;
}
