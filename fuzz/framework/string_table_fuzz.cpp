// A string table file from outside bytes: loaded, then looked up by section
// and key, by "Section|Key", by index, and converted to length-prefixed text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "framework/StringTable.h"

namespace {

using Vonti::Tessary::Framework::String::Table;

void RemoveScratchFile();

std::string ScratchPath() {
  static const std::string path = "/dev/shm/string_table_fuzz-" + std::to_string(::getpid()) + ".xml";
  static const bool cleanUpAtExit = (std::atexit(RemoveScratchFile), true);
  (void)cleanUpAtExit;
  return path;
}

void RemoveScratchFile() { std::remove(ScratchPath().c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(ScratchPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  Table table;
  table.load(ScratchPath());
  // Keys the seeds use, and one made of the input's first bytes.
  const std::string raw(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
  const std::wstring made(raw.begin(), raw.end());
  for (const std::wstring& section : {std::wstring(L"Menus"), std::wstring(L"Alerts"), made}) {
    for (const std::wstring& key : {std::wstring(L"Open"), std::wstring(L"Quit"), made}) {
      (void)table.getString(section, key);
      unsigned char pascal[256];
      (void)table.getPascalString(pascal, section, key);
      (void)table.getIndex(section, key);
    }
    for (unsigned long i = 0; i < 4; ++i) {
      (void)table.getString(section, i);
      (void)table.getKey(section, i);
    }
  }
  (void)table.getString(made, '|');
  (void)table.getString(raw);
  return 0;
}
