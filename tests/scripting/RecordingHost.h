// Installs a scripting host that remembers every alert and error message, and puts the previous
// host back on scope exit.
#pragma once

#include <string>
#include <vector>

#include "scripting/ScriptingHost.h"

class RecordingHost {
 public:
  RecordingHost() : previous_(scripting_host()) {
    alerts().clear();
    errors().clear();
    prepCalls() = 0;
    prepAnswer() = false;
    scripting_host() = ScriptingHost{
        [](short id) { alerts().push_back(id); },
        [](const char* message) { errors().emplace_back(message); },
        [](unsigned long long) {
          ++prepCalls();
          return prepAnswer();
        },
    };
  }
  ~RecordingHost() { scripting_host() = previous_; }
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  static std::vector<short>& alerts() {
    static std::vector<short> list;
    return list;
  }
  static std::vector<std::string>& errors() {
    static std::vector<std::string> list;
    return list;
  }
  static int& prepCalls() {
    static int calls = 0;
    return calls;
  }
  static bool& prepAnswer() {
    static bool answer = false;
    return answer;
  }

 private:
  ScriptingHost previous_;
};
