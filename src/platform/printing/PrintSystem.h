// What printing asks of the system: the printing system's printers and what each takes, the
// spooling of a file, and the helper programs (Ghostscript, the desktop's opener). The real one
// talks to CUPS; tests put their own printers in place, so that nothing needs a print server.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct PrintMedia {
  std::string name;  // the printing system's media name, e.g. "iso_a4_210x297mm"
  double width = 0;  // points
  double height = 0;
};

// Options handed to the printing system with a job ("media", "landscape", ...).
using PrintOptions = std::vector<std::pair<std::string, std::string>>;

class PrintSystem {
 public:
  struct Printer {
    std::string name;
    bool is_default = false;
  };

  virtual ~PrintSystem() = default;
  // Empty without a print server or printers.
  virtual std::vector<Printer> Printers() = 0;
  // The document formats (MIME types) the printer says it takes, in its order; empty when it
  // says none or cannot be asked.
  virtual std::vector<std::string> DocumentFormats(const std::string& printer) = 0;
  virtual std::vector<PrintMedia> MediaSizes(const std::string& printer) = 0;
  // Dots per inch, 0 when the printer does not say.
  virtual int MaximumResolution(const std::string& printer) = 0;
  // Spools the file; the options include "document-format". Returns the job's id, 0 when the
  // job was refused.
  virtual int PrintFile(const std::string& printer, const std::string& path, const std::string& title,
                        const PrintOptions& options) = 0;

  // Whether `program` is an executable in a folder of PATH.
  virtual bool HasProgram(const std::string& program);
  // Runs argv[0] (looked up on PATH) with the arguments as they are, no shell between, its
  // input from /dev/null and its output discarded, and waits for it. Returns its exit status,
  // -1 when it could not be started or was killed. With `wait_ms` of 0 or more a program still
  // running after that long counts as started (0) and is collected once it ends: an opener may
  // stay until its viewer is closed.
  virtual int RunProgram(const std::vector<std::string>& argv, int wait_ms = -1);
};

// The system's printing system, CUPS.
PrintSystem& cups_print_system();
// The one in use: CUPS unless a test has put another in place.
PrintSystem& print_system();

class PrintSystemOverride {
 public:
  explicit PrintSystemOverride(PrintSystem& replacement);
  ~PrintSystemOverride();
  PrintSystemOverride(const PrintSystemOverride&) = delete;
  PrintSystemOverride& operator=(const PrintSystemOverride&) = delete;

 private:
  PrintSystem* previous_;
};

}  // namespace platform
