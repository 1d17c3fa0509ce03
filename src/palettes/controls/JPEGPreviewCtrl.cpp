/*
 * Rebuilds a decoded JPEG of the document whenever the quality and smoothing are set, and copies
 * its rows into the control's surface on drawing. The control owns the preview picture and the
 * temporary file: a rebuild replaces the picture but keeps the file, and the clean-up drops both.
 */
#include "palettes/controls/JPEGPreviewCtrl.h"

#include <algorithm>
#include <vector>

#include "documents/DocumentsState.h"
#include "documents/files/FilePaths.h"
#include "documents/jpeg/JpegEntry.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"

// Inside a destructor this call runs this class's CleanUp. After an earlier one, the null picture
// and empty file name leave it nothing of its own to drop.
CJPEGPreviewCtrl::~CJPEGPreviewCtrl() { CleanUp(); }

void CJPEGPreviewCtrl::SetParams(float quality, float smoothing) {
  quality_ = quality;
  smoothing_ = smoothing;
  Rebuild();
}

void CJPEGPreviewCtrl::DisposePreview() {
  if (preview_) preview_->Dispose();
  preview_ = nullptr;
}

void CJPEGPreviewCtrl::Rebuild() {
  DisposePreview();
  canvas* doc = GetPicture();
  if (!doc) return;
  JpegExportSettings& settings = documents_state.jpeg;
  // The pair reaches the export through the shared settings, so the previous values are kept here
  // and put back even when no temporary file is had.
  float const savedQuality = settings.quality;
  float const savedSmoothing = settings.smoothing;
  settings.quality = quality_;
  settings.smoothing = smoothing_;
  // The document is pointed at the temporary file for the write and given its own name back.
  TKVStringUTF8 const name = doc->getFileName();
  TKVStringUTF8 const folder = doc->getPathPOSIX();
  bool const changed = doc->changed;
  // One temporary file serves every rebuild: a new one is requested only while the name is empty.
  if (!temp_.name.empty() || GetTempFS(temp_)) {
    TKVStringUTF8 tempFolder, tempName;
    tempFolder.FromCPtr(temp_.folder.c_str());
    tempName.FromCPtr(temp_.name.c_str());
    doc->setPathPOSIX(tempFolder);
    doc->setFileName(tempName);
    short const written = create_JPEG(doc, false, name);
    doc->setPathPOSIX(folder);
    doc->setFileName(name);
    doc->changed = changed;
    if (written == 0) preview_ = open_JPEG(tempFolder + tempName, false, false);
    UpdatePreview();
  }
  settings.quality = savedQuality;
  settings.smoothing = savedSmoothing;
}

void CJPEGPreviewCtrl::CleanUp() {
  CPreviewCtrl::CleanUp();
  DisposePreview();
  if (!temp_.name.empty()) {
    TKVStringUTF8 path;
    path.FromCPtr((temp_.folder + temp_.name).c_str());
    DeleteFile(path);
    temp_ = FSSpec{};
  }
}

void CJPEGPreviewCtrl::DrawPreview(platform::Surface& destination, Rect const& source, Rect const& target) {
  if (!preview_) return;
  short const width = short(source.right - source.left);
  if (width <= 0) return;
  // The buffer takes the full source width even when fewer pixels are copied: a 300-pixel source
  // over a 200-pixel target reads 300 and writes 200.
  std::vector<uint32_t> row(static_cast<std::size_t>(width));
  short const span = short(std::min<int>(width, target.right - target.left));
  composite_start();
  for (short v = source.top; v < source.bottom; ++v) {
    int const y = target.top + (v - source.top);
    if (y < 0 || y >= destination.height()) continue;
    pb_get_composited(preview_, v, source.left, width, row.data(), false);
    std::uint32_t* out = destination.row(y);
    for (short i = 0; i < span && target.left + i < destination.width(); ++i)
      out[target.left + i] = 0xFF000000u | (row[std::size_t(i)] & 0x00FFFFFF);
  }
}
