// The digit test the iterative save numbers files with.
#pragma once

#include <string>

#include "kvcore/strings/KVStringUTF8.h"

// Whether the character at `index` is a decimal digit; false past the end.
bool isDigitAt(TKVStringUTF8 const& text, unsigned long index);
