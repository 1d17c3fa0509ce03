// The icons of plug-in layers as they register, each kept in the settings file as 'QZBI' n under
// the plug-in's name (n counts from 1 every run), and the resource read that first asks the raster
// engine for room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceStore.h"

struct waiting_entry {
  std::vector<std::uint8_t> icon;  // the picture's bytes
  bool flag = false;
  unsigned char name[64] = {};  // length-prefixed, at most 63 characters
};

// The entries of this run, in the order they came.
std::vector<waiting_entry>& waiting_list();
void init_waiting_list();
// `icon` null: the program's default plug-in icon ('PICH' 1). `name` is length-prefixed.
void add_icon_to_waiting_list(const std::vector<std::uint8_t>* icon, bool flag, const unsigned char* name);
// The same into the resource file `file` (the settings file above).
void add_icon_to_waiting_list(std::int16_t file, const std::vector<std::uint8_t>* icon, bool flag,
                              const unsigned char* name);

// While one lives, the records added are written when the last of them goes (once per file, not
// once per icon); the plug-ins' registration at start-up is held in one.
class IconRecordsTogether {
 public:
  IconRecordsTogether();
  ~IconRecordsTogether();
  IconRecordsTogether(const IconRecordsTogether&) = delete;
  IconRecordsTogether& operator=(const IconRecordsTogether&) = delete;
  // The records added stay unwritten when the last hold goes, for write_waiting_icon_records (or
  // the next write of their file, which carries them).
  void keep_for_later() { later_ = true; }

 private:
  bool later_ = false;
};
// Writes the records a hold kept for later, once per file.
void write_waiting_icon_records();

// A resource of the current file alone, or none when the raster engine cannot make room for it.
platform::ResourceHandle BetterGet1Resource(platform::ResType type, std::int16_t id);
