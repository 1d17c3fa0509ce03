/*
 * Pans an image inside a rectangle by tracking where the image's middle lies in item coordinates.
 * A new surface, item rectangle or picture goes through SetImageInfo, which resets that point and
 * decides whether the hand is on. UpdatePreview turns the point into source and target rectangles
 * for the subclass's DrawPreview. DoPreviewMouse runs a whole press through OnMouseDown,
 * OnMouseMove and OnMouseUp, which rely on being called in that order.
 */
#include "palettes/controls/PreviewCtrl.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"

CPreviewCtrl::~CPreviewCtrl() = default;

Rect CPreviewCtrl::item() const {
  // Until a rectangle is set, the item follows the surface's current size; with no surface either,
  // it is empty.
  if (item_set_ || !surface_) return item_;
  return Rect{0, 0, short(surface_->height()), short(surface_->width())};
}

void CPreviewCtrl::SetItemRect(Rect const& r) {
  item_ = r;
  item_set_ = true;
  // A width of -1 means no image size is known yet. Otherwise the fit is worked out again, which
  // also resets any panning.
  if (image_width_ >= 0) SetImageInfo(image_width_, image_height_);
}

void CPreviewCtrl::SetSurface(platform::Surface* surface) {
  surface_ = surface;
  if (image_width_ >= 0) SetImageInfo(image_width_, image_height_);
}

void CPreviewCtrl::SetImageInfo(int width, int height) {
  image_width_ = width;
  image_height_ = height;
  centre_x_ = width / 2;
  centre_y_ = height / 2;
  const Rect r = item();
  // Overwrites whatever EnableHand or DisableHand set before.
  hand_ = width > r.right - r.left || height > r.bottom - r.top;
}

void CPreviewCtrl::SetPicture(canvas* picture) {
  picture_ = picture;
  // A null picture leaves the earlier size and position in place.
  if (picture) SetImageInfo(picture->width, picture->height);
}

void CPreviewCtrl::UpdatePreview() {
  if (!surface_ || surface_->empty() || image_width_ <= 0 || image_height_ <= 0) return;
  const Rect r = item();
  // One direction: the destination's and the source's start and length.
  auto span = [](int frame, int image, int centre, int& dest, int& source, int& length) {
    if (image <= frame) {
      // An image of 60 in a frame of 100 starts at 20 and is shown whole.
      dest = (frame - image) / 2;
      source = 0;
      length = image;
    } else {
      dest = 0;
      // An image of 300 in a frame of 100 starts with its centre at 150, so source 0; dragged 30
      // to the left, the centre is 120 and the source starts at 30.
      source = image / 2 - centre;
      length = frame;
    }
  };
  int dh, sh, w, dv, sv, h;
  span(r.right - r.left, image_width_, centre_x_, dh, sh, w);
  span(r.bottom - r.top, image_height_, centre_y_, dv, sv, h);
  if (w <= 0 || h <= 0) return;
  const Rect source{short(sv), short(sh), short(sv + h), short(sh + w)};
  const Rect target{short(r.top + dv), short(r.left + dh), short(r.top + dv + h), short(r.left + dh + w)};
  DrawPreview(*surface_, source, target);
  surface_->markDirty();
}

bool CPreviewCtrl::OnMouseDown(int x, int y) {
  const Rect r = item();
  if (!hand_ || x < r.left || x > r.right || y < r.top || y > r.bottom) return false;
  last_x_ = x;
  last_y_ = y;
  panning_ = true;
  return true;
}

void CPreviewCtrl::OnMouseMove(int x, int y) {
  if (!hand_ || !panning_) return;
  const Rect r = item();
  // The centre stays where the image still covers the item.
  auto hold = [](int centre, int frame, int image) {
    // For 300 in 100 the centre runs from -50 (source 200, the far edge) to 150 (source 0). In a
    // direction where the image is smaller, low passes high, which std::clamp does not allow, so
    // the centre stays fixed.
    const int low = frame - image / 2, high = image / 2;
    return low <= high ? std::clamp(centre, low, high) : image / 2;
  };
  const int cx = hold(centre_x_ + (x - last_x_), r.right - r.left, image_width_);
  const int cy = hold(centre_y_ + (y - last_y_), r.bottom - r.top, image_height_);
  // Updated even when the centre is held at a limit, so the image follows at once when the pointer
  // turns back.
  last_x_ = x;
  last_y_ = y;
  if (cx == centre_x_ && cy == centre_y_) return;
  centre_x_ = cx;
  centre_y_ = cy;
  UpdatePreview();
}

void CPreviewCtrl::OnMouseUp() {
  if (hand_) panning_ = false;
}

bool CPreviewCtrl::DoPreviewMouse(const platform::Event& event) {
  const int x = event.where.x - surface_x_, y = event.where.y - surface_y_;
  if (!OnMouseDown(x, y)) return false;
  const WindowObjectHooks& hooks = window_object_hooks();
  if (hooks.set_cursor) hooks.set_cursor(kHandCursor);
  // Without a backend the press is still handled, but nothing is tracked.
  if (platform::Backend* backend = hooks.backend) {
    const platform::Point last = platform::trackMouse(*backend, event.where, [&](platform::Point at) {
      OnMouseMove(at.x - surface_x_, at.y - surface_y_);
    });
    // Applies the release point in case the pointer moved after the last callback; a repeated
    // point shifts nothing.
    OnMouseMove(last.x - surface_x_, last.y - surface_y_);
  }
  OnMouseUp();
  if (hooks.set_cursor) hooks.set_cursor(-1);
  UpdatePreview();
  return true;
}

bool CPreviewCtrl::GetTempFS(FSSpec& spec) {
  char const* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, which also keeps back() below off an empty string.
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  std::string pattern = folder + "jotterine-preview-XXXXXX";
  // mkstemp writes the unique name over the X's and creates the file, which reserves the name; the
  // file stays on disk after the close.
  int const fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::close(fd);
  spec.folder = folder;
  spec.name = pattern.substr(folder.size());
  return true;
}
