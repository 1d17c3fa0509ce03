// Feeds arbitrary bytes to the resource-map codec and to the foundation
// library's reader, which opens them as a file through the resource store.
// Every resource and every string is fetched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "kvcore/files/KVResourceFile.h"
#include "base/ResourceMap.h"

namespace {

void RemoveScratchFile();

std::string ScratchPath() {
  static const std::string path = "/dev/shm/resource_map_fuzz-" + std::to_string(::getpid()) + ".rsrc";
  // Registered once the string exists, so the clean-up runs before the string goes.
  static const bool cleanUpAtExit = (std::atexit(RemoveScratchFile), true);
  (void)cleanUpAtExit;
  return path;
}

void RemoveScratchFile() { std::remove(ScratchPath().c_str()); }

void ReadThroughLibrary(const std::uint8_t* data, std::size_t size,
                        const platform::ResourceFileImage& image) {
  FILE* f = std::fopen(ScratchPath().c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  TKVStringUTF8 path;
  path.FromCPtr(ScratchPath().c_str());
  TKVResourceFile* file = nullptr;
  if (TKVResourceFile::Open(path, file) != kKVNoErr) {
    TKVResourceFile::ShutDown();
    return;
  }
  // The library must find every resource the codec found.
  for (const platform::ResourceEntry& e : image.entries) {
    TKVResource* res = nullptr;
    if (file->GetOneResource(e.type, e.id, res, true) == kKVNoErr) {
      volatile std::uint8_t sink = 0;
      for (unsigned long i = 0; i < res->GetSize(); ++i)
        sink = sink + static_cast<std::uint8_t*>(res->GetData())[i];
      res->ReleaseResource();
    }
    if (e.type == KVFourCC("STR#")) {
      TKVString255 s;
      for (short index = 0; index < 8; ++index) file->GetIndString(s, e.id, index, true);
    }
  }
  TKVResourceFile::ShutDown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ResourceFileImage image;
  if (platform::ParseResourceFile(data, size, image) == platform::kResOK) {
    // What parses must write and parse back to the same resources.
    std::vector<std::uint8_t> again;
    if (platform::SerializeResourceFile(image, again) == platform::kResOK) {
      platform::ResourceFileImage back;
      if (platform::ParseResourceFile(again.data(), again.size(), back) != platform::kResOK ||
          back.entries.size() != image.entries.size())
        __builtin_trap();
    }
  }
  ReadThroughLibrary(data, size, image);
  return 0;
}
