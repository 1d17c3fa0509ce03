/*
 * Runs the save and import commands around their dialogs. write_file saves in place when it can
 * and otherwise hands over to save_as, which repeats dialog and write until the document is saved,
 * the user cancels or a writer says stop. The dialog's answers travel in SaveDlgOptions and, for
 * JPEG and TIFF settings, in documents_state, so they must be stored before write_out_file runs.
 * Importing goes the other way: a path, given or chosen, is read into a new canvas. Script
 * recording and page import are reached through hooks that may be unset.
 */
#include "documents/saving/SaveCommands.h"

#include <sys/stat.h>

#include <map>
#include <string>

#include "base/hooks/HooksRegistry.h"
#include "documents/saving/NewDocumentSettings.h"
#include "documents/DocumentsState.h"
#include "documents/files/FileBrowserDialog.h"
#include "documents/opening/OpenFiles.h"
#include "documents/pict/PictFiles.h"
#include "documents/saving/SaveFileTypes.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "framework/DataSource.h"
#include "framework/files/FileDialogs.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"

namespace fw = Vonti::Tessary::Framework;

namespace {

// The file names the save dialog proposes carry the extension of their type.
constexpr short kStopSaving = 3;

// A source that is missing or holds another type yields `otherwise`.
bool Checked(char const* name, bool otherwise = false) {
  auto* source = dynamic_cast<fw::DataSource<bool>*>(fw::DataSourceRegistry::instance().find(name));
  return source ? source->getValue() : otherwise;
}

// The JPEG quality pop-up of the save dialog: its items and its data source; the dialog keeps a
// reference to it.
std::map<std::string, std::string> const& JpegQualityAttributes() {
  static std::map<std::string, std::string> const attributes = [] {
    std::map<std::string, std::string> a{{"data-source", kJpegQualitySourceName}};
    for (JpegQualityLevel const& level : kJpegQualityLevels)
      a["item_" + std::to_string(level.value)] = level.labelKey;
    return a;
  }();
  return attributes;
}

// Without the pop-up the choice is 0, the best quality level.
short JpegQualityChoice() {
  // The pop-up's data source, when the interface has made it.
  auto* source =
      dynamic_cast<fw::DataSource<short>*>(fw::DataSourceRegistry::instance().find(kJpegQualitySourceName));
  return source ? source->getValue() : short(0);
}

}  // namespace

JOT_HOOKS_RECORD(SaveCommandHooks, save_command_hooks)

bool get_save_file(bool, SaveDlgOptions& options) {
  // Until the dialog is confirmed nothing in `options` changes, so a cancel leaves the reply as it
  // came.
  fw::FileSaveDialog dialog;
  std::uint32_t defaultType = 0;
  for (TypeListEntry const& entry : TypeList::instance().entries()) {
    dialog.addType(entry.fileType);
    // Several file types may share a save type; the first in the list becomes the default.
    if (!defaultType && entry.saveType == options.reply.saveType) defaultType = entry.fileType;
  }
  dialog.setDefaultType(defaultType ? defaultType : kTypeList[0].fileType);
  dialog.setTitle(options.title.ToUTF8());
  dialog.setFileName(options.reply.fileName.ToUTF8());
  dialog.setInitialFolder(fw::FileLocationMgr::get(fw::FileLocationMgr::kFileSaveAs));
  dialog.addCustomControl(fw::FileSaveDialog::ePopupMenu, JpegQualityAttributes(),
                          platform::fourCharCode("JPEG"));
  for (ImageMapChoice const& map : kImageMapChoices)
    dialog.addCustomCheckBox({map.id, platform::fourCharCode("JPEG"), map.dataSource, map.labelKey});
  dialog.addCustomCheckBox({kSaveAlphaChoice.id, platform::fourCharCode("TIFF"), kSaveAlphaChoice.dataSource,
                            kSaveAlphaChoice.labelKey});
  if (!dialog.run()) return false;
  TKVStringUTF8 name, folder;
  name.FromCPtr(dialog.fileName().c_str());
  folder.FromCPtr(dialog.folder().c_str());
  options.reply.fileName = name;
  options.reply.folder = folder;
  fw::FileLocationMgr::remember(fw::FileLocationMgr::kFileSaveAs, dialog.folder());
  // A chosen type the list does not know leaves the previous save type in place.
  if (TypeListEntry const* entry = TypeList::instance().byFileType(dialog.chosenType()))
    options.reply.saveType = entry->saveType;
  // Only the chosen format's settings are taken over, so saving as TIFF does not disturb the JPEG
  // ones. The indexes below follow the order of kImageMapChoices.
  if (dialog.chosenType() == platform::fourCharCode("JPEG")) {
    apply_jpeg_quality(JpegQualityChoice());
    documents_state.jpeg.ncsaMap = Checked(kImageMapChoices[0].dataSource);
    documents_state.jpeg.cernMap = Checked(kImageMapChoices[1].dataSource);
    documents_state.jpeg.clientSideMap = Checked(kImageMapChoices[2].dataSource);
  }
  // Unlike the image maps, which fall back to off, a missing check box keeps the current setting.
  if (dialog.chosenType() == platform::fourCharCode("TIFF"))
    documents_state.saveAlpha = Checked(kSaveAlphaChoice.dataSource, documents_state.saveAlpha);
  return true;
}

// Returns 1 once saved, and 0 for no document, a cancelled dialog or a writer's stop.
short save_as(canvas* doc) {
  if (!doc) return 0;
  for (;;) {
    // Made afresh from the document on each round, after a failed one has restored it.
    SaveDlgOptions options(doc, kSaveImageTitleKey);
    if (!get_save_file(false, options)) {
      options.applyInitial(doc);
      return 0;
    }
    // write_out_file takes name, folder and type from the document, so the reply has to be applied
    // first.
    options.applyReply(doc);
    file_save_settings settings;
    read_filesave_settings(&settings);
    // Read after the dialog, which may just have changed it.
    bool const saveAlpha = documents_state.saveAlpha;
    short const result = write_out_file(doc, saveAlpha, true, settings.keepBackup() != 0, true, true);
    if (result == 0) {
      // Recorded only after success. The flags add 1 for alpha and 2 for uncompressed, so both
      // together give 3.
      if (auto const record = save_command_hooks().record_save_as)
        record(doc->getFullPathPOSIX(), document_save_type(doc),
               short((saveAlpha ? 1 : 0) | (doc->save_uncompressed ? 2 : 0)));
      // From now on write_file can save to this name without asking.
      doc->has_been_saved = 1;
      doc->changed = false;
      return 1;
    }
    // This code ends the command; a declined warning (-2) or a failed save (-1) leads back to the
    // dialog.
    if (result == kStopSaving) {
      options.applyInitial(doc);
      return 0;
    }
    // Any other failure: the former name, folder and type come back and the dialog asks again.
    options.applyInitial(doc);
  }
}

// A direct save that fails, or whose warning the user declines, is not returned as a failure but
// continues in save_as. That path uses the alpha setting in documents_state and its own native
// option, not the arguments given here.
short write_file(canvas* doc, bool alwaysAsk, bool saveAlpha, bool nativeOption) {
  if (!doc) return 0;
  if (!alwaysAsk && doc->has_been_saved) {
    file_save_settings settings;
    read_filesave_settings(&settings);
    if (write_out_file(doc, saveAlpha, true, settings.keepBackup() != 0, nativeOption, true) == 0) {
      if (auto const record = save_command_hooks().record_save) record();
      doc->changed = false;
      return 1;
    }
  }
  return save_as(doc);
}

// True means the path is a regular file of an accepted type; the result of the import itself is
// not reported.
bool auto_open_file(TKVStringUTF8 const& path) {
  struct stat st {};
  if (::stat(path.ToUTF8().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::uint32_t type = 0;
  // A file that cannot be opened for reading is not opened, and the caller says so.
  if (!get_cfs_type(path, &type, false)) return false;
  // PICT is let through by its own test; other types need a type2sot value of at least 1.
  if (type != kPictFileType && type2sot(type) < 1) return false;
  if (auto const import = save_command_hooks().import_page) import(path);
  return true;
}

// A given path skips the dialog. Null means the dialog was cancelled or the file could not be
// read.
canvas* import_page(TKVStringUTF8 const* path) {
  TKVStringUTF8 chosen;
  if (path) {
    chosen = *path;
  } else {
    fw::FileOpenDialog dialog;
    for (TypeListEntry const& entry : TypeList::instance().entries()) dialog.addType(entry.fileType);
    // Any file can be picked, since the real type is found when it is read.
    dialog.addType(fw::kAnyFileType);
    dialog.setDefaultType(fw::kAnyFileType);
    dialog.setTitle(
        TKVStringUTF8(fw::String::Table::instance().getString(std::string(kImportPageTitleKey))).ToUTF8());
    dialog.setInitialFolder(fw::FileLocationMgr::get(fw::FileLocationMgr::kFileOpen));
    // "Browse…" shows the folder's pictures by their previews.
    dialog.setBrowse(
        TKVStringUTF8(fw::String::Table::instance().getString(std::string(kBrowseButtonKey))).ToUTF8(),
        [](std::string const& folder) {
          std::string name;
          if (!browser(folder, name, false)) return std::string();
          // Adds a slash only where needed: "/a" and "b.rif" give "/a/b.rif", and an empty folder
          // gives the bare name.
          return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
        });
    if (!dialog.run()) return nullptr;
    fw::FileLocationMgr::remember(fw::FileLocationMgr::kFileOpen, dialog.folder());
    // Joined without a separator, so this relies on the dialog's folder ending in a slash.
    chosen.FromCPtr((dialog.folder() + dialog.fileName()).c_str());
  }
  canvas* doc = nullptr;
  short saveType = 0;
  if (!open_and_read_buffer(chosen, false, true, &doc, &saveType, false, false, false, true) || !doc)
    return nullptr;
  // Other formats take the paper colour of new documents; a native file keeps the one it was read
  // with.
  if (saveType != kSaveNative) doc->paper_color = new_document_settings.new_picture_paper_color;
  lock_unsupported_floaters(doc);
  return doc;
}
