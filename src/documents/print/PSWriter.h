// The PostScript print file of one job: a Document Structuring Conventions file in the private
// print folder (TempPSFiles.h), written page by page through IPSWriter and then delivered to the
// job's destination by PrintFile. The file stays until its name comes round again or the
// program ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "documents/print/IPSWriter.h"
#include "documents/print/PrintDestination.h"
#include "platform/printing/PrintSystem.h"

class PSWriter : public IPSWriter {
 public:
  // `options` go to the printing system with a printer's job (paper, orientation).
  explicit PSWriter(PrintDestination destination, platform::PrintOptions options = {});
  ~PSWriter() override;
  PSWriter(const PSWriter&) = delete;
  PSWriter& operator=(const PSWriter&) = delete;

  bool StartPSFile(const char* title) override;
  bool StartPageHeader(short width, short height) override;
  bool EndPageHeader() override;
  bool EndPage() override;
  // False when any write of the file failed (a full disk): the file is then removed, and
  // PrintFile delivers nothing.
  bool FinalizePSFile() override;
  bool FormingPrologue() override { return forming_prologue_; }
  void PS(const char* data, int length = -1) override;

  // Hands the finished file to the destination. Without `deliver` there is nothing to do
  // (true). False when the file is not complete, the printer lists no formats or not
  // PostScript, refuses the job, or the file, the conversion or the preview fails; a file
  // destination is then left as it was.
  bool PrintFile(bool deliver);

  const std::string& path() const { return path_; }
  std::uint32_t page_count() const { return page_count_; }

 private:
  void Line(const char* text);

  std::uint32_t page_count_ = 0;
  short page_width_ = 0, page_height_ = 0;  // points, the first page's
  PrintDestination destination_;
  platform::PrintOptions options_;
  std::string title_;
  std::string path_;
  std::FILE* stream_ = nullptr;
  bool forming_prologue_ = false;
  bool write_failed_ = false;
  bool complete_ = false;
};

// The spool format of a job to `destination`: the first of "application/pdf" and
// "application/postscript" in the printer's list (letter case aside); for a file or the preview,
// which are written as PostScript, "application/postscript". False when the printer lists
// neither.
bool IncludePostScriptInSpoolFile(const PrintDestination& destination, std::string& format);
