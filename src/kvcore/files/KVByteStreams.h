#pragma once
// Seekable binary byte streams for file formats that are written front to back
// and patched afterwards: TKVMemoryStream grows a memory buffer of its own (or
// reads a copy of given bytes); TKVByteViewStream reads bytes kept by its caller;
// TKVFileStream reads and writes an open file.
// Only the raw read, write, seek and tell calls are meant for them; a failed
// call sets the fail bit, a read that runs out sets the end-of-input bit and
// gcount() says how much came.

#include <cstdint>
#include <vector>

#include "kvcore/files/KVStream.h"

class IKVFile;

class TKVMemoryStream : public TKViostream {
 public:
  TKVMemoryStream();                                          // empty, for writing
  explicit TKVMemoryStream(std::vector<std::uint8_t> bytes);  // for reading (and writing)

  const std::vector<std::uint8_t>& bytes() const { return fBytes; }

  long tell() override { return fPosition; }
  TKViostream& seek(long offset, seek_dir dir) override;
  TKViostream& read(char* dst, long count) override;
  TKViostream& putback(char c) override;
  // Writes at the position, growing the buffer; a gap left by a seek past the end is zeros.
  TKViostream& write(char const* src, long count) override;
  void FlushBuffer() override {}

 private:
  std::vector<std::uint8_t> fBytes;
  long fPosition = 0;
};

// Reads bytes that the caller keeps, unchanged, for as long as the stream lives, without copying
// them; writing and putting back fail.
class TKVByteViewStream : public TKViostream {
 public:
  TKVByteViewStream(std::uint8_t const* bytes, long length);

  long tell() override { return fPosition; }
  TKViostream& seek(long offset, seek_dir dir) override;
  TKViostream& read(char* dst, long count) override;
  TKViostream& putback(char c) override;
  TKViostream& write(char const* src, long count) override;
  void FlushBuffer() override {}

 private:
  std::uint8_t const* fData;
  long fSize;
  long fPosition = 0;
};

// Over a file that the caller has opened and keeps open while the stream lives.
class TKVFileStream : public TKViostream {
 public:
  explicit TKVFileStream(IKVFile& file);

  long tell() override;
  TKViostream& seek(long offset, seek_dir dir) override;
  TKViostream& read(char* dst, long count) override;
  TKViostream& putback(char c) override;
  TKViostream& write(char const* src, long count) override;
  void FlushBuffer() override;

 private:
  IKVFile& fFile;
};
