// The library buttons of the paper and gradient palettes: another library file chosen in the
// library file dialog, or the shipped library back. Each ends with the selector read again with its
// workspace element.
#pragma once

#include <string>

#include "materials/LibraryBrowser.h"

constexpr short kAlertOpenDefaultLibrary = 322;

// Papers: when the user's library has changes, caution alert 545 first (Cancel ends, false).
// False when no file was chosen; true once one was, even when it could not be opened.
bool do_paper_library();
// The shipped paper library becomes the user's working copy again; false when it cannot be opened.
bool paper_library_default_proc();

// Gradients: true when a file was chosen and opened; its full path is then in `chosen`.
bool ramp_library_btn_proc(std::string& chosen);
// The user's copy of the shipped gradient library is made anew from the shipped one and opened;
// false when it cannot be removed or opened again.
bool ramp_library_default_proc();

// Weaves: true when a file was chosen and opened; its full path is then in `chosen`.
bool weaving_library_btn_proc(std::string& chosen);
// The user's copy of the shipped weave library is made anew and becomes the library; false when
// it cannot be removed or opened again.
bool weaving_library_default_proc();
// The contents' weave file (opened in the user's folder when it is not yet) becomes the library;
// false when it cannot be opened.
bool open_default_weaving_library();
// The library `name` in the current library's folder, or the contents' file for the default name;
// the selector read again. False (alert 313, the library kept) when it cannot be opened.
bool open_weaving_library_named(const std::string& name);
