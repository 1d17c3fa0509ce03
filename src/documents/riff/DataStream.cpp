/*
 * Forwards the adapter's calls to the caller's file stream; a count of zero or less touches
 * nothing, so the stream's state flags stay unchanged.
 */
#include "documents/riff/DataStream.h"

void CRiffDataStream::read(void* buffer, int count) {
  if (count > 0) stream_.read(static_cast<char*>(buffer), count);
}

void CRiffDataStream::write(void* buffer, int count) {
  if (count > 0) stream_.write(static_cast<char const*>(buffer), count);
}

void CRiffDataStream::seek(int offset, std::ios_base::seekdir direction) { stream_.seekg(offset, direction); }

int CRiffDataStream::tellg() { return static_cast<int>(stream_.tellg()); }
