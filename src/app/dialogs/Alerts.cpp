#include "app/dialogs/Alerts.h"

#include <cstdio>
#include <string>

#include "app/dialogs/DialogsState.h"
#include "app/dialogs/TextFormat.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/ParamText.h"
#include "platform/dialogs/Dialog.h"
#include "workspace/UserFolders.h"
#include "workspace/SplashScreen.h"

namespace {

AlertPresenter*& g_presenter = dialogs_state().alert_presenter;
bool& g_noAlerts = dialogs_state().no_alerts;

constexpr char kLogFileName[] = "alert_log.txt";
constexpr long kNotImplemented = ('!' << 24) | ('I' << 16) | ('M' << 8) | 'P';

// Texts the program carries itself, for the alerts that say its resources are
// missing: without the string tables they would read "~1_251~".
struct BuiltInText {
  short list, index;
  const char* text;
};
constexpr BuiltInText kBuiltInTexts[] = {
    {kMessagesList, kAlertLocalizedFileMissing,
     "Jotterine cannot find or open its resource file \xE2\x80\x9C^3\xE2\x80\x9D. Please reinstall "
     "Jotterine."},
    {kFileNamesList, kLocalizedFileEntry, "Jotterine.rsrc"},
};

// What the string table gives for an entry it lacks: nothing, or "~<list>_<index>~".
bool IsMissingEntry(const std::string& text, short list, short index) {
  return text.empty() || text == "~" + std::to_string(list) + "_" + std::to_string(index) + "~";
}

}  // namespace

std::string EntryText(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  std::string utf8 = text.ToUTF8();
  if (IsMissingEntry(utf8, list, index))
    for (const BuiltInText& b : kBuiltInTexts)
      if (b.list == list && b.index == index) return b.text;
  return utf8;
}

// A message may name the other texts (a file name as ^3): they are put in
// before the message itself becomes ^0.
std::string ExpandParamTexts(const std::string& text) {
  std::string message;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '3') {
      message += platform::paramText(text[i + 1] - '0');
      ++i;
    } else {
      message += text[i];
    }
  }
  return message;
}

namespace {

const char* KindName(AlertKind kind) {
  switch (kind) {
    case AlertKind::Stop:
      return "stop";
    case AlertKind::Caution:
      return "caution";
    case AlertKind::Note:
      return "note";
  }
  return "";
}

// Shows template `id` with the current texts. A missing template never blocks:
// a stop alert beeps, the others say so through error().
short ShowTemplate(AlertKind kind, short id) {
  if (g_presenter && !g_presenter->hasTemplate(id)) {
    if (kind == AlertKind::Stop) {
      g_presenter->beep();
      return 1;
    }
    char text[64];
    std::snprintf(text, sizeof text, "ALRT not found - %d", id);
    error(text);
    return 1;
  }
  if (g_noAlerts) {
    log_alert_message(id);
    return 1;
  }
  if (!g_presenter) {
    // Nowhere to show it: the message still reaches the user's terminal.
    std::fprintf(stderr, "jotterine: %s alert %d: %s\n", KindName(kind), id, platform::paramText(0).c_str());
    return 1;
  }
  return g_presenter->show(kind, id, CurrentParamTexts());
}

// Shows `message` as ^0 of the template, or logs it in no-alerts mode (the
// message itself, which says more than the template's number).
short MessageAlert(AlertKind kind, short templateId, const std::string& text) {
  const std::string message = ExpandParamTexts(text);
  if (g_noAlerts) {
    log_alert_message(message.c_str());
    return 1;
  }
  ParamText(message.c_str(), nullptr, nullptr, nullptr);
  return ShowTemplate(kind, templateId);
}

}  // namespace

short AlertPresenter::showStandard(const std::string& caption, const std::string& text, const std::string&,
                                   const std::string& second) {
  const short id = second.empty() ? kGenericAlert : kGenericCancelAlert;
  if (!hasTemplate(id)) return 1;
  return show(AlertKind::Note, id, {caption + "\n" + text, "", "", ""});
}

short standard_alert(const std::string& caption, const std::string& text, const std::string& first,
                     const std::string& second) {
  if (g_noAlerts) {
    log_alert_message(text.c_str());
    return 1;
  }
  if (!g_presenter) {
    std::fprintf(stderr, "jotterine: %s\n", text.c_str());
    return 1;
  }
  return g_presenter->showStandard(caption, text, first, second);
}

void SetAlertPresenter(AlertPresenter* presenter) { g_presenter = presenter; }
AlertPresenter* GetAlertPresenter() { return g_presenter; }

void ParamText(const char* t0, const char* t1, const char* t2, const char* t3) {
  const char* texts[4] = {t0, t1, t2, t3};
  for (int i = 0; i < 4; ++i)
    if (texts[i]) platform::setParamText(i, texts[i]);
}

AlertTexts CurrentParamTexts() {
  return {platform::paramText(0), platform::paramText(1), platform::paramText(2), platform::paramText(3)};
}

bool NoAlerts() { return g_noAlerts; }
void SetNoAlerts(bool on) { g_noAlerts = on; }

short stop_alert(short list, short index, unsigned char const* text) {
  // The splash window closes first: no splash may cover the alert.
  DisposeSplash();
  const std::string message = text ? TKVStringUTF8(text).ToUTF8() : EntryText(list, index);
  return MessageAlert(AlertKind::Stop, kGenericAlert, message);
}

short stop_alert(short index) { return stop_alert(kMessagesList, index, nullptr); }

// These two always go through their template: in no-alerts mode the log gets
// the template's line ("Alert number '6' was triggered."), not the message.
short caution_alert(short index) {
  ParamText(ExpandParamTexts(EntryText(kMessagesList, index)).c_str(), nullptr, nullptr, nullptr);
  return ShowTemplate(AlertKind::Caution, kGenericAlert);
}

short stop_cancel_alert(short index) {
  ParamText(ExpandParamTexts(EntryText(kMessagesList, index)).c_str(), nullptr, nullptr, nullptr);
  return ShowTemplate(AlertKind::Stop, kGenericCancelAlert);
}

short note_alert(short index) {
  return MessageAlert(AlertKind::Note, kGenericAlert, EntryText(kMessagesList, index));
}

short note_alert_plugin(short index, long code, char const* detail) {
  std::vector<FormatArgument> bytes;
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.emplace_back(static_cast<long>(static_cast<signed char>((code >> shift) & 0xFF)));
  std::string message = FormatMessage(EntryText(kPluginMessagesList, index), bytes);
  if (detail && *detail) message += detail;
  return MessageAlert(AlertKind::Note, kGenericAlert, message);
}

long unimplemented_msg(short index, long code, char const* argument) {
  const std::string detail = FormatMessage(EntryText(kPluginDetailsList, kPluginNotAvailableEntry),
                                           {FormatArgument(std::string(argument ? argument : ""))});
  note_alert_plugin(index, code, detail.c_str());
  return kNotImplemented;
}

short error(char const* text) { return MessageAlert(AlertKind::Stop, kGenericAlert, text ? text : ""); }

short error_scripting(short index) {
  // Unattended runs play scripts too: in no-alerts mode the error goes to the
  // log instead of stopping the run with a modal alert.
  return MessageAlert(AlertKind::Stop, kGenericAlert, EntryText(kScriptErrorsList, index));
}

short caution_alrt(short id) { return ShowTemplate(AlertKind::Caution, id); }
short stop_alrt(short id) { return ShowTemplate(AlertKind::Stop, id); }
short note_alrt(short id) { return ShowTemplate(AlertKind::Note, id); }

TKVStringUTF8 GetAlertLogPathName() {
  // The user's data folder: the program's own folder is not writable once installed.
  const std::string folder = workspace::UserDataFolder();
  TKVStringUTF8 path;
  if (!folder.empty()) path.FromCPtr((folder + "/" + kLogFileName).c_str());
  return path;
}

void log_alert_message(char const* text) {
  const std::string path = GetAlertLogPathName().ToUTF8();
  if (path.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "a+");
  if (!f) return;  // the message is lost; nothing else can be done here
  std::fprintf(f, "Alert: %s\n", text ? text : "");
  std::fclose(f);
}

void log_alert_message(short id) {
  char text[64];
  std::snprintf(text, sizeof text, "Alert number '%d' was triggered.", id);
  log_alert_message(text);
}

void LogAlertMessage(std::wstring const& text) { log_alert_message(TKVStringUTF8(text).ToUTF8().c_str()); }

bool alert_filter(const platform::Event& event, short defaultItem,
                  bool (*isButton)(short item, void* context), void* context, short* item) {
  if (event.type != platform::EventType::KeyDown) return false;
  short chosen = 0;
  if (platform::isCancelKey(event)) chosen = 2;
  else if (event.keyCode == platform::kKeyReturn || event.keyCode == platform::kKeyEnter)
    chosen = defaultItem;
  if (chosen == 0 || !isButton || !isButton(chosen, context)) return false;
  if (item) *item = chosen;
  return true;
}

void init_utility() {}
void term_utility() {}
