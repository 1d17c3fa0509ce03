// Every call that reaches the library sets its error-return point in a small function of its own
// that holds nothing with a destructor, so the library's jump skips no clean-up.
#include "documents/jpeg/JpegCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "kvcore/files/KVFile.h"
#include "kvcore/KVResult.h"

extern "C" void my_error_exit(j_common_ptr cinfo) {
  auto* block = reinterpret_cast<JpegErrorBlock*>(cinfo->err);
  std::longjmp(block->jump, 1);
}

namespace {

void silent(j_common_ptr) {}

void limit_scans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kJpegMostScans) return;
  cinfo->err->msg_code = kJpegErrTooManyScans;
  (*cinfo->err->error_exit)(cinfo);
}

// The destination: the library's fields, where the bytes go, and the buffer.
struct JpegDestination {
  jpeg_destination_mgr pub;
  TKVFile* file;
  std::ostream* stream;
  JOCTET* buffer;
};

// True when the bytes were taken.
bool put_bytes(JpegDestination* dest, std::size_t count) {
  if (count == 0) return true;
  if (dest->file) {
    unsigned long written = 0;
    return dest->file->Write(dest->buffer, count, &written) == kKVNoErr && written == count;
  }
  dest->stream->write(reinterpret_cast<char const*>(dest->buffer), std::streamsize(count));
  return !dest->stream->fail();
}

bool flush_bytes(JpegDestination* dest) {
  if (dest->file) return dest->file->Flush() == kKVNoErr;
  dest->stream->flush();
  return !dest->stream->fail();
}

void init_destination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegBufferBytes));
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferBytes;
}

boolean empty_output_buffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  if (!put_bytes(dest, kJpegBufferBytes)) {
    cinfo->err->msg_code = kJpegErrOutputWrite;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferBytes;
  return TRUE;
}

void term_destination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  if (!put_bytes(dest, kJpegBufferBytes - dest->pub.free_in_buffer) || !flush_bytes(dest)) {
    cinfo->err->msg_code = kJpegErrOutputWrite;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
}

JpegDestination* destination(j_compress_ptr cinfo) {
  if (!cinfo->dest)
    cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegDestination)));
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->pub.init_destination = init_destination;
  dest->pub.empty_output_buffer = empty_output_buffer;
  dest->pub.term_destination = term_destination;
  dest->file = nullptr;
  dest->stream = nullptr;
  dest->buffer = nullptr;
  return dest;
}

// The source: the library's fields, the file, the buffer and whether nothing was read yet.
struct JpegSource {
  jpeg_source_mgr pub;
  TKVFile* file;
  JOCTET* buffer;
  bool startOfFile;
  bool ended;  // the file ran out: what follows is made up
};

void init_source(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  src->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegBufferBytes));
  src->startOfFile = true;
  src->ended = false;
  src->file->Seek(0, IKVFile::kFromStart);
}

boolean fill_input_buffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  unsigned long got = 0;
  KVResult const result = src->file->Read(src->buffer, kJpegBufferBytes, &got);
  if (result != kKVNoErr && result != kKVErrEndOfFile) {
    cinfo->err->msg_code = kJpegErrEmptyInput;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
  if (got == 0) {
    if (src->startOfFile) {
      cinfo->err->msg_code = kJpegErrEmptyInput;
      (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    src->ended = true;
    cinfo->err->msg_code = kJpegWarnPrematureEnd;
    (*cinfo->err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
    // An end-of-image marker in place of what is missing.
    src->buffer[0] = JOCTET(0xFF);
    src->buffer[1] = JOCTET(JPEG_EOI);
    got = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = got;
  src->startOfFile = false;
  return TRUE;
}

void skip_input_data(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  while (count > long(src->pub.bytes_in_buffer)) {
    count -= long(src->pub.bytes_in_buffer);
    fill_input_buffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= std::size_t(count);
}

void term_source(j_decompress_ptr) {}

template <class T>
T* zeroed() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// The error block with the standard manager jumping to its own return point.
bool make_error_block(JpegInfo* info) {
  info->errorBlock = zeroed<JpegErrorBlock>();
  if (!info->errorBlock) return false;
  jpeg_std_error(&info->errorBlock->pub);
  info->errorBlock->pub.error_exit = my_error_exit;
  info->errorBlock->pub.output_message = silent;
  return true;
}

constexpr std::uint64_t kJpegRowBuffersBytes = 4 * 1024 * 1024;

// The library's own use of memory for one image: every coefficient of a progressive file (two
// bytes a sample, four components) and the row buffers; past it the library fails instead.
std::uint64_t memory_for(JDIMENSION width, JDIMENSION height) {
  return std::uint64_t(width) * height * 8 + kJpegRowBuffersBytes;
}

// A progressive file's coefficients are all kept until its last scan, however few bytes it has:
// the library makes them before it reads a scan, and a later scan may refine any block. With
// Huffman codes every block of a first scan takes at least one bit, so a file holds no more than
// eight blocks (of 64 two-byte coefficients) a byte; a file too short for its picture is cut
// short or damaged, and it is refused before the library makes coefficients its bytes cannot
// fill. Arithmetic codes can take less than a bit a block and are held only to the picture's size.
std::uint64_t memory_for_bytes(jpeg_decompress_struct const* d, TKVFile* file) {
  std::uint64_t const picture = memory_for(d->image_width, d->image_height);
  unsigned long bytes = 0;
  if (!d->progressive_mode || d->arith_code || file->GetSize(bytes) != kKVNoErr) return picture;
  return std::min(picture, std::uint64_t(bytes) * 8 * 64 * sizeof(JCOEF) + kJpegRowBuffersBytes);
}

// Returns 1 on a library failure. Holds nothing with a destructor.
int read_start(JpegInfo* info, TKVFile* file, int maxSide, std::uint64_t maxPixels, bool start) {
  jpeg_decompress_struct* d = info->decompressor;
  if (setjmp(info->errorBlock->jump)) return 1;
  jpeg_CreateDecompress(d, kJpegInterfaceVersion, sizeof(jpeg_decompress_struct));
  info->errorBlock->progress.progress_monitor = limit_scans;
  d->progress = &info->errorBlock->progress;
  jpeg_tfile_src(d, file);
  jpeg_read_header(d, TRUE);
  // The size is known even of a picture refused as too large, so that its message can give it.
  info->width = std::int32_t(d->image_width);
  info->height = std::int32_t(d->image_height);
  if (d->image_width < 1 || d->image_height < 1 || d->image_width > JDIMENSION(maxSide) ||
      d->image_height > JDIMENSION(maxSide) || std::uint64_t(d->image_width) * d->image_height > maxPixels) {
    info->tooLarge = true;
    return 1;
  }
  if (!start) {
    info->width = std::int32_t(d->image_width);
    info->height = std::int32_t(d->image_height);
    info->components = d->num_components;
    return 0;
  }
  d->mem->max_memory_to_use = long(memory_for_bytes(d, file));
  // Colour rows come out as the program's 4-byte pixels, blue first; the library sets the fourth
  // byte to 0xFF, so that an opaque pixel needs no pass of its own.
  if (d->out_color_space == JCS_RGB) d->out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(d);
  info->width = std::int32_t(d->output_width);
  info->height = std::int32_t(d->output_height);
  info->rowBytes = std::int32_t(d->output_width) * d->output_components;
  info->components = d->num_components;
  return 0;
}

int read_row(JpegInfo* info, std::uint8_t* row) {
  if (setjmp(info->errorBlock->jump)) return 1;
  JSAMPROW rows[1] = {row};
  jpeg_read_scanlines(info->decompressor, rows, 1);
  return 0;
}

int read_finish(JpegInfo* info) {
  if (setjmp(info->errorBlock->jump)) return 1;
  jpeg_finish_decompress(info->decompressor);
  return 0;
}

void read_destroy(JpegInfo* info) {
  if (setjmp(info->errorBlock->jump)) return;
  jpeg_destroy_decompress(info->decompressor);
}

struct WriteSettings {
  int width, height, components;
  J_COLOR_SPACE colourSpace;
  bool progressive;
  float quality, smoothing;
  unsigned short density;
};

int write_start(JpegInfo* info, TKVFile* file, std::ostream* stream, WriteSettings const& s) {
  jpeg_compress_struct* c = info->compressor;
  if (setjmp(info->errorBlock->jump)) return 1;
  jpeg_CreateCompress(c, kJpegInterfaceVersion, sizeof(jpeg_compress_struct));
  if (file) jpeg_tfile_dest(c, file);
  else jpeg_ostream_dest(c, stream);
  c->image_width = JDIMENSION(s.width);
  c->image_height = JDIMENSION(s.height);
  // Colour arrives as the program's 4-byte pixels.
  bool const colour = s.colourSpace == JCS_RGB && s.components == 3;
  c->input_components = colour ? 4 : s.components;
  c->in_color_space = colour ? JCS_EXT_BGRX : s.colourSpace;
  jpeg_set_defaults(c);
  jpeg_set_quality(c, JpegQualityPercent(s.quality), TRUE);
  c->smoothing_factor = JpegQualityPercent(s.smoothing);
  c->dct_method = JDCT_ISLOW;
  c->write_JFIF_header = TRUE;
  c->density_unit = 1;
  c->X_density = s.density;
  c->Y_density = s.density;
  c->optimize_coding = TRUE;
  if (s.progressive) jpeg_simple_progression(c);
  jpeg_start_compress(c, TRUE);
  return 0;
}

int write_row(JpegInfo* info, std::uint8_t const* row) {
  if (setjmp(info->errorBlock->jump)) return 1;
  JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row)};
  return jpeg_write_scanlines(info->compressor, rows, 1) == 1 ? 0 : 1;
}

// False when the library failed (the last bytes could not be written).
bool write_finish(JpegInfo* info) {
  if (setjmp(info->errorBlock->jump)) return false;
  jpeg_finish_compress(info->compressor);
  return true;
}

void write_destroy(JpegInfo* info) {
  if (setjmp(info->errorBlock->jump)) return;
  jpeg_destroy_compress(info->compressor);
}

}  // namespace

JpegReadFile::JpegReadFile(std::string const& path) {
  TKVStringUTF8 name;
  name.FromCPtr(path.c_str());
  if (TKVFile::Create(&file_) != kKVNoErr || !file_) return;
  if (file_->SetWithFullPathName(name, false) != kKVNoErr) return;
  file_->SetPermissions(IKVFile::kRead);
  opened_ = file_->Open() == kKVNoErr;
}

JpegReadFile::~JpegReadFile() {
  if (!file_) return;
  file_->Close();
  file_->Release();
}

int JpegQualityPercent(float fraction) {
  float const percent = fraction * 100.0f;
  int const whole = int(percent);
  return whole < 0 ? 0 : whole > 100 ? 100 : whole;
}

void jpeg_tfile_dest(j_compress_ptr cinfo, TKVFile* file) { destination(cinfo)->file = file; }

void jpeg_ostream_dest(j_compress_ptr cinfo, std::ostream* stream) { destination(cinfo)->stream = stream; }

void jpeg_tfile_src(j_decompress_ptr cinfo, TKVFile* file) {
  if (!cinfo->src)
    cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  src->pub.init_source = init_source;
  src->pub.fill_input_buffer = fill_input_buffer;
  src->pub.skip_input_data = skip_input_data;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = term_source;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->file = file;
  src->ended = false;
  src->buffer = nullptr;
  src->startOfFile = true;
}

namespace {

JpegInfo* make_reader(TKVFile* file, int maxSide, std::uint64_t maxPixels, bool start) {
  auto* info = zeroed<JpegInfo>();
  if (!info) return nullptr;
  info->decompressor = zeroed<jpeg_decompress_struct>();
  if (!info->decompressor || !make_error_block(info) || !file) {
    info->error = 1;
    return info;
  }
  info->decompressor->err = &info->errorBlock->pub;
  if (read_start(info, file, maxSide, maxPixels, start) != 0) info->error = 1;
  return info;
}

}  // namespace

JpegInfo* JpegReadCreateTFile(TKVFile* file, int maxSide, std::uint64_t maxPixels) {
  return make_reader(file, maxSide, maxPixels, true);
}

JpegInfo* JpegReadHeaderTFile(TKVFile* file) {
  return make_reader(file, kJpegReadMaxSide, UINT64_MAX, false);
}

int JpegReadScanline(JpegInfo* info, std::uint8_t* row) {
  if (!info || info->error || !info->decompressor || info->decompressor->global_state == 0 ||
      info->rowBytes == 0)
    return 1;
  if (info->decompressor->output_scanline >= info->decompressor->output_height) return 1;
  return read_row(info, row);
}

bool JpegReadInputEnded(JpegInfo const* info) {
  if (!info || !info->decompressor || !info->decompressor->src) return false;
  return reinterpret_cast<JpegSource const*>(info->decompressor->src)->ended;
}

int JpegReadFinish(JpegInfo* info) {
  if (!info || info->error || !info->decompressor || !info->rowBytes || info->finished) return 1;
  info->finished = true;
  return read_finish(info);
}

int JpegReadDestroy(JpegInfo* info) {
  if (!info) return 0;
  if (info->decompressor && info->errorBlock) {
    if (!info->error && info->rowBytes && !info->finished) read_finish(info);
    read_destroy(info);
  }
  JpegInfoFree(info);
  std::free(info);
  return 0;
}

JpegInfo* JpegWriteCreate(TKVFile* file, std::ostream* stream, int width, int height, int components,
                          J_COLOR_SPACE colourSpace, bool progressive, float quality, float smoothing,
                          unsigned short density) {
  auto* info = zeroed<JpegInfo>();
  if (!info) return nullptr;
  info->compressor = zeroed<jpeg_compress_struct>();
  if (!info->compressor || !make_error_block(info) || (!file && !stream) || width < 1 || height < 1) {
    info->error = 1;
    return info;
  }
  info->compressor->err = &info->errorBlock->pub;
  WriteSettings const settings{width,       height,  components, colourSpace,
                               progressive, quality, smoothing,  density};
  if (write_start(info, file, stream, settings) != 0) info->error = 1;
  return info;
}

int JpegWriteScanline(JpegInfo* info, std::uint8_t const* row) {
  if (!info || info->error || !info->compressor) return 1;
  if (info->compressor->next_scanline >= info->compressor->image_height) return 1;
  return write_row(info, row);
}

int JpegWriteDestroy(JpegInfo* info) {
  if (!info) return 0;
  int warnings = 0;
  if (info->compressor && info->errorBlock) {
    // A failure while the last bytes go out counts as much as a warning: the file is not whole.
    bool const finished = info->error || write_finish(info);
    warnings = (!finished || info->errorBlock->pub.num_warnings != 0) ? 1 : 0;
    write_destroy(info);
  }
  JpegInfoFree(info);
  std::free(info);
  return warnings;
}

void JpegInfoFree(JpegInfo* info) {
  if (!info) return;
  if (info->stdioFile) std::fclose(info->stdioFile);
  info->stdioFile = nullptr;
  std::free(info->compressor);
  info->compressor = nullptr;
  std::free(info->decompressor);
  info->decompressor = nullptr;
  std::free(info->errorBlock);
  info->errorBlock = nullptr;
}
