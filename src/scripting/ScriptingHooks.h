// What the scripting library needs of the program around it: alerts and memory. The application
// installs these when its shell starts; until then, and in tools without an interface, an alert is
// not shown and nobody is asked for memory.
#pragma once

#include <cstdint>

// The alerts the registries show; each names the registration that failed.
constexpr short kAlertScriptOutOfMemory = 11;
constexpr short kAlertKeywordTableFull = 458;
constexpr short kAlertKeywordRegisteredTwice = 459;
constexpr short kAlertTokenNumberOutOfRange = 460;
constexpr short kAlertTokenTaken = 461;
constexpr short kAlertParameterNumberOutOfRange = 462;
constexpr short kAlertParameterTaken = 463;

struct ScriptingHooks {
  void (*stop_alert)(short id) = nullptr;
  void (*error)(const char* message) = nullptr;  // the error alert with a message of its own
  // Makes `bytes` of memory free (the raster engine pages tiles out); false when it cannot.
  bool (*memory_prep)(unsigned long long bytes) = nullptr;
  void (*beep)() = nullptr;
  // The scripting error alert with entry `code` of the scripting error string list.
  void (*error_scripting)(short code) = nullptr;
};

// The one record of the process.
ScriptingHooks& scripting_hooks();

// Senders that do nothing while their hook is not installed.
void scripting_stop_alert(short id);
void scripting_error(const char* message);
bool scripting_memory_prep(unsigned long long bytes);
