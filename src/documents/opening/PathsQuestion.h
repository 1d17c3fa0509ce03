// The question asked before the selection paths of a file being opened become shapes, and the
// answer kept for the rest of the run (a recorded open plays back with the answer it was given).
#pragma once

// 1 convert, 0 leave the paths out, 2 the box was answered otherwise (the open is abandoned).
short ask_to_convert_paths_to_shapes();
// The answer for this open: asked, unless the caller reuses the answer kept from before.
short paths_answer(bool reuse_answer);
