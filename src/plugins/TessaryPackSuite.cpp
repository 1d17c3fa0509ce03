/*
 * Composites a rectangle of the current document for a given layer into a new picture, which is
 * then written to the export folder or handed to a preview control.
 * kdwCreatePictureFromFloaterPart does this work for the export and preview entries, and each
 * caller must dispose of the picture unless a control takes it. The folder has to be set first,
 * because an empty one is refused. kdwTessaryPackInit gathers the entries into the suite record.
 */
#include "plugins/TessaryPackSuite.h"

#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "documents/jpeg/JpegEntry.h"
#include "documents/saving/SafeSave.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "picture/records/CanvasRecords.h"
#include "plugins/PictureAccess.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"

namespace {

constexpr short kJPEGSaveType = 5;
constexpr short kTIFFSaveType = 2;

KDWTessaryPackSuite*& gTessaryPackSuite() {
  static KDWTessaryPackSuite* value = nullptr;
  return value;
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Null marks a type that cannot be made; the caller answers kPluginNotImplemented for it.
const char* Extension(uint8_t type) {
  switch (type) {
    case kPackJPEG:
      return ".jpg";
    case kPackGIF:
      return ".gif";
    case kPackTIFF:
      return ".tif";
    default:
      return nullptr;
  }
}

// A plain file name: not empty, no folder separator, no step up.
bool PlainName(std::string const& name) {
  // Two dots are refused anywhere, so "a..b" fails as well. A zero byte is refused because the
  // path is later passed on through c_str(), which would end there.
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

int32_t MadeFor(cruiser* layer, Rect* rect) {
  static unsigned char const tmp[] = "\x03Tmp";
  canvas* picture = nullptr;
  // For GIF a successful run answers kPluginNotImplemented with the picture made, so that code is
  // turned into kPluginOK below. The leading 3 in tmp is the length byte of the name.
  int32_t const result = kdwCreatePictureFromFloaterPart(layer, tmp, kPackGIF, rect, &picture);
  if (picture) dispose_picture(picture);
  return result == kPluginNotImplemented ? kPluginOK : result;
}

// The outcome of MadeFor is dropped: the plug-in gets kPluginOK even when no picture could be
// made.
int32_t PreviewGif(cruiser* layer, Rect* rect, void*) {
  MadeFor(layer, rect);
  return kPluginOK;
}
int32_t AddOnePartToPopularity(cruiser* layer, Rect* rect) {
  MadeFor(layer, rect);
  return kPluginOK;
}
int32_t Nothing() { return kPluginOK; }

int32_t GetJPEGPreviewCtrl(cruiser* layer, Rect* rect, void* dialog, int item, void** out) {
  if (!out) return kPluginBadParameter;
  *out = nullptr;
  static unsigned char const tmp[] = "\x03Tmp";
  canvas* picture = nullptr;
  kdwCreatePictureFromFloaterPart(layer, tmp, kPackGIF, rect, &picture);
  // The pointer decides, not the result code, since a GIF picture arrives with
  // kPluginNotImplemented.
  if (!picture) return kPluginBadParameter;
  auto make = plugin_shell_hooks().jpeg_preview_control;
  *out = make ? make(picture, dialog, item) : nullptr;
  // The control keeps the picture; without one it goes.
  if (!*out) dispose_picture(picture);
  // Also the answer when no control was made; the plug-in has to look at *out.
  return kPluginOK;
}

int32_t GetGIFPreviewCtrl(cruiser*, Rect*, void*, int, void**) { return kPluginNotImplemented; }

void* ContentsManager() {
  auto get = plugin_shell_hooks().contents_manager;
  return get ? get() : nullptr;
}

}  // namespace

void set_pack_export_folder(std::string folder) { Folder() = std::move(folder); }
std::string const& pack_export_folder() { return Folder(); }

int32_t kdwSetExportOptions(uint8_t type, void* options) {
  if (type == kPackJPEG) {
    if (!options) return kPluginBadParameter;
    PackJPEGOptions o;
    // Copied as bytes, so the plug-in's block needs no particular alignment, but it must hold a
    // whole PackJPEGOptions.
    std::memcpy(&o, options, sizeof o);
    set_JPEG_options(o.quality, o.smoothing, o.progressive != 0);
    return kPluginOK;
  }
  if (type == kPackGIF || type == kPackTIFF) return kPluginOK;
  return kPluginNotImplemented;
}

int32_t kdwCreatePictureFromFloaterPart(cruiser* layer, unsigned char const* name, uint8_t type,
                                        Rect const* rect, canvas** out) {
  // Cleared before the checks, so a refused call leaves null in the caller's pointer.
  if (out) *out = nullptr;
  if (!layer || !name || !rect || !out) return kPluginBadParameter;
  const char* extension = Extension(type);
  if (!extension) return kPluginNotImplemented;
  // The name is a length byte followed by that many characters, without a terminating zero.
  std::string const file(reinterpret_cast<char const*>(name + 1), name[0]);
  if (!PlainName(file) || Folder().empty()) return kPluginBadParameter;
  canvas* doc = canvas::main_buffer;
  if (!doc) return kPluginNoDocument;
  // Both edges belong to the rectangle: top 0 and bottom 9 make 10 rows. A reversed rectangle
  // gives zero or less and is refused.
  short const rows = short(rect->bottom - rect->top + 1), columns = short(rect->right - rect->left + 1);
  if (rows <= 0 || columns <= 0) return kPluginBadParameter;
  std::string path = Folder();
  if (path.back() != '/') path += '/';
  path += file + extension;
  canvas* picture = make_picture(rows, columns, TKVStringUTF8(path.c_str()), 0x00FFFFFF, false);
  if (!picture) return kPluginNoMemory;
  std::vector<uint32_t> row(static_cast<size_t>(columns));
  // One row buffer serves the whole picture; r counts from 0 in the new picture while rect->top +
  // r is the row in the document.
  for (short r = 0; r < rows; ++r) {
    composite_start();
    pb_get_composited_below_floater(doc, layer, short(rect->top + r), rect->left, columns, row.data());
    kdwPutPictureRow(picture, PictureLayerType(0), r, 0, columns, row.data());
  }
  *out = picture;
  // The picture is already in *out here, so despite this code the caller owns it and must dispose
  // of it.
  if (type == kPackGIF) return kPluginNotImplemented;
  // Sets the save type to match the extension chosen above, when the picture has a file type
  // record.
  if (picture->file_type) picture->file_type->SetFileType(type == kPackJPEG ? kJPEGSaveType : kTIFFSaveType);
  return kPluginOK;
}

int32_t kdwExportPicture(cruiser* layer, unsigned char const* name, uint8_t type, Rect* rect) {
  // No exception leaves for the plug-in; it becomes kPluginNoCode.
  try {
    // GIF has no writer: nothing is made.
    if (type == kPackGIF) return kPluginNotImplemented;
    canvas* picture = nullptr;
    int32_t const made = kdwCreatePictureFromFloaterPart(layer, name, type, rect, &picture);
    if (made != kPluginOK) {
      if (picture) dispose_picture(picture);
      return made;
    }
    short const written = write_out_file(picture, 0, false, false, true, true);
    // The picture goes whether or not the write succeeded, and the writer's own code is the
    // answer.
    dispose_picture(picture);
    return written;
  } catch (...) {
    return kPluginNoCode;
  }
}

void* kdwTessaryPackInit() {
  if (gTessaryPackSuite()) return gTessaryPackSuite();
  // When memory runs out the pointer stays null, so the next request tries again. The entries fill
  // the record by position and must keep the order of its fields.
  return gTessaryPackSuite() = new (std::nothrow) KDWTessaryPackSuite{
             kdwSetExportOptions,    kdwExportPicture, PreviewGif,         Nothing,
             AddOnePartToPopularity, Nothing,          GetJPEGPreviewCtrl, GetGIFPreviewCtrl,
             ContentsManager,
         };
}
