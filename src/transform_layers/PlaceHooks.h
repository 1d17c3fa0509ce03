// How playing back a recorded Place reads the placed file: the reference layers cannot read files
// themselves; the shell installs the reader of the formats library at start-up.
#pragma once

class picture;

struct PlaceHooks {
  // The picture in the file at `path` (length-prefixed, UTF-8), read without a word to the user;
  // null when it is missing or cannot be read. The caller owns it.
  picture* (*read_placed_file)(unsigned char const* path) = nullptr;
};

// The one record of the process.
PlaceHooks& place_hooks();
