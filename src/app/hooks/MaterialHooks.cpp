#include "app/hooks/MaterialHooks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/brushes/PortfolioLibraryCommands.h"
#include "app/base/DeferredWork.h"
#include "app/colour/ColorSetCommands.h"
#include "app/colour/PatternCommands.h"
#include "app/colour/WeaveCommands.h"
#include "app/looks/BrushLookCommands.h"
#include "app/brushes/MaterialLibraryCommands.h"
#include "app/brushes/clone/CloneSource.h"
#include "app/menus/MenuChoices.h"
#include "app/menus/UpdateCategories.h"
#include "app/selection/ImagePortfolio.h"
#include "app/selection/SelectionLibraryCommands.h"
#include "brushlab/creator/BLTrackerCard.h"
#include "app/core/FileDialogs.h"
#include "effects/fill/Fill.h"
#include "app/core/FileTypes.h"
#include "app/dialogs/Alerts.h"
#include "brushengine/clone/CloneCorners.h"
#include "brushengine/clone/CloneReads.h"
#include "docwindow/view/ViewToggles.h"
#include "docwindow/newfile/UntitledName.h"
#include "framework/DataSource.h"
#include "framework/DataSourceNames.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "materials/LibraryBrowser.h"
#include "materials/gradients/Gradient.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/gradients/RampScan.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveRender.h"
#include "materials/weaves/Weaving.h"
#include "materials_selectors/AppliedTexturePreviews.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/MaterialSelectors.h"
#include "workspace/ContentsManager.h"
#include "materials_selectors/PatternPalette.h"
#include "materials_selectors/WeaveSelector.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "workspace/ContentFiles.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Picture.h"
#include "selection/FillSourceHooks.h"
#include "strokes/EmapImpasto.h"
#include "workspace/MessageBox.h"
#include "workspace/StringSubstitution.h"
#include "workspace/WorkspaceManager.h"

namespace app {
namespace {

short StopAlert(short id, const std::string& text) {
  ParamText(text.c_str(), "", "", "");
  return stop_alert(id);
}

short CautionAlert(short id, const std::string& text0, const std::string& text1) {
  // A question: the message with OK and Cancel (2).
  ParamText(text0.c_str(), text1.c_str(), "", "");
  return stop_cancel_alert(id);
}

short NoteAlert(short id, const std::string& text0, const std::string& text1) {
  ParamText(text0.c_str(), text1.c_str(), "", "");
  return note_alert(id);
}

void ShowMessage(const std::string& group, const std::string& key, const std::string& parameter) {
  const std::string text =
      TKVStringUTF8(Vonti::Tessary::Framework::String::Table::instance().getString(group + "|" + key))
          .ToUTF8();
  MessageBox::Show(text, parameter);
}

bool LegacyKey(short group, const std::string& name, std::string& key) {
  return CStringSubstitution::getInstance().getKeyFromLegacyString(name, group, key);
}

// The library browser's dialog: the program's open dialog with the library filter, the preview
// pane and the browser's buttons.
bool OpenLibraryDialog(const LibraryDialogRequest& request, std::string& chosen, int& pressed) {
  pressed = -1;
  OpenDialogExtras extras;
  for (const LibraryDialogRequest::Button& b : request.buttons)
    extras.buttons.push_back({b.caption, b.enabled});
  extras.buttonPressed = [&pressed](int button) { pressed = button; };
  extras.preview = request.preview;
  extras.previewWidth = request.previewWidth;
  extras.libraryFilter = true;
  SFDirectory folder{request.folder.empty() ? std::string() : request.folder + "/"};
  std::uint32_t type = 0;
  return POpenFileDialog(&chosen, type, request.title, int(request.types.size()), request.types.data(),
                         &folder, &extras);
}

// A new library's name always ends in its type's extension, so that the browser lists it.
bool SaveLibraryDialog(const std::string& prompt, const std::string& name, std::uint32_t fileType,
                       const std::string& folder, std::string& chosen) {
  SFDirectory start{folder.empty() ? std::string() : folder + "/"};
  if (!PSaveFileDialog(&chosen, prompt, name, fileType, &start)) return false;
  std::uint32_t type = 0;
  if (GetFileTypeFromExt(std::filesystem::path(chosen).filename().string(), type) != fileType)
    if (const char* extension = GetExtFromFileType(fileType, false)) {
      std::string lower = extension;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      chosen += "." + lower;
    }
  return true;
}

std::vector<portfolio_port*> GlobalPorts() {
  std::vector<portfolio_port*> ports{GetImagePortfolioPort()};
  for (const PortfolioFamily* family : {&pattern_family(), &nozzle_family()})
    if (PortfolioFolder* folders = family->folders()) {
      ports.push_back(folders->GetApplicationPortfolioPort());
      ports.push_back(folders->GetUserPortfolioPort());
    }
  return ports;
}

// The current paper's name, for the description files that show it; empty until a paper is
// chosen. Both sources are made by each start, since the registry lets its sources go at quit.
std::unique_ptr<Vonti::Tessary::Framework::DataSource<TKVStringUTF8>>& CurrentTexturePreview() {
  static std::unique_ptr<Vonti::Tessary::Framework::DataSource<TKVStringUTF8>> source;
  return source;
}

// Whether the palette of the papers' applied-texture previews shows; the Papers card's menu
// switches it.
std::unique_ptr<Vonti::Tessary::Framework::DataSource<bool>>& PaperPreviewsVisible() {
  static std::unique_ptr<Vonti::Tessary::Framework::DataSource<bool>> source;
  return source;
}

// Makes the papers' applied-texture previews when their palette first shows.
class PreviewsWhenShown final : public Vonti::Tessary::Framework::IDataListener {
 public:
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override {
    const auto* shown = dynamic_cast<const Vonti::Tessary::Framework::DataSource<bool>*>(source);
    if (shown && shown->getValue()) AppliedTexturePreviews::getInstance();
  }
};

PreviewsWhenShown& PreviewsListener() {
  static PreviewsWhenShown listener;
  return listener;
}

}  // namespace

bool makeAppliedTexturePreviews(AppContext&, std::string&) {
  // The display's paper selector, with the workspace's filter, holds the papers the previews show;
  // the previews, a list nobody sees until their palette shows, wait for that.
  CPaperSelector::getInstance();
  if (PaperPreviewsVisible())
    PaperPreviewsVisible()->registerForChangeNotifications(&PreviewsListener(), true);
  return true;
}

bool startArtMaterials(AppContext&, std::string&) {
  // A program starts on the flat paper with the start settings, as a new process does, whatever
  // a program that ran before it in this process left.
  materials_state = MaterialsState{};
  MaterialHooks& hooks = material_hooks();
  hooks.stop_alert = StopAlert;
  hooks.caution_alert = CautionAlert;
  hooks.note_alert = NoteAlert;
  hooks.message_box = ShowMessage;
  hooks.legacy_key = LegacyKey;
  hooks.display_name = [](const std::string& key) {
    std::string shown;
    CStringSubstitution::getInstance().getDisplayString(key, shown);
    return shown;
  };
  hooks.open_library_dialog = OpenLibraryDialog;
  hooks.save_library_dialog = SaveLibraryDialog;
  hooks.open_web_address = goto_kdw_online;
  hooks.global_ports = GlobalPorts;
  hooks.settings_file = [] { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); };
  hooks.update_menu_category = [](short category) {
    update_menu_category(category, get_update_cat_value(category));
  };
  hooks.update_text = [](short category, const std::string& text) {
    unsigned char counted[256] = {};
    counted[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(counted + 1, text.data(), counted[0]);
    palettes::update_text_dispatcher(category, counted, true);
  };
  FillSourceHooks& fill = fill_source_hooks();
  fill.test_update_ramp = test_update_ramp;
  fill.set_gradient_area = set_ramp_fill_area;
  fill.weave_start = weave_start;
  fill.weave_get = weave_get;
  fill.weave_end = weave_end;
  fill.has_weave = [] { return global_weaving() != nullptr; };
  fill.rectextents = rectextents;
  fill.bitsetextents = bitsetextents;
  fill.ramp_scan = ramp_scan;
  fill.clone_get = clone_get;
  fill.has_clone_source = [] { return clone_source != nullptr; };
  fill.set_gradient_angle = [](long angle) {
    if (gradient_state.global_ramp.empty()) return;
    gradient_state.ramp_angle = int32_t(angle);
    gradient_state.ramp_changed = true;
  };
  // Before the description files, whose palette binds to them.
  CurrentTexturePreview().reset();
  CurrentTexturePreview() = std::make_unique<Vonti::Tessary::Framework::DataSource<TKVStringUTF8>>(
      Vonti::Tessary::Framework::DataSourceNames::kCurrentTexturePreview, TKVStringUTF8());
  PaperPreviewsVisible().reset();
  PaperPreviewsVisible() = std::make_unique<Vonti::Tessary::Framework::DataSource<bool>>(
      Vonti::Tessary::Framework::DataSourceNames::kPaperPreviewsVisible, false);
  hooks.untitled_name = [] { return w_to_utf8(get_untitled_name()); };
  hooks.paper_tracker = [](const std::string& name) {
    if (CurrentTexturePreview()) CurrentTexturePreview()->setValue(TKVStringUTF8(name));
  };
  // A pattern made the clone source tells the cloning code as a chosen document does.
  hooks.clear_clone_tracing = clear_tracing_paper;
  hooks.clone_points_to_corners = set_clone_src_cp_to_corners;
  hooks.impasto_new_clone = impasto_new_clone;
  hooks.check_clone_source_item = check_clone_source_item;
  hooks.capture_pattern = do_capture_pattern;
  hooks.set_fill_source = [](short with) { fill_with = with; };
  install_material_selectors();
  install_pattern_palette_procedures();
  // The workspace's papers and gradients: the user's libraries and their first items; then the
  // selection library.
  const bool ok = CWorkspaceManager::InitWorkspaceMaterials();
  open_kept_gradient_library();
  // The weave library (a first start copies it for the user) opens when first asked for, or after
  // ready: no card at ready shows it, and its workspace list comes with it.
  open_weave_library_at_first_use(open_start_weave_library);
  app::deferUntilIdle("weave library", [] {
    open_waiting_weave_library();
    CWeaveSelector::getWorkspaceInstance();
  });
  open_start_selection_library();
  open_start_image_portfolio();
  register_tracker_card_procedures();
  open_start_portfolio_libraries();
  app::deferUntilIdle("user's pattern and nozzle libraries", make_waiting_user_libraries);
  // The looks file too (a first start copies it for the user): the looks play and list from it,
  // at a user's asking.
  open_brush_looks_at_first_use(open_kept_brush_looks_file);
  app::deferUntilIdle("brush looks file", open_waiting_brush_looks);
  const bool colours = open_startup_color_set();
  return ok && colours;
}

void finalizeArtMaterials() {
  GrainStateArchiver::finalize();
  finalize_material_selectors();
  // A start that failed leaves them waiting.
  open_weave_library_at_first_use(nullptr);
  open_brush_looks_at_first_use(nullptr);
  ResetSCloneGlobals();  // the loaded nozzle's document goes with the program
}

}  // namespace app
