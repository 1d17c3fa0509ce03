// The dialog preview control: a picture shown in a dialog item, centred when it is smaller than
// the item, panned with a hand (the pointer dragged in the item) when it is larger, its edge held
// at the item's edge; and a temporary file that previews which write and read back their picture
// can use.
#pragma once

#include "base/Event.h"
#include "documents/files/FilePaths.h"
#include "platform/surfaces/Surface.h"
#include "raster/RasterTypes.h"

class canvas;

class CPreviewCtrl {
 public:
  // The cursor shown while the hand pans.
  static constexpr short kHandCursor = 205;

  CPreviewCtrl() = default;
  CPreviewCtrl(CPreviewCtrl const&) = delete;
  CPreviewCtrl& operator=(CPreviewCtrl const&) = delete;
  virtual ~CPreviewCtrl();

  virtual void DisableHand() { hand_ = false; }
  virtual void EnableHand() { hand_ = true; }
  virtual bool bIsHandEnabled() const { return hand_; }
  // Draws the visible part of the image into the item: centred in a direction where the image is
  // not larger than the item, else the item's span about the visible centre.
  virtual void UpdatePreview();
  virtual void CleanUp() {}
  // A press (`event.where` on the screen): inside the item with the hand on, pans with the hand
  // cursor until the button is released, then redraws; true. Elsewhere false, nothing changes.
  virtual bool DoPreviewMouse(const platform::Event& event);
  virtual void DisposeTmpPicture() {}
  // Draws `source` (image coordinates) into `target` (surface coordinates).
  virtual void DrawPreview(platform::Surface& destination, Rect const& source, Rect const& target) = 0;

  // The item's rectangle in the surface; without one the whole surface is the item.
  void SetItemRect(Rect const& r);
  // The image's size: the view is centred on it, and the hand is on only when it is larger than
  // the item in a direction.
  void SetImageInfo(int width, int height);
  // The picture shown; its size becomes the image's.
  void SetPicture(canvas* picture);
  canvas* GetPicture() const { return picture_; }
  // The item's surface (the dialog's port), with the item's rectangle in its content coordinates.
  void SetSurface(platform::Surface* surface);
  platform::Surface* GetSurface() const { return surface_; }
  // Where the surface's top left lies on the screen, for the presses of DoPreviewMouse.
  void SetSurfaceOrigin(int x, int y) { surface_x_ = x, surface_y_ = y; }

  // The panning, in item coordinates: a press inside the item (edges included) with the hand on
  // starts it; each move shifts the centre by the pointer's movement, held so the image covers
  // the item; the release ends it.
  bool OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp();
  int CentreX() const { return centre_x_; }
  int CentreY() const { return centre_y_; }

  // A new empty file in the temporary folder, its name made unique by the system; false when none
  // can be made.
  static bool GetTempFS(FSSpec& spec);

 private:
  Rect item() const;

  canvas* picture_ = nullptr;
  platform::Surface* surface_ = nullptr;
  Rect item_{0, 0, 0, 0};
  bool item_set_ = false;
  int image_width_ = -1, image_height_ = -1;
  int centre_x_ = -1, centre_y_ = -1;
  bool hand_ = false;
  bool panning_ = false;
  int last_x_ = -1, last_y_ = -1;
  int surface_x_ = 0, surface_y_ = 0;
};
