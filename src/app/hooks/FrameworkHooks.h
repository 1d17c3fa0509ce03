#pragma once
// The interface framework's rows of the subsystem table: the data-source registry, whose
// persistent sources read "UserPrefs.xml" as it is initialised, and the framework's start-up
// initializers. The registry is finalised, and the file written, by finalize_statics.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Installs the framework's host record, reads the preferences file, then initialises the
// data-source registry.
bool startDataSources(AppContext& context, std::string& error);
// Runs the framework's start-up initializers once.
bool activateFrameworkInitializers(AppContext& context, std::string& error);
// Finalises every data source and writes the preferences file; the registry ends.
void finalizeDataSources();

}  // namespace app
