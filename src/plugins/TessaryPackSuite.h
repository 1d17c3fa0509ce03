// "KDW Tessary Pack Suite": export of the image under a plug-in layer as a JPEG or TIFF file in a
// host-side folder the caller sets, the JPEG export options, a JPEG quality preview control, and
// the workspace's content manager.
#pragma once

#include <cstdint>
#include <string>

#include "raster/RasterTypes.h"

class canvas;
class cruiser;

enum PPFileType : uint8_t { kPackJPEG = 2, kPackGIF = 3, kPackTIFF = 4 };

// The options kdwSetExportOptions takes for JPEG.
#pragma pack(push, 2)
struct PackJPEGOptions {
  float quality;
  float smoothing;
  uint8_t progressive;
};
#pragma pack(pop)

struct KDWTessaryPackSuite {
  int32_t (*kdwSetExportOptions)(uint8_t type, void* options);
  int32_t (*kdwExportPicture)(cruiser* layer, unsigned char const* name, uint8_t type, Rect* rect);
  int32_t (*kdwPreviewGif)(cruiser* layer, Rect* rect, void* options);
  int32_t (*kdwInitGlobalColorTable)();
  int32_t (*kdwAddOnePartToPopularity)(cruiser* layer, Rect* rect);
  int32_t (*kdwClearGlobalColorTable)();
  int32_t (*kdwGetJPEGPreviewCtrl)(cruiser* layer, Rect* rect, void* dialog, int item, void** out);
  int32_t (*kdwGetGIFPreviewCtrl)(cruiser* layer, Rect* rect, void* dialog, int item, void** out);
  void* (*kdwGetContentsManager)();
};
static_assert(sizeof(KDWTessaryPackSuite) == 9 * sizeof(void*));

// The folder exported parts are written to; none set: nothing is exported ('PARM').
void set_pack_export_folder(std::string folder);
std::string const& pack_export_folder();

// The image under `layer` inside `rect` (inclusive), composited from the layers below it, as a
// picture named `name` plus the type's extension in the export folder. Names that are empty or
// reach another folder ("/", "..") are 'PARM'; GIF is made and answered '!IMP'; other types
// '!IMP' with nothing made.
int32_t kdwCreatePictureFromFloaterPart(cruiser* layer, unsigned char const* name, uint8_t type,
                                        Rect const* rect, canvas** out);
// Writes that picture; the write's own failure is the answer, and GIF is '!IMP' with nothing
// written. Nothing thrown inside reaches the plug-in ('NAM?').
int32_t kdwExportPicture(cruiser* layer, unsigned char const* name, uint8_t type, Rect* rect);
int32_t kdwSetExportOptions(uint8_t type, void* options);

void* kdwTessaryPackInit();
