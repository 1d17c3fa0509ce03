// Drives the memory streams with arbitrary bytes: the first bytes choose a
// sequence of operations, the rest is the stream's data. Binary reads go
// through the big-endian stream, text reads through the plain memory stream.
#include <cstdint>
#include <cstring>
#include <vector>

#include "kvcore/files/KVStream.h"
#include "kvcore/strings/KVString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t opCount = data[0] % 32;
  if (size < 1 + opCount) return 0;
  const std::uint8_t* ops = data + 1;
  // The stream gets its own copy: putback may write into its buffer.
  std::vector<char> buffer(data + 1 + opCount, data + size);
  buffer.push_back(0);  // a size of 0 reads up to the first NUL
  const long length = long(buffer.size() - 1);

  TKVByteSwapStream binary(buffer.data(), length);
  std::vector<char> textBuffer(buffer);
  TKVstrstream text(textBuffer.data(), length, 1);

  for (std::size_t i = 0; i < opCount; ++i) {
    long l;
    unsigned long ul;
    short s;
    unsigned short us;
    float f;
    double d;
    char c;
    bool b;
    char word[17];
    char quoted[300];
    TKVString255 shortString;
    TKVString1023 longString;
    TKVDynamicString dynamic;
    switch (ops[i] % 24) {
      case 0:
        binary >> l;
        break;
      case 1:
        binary >> ul;
        break;
      case 2:
        binary >> s;
        break;
      case 3:
        binary >> us;
        break;
      case 4:
        binary >> f;
        break;
      case 5:
        binary >> d;
        break;
      case 6:
        binary >> shortString;
        break;
      case 7:
        binary >> longString;
        break;
      case 8:
        binary >> dynamic;
        break;
      case 9:
        binary.ReadShort();
        binary.ReadLong();
        break;
      case 10:
        binary.ReadFloat();
        binary.ReadDouble();
        break;
      case 11:
        binary.seek(long(ops[i] >> 5) - 3, TKViostream::seek_dir(ops[i] % 3));
        break;
      case 12:
        binary.get(c);
        binary.putback(c);
        break;
      case 13: {
        char out[40];
        binary.read(out, ops[i] % 40);
        break;
      }
      case 14:
        text >> l;
        break;
      case 15:
        text >> ul >> s >> us;
        break;
      case 16:
        text >> d >> f;
        break;
      case 17:
        text >> word;
        break;
      case 18:
        text.readFileRef(quoted, sizeof quoted);
        break;
      case 19:
        text.readFileRef(word, sizeof word);
        break;
      case 20:
        text >> shortString;
        break;
      case 21:
        text >> c >> b;
        break;
      case 22:
        text.seek(ops[i] >> 3, TKViostream::beg);
        break;
      case 23:
        text.get(c);
        text.putback(c);
        break;
    }
  }
  return 0;
}
