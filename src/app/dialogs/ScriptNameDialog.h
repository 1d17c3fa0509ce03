// The name of a new recording (dialog 58) or brush look (dialog 94): OK only while the name is
// not empty; a name of 32 characters or more is refused with alert 335.
#pragma once

#include <string>

namespace platform {
class DialogHost;
}

constexpr short kScriptNameDialog = 58;
constexpr short kLookNameDialog = 94;
constexpr short kNameTooLongMessage = 335;  // entry of the messages list; ^0 is the most characters
constexpr std::size_t kScriptNameMaxLength = 31;

// The name the user typed (fewer than 32 characters); false when the user cancels or the dialog
// cannot be shown.
bool ask_script_name(platform::DialogHost& host, std::string& name);
// The same on the program's dialog host, as a length-prefixed name of 256 bytes.
bool ask_script_name(unsigned char* name);

// The look-name dialog, `name` its proposal (empty: the untitled name): true with `result` 1 and
// the name typed, or 2 when cancelled; false when the dialog cannot be shown.
bool ask_look_name(platform::DialogHost& host, std::string& name, short& result);
bool ask_look_name(unsigned char* name, short& result);
