// The filter-module host's record of one module file (a shared library with its description),
// the list of them, and the three steps around every run: preparing the module (loading its code
// and opening its resource file), calling its entry with one selector, and releasing it with the
// error report that follows a run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/compat/HostResults.h"
#include "plugins/compat/sdk/PIModule.h"

using ePlugintype = uint32_t;     // psapi::kFilterKind, kAcquireKind, kExportKind, kFormatKind
using ePluginsubtype = uint32_t;  // 0, 'Read' or 'Save'
constexpr ePluginsubtype kSubtypeRead = psapi::FourCC("Read");
constexpr ePluginsubtype kSubtypeSave = psapi::FourCC("Save");

struct sPluginInfo {
  std::string file;  // the module's path
  std::string name;
  std::string category;
  ePlugintype kind = 0;
  int64_t modTime = 0;  // nanoseconds of the file's modification time when registered
  int16_t codeResID = 0;
  uint32_t codeResType = 0;
  uint8_t modeFlags[4] = {};
  bool valid = true;
  bool isFragment = true;  // code in a shared library; otherwise a code resource
  std::string workFolder;
  int16_t resFileRef = 0;  // the open resource file; 0 when closed
  int16_t curResFile = 0;
  bool codeResource = false;    // the code resource was found
  char** parameters = nullptr;  // the filter's parameters, kept from run to run; owned
  void* connection = nullptr;   // the loaded library
  std::string entryName;
  psapi::PluginEntry entry = nullptr;
  bool progressStarted = false;
  bool userAborted = false;
  bool canRead = false, canSave = false;
  int32_t maxExportPlanes = 0;
  uint8_t inHandling[8] = {};
  uint8_t outHandling[8] = {};
  uint8_t noHostMask[8] = {};
  std::string ownForkPath;  // the empty resource file made for a module that has none

  ~sPluginInfo();
};

// Every registered module, emptied when the program ends.
std::vector<std::unique_ptr<sPluginInfo>>& aPluginInfoArrayBase();

struct PSHostState {
  bool gFailedHostProc = false;
  sPluginInfo* gProgressMeterOwners_PluginInfo = nullptr;
};
PSHostState& ps_host_state();

int32_t PreparePluginForExecution(sPluginInfo* info, ePlugintype kind, ePluginsubtype subtype);
void DoPlugIn(sPluginInfo* info, int16_t selector, void* block, intptr_t* data, int16_t* result);
int32_t ReleasePlugin(sPluginInfo* info, ePluginsubtype subtype, int32_t error);
int32_t ReRegisterPlugin(sPluginInfo* info);
void Display_PSHostErrorMessage(int32_t error);
inline uint32_t GetHostSig() { return psapi::kHostSignature; }
inline int32_t ConvertErrorCodeToPSPIErrorCode(int32_t error) { return error; }

// The modification time of a file in nanoseconds; false when it cannot be read.
bool module_file_time(const std::string& path, int64_t& time);
// Loading a module's library: the calls tests replace to make a step fail.
struct ModuleLoader {
  void* (*open)(const char* path) = nullptr;
  void* (*symbol)(void* library, const char* name) = nullptr;
  void (*close)(void* library) = nullptr;
};
ModuleLoader& module_loader();
// The last loading error, for the report.
std::string const& module_load_problem();
