// The image slicer's export: each exported slice's image through the pack suite into the images
// folder, then the page. The first name that cannot be a file there, the first image that is not
// written and a page that cannot be opened stop it with the stop alert naming the file; no page
// is written after a failed image.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "raster/RasterTypes.h"

struct KDWTessaryPackSuite;

namespace ImageSlicer {

class InstanceData;

constexpr short kExportFailedAlert = 15401;

struct ExportHost {
  KDWTessaryPackSuite const* pack = nullptr;
  // The stop alert with the file's name.
  std::function<void(short id, std::string const& name)> stop_alert;
};

// The images of the current export state; 0, 'NAM?' when the images folder is not a folder, or
// the first failure (after its alert).
// Builds the pack suite's shared colour table from the GIF slices that would be exported.
void PrepareColorTable(InstanceData const& d, KDWTessaryPackSuite const& pack);
// The slice's rectangle in the picture, held to it.
Rect SlicePictureRect(InstanceData const& d, int16_t n);

int32_t ExportFiles(InstanceData const& d, ExportHost const& host);
// ExportFiles, then the page when every image was written; 0 or the first failure.
int32_t ExportAll(InstanceData const& d, ExportHost const& host);

}  // namespace ImageSlicer
