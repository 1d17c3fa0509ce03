// Helpers of the image-file tests: a scratch folder, the alerts and message boxes a case shows, the
// pixels of a document, and a builder of small TIFF files in either byte order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "selection/masks/MaskList.h"

namespace imagetest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every stop alert and message box shown while it lives.
class ShownAlerts {
 public:
  // The hooks are plain function pointers, so the lambdas cannot capture `this`; they find the
  // recording object through the static current_.
  ShownAlerts()
      : alert_(picture_hooks().stop_alert, [](short id) { current_->alerts.push_back(id); }),
        box_(documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
          current_->keys.push_back(key);
          // Each box is answered with 1, whatever its key or type, so no box waits for a user.
          return 1;
        }) {
    // Keeping the previous recorder lets instances nest: the inner one records while it lives,
    // then the outer one resumes. They must end in reverse order of creation, as scopes do.
    previous_ = current_;
    current_ = this;
  }
  ~ShownAlerts() { current_ = previous_; }
  std::vector<short> alerts;
  std::vector<std::string> keys;

 private:
  static inline ShownAlerts* current_ = nullptr;
  ShownAlerts* previous_ = nullptr;
  ScopedHook<void (*)(short)> alert_;
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_;
};

// A folder of its own for each case, removed afterwards.
class ScratchFolder {
 public:
  // The process id keeps test processes running side by side apart, and the counter does the same
  // for folders within one process. Process 4711 makes jot-images-4711-1, then jot-images-4711-2.
  ScratchFolder() {
    static int serial = 0;
    path_ = fs::canonical(ScratchRoot()) /
            ("jot-images-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(path_);
  }
  // The error_code overload matters here: an exception thrown out of a destructor would end the
  // whole test run, so a failed removal is ignored.
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path const& path() const { return path_; }
  std::string At(std::string const& name) const { return (path_ / name).string(); }
  // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
  // before the path is returned. An existing file of that name is replaced, and empty `bytes` make
  // an empty file.
  std::string Write(std::string const& name, Bytes const& bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    return At(name);
  }
  // A missing file gives an empty vector: the stream fails to open and its iterator equals the end
  // at once.
  Bytes Read(std::string const& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  fs::path path_;
};

inline TKVStringUTF8 Utf8(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// Points the document at a file of the scratch folder.
inline void NameDocument(canvas* doc, ScratchFolder const& folder, std::string const& name) {
  // The folder is set with its trailing slash and the file name separately.
  doc->setPathPOSIX(Utf8(folder.path().string() + "/"));
  doc->setFileName(Utf8(name));
}

// Pixel (v, h) lands at index v * width + h with no padding between rows: in a document 6 wide,
// index 7 is row 1, column 1.
inline std::vector<std::uint32_t> Pixels(canvas* doc) {
  std::vector<std::uint32_t> out(std::size_t(doc->width) * std::size_t(doc->height));
  for (short v = 0; v < doc->height; ++v)
    RIP_pb_get(doc->plane(kColourPlane), v, 0, doc->width,
               out.data() + std::size_t(v) * std::size_t(doc->width));
  return out;
}

// The samples of a document's first mask channel, none when it has none.
inline std::vector<std::uint8_t> MaskSamples(canvas* doc) {
  // The check has to come before the cast below, which takes the queue's first link to be a mask.
  if (emptyqueue(&doc->user_masks)) return {};
  auto* m = static_cast<user_mask*>(doc->user_masks.next);
  std::vector<std::uint8_t> out(std::size_t(doc->width) * std::size_t(doc->height));
  for (short v = 0; v < doc->height; ++v)
    RIP_pb_get_mask_packed(m->database, v, 0, doc->width,
                           out.data() + std::size_t(v) * std::size_t(doc->width), false);
  return out;
}

// Disposes of a document at the end of the scope.
struct DocumentHolder {
  canvas* doc = nullptr;
  explicit DocumentHolder(canvas* d) : doc(d) {}
  // The mask parameters go first because that call still needs the live document. A null document
  // is skipped, so the result of a failed open can be held too. Use one holder per document, since
  // each disposes of the pointer it was given.
  ~DocumentHolder() {
    if (doc) {
      dispose_mask_params(doc);
      doc->Dispose();
    }
  }
  canvas* operator->() const { return doc; }
  explicit operator bool() const { return doc != nullptr; }
};

// A TIFF file: one or more directories of entries whose values are laid out after them.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian) : big_(bigEndian) {}

  // For type 5, a rational, `values` holds numerator and denominator in turn, so two values make
  // one rational.
  struct Field {
    int tag, type;
    std::vector<std::uint32_t> values;
  };
  // Appends raw bytes (strips, for instance) and gives their offset.
  std::uint32_t Data(Bytes const& bytes) {
    // The offset already counts the header that Build puts in front. The first block is at 8; if
    // it has 3 bytes it is padded to 4 and the next block is at 12.
    std::uint32_t const at = std::uint32_t(data_.size()) + kDataStart;
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    if (data_.size() % 2) data_.push_back(0);
    return at;
  }
  // Entries are written in the order given, and TIFF wants them by ascending tag, so the caller
  // has to sort them.
  void Directory(std::vector<Field> fields) { dirs_.push_back(std::move(fields)); }

  // The file; with `loop` the last directory points back at the first.
  Bytes Build(bool loop = false) const {
    Bytes out(kDataStart, 0);
    out[0] = out[1] = big_ ? 'M' : 'I';
    Put16(out, 2, 42);
    out.insert(out.end(), data_.begin(), data_.end());
    std::vector<std::size_t> dirAt;
    std::vector<std::size_t> nextAt;
    for (auto const& fields : dirs_) {
      if (out.size() % 2) out.push_back(0);
      dirAt.push_back(out.size());
      std::size_t const start = out.size();
      // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next: 102 bytes
      // for 8 entries. The zero fill leaves the last link at 0, which ends the chain.
      out.resize(start + 2 + 12 * fields.size() + 4, 0);
      Put16(out, start, std::uint32_t(fields.size()));
      for (std::size_t i = 0; i < fields.size(); ++i) {
        Field const& f = fields[i];
        std::size_t const e = start + 2 + 12 * i;
        Put16(out, e, std::uint32_t(f.tag));
        Put16(out, e + 2, std::uint32_t(f.type));
        // The count is in units of the type, so a rational's two values count as one.
        Put32(out, e + 4, std::uint32_t(f.type == 5 ? f.values.size() / 2 : f.values.size()));
        int const size = f.type == 3 ? 2 : f.type == 1 ? 1 : 4;
        std::size_t const bytes = f.values.size() * std::size_t(size);
        std::size_t where = e + 8;
        // Up to 4 bytes of values sit in the entry itself, starting at its first value byte; more
        // go to the end of the file and the entry holds their offset. Two shorts (4 bytes) stay
        // inside, three (6 bytes) move out.
        if (bytes > 4) {
          where = out.size();
          out.resize(out.size() + bytes + (bytes % 2), 0);
          Put32(out, e + 8, std::uint32_t(where));
        }
        for (std::size_t k = 0; k < f.values.size(); ++k) {
          std::size_t const at = where + k * std::size_t(size);
          if (size == 1) out[at] = std::uint8_t(f.values[k]);
          else if (size == 2) Put16(out, at, f.values[k]);
          else Put32(out, at, f.values[k]);
        }
      }
      nextAt.push_back(start + 2 + 12 * fields.size());
    }
    Put32(out, 4, dirs_.empty() ? 0 : std::uint32_t(dirAt[0]));
    // Links are filled in only now, because a directory's position depends on the size of the
    // values written before it.
    for (std::size_t i = 0; i + 1 < dirAt.size(); ++i) Put32(out, nextAt[i], std::uint32_t(dirAt[i + 1]));
    // With a single directory, the link points to that directory itself.
    if (loop && !dirAt.empty()) Put32(out, nextAt.back(), std::uint32_t(dirAt[0]));
    return out;
  }

 private:
  static constexpr std::uint32_t kDataStart = 8;
  void Put16(Bytes& b, std::size_t at, std::uint32_t v) const {
    if (big_) {
      b[at] = std::uint8_t(v >> 8);
      b[at + 1] = std::uint8_t(v);
    } else {
      b[at] = std::uint8_t(v);
      b[at + 1] = std::uint8_t(v >> 8);
    }
  }
  // Both halves and the bytes within them follow the byte order: 0x01020304 becomes 01 02 03 04 in
  // a big-endian file and 04 03 02 01 in a little-endian one.
  void Put32(Bytes& b, std::size_t at, std::uint32_t v) const {
    if (big_) {
      Put16(b, at, v >> 16);
      Put16(b, at + 2, v & 0xFFFF);
    } else {
      Put16(b, at, v & 0xFFFF);
      Put16(b, at + 2, v >> 16);
    }
  }
  bool big_;
  Bytes data_;
  std::vector<std::vector<Field>> dirs_;
};

// The fields of a simple uncompressed image whose one strip is at `strip`.
inline std::vector<TiffBuilder::Field> ImageFields(std::uint32_t width, std::uint32_t height, int bits,
                                                   int photometric, int samples, std::uint32_t strip,
                                                   std::uint32_t stripBytes, int compression = 1) {
  // The tags are already in ascending order. There is no rows-per-strip entry, which in TIFF means
  // that one strip holds the whole image.
  return {{256, 4, {width}},
          {257, 4, {height}},
          {258, 3, {std::uint32_t(bits)}},
          {259, 3, {std::uint32_t(compression)}},
          {262, 3, {std::uint32_t(photometric)}},
          {273, 4, {strip}},
          {277, 3, {std::uint32_t(samples)}},
          {279, 4, {stripBytes}}};
}

}  // namespace imagetest
