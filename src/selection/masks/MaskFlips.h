// Mirroring a mask channel of the document across the document's width or height, as the canvas
// flips do to every channel.
#pragma once

struct user_mask;

// Every row of the channel reversed, over the current document's width and height.
void user_mask_flip_horizontal(user_mask* m);
// Row r becomes row height - 1 - r.
void user_mask_flip_vertical(user_mask* m);
