// Where the image readers put their rows: a new document, or, when a document is being reverted, a
// scratch picture that replaces the document's pixels only once every row has been read, so a
// file that fails half-way leaves the document as it was. Also the size check every reader makes
// from a file's header before any buffer is made, and the progress display of the readers and
// writers.
#pragma once

#include <cstdint>
#include <memory>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class layer;
class IPictureDatabase;
class TileRows;

// Stop alerts of the image readers and writers.
constexpr short kAlertImageNoMemory = 11;
constexpr short kAlertImageDiskFull = 20;
constexpr short kAlertImagePartlyRead = 17;  // the file ends before its picture does
constexpr short kAlertNoImageDescription = 32;
constexpr short kAlertNoImageDirectory = 36;
constexpr short kAlertUnsupportedCompression = 37;
constexpr short kAlertUnsupportedBits = 38;
constexpr short kAlertUnsupportedPlanar = 39;
constexpr short kAlertNotTiff = 40;
constexpr short kAlertRefusedCompression = 41;
constexpr short kAlertDecodingFailed = 42;
constexpr short kAlertEmptyDocument = 43;
constexpr short kAlertPictureNotMade = 73;
constexpr short kAlertUnsupportedPhotometric = 211;
constexpr short kAlertPictTooWide = 219;
constexpr short kCautionExtraSamples = 584;

constexpr char const* kCmykNotSupportedKey = "Error Messages|CMYK Not Supported";
constexpr char const* kFileNotOpenedKey = "Error Messages|File could not be opened";

// A side of 1 to the largest document side, and room in the raster engine for the pixels.
bool image_size_fits(long height, long width);
// A picture's size from its header against the user's limit, the largest side and the room in
// the raster engine, before anything of that size is made.
enum class ImageSizeCheck { kFits, kTooLarge, kNoRoom };
ImageSizeCheck check_image_size(long height, long width);
// check_image_size, saying why a picture does not fit: too large (kImageTooLargeKey, with the
// file's name, its size and the limit) or no memory (stop alert kAlertImageNoMemory).
bool image_size_accepted(long height, long width, TKVStringUTF8 const& path);
constexpr char const* kImageTooLargeKey = "Error Messages|Image too large";
// The preference that sets the limit, in millions of pixels, and its default: 100 million pixels
// of four bytes each. A value below 1 takes the default; the largest side limits it anyway.
constexpr char const* kLargestMegapixelsPreference = "Documents-Largest-Megapixels";
constexpr short kDefaultLargestMegapixels = 100;
long long largest_document_pixels(short megapixels);

class ImportTarget {
 public:
  ImportTarget();
  ~ImportTarget();  // an unfinished target is thrown away
  ImportTarget(ImportTarget const&) = delete;
  ImportTarget& operator=(ImportTarget const&) = delete;

  // A new document of that size named by `path` filled with `fill`, or with `revert` a scratch
  // picture for the current document. False when it cannot be made (nothing is shown).
  bool Begin(short height, short width, TKVStringUTF8 const& path, bool revert, std::uint32_t fill);
  // The store the rows go into.
  IPictureDatabase* Rows() const;
  // Rows arriving top to bottom go straight into the store's tiles, a tile row at a time, so the
  // tiles they cover whole are never filled first; a row out of that order is put at once. False
  // when the store could not take a row.
  bool PutRow(short v, std::uint32_t const* pixels);
  // Where row v may be made before it is put (a row of the target's own, kept in the cache until
  // it is put). Width values; null before Begin.
  std::uint32_t* RowBuffer(short v);
  // The document: the new one, or the current one given the rows read. With `topByteMask`, the
  // rows' top bytes become a new mask channel of the document and are cleared in its pixels. None
  // (the scratch thrown away, the reverted document untouched) when the document cannot take the
  // pixels: stop alert 73 when its store cannot be made, nothing when the mask channel cannot.
  canvas* Finish(bool topByteMask);
  // Throws the rows away; a new document is disposed of, a reverted one stays as it was.
  void Abandon();

  short height() const { return height_; }
  short width() const { return width_; }

 private:
  canvas* doc_ = nullptr;
  layer* scratch_ = nullptr;
  short height_ = 0;
  short width_ = 0;
  std::unique_ptr<TileRows> rows_;
};

// The progress display titled by an entry of a string list, for as long as it lives.
class FormatProgress {
 public:
  FormatProgress(short list, short index);
  ~FormatProgress();
  FormatProgress(FormatProgress const&) = delete;
  FormatProgress& operator=(FormatProgress const&) = delete;
  // The fraction done; true when the user asked to stop.
  bool Fraction(double done) const;
};
