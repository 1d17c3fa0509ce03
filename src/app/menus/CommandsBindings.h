#pragma once
// The one place where the functions named by the command rows and by the
// legacy dispatcher's operations are bound to code. A part of the program that
// arrives adds one line per function to CommandsBindings.cpp.

class DispatcherFunctions;

// Binds every command handler and update function that exists (run once, on the
// first use of the command table).
void bind_landed_commands();
// Binds every function of the dispatcher's operations that exists.
void bind_landed_dispatcher_functions(DispatcherFunctions& functions);
