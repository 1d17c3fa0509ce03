// The script data file: a library of up to 796 named scripts in one file of 64 KB pages. The
// first pages (the header block) hold the file header, the script headers, the data map that
// chains each script's pages and the page bitmap; the others hold script data and thumbnails.
// Every number in the file is big-endian; the header block is kept in memory in that same form
// and is the master copy until it is written back. A file is known by its header alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr std::int32_t kScriptPageSize = 65536;
constexpr std::uint16_t kScriptFileHeaderSize = 30;
constexpr std::uint16_t kScriptHeaderSize = 52;
constexpr std::uint16_t kNewFileScriptCapacity = 796;
constexpr std::uint16_t kNewFileMapEntries = 3980;
constexpr std::uint16_t kMaxHeaderUnits = 100;
constexpr std::uint32_t kPageBitmapSize = 8192;
constexpr std::size_t kThumbnailSize = 16392;  // rectangle and 64 x 64 pixels of 32 bits
constexpr std::uint16_t kScriptBeingRecorded = 0x0100;

// One script header as its fields read.
struct dsf_script_header {
  unsigned char name[32] = {};  // length byte and up to 31 characters
  std::uint16_t first_entry = 0;
  std::uint16_t last_entry = 0;
  std::uint32_t size = 0;
  std::uint32_t thumbnail = 0;  // file offset of its slot; 0: none
  std::uint16_t created = 0;
  std::uint16_t flags = 0;
  std::uint32_t creation_time = 0;  // seconds since 1904; 0: a free slot
};

struct dsf_data_map_entry {
  std::uint16_t next = 0;  // offset of the next entry of the chain; 0 ends it
  std::uint16_t page = 0;
};

struct scr_file {
  int fd = -1;
  std::string path;
  short permission = 0;
  std::vector<std::uint8_t> header_block;  // big-endian, as in the file
  bool modified = false;
  std::uint16_t use_count = 0;
  bool header_write_failed = false;  // after a failed write the header is not written again
};

// Permissions.
constexpr short kScriptFileRead = 1;
constexpr short kScriptFileReadWrite = 3;

// Replaces any file at `path` with a new, empty script data file. False when it cannot be made.
bool create_script_file(const std::string& path);
// Null (after the scripting error alert for a damaged file) when it cannot be opened.
scr_file* open_script_file(const std::string& path, short permission);
// Writes the header block when modified, flushes and closes. False when anything of it failed.
bool close_script_file(scr_file* file);
// Writes the header block when modified; false when the write failed.
bool sync_script_file_header(scr_file* file);
// Writes the header block and makes the file's data reach the disk; false when either failed.
bool flush_script_file(scr_file* file);
bool consistency_check(scr_file* file);
// True when the file at `path` begins with a plausible script data file header.
bool is_script_data_file(const std::string& path);
// The files open now, oldest first.
const std::vector<scr_file*>& script_files();

// The current script data file for recording and playback (null: none).
scr_file* GetSessionScriptFile();
void SetSessionScriptFile(scr_file* file);

// File header fields.
std::uint16_t script_slots_in_use(const scr_file* file);
std::uint16_t script_capacity(const scr_file* file);
std::uint16_t script_page_count(const scr_file* file);

// Scripts and their headers; an index outside the slots in use is error 12.
bool get_script_header(scr_file* file, short index, dsf_script_header* header);
bool put_script_header(scr_file* file, short index, const dsf_script_header* header);
short make_new_script_header(scr_file* file);
void set_script_name(scr_file* file, short index, const unsigned char* name);
void set_script_flags(scr_file* file, short index, short flags);
void clear_script_flags(scr_file* file, short index, short flags);
short get_script_flags(scr_file* file, short index);
void get_script_name(scr_file* file, short index, unsigned char* name);
std::uint32_t get_script_size(scr_file* file, short index);
bool get_script_info(scr_file* file, short index, unsigned char* name, bool* has_thumbnail);
short lookup_named_script(scr_file* file, const unsigned char* name);
short get_number_scripts(scr_file* file);
short get_scriptid_ind(scr_file* file, short ordinal);
void delete_script(scr_file* file, short index);
void remove_script_data(scr_file* file, short index);
void delete_script_header(scr_file* file, short index);
// The thumbnail is kThumbnailSize bytes in native order.
bool add_script_thumbnail(scr_file* file, short index, const std::vector<std::uint8_t>& thumbnail);
bool load_script_thumbnail(scr_file* file, short index, std::vector<std::uint8_t>& thumbnail);

// Pages and the data map.
std::uint16_t get_new_script_page(scr_file* file);
void free_script_page(scr_file* file, std::uint16_t page);
bool save_script_page(scr_file* file, std::uint16_t page, const std::uint8_t* bytes);
bool load_script_page(scr_file* file, std::uint16_t page, std::uint8_t* bytes);
bool insert_map_at_script_end(scr_file* file, std::uint16_t* entry, short index, std::uint16_t page);
bool get_data_map_entry(scr_file* file, std::uint16_t offset, dsf_data_map_entry* entry);
bool put_data_map_entry(scr_file* file, std::uint16_t offset, const dsf_data_map_entry& entry);
void free_data_map_entry(scr_file* file, std::uint16_t offset);
