// Installs a scripting host that remembers every alert and error message, and puts the previous
// host back on scope exit.
#pragma once

#include <string>
#include <vector>

#include "scripting/ScriptingHooks.h"

class RecordingHost {
 public:
  RecordingHost() : previous_(scripting_hooks()) {
    alerts().clear();
    errors().clear();
    scriptingErrors().clear();
    prepCalls() = 0;
    prepAnswer() = false;
    scripting_hooks() = ScriptingHooks{
        [](short id) { alerts().push_back(id); },
        [](const char* message) { errors().emplace_back(message); },
        [](unsigned long long) {
          ++prepCalls();
          return prepAnswer();
        },
        [] { ++beeps(); },
        [](short code) { scriptingErrors().push_back(code); },
    };
  }
  ~RecordingHost() { scripting_hooks() = previous_; }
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
  // The codes of the scripting error alerts shown.
  static std::vector<short>& scriptingErrors() {
    static std::vector<short> list;
    return list;
  }
  static int& beeps() {
    static int count = 0;
    return count;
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
  ScriptingHooks previous_;
};
