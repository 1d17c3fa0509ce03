#pragma once
// The one place where the functions named by the legacy dispatcher's operations are bound to
// code. A part of the program that arrives adds one line per function to CommandsBindings.cpp.

class DispatcherFunctions;

// Binds every function of the dispatcher's operations that exists.
void bind_landed_dispatcher_functions(DispatcherFunctions& functions);
