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

bool GetUIItemString(const std::string& key, std::wstring& text) {
  text = UIItemResourceMap::strings().getString(key);
  return text != mb_to_w(key) || !text.empty();
}
