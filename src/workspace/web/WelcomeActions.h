// The actions the welcome window's pages ask for through links of the program's scheme.
#pragma once

#include <string>

// Queues the action the URL names and closes the window; false when there is no window.
bool do_internal_action(const char* url);
// "tessary://left/<path>" and "tessary://right/<path>": the pane shows that page of the HTML
// folder; a path leading out of the folder is refused.
bool navigate_internal(const char* url);
// "tessary://check/true" (anything else: false): whether the window opens at launch.
bool show_checked(const char* url);
// The page of the HTML folder a link names, decoded; empty when it is malformed or leads out.
std::string html_folder_page(const std::string& folder, const char* relative);
