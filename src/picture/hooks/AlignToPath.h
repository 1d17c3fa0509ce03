// Whether the current selection can be aligned to a path. The brush library will answer once it
// has path-aligned variants (its slot is listed as not built in base/hooks/HooksTable.def); until
// then nothing can be aligned.
#pragma once

// The brush library's hooks.
struct AlignToPathHooks {
  bool (*align_to_path_test)() = nullptr;
};
// The one record of the process.
AlignToPathHooks& align_to_path_hooks();

bool can_align_to_path();
