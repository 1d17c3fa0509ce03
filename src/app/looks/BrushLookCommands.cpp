/*
 * Runs the brush look commands and the choice of looks library. New and Import call scripting
 * through brush_look_script_hooks(), save the named look, then write the looks file; a failed step
 * ends the command before the next one. Edit Look instead sends the text through a temporary file
 * and an outside program, and reads it back over the same look. The library commands keep the
 * chosen path in a fixed-size preferences slot, which open_kept_brush_looks_file() reads.
 */
#include "app/looks/BrushLookCommands.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/core/FileDialogs.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/LookSelector.h"
#include "palettes/dialogs/LineReader.h"
#include "picture/model/Canvas.h"
#include "selection/SelectionEffect.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr short kReadBackAnswer = 1;
constexpr short kReplaceAnswer = 1;
constexpr short kAlertOpenDefaultLooks = 322;

char* looks_slot() { return prefs_libraries.entries[kLooksLibrarySlot]; }

// The slot is cleared first because a shorter path would keep the old tail: "/a/b" written over
// "/a/looks" would read "/a/books". The strict size test leaves at least one zero byte at the end.
// An empty path just clears the slot.
void keep_looks_path(const std::string& path) {
  char* slot = looks_slot();
  std::memset(slot, 0, kPrefsLibsEntrySize);
  // A path that does not fit is not kept: a cut one would name another file.
  if (path.size() < kPrefsLibsEntrySize) std::memcpy(slot, path.data(), path.size());
}

// The private folder of one Edit Look and its work file: both go when it ends.
class EditLookWorkFile {
 public:
  EditLookWorkFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/jotterine-look-XXXXXX";
    // mkdtemp makes the folder 0700: no other user can plant a file or a link in it.
    if (!mkdtemp(folder.data())) return;
    // Stored before the file is made, so the destructor removes the folder even if mkstemps fails.
    // A failure of either step leaves path() empty, which edit_look() tests.
    folder_ = folder;
    std::string file = folder_ + "/EditLook-XXXXXX.txt";
    // The 4 is the length of ".txt", the suffix that mkstemps must leave alone after the X's.
    const int fd = mkstemps(file.data(), 4);
    if (fd == -1) return;
    ::close(fd);
    path_ = file;
  }
  ~EditLookWorkFile() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  // A copy would delete the same folder a second time, perhaps while the other object still uses
  // it.
  EditLookWorkFile(const EditLookWorkFile&) = delete;
  EditLookWorkFile& operator=(const EditLookWorkFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace

bool look_selection_ready() {
  canvas* doc = canvas::main_buffer;
  // Starts as true, so the test below fails unless is_selection_effect() clears it. With no
  // document, `area` is false and the alert is shown as well.
  bool whole = true;
  if (doc) is_selection_effect(doc, nullptr, nullptr, nullptr, &whole, true);
  const bool area =
      doc && doc->effect_rect.bottom > doc->effect_rect.top && doc->effect_rect.right > doc->effect_rect.left;
  if (area && !whole) return true;
  stop_alrt(resources::kAlrtLookNeedsASelection);
  return false;
}

void new_look() {
  auto record = brush_look_script_hooks().record_brush_look;
  if (!record || !look_selection_ready()) return;
  std::string name;
  short id = 0;
  // `name` is filled in by the hook, and that name is the one saved.
  if (!record(name, id)) return;
  if (save_brush_look(name)) write_brush_looks_file();
}

void import_look_from(const std::string& path) {
  auto import = brush_look_script_hooks().import_brush_look;
  if (!import) return;
  // Only the last extension goes: "Soft.v2.txt" gives the name "Soft.v2". The hook may change the
  // name, and the save uses the result.
  std::string name = fs::path(path).stem().string();
  if (!import(name, path, false)) return;
  if (save_brush_look(name)) write_brush_looks_file();
}

void import_look() {
  // The selection is checked before the file dialog, so the user does not pick a file for nothing.
  // import_look_from() itself does not check it.
  if (!brush_look_script_hooks().import_brush_look || !look_selection_ready()) return;
  std::string path;
  std::uint32_t type = 0;
  const std::uint32_t types[] = {palettes::kTextFileType};
  if (!POpenFileDialog(&path, type, EntryText(1, kImportLookPrompt), 1, types, SavedSFState::Sessions()))
    return;
  import_look_from(path);
}

void export_look() {
  if (cur_brush_look_name().empty() || !brush_look_script_hooks().session_to_text_file) return;
  std::string path;
  if (!PSaveFileDialog(&path, EntryText(1, kExportLookPrompt), cur_brush_look_name() + ".txt",
                       palettes::kTextFileType, SavedSFState::Sessions()))
    return;
  export_look_to_file(path);
}

// Waits for `program` itself to end. A launcher such as xdg-open can return while the editor it
// started is still open, so edit_look() asks the user before reading the text back.
bool open_in_text_editor(const std::string& path, const char* program) {
  // An argument vector, never a shell: the path reaches the editor as it is.
  std::string file = path;
  char* argv[] = {const_cast<char*>(program), file.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait; only EINTR tries again, and any other error counts as
  // failure.
  while (waitpid(child, &status, 0) == -1)
    if (errno != EINTR) return false;
  // A program killed by a signal fails here too, since WIFEXITED is then false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void edit_look() {
  auto import = brush_look_script_hooks().import_brush_look;
  if (cur_brush_look_name().empty() || !import) return;
  // Lives to the end of the function, so each return below removes the folder, and the import has
  // to run before that.
  const EditLookWorkFile work;
  if (work.path().empty() || !export_look_to_file(work.path())) return;
  if (!open_in_text_editor(work.path())) return;
  if (stop_alrt(resources::kAlrtEditLook) != kReadBackAnswer) return;
  std::string name = cur_brush_look_name();
  // `name` is a copy because the hook takes it by reference and may change it. The true asks for
  // replacement of the existing look, and no save_brush_look() call follows, unlike in
  // import_look_from().
  if (import(name, work.path(), true)) write_brush_looks_file();
}

void open_kept_brush_looks_file() {
  const char* slot = looks_slot();
  // The length is bounded by the slot size, so a slot with no zero byte is not read past its end.
  open_start_brush_looks_file(std::string(slot, strnlen(slot, kPrefsLibsEntrySize)));
}

void CMDNewLook(const CMDParams&) { new_look(); }
void CMDImportLook(const CMDParams&) { import_look(); }
void CMDExportLook(const CMDParams&) { export_look(); }
void CMDEditLook(const CMDParams&) { edit_look(); }

void CMDOpenBrushLooksLibrary(const CMDParams&) {
  std::string path;
  if (brush_looks_library_btn_proc(path)) keep_looks_path(path);
}

// The mover starts on the open looks file; a change there reloads the look selectors.
void CMDBrushLookMover(const CMDParams&) {
  // An id of -1 makes the mover start with an empty path instead of the one built below.
  const short file = GetBrushLooksRsrcid();
  const std::string path =
      (std::filesystem::path(GetBrushLooksFileFolder()) / GetBrushLooksFileName()).string();
  if (mv_dialog(kLibraryKindLooks, {file, file == -1 ? std::string() : path})) reload_look_selectors(false);
}

void CMDOpenDefaultBrushLooksLibrary(const CMDParams&) {
  if (stop_cancel_alert(kAlertOpenDefaultLooks) != kReplaceAnswer) return;
  // Clearing the slot means that no chosen file is remembered for the next start.
  if (brush_looks_library_default_proc()) keep_looks_path({});
}
