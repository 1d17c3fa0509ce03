#pragma once
// The foundation library's streams.
//
// TKViostream keeps a state word and gives the typed operators a text form:
// decimal numbers, words separated by white space, quoted strings with
// backslash escapes. TKVstrstream reads and writes a caller-owned memory
// buffer; TKVByteSwapStream replaces the typed operators by a binary form in
// which every multi-byte value is big-endian; TKVResourceStream reads the data
// of a loaded resource that way.
//
// Nothing throws: failures set the fail bit, reaching the end of the data sets
// the end-of-input bit; callers test fail() or good().
//
// Words and quoted strings are always read into a destination of known size:
// the array operators take the size from the array, the pointer forms take it
// as an argument.

#include <cstddef>
#include <cstdint>

class TKVString;
class TKVResource;

class TKViostream {
 public:
  enum seek_dir { beg = 0, cur = 1, end = 2 };
  enum : std::uint32_t { kEndOfInput = 1, kFailBit = 2 };
  enum : int { kModeRead = 1, kModeWrite = 2 };
  // Longest quoted string stored; the destination needs one more byte.
  static constexpr long kMaxQuotedLength = 256;

  explicit TKViostream(int mode);
  virtual ~TKViostream();

  virtual long tell() = 0;
  virtual TKViostream& seek(long offset, seek_dir dir) = 0;
  virtual TKViostream& read(char* dst, long count) = 0;
  virtual TKViostream& get(char& c);
  virtual TKViostream& putback(char c) = 0;
  virtual TKViostream& write(char const* src, long count) = 0;

  virtual TKViostream& operator>>(char& c);
  virtual TKViostream& operator>>(unsigned char& c);
  virtual TKViostream& operator>>(bool& b);
  virtual TKViostream& operator>>(long& v);
  virtual TKViostream& operator>>(unsigned long& v);
  virtual TKViostream& operator>>(short& v);
  virtual TKViostream& operator>>(unsigned short& v);
  virtual TKViostream& operator>>(float& v);
  virtual TKViostream& operator>>(double& v);
  virtual TKViostream& operator>>(TKVString& s);
  virtual TKViostream& operator>>(TKViostream& (*manipulator)(TKViostream&));
  // A word into a character array.
  template <std::size_t N>
  TKViostream& operator>>(char (&word)[N]) {
    readstring(word, long(N));
    return *this;
  }
  template <std::size_t N>
  TKViostream& operator>>(unsigned char (&word)[N]) {
    readstring(reinterpret_cast<char*>(word), long(N));
    return *this;
  }

  virtual TKViostream& operator<<(char const* s);
  virtual TKViostream& operator<<(unsigned char const* s);
  virtual TKViostream& operator<<(bool const* s);
  virtual TKViostream& operator<<(char c);
  virtual TKViostream& operator<<(unsigned char c);
  virtual TKViostream& operator<<(long v);
  virtual TKViostream& operator<<(unsigned long v);
  virtual TKViostream& operator<<(short v);
  virtual TKViostream& operator<<(unsigned short v);
  virtual TKViostream& operator<<(float v);
  virtual TKViostream& operator<<(double v);
  virtual TKViostream& operator<<(TKVString const& s);
  virtual TKViostream& operator<<(TKViostream& (*manipulator)(TKViostream&));

  // A quoted (or bare) string into dst of dstSize bytes; returns the bytes stored.
  virtual long readFileRef(char* dst, long dstSize);
  virtual void writeFileRef(char const* s);
  virtual void* GetContext();
  // Called when a write does not fit; a derived stream may make room.
  virtual void FlushBuffer() = 0;

  void clear(int state = 0) { fState = std::uint32_t(state); }
  void changestate(int bits) { fState |= std::uint32_t(bits); }
  void streamfail(long code);
  bool eof() const { return (fState & kEndOfInput) != 0; }
  bool fail() const { return (fState & kFailBit) != 0; }
  bool good() const { return fState == 0; }
  int rdstate() const { return int(fState); }
  bool isWhite(char c) const;
  TKViostream& put(char c) { return write(&c, 1); }
  // The number of bytes the last read moved.
  long gcount() const { return fLastReadCount; }
  int mode() const { return fMode; }
  int precision() const { return int(fPrecision); }

  // The text forms, public so that derived streams and callers can reach them.
  // A word longer than dstSize - 1 bytes is cut, the rest of it is skipped and
  // the fail bit is set.
  void readstring(char* dst, long dstSize);
  void readlong(long& v);
  void readunsignedlong(unsigned long& v);
  void readdouble(double& v);
  void writestring(char const* s);
  void writelong(long v);
  void writeunsignedlong(unsigned long v);
  void writedouble(double x);
  void writefloat(float f);
  void writeQuotedString(char const* s);
  long readQuotedString(char* dst, long dstSize);

 protected:
  char myipfx();
  void myreadunsignedlong(char& c, std::uint32_t& value);
  void endNumber(char c);

  std::uint32_t fReserved = 0;
  std::uint32_t fState = 0;
  std::uint8_t fMode = 0;
  std::uint32_t fPrecision = 8;
  std::uint32_t fWidth = 12;  // kept for the record layout; nothing reads it
  long fLastReadCount = 0;
  char const* fWhiteSpace;
};

// A stream over a memory buffer that the caller owns.
class TKVstrstream : public TKViostream {
 public:
  TKVstrstream(char* buf, long size, int mode);
  ~TKVstrstream() override;

  long pcount() const { return long(fPosition - fBase); }
  long size() const { return fSize; }
  char* base() const { return fBase; }

  long tell() override;
  TKViostream& seek(long offset, seek_dir dir) override;
  TKViostream& read(char* dst, long count) override;
  TKViostream& get(char& c) override;
  TKViostream& putback(char c) override;
  TKViostream& write(char const* src, long count) override;
  void FlushBuffer() override;

 protected:
  char* fBase = nullptr;
  long fSize = 0;
  char* fPosition = nullptr;
  char* fOwnedBuffer = nullptr;  // freed at destruction; the library never sets it
};

// The memory stream with a big-endian binary form for the typed operators.
class TKVByteSwapStream : public TKVstrstream {
 public:
  TKVByteSwapStream(char* buf, long size);

  using TKViostream::operator>>;
  using TKViostream::operator<<;
  TKViostream& operator>>(char& c) override;
  TKViostream& operator>>(unsigned char& c) override;
  TKViostream& operator>>(long& v) override;
  TKViostream& operator>>(unsigned long& v) override;
  TKViostream& operator>>(short& v) override;
  TKViostream& operator>>(unsigned short& v) override;
  TKViostream& operator>>(float& v) override;
  TKViostream& operator>>(double& v) override;
  // A one-byte length for strings of at most 255 bytes, else a four-byte one.
  TKViostream& operator>>(TKVString& s) override;

  TKViostream& operator<<(char c) override;
  TKViostream& operator<<(unsigned char c) override;
  TKViostream& operator<<(long v) override;
  TKViostream& operator<<(unsigned long v) override;
  TKViostream& operator<<(short v) override;
  TKViostream& operator<<(unsigned short v) override;
  TKViostream& operator<<(float v) override;
  TKViostream& operator<<(double v) override;
  TKViostream& operator<<(TKVString const& s) override;

  // Readers of the binary form; a short read fails and gives 0.
  std::int16_t ReadShort();
  std::int32_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  void WriteShort(std::int16_t v);
  void WriteLong(std::int32_t v);
};

// Reads the data of a loaded resource; neither owns nor releases it. A write that lands marks
// the resource changed, so that its file will not let it go unwritten.
class TKVResourceStream : public TKVByteSwapStream {
 public:
  explicit TKVResourceStream(TKVResource& res);
  TKVResource* GetResource() const { return fResource; }
  using TKVByteSwapStream::write;
  TKViostream& write(char const* src, long count) override;

 private:
  TKVResource* fResource;
};

// Byte-order helpers.
void ConvertLongPtr(char* p);
void ConvertShortPtr(char* p);
long Rstrlen(char const* s);
