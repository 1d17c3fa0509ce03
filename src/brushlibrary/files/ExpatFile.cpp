#include "brushlibrary/files/ExpatFile.h"

#include <algorithm>

#include "kvcore/files/KVFile.h"

void set_up_file_read(IKVFile& file, unsigned long& bytes_read, unsigned long& size) {
  size = 0;
  file.GetSize(size);
  bytes_read = 0;
}

ExpatParser::ExpatParser(char const* encoding) : parser_(XML_ParserCreate(encoding)) {}

ExpatParser::~ExpatParser() {
  if (parser_) XML_ParserFree(parser_);
}

bool ExpatParser::parse(IKVFile& file) {
  if (!parser_) return false;
  unsigned long bytes_read = 0, size = 0;
  set_up_file_read(file, bytes_read, size);
  for (;;) {
    // The rest of the file when less than a block remains; the count asked for advances even
    // when the file gives fewer bytes, so a short read still ends the loop.
    const unsigned long ask = std::min(kXmlBlockBytes, size - bytes_read);
    void* buffer = XML_GetBuffer(parser_, int(kXmlBlockBytes));
    if (!buffer) return false;
    unsigned long got = 0;
    if (ask > 0) file.Read(buffer, ask, &got);  // a short or failed read hands the parser what came
    bytes_read += ask;
    const bool last = bytes_read >= size;
    if (XML_ParseBuffer(parser_, int(std::min(got, ask)), last) != XML_STATUS_OK) return false;
    if (last) return true;
  }
}
