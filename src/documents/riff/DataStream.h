// Byte-stream adapters: IDataStream, through which the native reader's header code reads a file
// through the program's stream, and mystringbuf, an in-memory output whose bytes can be taken
// directly (JPEG previews, sketchbook pages).
#pragma once

#include <fstream>
#include <ios>
#include <sstream>

class IDataStream {
 public:
  virtual ~IDataStream() = default;
  virtual void read(void* buffer, int count) = 0;
  virtual void write(void* buffer, int count) = 0;
  virtual void seek(int offset, std::ios_base::seekdir direction) = 0;
  virtual int tellg() = 0;
  virtual bool fail() = 0;
  virtual void clear() = 0;
  // Destroys the adapter (never the stream behind it).
  virtual void release() = 0;
};

// Over an open file stream that the caller keeps.
class CRiffDataStream : public IDataStream {
 public:
  explicit CRiffDataStream(std::fstream& stream) : stream_(stream) {}
  void read(void* buffer, int count) override;
  void write(void* buffer, int count) override;
  void seek(int offset, std::ios_base::seekdir direction) override;
  int tellg() override;
  bool fail() override { return stream_.fail(); }
  void clear() override { stream_.clear(); }
  void release() override { delete this; }

 private:
  std::fstream& stream_;
};

// Releases a heap adapter; nothing for null.
inline void release_data_stream(IDataStream* stream) {
  if (stream) stream->release();
}

class mystringbuf : public std::stringbuf {
 public:
  mystringbuf() : std::stringbuf(std::ios_base::in | std::ios_base::out | std::ios_base::binary) {}
  // The bytes written so far.
  std::streamsize size() const { return pptr() - pbase(); }
  char const* buffer() const { return pbase(); }
};
