/*
 * Creates a frame stack file and ties it to a document that becomes frame 0. One entry uses the
 * current document and the other makes a new one, but both go through the same steps: choose the
 * path and options, check the disk, make and open the stack, then visit every frame once so that
 * it gets stored. frame_chan points at the new stack once its sheets are allocated, and is cleared
 * when opening or allocating fails.
 */
#include "app/files/NewMovie.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/statvfs.h>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/files/FileCommands.h"
#include "app/files/MovieCommands.h"
#include "docwindow/newfile/NewFile.h"
#include "documents/DocumentsHooks.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "documents/files/SavedSFState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "workspace/WorkspaceHost.h"

namespace {

// The radio items run in step with the values: items 3 to 6 stand for 2 to 5 slots, and items 7 to
// 10 for depths 1 to 4.
constexpr int kOk = 1, kCancel = 2, kFirstSlotRadio = 3, kFirstDepthRadio = 7;

void modal_menus(bool on) {
  // The hook is optional; without one the menus are left alone.
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

struct MovieFile {
  unsigned char name[64] = {};
  std::string folder;
};

// Splits a path into a length-prefixed name and a folder ending in a slash: "/tmp/clip" gives
// length 4, "clip" and "/tmp/". A bare name takes the remembered movies folder, or an empty folder
// when there is none.
MovieFile movie_file_at(std::string const& path) {
  const std::filesystem::path p(path);
  MovieFile f;
  const std::string leaf = p.filename().string();
  // The first byte holds the length, which leaves 63 bytes for the name; a longer one is cut.
  const std::size_t n = std::min<std::size_t>(leaf.size(), sizeof f.name - 1);
  f.name[0] = static_cast<unsigned char>(n);
  std::memcpy(f.name + 1, leaf.data(), n);
  f.folder = p.parent_path().string();
  if (f.folder.empty()) {
    if (SFDirectory* movies_folder = SavedSFState::Movies()) f.folder = movies_folder->path;
  } else if (f.folder.back() != '/') {
    f.folder += '/';
  }
  return f;
}

// The save dialog of a new movie; empty after Cancel.
std::string ask_movie_file() {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = EntryText(1, kNewMoviePrompt);
  request.saveName = EntryText(1, kNewMovieDefault);
  if (SFDirectory* movies_folder = SavedSFState::Movies()) request.folder = movies_folder->path;
  return platform::RunFileDialog(request);
}

// Alert 353 unless the frames fit; ^1 the prompt when `with_prompt`.
bool room_for(MovieFile const& file, long height, long width, short depth, long frames, bool with_prompt) {
  // Each factor is widened first, so the product is formed in 64 bits.
  const std::uint64_t frame_bytes =
      std::uint64_t(height) * std::uint64_t(width) * std::uint64_t(frame_bytes_per_pixel(depth));
  std::uint64_t fit = 0;
  // An empty folder is checked as the current directory.
  if (movie_fits(file.folder.empty() ? std::string(".") : file.folder, frame_bytes, frames, fit)) return true;
  const std::string prompt = with_prompt ? EntryText(1, kNewMoviePrompt) : std::string();
  const std::string count = std::to_string(fit);
  // The alert's texts are set before it is shown; the count is the number of frames that would
  // fit.
  ParamText(nullptr, prompt.c_str(), count.c_str(), nullptr);
  stop_alert(kAlertMovieDiskRoom);
  return false;
}

// The stack made and opened beside `doc`, which becomes its frame 0 in the last slot.
multiframe_file* open_new_stack(canvas* doc, MovieFile const& file, short slots, short depth) {
  if (!make_multiframe_file(file.name, file.folder, doc->height, doc->width, depth, 0)) return nullptr;
  multiframe_file* mf = open_multiframe_file(file.name, file.folder, true, slots, short(slots - 1));
  if (!mf) {
    frame_chan = nullptr;
    return nullptr;
  }
  // The stack is closed before it is deleted, and frame_chan is cleared so that it cannot point at
  // the freed object.
  if (!alloc_sheets(mf)) {
    close_multiframe_file(mf);
    delete mf;
    frame_chan = nullptr;
    return nullptr;
  }
  frame_chan = mf;
  set_frame_stack(doc, mf);
  doc->has_been_saved = 1;  // File ▸ Revert reloads the frame
  mf->current_frame = 0;
  mf->clear_new_frames = 1;
  init_sheets(mf, doc);
  // The frame stack window opens with the new movie, as it does when a movie becomes current.
  if (doc == canvas::main_buffer) {
    frame_window_make();
    frame_window_inval_thumbnails();
  }
  return mf;
}

// Each frame made in turn: the first step stores the document as frame 0, each later one stores
// the frame before, so the others start paper-coloured.
bool make_frames(multiframe_file* mf, short frames, bool stop_on_failure) {
  // With stop_on_failure off, a frame that fails is passed over and the result is still true.
  for (short i = 0; i < frames; ++i)
    if (!goto_frame(mf, i, true) && stop_on_failure) {
      host_menu_update();
      return false;
    }
  // Going back to frame 0 also stores the last frame made, which no later step of the loop would
  // do.
  goto_frame(mf, 0, true);
  host_menu_update();
  return true;
}

}  // namespace

// Works on copies of the two settings, so Cancel leaves the caller's values untouched. Each hit
// updates a copy and redraws the radio groups from it.
bool frame_stack_parms(platform::DialogHost& host, bool simple, short& slots, short& depth) {
  std::unique_ptr<platform::Dialog> dialog =
      GetCenterDialogNoShow(host, simple ? kFrameStackSimpleDialog : kFrameStackOptionsDialog);
  if (!dialog) {
    stop_alert(kAlertMovieDialogMissing);
    return false;
  }
  // Values outside the radio ranges are brought to the nearest choice, so each group always has
  // one button on.
  short s = short(std::clamp<int>(slots, 2, 5)), d = short(std::clamp<int>(depth, 1, 4));
  auto show = [&] {
    for (int k = 0; k < 4; ++k) {
      // Slots s sit at item s + 1 and depth d at item d + 6: 2 slots turn on item 3, depth 4 item
      // 10.
      dialog->setItemValue(kFirstSlotRadio + k, kFirstSlotRadio + k == s + 1 ? 1 : 0);
      if (!simple) dialog->setItemValue(kFirstDepthRadio + k, kFirstDepthRadio + k == d + 6 ? 1 : 0);
    }
  };
  show();
  const platform::ModalFilter filter = StandardModalFilter();
  modal_menus(true);
  set_arrow_cursor();
  dialog->show();
  bool accepted = false;
  for (;;) {
    const int hit = dialog->modal(filter);
    // A hit of zero or less ends the dialog like Cancel.
    if (hit <= 0 || hit == kCancel) break;
    if (hit == kOk) {
      slots = s;
      depth = d;
      accepted = true;
      break;
    }
    if (hit >= kFirstSlotRadio && hit < kFirstSlotRadio + 4) s = short(hit - 1);
    // The simple dialog has no depth choice, so its hits never change d.
    if (!simple && hit >= kFirstDepthRadio && hit < kFirstDepthRadio + 4) d = short(hit - 6);
    show();
  }
  modal_menus(false);
  return accepted;
}

// Asks the system for the volume's free space and leaves the decision to movie_fits_in. When the
// volume cannot be read, the answer is true with a fit of 0, so fit says nothing about the room in
// that case.
bool movie_fits(std::string const& folder, std::uint64_t frame_bytes, long frames, std::uint64_t& fit) {
  struct statvfs volume {};
  if (::statvfs(folder.c_str(), &volume) != 0) {
    fit = 0;
    return true;  // the file's own errors report an unknown volume
  }
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  return movie_fits_in(std::uint64_t(volume.f_bavail) * std::uint64_t(volume.f_frsize), frame_bytes, frames,
                       fit);
}

bool movie_fits_in(std::uint64_t free_bytes, std::uint64_t frame_bytes, long frames, std::uint64_t& fit) {
  // A frame size of 0 would divide by zero; fit is then 0, though the test below still passes
  // because nothing is needed.
  fit = frame_bytes ? free_bytes / frame_bytes : 0;
  // With 1,000,000,000 bytes free and 4,000,000 a frame, fit is 250: 250 frames pass and 251 do
  // not. From 4 GB up the frame count is not looked at, so true can come with a fit below frames.
  // A negative count is taken as 0.
  return free_bytes >= kPlentyOfRoom || free_bytes >= frame_bytes * std::uint64_t(std::max(0L, frames));
}

// Makes the current document frame 0 of a movie the user names. Cancel in either dialog, or too
// little room, returns before any file is made; a frame that cannot be made ends the run with
// false.
bool start_frame_output(short frames) {
  canvas* doc = canvas::main_buffer;
  platform::DialogHost* host = platform::DialogHost::current();
  if (!doc || !host) return false;
  const std::string path = ask_movie_file();
  if (path.empty()) return false;
  short slots = 2, depth = kFrameDepth32;
  if (!frame_stack_parms(*host, false, slots, depth)) return false;
  if (depth < 1 || depth > 4) return false;
  const MovieFile file = movie_file_at(path);
  if (!room_for(file, doc->height, doc->width, depth, frames, true)) return false;
  multiframe_file* mf = open_new_stack(doc, file, slots, depth);
  return mf && make_frames(mf, frames, true);
}

// A given path runs without dialogs and so needs no dialog host. An empty path asks for both the
// file and the options.
bool new_frame_output(short frames, short width, short height, double resolution, short width_unit,
                      short height_unit, short resolution_unit, std::uint32_t paper_colour,
                      std::string const& file_path) {
  platform::DialogHost* host = platform::DialogHost::current();
  std::string path = file_path;
  short slots = 2, depth = kFrameDepth32;
  if (path.empty()) {
    if (!host) return false;
    path = ask_movie_file();
    if (path.empty() || !frame_stack_parms(*host, false, slots, depth)) return false;
  }
  const MovieFile file = movie_file_at(path);
  // Checked before the document is made, so a refusal leaves nothing to close.
  if (!room_for(file, height, width, depth, frames, false)) return false;
  // The title is taken from the stored name, so a name cut to 63 bytes shows the same way in the
  // window.
  const std::string leaf(reinterpret_cast<char const*>(file.name + 1), file.name[0]);
  const TKVStringUTF8 title(leaf);
  if (!new_file(width, height, resolution, width_unit, height_unit, resolution_unit, paper_colour, 0, &title))
    return false;
  // The document just made is expected to be the current one; the stack is attached to it.
  canvas* doc = canvas::main_buffer;
  multiframe_file* mf = doc ? open_new_stack(doc, file, slots, depth) : nullptr;
  if (!mf) {
    // Without its stack the new document is not kept.
    close_file(false);
    return false;
  }
  set_wait_cursor();
  // Frames that fail do not undo the movie here: the document and its stack stay open and the
  // result is true.
  make_frames(mf, frames, false);
  set_arrow_cursor();
  return true;
}
