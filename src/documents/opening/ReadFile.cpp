/*
 * Carries an open from a request to a finished document. read_file settles one path, given or
 * picked, looks for it among the open documents, hands it to open_and_read_buffer and finishes the
 * result; open_file wraps it and adds the window. When several files are picked, read_file calls
 * open_file for the others before it reads the first, so the two are mutually recursive. Windows
 * and the recent list are reached through open_file_hooks(), whose entries may be null and are
 * tested before use. has_selection is shared state: cleared before the read, tested after it.
 */
#include "documents/opening/ReadFile.h"

#include <array>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "base/hooks/HooksRegistry.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/OpenFiles.h"
#include "documents/riff/RiffOpen.h"
#include "documents/saving/SaveOptions.h"
#include "documents/files/SavedSFState.h"
#include "framework/files/FileDialogs.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "raster/RIP.h"

namespace fw = Vonti::Tessary::Framework;
namespace fs = std::filesystem;

namespace {

// Type 0 never passes. With the filter 'JPEG' only JPEG passes, listed or not; the list is
// searched only when the filter is '****'.
bool Listed(std::uint32_t type, std::span<std::uint32_t const> types, std::uint32_t filter_type) {
  if (type == 0) return false;
  if (type == filter_type) return true;
  if (filter_type != kAnyListedType) return false;
  for (std::uint32_t t : types)
    if (t == type) return true;
  return false;
}

// Gives 0 for a file that cannot be opened, which Listed refuses, so NavFileFilter goes on to the
// extension.
std::uint32_t TypeOfBytes(std::string const& path) {
  int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::array<std::uint8_t, kSniffBytes> head{};
  ssize_t const n = ::read(fd, head.data(), head.size());
  ::close(fd);
  // A failed read gives -1 and so an empty span; a file shorter than 16 bytes passes on only the
  // bytes it has.
  return sniff_file_type(std::span(head.data(), n > 0 ? std::size_t(n) : 0));
}

TKVStringUTF8 Utf8(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// One spelling for one file, so that "already open" compares like with like.
std::string Normal(std::string const& path) {
  // Works on the text alone once the path is absolute: /a/b/../c.tif becomes /a/c.tif, and
  // symbolic links are not followed. If no absolute path can be made, the path is normalised as
  // given.
  std::error_code ec;
  fs::path const absolute = fs::absolute(path, ec);
  return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

// The document with a window that was read from `path`; null when there is none.
canvas* OpenDocumentOf(std::string const& path) {
  auto const list = open_file_hooks().documents_with_windows;
  if (!list) return nullptr;
  for (canvas* doc : list())
    if (doc && doc->getFullPathPOSIX().ToUTF8() == path) return doc;
  return nullptr;
}

// The open dialog; the chosen paths, the first the one to read; none when cancelled.
std::vector<std::string> AskForFiles(GetFilePrivateData const& data, bool image_hose,
                                     TKVStringUTF8 const* prompt) {
  SFDirectory* remembered = image_hose ? SavedSFState::ImageHose() : SavedSFState::Open();
  std::error_code ec;
  // A remembered folder that no longer exists is passed over. This has to come before the dialog
  // asks for its initial folder.
  if (remembered && !remembered->path.empty() && fs::is_directory(remembered->path, ec))
    set_stdfile_location(remembered->path);
  fw::FileOpenDialog dialog;
  for (std::uint32_t type : data.types()) dialog.addType(type);
  dialog.setDefaultType(kAnyListedType);
  // The filter holds its own copy of the types, so it does not depend on data staying alive.
  dialog.setFilter(
      [types = std::vector<std::uint32_t>(data.types().begin(), data.types().end())](
          std::string const& path) { return NavFileFilter(path, false, types, kAnyListedType); });
  TKVStringUTF8 title;
  if (prompt) title = *prompt;
  else GetIndexString(title, kOpenPromptList, kOpenPromptEntry);
  dialog.setTitle(title.ToUTF8());
  dialog.setInitialFolder(fw::FileLocationMgr::get(fw::FileLocationMgr::kFileOpen));
  dialog.allowMultiple();
  if (!dialog.run()) return {};
  fw::FileLocationMgr::remember(fw::FileLocationMgr::kFileOpen, dialog.folder());
  return dialog.chosenPaths();
}

}  // namespace

JOT_HOOKS_RECORD(OpenFileHooks, open_file_hooks)

bool GetFilePrivateData::AddType(std::uint32_t type) {
  if (frozen_ || types_.size() >= kMostOpenTypes) return false;
  types_.push_back(type);
  return true;
}

bool NavFileFilter(std::string const& path, bool folder, std::span<std::uint32_t const> types,
                   std::uint32_t filter_type) {
  std::string const name = fs::path(path).filename().string();
  if (!name.empty() && name.front() == '.') return false;
  if (folder) return true;
  if (Listed(TypeOfBytes(path), types, filter_type)) return true;
  auto const byExtension = documents_hooks().file_type_from_extension;
  return byExtension && Listed(byExtension(name), types, filter_type);
}

void set_stdfile_location(std::string const& folder) { fw::FileLocationMgr::setDefaultFolder(folder); }

std::string get_stdfile_location() { return fw::FileLocationMgr::defaultFolder(); }

void clean_up(canvas* doc) {
  if (doc) doc->Dispose();
  if (auto const drop = open_file_hooks().remove_current_from_recent) drop();
}

canvas* read_file(TKVStringUTF8* file, bool revert, bool image_hose, bool choose_only, bool ask_convert,
                  bool reuse_answer, bool strip_top_byte, bool show_errors, bool add_to_recent,
                  TKVStringUTF8* name, TKVStringUTF8 const* prompt) {
  GetFilePrivateData data;
  if (image_hose)
    for (std::uint32_t type : kOpenImageHoseTypes) data.AddType(type);
  else
    for (std::uint32_t type : kOpenPictureTypes) data.AddType(type);
  data.Freeze();

  std::string path;
  // A choose-only call also needs a file name in the path; without one the path counts as not
  // given and the dialog comes up.
  bool const given =
      file && file->Length() > 0 && (!choose_only || GetFileNameFromPathName(*file).Length() > 0);
  if (given) {
    path = Normal(file->ToUTF8());
  } else {
    std::vector<std::string> const chosen = AskForFiles(data, image_hose, prompt);
    if (chosen.empty()) return nullptr;
    path = Normal(chosen.front());
    if (choose_only && name) *name = GetFileNameFromPathName(Utf8(path));
    // The other files chosen open each in its own window, as if opened one by one.
    for (std::size_t i = 1; i < chosen.size(); ++i)
      open_file(Utf8(chosen[i]), reuse_answer, show_errors, add_to_recent);
    std::string const folder = fs::path(path).parent_path().string() + "/";
    set_stdfile_location(folder);
    SFDirectory* remembered = image_hose ? SavedSFState::ImageHose() : SavedSFState::Open();
    if (remembered) remembered->path = folder;
    if (choose_only) {
      if (file) *file = Utf8(path);
      return kFileChosenOnly;
    }
  }

  // Revert has to get past this test, since the document it reads again is already open.
  if (!revert && !image_hose) {
    if (canvas* open = OpenDocumentOf(path)) {
      // The current document needs no activating. Null here means no new document rather than a
      // failure, so the recent list is left alone.
      if (open != canvas::main_buffer)
        if (auto const activate = open_file_hooks().make_active) activate(open);
      return nullptr;
    }
  }

  canvas* doc = nullptr;
  short saveType = 0;
  if (!open_and_read_buffer(Utf8(path), revert, true, &doc, &saveType, ask_convert, reuse_answer,
                            strip_top_byte, show_errors) ||
      !doc) {
    clean_up(nullptr);
    return nullptr;
  }
  if (saveType != kSaveNative) read_resources(doc, nullptr, false, ask_convert, reuse_answer);
  if (RIP_GetTempFileOverflow()) {
    host_stop_alert(kAlertNoReader);
    // A reverted document was open before this call, so it is not disposed of; only the recent
    // entry is dropped.
    clean_up(revert ? nullptr : doc);
    return nullptr;
  }
  if (revert) {
    doc->changed = false;
    // The undo steps belong to the contents just replaced, so they go with them.
    discard_undo_stacks(doc);
    doc->Invalidate();
    // The masks and layers shown are the file's now.
    host_mask_list_reset();
    host_flo_reset(true);
    if (auto const reverted = open_file_hooks().document_reverted) reverted(doc);
  } else {
    doc->has_been_saved = 1;
  }
  // Reached only after the failure returns above, so a file that did not open is not added here.
  if (!image_hose && add_to_recent)
    if (auto const add = open_file_hooks().add_to_recent) add(Utf8(path), doc->getFileName());
  return doc;
}

bool open_file(TKVStringUTF8* file, bool reuse_answer, bool show_errors, bool add_to_recent,
               TKVStringUTF8* name) {
  has_selection = false;
  canvas* doc = read_file(file, false, false, false, true, reuse_answer, false, show_errors, add_to_recent,
                          name, nullptr);
  // kFileChosenOnly is not a real pointer and must be caught before the document is used.
  if (!doc || doc == kFileChosenOnly) return false;
  auto const window = open_file_hooks().make_edit_window;
  if (!window) {
    // Without a hook the document would have no window and no owner, so it is released here.
    doc->Dispose();
    return false;
  }
  if (!window(doc)) return false;
  if (has_selection) {
    doc->mask_selection = 1;
    doc->selection_rendered = 1;
  }
  host_mask_list_reset();
  host_flo_reset(true);
  if (auto const opened = open_file_hooks().document_opened) opened(doc, has_selection);
  return true;
}

bool open_file(TKVStringUTF8 const& path, bool reuse_answer, bool show_errors, bool add_to_recent) {
  TKVStringUTF8 file = path;
  return open_file(path.Length() ? &file : nullptr, reuse_answer, show_errors, add_to_recent, nullptr);
}
