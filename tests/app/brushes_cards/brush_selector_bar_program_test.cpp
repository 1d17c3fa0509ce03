// The brush selector bar in the running program, used as a user does with clicks at screen
// points: it comes with the open drawer; its category list drops in rows and, chosen from its view
// menu, as a grid of icons, and a pick there switches the category; its variant list drops and,
// chosen from its view menu, shows the strokes of the variants, and a pick switches the brush; its
// triangle's menu offers Load Brush Library… and the look commands; the category chosen last is
// current again at the next start. Its look list shows the looks of the file in use (the shipped
// default at first, another chosen, the default made anew) and a pick applies one; Edit Look hands
// its text to the editor in a private work file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "LooksFixture.h"
#include "ScratchRoot.h"
#include "ScopedRestore.h"
#include "ReferenceScreens.h"
#include "app/Subsystems.h"
#include "app/looks/BrushLookCommands.h"
#include "app/core/Prefs.h"
#include "app/menus/CommandsTable.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/LookSelector.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "workspace/ContentsManager.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "resources/ResourceIds.h"
#include "framework/ItemFactory.h"
#include "framework/macwindows/MacDrawer.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/PaletteMgr.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/scorecards/BrushSelectorBar.h"
#include "palettes/WindowObjects.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;
using namespace Vonti::Tessary::Framework;

constexpr int kScreenW = 1440, kScreenH = 900;
constexpr int kTolerance = 40;  // text antialiasing

Mac::Drawer* TheDrawer() {
  for (IFrameworkObject* container : ItemFactory::instance()->getContainers())
    if (auto* drawer = dynamic_cast<Mac::Drawer*>(container)) return drawer;
  return nullptr;
}

void OpenTheDrawer(Program& program, Mac::Drawer& drawer) {
  const platform::Rect content = platform::contentRect(*drawer.getWindowRef());
  program.Click({content.x + 25, content.y + 23});  // its button
  for (int step = 0; step < 100 && drawer.isAnimating(); ++step) program.Wait(kSampleMs);
  program.Settle();
}

// A press and its release at once at `where`, as a quick click reaches a control that follows
// the pointer until the button comes up.
void QuickClick(Program& program, platform::Point where) {
  program.context.backend->events().post(Program::Pointer(EventType::MouseDown, where));
  program.context.backend->events().post(Program::Pointer(EventType::MouseUp, where));
  program.Settle();
}

platform::Point OnBar(const palettes::palette& bar, int x, int y) {
  const platform::Rect content = platform::contentRect(*bar.window);
  return {content.x + x, content.y + y};
}

// The screen under the bar and the list it dropped.
platform::Surface BarAndList(Program& program, const palettes::palette& bar) {
  platform::Rect r = bar.window->bounds();
  if (glSelectorWindow && glSelectorWindow->visible()) {
    const platform::Rect list = glSelectorWindow->bounds();
    const int right = std::max(r.x + r.width, list.x + list.width),
              bottom = std::max(r.y + r.height, list.y + list.height);
    r.x = std::min(r.x, list.x);
    r.y = std::min(r.y, list.y);
    r.width = right - r.x;
    r.height = bottom - r.y;
  }
  const platform::Surface screen = program.Screen();
  platform::Surface area(r.width, r.height);
  {
    platform::CairoContext cr(area);
    cairo_set_source_surface(cr, screen.cairoSurface(), -r.x, -r.y);
    cairo_paint(cr);
  }
  return area;
}

// The screen point of cell `index` of the list now dropped.
platform::Point CellPoint(const CDropDownListControl& list, int index, int columns, short w, short h) {
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  const ::Rect& r = list.ListRect();
  const int row = index / columns - list.FirstVisibleRow(), column = index % columns;
  return {content.x + r.left + column * w + w / 2, content.y + r.top + row * h + h / 2};
}

// Chooses item `item` of the dropped list's view menu: a press on its menu button, the release
// over the item.
void PickView(Program& program, const CDropDownListControl& list, short menuId, short item) {
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  const ::Rect& button = list.MenuButtonRect();
  platform::Menu* menu = platform::MenuList::instance().load(menuId, platform::MenuList::Placement::Off);
  ASSERT_NE(menu, nullptr) << "view menu " << menuId;
  const platform::Rect dropped = platform::popupMenuBounds(
      program.context.backend->screen(), *menu, {content.x + button.left, content.y + button.bottom}, 0);
  program.context.backend->events().post(
      Program::Pointer(EventType::MouseDown, {content.x + button.left + 3, content.y + button.top + 3}));
  program.context.backend->events().post(Program::Pointer(
      EventType::MouseUp, {dropped.x + 20, dropped.y + 1 + (item - 1) * platform::kPopupItemHeight + 5}));
  program.Settle();
}

int IndexOf(const CDropDownListControl& list, const std::string& key) {
  for (int i = 0; i < list.GetCellCount(); ++i)
    if (list.GetKey(i) == key) return i;
  return -1;
}

TEST(BrushSelectorBar, ItsListsDropInEachViewAndAPickSwitchesTheBrush) {
  auto home = std::make_shared<TempDataHome>();
  {
    Program program(kScreenW, kScreenH, home);
    ASSERT_TRUE(program.started) << program.failure;
    Mac::Drawer* drawer = TheDrawer();
    ASSERT_NE(drawer, nullptr);
    palettes::palette* bar = CPaletteMgr::GetAt(palettes::kBrushSelectorBarPalette);
    ASSERT_TRUE(bar && bar->window);
    EXPECT_FALSE(bar->window->visible()) << "the bar waits for the drawer";
    OpenTheDrawer(program, *drawer);
    ASSERT_TRUE(drawer->isOpened());
    ASSERT_TRUE(bar->window->visible()) << "the bar comes with the open drawer";

    CBrushSelector& categories = CBrushSelector::getInstance();
    CVariantSelector& variants = CVariantSelector::getInstance();
    ASSERT_EQ(categories.GetCellCount(), int(brush_selector.cells.size()));
    EXPECT_EQ(categories.GetSelectedKey(), installed_category);
    EXPECT_EQ(variants.GetSelectedKey(), installed_variant);

    // The categories in rows, then as a grid of icons.
    categories.RedoList(CDropDownListControl::kRowMode);
    QuickClick(program, OnBar(*bar, 20, 20));
    ASSERT_TRUE(categories.IsOpen()) << "a click on the category control drops its list";
    referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-categories.png",
                                          kTolerance);
    PickView(program, categories, CBrushSelector::kViewMenu, 2);
    EXPECT_EQ(categories.ViewMode(), CDropDownListControl::kGridMode) << "Icons";
    ASSERT_TRUE(categories.IsOpen()) << "a view choice keeps the list dropped";
    referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-category-icons.png",
                                          kTolerance);
    const int oils = IndexOf(categories, "Oils");
    ASSERT_GE(oils, 0);
    QuickClick(program, CellPoint(categories, oils, CDropDownListControl::kGridColumns,
                                  CDropDownListControl::kGridCell, CDropDownListControl::kGridCell));
    EXPECT_FALSE(categories.IsOpen());
    EXPECT_EQ(installed_category, "Oils") << "the pick switched the category";

    // The variants of the category with their strokes.
    ASSERT_TRUE(bar->window->visible()) << "a category pick keeps the drawer and the bar";
    EXPECT_EQ(variants.Category(), "Oils");
    variants.RedoList(CDropDownListControl::kRowMode);
    QuickClick(program, OnBar(*bar, 74, 20));
    ASSERT_TRUE(variants.IsOpen()) << "a click on the variant control drops its list";
    EXPECT_EQ(variants.Category(), "Oils");
    PickView(program, variants, CVariantSelector::kViewMenu, 3);
    EXPECT_EQ(variants.ViewMode(), CDropDownListControl::kPreviewMode) << "Strokes";
    ASSERT_TRUE(variants.IsOpen());
    // Dropped again, the list keeps the view chosen and is placed for its new size.
    variants.CloseList();
    QuickClick(program, OnBar(*bar, 74, 20));
    ASSERT_TRUE(variants.IsOpen());
    EXPECT_EQ(variants.ViewMode(), CDropDownListControl::kPreviewMode) << "the view chosen is kept";
    referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-variant-strokes.png",
                                          kTolerance);
    ASSERT_GE(variants.GetCellCount(), 2);
    const std::string second = variants.GetKey(1);
    QuickClick(program, CellPoint(variants, 1, 1, CDropDownListControl::kRowWidth,
                                  CDropDownListControl::kPreviewRowHeight));
    EXPECT_FALSE(variants.IsOpen());
    EXPECT_EQ(installed_variant, second) << "the pick switched the brush";
    EXPECT_EQ(installed_category, "Oils");

    // The triangle's menu: the library first, then the stroke commands.
    auto lookup = palette_layout_hooks().menu_for_id;
    platform::Menu* menu = lookup ? lookup(palettes::kBrushSelectorBarPalette) : nullptr;
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->itemCount(), 2);
    EXPECT_EQ(menu->item(1)->text, "Load Brush Library...");
    // As a quit does once nothing can be cancelled: the category is remembered.
    EXPECT_TRUE(app::saveSubsystems());
  }
  Program again(kScreenW, kScreenH, home);
  ASSERT_TRUE(again.started) << again.failure;
  EXPECT_EQ(installed_category, "Oils") << "the category chosen last is current again";
}

// ---- looks ----------------------------------------------------------------------------------

namespace fs = std::filesystem;

const std::vector<looksfixture::Look> kFixtureLooks = {
    {"Soft Chalk", "Scrivelle", "Chalk", 0x00B03A2E},
    {"Sharp Pencil", "Scrivelle", "Pencil", 0x00303030},
    {"Wet Oil", "Oils", "Thick Oil", 0x002E86C1},
};

std::vector<std::string> LookKeys() {
  const CLookSelector& looks = CLookSelector::getInstance();
  std::vector<std::string> keys;
  for (int i = 0; i < looks.GetCellCount(); ++i) keys.push_back(looks.GetKey(i));
  return keys;
}

std::string KeptLooksPath() {
  const char* slot = prefs_libraries.entries[kLooksLibrarySlot];
  return std::string(slot, strnlen(slot, kPrefsLibsEntrySize));
}

// A folder of the case under the scratch root, gone with it.
class ScratchFolder {
 public:
  ScratchFolder() : path_(ScratchRoot() / ("jot-looks-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string path(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

platform::Menu* BarMenu() {
  auto lookup = palette_layout_hooks().menu_for_id;
  return lookup ? lookup(palettes::kBrushSelectorBarPalette) : nullptr;
}

const platform::MenuItem* ItemNamed(platform::Menu& menu, const std::string& text) {
  for (int i = 1; i <= menu.itemCount(); ++i)
    if (menu.item(i)->text == text) return menu.item(i);
  return nullptr;
}

TEST(BrushLooksInTheBar, TheShippedLooksComeFirstAnotherFileReplacesThemAndAFailedOpenKeepsThem) {
  Program program(kScreenW, kScreenH);
  ASSERT_TRUE(program.started) << program.failure;
  ScratchFolder scratch;
  EXPECT_EQ(GetBrushLooksFileName(), "") << "the default looks file is in use";
  EXPECT_NE(GetBrushLooksRsrcid(), -1);
  EXPECT_EQ(LookKeys(),
            (std::vector<std::string>{"Chalk Sketch", "Pencil Study", "Oil Impasto", "Camel Wash"}));
  const short defaultFile = GetBrushLooksRsrcid();

  // A file that is no looks file, chosen while the default one is in use.
  const std::string notes = scratch.path("Notes.blk"), fixture = scratch.path("Fixture Looks.blk");
  std::ofstream(notes) << "no resources here\n";
  looksfixture::Write(fixture, kFixtureLooks);
  std::strcpy(prefs_libraries.entries[kLooksLibrarySlot], "/somewhere/Old Looks");
  program.context.dialogs->script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, notes).thenHit(1));
  EXPECT_EQ(execute_command("MenuBrushPalette|Open_Looks_Library", CMDParams(0, 0, true)),
            CommandStatus::ran);
  EXPECT_EQ(GetBrushLooksRsrcid(), defaultFile) << "the default file stays in use";
  EXPECT_EQ(GetBrushLooksFileName(), "");
  EXPECT_EQ(KeptLooksPath(), "") << "no saved path names a file that does not open";
  EXPECT_EQ(LookKeys().size(), 4u);

  program.context.dialogs->script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, fixture).thenHit(1));
  EXPECT_EQ(execute_command("MenuBrushPalette|Open_Looks_Library", CMDParams(0, 0, true)),
            CommandStatus::ran);
  EXPECT_EQ(GetBrushLooksFileName(), "Fixture Looks.blk");
  EXPECT_EQ(KeptLooksPath(), fixture);
  EXPECT_EQ(LookKeys(), (std::vector<std::string>{"Soft Chalk", "Sharp Pencil", "Wet Oil"}));
  EXPECT_EQ(cur_brush_look_name(), "Soft Chalk") << "the reload applies the selected look";
  EXPECT_EQ(installed_variant, "Chalk");

  // Back to the shipped looks: the user's copy is made anew from them.
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentLooks);
  const fs::path copy = fs::path(ContentsManager::GetInstance().GetUserContentsFolder()) / name;
  ASSERT_TRUE(fs::is_regular_file(copy));
  fs::resize_file(copy, 0);  // a damaged copy
  EXPECT_EQ(execute_command("MenuBrushPalette|Restore_Default_Looks", CMDParams(0, 0, true)),
            CommandStatus::ran);
  EXPECT_EQ(GetBrushLooksFileName(), "");
  EXPECT_EQ(KeptLooksPath(), "");
  EXPECT_GT(fs::file_size(copy), 0u);
  EXPECT_EQ(LookKeys().size(), 4u);

  // Without a user's copy there is nothing to restore: nothing changes.
  const short inUse = GetBrushLooksRsrcid();
  fs::remove(copy);
  EXPECT_FALSE(brush_looks_library_default_proc());
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(GetBrushLooksRsrcid(), inUse);
  EXPECT_EQ(LookKeys().size(), 4u);
}

TEST(BrushLooksInTheBar, TheLookListShowsAFixturesLooksAndAPickAppliesOne) {
  Program program(kScreenW, kScreenH);
  ASSERT_TRUE(program.started) << program.failure;
  ScratchFolder scratch;
  const std::string fixture = scratch.path("Fixture Looks");
  looksfixture::Write(fixture, kFixtureLooks);
  ASSERT_TRUE(open_brush_looks_file(fixture));
  update_looks_selector();
  Mac::Drawer* drawer = TheDrawer();
  ASSERT_NE(drawer, nullptr);
  OpenTheDrawer(program, *drawer);
  palettes::palette* bar = CPaletteMgr::GetAt(palettes::kBrushSelectorBarPalette);
  ASSERT_TRUE(bar && bar->window && bar->window->visible());

  CLookSelector& looks = CLookSelector::getInstance();
  looks.RedoList(CDropDownListControl::kRowMode);
  QuickClick(program, OnBar(*bar, 136, 20));
  ASSERT_TRUE(looks.IsOpen()) << "a click on the look control drops its list";
  referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-looks.png",
                                        kTolerance);
  QuickClick(program,
             CellPoint(looks, 2, 1, CDropDownListControl::kRowWidth, CDropDownListControl::kRowHeight));
  EXPECT_FALSE(looks.IsOpen());
  EXPECT_EQ(cur_brush_look_name(), "Wet Oil");
  EXPECT_EQ(installed_variant, "Thick Oil") << "the pick played the look";
  EXPECT_EQ(installed_category, "Oils");
  EXPECT_FALSE(bl_playback());

  // The bar's menu holds the look commands, all offered once a look has been applied.
  platform::Menu* menu = BarMenu();
  ASSERT_NE(menu, nullptr);
  platform::bringMenuUpToDate(*menu);
  for (const char* item :
       {"New Brush Look...", "Import Brush Look...", "Export Brush Look...", "Edit Brush Look"}) {
    const platform::MenuItem* found = ItemNamed(*menu, item);
    ASSERT_NE(found, nullptr) << item;
    EXPECT_TRUE(found->enabled) << item;
  }
  for (const char* item : {"Open Brush Looks Library...", "Restore Default Brush Looks"}) {
    const platform::MenuItem* found = ItemNamed(*menu, item);
    ASSERT_NE(found, nullptr) << item;
    EXPECT_TRUE(found->enabled) << item;
  }
  ScopedRestore<BrushLookScriptHooks> keep{brush_look_script_hooks()};
  brush_look_script_hooks().session_to_text_file = [](short, short, std::FILE*, bool) { return true; };
  platform::bringMenuUpToDate(*menu);
  EXPECT_TRUE(ItemNamed(*menu, "Export Brush Look...")->enabled) << "a look has been applied";
}

// What the stand-in editor and the stand-in reader of Edit Look saw.
struct EditSeen {
  std::string exported;  // the text the work file was given
  std::string importedPath, importedText, importedName;
  bool replaced = false;
  int imports = 0;
};
EditSeen gSeen;

TEST(BrushLooksInTheBar, EditLookWorksInAPrivateFolderAndReadsTheEditedTextBack) {
  Program program(kScreenW, kScreenH);
  ASSERT_TRUE(program.started) << program.failure;
  ScratchFolder scratch;
  const std::string fixture = scratch.path("Fixture Looks");
  looksfixture::Write(fixture, kFixtureLooks);
  ASSERT_TRUE(open_brush_looks_file(fixture));
  update_looks_selector();
  ASSERT_EQ(cur_brush_look_name(), "Soft Chalk");

  ScopedRestore<BrushLookScriptHooks> keep{brush_look_script_hooks()};
  brush_look_script_hooks().session_to_text_file = [](short, short mode, std::FILE* file, bool) {
    return mode == kPlayBrushLook && std::fputs("variant Chalk\n", file) >= 0;
  };
  brush_look_script_hooks().import_brush_look = [](std::string& name, const std::string& path, bool replace) {
    std::ifstream in(path);
    gSeen.importedText.assign(std::istreambuf_iterator<char>(in), {});
    gSeen.importedPath = path;
    gSeen.importedName = name;
    gSeen.replaced = replace;
    ++gSeen.imports;
    return true;
  };
  // Stand-in editors on the search path: one notes the folder's mode and edits the text, one fails.
  fs::create_directories(scratch.path("bin"));
  const std::string log = scratch.path("editor.log");
  const std::string editor = scratch.path("bin/xdg-open");
  const char* oldPath = std::getenv("PATH");
  const std::string keptPath = oldPath ? oldPath : "";
  setenv("PATH", (scratch.path("bin") + ":" + keptPath).c_str(), 1);
  struct Case {
    const char* what;
    int exit;
    int imports;
  };
  for (const Case c : {Case{"an editor that opened the text", 0, 1}, Case{"an editor that failed", 1, 0}}) {
    gSeen = {};
    std::ofstream(editor) << "#!/bin/sh\nstat -c %a \"$(dirname \"$1\")\" > '" << log << "'\necho \"$1\" >> '"
                          << log << "'\necho 'size 12' >> \"$1\"\nexit " << c.exit << "\n";
    fs::permissions(editor, fs::perms::owner_all);
    edit_look();
    std::ifstream in(log);
    std::string mode, work;
    std::getline(in, mode);
    std::getline(in, work);
    EXPECT_EQ(mode, "700") << c.what << ": the work file's folder is the user's alone";
    EXPECT_NE(work, "") << c.what;
    EXPECT_NE(fs::path(work).filename(), "EditLook.txt") << c.what << ": no fixed name";
    EXPECT_FALSE(fs::exists(fs::path(work).parent_path())) << c.what << ": the work folder goes";
    EXPECT_EQ(gSeen.imports, c.imports) << c.what;
    if (c.imports) {
      EXPECT_EQ(gSeen.importedPath, work);
      EXPECT_EQ(gSeen.importedText, "variant Chalk\nsize 12\n");
      EXPECT_EQ(gSeen.importedName, "Soft Chalk");
      EXPECT_TRUE(gSeen.replaced) << "the edited text replaces the look";
    }
    fs::remove(log);
  }
  setenv("PATH", keptPath.c_str(), 1);
  // An editor that is not there.
  EXPECT_FALSE(open_in_text_editor(fixture, "jotterine-no-such-editor"));
}

int gRecorded = 0;

// New Look with a stand-in for the scripts' recording: it writes a session that switches to
// Pencil under the name "Fresh Look".
TEST(BrushLooksInTheBar, NewLookNeedsASelectedAreaAndListsTheLookWithAPreviewOfIt) {
  Program program(kScreenW, kScreenH);
  ASSERT_TRUE(program.started) << program.failure;
  ScratchFolder scratch;
  const std::string fixture = scratch.path("Fixture Looks");
  looksfixture::Write(fixture, kFixtureLooks);
  ASSERT_TRUE(open_brush_looks_file(fixture));
  update_looks_selector();
  ScopedRestore<BrushLookScriptHooks> keep{brush_look_script_hooks()};
  gRecorded = 0;
  brush_look_script_hooks().record_brush_look = [](std::string& name, short& id) {
    session_channel* channel = token_start(kStorageChunks, kPurposeBrushLook);
    if (!channel) return false;
    rec_variant_change_direct(channel, "Brushes", "Scrivelle", "Pencil");
    token_end(channel);
    const bool named =
        set_session_resource_name(channel, reinterpret_cast<const unsigned char*>("\x0A"
                                                                                  "Fresh Look"));
    delete channel;
    name = "Fresh Look";
    id = 0;
    ++gRecorded;
    return named;
  };
  platform::DialogHost& host = *program.context.dialogs;

  // No document, then a document without a selection: the alert, nothing recorded.
  for (const bool withDocument : {false, true}) {
    if (withDocument) {
      canvas* doc = make_picture(120, 160, "looks", 0x00336699, false);
      ASSERT_NE(doc, nullptr);
      ASSERT_TRUE(make_edit_window(doc));
    }
    host.script().push(platform::DialogAnswer::hit(1, resources::kAlrtLookNeedsASelection));
    EXPECT_EQ(execute_command("MenuBrushPalette|New_Look", CMDParams(0, 0, true)), CommandStatus::ran);
    EXPECT_TRUE(host.script().empty()) << "the alert was shown, with a document: " << withDocument;
    EXPECT_EQ(gRecorded, 0);
  }
  host.script().clear();

  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->effect_rect = ::Rect{10, 20, 74, 85};
  EXPECT_EQ(execute_command("MenuBrushPalette|New_Look", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(gRecorded, 1);
  EXPECT_EQ(LookKeys(), (std::vector<std::string>{"Soft Chalk", "Sharp Pencil", "Wet Oil", "Fresh Look"}));
  EXPECT_EQ(cur_brush_look_name(), "Soft Chalk") << "the look selected before is applied again";
  EXPECT_EQ(installed_variant, "Chalk");
  // The preview pair of one id, of the selected area's colour.
  platform::CurrentResourceFileScope scope(GetBrushLooksRsrcid());
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const platform::ResourceHandle pikt = store.GetOneNamed(kLookPiktType, "Fresh Look");
  const platform::ResourceHandle pict = store.GetOneNamed(kLookPictType, "Fresh Look");
  ASSERT_TRUE(pikt && pict);
  EXPECT_EQ(pikt->id(), pict->id());
  const std::optional<PicBytes> pic = pikt_from_stored(pikt->data);
  ASSERT_TRUE(pic);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(pic->data() + 8);
  EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0x00336699u);
  EXPECT_EQ(pixels[64 * 65 - 1] & 0x00FFFFFFu, 0x00336699u);
  EXPECT_TRUE(look_preview_from_pict(pict->data)) << "the picture reads back";
  store.Release(pikt);
  store.Release(pict);
  while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
