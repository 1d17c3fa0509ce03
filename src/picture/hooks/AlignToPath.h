// Whether a brush stroke can be aligned to a path now: the brush controls' align-to-path switch
// answers (installed at start-up); without it nothing can be aligned.
#pragma once

// The brush library's hooks.
struct AlignToPathHooks {
  bool (*align_to_path_test)() = nullptr;
};
// The one record of the process.
AlignToPathHooks& align_to_path_hooks();

bool can_align_to_path();
