// The dialog preview control in its least form: a picture shown in a dialog item's surface, a hand
// for panning that can be switched off, and a temporary file that previews which write and read
// back their picture can use.
#pragma once

#include "documents/files/FilePaths.h"
#include "platform/surfaces/Surface.h"
#include "raster/RasterTypes.h"

class canvas;

class CPreviewCtrl {
 public:
  CPreviewCtrl() = default;
  CPreviewCtrl(CPreviewCtrl const&) = delete;
  CPreviewCtrl& operator=(CPreviewCtrl const&) = delete;
  virtual ~CPreviewCtrl();

  virtual void DisableHand() { hand_ = false; }
  virtual void EnableHand() { hand_ = true; }
  virtual bool bIsHandEnabled() const { return hand_; }
  // Draws the picture's part under the item's rectangle into the surface.
  virtual void UpdatePreview();
  virtual void CleanUp() {}
  // A press in the item: with the hand on, pans the shown part by (dh, dv); true when it moved.
  virtual bool DoPreviewMouse(short dh, short dv);
  virtual void DisposeTmpPicture() {}
  // Draws `source` (picture coordinates) into `target` (surface coordinates).
  virtual void DrawPreview(platform::Surface& destination, Rect const& source, Rect const& target) = 0;

  void SetPicture(canvas* picture) { picture_ = picture; }
  canvas* GetPicture() const { return picture_; }
  // The item's surface, of the item's size.
  void SetSurface(platform::Surface* surface) { surface_ = surface; }
  platform::Surface* GetSurface() const { return surface_; }
  // The picture point shown at the item's top left.
  void SetOrigin(short h, short v) { origin_h_ = h, origin_v_ = v; }

  // A new empty file in the temporary folder, its name made unique by the system; false when none
  // can be made.
  static bool GetTempFS(FSSpec& spec);

 private:
  canvas* picture_ = nullptr;
  platform::Surface* surface_ = nullptr;
  bool hand_ = true;
  short origin_h_ = 0;
  short origin_v_ = 0;
};
