// Every message box of the program: stop, caution and note alerts made from
// alert templates, with texts from the numbered string lists. In the no-alerts
// mode (unattended runs) a message is written to the alert log instead of
// being shown. The log is "alert_log.txt" in the user's data folder.
//
// Every function returns the item that closed the alert, or 1 when nothing
// was shown.
#pragma once

#include <array>
#include <string>

#include "app/dialogs/StringTableIds.h"
#include "base/Event.h"
#include "resources/ResourceIds.h"

class TKVStringUTF8;

enum class AlertKind { Stop, Caution, Note };

// Alert templates of this family.
constexpr short kGenericAlert = resources::kAlrtMessage;                // the whole message is ^0; OK
constexpr short kGenericCancelAlert = resources::kAlrtMessageOrCancel;  // the same with Cancel
constexpr short kStandardAlert = resources::kAlrtStandardAlert;         // ^0 caption, ^1 message

// The four texts ^0 .. ^3 that alert and dialog texts take in.
using AlertTexts = std::array<std::string, 4>;

// Shows alert templates. The program installs the one that shows them on the
// screen; tests install their own.
class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  virtual bool hasTemplate(short id) const = 0;
  // Shows template `id` as an alert of `kind` with `texts` substituted, on the
  // active screen, until the user closes it; the item that closed it.
  virtual short show(AlertKind kind, short id, const AlertTexts& texts) = 0;
  virtual void beep() = 0;
  // The standard alert of the message boxes: `caption` above `text`, a default button titled
  // `first` and, when `second` is not empty, a second one that cancels. The item pressed. By
  // default the generic templates show caption and text as one message.
  virtual short showStandard(const std::string& caption, const std::string& text, const std::string& first,
                             const std::string& second);
};
// None installed: alerts that would be shown are written to standard error.
void SetAlertPresenter(AlertPresenter* presenter);
AlertPresenter* GetAlertPresenter();

// Sets the alert texts (UTF-8), the ones every dialog substitutes; a null text
// leaves that one as it is.
void ParamText(const char* t0, const char* t1, const char* t2, const char* t3);
AlertTexts CurrentParamTexts();

// Entry `index` of string list `list` (UTF-8). The entries that report missing
// resources have a built-in English text for when the string tables are missing.
std::string EntryText(short list, short index);

// `text` with ^1..^3 replaced by the current parameter texts (a file name as ^3), so that a message
// can name them before it becomes ^0 of an alert.
std::string ExpandParamTexts(const std::string& text);

bool NoAlerts();
void SetNoAlerts(bool on);

// `text` (length-prefixed, system encoding) when given, else entry `index` of `list`.
short stop_alert(short list, short index, unsigned char const* text);
short stop_alert(short index);
short caution_alert(short index);
short stop_cancel_alert(short index);
short note_alert(short index);
// Entry `index` of the plug-in messages formatted with the four characters of
// `code` (highest byte first), then `detail` when not empty.
short note_alert_plugin(short index, long code, char const* detail);
// Returns the plug-in host's "not implemented" result '!IMP'.
long unimplemented_msg(short index, long code, char const* argument);
short error(char const* text);
short error_scripting(short index);

// The message boxes' standard alert (see AlertPresenter::showStandard); in no-alerts mode the
// text goes to the log and the answer is 1.
short standard_alert(const std::string& caption, const std::string& text, const std::string& first,
                     const std::string& second);

short caution_alrt(short id);
short stop_alrt(short id);
short note_alrt(short id);

void log_alert_message(char const* text);
void log_alert_message(short id);
void LogAlertMessage(std::wstring const& text);
TKVStringUTF8 GetAlertLogPathName();

// Keyboard equivalents of alert buttons: Escape and Control-period press item 2, Return and
// Enter the default item; only a button may be pressed (`isButton`). True with
// `item` set when the key chose an item.
bool alert_filter(const platform::Event& event, short defaultItem,
                  bool (*isButton)(short item, void* context), void* context, short* item);

void init_utility();
void term_utility();
