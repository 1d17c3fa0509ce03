// The dialog that asks for the name a new library item is kept under.
#pragma once

#include <string>

// Asks in dialog `dialog_id` (OK 1, Cancel 2, the name's field 3) for a name, the field filled
// with `name` first: OK only with a name, and one of `limit` or more characters refused with alert
// `too_long`, the dialog left up. False when cancelled or when there is no dialog to ask in.
bool ask_material_name(short dialog_id, std::string& name, int limit, short too_long);
