/*
 * Builds the list behind the numbered template links. collect_templates scans each folder, keeps
 * the files whose first bytes fit, has write_template_name make the items, and sorts them. The
 * result lives in one shared vector that is rebuilt in place, so numbers and references taken
 * before a rebuild no longer hold.
 */
#include "workspace/web/WelcomeTemplates.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;

bool ends_with_nocase(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i]) return false;
  return true;
}

int compare_nocase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i])),
              y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // Names equal but for case fall back to an exact comparison, so 0 means identical: "Ink" sorts
  // before "ink", and both before "Inks".
  return a.size() == b.size() ? a.compare(b) : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::vector<TEMPLATE_ITEM>& template_vector() {
  static std::vector<TEMPLATE_ITEM> list;
  return list;
}

bool is_template_file(const std::string& path) {
  char head[8] = {};
  std::ifstream in(path, std::ios::binary);
  // A missing file, or one of fewer than 8 bytes, fails here and is no template.
  if (!in.read(head, sizeof head)) return false;
  return std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
}

TEMPLATE_ITEM write_template_name(const std::string& name, const std::string& folder) {
  TEMPLATE_ITEM item;
  item.name = name;
  std::error_code ec;
  const fs::path file = fs::path(folder) / name;
  // The error_code form reports a failure as false instead of throwing, which leaves the path
  // empty.
  if (fs::is_regular_file(file, ec)) item.path = file.string();
  for (const char* tail : {".rif", ".riff", ".png"})
    if (ends_with_nocase(item.name, tail) && item.name.size() > std::strlen(tail)) {
      item.name.resize(item.name.size() - std::strlen(tail));
      break;
    }
  return item;
}

void collect_templates(const std::vector<std::string>& folders) {
  std::vector<TEMPLATE_ITEM>& list = template_vector();
  list.clear();
  for (const std::string& folder : folders) {
    std::error_code ec;
    // A folder that cannot be opened sets ec and the loop never starts; an error on the way ends
    // this folder only and keeps what was found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      // Kept apart from ec, so one unreadable entry is skipped without ending the scan.
      std::error_code fileError;
      if (!it->is_regular_file(fileError) || !is_template_file(it->path().string())) continue;
      list.push_back(write_template_name(it->path().filename().string(), folder));
    }
  }
  // Stable, so files with the same listed name keep the order of their folders.
  std::stable_sort(list.begin(), list.end(), [](const TEMPLATE_ITEM& a, const TEMPLATE_ITEM& b) {
    return compare_nocase(a.name, b.name) < 0;
  });
}

std::vector<std::string> welcome_template_folders() {
  TKVStringUTF8 name;
  GetIndexString(name, 9880, 5);
  const std::string templates = name.ToUTF8().empty() ? std::string("Templates") : name.ToUTF8();
  std::vector<std::string> folders;
  const std::string support = ContentsManager::GetInstance().GetDomainFolder(kDomainSupport);
  // An empty folder is left out, since "/" + templates would name a folder at the root of the
  // disk.
  if (!support.empty()) folders.push_back(support + "/" + templates);
  const std::string resources = Vonti::Tessary::Framework::BundleResourceFolder();
  if (!resources.empty()) folders.push_back(resources + "/" + templates);
  return folders;
}
