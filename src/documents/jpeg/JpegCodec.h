// The JPEG codec on libjpeg: a reader and a writer record with create, scan-line and destroy
// calls. The library's fatal errors come back as failures of the call in progress instead of
// ending the program; data comes from a foundation-library file and goes to such a file or to a
// standard stream, through 64 KiB buffers, one row at a time.
//
// Colour rows are exchanged as the program's 32-bit pixels: blue at byte 0, green 1, red 2, the
// fourth byte untouched; grey rows one byte a pixel.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>

#include <jpeglib.h>

class TKVFile;

// libjpeg's standard error manager followed by the jump buffer of the current error-return point.
struct JpegErrorBlock {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  jpeg_progress_mgr progress;  // the reader's: stops a file of endless scans
};

// One reader or writer.
struct JpegInfo {
  std::int32_t width = 0;       // reader: the output width
  std::int32_t height = 0;      // reader: the output height
  std::int32_t rowBytes = 0;    // reader: output width × output components
  std::int32_t components = 0;  // reader: components in the file
  std::FILE* stdioFile = nullptr;
  std::int32_t error = 0;  // 1 when the library failed while the record was made
  bool tooLarge = false;   // reader: refused from its header by the side limit
  bool finished = false;   // reader: decompression finished
  jpeg_compress_struct* compressor = nullptr;
  jpeg_decompress_struct* decompressor = nullptr;
  JpegErrorBlock* errorBlock = nullptr;
};

// The interface version the library checks its records against: the headers' own (62 for
// libjpeg62-turbo, which keeps the version 6 interface).
constexpr int kJpegInterfaceVersion = JPEG_LIB_VERSION;
// The library's messages that the data procedures raise.
constexpr int kJpegErrOutputWrite = 36;     // "Output file write error --- out of disk space?"
constexpr int kJpegErrEmptyInput = 41;      // "Empty input file"
constexpr int kJpegWarnPrematureEnd = 116;  // "Premature end of JPEG file"
// The most scans a progressive file may have: encoders write about ten, and each scan is a pass
// over the whole picture, so a file of thousands is refused rather than read for minutes.
constexpr int kJpegMostScans = 100;
constexpr int kJpegErrTooManyScans = 1000;  // the program's own code, past the library's
// The size of the data buffers.
constexpr std::size_t kJpegBufferBytes = 65536;
// The reader's default limit of a side (the library itself stops at 65500).
constexpr int kJpegReadMaxSide = 32767;

// A reader on `file`, its header read and decompression started; colour files deliver 4-byte
// pixels, grey files 1-byte samples. A side above `maxSide`, or more pixels than `maxPixels`, is
// refused from the header, before the library makes any buffer for the image (error 1,
// tooLarge). Null only when memory for the record runs out; every other failure sets error.
JpegInfo* JpegReadCreateTFile(TKVFile* file, int maxSide = kJpegReadMaxSide,
                              std::uint64_t maxPixels = UINT64_MAX);
// Whether the reader's file ran out before its end marker: rows read since are the library's
// filling, not the file's.
bool JpegReadInputEnded(JpegInfo const* info);
// The header alone: width and height are the image's, no row can be read.
JpegInfo* JpegReadHeaderTFile(TKVFile* file);
// 1 when every row has been read or the library failed; else reads the next row and gives 0.
int JpegReadScanline(JpegInfo* info, std::uint8_t* row);
// Finishes decompression after the last row (the destroy call then does not): 1 when the library
// failed.
int JpegReadFinish(JpegInfo* info);
// Finishes and destroys the decompressor (failures there ignored) and frees the record; 0.
int JpegReadDestroy(JpegInfo* info);

// A writer to `file` when one is given, else to `stream`. Colour (`colourSpace` JCS_RGB with 3
// components) takes 4-byte pixels; grey (JCS_GRAYSCALE, 1) one byte a pixel. Quality and
// smoothing run from 0 to 1; `density` is in dots per inch. Null only when memory for the record
// runs out; every other failure sets error.
JpegInfo* JpegWriteCreate(TKVFile* file, std::ostream* stream, int width, int height, int components,
                          J_COLOR_SPACE colourSpace, bool progressive, float quality, float smoothing,
                          unsigned short density);
// 1 when every row has been written, the library refused it or failed; else 0.
int JpegWriteScanline(JpegInfo* info, std::uint8_t const* row);
// Finishes and destroys the compressor and frees the record; 1 when the library issued warnings
// or the last bytes could not be written.
int JpegWriteDestroy(JpegInfo* info);
// Closes the stdio file when set and frees the codec objects, clearing each pointer.
void JpegInfoFree(JpegInfo* info);

// A plain file opened for reading through a file object, for as long as this lives; get() is null
// when it cannot be opened.
class JpegReadFile {
 public:
  explicit JpegReadFile(std::string const& path);
  ~JpegReadFile();
  JpegReadFile(JpegReadFile const&) = delete;
  JpegReadFile& operator=(JpegReadFile const&) = delete;
  TKVFile* get() const { return opened_ ? file_ : nullptr; }

 private:
  TKVFile* file_ = nullptr;
  bool opened_ = false;
};

// The library's quality for a fraction: formed in single precision and truncated (0.65 → 65).
int JpegQualityPercent(float fraction);

// The error exit: back to the current error-return point of the record's error block.
extern "C" void my_error_exit(j_common_ptr cinfo);
void jpeg_tfile_dest(j_compress_ptr cinfo, TKVFile* file);
void jpeg_ostream_dest(j_compress_ptr cinfo, std::ostream* stream);
void jpeg_tfile_src(j_decompress_ptr cinfo, TKVFile* file);
