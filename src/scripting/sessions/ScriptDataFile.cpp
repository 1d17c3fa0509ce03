/*
 * Keeps a library of scripts in one paged file by editing an in-memory copy of its header block,
 * while script pages and thumbnails are read and written directly at their file offsets. A header
 * slot starts a chain of map entries, each naming one page. Free map entries and free thumbnail
 * slots form linked lists headed in the file header; free pages are the clear bits of the bitmap.
 * Changes to the block mark the record modified and reach the file through
 * sync_script_file_header, so a caller that allocates or frees must sync, flush or close
 * afterwards.
 */
#include "scripting/sessions/ScriptDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include "base/BigEndian.h"
#include "scripting/ScriptErrors.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

namespace {

// File header offsets.
constexpr std::size_t kSlotsInUse = 0;
constexpr std::size_t kCapacity = 2;
constexpr std::size_t kMapEntries = 4;
constexpr std::size_t kHeaderUnits = 6;
constexpr std::size_t kPageCount = 8;
constexpr std::size_t kHeadersOffset = 10;
constexpr std::size_t kMapOffset = 14;
constexpr std::size_t kBitmapOffset = 18;
// Head of the free map entries, as an offset into the header block; 0 means that no entry is left.
constexpr std::size_t kFreeEntry = 22;
constexpr std::size_t kFreeThumbnail = 26;

// The fixed part of the header block beside the script headers and the map: the file header and
// the bitmap.
constexpr std::uint32_t kFixedHeaderBytes = 8222;
constexpr std::uint32_t kSecondsFrom1904To1970 = 2082844800u;

std::vector<scr_file*>& open_files() {
  static std::vector<scr_file*> files;
  return files;
}

scr_file*& session_script_file() {
  static scr_file* file = nullptr;
  return file;
}

std::uint16_t u16(const scr_file* f, std::size_t at) { return loadBE16(f->header_block.data() + at); }
std::uint32_t u32(const scr_file* f, std::size_t at) { return loadBE32(f->header_block.data() + at); }
// Neither setter marks the block as modified. Their callers do so in the same operation, and a new
// caller must too, or the sync skips the change.
void set16(scr_file* f, std::size_t at, std::uint16_t v) { storeBE16(f->header_block.data() + at, v); }
void set32(scr_file* f, std::size_t at, std::uint32_t v) { storeBE32(f->header_block.data() + at, v); }

// Reads exactly `count` bytes or fails: short reads are continued, an interrupted call is
// repeated, and meeting the end of the file counts as failure.
bool full_pread(int fd, std::uint8_t* bytes, std::size_t count, off_t at) {
  while (count) {
    const ssize_t n = ::pread(fd, bytes, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

bool full_pwrite(int fd, const std::uint8_t* bytes, std::size_t count, off_t at) {
  while (count) {
    const ssize_t n = ::pwrite(fd, bytes, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

std::uint32_t now_since_1904() {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)) + kSecondsFrom1904To1970);
}

// Slot 2 of a new file lies at 30 + 2 * 52 = 134. The index is not checked here; callers keep it
// within the slots in use.
std::size_t header_at(const scr_file* f, short index) {
  return u32(f, kHeadersOffset) + static_cast<std::size_t>(index) * kScriptHeaderSize;
}

// The null test comes first because the slot count is read from the record. A free slot below the
// count passes; its creation time of 0 tells it apart.
bool index_ok(scr_file* f, short index) {
  if (f && index >= 0 && index < static_cast<short>(script_slots_in_use(f))) return true;
  show_scripting_error(kScriptErrorBadScriptIndex);
  return false;
}

dsf_script_header read_header(const scr_file* f, short index) {
  const std::uint8_t* p = f->header_block.data() + header_at(f, index);
  dsf_script_header h;
  std::memcpy(h.name, p, 32);
  h.first_entry = loadBE16(p + 32);
  h.last_entry = loadBE16(p + 34);
  h.size = loadBE32(p + 36);
  h.thumbnail = loadBE32(p + 40);
  h.created = loadBE16(p + 44);
  h.flags = loadBE16(p + 46);
  h.creation_time = loadBE32(p + 48);
  return h;
}

// Overwrites the whole slot, so a caller changing one field reads the header first. A copy held
// across another change to the same slot would put old values back.
void write_header(scr_file* f, short index, const dsf_script_header& h) {
  std::uint8_t* p = f->header_block.data() + header_at(f, index);
  std::memcpy(p, h.name, 32);
  storeBE16(p + 32, h.first_entry);
  storeBE16(p + 34, h.last_entry);
  storeBE32(p + 36, h.size);
  storeBE32(p + 40, h.thumbnail);
  storeBE16(p + 44, h.created);
  storeBE16(p + 46, h.flags);
  storeBE32(p + 48, h.creation_time);
  f->modified = true;
}

// The new file's header page.
std::vector<std::uint8_t> new_header_page() {
  std::vector<std::uint8_t> page(kScriptPageSize, 0);
  std::uint8_t* p = page.data();
  // With 796 slots of 52 bytes the map starts at 30 + 41392 = 41422. Its 3980 entries of 4 bytes
  // end at 57342, just below the bitmap at 57344.
  const std::uint32_t mapOffset = kScriptFileHeaderSize + kNewFileScriptCapacity * kScriptHeaderSize;
  storeBE16(p + kCapacity, kNewFileScriptCapacity);
  storeBE16(p + kMapEntries, kNewFileMapEntries);
  storeBE16(p + kHeaderUnits, 1);
  storeBE16(p + kPageCount, 1);
  storeBE32(p + kHeadersOffset, kScriptFileHeaderSize);
  storeBE32(p + kMapOffset, mapOffset);
  storeBE32(p + kBitmapOffset, kScriptPageSize - kPageBitmapSize);
  // The whole map starts out as the free list, linked in rising order: the entry at 41422 points
  // to 41426, and the last one holds 0.
  storeBE32(p + kFreeEntry, mapOffset);
  for (std::uint32_t i = 0; i < kNewFileMapEntries; ++i) {
    const std::uint32_t at = mapOffset + 4 * i;
    storeBE16(p + at, i + 1 < kNewFileMapEntries ? static_cast<std::uint16_t>(at + 4) : 0);
  }
  p[kScriptPageSize - kPageBitmapSize] = 0x01;  // page 0 is the header
  return page;
}

bool fail_with(short code) {
  show_scripting_error(code);
  return false;
}

// Page 10 is bit 2 of byte 1. The 8192 bytes cover pages 0 to 65535, the full range of a 16-bit
// page number.
bool bit_set(const scr_file* f, std::uint32_t page) {
  return (f->header_block[u32(f, kBitmapOffset) + page / 8] >> (page % 8)) & 1;
}

void change_bit(scr_file* f, std::uint32_t page, bool on) {
  std::uint8_t& byte = f->header_block[u32(f, kBitmapOffset) + page / 8];
  byte = static_cast<std::uint8_t>(on ? byte | (1u << (page % 8)) : byte & ~(1u << (page % 8)));
  f->modified = true;
}

// An entry is named by its byte offset in the header block. With the map at 41422, offset 41430 is
// the third entry, 41424 is refused as misaligned, and 0 lies before the map.
bool entry_offset_ok(const scr_file* f, std::uint16_t offset) {
  const std::uint32_t map = u32(f, kMapOffset);
  return offset >= map && (offset - map) % 4 == 0 && (offset - map) / 4 < u16(f, kMapEntries);
}

void close_record(scr_file* f) {
  if (f->fd >= 0) ::close(f->fd);
  delete f;
}

}  // namespace

const std::vector<scr_file*>& script_files() { return open_files(); }
scr_file* GetSessionScriptFile() { return session_script_file(); }
void SetSessionScriptFile(scr_file* file) { session_script_file() = file; }

std::uint16_t script_slots_in_use(const scr_file* file) { return u16(file, kSlotsInUse); }
std::uint16_t script_capacity(const scr_file* file) { return u16(file, kCapacity); }
std::uint16_t script_page_count(const scr_file* file) { return u16(file, kPageCount); }

// An existing file is unlinked, not overwritten, so a process that has it open keeps the old
// contents. After a failed write, sync or close the new file is unlinked again.
bool create_script_file(const std::string& path) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::vector<std::uint8_t> page;
  try {
    page = new_header_page();
  } catch (const std::bad_alloc&) {
    ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  const bool ok = full_pwrite(fd, page.data(), page.size(), 0) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

// Runs before a record is put to use, since other calls index the block with these numbers.
// Capacity comes first because later bounds are computed from it. The first rule that fails shows
// its alert and ends the check.
bool consistency_check(scr_file* file) {
  const std::uint32_t block = static_cast<std::uint32_t>(file->header_block.size());
  const std::uint32_t capacity = u16(file, kCapacity);
  const std::uint32_t headers = u32(file, kHeadersOffset);
  // The 56 bytes per script cover its 52-byte header and the size of one 4-byte map entry. A
  // one-page block allows (65536 - 8222) / 56 = 1023 scripts. The limit also keeps the subtraction
  // in the map check from going below zero.
  if (capacity < 1 || capacity > (block - kFixedHeaderBytes) / 56 || headers < kScriptFileHeaderSize ||
      headers + capacity * kScriptHeaderSize > block - kPageBitmapSize)
    return fail_with(kScriptErrorBadCapacity);
  if (u16(file, kSlotsInUse) > capacity) return fail_with(kScriptErrorBadSlotsInUse);
  // For a new file the upper bound is (65536 - 41392 - 8222) / 4 = 3980, exactly the number of
  // entries it is made with.
  const std::uint32_t entries = u16(file, kMapEntries);
  const std::uint32_t map = u32(file, kMapOffset);
  const std::uint32_t freeEntry = u32(file, kFreeEntry);
  // Entry offsets are 16 bits wide, so the whole map lies in the first 64 KB.
  if (entries < 1 || entries > (block - capacity * kScriptHeaderSize - kFixedHeaderBytes) / 4 ||
      map < headers + capacity * kScriptHeaderSize || map + 4 * entries > block - kPageBitmapSize ||
      map + 4 * entries > 65536 ||
      (freeEntry != 0 && !entry_offset_ok(file, static_cast<std::uint16_t>(freeEntry))))
    return fail_with(kScriptErrorBadMapSize);
  if (u32(file, kBitmapOffset) != block - kPageBitmapSize) return fail_with(kScriptErrorBadBitmapOffset);
  return true;
}

// Shows no alert, keeps no record and reads just the first 30 bytes. The headers must follow the
// file header directly, while consistency_check accepts a later start, so a file refused here may
// still open.
bool is_script_data_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::uint8_t h[kScriptFileHeaderSize];
  const bool read = full_pread(fd, h, sizeof h, 0);
  ::close(fd);
  if (!read) return false;
  const std::uint32_t units = loadBE16(h + kHeaderUnits);
  if (units < 1 || units > kMaxHeaderUnits) return false;
  const std::uint32_t block = units * kScriptPageSize;
  const std::uint32_t capacity = loadBE16(h + kCapacity);
  return capacity >= 1 && loadBE16(h + kSlotsInUse) <= capacity && loadBE16(h + kPageCount) >= units &&
         loadBE32(h + kBitmapOffset) == block - kPageBitmapSize &&
         loadBE32(h + kHeadersOffset) == kScriptFileHeaderSize;
}

// Users of one path share one record, because two header blocks for the same file would overwrite
// each other's changes. Paths are compared as plain text.
scr_file* open_script_file(const std::string& path, short permission) {
  for (scr_file* f : open_files()) {
    if (f->path != path) continue;
    if (f->permission == permission || permission == kScriptFileRead) return f;
    // Read access becomes write access by swapping the descriptor under the same record, so
    // pointers to it and its header block stay valid. The old descriptor is closed after the new
    // one is open, so a failed open leaves the record usable.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    ::close(f->fd);
    f->fd = fd;
    f->permission = permission;
    return f;
  }
  auto* f = new (std::nothrow) scr_file;
  if (!f) {
    show_scripting_error(kScriptErrorNoFileRecord);
    return nullptr;
  }
  f->fd = ::open(path.c_str(), (permission == kScriptFileRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (f->fd < 0) {
    delete f;
    return nullptr;
  }
  std::uint8_t head[kScriptFileHeaderSize];
  if (!full_pread(f->fd, head, sizeof head, 0)) {
    show_scripting_error(kScriptErrorHeaderReadFailed);
    close_record(f);
    return nullptr;
  }
  const std::uint16_t units = loadBE16(head + kHeaderUnits);
  if (units > kMaxHeaderUnits || units == 0) {
    show_scripting_error(units ? kScriptErrorHeaderBlockTooLarge : kScriptErrorBadBitmapOffset);
    close_record(f);
    return nullptr;
  }
  try {
    f->header_block.assign(static_cast<std::size_t>(units) * kScriptPageSize, 0);
  } catch (const std::bad_alloc&) {
    show_scripting_error(kScriptErrorNoHeaderMemory);
    close_record(f);
    return nullptr;
  }
  if (!full_pread(f->fd, f->header_block.data(), f->header_block.size(), 0)) {
    show_scripting_error(kScriptErrorHeaderReadFailed);
    close_record(f);
    return nullptr;
  }
  f->path = path;
  f->permission = permission;
  if (!consistency_check(f)) {
    close_record(f);
    return nullptr;
  }
  open_files().push_back(f);
  return f;
}

// Writes the block whole, from the start of the file. After a failed write the record stays
// modified, and later calls return false without a second alert.
bool sync_script_file_header(scr_file* file) {
  if (!file || !file->modified) return true;
  if (file->header_write_failed) return false;
  if (!full_pwrite(file->fd, file->header_block.data(), file->header_block.size(), 0)) {
    file->header_write_failed = true;
    show_scripting_error(kScriptErrorPageIoFailed);
    return false;
  }
  file->modified = false;
  return true;
}

bool flush_script_file(scr_file* file) {
  if (!file) return false;
  const bool synced = sync_script_file_header(file);
  return ::fsync(file->fd) == 0 && synced;
}

// The record is deleted even when a step fails, so the pointer is dead after the call. Sessions on
// the file must have ended before, as `use_count` is not looked at here.
bool close_script_file(scr_file* file) {
  if (!file) return false;
  bool ok = sync_script_file_header(file);
  if (file->permission != kScriptFileRead && ::fsync(file->fd) != 0) ok = false;
  if (::close(file->fd) != 0) ok = false;
  file->fd = -1;
  std::erase(open_files(), file);
  if (session_script_file() == file) session_script_file() = nullptr;
  delete file;
  return ok;
}

bool get_script_header(scr_file* file, short index, dsf_script_header* header) {
  if (!index_ok(file, index)) return false;
  *header = read_header(file, index);
  return true;
}

bool put_script_header(scr_file* file, short index, const dsf_script_header* header) {
  if (!index_ok(file, index)) return false;
  write_header(file, index, *header);
  return true;
}

// Takes the lowest free slot, so other scripts keep their indices: with 3 slots in use and slot 1
// free it gives 1, with no gap 3. A full file gives -1 without an alert. The nonzero creation time
// marks the slot as taken.
short make_new_script_header(scr_file* file) {
  const auto inUse = static_cast<short>(script_slots_in_use(file));
  short index = -1;
  for (short i = 0; i < inUse && index < 0; ++i)
    if (read_header(file, i).creation_time == 0) index = i;
  if (index < 0) {
    if (inUse >= static_cast<short>(script_capacity(file))) return -1;
    index = inUse;
    set16(file, kSlotsInUse, static_cast<std::uint16_t>(inUse + 1));
  }
  dsf_script_header h;
  h.created = 1;
  h.creation_time = now_since_1904();
  write_header(file, index, h);
  return index;
}

// The name is a length byte followed by its characters; a length of 40 is cut to 31. Zeroing the
// field first leaves no tail of a longer old name.
void set_script_name(scr_file* file, short index, const unsigned char* name) {
  if (!index_ok(file, index)) return;
  auto h = read_header(file, index);
  std::memset(h.name, 0, sizeof h.name);
  h.name[0] = std::min<unsigned char>(name[0], 31);
  std::memcpy(h.name + 1, name + 1, h.name[0]);
  write_header(file, index, h);
}

void set_script_flags(scr_file* file, short index, short flags) {
  if (!index_ok(file, index)) return;
  auto h = read_header(file, index);
  h.flags = static_cast<std::uint16_t>(h.flags | static_cast<std::uint16_t>(flags));
  write_header(file, index, h);
}

void clear_script_flags(scr_file* file, short index, short flags) {
  if (!index_ok(file, index)) return;
  auto h = read_header(file, index);
  h.flags = static_cast<std::uint16_t>(h.flags & ~static_cast<std::uint16_t>(flags));
  write_header(file, index, h);
}

short get_script_flags(scr_file* file, short index) {
  return index_ok(file, index) ? static_cast<short>(read_header(file, index).flags) : 0;
}

// `name` needs room for 32 bytes. It becomes an empty string before the check, so a bad index
// still leaves it readable. The length is limited again because it comes from the file.
void get_script_name(scr_file* file, short index, unsigned char* name) {
  name[0] = 0;
  if (!index_ok(file, index)) return;
  const auto h = read_header(file, index);
  std::memcpy(name, h.name, std::size_t{std::min<unsigned char>(h.name[0], 31)} + 1);
  name[0] = std::min<unsigned char>(h.name[0], 31);
}

std::uint32_t get_script_size(scr_file* file, short index) {
  return index_ok(file, index) ? read_header(file, index).size : 0;
}

bool get_script_info(scr_file* file, short index, unsigned char* name, bool* has_thumbnail) {
  get_script_name(file, index, name);
  *has_thumbnail = index_ok(file, index) && read_header(file, index).thumbnail != 0;
  return true;
}

// Length and bytes must match exactly, so case counts. Names need not be unique, since
// set_script_name does not look for duplicates; the lowest slot wins.
short lookup_named_script(scr_file* file, const unsigned char* name) {
  const auto inUse = static_cast<short>(script_slots_in_use(file));
  for (short i = 0; i < inUse; ++i) {
    const auto h = read_header(file, i);
    if (h.creation_time != 0 && h.name[0] == name[0] && std::memcmp(h.name + 1, name + 1, name[0]) == 0)
      return i;
  }
  return -1;
}

short get_number_scripts(scr_file* file) {
  short n = 0;
  const auto inUse = static_cast<short>(script_slots_in_use(file));
  for (short i = 0; i < inUse; ++i)
    if (read_header(file, i).creation_time != 0) ++n;
  return n;
}

// Turns a place among the live scripts, counted from 0, into a slot index. With slot 1 free,
// ordinal 1 passes slot 0, skips slot 1 uncounted and gives 2.
short get_scriptid_ind(scr_file* file, short ordinal) {
  const auto inUse = static_cast<short>(script_slots_in_use(file));
  for (short i = 0; i < inUse; ++i)
    if (read_header(file, i).creation_time != 0 && ordinal-- == 0) return i;
  return -1;
}

// Hands out the lowest free page. 0 can stand for failure because page 0 is the header block,
// whose bit is set when the file is made. Until insert_map_at_script_end links the page to a
// script, the caller must free it on failure.
std::uint16_t get_new_script_page(scr_file* file) {
  for (std::uint32_t page = 0; page < 65536; ++page) {
    if (bit_set(file, page)) continue;
    change_bit(file, page, true);
    if (page >= script_page_count(file)) set16(file, kPageCount, static_cast<std::uint16_t>(page + 1));
    return static_cast<std::uint16_t>(page);
  }
  return 0;
}

void free_script_page(scr_file* file, std::uint16_t page) {
  if (page >= script_page_count(file)) {
    show_scripting_error(kScriptErrorPageOutOfRange);
    return;
  }
  change_bit(file, page, false);
}

// The page number is widened before the multiplication: page 40000 starts at byte 2621440000,
// which a signed 32-bit value cannot hold.
bool save_script_page(scr_file* file, std::uint16_t page, const std::uint8_t* bytes) {
  if (page >= script_page_count(file)) return fail_with(kScriptErrorPageOutOfRange);
  if (!full_pwrite(file->fd, bytes, kScriptPageSize, static_cast<off_t>(page) * kScriptPageSize))
    return fail_with(kScriptErrorPageIoFailed);
  return true;
}

bool load_script_page(scr_file* file, std::uint16_t page, std::uint8_t* bytes) {
  if (page >= script_page_count(file)) return fail_with(kScriptErrorPageOutOfRange);
  if (!full_pread(file->fd, bytes, kScriptPageSize, static_cast<off_t>(page) * kScriptPageSize))
    return fail_with(kScriptErrorPageIoFailed);
  return true;
}

bool get_data_map_entry(scr_file* file, std::uint16_t offset, dsf_data_map_entry* entry) {
  if (!entry_offset_ok(file, offset)) return fail_with(kScriptErrorBadMapEntry);
  entry->next = u16(file, offset);
  entry->page = u16(file, offset + 2u);
  return true;
}

bool put_data_map_entry(scr_file* file, std::uint16_t offset, const dsf_data_map_entry& entry) {
  if (!entry_offset_ok(file, offset)) return fail_with(kScriptErrorBadMapEntry);
  set16(file, offset, entry.next);
  set16(file, offset + 2u, entry.page);
  file->modified = true;
  return true;
}

// Puts the entry at the front of the free list. This overwrites its link, so a caller walking a
// chain must read `next` first.
void free_data_map_entry(scr_file* file, std::uint16_t offset) {
  if (put_data_map_entry(file, offset, {static_cast<std::uint16_t>(u32(file, kFreeEntry)), 0}))
    set32(file, kFreeEntry, offset);
}

// Moves the head of the free list to the end of the script's chain and stores the page in it. On
// false the page still belongs to the caller, who must free it.
bool insert_map_at_script_end(scr_file* file, std::uint16_t* entry, short index, std::uint16_t page) {
  if (page >= script_page_count(file)) return fail_with(kScriptErrorPageOutOfRange);
  if (!index_ok(file, index)) return false;
  const auto head = static_cast<std::uint16_t>(u32(file, kFreeEntry));
  dsf_data_map_entry freeEntry;
  if (head == 0 || !get_data_map_entry(file, head, &freeEntry)) return fail_with(kScriptErrorNoMapEntry);
  auto h = read_header(file, index);
  if (h.first_entry == 0) {
    h.first_entry = head;
  } else {
    dsf_data_map_entry last;
    if (!get_data_map_entry(file, h.last_entry, &last)) return false;
    last.next = head;
    put_data_map_entry(file, h.last_entry, last);
  }
  // The free list moves on after the old last entry has been read and linked, so a bad offset
  // there returns with the list untouched.
  set32(file, kFreeEntry, freeEntry.next);
  h.last_entry = head;
  write_header(file, index, h);
  put_data_map_entry(file, head, {0, page});
  *entry = head;
  return true;
}

void remove_script_data(scr_file* file, short index) {
  if (!index_ok(file, index)) return;
  auto h = read_header(file, index);
  // A chain can be no longer than the map; a damaged one that loops ends there.
  const int limit = u16(file, kMapEntries);
  std::vector<std::uint16_t> chain;
  for (std::uint16_t at = h.first_entry; at != 0 && static_cast<int>(chain.size()) < limit;) {
    dsf_data_map_entry e;
    if (!get_data_map_entry(file, at, &e)) break;
    chain.push_back(at);
    if (e.page != 0) free_script_page(file, e.page);
    at = e.next;
  }
  for (std::uint16_t at : chain) free_data_map_entry(file, at);
  if (h.thumbnail != 0) {
    // The slot's first four bytes receive the old list head, and then the header points to the
    // slot. In this order a failed write leaves the header's list head unchanged.
    std::uint8_t link[4];
    storeBE32(link, u32(file, kFreeThumbnail));
    if (full_pwrite(file->fd, link, 4, h.thumbnail)) set32(file, kFreeThumbnail, h.thumbnail);
    else show_scripting_error(kScriptErrorPageIoFailed);
  }
  h.first_entry = h.last_entry = 0;
  h.size = 0;
  h.thumbnail = 0;
  write_header(file, index, h);
}

// Blanks the slot, then drops free slots from the end of the count: with 5 in use and slot 3
// already free, deleting slot 4 leaves 3. Remaining scripts keep their indices.
void delete_script_header(scr_file* file, short index) {
  if (!index_ok(file, index)) return;
  write_header(file, index, dsf_script_header{});
  auto inUse = script_slots_in_use(file);
  while (inUse > 0 && read_header(file, static_cast<short>(inUse - 1)).creation_time == 0) --inUse;
  set16(file, kSlotsInUse, inUse);
}

// The data goes first, because blanking the header loses the start of the page chain and the
// thumbnail offset.
void delete_script(scr_file* file, short index) {
  remove_script_data(file, index);
  delete_script_header(file, index);
}

bool add_script_thumbnail(scr_file* file, short index, const std::vector<std::uint8_t>& thumbnail) {
  if (!index_ok(file, index) || thumbnail.size() < kThumbnailSize) return false;
  auto h = read_header(file, index);
  if (h.thumbnail == 0) {
    if (u32(file, kFreeThumbnail) == 0) {
      const std::uint16_t page = get_new_script_page(file);
      if (page == 0) return false;
      std::vector<std::uint8_t> bytes(kScriptPageSize, 0);
      std::uint32_t head = u32(file, kFreeThumbnail);
      // Three slots fit, as four would need 65568 bytes. On page 5 they start at 327680, 344072
      // and 360464. Each links to the one before it, the first holds the old head of 0, and the
      // last becomes the new head.
      for (std::uint32_t slot = 0; slot < 3; ++slot) {
        storeBE32(bytes.data() + slot * kThumbnailSize, head);
        head = static_cast<std::uint32_t>(page) * kScriptPageSize + slot * kThumbnailSize;
      }
      if (!save_script_page(file, page, bytes.data())) {
        free_script_page(file, page);
        return false;
      }
      set32(file, kFreeThumbnail, head);
    }
    const std::uint32_t slot = u32(file, kFreeThumbnail);
    std::uint8_t link[4];
    // The link must be read before the image is written, because it lies in the slot's first four
    // bytes.
    if (!full_pread(file->fd, link, 4, slot)) return fail_with(kScriptErrorPageIoFailed);
    h.thumbnail = slot;
    set32(file, kFreeThumbnail, loadBE32(link));
    write_header(file, index, h);
  }
  // Stored big-endian: the rectangle's four 16-bit values, then 32-bit pixels.
  std::vector<std::uint8_t> stored(kThumbnailSize);
  for (std::size_t i = 0; i < 4; ++i) {
    std::uint16_t v;
    std::memcpy(&v, thumbnail.data() + 2 * i, 2);
    storeBE16(stored.data() + 2 * i, v);
  }
  // Behind the 8-byte rectangle lie (16392 - 8) / 4 = 4096 pixels. memcpy is used because a byte
  // buffer need not be aligned for 32-bit access.
  for (std::size_t at = 8; at < kThumbnailSize; at += 4) {
    std::uint32_t v;
    std::memcpy(&v, thumbnail.data() + at, 4);
    storeBE32(stored.data() + at, v);
  }
  file->modified = true;
  if (!full_pwrite(file->fd, stored.data(), stored.size(), h.thumbnail))
    return fail_with(kScriptErrorPageIoFailed);
  return true;
}

bool load_script_thumbnail(scr_file* file, short index, std::vector<std::uint8_t>& thumbnail) {
  if (!index_ok(file, index)) return false;
  const auto h = read_header(file, index);
  if (h.thumbnail == 0) return false;
  std::vector<std::uint8_t> stored(kThumbnailSize);
  if (!full_pread(file->fd, stored.data(), stored.size(), h.thumbnail))
    return fail_with(kScriptErrorPageIoFailed);
  thumbnail.assign(kThumbnailSize, 0);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint16_t v = loadBE16(stored.data() + 2 * i);
    std::memcpy(thumbnail.data() + 2 * i, &v, 2);
  }
  for (std::size_t at = 8; at < kThumbnailSize; at += 4) {
    const std::uint32_t v = loadBE32(stored.data() + at);
    std::memcpy(thumbnail.data() + at, &v, 4);
  }
  return true;
}
