#include "app/files/FileCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "app/commands/CommandMenus.h"
#include "app/core/CommandsGeneric.h"
#include "app/core/FileTypes.h"
#include "app/files/FileTokens.h"
#include "app/dialogs/Alerts.h"
#include "app/files/PlaceDialog.h"
#include "app/files/SaveMovieDialog.h"
#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/files/FolderPaths.h"
#include "documents/opening/OpenFiles.h"
#include "documents/opening/ReadFile.h"
#include "documents/saving/SaveCommands.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "documents/files/SavedSFState.h"
#include "documents/files/ShortenFileName.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameStack.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/newfile/NewFile.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/files/FileDialogs.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "scripting/Recorders.h"
#include "transform_layers/ReferenceLayers.h"
#include "sketchbook/Sketchbook.h"
#include "sketchbook/SketchbookDefaults.h"
#include "workspace/RecentDocuments.h"
#include "workspace/email/SendEmail.h"

namespace fw = Vonti::Tessary::Framework;
using Vonti::Tessary::Quillard::Sketchbook;

namespace {

constexpr std::uint32_t kBookType = platform::fourCharCode("QLBK");
constexpr short kAlertIterationExists = 146;
constexpr short kIterationExistsList = 400;
constexpr short kIterationExistsEntry = 228;
constexpr short kAlertRevert = 34;
constexpr std::size_t kLongestIterativeBase = 100;

std::string Text(char const* key) {
  return TKVStringUTF8(fw::String::Table::instance().getString(std::string(key))).ToUTF8();
}

std::wstring Wide(std::string const& utf8) {
  TKVStringUTF8 s;
  s.FromCPtr(utf8.c_str());
  return std::wstring(s);
}

bool Exists(std::string const& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A book by its name's extension, exactly as the sketchbook takes it.
bool IsBookFile(std::string const& path) {
  std::string const name = std::filesystem::path(path).filename().string();
  std::string const wanted = TKVStringUTF8(getScrivelleExtension()).ToUTF8();
  return name.size() > wanted.size() && name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0;
}

// Whether a file named as a book starts as the book's database does (an empty file is a new
// book). Anything else the sketchbook would set aside and replace with an empty book.
bool LooksLikeBook(std::string const& path) {
  static constexpr char kDatabaseHeader[] = "SQLite format 3";  // with its closing NUL: 16 bytes
  std::ifstream in(path, std::ios::binary);
  char head[sizeof kDatabaseHeader] = {};
  if (!in.read(head, sizeof head)) return in.gcount() == 0 && in.eof();
  return std::equal(head, head + sizeof head, kDatabaseHeader);
}

// A picture of a format the program reads: known by its first bytes, or, when the file cannot be
// read yet, by its name's extension, so that it is listed and opening it says why it failed.
bool IsPictureFile(std::string const& path) {
  std::uint32_t type = 0;
  if (auto const& typeOf = fw::file_type_naming().typeOfFile) type = typeOf(path);
  if (type == 0) GetFileTypeFromExt(std::filesystem::path(path).filename().string(), type);
  return std::any_of(std::begin(kTypeList), std::end(kTypeList),
                     [type](TypeListEntry const& entry) { return entry.fileType == type; });
}

// A file written joins the recent documents (an entry already there stays where it is).
void AddToRecent(canvas* doc) {
  add_file_to_recent_documents_list(std::wstring(doc->getFullPathPOSIX()), std::wstring(doc->getFileName()),
                                    false);
}

// Save As of the current document; true when it was saved.
bool SaveCurrentAs(canvas* doc) {
  if (!write_file(doc, true, false, true)) return false;
  doc->UpdateWindowTitle();
  doc->changed = false;
  AddToRecent(doc);
  return true;
}

}  // namespace

void CMDSave(const CMDParams&) { Sketchbook::saveBook(true); }

bool read_sketchbook() {
  fw::FileOpenDialog dialog;
  dialog.addType(kBookType);
  for (TypeListEntry const& entry : kTypeList) dialog.addType(entry.fileType);
  dialog.setDefaultType(kBookType);
  dialog.setFilter([](std::string const& path) { return IsBookFile(path) || IsPictureFile(path); });
  dialog.setTitle(Text("SaveOpen Dialog|Open Book Title"));
  dialog.setInitialFolder(fw::FileLocationMgr::get(fw::FileLocationMgr::kSketchbookOpen));
  if (!dialog.run()) return false;
  fw::FileLocationMgr::remember(fw::FileLocationMgr::kSketchbookOpen, dialog.folder());
  std::string const path = dialog.folder() + dialog.fileName();
  if (IsBookFile(path)) {
    if (LooksLikeBook(path)) {
      Sketchbook::openBook(Wide(path));
    } else {
      platform::setParamText(1, dialog.fileName());
      show_message_box("Message Boxes|Scrivelle Not Opened", kMessageInformation);
    }
    return true;
  }
  // A picture joins the open book as a new page, as one named on the command line does; its
  // reader says why when it cannot be read.
  TKVStringUTF8 picture;
  picture.FromCPtr(path.c_str());
  if (auto const import = save_command_hooks().import_page) import(picture);
  return true;
}

bool save_sketchbook_as() {
  Sketchbook* book = Sketchbook::getInstance();
  if (!book) return false;
  fw::FileSaveDialog dialog;
  dialog.addType(kBookType);
  dialog.setDefaultType(kBookType);
  dialog.setTitle(Text("SaveOpen Dialog|Save SketchBook Title"));
  dialog.setFileName(TKVStringUTF8(book->getSketchbookFileName()).ToUTF8());
  dialog.setInitialFolder(fw::FileLocationMgr::get(fw::FileLocationMgr::kSketchbookSaveAs));
  if (!dialog.run()) return false;
  fw::FileLocationMgr::remember(fw::FileLocationMgr::kSketchbookSaveAs, dialog.folder());
  if (dialog.chosenType() == kBookType) book->saveAs(Wide(dialog.folder() + dialog.fileName()));
  return true;
}

void CMDOpenFile(const CMDParams&) { read_sketchbook(); }

void CMDSaveAs(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // A movie's document first asks what of the movie to write.
  if (doing_frame_stack() && frame_chan->owner_canvas == doc) {
    if (platform::DialogHost* host = platform::DialogHost::current(); host && save_frame_stack_as(*host, doc))
      doc->UpdateWindowTitle();
    return;
  }
  SaveCurrentAs(doc);
}

TKVStringUTF8 iterative_save_name(TKVStringUTF8 const& name) {
  std::u16string const units = name.GetUTF16();
  std::size_t const dot = units.rfind(u'.');
  std::u16string base = dot == std::u16string::npos || dot == 0 ? units : units.substr(0, dot);
  std::u16string const ext = base.size() == units.size() ? std::u16string() : units.substr(base.size());
  int n = 0;
  std::size_t const L = base.size();
  if (L > 4 && base[L - 4] == u'_') {
    bool digits = true;
    for (std::size_t i = L - 3; i < L; ++i) digits = digits && base[i] >= u'0' && base[i] <= u'9';
    if (digits) {
      n = (base[L - 3] - u'0') * 100 + (base[L - 2] - u'0') * 10 + (base[L - 1] - u'0');
      base.resize(L - 4);
    }
  }
  if (base.size() > kLongestIterativeBase || n > 998) return TKVStringUTF8();
  char number[16];
  std::snprintf(number, sizeof number, "_%03d", (n + 1) % 1000);
  TKVStringUTF8 out;
  out.FromUTF16(base + std::u16string(number, number + 4) + ext);
  return out;
}

void CMDIterativeSave(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->changed) return;
  if (!doc->has_been_saved) {
    SaveCurrentAs(doc);
    return;
  }
  TKVStringUTF8 const oldName = doc->getFileName();
  TKVStringUTF8 const newName = iterative_save_name(oldName);
  if (newName.Length() == 0) {
    SaveCurrentAs(doc);
    return;
  }
  doc->setFileName(newName);
  if (Exists((doc->getPathPOSIX() + newName).ToUTF8())) {
    TKVStringUTF8 shown = newName;
    shortenFileName(shown, 25);
    TKVStringUTF8 message;
    GetIndexString(message, kIterationExistsList, kIterationExistsEntry);
    platform::setParamText(0, message.ToUTF8());
    platform::setParamText(1, shown.ToUTF8());
    if (caution_alrt(kAlertIterationExists) == 2) {
      SaveCurrentAs(doc);
      if (doc->changed) doc->setFileName(oldName);
      return;
    }
  }
  if (write_file(doc, false, false, true)) {
    doc->UpdateWindowTitle();
    // The list keeps the newest of the numbered files only.
    remove_iterations_from_recent_documents_list(std::wstring(doc->getPathPOSIX() + oldName));
    AddToRecent(doc);
  } else if (doc->changed) {
    doc->setFileName(oldName);
  }
}

bool revert_document(bool playback) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !(doc->has_been_saved || doc->frame_stack)) return false;
  if (!playback && caution_alrt(kAlertRevert) != 1) return false;
  // A frame stack reverts its current frame; the file is the stack's.
  if (doc->frame_stack) {
    revert_frame();
    return true;
  }
  TKVStringUTF8 file = doc->getFullPathPOSIX();
  if (!read_file(&file, true, false, false, false, false, false, true, false, nullptr, nullptr)) return false;
  rec_revert();
  return true;
}

void CMDRevert(const CMDParams&) { revert_document(false); }

void CMDBrushLab(const CMDParams&) { do_brush_lab(); }

bool close_file(bool ask) {
  canvas* doc = canvas::main_buffer;
  TsryEditArea* area = doc ? doc->edit_area : nullptr;
  TsryDocWindow* window = area ? area->GetDocWindow() : nullptr;
  if (!window) return false;
  // Noted before the window goes, with the document.
  bool const notCurrent = !area->IsCurrent();
  TKVStringUTF8 const name = doc->getFileName();
  if (!window->CloseFile(ask)) return false;
  rec_close(notCurrent, name);
  return true;
}

void CMDClose(const CMDParams&) {
  if (!close_file(true)) return;
  // As with the close box: the program lives in its document windows.
  if (open_documents().empty())
    if (auto const closed = docwindow_hooks().last_window_closed) closed();
}

bool open_recent_document(std::int16_t index) {
  if (index < 0 || index >= global_recent_documents.count) return false;
  std::wstring const path = global_recent_documents.paths[index];
  current_recent_document = index;
  bool opened = false;
  if (Sketchbook::validateBookPath(path)) {
    Sketchbook::openBook(path);
    opened = true;
  } else {
    // A file that cannot be read leaves the list (the reader drops the entry being opened).
    TKVStringUTF8 const file(path);
    opened = file.Length() > 0 && open_file(file, false, true, true);
  }
  current_recent_document = -1;
  return opened;
}

void CMDOpenRecent(const CMDParams& params) {
  // Only the items of the recent submenu carry an entry.
  auto const recent = g_menuMap.find(kRecentMenuKey);
  if (recent == g_menuMap.end() || !recent->second.menu || params.menuID != recent->second.id) return;
  open_recent_document(std::int16_t(params.item - current_recent_document_menu_index - 1));
}

void CMDImportPage(const CMDParams&) {
  Sketchbook* book = Sketchbook::getInstance();
  if (!book || !book->isBookOpen()) return;
  if (canvas* page = import_page(nullptr)) book->insertPage(page);
}

void CMDExportPage(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  SaveDlgOptions options(doc, "Sketchbook Strings|Export Page Title");
  if (!get_save_file(false, options)) return;
  options.applyReply(doc);
  file_save_settings settings;
  read_filesave_settings(&settings);
  write_out_file(doc, 0, true, settings.keepBackup() != 0, true, true);
  // The page stays the page it was: its own name, folder, type and changed state.
  options.applyInitial(doc);
}

canvas* read_placed_picture(TKVStringUTF8 const& path) {
  std::uint32_t type = 0;
  if (!get_cfs_type(path, &type, false)) return nullptr;
  canvas* source = nullptr;
  short saveType = 0;
  if (!open_and_read_buffer(path, false, false, &source, &saveType, false, false, false, false))
    return nullptr;
  return source;
}

bool do_file_place() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  TKVStringUTF8 file, name;
  if (read_file(&file, false, false, true, false, false, false, false, false, &name, nullptr) !=
      kFileChosenOnly)
    return false;
  // The token carries the path with a length byte: a longer path cannot be placed again.
  std::string const path =
      filepath(name.ToUTF8(), SFDirectory{std::filesystem::path(file.ToUTF8()).parent_path().string()});
  if (path.empty()) return false;
  canvas* source = read_placed_picture(file);
  if (!source) return false;
  unsigned char counted[256];
  counted[0] = static_cast<unsigned char>(path.size());
  std::copy(path.begin(), path.end(), counted + 1);
  // The picture read is the layer's from now on; unplaced, it goes.
  if (place_image_reference(source, counted)) return true;
  dispose_picture(source);
  return false;
}

void CMDPlaceFile(const CMDParams&) { do_file_place(); }

void CMDSaveBookAs(const CMDParams&) { save_sketchbook_as(); }

void CMDNewFile(const CMDParams&) { Sketchbook::newBook(); }

void CMDNewPage(const CMDParams& params) {
  // Of Command, Shift, Option and Control, Shift alone skips the dialog.
  constexpr std::uint32_t kPageModifiers =
      platform::kShift | platform::kControl | platform::kAlt | platform::kCommand;
  Sketchbook* book = Sketchbook::getInstance();
  if (!book || !book->isBookOpen()) return;
  book->newPage(true, (params.keyEvent.modifiers & kPageModifiers) == platform::kShift);
}

void CMDBookOpenUpdate(const CMDUpdateParams& params) {
  Sketchbook* book = Sketchbook::getInstance();
  CMDUpdateEnabledWhen(params, book && book->isBookOpen());
}

void CMDSendViaEMail(const CMDParams&) {
  if (canvas::main_buffer) send_via_email(canvas::main_buffer);
}
