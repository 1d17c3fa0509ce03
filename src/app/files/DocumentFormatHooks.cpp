#include "app/files/DocumentFormatHooks.h"

#include <cctype>
#include <cstdint>
#include <new>
#include <string>

#include "app/files/FileCommands.h"
#include "app/files/FilesState.h"
#include "app/files/FrameStackWindow.h"
#include "app/core/FileTypes.h"
#include "app/dialogs/Alerts.h"
#include "app/edit/ClipboardHooks.h"
#include "autopaint/AutoPainting.h"
#include "base/ParamText.h"
#include "docwindow/view/AnnotationView.h"
#include "mosaic/MosaicChunk.h"
#include "documents/files/DocumentFolder.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/opening/ImportTarget.h"
#include "documents/opening/OpenFiles.h"
#include "documents/saving/SafeSave.h"
#include "framework/DataSource.h"
#include "documents/saving/SaveFileTypes.h"
#include "framework/files/FileDialogs.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "documents/riff/RiffStream.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/TextCruiser.h"
#include "transform_layers/PlaceHooks.h"
#include "workspace/ContentsManager.h"
#include "workspace/MessageBox.h"
#include "text/TextObject.h"
#include "strokes/EmapImpasto.h"

namespace app {
namespace {

std::string UserFolder() { return ContentsManager::GetInstance().GetUserContentsFolder(); }

// The text of a key ("Group|Key"), the key itself when the tables lack it; ^1..^3 from the alert texts.
std::string MessageText(std::string const& key) {
  std::wstring const found = Vonti::Tessary::Framework::String::Table::instance().getString(key);
  return ExpandParamTexts(found.empty() ? key : TKVStringUTF8(found).ToUTF8());
}

// The program's message box, as every library's messages are shown.
short ShowMessageBox(std::string const& key, MessageBoxType type) {
  MessageType const shown = type == kMessageQuestion        ? kMessageOKCancel
                            : type == kMessageYesNoQuestion ? kMessageYesNo
                                                            : kMessageInfo;
  return MessageBox::ShowInternal(MessageText(key), shown);
}

}  // namespace

// The save dialog's JPEG choices, kept between runs.
struct SaveDialogChoices {
  Vonti::Tessary::Framework::DataSource<short> quality{kJpegQualitySourceName, short(0), true};
  Vonti::Tessary::Framework::DataSource<bool> maps[3] = {{kImageMapChoices[0].dataSource, false, true},
                                                         {kImageMapChoices[1].dataSource, false, true},
                                                         {kImageMapChoices[2].dataSource, false, true}};
  Vonti::Tessary::Framework::DataSource<bool> saveAlpha{kSaveAlphaChoice.dataSource, true, true};
  // The most pixels, in millions, of a picture that opens; the user changes it in the preferences
  // file. Kept by the same preferences as the choices.
  Vonti::Tessary::Framework::DataSource<short> largestMegapixels{kLargestMegapixelsPreference,
                                                                 kDefaultLargestMegapixels, true};
};

namespace {

// Made when the reader starts and deleted when it stops, never by a static destructor: the choices
// convert their names and store their values as they go, which needs the text converter and the
// preferences. A process that ends without the stop leaves them as they are.
SaveDialogChoices*& gSaveDialogChoices = files_state().save_dialog_choices;

}  // namespace

bool installResourceFlippers(AppContext&, std::string&) {
  InstallFlippers();
  return true;
}

bool startDocumentReader(AppContext&, std::string& error) {
  DocumentsHooks& hooks = documents_hooks();
  hooks.user_folder = UserFolder;
  hooks.message_box = ShowMessageBox;
  hooks.settings_file = [] { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); };
  hooks.file_type_from_extension = [](std::string const& name) {
    std::uint32_t type = 0;
    return GetFileTypeFromExt(name, type);
  };
  // A text layer is written as its record; the reader's side comes with the text chunks' reader.
  hooks.pack_text = [](text_cruiser* item) {
    return item && item->text ? text_object(item)->PackData() : nullptr;
  };
  hooks.make_lighting = []() -> CEmap* { return new (std::nothrow) emap_impasto; };
  // Printed pages carry the colour annotations while the window shows them, sized as it draws them.
  hooks.annotations_shown = [] { return annotation_view_state().display; };
  hooks.annotation_text_width = annotation_text_width;
  // Every document keeps its mosaic.
  hooks.pack_mosaic = pack_mosaic_tiles;
  hooks.unpack_mosaic = [](canvas* doc, std::uint8_t const* data, std::size_t size) {
    return unpack_mosaic_tiles(doc, data, size);
  };
  // The active document's auto-painting settings; a chunk read becomes the engine's settings.
  hooks.pack_autopainting = [](canvas* doc, std::vector<std::uint8_t>& chunk) {
    chunk = pack_autopainting_settings(
        AutoPainting::instance().DocumentSettings(doc, doc == canvas::main_buffer));
    return true;
  };
  hooks.unpack_autopainting = [](canvas* doc, std::uint8_t const* data, std::size_t size) {
    AutoPaintingSettingsRecord record{};
    if (!unpack_autopainting_settings(data, size, record)) return false;
    const bool inFront = doc == canvas::main_buffer;
    const auto change = [doc, record, inFront] {
      AutoPainting::instance().SetDocumentSettings(doc, record, inFront);
    };
    if (!AutoPainting::Held(change)) change();
    return true;
  };
  install_clipboard_hooks();
  install_frame_stack_window_hooks();
  // A recorded Place reads its file again through the readers of the formats.
  place_hooks().read_placed_file = [](unsigned char const* path) -> picture* {
    if (!path) return nullptr;
    TKVStringUTF8 p;
    p.FromCPtr(std::string(reinterpret_cast<char const*>(path + 1), path[0]).c_str());
    return read_placed_picture(p);
  };
  // The file dialogs know files by the documents' sniffer and name them by the file-type table;
  // they start in the Documents folder.
  namespace fw = Vonti::Tessary::Framework;
  fw::file_type_naming().typeOfFile = [](std::string const& path) {
    TKVStringUTF8 p;
    p.FromCPtr(path.c_str());
    std::uint32_t type = 0;
    return get_cfs_type(p, &type, false) ? type : 0u;
  };
  fw::file_type_naming().extensionOf = [](std::uint32_t type) {
    if (char const* saved = sot2ext(type2sot(type)); *saved) return std::string(saved);
    char const* ext = GetExtFromFileType(type, true);
    if (!ext || !*ext) ext = GetExtFromFileType(type, false);
    if (!ext || !*ext) return std::string();
    std::string lower = std::string(".") + ext;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  };
  TKVStringUTF8 documents;
  if (GetDocumentFolderLocation(documents) == 0) fw::FileLocationMgr::setDefaultFolder(documents.ToUTF8());
  if (!gSaveDialogChoices) gSaveDialogChoices = new SaveDialogChoices;
  // The setting as the last run left it, for saves that show no dialog too.
  documents_state.saveAlpha = gSaveDialogChoices->saveAlpha.getValue();
  documents_state.largestDocumentPixels =
      largest_document_pixels(gSaveDialogChoices->largestMegapixels.getValue());
  if (riff_init()) return true;
  error = "no memory for the raster stream's coder";
  return false;
}

// The choices' data sources convert their names when they go; they go here, at quit, while the
// text converter and the preferences still exist.
void stopDocumentReader() {
  delete gSaveDialogChoices;
  gSaveDialogChoices = nullptr;
}

}  // namespace app
