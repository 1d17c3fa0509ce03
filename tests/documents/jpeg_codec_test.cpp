// The JPEG codec records and JPEG documents: quality, colour spaces and mask bytes, resolution
// units, damaged and oversized files, writes that fail part-way or at the last flush, and the
// export settings the small-image writers leave alone.

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include <jpeglib.h>

#include "base/ParamText.h"
#include "ScopedRestore.h"
#include "documents/DocumentsState.h"
#include "documents/jpeg/ImageMaps.h"
#include "documents/opening/ImportTarget.h"
#include "documents/jpeg/JpegCodec.h"
#include "documents/jpeg/JpegDocument.h"
#include "documents/jpeg/JpegFiles.h"
#include "image_format_support.h"
#include "kvcore/files/KVFile.h"

namespace {

using namespace imagetest;
using namespace doctest;

// A JPEG made by libjpeg itself: `components` samples a pixel in `space`, with a density.
template <class Sample>
Bytes MakeJpeg(int width, int height, int components, J_COLOR_SPACE space, int unit, int density,
               Sample sample) {
  // Errors use libjpeg's standard handler, which ends the process, so parameters the library
  // rejects stop the run instead of giving a bad file.
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The library allocates the output buffer and sets `out` and `size`; the buffer is valid once
  // compression has finished and is freed here after the copy.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = components;
  c.in_color_space = space;
  // The order counts: the defaults are derived from the component count and colour space set
  // above, and they reset the density, so the density is assigned afterwards.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  c.density_unit = std::uint8_t(unit);
  c.X_density = c.Y_density = std::uint16_t(density);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(std::size_t(width * components));
  while (c.next_scanline < c.image_height) {
    // `sample` gets row, column and component, in that order.
    for (int h = 0; h < width; ++h)
      for (int k = 0; k < components; ++k)
        row[std::size_t(h * components + k)] = sample(int(c.next_scanline), h, k);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// The fourth component of a CMYK file also gets 50.
JSAMPLE Flat(int, int, int k) { return JSAMPLE(k == 0 ? 200 : k == 1 ? 100 : 50); }
// The unsigned factor makes the product wrap at 32 bits, and the shift keeps its top byte.
// Neighbouring samples differ widely, so a row or column out of place shows up in a comparison.
JSAMPLE Noise(int v, int h, int k) { return JSAMPLE((v * 7919 + h * 104729 + k * 31) * 2654435761u >> 24); }

TEST(JpegCodec, QualityIsFormedInSinglePrecisionAndTruncated) {
  struct Case {
    float fraction;
    int percent;
  };
  // 0.65f is slightly below 0.65: times 100 it is 64.999998 in double precision and would be cut
  // to 64, but in single precision it rounds to 65. 0.999 gives 99.9 and is cut to 99, not rounded
  // to 100.
  for (Case c : {Case{0.65f, 65}, Case{0.3f, 30}, Case{1.0f, 100}, Case{0.0f, 0}, Case{0.999f, 99}})
    EXPECT_EQ(JpegQualityPercent(c.fraction), c.percent) << c.fraction;
}

// The cases assign to documents_state.jpeg, which is shared by the whole program, so settings_
// holds it for the length of each case.
class JpegDocuments : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  ShownAlerts shown_;
  ScopedRestore<JpegExportSettings> settings_{documents_state.jpeg};
};

TEST_F(JpegDocuments, DocumentsOpenWithTheirMaskBytesAndResolution) {
  struct Case {
    char const* what;
    int components;
    J_COLOR_SPACE space;
    int unit, density;
    bool zeroFrisket;
    std::uint32_t topByte;
    float resolution;
  };
  // Dots per centimetre are converted to inches: 118 * 2.54 = 299.72. Without a unit the density
  // of 1 is only an aspect ratio, and the resolution stays at 72. Grey files get mask byte 0 even
  // when zeroFrisket is off.
  Case const cases[] = {
      {"grey: mask byte 0", 1, JCS_GRAYSCALE, 1, 150, false, 0x00, 150.0f},
      {"colour: mask byte 0xFF", 3, JCS_RGB, 1, 300, false, 0xFF, 300.0f},
      {"colour with a cleared mask asked for", 3, JCS_RGB, 1, 300, true, 0x00, 300.0f},
      {"dots per centimetre", 3, JCS_RGB, 2, 118, false, 0xFF, 299.72f},
      {"no unit keeps the document's resolution", 3, JCS_RGB, 0, 1, false, 0xFF, 72.0f},
  };
  for (Case const& c : cases) {
    documents_state.jpeg.zeroFrisket = c.zeroFrisket;
    std::string const path =
        folder_.Write("in.jpg", MakeJpeg(6, 4, c.components, c.space, c.unit, c.density, Flat));
    DocumentHolder doc(jpCPP1(Utf8(path), false));
    ASSERT_TRUE(doc) << c.what;
    EXPECT_EQ(doc->height, 4);
    EXPECT_EQ(doc->width, 6);
    EXPECT_NEAR(doc->resolution, c.resolution, 0.001) << c.what;
    EXPECT_EQ(doc->resolution_unit, 1) << c.what << ": shown in inches";
    // Index 7 is row 1, column 1 of the 6-wide image, so the check also depends on the second row
    // being in place.
    std::uint32_t const p = Pixels(doc.doc)[7];
    EXPECT_EQ(p >> 24, c.topByte) << c.what;
    // Grey is spread over all three colours, so blue is 200 there and 50 in the colour files. The
    // tolerance of 3 allows for lossy coding.
    int const red = int(p >> 16 & 255), blue = int(p & 255);
    EXPECT_NEAR(red, c.components == 1 ? 200 : 200, 3) << c.what;
    EXPECT_NEAR(blue, c.components == 1 ? 200 : 50, 3) << c.what;
  }
  EXPECT_TRUE(shown_.alerts.empty());
  EXPECT_TRUE(shown_.keys.empty());
}

// libjpeg's own decode of `bytes` as 0x00RRGGBB values, row after row.
std::vector<std::uint32_t> LibraryDecode(Bytes const& bytes) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  // The library reads straight from `bytes`, which must stay alive until decoding ends.
  jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d, TRUE);
  // This has to stand between reading the header, which picks a default output space, and starting
  // the decoder, which fixes it.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  std::vector<std::uint32_t> out;
  std::vector<JSAMPLE> row(std::size_t(d.output_width) * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&d, rows, 1);
    for (std::size_t h = 0; h < d.output_width; ++h)
      out.push_back(std::uint32_t(row[3 * h]) << 16 | std::uint32_t(row[3 * h + 1]) << 8 | row[3 * h + 2]);
  }
  // Finishing is allowed only once every row has been read; the loop above makes sure of that.
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

TEST_F(JpegDocuments, ColourDocumentsHoldTheLibrarysDecodeWithTheirMaskByte) {
  // Wider and taller than a tile, an odd width: rows cross tile edges at unaligned columns.
  Bytes const file = MakeJpeg(301, 250, 3, JCS_RGB, 1, 72, Noise);
  // The reference comes from the same library, so the comparison below can be exact although JPEG
  // is lossy. Only the mask byte is added to each expected value.
  std::vector<std::uint32_t> const expected = LibraryDecode(file);
  std::string const path = folder_.Write("noise.jpg", file);
  for (bool const zeroFrisket : {false, true}) {
    documents_state.jpeg.zeroFrisket = zeroFrisket;
    DocumentHolder doc(jpCPP1(Utf8(path), false));
    ASSERT_TRUE(doc);
    std::uint32_t const top = zeroFrisket ? 0 : 0xFF000000u;
    std::vector<std::uint32_t> const got = Pixels(doc.doc);
    ASSERT_EQ(got.size(), expected.size());
    // Mismatches are counted and reported once, as a failure per pixel could print up to 301 * 250
    // = 75250 messages.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i) wrong += got[i] != (top | expected[i]);
    EXPECT_EQ(wrong, 0u) << "zeroFrisket " << zeroFrisket;
  }
}

TEST_F(JpegDocuments, RefusedAndDamagedFilesGiveTheirMessage) {
  Bytes const good = MakeJpeg(40, 30, 3, JCS_RGB, 1, 72, Noise);
  struct Case {
    char const* what;
    Bytes file;
    std::vector<short> alerts;
    std::vector<std::string> keys;
  };
  // A file that cannot be used gives one message box and no stop alert. CMYK and too wide an image
  // have keys of their own; an empty file is treated like one that is not a JPEG.
  Case const cases[] = {
      {"CMYK", MakeJpeg(4, 4, 4, JCS_CMYK, 1, 72, Flat), {}, {kCmykNotSupportedKey}},
      {"not a JPEG", Bytes{'n', 'o', 't', ' ', 'j', 'p', 'g'}, {}, {kJpegDecodingErrorKey}},
      {"an empty file", Bytes{}, {}, {kJpegDecodingErrorKey}},
      {"wider than a document", MakeJpeg(20000, 1, 1, JCS_GRAYSCALE, 1, 72, Flat), {}, {kImageTooLargeKey}},
  };
  for (Case const& c : cases) {
    // shown_ lives for the whole test, so what the previous file left has to be cleared.
    shown_.alerts.clear();
    shown_.keys.clear();
    std::string const path = folder_.Write("bad.jpg", c.file);
    EXPECT_EQ(jpCPP1(Utf8(path), false), nullptr) << c.what;
    EXPECT_EQ(shown_.alerts, c.alerts) << c.what;
    EXPECT_EQ(shown_.keys, c.keys) << c.what;
    if (c.keys == std::vector<std::string>{kJpegDecodingErrorKey}) {
      EXPECT_EQ(platform::paramText(1), "bad.jpg") << c.what << ": the message names the file";
    }
  }
  // A file cut short still gives every row, the missing ones made up by the library.
  Bytes cut(good.begin(), good.begin() + long(good.size() / 2));
  // Unlike the files above, this one must open: the header survives the cut, and the document
  // keeps its full height of 30.
  DocumentHolder doc(jpCPP1(Utf8(folder_.Write("cut.jpg", cut)), false));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->height, 30);
}

// A file object opened for reading at `path`.
struct ReadFile {
  // The constructor leaves the file open for the reader under test; the destructor closes it
  // before giving up the reference. Declare it so that it outlives any JpegInfo reading from it.
  TKVFile* file = nullptr;
  explicit ReadFile(std::string const& path) {
    TKVFile::Create(&file);
    file->SetWithFullPathName(Utf8(path), false);
    file->SetPermissions(IKVFile::kRead);
    file->Open();
  }
  ~ReadFile() {
    file->Close();
    file->Release();
  }
};

TEST_F(JpegDocuments, TheReaderStartsAtTheFilesFirstByteAndReadsTruncatedRows) {
  Bytes const bytes = MakeJpeg(64, 48, 3, JCS_RGB, 1, 72, Noise);
  ReadFile whole(folder_.Write("whole.jpg", bytes));
  // The position is moved to the middle on purpose: the header can be read only if the reader goes
  // back to the start.
  whole.file->Seek(long(bytes.size() / 2), IKVFile::kFromStart);
  JpegInfo* info = JpegReadCreateTFile(whole.file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->error, 0);
  // A row is 64 * 4 = 256 bytes although the file has 3 components, so row buffers must be sized
  // by rowBytes and not by components.
  EXPECT_EQ(info->rowBytes, 64 * 4) << "4-byte pixels";
  EXPECT_EQ(info->components, 3);
  JpegReadDestroy(info);

  ReadFile cut(folder_.Write("cut.jpg", Bytes(bytes.begin(), bytes.begin() + long(bytes.size() * 2 / 3))));
  info = JpegReadCreateTFile(cut.file);
  ASSERT_EQ(info->error, 0);
  std::vector<std::uint8_t> row(std::size_t(info->rowBytes));
  int rows = 0;
  while (JpegReadScanline(info, row.data()) == 0) ++rows;
  // The loop ends at the first non-zero result, which comes after the last row and not at the cut:
  // all 48 rows are delivered.
  EXPECT_EQ(rows, 48);
  // The warning count is the only sign here that data was missing, since no call reported an error
  // before the rows ran out.
  EXPECT_GT(info->errorBlock->pub.num_warnings, 0) << "premature end";
  JpegReadDestroy(info);

  ReadFile empty(folder_.Write("empty.jpg", {}));
  info = JpegReadCreateTFile(empty.file);
  // A failed create still returns a record, with its error set, and that record has to be
  // destroyed like any other.
  EXPECT_EQ(info->error, 1);
  JpegReadDestroy(info);
}

// Takes `room` bytes, then fails every write.
class FullDisk : public std::streambuf {
 public:
  explicit FullDisk(std::size_t room) : room_(room) {}

 protected:
  // A block that does not fit is refused whole: 12 bytes offered to a room of 10 return 0 and
  // leave the 10 unused. The short count makes the stream go bad.
  std::streamsize xsputn(char const*, std::streamsize n) override {
    if (std::size_t(n) > room_) return 0;
    room_ -= std::size_t(n);
    return n;
  }
  // No buffer is set up, so single characters arrive here and are charged as one byte. The null
  // pointer is fine because xsputn above never reads its data.
  int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  std::size_t room_;
};

TEST_F(JpegDocuments, FailedWritesAreReportedWhereverTheyHappen) {
  // 600 values are far more than the 8 pixels of a row need; the same row is written each time.
  std::vector<std::uint32_t> row(600);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint32_t(i * 2654435761u);
  // With optimised coding every byte goes out while the writer finishes: the destroy call reports
  // a disk that fills then.
  FullDisk late(10);
  std::ostream s2(&late);
  JpegInfo* w = JpegWriteCreate(nullptr, &s2, 8, 8, 3, JCS_RGB, false, 0.8f, 0, 72);
  ASSERT_EQ(w->error, 0);
  // These writes succeed despite the tiny room, because nothing has gone to the stream yet.
  for (int v = 0; v < 8; ++v) ASSERT_EQ(JpegWriteScanline(w, reinterpret_cast<std::uint8_t*>(row.data())), 0);
  EXPECT_EQ(JpegWriteScanline(w, reinterpret_cast<std::uint8_t*>(row.data())), 1) << "every row written";
  EXPECT_EQ(JpegWriteDestroy(w), 1);

  // A document written into such a stream shows the disk alert and reports the failure.
  DocumentHolder doc(
      MakeDocument(8, 8, [](short v, short h) { return std::uint32_t(v * 30 << 8 | h * 30); }));
  // With no room at all, the first write to the stream fails.
  FullDisk none(0);
  std::ostream s3(&none);
  // The result says that the user has already been told, and the next line checks that it was by
  // exactly one alert.
  EXPECT_EQ(jCompress(s3, 8, 8, doc.doc, 0.8f, 0), kJpegWriteReported);
  EXPECT_EQ(shown_.alerts, std::vector<short>{kJpegCodeDisk});
}

TEST_F(JpegDocuments, DocumentsWrittenToAFileReadBackWithTheExportSettings) {
  // The gradients stay within a byte, at most 19 * 12 = 228 in red and 29 * 8 = 232 in green, and
  // are smooth, so the loss from coding stays within the tolerance of 10 used below.
  DocumentHolder doc(
      MakeDocument(20, 30, [](short v, short h) { return std::uint32_t(v * 12 << 16 | h * 8 << 8 | 90); }));
  doc->resolution = 240;
  documents_state.jpeg.quality = 0.9f;
  documents_state.jpeg.progressive = true;
  // An older file is already at the path, so the write has to replace it.
  std::string const path = folder_.Write("doc.jpg", Bytes{'o', 'l', 'd'});
  // jCompress takes the width before the height, the opposite of MakeDocument and j_get_size.
  ASSERT_EQ(jCompress(Utf8(path), 30, 20, doc.doc, 0, Utf8("doc")), kJpegWriteOK);
  short height = 0, width = 0;
  j_get_size(Utf8(path), &height, &width);
  EXPECT_EQ(height, 20);
  EXPECT_EQ(width, 30);
  DocumentHolder back(jpCPP1(Utf8(path), false));
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->resolution, 240.0f);
  std::vector<std::uint32_t> const want = Pixels(doc.doc), got = Pixels(back.doc);
  // A step of 7 shares no factor with the width of 30, so the samples wander over all columns. The
  // top byte is not compared, since JPEG does not store it.
  for (std::size_t i = 0; i < want.size(); i += 7)
    for (int shift : {0, 8, 16})
      ASSERT_NEAR(int(got[i] >> shift & 255), int(want[i] >> shift & 255), 10) << i;
  // The folder holds one entry, the image itself: no temporary file stays behind, and no map was
  // written.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);

  // For a file that is missing, the sizes must be left as they were; 5 and 6 are arbitrary values
  // to recognise.
  short keepH = 5, keepW = 6;
  j_get_size(Utf8(folder_.At("missing.jpg")), &keepH, &keepW);
  EXPECT_EQ(keepH, 5);
  EXPECT_EQ(keepW, 6);
}

TEST_F(JpegDocuments, TheChosenImageMapsFollowAWrittenFileUnderItsSavedName) {
  struct Case {
    char const* what;
    bool clientSide, cern, ncsa;
    bool writable;  // false: the image cannot be written
  };
  Case const cases[] = {
      {"no maps chosen", false, false, false, true},
      {"client-side and CERN", true, true, false, true},
      {"NCSA alone", false, false, true, true},
      {"all three, but the image is not written", true, true, true, false},
  };
  for (Case const& c : cases) {
    // Each case has a folder of its own, so a map written by one case cannot be taken for the work
    // of the next.
    ScratchFolder folder;
    DocumentHolder doc(MakeDocument(8, 8, [](short, short) { return 0xFF000000u; }));
    layer* linked = AddLayer(doc.doc, 0, 0, 2, 2, 0xFF0000);
    linked->flags |= kMapHasLink | kMapRectangle;
    // A length byte of 9, then the link.
    unsigned char const note[] = "\x09link.html";
    linked->AddNote(note);
    // The image is written under a temporary name; the maps take the name it is saved as.
    doc->setPathPOSIX(Utf8(folder.path().string() + "/"));
    doc->setFileName(Utf8("temporary.jpg"));
    documents_state.jpeg.clientSideMap = c.clientSide;
    documents_state.jpeg.cernMap = c.cern;
    documents_state.jpeg.ncsaMap = c.ncsa;
    // Only the image's path leads to the missing folder. The document still points at a good one,
    // so maps absent in that case were held back and did not merely fail to be written.
    std::string const image = c.writable ? folder.At("temporary.jpg") : folder.At("gone/temporary.jpg");
    shown_.alerts.clear();
    int const result = jCompress(Utf8(image), 8, 8, doc.doc, 0, Utf8("Study.jpg"));
    EXPECT_EQ(result, c.writable ? kJpegWriteOK : kJpegWriteReported) << c.what;
    bool const written = c.writable;
    EXPECT_EQ(fs::exists(folder.At("Study.jpg.CS.htm")), written && c.clientSide) << c.what;
    EXPECT_EQ(fs::exists(folder.At("Study.jpg.CERN.map")), written && c.cern) << c.what;
    EXPECT_EQ(fs::exists(folder.At("Study.jpg.NCSA.map")), written && c.ncsa) << c.what;
    // A map under the temporary name would mean that the saved name was not used.
    EXPECT_FALSE(fs::exists(folder.At("temporary.jpg.CS.htm"))) << c.what;
    EXPECT_EQ(doc->getFileName().ToUTF8(), "temporary.jpg") << c.what << ": the document keeps its name";
    if (written && c.clientSide) {
      Bytes const text = folder.Read("Study.jpg.CS.htm");
      std::string const html(text.begin(), text.end());
      EXPECT_NE(html.find("href=\"link.html\" coords=\"0,0,2,2\""), std::string::npos) << html;
    }
  }
}

TEST_F(JpegDocuments, SmallImagesLeaveTheExportSettingsAlone) {
  // The values are chosen to be recognisable, so a writer that put its own quality or flags into
  // the shared settings would show up below.
  documents_state.jpeg = JpegExportSettings{0.4f, 0.2f, true, true, true, true, false};
  JpegExportSettings const before = documents_state.jpeg;
  std::vector<std::uint8_t> grey(64, 128);
  std::vector<std::uint32_t> pixels(64, 0x00336699);
  // The byte map has one byte per pixel and the pixel map one 32-bit value, so both buffers hold 8
  // * 8 = 64 elements.
  ASSERT_EQ(jCompressByteMap(folder_.At("pen.jpg"), 8, 8, grey.data()), kJpegOK);
  ASSERT_EQ(jCompressPixMap(folder_.At("icon.jpg"), 8, 8, pixels.data()), kJpegOK);
  EXPECT_FLOAT_EQ(documents_state.jpeg.quality, before.quality);
  EXPECT_FLOAT_EQ(documents_state.jpeg.smoothing, before.smoothing);
  EXPECT_EQ(documents_state.jpeg.progressive, before.progressive);
  EXPECT_EQ(documents_state.jpeg.ncsaMap, before.ncsaMap);
}

}  // namespace
