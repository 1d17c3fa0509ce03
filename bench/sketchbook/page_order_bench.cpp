// Opening a book of 1,000,000 page-order rows against one of 1,000 (the checks of the file and its
// schema, the load of its parameters and order, and the save that follows every opening), and a
// save after one row of the order changed: the last (a page added at the end) or the first (the
// first page moved). Each measured run is a child process started from the same closed book file,
// so the peak resident growth is that run's alone and no run inherits another's caches; the
// figures are the child's. The books live in a scratch folder under $TMPDIR, removed at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TimedPass.h"
#include "sketchbook/SketchbookIO.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Quillard::SketchbookPersistentData;
using Vonti::Tessary::Quillard::SketchbookSQLiteIO;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(char const* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  std::size_t const length = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  std::fclose(f);
  return value;
}

// The peak resident size starts again from the present one.
bool ResetPeak() {
  std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
  if (!clear) return false;
  bool const reset = std::fputs("5", clear) >= 0;
  return std::fclose(clear) == 0 && reset;
}

struct Books {
  fs::path folder;
  std::map<long, fs::path> made;  // by rows

  Books() {
    char const* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/jot-order-bench-XXXXXX";
    folder = mkdtemp(pattern.data());
  }
  ~Books() {
    std::error_code error;
    fs::remove_all(folder, error);
  }

  // A book of the program's four tables whose order holds pages 1..rows, page 1 current; made once
  // through SQLite alone, then closed.
  fs::path const& of(long rows) {
    auto found = made.find(rows);
    if (found != made.end()) return found->second;
    fs::path const path = folder / ("Order " + std::to_string(rows) + ".scrivelle");
    {
      SketchbookSQLiteIO book(L".scrivelle");
      SketchbookPersistentData params;
      params.width = 640, params.height = 480, params.resolution = 72;
      book.createSketchbook(path.wstring(), params);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "begin; update book_params set cur_page=1;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into page_order values( ? )", -1, &insert, nullptr);
    for (long k = 1; k <= rows; ++k) {
      sqlite3_bind_int64(insert, 1, k);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_close(db);
    return made.emplace(rows, path).first->second;
  }
};

Books& TheBooks() {
  static Books books;
  return books;
}

// What one child run measured.
struct Run {
  double seconds = -1;
  double peakMB = -1;
  long long pages = -1;
  long long rowsWritten = -1;
};

// Runs `measure` in a child process and hands back what it filled in; seconds < 0 when it failed.
template <class F>
Run InChild(F&& measure) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t const child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::close(fds[0]);
    Run run;
    measure(run);
    (void)!::write(fds[1], &run, sizeof run);
    ::_exit(0);
  }
  ::close(fds[1]);
  Run run;
  if (::read(fds[0], &run, sizeof run) != sizeof run) run = Run{};
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run = Run{};
  return run;
}

void Report(benchmark::State& state, std::vector<Run> const& runs) {
  double peak = 0, rows = 0;
  for (Run const& run : runs) peak += run.peakMB, rows += double(run.rowsWritten);
  if (peak >= 0) state.counters["peak_MB"] = peak / double(runs.size());
  state.counters["pages"] = double(runs.back().pages);
  state.counters["rows_written"] = rows / double(runs.size());
}

// Opening the book as start-up does: checks, load, then the save every opening ends with.
void BM_OpenBook(benchmark::State& state) {
  long const rows = long(state.range(0));
  fs::path const& master = TheBooks().of(rows);
  fs::path const work = TheBooks().folder / "Open.scrivelle";
  std::vector<Run> runs;
  for (auto _ : state) {
    std::error_code error;
    fs::copy_file(master, work, fs::copy_options::overwrite_existing, error);
    Run const run = InChild([&](Run& out) {
      // Never closed: the compaction at the close is not the opening's, and the child ends anyway.
      SketchbookSQLiteIO& book = *new SketchbookSQLiteIO(L".scrivelle");
      long const before = StatusKiB("VmRSS");
      if (!ResetPeak() || before < 0) return;
      out.seconds = Seconds([&] {
        book.createSketchbook(work.wstring(), SketchbookPersistentData{});
        book.saveSketchbook();
      });
      out.peakMB = double(StatusKiB("VmHWM") - before) / 1024.0;
      out.pages = (long long)book.pageList().size();
      out.rowsWritten = book.lastOrderRowsWritten();
    });
    if (run.seconds < 0) {
      state.SkipWithError("the child run failed");
      break;
    }
    if (run.pages != rows) {
      state.SkipWithError("the book did not open with all its pages");
      break;
    }
    state.SetIterationTime(run.seconds);
    runs.push_back(run);
  }
  if (!runs.empty()) Report(state, runs);
}
BENCHMARK(BM_OpenBook)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A save after one row of the order changed; the opening before it is not timed.
void BM_SaveOneRowChanged(benchmark::State& state) {
  long const rows = long(state.range(0));
  bool const first = state.range(1) != 0;
  fs::path const& master = TheBooks().of(rows);
  fs::path const work = TheBooks().folder / "Save.scrivelle";
  std::vector<Run> runs;
  for (auto _ : state) {
    std::error_code error;
    fs::copy_file(master, work, fs::copy_options::overwrite_existing, error);
    Run const run = InChild([&](Run& out) {
      SketchbookSQLiteIO& book = *new SketchbookSQLiteIO(L".scrivelle");
      book.createSketchbook(work.wstring(), SketchbookPersistentData{});
      book.saveSketchbook();
      std::vector<TKVStringUTF8> keys = book.pageList().keys();
      // A new page's key in place of the first or the last.
      keys[first ? 0 : keys.size() - 1] = TKVStringUTF8(std::to_string(rows + 1));
      book.pageList().setKeys(keys);
      bool saved = false;
      out.seconds = Seconds([&] { saved = book.saveSketchbook(); });
      if (!saved) out.seconds = -1;
      out.pages = (long long)book.pageList().size();
      out.rowsWritten = book.lastOrderRowsWritten();
    });
    if (run.seconds < 0) {
      state.SkipWithError("the save failed");
      break;
    }
    state.SetIterationTime(run.seconds);
    runs.push_back(run);
  }
  if (!runs.empty()) Report(state, runs);
  state.SetLabel(first ? "the first row" : "the last row");
}
BENCHMARK(BM_SaveOneRowChanged)
    ->Args({1'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000, 1})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
