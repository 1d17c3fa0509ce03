// The library files the program keeps open while it runs, and opening a library file so that a
// file open already is shared rather than opened twice. The browser and the mover never close a
// library they did not open.
#pragma once

#include <cstdint>
#include <string>

struct portfolio_port;

// A library file whose resources cannot be opened even read-only.
constexpr short kAlertLibraryNotOpened = 19;

// The resources of the library at `path`, read-write when the file allows it, the current
// resource file kept; `wasOpen` tells that the file was open already (its reference is shared).
// -1 after stop alert 19 when it cannot be opened at all.
std::int16_t open_library_rsrc_file(const std::string& path, bool& wasOpen);
// The portfolio file the program holds open for `path`, or null.
portfolio_port* global_port_for(const std::string& path);
bool is_global_port(const portfolio_port* port);
