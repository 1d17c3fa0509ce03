// The Preferences menu: every page opens the one preferences dialog.
#pragma once

// Binds the preference commands whose action is the dialog.
void bind_prefs_commands();
