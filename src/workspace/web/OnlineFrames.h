// The welcome panes' frames: online content from a server or an offline page of the HTML folder.
// A page names both in a navigation link; the program asks the bundle whether the server can be
// reached, writes the chosen target into the page and calls the page's function that loads the
// frame. A one-shot timer on the tick clock decides for offline when no answer comes in time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CWelcomeDialog;

// True for "http://", "https://" and "ftp://" (case-sensitive).
bool IsOnlineProtocol(const char* url);
// The host of an online target: after the first "://" when it carries its scheme, else from the
// start; up to the first '/'. Empty when there is none.
std::string get_server_name(const std::string& url, bool skipScheme);
// The value of `key` in a navigation URL (up to the next ';'), or nothing when the key is absent
// or its value empty; values are cut to 1023 bytes.
std::optional<std::string> get_target_browser_url(const std::string& url, const char* key);

class CIFrameCallback {
 public:
  explicit CIFrameCallback(CWelcomeDialog* dialog);
  virtual ~CIFrameCallback();
  CIFrameCallback(const CIFrameCallback&) = delete;
  CIFrameCallback& operator=(const CIFrameCallback&) = delete;

  void Reset(bool start, int expected, int seconds);
  void StartTimer(int seconds);
  void StopTimer();
  void RemoveTimer() { StopTimer(); }
  // A frame came from the network: at the expected count both panes load their frames.
  void IFrameLoaded();
  bool TimerArmed() const { return m_timer != 0; }
  CWelcomeDialog* GetWelcomeDialog() const { return m_pDialog; }

 private:
  CWelcomeDialog* m_pDialog;
  int m_nLoaded = 0;
  int m_nExpected = 0;
  std::uint32_t m_timer = 0;
};

// The reachability answer the bundle gives later.
void ServerWasReachedCallback(bool reachable, void* info);
