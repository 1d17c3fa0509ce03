#include "documents/jpeg/JpegDocument.h"

#include "documents/jpeg/ImageMaps.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/opening/ImportTarget.h"
#include "documents/jpeg/JpegCodec.h"
#include "documents/saving/SaveFile.h"
#include "kvcore/files/KVFile.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

// A reader that is destroyed on every path.
struct Reader {
  JpegInfo* info = nullptr;
  ~Reader() { JpegReadDestroy(info); }
};

// The bytes of a standard stream handed on to a file being saved.
class SaveFileBuf : public std::streambuf {
 public:
  explicit SaveFileBuf(SaveFileStream& file) : file_(file) {}

 protected:
  std::streamsize xsputn(char const* s, std::streamsize n) override {
    file_.write(s, long(n));
    return file_.Failed() ? 0 : n;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char const ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  int sync() override {
    file_.FlushBuffer();
    return file_.Failed() ? -1 : 0;
  }

 private:
  SaveFileStream& file_;
};

// Writes the rows of `c` into `stream`; the code of a failure, 0 on success. `destroyed` tells
// whether the writer reported a failure or warnings while finishing.
int WriteRows(std::ostream& stream, int width, int height, canvas* c, float quality, float smoothing,
              bool& destroyed) {
  destroyed = false;
  std::vector<std::uint32_t> row;
  try {
    row.assign(std::size_t(width > 0 ? width : 0), 0);
  } catch (std::bad_alloc const&) {
    return kJpegCodeMemory;
  }
  JpegInfo* writer =
      JpegWriteCreate(nullptr, &stream, width, height, 3, JCS_RGB, documents_state.jpeg.progressive, quality,
                      smoothing, static_cast<unsigned short>(GetDPI(c)));
  if (!writer) return kJpegCodeMemory;
  int code = writer->error ? kJpegCodeDisk : 0;
  if (!code) {
    FormatProgress const progress(1, kJpegWritingTitle);
    composite_start();
    for (int v = 0; v < height; ++v) {
      progress.Fraction(double(v) / height);
      PicGet(c, v, width, row.data());
      if (JpegWriteScanline(writer, reinterpret_cast<std::uint8_t const*>(row.data())) != 0) {
        code = kJpegCodeDisk;
        break;
      }
    }
  }
  if (code) {
    // Nothing more goes out: the writer is only freed.
    writer->error = 1;
    JpegWriteDestroy(writer);
    return code;
  }
  destroyed = JpegWriteDestroy(writer) != 0;
  return 0;
}

// The stream form with the settings given: 0 or kJpegWriteReported (after its message).
int CompressInto(std::ostream& stream, int width, int height, canvas* c, float quality, float smoothing) {
  bool warned = false;
  int const code = WriteRows(stream, width, height, c, quality, smoothing, warned);
  if (code) {
    j_alert(code);
    return kJpegWriteReported;
  }
  if (stream.fail()) {
    j_alert(kJpegCodeDisk);
    return kJpegWriteReported;
  }
  if (warned) {
    j_alert2(1, kJpegEncodingErrorKey, nullptr);
    return kJpegWriteReported;
  }
  return kJpegWriteOK;
}

}  // namespace

void j_alert2(int code, std::string const& key, TKVStringUTF8 const* path) {
  // The message box fills ^1..^3: the file's name and the code.
  platform::setParamText(1, path ? GetFileNameFromPathName(*path).ToUTF8() : std::string());
  platform::setParamText(2, code ? std::to_string(code) : std::string());
  show_message_box(key, kMessageInformation);
}

void j_alert(int code) {
  // The program's memory and disk alerts; a path that cannot be used is a file not created.
  host_stop_alert(short(code == kJpegCodeBadPath ? kJpegCodeDisk : code));
}

void PicPut(canvas* c, int row, int width, std::uint32_t* pixels, bool colour) {
  if (colour) {
    std::uint32_t const mask = documents_state.jpeg.zeroFrisket ? 0 : 0xFF000000u;
    for (int h = 0; h < width; ++h) pixels[h] = (pixels[h] & 0x00FFFFFFu) | mask;
  } else {
    for (int h = 0; h < width; ++h) pixels[h] ^= 0xFF000000u;
  }
  RIP_pb_put(c->plane(kColourPlane), row, 0, width, pixels);
}

void PicGet(canvas* c, int row, int width, std::uint32_t* pixels) {
  pb_get_composited(c, short(row), 0, short(width), pixels, false);
}

void SetDPU(canvas* c, int dpi) { c->resolution = float(dpi); }

void SetDPUfromDPCM(canvas* c, int dpcm) { c->resolution = float(double(dpcm) * 2.54); }

unsigned GetDPI(canvas* c) { return c && c->resolution > 0 ? unsigned(c->resolution) : 72u; }

canvas* jpCPP1(TKVStringUTF8 const& path, bool revert) {
  JpegReadFile file(path.ToUTF8());
  if (!file.get()) return nullptr;
  Reader reader;
  reader.info = JpegReadCreateTFile(file.get(), kMaxDocumentSide);
  if (!reader.info) {
    j_alert(kJpegCodeMemory);
    return nullptr;
  }
  JpegInfo* info = reader.info;
  if (info->error) {
    // A header promising more than a document can hold is refused before any row buffer.
    if (info->tooLarge) {
      if (image_size_accepted(info->height, info->width, path)) j_alert(kJpegCodeNoPicture);
    } else j_alert2(info->error, kJpegDecodingErrorKey, &path);
    return nullptr;
  }
  J_COLOR_SPACE const space = info->decompressor->jpeg_color_space;
  bool const grey = space == JCS_GRAYSCALE;
  if (!grey && space != JCS_RGB && space != JCS_YCbCr) {
    j_alert2(0, kCmykNotSupportedKey, nullptr);
    return nullptr;
  }
  if (!image_size_accepted(info->height, info->width, path)) return nullptr;
  std::vector<std::uint8_t> bytes;
  try {
    if (grey) bytes.assign(std::size_t(info->rowBytes), 0);
  } catch (std::bad_alloc const&) {
    j_alert(kJpegCodeMemory);
    return nullptr;
  }
  ImportTarget target;
  if (!target.Begin(short(info->height), short(info->width), path, revert, 0x00FFFFFF)) {
    j_alert(kJpegCodeNoPicture);
    return nullptr;
  }
  // The rows go into the target's store; PicPut's work is done here on it.
  {
    FormatProgress const progress(1, kJpegReadingTitle);
    std::uint32_t const mask = documents_state.jpeg.zeroFrisket ? 0 : 0xFF000000u;
    // A progressive file is read whole before its first row; a sequential one row by row, so
    // once its bytes end the rows left keep the page's colour and cost nothing.
    bool const endedBeforeRows = JpegReadInputEnded(info);
    for (int v = 0; v < info->height; ++v) {
      if (!endedBeforeRows && JpegReadInputEnded(info)) break;
      progress.Fraction(double(v) / info->height);
      std::uint32_t* const out = target.RowBuffer(short(v));
      if (!out) {
        target.Abandon();
        j_alert(kJpegCodeMemory);
        return nullptr;
      }
      // Colour rows are decoded straight into the row they are put from, grey rows beside it.
      std::uint8_t* const decoded = grey ? bytes.data() : reinterpret_cast<std::uint8_t*>(out);
      if (JpegReadScanline(info, decoded) != 0) {
        target.Abandon();
        j_alert2(1, kJpegDecodingErrorKey, &path);
        return nullptr;
      }
      int const n = info->width;
      if (grey) {
        // Grey rows arrive with mask byte 0xFF and are stored with 0.
        for (int h = 0; h < n; ++h) out[h] = bytes[std::size_t(h)] * 0x010101u;
      } else if constexpr (std::endian::native == std::endian::little) {
        // B, G, R, 0xFF in memory is already 0xFFRRGGBB: only a cleared top byte needs a pass.
        if (mask != 0xFF000000u)
          for (int h = 0; h < n; ++h) out[h] = mask | (out[h] & 0x00FFFFFFu);
      } else {
        for (int h = 0; h < n; ++h) {
          std::uint8_t const* bgrx = decoded + 4 * h;
          out[h] = mask | std::uint32_t(bgrx[2]) << 16 | std::uint32_t(bgrx[1]) << 8 | bgrx[0];
        }
      }
      target.PutRow(short(v), out);
    }
  }
  bool const cutShort = JpegReadInputEnded(info);
  jpeg_decompress_struct const* d = info->decompressor;
  int const unit = d->density_unit;
  int const density = d->X_density;
  canvas* doc = target.Finish(false);
  if (!doc) return nullptr;
  if (cutShort) host_stop_alert(kAlertImagePartlyRead);
  if (unit == 1) SetDPU(doc, density);
  else if (unit == 2) SetDPUfromDPCM(doc, density);
  doc->resolution_unit = 1;  // inches, whatever the file's unit
  return doc;
}

int jCompress(std::ostream& stream, int width, int height, canvas* c, float quality, float smoothing) {
  return CompressInto(stream, width, height, c, quality, smoothing);
}

int jCompress(TKVStringUTF8 const& path, int width, int height, canvas* c, int writeResources,
              TKVStringUTF8 const& mapName) {
  std::unique_ptr<SaveFileStream> file = SaveFileStream::Open(path.ToUTF8());
  if (!file) {
    j_alert(kJpegCodeDisk);
    return kJpegWriteReported;
  }
  return jCompress(*file, width, height, c, writeResources, mapName);
}

int jCompress(SaveFileStream& file, int width, int height, canvas* c, int writeResources,
              TKVStringUTF8 const& mapName) {
  SaveFileBuf buffer(file);
  std::ostream stream(&buffer);
  JpegExportSettings const& settings = documents_state.jpeg;
  int const coded = CompressInto(stream, width, height, c, settings.quality, settings.smoothing);
  if (coded != kJpegWriteOK) return kJpegWriteReported;  // the old file stays as it was
  // Only a complete file replaces the old one.
  if (!file.Commit()) {
    j_alert(kJpegCodeDisk);
    return kJpegWriteReported;
  }
  return SaveMap(c, 0, writeResources, mapName);
}

int SaveMap(canvas* c, int result, int /*writeResources*/, TKVStringUTF8 const& mapName) {
  JpegExportSettings const& settings = documents_state.jpeg;
  if (!c || result != kJpegWriteOK || !(settings.ncsaMap || settings.cernMap || settings.clientSideMap))
    return result;
  // The maps are named after the image as saved, not the temporary name it is written under.
  TKVStringUTF8 const current = c->getFileName();
  if (mapName.Length()) c->setFileName(mapName);
  if (settings.ncsaMap) save_NCSA_map_data(c);
  if (settings.cernMap) save_CERN_map_data(c);
  if (settings.clientSideMap) save_client_side_map_data(c);
  c->setFileName(current);
  // A map that could not be written has said so; the image itself was saved.
  return result;
}

void j_get_size(TKVStringUTF8 const& path, short* height, short* width) {
  if (!height || !width) return;
  JpegReadFile file(path.ToUTF8());
  if (!file.get()) return;
  Reader reader;
  reader.info = JpegReadHeaderTFile(file.get());
  if (!reader.info || reader.info->error) return;
  *height = short(reader.info->height);
  *width = short(reader.info->width);
}
