/*
 * Reads and writes one script of a script data file through a buffer that holds a single page.
 * allocate makes the buffer, record_init or play_init picks the script, and end_session saves the
 * last changes and releases the buffer. In between, `position_` counts from the start of the
 * script, `ordinal_` is the loaded page's place in the chain, and `offset_in_page_` runs from 0 to
 * 65536. A changed page must be flushed before another one replaces it.
 */
#include "scripting/sessions/ScriptFileSession.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "scripting/ScriptErrors.h"
#include "scripting/ScriptingHooks.h"

// Gives back the use count when end_session has not done so; `counted_` prevents a second
// decrement. A counted session needs its file record to be still open here.
ScriptFileSession::~ScriptFileSession() {
  if (counted_ && file_->use_count > 0) --file_->use_count;
}

std::uint32_t ScriptFileSession::script_size() const {
  dsf_script_header h;
  return get_script_header(file_, index_, &h) ? h.size : 0;
}

void ScriptFileSession::set_script_size(std::uint32_t size) {
  dsf_script_header h;
  if (!get_script_header(file_, index_, &h)) return;
  h.size = size;
  put_script_header(file_, index_, &h);
}

// A non-empty buffer also marks the session as active for put_bytes, get_bytes and address. This
// must run before play_init, which loads the first page into it.
bool ScriptFileSession::allocate() {
  scripting_memory_prep(2u * kScriptPageSize);
  try {
    page_.assign(kScriptPageSize, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  channel_->flags |= kChannelHasData;
  return true;
}

// A recording starts with one page already linked, ready for put_bytes. If linking fails, the page
// is freed separately, because delete_script finds just the pages that the chain names.
bool ScriptFileSession::record_init() {
  index_ = make_new_script_header(file_);
  if (index_ < 0) return false;
  set_script_flags(file_, index_, kScriptBeingRecorded);
  ++file_->use_count;
  counted_ = true;
  const std::uint16_t page = get_new_script_page(file_);
  if (page == 0 || !insert_map_at_script_end(file_, &entry_, index_, page)) {
    if (page != 0) free_script_page(file_, page);
    delete_script(file_, index_);
    return false;
  }
  next_entry_ = 0;
  ordinal_ = 0;
  page_number_ = page;
  readable_ = 0;
  position_ = 0;
  offset_in_page_ = 0;
  channel_->flags |= kChannelLastChunk;
  return true;
}

// Overwrites the buffer and clears the modified flag without saving, so callers flush first. They
// also set `ordinal_`, `offset_in_page_` and `readable_` themselves afterwards.
bool ScriptFileSession::load_entry(std::uint16_t entry) {
  dsf_data_map_entry e;
  if (!get_data_map_entry(file_, entry, &e) || !load_script_page(file_, e.page, page_.data())) return false;
  entry_ = entry;
  next_entry_ = e.next;
  page_number_ = e.page;
  channel_->flags &= ~kChannelPageModified;
  if (next_entry_ == 0) channel_->flags |= kChannelLastChunk;
  else channel_->flags &= ~kChannelLastChunk;
  return true;
}

bool ScriptFileSession::play_init(short index, unsigned char* name) {
  dsf_script_header h;
  if (!get_script_header(file_, index, &h)) return false;
  index_ = index;
  ++file_->use_count;
  counted_ = true;
  get_script_name(file_, index, name);
  position_ = 0;
  ordinal_ = 0;
  offset_in_page_ = 0;
  if (h.first_entry == 0) {
    channel_->flags |= kChannelLastChunk;
    readable_ = 0;
    return true;
  }
  if (!load_entry(h.first_entry)) return false;
  // `readable_` counts the bytes from the cursor to the end of the data in this page. With a size
  // of 70000, the first page gives 65536 and the second 4464.
  readable_ = (channel_->flags & kChannelLastChunk)
                  ? static_cast<std::int32_t>(std::min<std::uint32_t>(h.size, kScriptPageSize))
                  : kScriptPageSize;
  return true;
}

bool ScriptFileSession::flush_modified() {
  if (!(channel_->flags & kChannelPageModified)) return true;
  if (!save_script_page(file_, page_number_, page_.data())) return false;
  channel_->flags &= ~kChannelPageModified;
  return true;
}

void ScriptFileSession::stop_recording_early() {
  failed_ = true;
  channel_->flags |= kChannelIgnoreWrites;
  show_scripting_error(kScriptErrorRecordingStoppedEarly);
}

// Expects the cursor at the end of a full page. The page is saved before the size that counts it
// goes out with the header, so the file's header does not run ahead of the data.
bool ScriptFileSession::next_page_for_writing(bool grown) {
  if (!flush_modified()) {
    // The page did not reach the disk: the script ends where that page began.
    set_script_size(std::min<std::uint32_t>(script_size(), std::uint32_t{ordinal_} * kScriptPageSize));
    stop_recording_early();
    return false;
  }
  if (grown) set_script_size(static_cast<std::uint32_t>(position_));
  sync_script_file_header(file_);
  // When the middle of a script is overwritten, the following page is loaded to keep its bytes
  // behind the new ones. At the end of the chain a zeroed page is added.
  if (next_entry_ != 0) {
    if (!load_entry(next_entry_)) {
      stop_recording_early();
      return false;
    }
  } else {
    const std::uint16_t page = get_new_script_page(file_);
    std::uint16_t entry = 0;
    if (page == 0 || !insert_map_at_script_end(file_, &entry, index_, page)) {
      if (page != 0) free_script_page(file_, page);
      stop_recording_early();
      return false;
    }
    entry_ = entry;
    next_entry_ = 0;
    page_number_ = page;
    std::fill(page_.begin(), page_.end(), 0);
    channel_->flags |= kChannelLastChunk;
  }
  ++ordinal_;
  offset_in_page_ = 0;
  const std::uint32_t size = script_size();
  readable_ = next_entry_ == 0
                  ? static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{size} - position_))
                  : kScriptPageSize;
  return true;
}

bool ScriptFileSession::put_bytes(std::span<const std::uint8_t> bytes) {
  if (!(channel_->flags & kChannelWriter)) {
    show_scripting_error(kScriptErrorNotAWriter);
    return false;
  }
  if (failed_ || page_.empty()) return false;
  std::uint32_t size = script_size();
  bool grown = false;
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  // The test is strict, so data that just fills the page leaves the cursor at 65536 and adds no
  // page until more arrives. At offset 65000, 1000 bytes split into 536 here and 464 on the next
  // page.
  while (left > static_cast<std::size_t>(kScriptPageSize - offset_in_page_)) {
    const auto room = static_cast<std::size_t>(kScriptPageSize - offset_in_page_);
    if (room) {
      std::memcpy(page_.data() + offset_in_page_, data, room);
      data += room;
      left -= room;
      position_ += static_cast<std::int32_t>(room);
      offset_in_page_ = kScriptPageSize;
      channel_->flags |= kChannelPageModified;
      if (static_cast<std::uint32_t>(position_) > size) grown = true;
    }
    if (!next_page_for_writing(grown)) return false;
    size = script_size();
  }
  if (left) {
    std::memcpy(page_.data() + offset_in_page_, data, left);
    offset_in_page_ += static_cast<std::int32_t>(left);
    position_ += static_cast<std::int32_t>(left);
    readable_ = std::max(0, readable_ - static_cast<std::int32_t>(left));
    channel_->flags |= kChannelPageModified;
    if (static_cast<std::uint32_t>(position_) > size) grown = true;
  }
  if (grown) {
    set_script_size(static_cast<std::uint32_t>(position_));
    readable_ = 0;
  }
  return true;
}

// A null `dest` skips bytes. If the script ends too early the result is false, but the bytes still
// there were copied and the position has moved past them.
bool ScriptFileSession::get_bytes(std::uint8_t* dest, std::size_t count) {
  if (page_.empty()) return false;
  while (count > static_cast<std::size_t>(std::max(readable_, 0))) {
    const auto available = static_cast<std::size_t>(std::max(readable_, 0));
    if (available && dest) std::memcpy(dest, page_.data() + offset_in_page_, available);
    if (dest) dest += available;
    count -= available;
    position_ += static_cast<std::int32_t>(available);
    offset_in_page_ += static_cast<std::int32_t>(available);
    readable_ = 0;
    if ((channel_->flags & kChannelLastChunk) || next_entry_ == 0) return false;
    if (!flush_modified() || !load_entry(next_entry_)) return false;
    ++ordinal_;
    offset_in_page_ = 0;
    const std::uint32_t size = script_size();
    readable_ = (channel_->flags & kChannelLastChunk)
                    ? static_cast<std::int32_t>(
                          std::clamp<std::int64_t>(std::int64_t{size} - position_, 0, kScriptPageSize))
                    : kScriptPageSize;
  }
  if (count && dest) std::memcpy(dest, page_.data() + offset_in_page_, count);
  offset_in_page_ += static_cast<std::int32_t>(count);
  position_ += static_cast<std::int32_t>(count);
  readable_ -= static_cast<std::int32_t>(count);
  return true;
}

// Beyond the end a reader gets an alert, while a writer fills the gap with zeros: 300 bytes take
// one put of 256 and one of 44.
bool ScriptFileSession::address(std::int32_t position) {
  if (position < 0 || page_.empty()) return false;
  const std::uint32_t size = script_size();
  if (static_cast<std::uint32_t>(position) > size) {
    if (!(channel_->flags & kChannelWriter)) {
      show_scripting_error(kScriptErrorReadPastEnd);
      return false;
    }
    if (!address(static_cast<std::int32_t>(size))) return false;
    const std::uint8_t zeros[256] = {};
    while (position_ < position) {
      const auto n = std::min<std::int32_t>(256, position - position_);
      if (!put_bytes(std::span(zeros, static_cast<std::size_t>(n)))) return false;
    }
    return true;
  }
  std::int32_t ordinal = position / kScriptPageSize;
  std::int32_t offset = position % kScriptPageSize;
  // An end on a page boundary has no page of its own yet. For size and position 131072 the
  // division gives page 2, offset 0, so the cursor goes to page 1, offset 65536, instead.
  if (static_cast<std::uint32_t>(position) == size && size != 0 && offset == 0) {
    --ordinal;
    offset = kScriptPageSize;
  }
  if (ordinal != ordinal_) {
    if (!flush_modified()) return false;
    dsf_script_header h;
    if (!get_script_header(file_, index_, &h)) return false;
    std::uint16_t at = h.first_entry;
    for (std::int32_t step = 0; step < ordinal && at != 0; ++step) {
      dsf_data_map_entry e;
      if (!get_data_map_entry(file_, at, &e)) return false;
      at = e.next;
    }
    if (at == 0 || !load_entry(at)) return false;
    ordinal_ = static_cast<std::uint16_t>(ordinal);
  }
  const std::int32_t free = kScriptPageSize - offset;
  readable_ = (channel_->flags & kChannelLastChunk) ? static_cast<std::int32_t>(size) - position : free;
  offset_in_page_ = offset;
  position_ = position;
  return true;
}

void ScriptFileSession::truncate() {
  const std::uint32_t size = script_size();
  if (static_cast<std::uint32_t>(position_) == size) return;
  std::int32_t offset = offset_in_page_;
  // At position 65536 the second page may be loaded, though it will hold no data after the cut.
  // Going to byte 65535 makes the first page current, so the second is freed below; address
  // changes `position_`, which is then restored.
  if (position_ != 0 && position_ % kScriptPageSize == 0) {
    const std::int32_t keep = position_;
    address(position_ - 1);
    position_ = keep;
    offset = kScriptPageSize;
  }
  set_script_size(static_cast<std::uint32_t>(position_));
  // Read after the new size is stored: this copy is written back whole below, and an earlier one
  // would restore the old size.
  dsf_script_header h;
  if (!get_script_header(file_, index_, &h)) return;
  const int limit = 65536;
  std::uint16_t at = next_entry_;
  for (int n = 0; at != 0 && n < limit; ++n) {
    dsf_data_map_entry e;
    if (!get_data_map_entry(file_, at, &e)) break;
    if (e.page != 0) free_script_page(file_, e.page);
    free_data_map_entry(file_, at);
    at = e.next;
  }
  // The page that stays must end the chain, or it would run on into freed entries.
  dsf_data_map_entry current;
  if (get_data_map_entry(file_, entry_, &current)) {
    current.next = 0;
    put_data_map_entry(file_, entry_, current);
  }
  h.last_entry = entry_;
  put_script_header(file_, index_, &h);
  next_entry_ = 0;
  readable_ = 0;
  offset_in_page_ = offset;
  channel_->flags |= kChannelLastChunk;
  sync_script_file_header(file_);
}

// An empty buffer makes a second call do nothing. The header is synced last, so that it takes in a
// reduced size and the cleared recording flag.
void ScriptFileSession::end_session(bool recording) {
  if (page_.empty()) return;
  // A page that cannot be saved is cut from a recording: with `ordinal_` 2 the size falls to at
  // most 131072.
  if (!failed_ && !flush_modified() && recording) {
    set_script_size(std::min<std::uint32_t>(script_size(), std::uint32_t{ordinal_} * kScriptPageSize));
    stop_recording_early();
  }
  if (recording && index_ >= 0) clear_script_flags(file_, index_, kScriptBeingRecorded);
  if (counted_ && file_->use_count > 0) --file_->use_count;
  counted_ = false;
  page_.clear();
  page_.shrink_to_fit();
  sync_script_file_header(file_);
}
