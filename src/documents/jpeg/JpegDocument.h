// JPEG documents: reading a JPEG file into a document, writing a document's composite as a JPEG
// into a stream or a file, with the image maps chosen beside it, and the helpers they share.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class SaveFileStream;

// Results of the writers.
constexpr int kJpegWriteOK = 0;
constexpr int kJpegWriteReported = 3;  // failed, and the failure has been shown
// Failure codes.
constexpr int kJpegCodeDisk = 20;
constexpr int kJpegCodeMemory = 11;
constexpr int kJpegCodeNoPicture = 73;
constexpr int kJpegCodeBadPath = 563;
// Progress titles (string list 1).
constexpr short kJpegReadingTitle = 444;
constexpr short kJpegWritingTitle = 443;

constexpr char const* kJpegDecodingErrorKey = "Error Messages|JPEG Decoding Error";
constexpr char const* kJpegEncodingErrorKey = "Error Messages|JPEG Encoding Error";

// Reads the JPEG at `path` into a new document, or with `revert` into the current one (whose
// pixels change only once the whole file has been read); none on failure.
canvas* jpCPP1(TKVStringUTF8 const& path, bool revert);
// The document's composite as a JPEG into `stream`; kJpegWriteOK or kJpegWriteReported.
int jCompress(std::ostream& stream, int width, int height, canvas* c, float quality, float smoothing);
// The document as a JPEG file at `path` with the export settings, then the chosen image maps. The
// file is written beside the old one and replaces it only once it is complete. SaveMap's result,
// or kJpegWriteReported.
int jCompress(TKVStringUTF8 const& path, int width, int height, canvas* c, int writeResources,
              TKVStringUTF8 const& mapName);
// The same into a file being saved, which is committed only when complete.
int jCompress(SaveFileStream& file, int width, int height, canvas* c, int writeResources,
              TKVStringUTF8 const& mapName);
// The image maps chosen in the export settings, under the document's name `mapName`.
int SaveMap(canvas* c, int result, int writeResources, TKVStringUTF8 const& mapName);
// The size from the header; both left as they are on any failure.
void j_get_size(TKVStringUTF8 const& path, short* height, short* width);

// A read row into the picture: colour rows get mask byte 0xFF (0 when the open asked for a cleared
// mask), grey rows have theirs flipped.
void PicPut(canvas* c, int row, int width, std::uint32_t* pixels, bool colour);
// The document's composite row from column 0.
void PicGet(canvas* c, int row, int width, std::uint32_t* pixels);
void SetDPU(canvas* c, int dpi);
void SetDPUfromDPCM(canvas* c, int dpcm);
unsigned GetDPI(canvas* c);

// The message box of `key` with the file's name as ^1 (empty without a path) and the code as ^2
// (empty for 0).
void j_alert2(int code, std::string const& key, TKVStringUTF8 const* path);
// A numbered failure: its stop alert.
void j_alert(int code);
