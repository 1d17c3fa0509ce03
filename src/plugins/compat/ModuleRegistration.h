// Finding the filter modules: files named "*.8bf", "*.8ba", "*.8be" or "*.8bi" in the program's
// plugins/ folder, each a shared library exporting its description. A module gets its record
// and, for filters, an item in its category's filter menu; acquire and export modules are listed
// without menu items.
#pragma once

#include <string>

// The folder beside the program; empty when the program's place is unknown (never the current
// folder).
std::string ps_modules_folder();
// Registers the modules of `folder`; the number registered. A file that cannot be loaded or has
// no description is reported and left out.
int register_ps_modules(const std::string& folder);
// Forgets every module (their menu items stay with the registry).
void forget_ps_modules();
