// Whether an opened library file can be trusted: its header, its lists and the pointers and tables
// of its records must lie within its tiles, and its records must tile their space, before any
// operation follows them.
#pragma once

#include <cstdint>
#include <string>

struct portfolio_port;

// What is wrong with the file `port` has open (its header read), `fileBytes` long, in words; empty
// when nothing is.
std::string portfolio_damage(portfolio_port* port, std::int64_t fileBytes);
