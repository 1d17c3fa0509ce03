// Whether the current selection can be aligned to a path. The brush library answers once its
// path-aligned variants are loaded; until it installs its test, nothing can be aligned.
#pragma once

using AlignToPathTest = bool (*)();
void SetAlignToPathTest(AlignToPathTest test);

bool can_align_to_path();
