// The printing system through CUPS. Every question opens the destination list afresh, so that a
// printer added or removed while the program runs is seen; without a server the list is empty.
#include <cups/cups.h>
#include <dlfcn.h>

#include <cmath>

#include "platform/printing/PrintSystem.h"

namespace platform {

namespace {

constexpr const char* kCupsFile = "libcups.so.2";

// libcups is loaded when printing first asks for it, not at program start: it and the two dozen
// network, crypto and bus libraries it needs would cost every start-up their loading and memory.
#define JOT_CUPS_FUNCTIONS(F) \
  F(cupsAddOption)            \
  F(cupsCopyDestInfo)         \
  F(cupsFindDestSupported)    \
  F(cupsFreeDestInfo)         \
  F(cupsFreeDests)            \
  F(cupsFreeOptions)          \
  F(cupsGetDest)              \
  F(cupsGetDestMediaByIndex)  \
  F(cupsGetDestMediaCount)    \
  F(cupsGetDests2)            \
  F(cupsPrintFile2)           \
  F(ippGetCount)              \
  F(ippGetResolution)         \
  F(ippGetString)

struct Cups {
#define JOT_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  JOT_CUPS_FUNCTIONS(JOT_CUPS_POINTER)
#undef JOT_CUPS_POINTER
  bool complete = false;
};

// Null when the library or one of its functions is missing: then there are no printers.
const Cups* CupsLibrary() {
  static const Cups cups = [] {
    Cups loaded;
    // Kept loaded to the end: the library keeps its connection and settings between questions.
    void* handle = dlopen(kCupsFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return loaded;
    loaded.complete = true;
#define JOT_CUPS_RESOLVE(name)                                                 \
  loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, #name)); \
  if (!loaded.name) loaded.complete = false;
    JOT_CUPS_FUNCTIONS(JOT_CUPS_RESOLVE)
#undef JOT_CUPS_RESOLVE
    return loaded;
  }();
  return cups.complete ? &cups : nullptr;
}

// The destination list of one question, freed on every way out.
class Dests {
 public:
  Dests() : cups_(CupsLibrary()), count_(cups_ ? cups_->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_) : 0) {}
  ~Dests() {
    if (cups_) cups_->cupsFreeDests(count_, dests_);
  }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;

  int count() const { return count_; }
  cups_dest_t* at(int i) const { return &dests_[i]; }
  cups_dest_t* find(const std::string& name) const {
    return name.empty() || !cups_ ? nullptr : cups_->cupsGetDest(name.c_str(), nullptr, count_, dests_);
  }

 private:
  const Cups* cups_;
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

class DestInfo {
 public:
  // A destination comes only from a loaded library.
  explicit DestInfo(cups_dest_t* dest)
      : info_(dest ? CupsLibrary()->cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest) : nullptr) {}
  ~DestInfo() {
    if (info_) CupsLibrary()->cupsFreeDestInfo(info_);
  }
  DestInfo(const DestInfo&) = delete;
  DestInfo& operator=(const DestInfo&) = delete;

  cups_dinfo_t* get() const { return info_; }

 private:
  cups_dinfo_t* info_;
};

constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

class CupsPrintSystem final : public PrintSystem {
 public:
  std::vector<Printer> Printers() override {
    Dests dests;
    std::vector<Printer> out;
    std::string default_instance_of;
    for (int i = 0; i < dests.count(); ++i) {
      const cups_dest_t* d = dests.at(i);
      // Instances are the printer again with other options: the printer alone is listed, the
      // default when one of its instances is.
      if (d->instance) {
        if (d->is_default) default_instance_of = d->name;
        continue;
      }
      out.push_back({d->name, d->is_default != 0});
    }
    if (!default_instance_of.empty())
      for (Printer& p : out) p.is_default = p.name == default_instance_of;
    return out;
  }

  std::vector<std::string> DocumentFormats(const std::string& printer) override {
    Dests dests;
    cups_dest_t* dest = dests.find(printer);
    DestInfo info(dest);
    std::vector<std::string> out;
    if (!info.get()) return out;
    const Cups& cups = *CupsLibrary();
    ipp_attribute_t* attr =
        cups.cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), "document-format");
    for (int i = 0, n = attr ? cups.ippGetCount(attr) : 0; i < n; ++i)
      if (const char* s = cups.ippGetString(attr, i, nullptr)) out.emplace_back(s);
    return out;
  }

  std::vector<PrintMedia> MediaSizes(const std::string& printer) override {
    Dests dests;
    cups_dest_t* dest = dests.find(printer);
    DestInfo info(dest);
    std::vector<PrintMedia> out;
    if (!info.get()) return out;
    const Cups& cups = *CupsLibrary();
    const int n = cups.cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < n; ++i) {
      cups_size_t size{};
      if (!cups.cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info.get(), i, CUPS_MEDIA_FLAGS_DEFAULT,
                                        &size))
        continue;
      out.push_back({size.media, size.width * kPointsPerHundredthMm, size.length * kPointsPerHundredthMm});
    }
    return out;
  }

  int MaximumResolution(const std::string& printer) override {
    Dests dests;
    cups_dest_t* dest = dests.find(printer);
    DestInfo info(dest);
    if (!info.get()) return 0;
    const Cups& cups = *CupsLibrary();
    ipp_attribute_t* attr =
        cups.cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), "printer-resolution");
    int best = 0;
    for (int i = 0, n = attr ? cups.ippGetCount(attr) : 0; i < n; ++i) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      int x = cups.ippGetResolution(attr, i, &y, &units);
      if (units == IPP_RES_PER_CM) x = int(std::lround(x * 2.54));
      if (x > best) best = x;
    }
    return best;
  }

  int PrintFile(const std::string& printer, const std::string& path, const std::string& title,
                const PrintOptions& options) override {
    Dests dests;
    cups_dest_t* dest = dests.find(printer);
    if (!dest) return 0;
    const Cups& cups = *CupsLibrary();
    // The printer's own options first, then the job's over them.
    cups_option_t* opts = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
      count = cups.cupsAddOption(dest->options[i].name, dest->options[i].value, count, &opts);
    for (const auto& [name, value] : options)
      count = cups.cupsAddOption(name.c_str(), value.c_str(), count, &opts);
    const int job =
        cups.cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, path.c_str(), title.c_str(), count, opts);
    cups.cupsFreeOptions(count, opts);
    return job;
  }
};

}  // namespace

PrintSystem& cups_print_system() {
  static auto* system = new CupsPrintSystem;
  return *system;
}

}  // namespace platform
