/*
 * Opens a document from a path: the file is read whole into memory, its type is settled from its
 * name and first bytes, and the reader for that type makes the canvas. The canvas then gets its
 * path, file name, save type and a usable resolution. get_cfs_type settles the type in the same
 * way but reads only the head of the file. Messages go through ReportNotOpened, which tells a
 * shortage of descriptors from other failures.
 */
#include "documents/opening/OpenFiles.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/BigEndian.h"
#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ImportTarget.h"
#include "documents/jpeg/JpegEntry.h"
#include "documents/riff/NativeLayout.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/pict/PictFiles.h"
#include "documents/png/PngFiles.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFileTypes.h"
#include "documents/saving/SaveOptions.h"
#include "documents/tiff/TiffFiles.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerWalks.h"

namespace {

constexpr int kCursorBusy = 4;
// Below this the stored resolution is taken as missing.
constexpr float kLeastResolution = 0.2f;
constexpr float kDefaultResolution = 72.0f;

// Each byte is widened to unsigned before its shift, so a first byte of 0x80 or more cannot run
// into a sign bit. The bytes 00 00 01 02 give 258.
std::uint32_t Big32(std::uint8_t const* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A file that cannot be opened: errno, 0 when it opened (its descriptor in fd).
int OpenForReading(std::string const& path, int& fd) {
  // Close-on-exec keeps the descriptor out of any program started meanwhile.
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  struct stat st {};
  // A directory can be opened for reading too, so the kind of file is checked here. Pipes and
  // devices are refused as well, having no size to read up to.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  bytes.resize(std::size_t(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t const n = ::read(fd, bytes.data() + done, bytes.size() - done);
    // A read interrupted by a signal is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  // Cut to what really arrived, so a file that shrank after fstat leaves no tail of zeros for a
  // reader to take as data.
  bytes.resize(done);
  return true;
}

void ReportNotOpened(TKVStringUTF8 const& path, int error) {
  // The process or the system has run out of descriptors. That is not the fault of this file, so
  // the alert does not name it.
  if (error == EMFILE || error == ENFILE) {
    host_stop_alert(kAlertTooManyFiles);
    return;
  }
  platform::setParamText(1, path.ToUTF8());
  show_message_box(kFileNotOpenedKey, kMessageInformation);
}

}  // namespace

// Returns 0 when nothing matches. Lengths are tested before bytes, so a short or empty head is no
// match rather than a read past its end.
std::uint32_t sniff_file_type(std::span<std::uint8_t const> head) {
  auto starts = [&](std::initializer_list<std::uint8_t> sig) {
    return head.size() >= sig.size() && std::equal(sig.begin(), sig.end(), head.begin());
  };
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return kPngFileType;
  // TIFF names its byte order first: II for little-endian, MM for big-endian, and the number 42
  // ('*') follows in that order.
  if (starts({'I', 'I', '*', 0}) || starts({'M', 'M', 0, '*'})) return kTiffFileType;
  if (starts({0xFF, 0xD8, 0xFF})) return kJpegFileType;
  if (starts({'8', 'B', 'P', 'S'})) return platform::fourCharCode("8BPS");
  if (head.size() >= 10) {
    std::uint32_t const version = Big32(head.data());
    std::uint16_t const flags = std::uint16_t(head[8] << 8 | head[9]);
    bool const knownVersion =
        version == kRiffVersionExtended || version == kRiffVersionMaskSlots || version == kRiffVersionPlain;
    // The version alone is too weak a sign, so the document flag must be set as well. The flags
    // are the two bytes at offset 8, high byte first: 01 02 reads as 0x0102.
    if (knownVersion && (flags & kRecordDocument)) return kNativeFileType;
  }
  return 0;
}

std::uint32_t file_type_of(TKVStringUTF8 const& path, std::span<std::uint8_t const> head) {
  std::uint32_t type = sniff_file_type(head);
  if (auto const byExtension = documents_hooks().file_type_from_extension) {
    std::string const name = GetFileNameFromPathName(path).ToUTF8();
    // A type known from the extension wins over the bytes. If the hook knows .png, a JPEG file
    // with that ending is typed as PNG; the sniffed type stands when the hook is not set or
    // answers 0.
    if (std::uint32_t const named = byExtension(name)) type = named;
  }
  return type;
}

bool get_cfs_type(TKVStringUTF8 const& path, std::uint32_t* type_out, bool show_errors) {
  int fd = -1;
  if (int const error = OpenForReading(path.ToUTF8(), fd)) {
    if (show_errors) ReportNotOpened(path, error);
    return false;
  }
  std::array<std::uint8_t, kSniffBytes> head{};
  ssize_t const n = ::read(fd, head.data(), head.size());
  ::close(fd);
  // An empty file or a failed read gives an empty head, so only the extension can still name a
  // type.
  if (type_out) *type_out = file_type_of(path, std::span(head.data(), n > 0 ? std::size_t(n) : 0));
  return true;
}

// On failure `canvas_out` holds null. `save_type_out` is filled as soon as the type is settled, so
// it may be set even though the open then fails.
bool open_and_read_buffer(TKVStringUTF8 const& path, bool revert, bool read_settings, canvas** canvas_out,
                          short* save_type_out, bool ask_convert, bool reuse_answer, bool strip_top_byte,
                          bool show_errors) {
  if (canvas_out) *canvas_out = nullptr;
  if (path.Length() == 0) return false;
  int fd = -1;
  if (int const error = OpenForReading(path.ToUTF8(), fd)) {
    if (show_errors) ReportNotOpened(path, error);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bool const read = ReadAll(fd, bytes);
  ::close(fd);
  if (!read) {
    // There is no errno to pass on here. Any code other than the two for too many files brings up
    // the general message.
    if (show_errors) ReportNotOpened(path, EISDIR);
    return false;
  }
  // Looks at no more than kSniffBytes, the same amount that get_cfs_type reads.
  std::uint32_t const type = file_type_of(path, std::span(bytes.data(), std::min(bytes.size(), kSniffBytes)));
  // Pictures have no save type of their own in the table, yet the picture reader opens them.
  short const saveType = type == kPictFileType ? kSavePict : type2sot(type);
  if (save_type_out) *save_type_out = saveType;
  // A save type below 1 means there is no reader; kSavePict is let through whatever its value.
  if (saveType < 1 && saveType != kSavePict) {
    host_stop_alert(kAlertNoReader);
    return false;
  }
  // A file named as a native document that does not start like one is damaged or something else:
  // said as such, rather than as whatever the reader would trip over first.
  if (saveType == kSaveNative &&
      sniff_file_type(std::span(bytes.data(), std::min(bytes.size(), kSniffBytes))) != kNativeFileType) {
    // The bytes were sniffed again without the name, because the extension alone may have made the
    // type native.
    if (show_errors) ReportNotOpened(path, EINVAL);
    return false;
  }
  host_set_cursor(kCursorBusy);
  // Takes the bytes over without copying them; `bytes` must not be used from here on.
  TKVMemoryStream stream(std::move(bytes));
  canvas* doc = nullptr;
  switch (saveType) {
    case kSaveNative:
      doc = open_RIFF(&stream, path, revert, read_settings, ask_convert, reuse_answer, strip_top_byte);
      break;
    case kSaveTiff:
      doc = open_TIFF(&stream, path, revert, strip_top_byte);
      break;
    case kSavePng:
      doc = open_PNG(&stream, path, revert, strip_top_byte);
      break;
    case kSaveJpeg:
      // Reads the file again by its path, where the other readers take the stream.
      doc = open_JPEG(path, revert, strip_top_byte);
      break;
    case kSavePhotoshop:
      doc = open_PhotoShop(&stream, path, revert, reuse_answer, strip_top_byte, show_errors);
      break;
    case kSavePict:
      // The picture reader says nothing of a file it cannot make out.
      doc = open_PICT(&stream, path, revert, strip_top_byte);
      if (!doc && show_errors) ReportNotOpened(path, EINVAL);
      break;
    // A save type without a reader here leaves `doc` null, and the open fails below.
    default:
      break;
  }
  if (!doc) return false;
  // Done after a revert as well, so the current document takes on the path and name it was read
  // from.
  doc->setPathPOSIX(GetPathFromPathName(path));
  doc->setFileName(GetFileNameFromPathName(path));
  set_document_save_type(doc, saveType);
  // A stored 0 or 0.1 becomes 72, while 1 is kept.
  if (doc->resolution < kLeastResolution) doc->resolution = kDefaultResolution;
  if (canvas_out) *canvas_out = doc;
  return true;
}

void lock_unsupported_floaters(canvas* doc) {
  if (!doc) return;
  // The walk has to be bracketed by its init and term calls.
  flo_list_trav_2_init();
  flo_list_trav_2(
      doc,
      [](cruiser_group*, cruiser* item, short, short) -> short {
        // Or-ed in, so the item's other flags survive. Real pictures are passed over, and a lock
        // they already carry is not removed.
        if (!kind_of(item).real_picture) item->flags |= kCruiserLocked;
        return 1;
      },
      1);
  flo_list_trav_2_term();
}
