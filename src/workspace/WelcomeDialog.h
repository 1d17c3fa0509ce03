// The welcome and about window's files: its HTML pages lie in the localized resource folder
// "Welcome" (the splash takes its glory shots from that folder's "images/GloryShots").
#pragma once

#include <string>

class CWelcomeDialog {
 public:
  // The folder of the welcome window's pages; false when there is none.
  static bool GetHTMLPath(std::string& folder);
};
