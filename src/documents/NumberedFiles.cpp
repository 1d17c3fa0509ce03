/*
 * Saves the open frame stack as a series of documents by loading each frame into the stack's one
 * canvas and writing that canvas under the next name. The name is checked for enough room before
 * the first write, and the canvas's own edits are stored before frames are loaded over it. Names
 * are counted up as length-prefixed bytes and converted back for the canvas.
 */
#include "documents/NumberedFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "documents/DocumentsState.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveCommands.h"
#include "documents/saving/SaveOptions.h"
#include "framework/StringTable.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"

namespace fw = Vonti::Tessary::Framework;

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The last digit run of a length-prefixed name as [first, end) indices into it; false without one.
bool last_digit_run(unsigned char const* name, int& first, int& end) {
  // Index 0 holds the length, so the text starts at 1 and end begins one past its last byte. For
  // "ab12.tif" end falls from 9 to 5 and first stops at 3, giving [3, 5). Digits in an extension
  // count as the last run too: "a12.mp4" yields the 4.
  end = name[0] + 1;
  while (end > 1 && !is_digit(name[end - 1])) --end;
  if (end == 1) return false;
  first = end - 1;
  while (first > 1 && is_digit(name[first - 1])) --first;
  return true;
}

void to_pascal(std::string const& text, unsigned char out[256]) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

TKVStringUTF8 from_pascal(unsigned char const* name) {
  TKVStringUTF8 out;
  out.FromCPtr(std::string(reinterpret_cast<char const*>(name + 1), name[0]).c_str());
  return out;
}

std::string text_of(char const* key) {
  return TKVStringUTF8(fw::String::Table::instance().getString(std::string(key))).ToUTF8();
}

// Writes frames 0 … frame_count − 1 under the counted-up names; false at the first failure.
bool write_frames(multiframe_file* mf, canvas* doc) {
  const long count = long{mf->header.frame_count};
  for (long i = 0; i < count; ++i) {
    mf->current_frame = short(i);
    if (!load_frame_from_file(mf, i, doc)) return false;
    const short result = write_out_file(doc, documents_state.saveAlpha ? 1 : 0, i == 0, false, true, true);
    if (result != 0) return false;
    // A single frame leaves here, before the progress step would divide by count - 1, which is 0.
    if (count == 1) return true;
    // The name is not advanced after the last frame, so the canvas keeps the name of the file just
    // written.
    if (i + 1 < count) {
      unsigned char name[256];
      to_pascal(doc->getFileName().ToUTF8(), name);
      if (!increment_filename(name)) return false;
      doc->setFileName(from_pascal(name));
    }
    if (host_progress_fraction(float(std::floor(double(i) * 65535.0 / double(count - 1)) / 65535.0)))
      return false;
  }
  return true;
}

}  // namespace

bool increment_filename(unsigned char* name) {
  int first = 0, end = 0;
  if (!name || !last_digit_run(name, first, end)) return false;
  // Carries from the right: in "199" both nines are passed over, the 1 becomes 2 and the rest turn
  // to 0, giving "200". Nothing is written until a digit below 9 is found, so an all-nines run
  // stays unchanged.
  for (int i = end - 1; i >= first; --i) {
    if (name[i] != '9') {
      ++name[i];
      // The digits after it wrapped to 0.
      for (int j = i + 1; j < end; ++j) name[j] = '0';
      return true;
    }
  }
  return false;
}

bool test_numbered_filename(unsigned char const* name, long count) {
  int first = 0, end = 0;
  if (!name || !last_digit_run(name, first, end)) return false;
  const int width = end - first;
  // Widths beyond 18 digits hold any count this program can have.
  if (width > 18) return true;
  // room becomes ten to the power of width, and room - value is how many names remain, the present
  // one included: "098" leaves 1000 - 98 = 902. Eighteen digits still fit a 64-bit value.
  long long value = 0, room = 1;
  for (int i = first; i < end; ++i) {
    value = value * 10 + (name[i] - '0');
    room *= 10;
  }
  return room - value >= count;
}

bool save_numbered_files() {
  multiframe_file* mf = frame_chan;
  canvas* doc = mf ? mf->owner_canvas : nullptr;
  if (!doc) return false;
  SaveDlgOptions options(doc, kSaveNumberedTitleKey);
  if (!get_save_file(false, options)) {
    options.applyInitial(doc);
    return false;
  }
  options.applyReply(doc);
  unsigned char name[256];
  to_pascal(doc->getFileName().ToUTF8(), name);
  if (!test_numbered_filename(name, long{mf->header.frame_count})) {
    host_stop_alert(kAlertNumberedNameTooShort);
    return false;
  }
  if (!save_current_frame(mf)) return false;
  // Remembered because write_frames moves current_frame as it goes.
  const short shown = mf->current_frame;
  host_progress_start(text_of(kSavingNumberedFilesKey).c_str());
  const bool written = write_frames(mf, doc);
  host_progress_done();
  // The canvas shows a written frame: it is not stored over any frame.
  goto_frame_unsaved(mf, shown, false);
  if (written) {
    doc->has_been_saved = 1;
    doc->changed = false;
  }
  return written;
}
