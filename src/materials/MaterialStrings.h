// Entries of the numbered string lists that the materials name, with the text they ship with for
// when the string tables are not there.
#pragma once

#include <string>

std::string material_string(short list, short index, const char* shipped);
