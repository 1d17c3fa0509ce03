// The press on a dialog's list of names that one of them is picked from.
#pragma once

#include "base/Event.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"

// A press on the list of dialog item `item` (drawn in `bounds`) picks its row: OK (`ok`) is on
// while a row is selected, and a double click is OK. False for any other event, which the
// dialog's filter goes on with.
bool list_pick_press(platform::Dialog& d, const platform::Event& event, int& hit, platform::ListView& list,
                     const platform::Rect& bounds, int item, int ok);
