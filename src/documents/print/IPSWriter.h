// What the page program writes a PostScript print job through. The one writer of this program
// keeps a Document Structuring Conventions file in a private temporary folder (PSWriter.h); tests
// put their own behind it.
#pragma once

class IPSWriter {
 public:
  virtual bool StartPSFile(const char* title) = 0;
  virtual bool StartPageHeader(short width, short height) = 0;  // points
  virtual bool EndPageHeader() = 0;
  virtual bool EndPage() = 0;
  virtual bool FinalizePSFile() = 0;
  // True between the first page's StartPageHeader and its EndPageHeader: the page program sends
  // its procedure definitions then, once per job.
  virtual bool FormingPrologue() = 0;
  // Writes `length` bytes of `data`, or the whole zero-terminated string for -1.
  virtual void PS(const char* data, int length = -1) = 0;
  virtual ~IPSWriter() = default;
};
