#include "palettes/controls/PreviewCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "picture/model/Canvas.h"

CPreviewCtrl::~CPreviewCtrl() = default;

void CPreviewCtrl::UpdatePreview() {
  if (!picture_ || !surface_ || surface_->empty()) return;
  short const width = short(std::min<int>(surface_->width(), picture_->width - origin_h_));
  short const height = short(std::min<int>(surface_->height(), picture_->height - origin_v_));
  if (width <= 0 || height <= 0) return;
  Rect const source{origin_v_, origin_h_, short(origin_v_ + height), short(origin_h_ + width)};
  Rect const target{0, 0, height, width};
  DrawPreview(*surface_, source, target);
  surface_->markDirty();
}

bool CPreviewCtrl::DoPreviewMouse(short dh, short dv) {
  if (!hand_ || !picture_ || !surface_) return false;
  short const most_h = short(std::max(0, picture_->width - surface_->width()));
  short const most_v = short(std::max(0, picture_->height - surface_->height()));
  short const h = short(std::clamp<int>(origin_h_ - dh, 0, most_h));
  short const v = short(std::clamp<int>(origin_v_ - dv, 0, most_v));
  if (h == origin_h_ && v == origin_v_) return false;
  SetOrigin(h, v);
  UpdatePreview();
  return true;
}

bool CPreviewCtrl::GetTempFS(FSSpec& spec) {
  char const* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  std::string pattern = folder + "jotterine-preview-XXXXXX";
  int const fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::close(fd);
  spec.folder = folder;
  spec.name = pattern.substr(folder.size());
  return true;
}
