// The pattern and nozzle libraries' commands: opening another library (kept in the preferences),
// going back to the default one, and opening both families at start-up.
#pragma once

#include "app/commands/CommandsTypes.h"

// At start-up: the application and user libraries of each family; a library chosen earlier (its
// path kept in the preferences) takes the application library's place when it is still there.
void open_start_portfolio_libraries();
// Whatever of the user's libraries still waits (the empty ones a first start makes), each with the
// workspace's list of its family, which reads it and which the interface's selectors left for then.
// Start-up leaves this for after ready.
void make_waiting_user_libraries();

// Open Pattern Library: the library file dialog; the chosen file becomes the application library
// and its path is kept. False when cancelled or it could not be opened (the libraries then stay).
bool pattern_library_btn_proc();
// Open Default Pattern Library: the libraries of the contents again, the kept path forgotten.
bool pattern_library_default_proc();
bool nozzle_library_btn_proc();
bool nozzle_library_default_proc();

void CMDOpenPatternLibrary(const CMDParams& params);
void CMDOpenDefaultPatternLibrary(const CMDParams& params);
void CMDOpenNozzleLibrary(const CMDParams& params);
void CMDOpenDefaultNozzleLibrary(const CMDParams& params);
// The library movers of the two families: the user library and the application library on the
// left; the selector read again after a change.
void CMDPatternMover(const CMDParams& params);
void CMDNozzleMover(const CMDParams& params);
