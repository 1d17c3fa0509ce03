/*
 * Writes one job's PostScript to a temporary file and then hands that file to a printer, a
 * destination file or the preview. The calls run in order: StartPSFile, then StartPageHeader,
 * EndPageHeader and EndPage for each page, then FinalizePSFile and PrintFile. The page calls work
 * only while stream_ is open, and delivery only once complete_ is set. A failed write does not
 * stop the pages; it is remembered in write_failed_ and reported when the file is finalized.
 */
#include "documents/print/PSWriter.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <utility>

#include "documents/print/FileDelivery.h"
#include "documents/print/PostScriptText.h"
#include "documents/print/TempPSFiles.h"
#include "platform/printing/PrintService.h"

PSWriter::PSWriter(PrintDestination destination, platform::PrintOptions options)
    : destination_(std::move(destination)), options_(std::move(options)) {
  char path[1024];
  TempPSFiles::GetTempFileName(path, sizeof path);
  path_ = path;
}

PSWriter::~PSWriter() {
  if (stream_) std::fclose(stream_);
}

void PSWriter::PS(const char* data, int length) {
  if (!data || !stream_) return;
  // A negative length means zero-terminated text; otherwise exactly that many bytes go out, zeros
  // included.
  const std::size_t count = length < 0 ? std::strlen(data) : std::size_t(length);
  if (std::fwrite(data, 1, count, stream_) != count) write_failed_ = true;
}

void PSWriter::Line(const char* text) {
  PS(text);
  PS("\n", 1);
}

bool PSWriter::StartPSFile(const char* title) {
  // Refusing a second start while the file is open keeps the current stream from being overwritten
  // and leaked.
  if (stream_ || path_.empty()) return false;
  stream_ = std::fopen(path_.c_str(), "wb");
  if (!stream_) return false;
  title_ = title ? title : "";
  page_count_ = 0;
  write_failed_ = false;
  complete_ = false;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char line[64];
  Line("%!PS-Adobe-3.0");
  // The page count is not known yet, so the header defers it to the trailer, where FinalizePSFile
  // writes it.
  Line("%%Pages: (atend)");
  Line("%%APL_DSC_Encoding: UTF8");
  PS("%%Title: (");
  PS(ps_string_text(title_).c_str());
  Line(")");
  Line("%%Creator: (Jotterine)");
  std::snprintf(line, sizeof line, "%%%%CreationDate: (%d/%d/%d %d:%d:%d)", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  Line(line);
  Line("%%For: (Printer Printing)");
  Line("%%DocumentData: Clean7Bit");
  Line("%%LanguageLevel: 2");
  Line("%%EndComments");
  return true;
}

bool PSWriter::StartPageHeader(short width, short height) {
  if (!stream_) return false;
  ++page_count_;
  // Only the first page opens the prologue. FormingPrologue is then true until EndPageHeader,
  // which is when the caller sends its procedure definitions. Later pages keep the first page's
  // pagewidth and pageheight, whatever size they pass.
  if (page_count_ == 1) {
    char line[80];
    Line("%%BeginProlog");
    std::snprintf(line, sizeof line, "/pagewidth %d def /pageheight %d def", width, height);
    Line(line);
    forming_prologue_ = true;
    page_width_ = width;
    page_height_ = height;
  }
  return true;
}

bool PSWriter::EndPageHeader() {
  if (!stream_) return false;
  if (page_count_ == 1) {
    Line("%%EndProlog");
    forming_prologue_ = false;
  }
  char line[64];
  Line("%%BeginSetup");
  Line("%%EndSetup");
  std::snprintf(line, sizeof line, "%%%%Page: %u %u", page_count_, page_count_);
  Line(line);
  Line("%%BeginPageSetup");
  Line("%%EndPageSetup");
  // Moves the origin to the page's top left with y growing downwards: with pageheight 792, y 100
  // lands at 692 from the bottom. EndPage's grestore undoes it, so the two must stay paired.
  Line("gsave 0 pageheight translate 1 -1 scale");
  return true;
}

bool PSWriter::EndPage() {
  if (!stream_) return false;
  Line("grestore");
  Line("showpage");
  return true;
}

bool PSWriter::FinalizePSFile() {
  if (!stream_) return false;
  char line[64];
  Line("%%Trailer");
  std::snprintf(line, sizeof line, "%%%%Pages: %u", page_count_);
  Line(line);
  Line("%%EOF");
  PS("\x04", 1);
  // The disk may refuse only the last buffered bytes, at the flush or the close.
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  // The close runs even after a failed flush, so the stream is released either way; clearing
  // stream_ then keeps the destructor from closing it again.
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  complete_ = flushed && closed && !write_failed_;
  // What is on the disk is not a whole job: nothing may print it, and it frees the space.
  if (!complete_) unlink(path_.c_str());
  return complete_;
}

bool PSWriter::PrintFile(bool deliver) {
  if (!deliver) return true;
  if (!complete_) return false;
  platform::PrintService service;
  switch (destination_.kind) {
    case PrintDestinationKind::Printer:
      // A printer that lists no formats cannot be told what it is sent.
      if (!service.TakesPostScript(destination_.printer)) return false;
      return service.PrintFile(destination_.printer, path_, title_, kPostScriptFormat, options_);
    case PrintDestinationKind::File:
      // The PDF is made from the finished PostScript with the first page's size in points; any
      // other format name copies the PostScript as it is.
      if (strcasecmp(destination_.format.c_str(), kPdfFormat) == 0)
        return ConvertIntoPlace(destination_.path, [&](const std::string& temporary) {
          return service.ConvertToPdf(path_, temporary, page_width_, page_height_);
        });
      return CopyIntoPlace(path_, destination_.path);
    case PrintDestinationKind::Preview:
      return service.OpenPreview(path_);
  }
  return true;
}

bool IncludePostScriptInSpoolFile(const PrintDestination& destination, std::string& format) {
  if (destination.kind != PrintDestinationKind::Printer) {
    format = kPostScriptFormat;
    return true;
  }
  // The printer's own order decides: if it lists PostScript before PDF, PostScript is chosen. The
  // format keeps the printer's spelling, and is left untouched when nothing matches.
  for (const std::string& f : platform::PrintService().DocumentFormats(destination.printer)) {
    if (strcasecmp(f.c_str(), kPdfFormat) == 0 || strcasecmp(f.c_str(), kPostScriptFormat) == 0) {
      format = f;
      return true;
    }
  }
  return false;
}
