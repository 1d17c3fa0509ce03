#pragma once
// The commands of the Weaves card and its menu: saving the current weave under a name, the colour
// sets taken from and put into it, another weave library or the shipped one back, and showing the
// card. The weave library's path is kept in the preferences.

#include <string>

#include "app/commands/CommandsTypes.h"

constexpr short kSaveWeaveDialog = 5;

// Asks for the name to save the weave as (dialog 5), starting from `name`: Save only with a name,
// and one of 32 or more characters refused (alert 335) with the dialog left up. False when
// cancelled or when there is no dialog to ask in.
bool get_save_name(std::string& name);
// Save Weave: the name asked, the weave stored in the current library (alert 190 before one of
// that name is replaced; answer 2 keeps the library), its icon made, the selector on it.
bool save_weaving_btn();

// "MenuWeavePal|Save_Weave", "MenuWeavePal|Get_Color_Set", "MenuWeavePal|Put_Color_Set".
void CMDSaveWeave(const CMDParams& params);
void CMDGetWeaveColorSet(const CMDParams& params);
void CMDPutColorSetInWeave(const CMDParams& params);
// "MenuGradientsPal|Open_Weaving_Lib" and "MenuUnknown|OpenDefaultWeavingLib" (after alert 322).
void CMDOpenWeavingLibrary(const CMDParams& params);
void CMDOpenDefaultWeavingLibrary(const CMDParams& params);
// "MenuUnknown|LaunchWeavePal": the Weaves card shown.
void CMDLaunchWeavePal(const CMDParams& params);

// The weave library the preferences keep, opened at start-up in place of the shipped one;
// otherwise the contents' weave file. Nothing when neither can be opened.
void open_start_weave_library();

class DispatcherFunctions;
// The card's sliders and check box under the names the legacy operations use.
void bind_weave_palette_functions(DispatcherFunctions& functions);
