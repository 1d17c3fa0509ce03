/*
 * Implements the movie menu commands that add, delete, erase and insert frames and make a movie
 * the clone source. Commands that need input run a modal dialog first and edit the stack only
 * after it is accepted. The dialogs share one loop, which calls a per-dialog handler for each item
 * hit and ends when the handler returns true. Users see frame numbers from 1, while the code
 * passes indices from 0.
 */
#include "app/files/MovieCommands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/brushes/clone/CloneSource.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "documents/FrameEdits.h"
#include "documents/FrameStack.h"
#include "documents/files/SavedSFState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
// Upper limit for one Add Frames request, used by both the arrow keys and the check on OK.
constexpr long kMostNewFrames = 1000;

void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

// A dialog loaded centred, or alert 653.
std::unique_ptr<platform::Dialog> load_dialog(platform::DialogHost& host, short id) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, id);
  if (!dialog) stop_alert(kAlertMovieDialogMissing);
  return dialog;
}

// Runs the modal loop: `on_hit` answers true to close (OK accepted or Cancel).
template <typename OnHit>
void run_dialog(platform::Dialog& dialog, EditControlHelper& arrows, OnHit on_hit) {
  // The caller learns of acceptance through a flag its handler sets, because the loop ends alike
  // for OK and Cancel. Menus are switched to their modal state before the dialog shows and back
  // after the loop, so a handler must return rather than leave by another way.
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& e, int& hit) {
    // Arrows act on the field that has the focus, so one helper serves dialogs with several
    // fields; with no focused item the event goes straight to the standard filter.
    if (d.focusedItem() > 0 && arrows.HandleEvent(short(d.focusedItem()), e)) return true;
    return standard(d, e, hit);
  };
  modal_menus(true);
  set_arrow_cursor();
  dialog.show();
  for (;;) {
    const int hit = dialog.modal(filter);
    // A hit of zero or less ends the loop without asking the handler, so the accepted flag stays
    // false as for Cancel.
    if (hit <= 0 || on_hit(hit)) break;
  }
  modal_menus(false);
}

void set_radios(platform::Dialog& dialog, int first, int count, int on) {
  for (int item = first; item < first + count; ++item) dialog.setItemValue(item, item == on ? 1 : 0);
}

// A number typed, or none when the field holds no number in min … max.
bool read_number(platform::Dialog& dialog, int item, long min, long max, long& value) {
  // The value may already be overwritten when the range test fails, so callers read into locals
  // and copy them out only after all checks pass.
  DialogEditText field(dialog, item);
  return GetLongIText(field, &value, 1, 0) && value >= min && value <= max;
}

void put_number(platform::Dialog& dialog, int item, long value) {
  DialogEditText field(dialog, item);
  PutLongIText(field, value);
}

// No stack counts as 0 frames, which makes each 1 … frames check fail.
long frame_count_of(multiframe_file const* mf) { return mf ? long(mf->header.frame_count) : 0; }

// The first byte is the length and the text follows it, so no terminating zero is needed.
std::string name_text(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

}  // namespace

// One instance lives for the whole run, so the dialogs open with the values last accepted.
MovieCommandSettings& movie_command_settings() {
  static MovieCommandSettings settings;
  return settings;
}

// The three references supply the opening values and are changed only on an accepted OK. `frame`
// is an index, shown one higher, and is left alone when the chosen location needs no frame number.
bool get_add_blank_frames(platform::DialogHost& host, long& count, short& location, long& frame) {
  constexpr int kNumber = 3, kFirstRadio = 4, kFrame = 8, kNumberLabel = 9, kFramesLabel = 10,
                kFrameLabel = 11;
  std::unique_ptr<platform::Dialog> dialog = load_dialog(host, kAddFramesDialog);
  if (!dialog) return false;
  const long frames = frame_count_of(frame_chan);
  put_number(*dialog, kNumber, count);
  // A stored location outside 0 … 3 is brought into range, so one of the four radio buttons is
  // always on.
  short chosen = short(std::clamp<int>(location, 0, 3));
  set_radios(*dialog, kFirstRadio, 4, kFirstRadio + chosen);
  // Locations up to kAfterFrame are relative to a numbered frame; the later ones need none, so the
  // field starts empty.
  if (chosen <= kAfterFrame) put_number(*dialog, kFrame, frame + 1);
  else dialog->setItemText(kFrame, "");
  dialog->setFocus(chosen <= kAfterFrame ? kFrame : kNumber);
  DialogItemsAdapter items(*dialog);
  EditControlHelper arrows(&items);
  arrows.TrapUpDownArrow(kNumber, 1, kMostNewFrames, 1);
  // With no frames the upper limit would be 0, below the lower one, so it is held at 1.
  arrows.TrapUpDownArrow(kFrame, 1, std::max(1L, frames), 1);
  bool accepted = false;
  run_dialog(*dialog, arrows, [&](int hit) {
    if (hit == kCancel) return true;
    if (hit >= kFirstRadio && hit < kFirstRadio + 4) {
      chosen = short(hit - kFirstRadio);
      set_radios(*dialog, kFirstRadio, 4, hit);
      if (chosen <= kAfterFrame) dialog->setFocus(kFrame);
      return false;
    }
    if (hit == kFrameLabel) dialog->setFocus(kFrame);
    if (hit == kNumberLabel || hit == kFramesLabel) dialog->setFocus(kNumber);
    if (hit != kOk) return false;
    long number = 0, at = 1;
    // The frame field is read only if the location uses it, so text left there cannot block the
    // other choices. Both numbers must pass before any result is written.
    if (read_number(*dialog, kNumber, 1, kMostNewFrames, number) &&
        (chosen > kAfterFrame || read_number(*dialog, kFrame, 1, frames, at))) {
      count = number;
      location = chosen;
      if (chosen <= kAfterFrame) frame = at - 1;
      accepted = true;
      return true;
    }
    host.beep();
    return false;
  });
  return accepted;
}

// Takes and returns an inclusive range of indices, shown one higher: 4 and 6 appear as 5 and 7. On
// cancel or a missing dialog, both references keep their values.
bool get_frame_range(platform::DialogHost& host, short id, long& first, long& last) {
  constexpr int kFirst = 3, kLast = 4, kFirstLabel = 5, kLastLabel = 6;
  std::unique_ptr<platform::Dialog> dialog = load_dialog(host, id);
  if (!dialog) return false;
  const long frames = frame_count_of(frame_chan);
  put_number(*dialog, kFirst, first + 1);
  put_number(*dialog, kLast, last + 1);
  dialog->setFocus(kFirst);
  DialogItemsAdapter items(*dialog);
  EditControlHelper arrows(&items);
  arrows.TrapUpDownArrow(kFirst, 1, std::max(1L, frames), 1);
  arrows.TrapUpDownArrow(kLast, 1, std::max(1L, frames), 1);
  bool accepted = false;
  run_dialog(*dialog, arrows, [&](int hit) {
    if (hit == kCancel) return true;
    if (hit == kFirstLabel) dialog->setFocus(kFirst);
    if (hit == kLastLabel) dialog->setFocus(kLast);
    if (hit != kOk) return false;
    long a = 0, b = 0;
    // Equal ends are allowed and mean one frame; a reversed range beeps and leaves the dialog
    // open.
    if (read_number(*dialog, kFirst, 1, frames, a) && read_number(*dialog, kLast, 1, frames, b) && a <= b) {
      first = a - 1;
      last = b - 1;
      accepted = true;
      return true;
    }
    host.beep();
    return false;
  });
  return accepted;
}

// Works like the location part of get_add_blank_frames, with its own item numbers. Only the
// position is chosen here; the movie file is picked later, in insert_movie.
bool get_insert_point(platform::DialogHost& host, short& location, long& frame) {
  constexpr int kFirstRadio = 3, kFrame = 7;
  std::unique_ptr<platform::Dialog> dialog = load_dialog(host, kInsertMovieDialog);
  if (!dialog) return false;
  const long frames = frame_count_of(frame_chan);
  short chosen = short(std::clamp<int>(location, 0, 3));
  set_radios(*dialog, kFirstRadio, 4, kFirstRadio + chosen);
  if (chosen <= kAfterFrame) put_number(*dialog, kFrame, frame + 1);
  else dialog->setItemText(kFrame, "");
  dialog->setFocus(kFrame);
  DialogItemsAdapter items(*dialog);
  EditControlHelper arrows(&items);
  arrows.TrapUpDownArrow(kFrame, 1, std::max(1L, frames), 1);
  bool accepted = false;
  run_dialog(*dialog, arrows, [&](int hit) {
    if (hit == kCancel) return true;
    if (hit >= kFirstRadio && hit < kFirstRadio + 4) {
      chosen = short(hit - kFirstRadio);
      set_radios(*dialog, kFirstRadio, 4, hit);
      return false;
    }
    if (hit != kOk) return false;
    long at = 1;
    // Short-circuiting skips the frame field for locations past kAfterFrame, where `at` stays
    // unused.
    if (chosen > kAfterFrame || read_number(*dialog, kFrame, 1, frames, at)) {
      location = chosen;
      if (chosen <= kAfterFrame) frame = at - 1;
      accepted = true;
      return true;
    }
    host.beep();
    return false;
  });
  return accepted;
}

// Inserts the frames of a chosen movie file at index `p` of the current stack. The other movie is
// open only for the duration of the call, and false covers a cancelled file dialog as well as a
// failure.
bool insert_movie(platform::DialogHost& host, long p) {
  multiframe_file* mf = frame_chan;
  if (!mf) return false;
  platform::FileDialogRequest request;
  request.title = EntryText(1, kInsertMoviePrompt);
  if (SFDirectory* movies_folder = SavedSFState::Movies()) request.folder = movies_folder->path;
  const std::string path = platform::RunFileDialog(request);
  if (path.empty()) return false;
  const std::filesystem::path chosen(path);
  const std::string leaf = chosen.filename().string();
  // Names alone are compared: the same name elsewhere is taken for the same movie.
  if (leaf == name_text(mf->name)) {
    stop_alert(kAlertInsertSameMovie);
    return false;
  }
  unsigned char name[256];
  // The length must fit in the one byte at name[0], so a longer leaf is cut to 255 bytes; with
  // that byte the buffer is exactly filled.
  const std::size_t n = std::min<std::size_t>(leaf.size(), 255);
  name[0] = static_cast<unsigned char>(n);
  std::memcpy(name + 1, leaf.data(), n);
  std::string folder = chosen.parent_path().string();
  // The folder is passed with a closing slash. A root folder already ends in one and an empty
  // folder stays empty.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  multiframe_file* other = open_multiframe_file(name, folder, false, 1, 0);
  if (!other) {
    host.beep();
    return false;
  }
  // The result is kept so that the other movie is closed and deleted whether or not the insertion
  // worked.
  const bool inserted = insert_frames_from(mf, other, p);
  close_multiframe_file(other);
  delete other;
  return inserted;
}

void CMDAddFrames(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !doing_frame_stack()) return;
  MovieCommandSettings& s = movie_command_settings();
  // The settings are passed by reference, so an accepted dialog updates them at once, even if
  // adding the frames then fails.
  if (!get_add_blank_frames(*host, s.number_new_frames, s.frame_location, s.frame_no)) return;
  add_blank_frames(frame_chan, s.number_new_frames,
                   insertion_position(frame_chan, s.frame_location, s.frame_no));
}

namespace {

// Shared body of Delete and Erase: both ends of the range start at the current frame, so OK
// without typing acts on that frame alone.
void frame_range_command(short dialog, bool (*apply)(multiframe_file*, long, long)) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !doing_frame_stack()) return;
  long first = frame_chan->current_frame, last = frame_chan->current_frame;
  // The inclusive range becomes a start and a count: typed 5 to 7 gives first 4, last 6 and a
  // count of 3.
  if (get_frame_range(*host, dialog, first, last)) apply(frame_chan, first, last - first + 1);
}

}  // namespace

void CMDDeleteFrames(const CMDParams&) { frame_range_command(kDeleteFramesDialog, delete_frames); }
void CMDEraseFrames(const CMDParams&) { frame_range_command(kEraseFramesDialog, erase_frames); }

void CMDToggleClearNewFrames(const CMDParams&) {
  if (!doing_frame_stack()) return;
  // The flag belongs to the stack, so each open movie has its own setting; the menus are then
  // updated to match.
  frame_chan->clear_new_frames = frame_chan->clear_new_frames ? 0 : 1;
  host_menu_update();
}

void CMDInsertMovie(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !doing_frame_stack()) return;
  MovieCommandSettings& s = movie_command_settings();
  // An accepted insertion point is remembered even if the file dialog that follows is cancelled.
  if (!get_insert_point(*host, s.insert_point_location, s.insert_frame)) return;
  insert_movie(*host, insertion_position(frame_chan, s.insert_point_location, s.insert_frame));
}

void CMDSetMovieCloneSource(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  multiframe_file* mf = get_frame_stack(doc);
  // A document without a frame stack leaves the clone source and its settings as they were.
  if (!mf) return;
  set_clone_source(doc);
  picture_state.clone_movie = true;
  // The offset starts at 0 and is marked as still awaited, while the source's present frame index
  // is recorded beside it.
  picture_state.clone_movie_offset = 0;
  picture_state.awaiting_movie_offset = true;
  picture_state.clone_source_cur_frame = mf->current_frame;
}
