#include "app/commands/CommandsLabels.h"

#include "app/commands/LocalizedResources.h"
#include "kvcore/KVString.h"

UIItemResourceMap::UIItemResourceMap() {
  std::string path;
  if (getLocalizedResource(std::string("MenuStrings.xml"), path)) load(path);
}

UIItemResourceMap& UIItemResourceMap::instance() {
  static UIItemResourceMap map;
  return map;
}

bool GetUIItemString(const std::string& key, std::wstring& text) {
  text = UIItemResourceMap::strings().getString(key);
  return text != mb_to_w(key) || !text.empty();
}
