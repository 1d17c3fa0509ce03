/*
 * Sorts and splits URLs for online pages and decides when the welcome dialog's frames count as
 * loaded or offline. A reset starts the load count and, if asked, a one-shot timer that takes the
 * dialog offline. A reachable server stops that timer, while an unreachable one rearms it to fire
 * without delay.
 */
#include "workspace/web/OnlineFrames.h"

#include <cstring>

#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "workspace/WelcomeDialog.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr const char* kOnlineProtocols[] = {"http://", "https://", "ftp://"};

platform::Backend* TheBackend() {
  auto backendOf = workspace_host_hooks().backend;
  return backendOf ? backendOf() : nullptr;
}

}  // namespace

bool IsOnlineProtocol(const char* url) {
  if (!url) return false;
  for (const char* protocol : kOnlineProtocols)
    if (std::strncmp(url, protocol, std::strlen(protocol)) == 0) return true;
  return false;
}

std::string get_server_name(const std::string& url, bool skipScheme) {
  std::size_t start = 0;
  if (skipScheme) {
    const std::size_t scheme = url.find("://");
    start = scheme == std::string::npos ? 0 : scheme + 3;
  }
  const std::size_t end = url.find('/', start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Takes what follows the first `key` up to the next semicolon, cut to 1023 bytes: with key "t=",
// "t=abc;x" gives "abc". An empty value counts as absent.
std::optional<std::string> get_target_browser_url(const std::string& url, const char* key) {
  const std::size_t at = url.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + std::strlen(key);
  const std::size_t end = url.find(';', from);
  std::string value = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
  if (value.size() > 1023) value.resize(1023);
  if (value.empty()) return std::nullopt;
  return value;
}

CIFrameCallback::CIFrameCallback(CWelcomeDialog* dialog) : m_pDialog(dialog) {}

// The timer's callback holds `this`, so it must not outlive the object.
CIFrameCallback::~CIFrameCallback() { StopTimer(); }

void CIFrameCallback::Reset(bool start, int expected, int seconds) {
  m_nLoaded = 0;
  m_nExpected = expected;
  // With `start` false, a timer already running keeps running.
  if (start) StartTimer(seconds);
}

void CIFrameCallback::StartTimer(int seconds) {
  // Stops the old timer first, since m_timer can track only one.
  StopTimer();
  platform::Backend* backend = TheBackend();
  if (!backend) return;
  const std::uint64_t fire = platform::clock().ticks() + std::uint64_t(seconds) * platform::kTicksPerSecond;
  m_timer = backend->timers().add(fire, [this] {
    // One shot: going offline arms nothing further.
    m_timer = 0;
    if (m_pDialog) m_pDialog->GoOffline();
  });
}

void CIFrameCallback::StopTimer() {
  if (!m_timer) return;
  if (platform::Backend* backend = TheBackend()) backend->timers().remove(m_timer);
  m_timer = 0;
}

void CIFrameCallback::IFrameLoaded() {
  // Equality makes this happen once per reset: with two expected, the second load runs the scripts
  // and a third does not. Expecting 0 does not match the first load, as the count is raised before
  // the comparison.
  if (++m_nLoaded != m_nExpected || !m_pDialog) return;
  if (CWebControl* left = m_pDialog->GetLeftWeb()) left->CallJavascriptFunction("setFrame");
  if (CWebControl* right = m_pDialog->GetRightWeb()) right->CallJavascriptFunction("setFrame");
}

void ServerWasReachedCallback(bool reachable, void*) {
  // Looks the dialog up afresh, because the answer may come when it is no longer there.
  CWelcomeDialog* dialog = welcome_dialog();
  if (!dialog || !dialog->GetIFrameCallback()) return;
  if (reachable) dialog->GetIFrameCallback()->StopTimer();
  else dialog->GetIFrameCallback()->Reset(true, 0, 0);
}
