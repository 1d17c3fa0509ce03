/*
 * Locates the program's resource folder and picks the best language copy of a file inside it. A
 * lookup first settles the folder, then turns the environment's locale variables into an ordered
 * list of language tags, and tests one candidate path after another until one exists. File system
 * tests report errors as "not there" instead of throwing.
 */
#include "framework/BundleResources.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {
namespace {

namespace fs = std::filesystem;

std::string g_override;

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string ProgramFolder() {
  TKVStringUTF8 folder;
  if (TKVFile::GetAppPath(folder, false) != kKVNoErr) return std::string();
  return folder.ToUTF8();
}

// "de_CH.UTF-8@euro" -> "de_CH", "de"; nothing for C and POSIX.
void AddLanguage(std::string tag, std::vector<std::string>& out) {
  tag = tag.substr(0, tag.find_first_of(".@"));
  if (tag.empty() || tag == "C" || tag == "POSIX") return;
  // A language tag names a folder: letters, digits, '_' and '-' only.
  for (char c : tag)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return;
  // Keeps the first position of a repeated tag: LANGUAGE "de_CH:fr" with LANG "de_CH" gives de_CH,
  // de, fr.
  auto add = [&out](const std::string& t) {
    for (const std::string& have : out)
      if (have == t) return;
    out.push_back(t);
  };
  add(tag);
  // Only '_' separates a region, so a tag written with '-' is kept whole and gets no shorter form.
  if (std::size_t cut = tag.find('_'); cut != std::string::npos) add(tag.substr(0, cut));
}

}  // namespace

std::string BundleResourceFolder() {
  if (!g_override.empty()) return g_override;
  // The override and the variable are looked at on each call, ahead of the cached folder, so a
  // change to either takes effect at once.
  if (const char* env = std::getenv("JOTTERINE_RESOURCES"); env && env[0] == '/' && IsFolder(env)) return env;
  // The folder beside the program stays where it is found: a start asks for it hundreds of times
  // (every label of the menus), and each look would ask the file system again.
  static const std::string* found = nullptr;
  // Only a successful search is remembered; after a failure the next call searches again.
  if (found) return *found;
  const std::string program = ProgramFolder();
  if (program.empty()) return std::string();
  std::string folder;
  if (IsFolder(program + "/resources")) {
    folder = program + "/resources";
  } else {
    std::error_code ec;
    const fs::path installed = fs::weakly_canonical(fs::path(program) / ".." / "share" / "jotterine", ec);
    if (ec || !IsFolder(installed.string())) return std::string();
    folder = installed.string();
  }
  found = new std::string(std::move(folder));
  return *found;
}

void SetBundleResourceFolder(const std::string& folder) { g_override = folder; }

std::vector<std::string> PreferredLanguages() {
  std::vector<std::string> out;
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string all(list);
    std::size_t start = 0;
    // The bound includes all.size() so that a final empty entry ends the loop normally;
    // AddLanguage drops empty entries.
    while (start <= all.size()) {
      std::size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      AddLanguage(all.substr(start, end - start), out);
      start = end + 1;
    }
  }
  // The first of these that is set is the locale in force.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to the empty string counts as unset, and the next one is tried.
    if (const char* value = std::getenv(variable); value && *value) {
      AddLanguage(value, out);
      break;
    }
  }
  return out;
}

bool FindLocalizedResource(const std::string& name, std::string& path) {
  // The name becomes the last part of a path, so separators and the dot folders are refused to
  // keep the result inside the resource folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
  const std::string folder = BundleResourceFolder();
  if (folder.empty()) return false;
  std::vector<std::string> languages = PreferredLanguages();
  // English comes after the user's own languages; if it is already among them, the second test
  // merely repeats the first.
  languages.push_back("en");
  for (const std::string& language : languages) {
    const std::string candidate = folder + "/locale/" + language + "/" + name;
    if (Exists(candidate)) {
      path = candidate;
      return true;
    }
  }
  const std::string plain = folder + "/" + name;
  if (!Exists(plain)) return false;
  path = plain;
  return true;
}

}  // namespace Vonti::Tessary::Framework
