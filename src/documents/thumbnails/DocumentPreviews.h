// The small pictures a saved document carries: the thumbnail pixel block (RETP), at most 120 pixels
// on its longer side, drawn by draw_thumbnail at a step that divides the raster engine's 240-pixel
// tiles; the JPEG preview of the composite (TJPG); reading the thumbnail back;
// a file's picture size; and the paper colour and colour profile blocks.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class TKViostream;
struct RIFF_Header;
class mystringbuf;

constexpr int kThumbnailLongest = 120;
// Bytes before the pixels of a thumbnail block: its rectangle, four 16-bit values.
constexpr long kThumbnailHeader = 8;

// The thumbnail pixel block of the document (a handle the caller frees with FullDisposeHandle):
// its rectangle and height x width pixels in host order, white where nothing is drawn; none when
// memory is short.
char** createThumbnail(canvas* doc);
// The JPEG preview (at most 512 pixels, quality and smoothing 0.55) into `buffer`; true on success.
bool createJPEGPreview(canvas* doc, mystringbuf& buffer);

// The first RETP of the record whose header (host order) is given, the stream holding the record at
// offset 0; a handle in host order, or none.
char** getEmbeddedThumbnail(TKViostream* stream, RIFF_Header const& header);
// The embedded thumbnail of the native document in `stream`; none when it has none.
char** read_RIFF_preview(TKViostream* stream);
// The picture size of the native document in `stream`; both left unset when it cannot be read.
void read_RIFF_size(TKViostream* stream, short* height, short* width);

// 4 bytes: the paper colour.
char** save_background_color(canvas* doc);
// The colour manager's RGB export profile as ICC data; none when the current style gives none.
char** save_embedded_profile(canvas* doc);
