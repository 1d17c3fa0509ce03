/*
 * Carries canvases to and from JPEG. Opening decodes the file into one temporary pixel block and
 * copies it row by row into the colour plane of a new or reverted picture. Saving works the other
 * way round: the encoder pulls rows on demand from a source that composites the canvas. The stream
 * form of create_JPEG takes its quality and smoothing from the caller, while the document form
 * reads those kept by set_JPEG_options.
 */
#include "documents/JpegEntry.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/JpegFiles.h"
#include "documents/RiffWrite.h"
#include "documents/SaveFile.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

// The largest picture read: the largest document.
constexpr std::size_t kMostPixels = std::size_t(kMaxDocumentSide) * kMaxDocumentSide;

bool MemoryReady(bool alert) {
  if (RIP_memory_prep(kJpegMemoryNeeded)) return true;
  if (alert) host_stop_alert(kAlertNoMemory);
  return false;
}

// The source holds the bare doc pointer, so the canvas must outlive the compression call.
// composite_start runs once, when the source is made and before a row is asked for. The cast to
// short cannot wrap, since the encoder refuses heights above 32767 before it pulls a row.
JpegRowSource Composite(canvas* doc) {
  composite_start();
  return [doc](int row, uint32_t* pixels) {
    pb_get_composited(doc, short(row), 0, doc->width, pixels, false);
    return true;
  };
}

}  // namespace

void set_JPEG_options(float quality, float smoothing, bool progressive) {
  JpegExportSettings& s = documents_state.jpeg;
  s.quality = quality;
  s.smoothing = smoothing;
  s.progressive = progressive;
  s.clientSideMap = s.cernMap = s.ncsaMap = false;
}

canvas* open_JPEG(TKVStringUTF8 const& path, bool revert, bool zeroFrisket) {
  documents_state.jpeg.zeroFrisket = zeroFrisket;
  if (!MemoryReady(true)) return nullptr;
  short rows = 0, columns = 0;
  uint32_t* pixels = nullptr;
  if (jDecompressPixMap(path.ToUTF8(), rows, columns, pixels, kMostPixels) != kJpegOK) return nullptr;
  canvas* doc =
      revert ? revert_picture(rows, columns, true) : make_picture(rows, columns, path, 0x00FFFFFF, false);
  if (doc) {
    IPictureDatabase* colour = doc->plane(kColourPlane);
    for (short r = 0; r < rows && colour; ++r)
      colour->pb_put(r, 0, columns, pixels + std::size_t(r) * columns);
  }
  // Reached whether or not a picture was made, because the decoded block belongs to this function
  // and the plane was filled row by row from it.
  std::free(pixels);
  return doc;
}

short create_JPEG(std::ostream& out, canvas* doc, float quality, float smoothing) {
  if (!MemoryReady(true)) return 1;
  if (!doc || !doc->plane_valid(kColourPlane)) return kJpegFailed;
  return jCompressRows(out, doc->width, doc->height, Composite(doc), quality, smoothing, false);
}

short create_JPEG(canvas* doc, bool /*ask*/, TKVStringUTF8 const& /*priorName*/) {
  if (!MemoryReady(true)) return 1;
  if (!doc || !doc->plane_valid(kColourPlane)) return 1;
  // Room for the file as the native writer would estimate it uncoded, a generous bound.
  long const estimate = (long(doc->width) * 3 + 3) * doc->height + 1024;
  std::unique_ptr<SaveFileStream> file = hsave_open(doc, estimate, kJpegFileType, kAnyCreator);
  if (!file) return 1;
  JpegExportSettings const& s = documents_state.jpeg;
  // Coded wholly in memory first, so a coding error returns before a byte goes to the save stream
  // or Commit is reached.
  std::ostringstream coded;
  if (jCompressRows(coded, doc->width, doc->height, Composite(doc), s.quality, s.smoothing, s.progressive) !=
      kJpegOK)
    return 1;
  std::string const bytes = coded.str();
  file->write(bytes.data(), long(bytes.size()));
  // Only a whole file replaces the old one; a failure leaves it as it was.
  if (!file->Commit()) {
    host_stop_alert(kAlertDiskFull);
    return 1;
  }
  return 0;
}

// Reads the header only and raises no alert; on failure both sizes keep the caller's values.
void read_JPEG_size(TKVStringUTF8 const& path, short* height, short* width) {
  if (!height || !width || !MemoryReady(false)) return;
  short h = *height, w = *width;
  if (jReadSize(path.ToUTF8(), h, w) == kJpegOK) {
    *height = h;
    *width = w;
  }
}
