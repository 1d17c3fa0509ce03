#pragma once
// What some effect commands settle before their operation runs, and whether they acted.

// Brightness/Contrast reads the image without tracing paper: with a clone source and tracing
// paper on, alert 81 asks to turn it off. False when declined (nothing is done).
bool tracing_paper_cleared();
// Commit Transform: the current reference layer rendered into an image layer; false when the
// current layer is no reference layer (nothing is done).
bool commit_current_transform();
