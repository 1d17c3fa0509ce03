// Shared by the print tests: a printing system of made-up printers (no print server needed), the
// scratch folder a test delivers into, and a whole job written through a PSWriter.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "documents/print/PSWriter.h"
#include "platform/printing/PrintSystem.h"

class StubPrintSystem : public platform::PrintSystem {
 public:
  struct Job {
    std::string printer, path, title;
    platform::PrintOptions options;
  };

  std::vector<Printer> printers;
  std::map<std::string, std::vector<std::string>> formats;
  std::map<std::string, int> resolution;
  bool refuse_jobs = false;
  bool has_gs = true;
  int preview_status = 0;      // what "xdg-open" answers
  bool real_programs = false;  // run Ghostscript itself
  std::vector<Job> jobs;
  std::vector<std::vector<std::string>> runs;

  std::vector<Printer> Printers() override { return printers; }
  std::vector<std::string> DocumentFormats(const std::string& printer) override { return formats[printer]; }
  std::vector<platform::PrintMedia> MediaSizes(const std::string&) override {
    return {{"na_letter_8.5x11in", 612, 792}};
  }
  int MaximumResolution(const std::string& printer) override { return resolution[printer]; }
  int PrintFile(const std::string& printer, const std::string& path, const std::string& title,
                const platform::PrintOptions& options) override {
    if (refuse_jobs) return 0;
    jobs.push_back({printer, path, title, options});
    return int(jobs.size());
  }
  bool HasProgram(const std::string& program) override {
    return program == "gs" ? has_gs && (!real_programs || PrintSystem::HasProgram("gs"))
                           : PrintSystem::HasProgram(program);
  }
  int RunProgram(const std::vector<std::string>& argv, int wait_ms) override {
    runs.push_back(argv);
    if (!argv.empty() && argv[0] == "xdg-open") return preview_status;
    return real_programs ? PrintSystem::RunProgram(argv, wait_ms) : 1;
  }
};

// A folder of its own under the scratch root, removed with what it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (ScratchRoot() / "print_test_XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A Letter page per entry of `bodies`, a black square 100 points on the side at the top left
// when the body is empty.
inline bool WriteJob(IPSWriter& writer, const char* title, int pages, const std::string& body = {}) {
  bool ok = writer.StartPSFile(title);
  for (int p = 0; p < pages; ++p) {
    ok = writer.StartPageHeader(612, 792) && ok;
    if (writer.FormingPrologue()) writer.PS("/sq { 0 0 100 100 rectfill } bind def\n");
    ok = writer.EndPageHeader() && ok;
    writer.PS(body.empty() ? "sq\n" : body.c_str());
    ok = writer.EndPage() && ok;
  }
  return writer.FinalizePSFile() && ok;
}
