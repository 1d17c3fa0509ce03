#include "workspace/WelcomeDialog.h"

#include <filesystem>

#include "framework/BundleResources.h"

bool CWelcomeDialog::GetHTMLPath(std::string& folder) {
  std::string found;
  if (!Vonti::Tessary::Framework::FindLocalizedResource("Welcome", found)) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(found, ec)) return false;
  folder = found;
  return true;
}
