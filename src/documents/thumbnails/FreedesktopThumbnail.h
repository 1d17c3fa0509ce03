// A saved file's thumbnail for file managers, as the freedesktop thumbnail convention keeps them:
// a PNG in $XDG_CACHE_HOME/thumbnails/normal (~/.cache by default) named by the MD5 digest of the
// file's file:// address, carrying that address (Thumb::URI) and the file's modification time
// (Thumb::MTime). Replaced whole on every save.
#pragma once

#include <string>

// The file:// address of an absolute path, bytes outside the unreserved set and "/" escaped.
std::string file_uri(std::string const& path);
// Where the thumbnail of the file at `path` is kept; empty when no cache folder is known.
std::string freedesktop_thumbnail_path(std::string const& path);
// Writes the thumbnail block (host order, as createThumbnail makes it) for the file at `path`,
// which must exist; false when it cannot be written (nothing is left half written).
bool save_freedesktop_thumbnail(std::string const& path, char** block);
// The kept thumbnail of the file as a thumbnail block, or none.
char** read_preview(std::string const& path);
