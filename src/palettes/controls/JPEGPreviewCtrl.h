// The preview a plug-in export dialog shows of a JPEG quality setting: the document is really
// compressed into a temporary file at the chosen quality and smoothing and read back, and the
// decoded picture is what the control draws.
#pragma once

#include "palettes/controls/PreviewCtrl.h"

// What plug-ins hold of the control.
class IJPEGPreviewCtrl {
 public:
  virtual ~IJPEGPreviewCtrl() = default;
  virtual void SetParams(float quality, float smoothing) = 0;
};

class CJPEGPreviewCtrl : public CPreviewCtrl, public IJPEGPreviewCtrl {
 public:
  CJPEGPreviewCtrl() = default;
  ~CJPEGPreviewCtrl() override;

  // Keeps the pair and rebuilds the preview.
  void SetParams(float quality, float smoothing) override;
  // The base clean-up, then the preview picture and the temporary file go.
  void CleanUp() override;
  void DrawPreview(platform::Surface& destination, Rect const& source, Rect const& target) override;

  canvas* GetPreviewPicture() const { return preview_; }
  FSSpec const& GetTempFile() const { return temp_; }

 private:
  void Rebuild();
  void DisposePreview();

  canvas* preview_ = nullptr;
  FSSpec temp_;  // an empty name: none yet
  float quality_ = 0;
  float smoothing_ = 0;
};
