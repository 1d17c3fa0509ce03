#include "app/commands/CommandsLabels.h"

#include <memory>

#include "app/commands/LocalizedResources.h"
#include "framework/BundleResources.h"
#include "kvcore/strings/KVString.h"

UIItemResourceMap::UIItemResourceMap() : folder_(Vonti::Tessary::Framework::BundleResourceFolder()) {
  std::string path;
  if (getLocalizedResource(std::string("MenuStrings.xml"), path)) load(path);
}

namespace {
std::unique_ptr<UIItemResourceMap>& labels() {
  static std::unique_ptr<UIItemResourceMap> map;
  return map;
}
}  // namespace

UIItemResourceMap& UIItemResourceMap::instance() {
  // Read again when the resources moved (tests point the program at other folders).
  if (!labels() || labels()->folder_ != Vonti::Tessary::Framework::BundleResourceFolder())
    labels().reset(new UIItemResourceMap);
  return *labels();
}

void UIItemResourceMap::finalize() { labels().reset(); }

namespace {
// The keys are plain ASCII names ("MenuFile|Quit"), the same in every encoding: a start looks up
// hundreds of them, and each would go through the converter twice.
std::wstring wide_key(const std::string& key) {
  for (const char c : key)
    if (static_cast<unsigned char>(c) >= 0x80) return mb_to_w(key);
  return std::wstring(key.begin(), key.end());
}
}  // namespace

bool GetUIItemString(const Vonti::Tessary::Framework::String::Table& labels, const std::string& key,
                     std::wstring& text) {
  const std::wstring wide = wide_key(key);
  text = labels.getString(wide, '|');
  return text != wide || !text.empty();
}

bool GetUIItemUtf8(const Vonti::Tessary::Framework::String::Table& labels, const std::string& key,
                   std::string& text) {
  for (const char c : key)
    if (static_cast<unsigned char>(c) >= 0x80) {
      std::wstring wide;
      const bool found = GetUIItemString(labels, key, wide);
      text = w_to_utf8(wide);
      return found;
    }
  text = labels.getUtf8(key, '|');
  return text != key || !text.empty();
}

bool GetUIItemString(const std::string& key, std::wstring& text) {
  return GetUIItemString(UIItemResourceMap::strings(), key, text);
}
