/*
 * Puts a memory check in front of the JPEG reader and writer, then passes the work on to them.
 * Export settings and the cleared-mask request reach them through the shared documents_state.jpeg,
 * so those must be set before the call they are meant for. The two create_JPEG overloads also
 * refuse a missing document or one without a valid colour plane before anything is coded.
 */
#include "documents/jpeg/JpegEntry.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/jpeg/JpegDocument.h"
#include "documents/jpeg/JpegFiles.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFile.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

// Without `alert` a shortage is only returned, which lets a size query fail quietly.
bool MemoryReady(bool alert) {
  if (RIP_memory_prep(kJpegMemoryNeeded)) return true;
  if (alert) host_stop_alert(kAlertNoMemory);
  return false;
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
  // Stored before the read, because jpCPP1 has no parameter for it.
  documents_state.jpeg.zeroFrisket = zeroFrisket;
  if (!MemoryReady(true)) return nullptr;
  return jpCPP1(path, revert);
}

short create_JPEG(std::ostream& out, canvas* doc, float quality, float smoothing) {
  if (!MemoryReady(true)) return 1;
  if (!doc || !doc->plane_valid(kColourPlane)) return kJpegFailed;
  return jCompress(out, doc->width, doc->height, doc, quality, smoothing) == kJpegWriteOK ? 0 : 1;
}

short create_JPEG(canvas* doc, bool /*ask*/, TKVStringUTF8 const& priorName) {
  if (!MemoryReady(true)) return 1;
  if (!doc || !doc->plane_valid(kColourPlane)) return 1;
  // Room for the file as the native writer would estimate it uncoded, a generous bound.
  long const estimate = (long(doc->width) * 3 + 3) * doc->height + 1024;
  // For a picture 100 wide and 50 high the estimate is (300 + 3) × 50 + 1024 = 16174 bytes. The
  // file is owned here and released on return, whether or not the coding succeeded.
  std::unique_ptr<SaveFileStream> file = hsave_open(doc, estimate, kJpegFileType, kAnyCreator);
  if (!file) return 1;
  return jCompress(*file, doc->width, doc->height, doc, 0, priorName) == kJpegWriteOK ? 0 : 1;
}

void read_JPEG_size(TKVStringUTF8 const& path, short* height, short* width) {
  if (!height || !width || !MemoryReady(false)) return;
  j_get_size(path, height, width);
}
