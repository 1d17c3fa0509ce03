#include "app/hooks/MaterialHooks.h"

#include "app/dialogs/Alerts.h"
#include "framework/StringTable.h"
#include "kvcore/KVStringUTF8.h"
#include "materials/MaterialHooks.h"
#include "workspace/MessageBox.h"

namespace app {
namespace {

short StopAlert(short id, const std::string& text) {
  ParamText(text.c_str(), "", "", "");
  return stop_alert(id);
}

short CautionAlert(short id, const std::string& text0, const std::string& text1) {
  ParamText(text0.c_str(), text1.c_str(), "", "");
  return caution_alert(id);
}

void ShowMessage(const std::string& group, const std::string& key, const std::string& parameter) {
  const std::string text =
      TKVStringUTF8(Vonti::Tessary::Framework::String::Table::instance().getString(group + "|" + key)).ToUTF8();
  MessageBox::Show(text, parameter);
}

}  // namespace

bool startArtMaterials(AppContext&, std::string&) {
  MaterialHooks& hooks = material_hooks();
  hooks.stop_alert = StopAlert;
  hooks.caution_alert = CautionAlert;
  hooks.message_box = ShowMessage;
  return true;
}

void finalizeArtMaterials() {}

}  // namespace app
