#include "app/hooks/FrameworkHooks.h"

#include <cstdio>
#include <system_error>

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "app/commands/LocalizedResources.h"
#include "app/menus/MenuChoices.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/brushes/BrushListHooks.h"
#include "framework/ClickPaperButton.h"
#include "framework/DataSource.h"
#include "framework/DataSourceNames.h"
#include "framework/FrameworkHost.h"
#include "framework/GeneralInitializer.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/MouseOverTracker.h"
#include "framework/DataFormatters.h"
#include "framework/NativePicture.h"
#include "framework/NumberLocale.h"
#include "framework/PaletteProxy.h"
#include "materials/papers/PaperChoice.h"
#include "palettes/layers/LayersPaletteModel.h"
#include "palettes/layers/MergeModeSource.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/PaletteObjectProxy.h"
#include "palettes/windows/ThemeText.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/RectCompositor.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/WindowObjects.h"
#include "workspace/ContentsManager.h"
#include "workspace/DamagedCopies.h"
#include "workspace/PreferencesData.h"

namespace app {

namespace {

using Vonti::Tessary::Framework::FrameworkMessage;

static_assert(Vonti::Tessary::Framework::kContentUserPrefs == kContentUserPrefs,
              "the framework asks the contents manager for the preferences file by its content type");

// The content domain of the interface description files.
constexpr short kInterfaceDomain = 5;

short EntryOf(FrameworkMessage message) {
  switch (message) {
    case FrameworkMessage::UserPrefsDamaged:
      return kAlertUserPrefsDamaged;
    case FrameworkMessage::UserPrefsNotKept:
      return kAlertUserPrefsNotKept;
    case FrameworkMessage::UserPrefsNotSaved:
      return kAlertUserPrefsNotSaved;
    case FrameworkMessage::InterfaceFileDamaged:
      return kAlertInterfaceFileDamaged;
    case FrameworkMessage::ElementRefused:
      return kAlertInterfaceElementRefused;
    case FrameworkMessage::FavoritesDamaged:
      return kAlertFavoritesDamaged;
  }
  return kAlertUserPrefsNotSaved;
}

// The message with the file as ^1 and the detail as ^2.
std::string MessageText(short entry, const std::string& file, const std::string& detail) {
  const std::string text = EntryText(kMessagesList, entry);
  std::string message;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      message += text[++i] == '1' ? file : detail;
    } else {
      message += text[i];
    }
  }
  return message;
}

// Once in words: on standard error, and as a note (the alert log in the no-alerts mode). At quit
// no window is left to show it in, and a damaged interface file must not stop start-up with one
// alert per file: the alert log keeps those.
void Warn(FrameworkMessage message, const std::string& file, const std::string& detail) {
  const short entry = EntryOf(message);
  const std::string text = MessageText(entry, file, detail);
  std::fprintf(stderr, "jotterine: %s\n", text.c_str());
  if (message == FrameworkMessage::UserPrefsNotSaved || message == FrameworkMessage::InterfaceFileDamaged ||
      message == FrameworkMessage::ElementRefused) {
    log_alert_message(text.c_str());
    return;
  }
  ParamText(nullptr, file.c_str(), detail.c_str(), nullptr);
  note_alert(entry);
}

std::string KeepDamagedCopy(const std::string& path, std::string& problem) {
  std::error_code ec;
  const std::string kept = workspace::keepDamagedCopy(path, ec);
  if (ec) problem = ec.message();
  return kept;
}

bool CanvasSize(canvas* doc, int* width, int* height) {
  if (!doc) return false;
  *width = doc->width;
  *height = doc->height;
  return true;
}

void CompositeCanvas(canvas* doc, int top, int left, int width, int rows, std::uint32_t* out) {
  const Rect area{short(top), short(left), short(top + rows), short(left + width)};
  pb_get_composited_bitmap(doc, out, short(rows), short(width), &area);
}

}  // namespace

bool startDataSources(AppContext&, std::string&) {
  Vonti::Tessary::Framework::framework_host_hooks() = {
      .user_folder = [] { return ContentsManager::GetInstance().GetUserContentsFolder(); },
      .interface_folder = [] { return ContentsManager::GetInstance().GetDomainFolder(kInterfaceDomain); },
      .default_file_name = [](std::string& out,
                              short type) { return ContentsManager::GetDefaultFileName(out, type); },
      .keep_damaged_copy = KeepDamagedCopy,
      .warn = Warn,
      .show_scroll_bars = [] { return PreferencesData::mgShowScrollbars; },
      .backend = [] { return window_object_hooks().backend; },
      .user_files_in_use = [] { return ContentsManager::GetInstance().FolderInUse(); },
      .localized_path = getLocalizedPath,
      .set_cursor = [](int id) { CCursor::set_cursor(id, false, nullptr); },
      .modal_menu_state = modal_menu_state,
      .menu_for_id = [](short number) -> platform::Menu* {
        const short id = palettes::GetMenuIDFromMap(number);
        return id > 0 ? platform::MenuList::instance().find(id) : nullptr;
      },
      .set_menu_cmd_glyph = SetMenuCmdGlyph,
      .background_mode = [] { return short(prefs.background_window_shown); },
      .set_background_mode = [](short mode) { prefs.background_window_shown = std::uint8_t(mode); },
      .set_paper = set_paper,
  };
  // The paper buttons' responder lives in the framework's library; naming it keeps it linked.
  Vonti::Tessary::Framework::EventResponderRegistry::instance()->add(
      &Vonti::Tessary::Framework::g_ClickPaperButton);
  Vonti::Tessary::Framework::native_picture_hooks() = {
      .canvas_size = CanvasSize,
      .composite = CompositeCanvas,
      .highlight_colour = palettes::GetHighlightColor,
  };
  // The user's decimal point is asked once, and the shared formatters are there before any
  // interface description names them.
  Vonti::Tessary::Framework::userDecimalPoint();
  Vonti::Tessary::Framework::registerDefaultFormatterSources();
  // The file is read (and a damaged one set aside, the user told) before any source asks for it.
  Vonti::Tessary::Framework::DataSourceSerializer::Instance();
  palettes::install_layer_visibility_sources();
  Vonti::Tessary::Framework::DataSourceRegistry::instance().initialize();
  // The merge-mode control's source: made now, it finds no document to change.
  palettes::start_merge_mode_source();
  return true;
}

bool selectStoredPresetBrush(AppContext&, std::string&) {
  DataSourceCurrentBrush::getInstance();
  return true;
}

bool buildInterface(AppContext&, std::string&) {
  Vonti::Tessary::Framework::palette_proxy_hooks().category_number = [](const std::string& name) {
    return static_cast<short>(NameToCategory(name.c_str()));
  };
  Vonti::Tessary::Framework::palette_proxy_hooks().link = palettes::link_palette_proxy;
  Vonti::Tessary::Framework::palette_proxy_hooks().dispose = palettes::dispose_palette_proxy;
  Vonti::Tessary::Framework::palette_proxy_hooks().responder =
      [](Vonti::Tessary::Framework::PaletteObjectProxy* proxy) {
        return static_cast<Vonti::Tessary::Framework::IEventResponder*>(proxy);
      };
  installBrushListHooks();
  Vonti::Tessary::Framework::ItemFactory::initialize();
  return true;
}

bool selectPresetBrushAgain(AppContext&, std::string&) {
  if (auto* source = Vonti::Tessary::Framework::DataSourceRegistry::instance().find(
          Vonti::Tessary::Framework::DataSourceNames::kCurrentBrush)) {
    auto* current = dynamic_cast<DataSourceCurrentBrush*>(source);
    if (current) current->tellAgain();
    else source->notify();
    // From now on it shows the brush in use, whichever way it is chosen.
    if (current) current->followTheBrush();
  }
  return true;
}

bool tellInterfaceLoaded(AppContext&, std::string&) {
  Vonti::Tessary::Framework::ItemFactory::instance()->notify(
      Vonti::Tessary::Framework::Messages::kApplication_FinishedLoading);
  return true;
}

void finalizeInterface() {
  Vonti::Tessary::Framework::ItemFactory::finalize();
  // Its timer runs on this run's event loop: a later run in the same process (the in-process
  // tests) makes a tracker of its own, or its palettes would never be followed.
  Vonti::Tessary::Framework::MouseOverTracker::ResetInstance();
  uninstallBrushListHooks();
}

bool activateFrameworkInitializers(AppContext&, std::string&) {
  Vonti::Tessary::Framework::GeneralInitializer::Activate();
  return true;
}

void finalizeDataSources() {
  palettes::finish_merge_mode_source();
  Vonti::Tessary::Framework::DataSourceRegistry::instance().finalize();
}

}  // namespace app
