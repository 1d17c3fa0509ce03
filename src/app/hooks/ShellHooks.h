#pragma once
// The shell's own rows of the subsystem table: the dialogs, the program's and
// the localized resource files, the utilities and the interface flag.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startDialogs(AppContext& context, std::string& error);
bool openApplicationResources(AppContext& context, std::string& error);
void closeResourceFiles();
bool findApplicationFolder(AppContext& context, std::string& error);
bool openLocalizedResources(AppContext& context, std::string& error);
bool loadTranslationTable(AppContext& context, std::string& error);
bool initUtilities(AppContext& context, std::string& error);
bool flushEarlyEvents(AppContext& context, std::string& error);
bool interfaceIsUp(AppContext& context, std::string& error);

}  // namespace app
