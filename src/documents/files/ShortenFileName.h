// Names made to fit: a file name longer than a limit (in UTF-16 units, more than 3) keeps its
// start and its end around "..." in the middle, so that both the name and its extension show.
#pragma once

#include <cstddef>

#include "kvcore/strings/KVStringUTF8.h"

void shortenFileName(TKVStringUTF8& name, std::size_t most);
