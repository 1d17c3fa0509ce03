// The printing system through CUPS. Every question opens the destination list afresh, so that a
// printer added or removed while the program runs is seen; without a server the list is empty.
#include <cups/cups.h>

#include <cmath>

#include "platform/printing/PrintSystem.h"

namespace platform {

namespace {

// The destination list of one question, freed on every way out.
class Dests {
 public:
  Dests() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_)) {}
  ~Dests() { cupsFreeDests(count_, dests_); }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;

  int count() const { return count_; }
  cups_dest_t* at(int i) const { return &dests_[i]; }
  cups_dest_t* find(const std::string& name) const {
    return name.empty() ? nullptr : cupsGetDest(name.c_str(), nullptr, count_, dests_);
  }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

class DestInfo {
 public:
  explicit DestInfo(cups_dest_t* dest) : info_(dest ? cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest) : nullptr) {}
  ~DestInfo() {
    if (info_) cupsFreeDestInfo(info_);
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
    ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), "document-format");
    for (int i = 0, n = attr ? ippGetCount(attr) : 0; i < n; ++i)
      if (const char* s = ippGetString(attr, i, nullptr)) out.emplace_back(s);
    return out;
  }

  std::vector<PrintMedia> MediaSizes(const std::string& printer) override {
    Dests dests;
    cups_dest_t* dest = dests.find(printer);
    DestInfo info(dest);
    std::vector<PrintMedia> out;
    if (!info.get()) return out;
    const int n = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < n; ++i) {
      cups_size_t size{};
      if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info.get(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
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
    ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), "printer-resolution");
    int best = 0;
    for (int i = 0, n = attr ? ippGetCount(attr) : 0; i < n; ++i) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      int x = ippGetResolution(attr, i, &y, &units);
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
    // The printer's own options first, then the job's over them.
    cups_option_t* opts = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
      count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &opts);
    for (const auto& [name, value] : options)
      count = cupsAddOption(name.c_str(), value.c_str(), count, &opts);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, path.c_str(), title.c_str(), count, opts);
    cupsFreeOptions(count, opts);
    return job;
  }
};

}  // namespace

PrintSystem& cups_print_system() {
  static auto* system = new CupsPrintSystem;
  return *system;
}

}  // namespace platform
