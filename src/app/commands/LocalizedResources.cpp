#include "app/commands/LocalizedResources.h"

#include <filesystem>
#include <system_error>

#include "framework/BundleResources.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace fs = std::filesystem;

bool getLocalizedResource(const std::string& name, std::string& path) {
  const std::size_t slash = name.find('/');
  const std::string first = name.substr(0, slash);
  std::string found;
  if (!Vonti::Tessary::Framework::FindLocalizedResource(first, found)) return false;
  if (slash == std::string::npos) {
    path = found;
    return true;
  }
  const std::string rest = name.substr(slash + 1);
  // The rest stays inside the found folder.
  const fs::path inner = fs::path(rest).lexically_normal();
  if (rest.empty() || inner.is_absolute() || inner.begin() == inner.end() || *inner.begin() == "..")
    return false;
  const std::string full = found + "/" + inner.string();
  std::error_code ec;
  if (!fs::exists(full, ec)) return false;
  path = full;
  return true;
}

bool getLocalizedResource(const TKVStringUTF8& name, TKVStringUTF8& path) {
  std::string found;
  if (!getLocalizedResource(name.ToUTF8(), found)) return false;
  path.FromCPtr(found.c_str());
  return true;
}

bool getParentPath(const std::wstring& path, std::wstring& parent) {
  std::wstring p = path;
  if (!p.empty() && p.back() == L'/') p.pop_back();
  const std::size_t cut = p.rfind(L'/');
  if (cut == std::wstring::npos || cut == 0) return false;
  parent = p.substr(0, cut);
  return true;
}

std::wstring getLocalizedPath(const std::wstring& path) {
  // The file system takes the path as its UTF-8 bytes; a std::filesystem::path
  // made from the wide string would need a locale and throw on any non-ASCII
  // character.
  std::error_code ec;
  if (!fs::exists(fs::path(TKVStringUTF8(path).ToUTF8()), ec)) return path;
  std::wstring trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == L'/') trimmed.pop_back();
  // Names show as they are on this system: no translated folder names.
  const std::size_t slash = trimmed.rfind(L'/');
  const std::wstring display = slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
  std::wstring parent;
  if (!getParentPath(trimmed, parent)) return display;
  return getLocalizedPath(parent) + static_cast<wchar_t>(TKVFile::GetSeparator()) + display;
}

void LocalNameToPathName(const TKVStringUTF8& name, TKVStringUTF8& path) {
  TKVStringUTF8 folder;
  TKVFile::GetAppPath(folder, false);
  folder += TKVFile::GetSeparator();
  path = folder + name;
}
