// What the dab shape tests share: a host with the captured-picture sizes and the application's
// resource file, resource files made on the spot, and dab images as pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedFlippers.h"
#include "ScratchRoot.h"
#include "TestHost.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/PenSet.h"
#include "platform/surfaces/Surface.h"
#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"

constexpr int32_t kOne = 0x10000;

// The program's compiled resources, which hold the shipped point set.
inline const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";

// A resource file opened read-only in the shared store for the scope; closed (and, when this
// made it, removed) on exit. The file current before stays current. The program's flippers are
// installed meanwhile, as start-up installs them, so its records arrive in host order.
class OpenResourceFile {
 public:
  explicit OpenResourceFile(const std::string& path, bool remove = false) : path_(path), remove_(remove) {
    platform::CurrentResourceFileScope keep;
    ref_ = platform::ResourceStore::Instance().OpenFile(path, platform::kResPermRead);
  }
  // A new file holding one resource of `type` 1 with `data` (none when data is empty).
  static std::string Write(const std::string& name, platform::ResType type,
                           const std::vector<uint8_t>& data) {
    platform::ResourceFileImage image;
    if (!data.empty()) image.entries.push_back({type, 1, 0, std::nullopt, data});
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::SerializeResourceFile(image, bytes), platform::kResOK);
    const std::string path = (ScratchRoot() / ("jot-dab-" + name + ".rsrc")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  ~OpenResourceFile() {
    if (ref_ > 0) platform::ResourceStore::Instance().CloseFile(ref_);
    if (remove_) std::filesystem::remove(path_);
  }
  OpenResourceFile(const OpenResourceFile&) = delete;
  OpenResourceFile& operator=(const OpenResourceFile&) = delete;
  int16_t ref() const { return ref_; }

 private:
  ScopedFlippers flippers_;
  std::string path_;
  bool remove_;
  int16_t ref_ = -1;
};

// The host of the dab tests: a round brush of radius 16, thinness 1, and an identity base matrix.
class DabHost : public TestHost {
 public:
  DabHost() {
    bdef.radius = 16;
    bdef.min_radius_fraction = 1;
    bdef.thinness = 1;
    bdef.max_x_squeeze = bdef.max_y_squeeze = 1;
    bdef.min_x_squeeze = bdef.min_y_squeeze = 1;
    bdef.profile = 3;
    context.penpic_nrows = &penpic_nrows;
    context.penpic_ncols = &penpic_ncols;
    context.application_rsrcid = &application_rsrcid;
    Install();
    std::copy(pdef_forwards, pdef_forwards + 4, saved_forwards);
    SetForwards(kOne, 0, 0, kOne);
  }
  ~DabHost() { std::copy(saved_forwards, saved_forwards + 4, pdef_forwards); }

  static void SetForwards(int32_t a, int32_t b, int32_t c, int32_t d) {
    pdef_forwards[0] = a, pdef_forwards[1] = b, pdef_forwards[2] = c, pdef_forwards[3] = d;
  }

  short penpic_nrows = 0, penpic_ncols = 0, application_rsrcid = -1;

 private:
  int32_t saved_forwards[4];
};

// A dab as an opaque grey picture, coverage v drawn as grey v.
inline platform::Surface DabPicture(const DabBuffer& dab, const DabExtent& e) {
  platform::Surface s(e.cols, e.rows);
  for (int y = 0; y < e.rows; ++y)
    for (int x = 0; x < e.cols; ++x)
      s.setPixel(x, y, 0xFF000000u | uint32_t(dab[y * e.cols + x]) * 0x010101u);
  s.markDirty();
  return s;
}
