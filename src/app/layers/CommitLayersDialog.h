// The question asked before layers that are not plain image layers are turned into image
// layers (dialog 205), with its "do not ask again" box bound to the preference.
#pragma once

#include "resources/ResourceIds.h"

class cruiser;
namespace platform {
class DialogHost;
}

constexpr short kCommitLayersDialog = resources::kDlogCommitLayers;
constexpr int kCommitDontAskItem = 4;

// True at once for no item or when the preference says not to ask; otherwise true when the
// user confirms, false when the user cancels or the dialog cannot be shown. Ticking item 4
// sets the preference (prefs.commit_question_answer) there and then.
bool commit_all_dialog(platform::DialogHost& host, cruiser* item);
// The same on the program's dialog host; false without one.
bool commit_all_dialog(cruiser* item);
