// A session kept as one script of a script data file: the channel's view of the script's chain
// of pages, with one page buffer, reading or writing at a byte position.
#pragma once

#include <cstdint>
#include <vector>

#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/SessionChannel.h"

class ScriptFileSession : public ScriptFileIo {
 public:
  // The channel whose flags (last page, page modified, writer) this session keeps.
  ScriptFileSession(scr_file* file, session_channel* channel) : file_(file), channel_(channel) {}
  ~ScriptFileSession() override;

  bool put_bytes(std::span<const std::uint8_t> bytes) override;
  bool get_bytes(std::uint8_t* dest, std::size_t count) override;
  bool overwrite_bytes(std::span<const std::uint8_t> bytes) override { return put_bytes(bytes); }
  bool address(std::int32_t position) override;
  std::int32_t offset() const override { return position_; }
  void end_session(bool recording) override;

  // Asks for memory and takes the page buffer; false when it cannot be had.
  bool allocate();
  // Creates a new script to record into; false when the file has no room for it.
  bool record_init();
  // Positions at the start of script `index`; its name goes to `name` (256 bytes).
  bool play_init(short index, unsigned char* name);
  // Ends the script at the current position.
  void truncate();
  // The script's length in bytes.
  std::uint32_t size() const { return script_size(); }
  // Saves the page buffer when changed; false when the write failed.
  bool flush_modified();

  short header_index() const { return index_; }
  scr_file* file() const { return file_; }
  // True once a page could not be stored or no page was left: the recording is cut short.
  bool failed() const { return failed_; }

 private:
  bool load_entry(std::uint16_t entry);
  bool next_page_for_writing(bool grown);
  void stop_recording_early();
  std::uint32_t script_size() const;
  void set_script_size(std::uint32_t size);

  scr_file* file_;
  session_channel* channel_;
  std::vector<std::uint8_t> page_;
  std::int32_t position_ = 0;
  std::uint16_t ordinal_ = 0;
  std::uint16_t page_number_ = 0;
  short index_ = -1;
  std::uint16_t entry_ = 0;
  std::uint16_t next_entry_ = 0;
  std::int32_t offset_in_page_ = 0;  // cursor within the page buffer
  std::int32_t readable_ = 0;
  bool counted_ = false;  // holds a use of the file
  bool failed_ = false;
};
