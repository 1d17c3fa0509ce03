#pragma once
// The interface framework's rows of the subsystem table: the data-source registry, whose
// persistent sources read "UserPrefs.xml" as it is initialised, the current preset brush, the
// interface built from its description files, and the framework's start-up initializers. The registry is
// finalised, and the file written, by finalize_statics.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Installs the framework's host record, reads the preferences file, then initialises the
// data-source registry.
bool startDataSources(AppContext& context, std::string& error);
// Makes the current-brush source, which reads the stored preset and selects it.
bool selectStoredPresetBrush(AppContext& context, std::string& error);
// Builds the interface from the description files of the interface folder.
bool buildInterface(AppContext& context, std::string& error);
// Selects the current preset again, now that the brushes and the workspace are ready.
bool selectPresetBrushAgain(AppContext& context, std::string& error);
// Tells every framework object that the application has loaded.
bool tellInterfaceLoaded(AppContext& context, std::string& error);
// Deletes the item factory and the interface it built (finalize_statics).
void finalizeInterface();
// Runs the framework's start-up initializers once.
bool activateFrameworkInitializers(AppContext& context, std::string& error);
// Finalises every data source and writes the preferences file; the registry ends.
void finalizeDataSources();

}  // namespace app
