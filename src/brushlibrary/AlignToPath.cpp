/*
 * Holds one installed test; without it the answer is false.
 */
#include "brushlibrary/AlignToPath.h"

namespace {
AlignToPathTest g_test = nullptr;
}

void SetAlignToPathTest(AlignToPathTest test) { g_test = test; }

bool can_align_to_path() { return g_test && g_test(); }
