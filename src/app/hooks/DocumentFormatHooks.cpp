/*
 * Two start-up steps prepare document reading: one installs the resource flippers, the other gives
 * the documents code its user folder and message boxes, then starts the raster stream's coder.
 * Message keys become text here before an alert shows them.
 */
#include "app/hooks/DocumentFormatHooks.h"

#include "app/dialogs/Alerts.h"
#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/ResourceByteOrder.h"
#include "documents/RiffStream.h"
#include "framework/StringTable.h"
#include "kvcore/KVStringUTF8.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

std::string UserFolder() { return ContentsManager::GetInstance().GetUserContentsFolder(); }

// The text of a key ("Group|Key"), the key itself when the tables lack it; ^1..^3 from the alert texts.
std::string MessageText(std::string const& key) {
  std::wstring const found = Vonti::Tessary::Framework::String::Table::instance().getString(key);
  return ExpandParamTexts(found.empty() ? key : TKVStringUTF8(found).ToUTF8());
}

short ShowMessageBox(std::string const& key, MessageBoxType type) {
  // The message is fully expanded before ParamText replaces the texts that its own markers were
  // read from.
  ParamText(MessageText(key).c_str(), nullptr, nullptr, nullptr);
  return type == kMessageQuestion ? caution_alrt(kGenericCancelAlert) : stop_alrt(kGenericAlert);
}

}  // namespace

bool installResourceFlippers(AppContext&, std::string&) {
  InstallFlippers();
  return true;
}

bool startDocumentReader(AppContext&, std::string& error) {
  DocumentsHooks& hooks = documents_hooks();
  hooks.user_folder = UserFolder;
  hooks.message_box = ShowMessageBox;
  // The hooks are already set when this runs, so they stay in place even if it fails.
  if (riff_init()) return true;
  error = "no memory for the raster stream's coder";
  return false;
}

}  // namespace app
