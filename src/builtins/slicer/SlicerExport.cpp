/*
 * Writes the images of the current state through the pack suite and then the HTML page. ExportAll
 * calls ExportFiles and goes on to the page only if that returns 0. ExportFiles checks the folder
 * and all names first, then lends the suite its folder and colour table, exports slice by slice
 * and takes both back. The GIF dialog uses SlicePictureRect and PrepareColorTable as well, so its
 * preview is built on the same areas and table.
 */
#include "builtins/slicer/SlicerExport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/BigEndian.h"
#include "builtins/slicer/HtmlExport.h"
#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerText.h"
#include "plugins/TessaryPackSuite.h"

namespace ImageSlicer {

namespace {

constexpr int32_t kNoFolder = int32_t(platform::fourCharCode("NAM?"));
constexpr int32_t kBadName = int32_t(platform::fourCharCode("PARM"));

void Alert(ExportHost const& host, std::string const& name) {
  if (host.stop_alert) host.stop_alert(kExportFailedAlert, name);
}

// The one test for which slices take part, shared by the name check, the colour table and the
// export loop. With exportState 2, a slice with only one rollover is left out.
bool Exported(InstanceData const& d, SliceData const& s) {
  return s.IsMaster() && s.rollovers >= d.exportState && s.fileType != kNoImage;
}

// A length byte followed by the text: "a.gif" becomes 5 and its five bytes. Longer names are cut
// at 255 bytes, the most the length byte can hold.
std::basic_string<unsigned char> Pascal(std::string const& s) {
  std::basic_string<unsigned char> out(1, static_cast<unsigned char>(std::min<size_t>(s.size(), 255)));
  out.append(s.begin(), s.begin() + long(out[0]));
  return out;
}

}  // namespace

Rect SlicePictureRect(InstanceData const& d, int16_t n) {
  Rect r{};
  d.GetSliceRect(n, &r);
  // Clamping keeps each edge within the picture: with an origin of 10 and a picture 100 wide, a
  // right edge of 120 becomes 100. A slice wholly outside collapses to an empty rectangle.
  auto hold = [](int v, int high) { return short(std::clamp(v, 0, high)); };
  return Rect{hold(r.top + d.originTop, d.pictureHeight), hold(r.left + d.originLeft, d.pictureWidth),
              hold(r.bottom + d.originTop, d.pictureHeight), hold(r.right + d.originLeft, d.pictureWidth)};
}

// Starts a new table, then adds the area of each exported GIF slice. It also updates
// use_global_table in the slices' own options, although d is const. The caller clears the table
// when done.
void PrepareColorTable(InstanceData const& d, KDWTessaryPackSuite const& pack) {
  if (pack.kdwInitGlobalColorTable) pack.kdwInitGlobalColorTable();
  for (int16_t n = 1; n <= d.NbSlices(); ++n) {
    SliceData const& s = *d.GetSlice(n);
    if (!Exported(d, s) || s.fileType != kGifFile) continue;
    if (s.gifOptions) s.gifOptions->use_global_table = s.gifOptions->depth_code != 9 && d.globalColorTable;
    Rect r = SlicePictureRect(d, n);
    if (pack.kdwAddOnePartToPopularity) pack.kdwAddOnePartToPopularity(static_cast<cruiser*>(d.floater), &r);
  }
}

int32_t ExportFiles(InstanceData const& d, ExportHost const& host) {
  std::error_code ec;
  // The error_code overload makes an unreadable path count as no folder instead of throwing. No
  // alert is shown here; ExportAll does that for this result.
  if (!host.pack || !std::filesystem::is_directory(d.imagesFolder, ec)) return kNoFolder;
  KDWTessaryPackSuite const& pack = *host.pack;
  // Every name is checked before anything is written: a bad one stops the export whole.
  for (int16_t n = 1; n <= d.NbSlices(); ++n) {
    SliceData const& s = *d.GetSlice(n);
    if (Exported(d, s) && !IsSafeSliceName(s.GetFileName())) {
      Alert(host, s.GetFileName());
      return kBadName;
    }
  }
  // The images folder becomes the pack suite's folder for the export only.
  std::string const remembered = pack_export_folder();
  set_pack_export_folder(d.imagesFolder);
  auto* floater = static_cast<cruiser*>(d.floater);
  // One element more than there are slices, so the 1-based slice number serves as the index.
  std::vector<GifOptions> gif(size_t(d.NbSlices()) + 1);
  if (d.globalColorTable) PrepareColorTable(d, pack);
  int32_t result = 0;
  // The first failure ends the loop through its condition, not by returning, so that the table is
  // still cleared and the remembered folder put back below.
  for (int16_t n = 1; n <= d.NbSlices() && result == 0; ++n) {
    SliceData const& s = *d.GetSlice(n);
    if (!Exported(d, s)) continue;
    Rect r = SlicePictureRect(d, n);
    if (s.fileType == kGifFile && s.gifOptions) {
      gif[size_t(n)] = *s.gifOptions;
      gif[size_t(n)].use_global_table = s.gifOptions->depth_code != 9 && d.globalColorTable;
      pack.kdwSetExportOptions(uint8_t(s.fileType), &gif[size_t(n)]);
    } else if (s.fileType == kJpegFile && s.jpegOptions) {
      PackJPEGOptions o{s.jpegOptions->quality, s.jpegOptions->smoothing,
                        uint8_t(s.jpegOptions->progressive != 0)};
      pack.kdwSetExportOptions(uint8_t(s.fileType), &o);
    }
    std::string const name = s.GetFileNameWithState(d.exportState, d.useJavaScript);
    result = pack.kdwExportPicture(floater, Pascal(name).c_str(), uint8_t(s.fileType), &r);
    if (result != 0) Alert(host, s.GetCompleteFileName(d.exportState, d.useJavaScript));
  }
  if (d.globalColorTable && pack.kdwClearGlobalColorTable) pack.kdwClearGlobalColorTable();
  set_pack_export_folder(remembered);
  return result;
}

int32_t ExportAll(InstanceData const& d, ExportHost const& host) {
  int32_t const files = ExportFiles(d, host);
  // Other failures of ExportFiles have already raised their alert with the file's name; only the
  // missing folder is left to report.
  if (files == kNoFolder) Alert(host, d.imagesFolder);
  if (files != 0) return files;
  int32_t const page = ExportHtmlTable(d, d.htmlFile);
  if (page != 0) Alert(host, d.htmlFile);
  return page;
}

}  // namespace ImageSlicer
