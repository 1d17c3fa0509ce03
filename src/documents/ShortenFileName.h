// Names made to fit: a file name longer than a limit keeps its start and its
// end around a middle ellipsis, so that both the name and its extension show.
#pragma once

#include <cstddef>

#include "kvcore/KVStringUTF8.h"

void shortenFileName(TKVStringUTF8& name, std::size_t most);
