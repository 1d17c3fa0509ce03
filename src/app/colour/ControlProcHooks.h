#pragma once
// The named procedures of the legacy palette controls that the program's subsystems own, given
// to the palettes' dispatchers. A procedure whose subsystem is not there yet stays unregistered,
// and its name then answers as an unknown one does.

namespace app {

void registerControlProcedures();

}  // namespace app
