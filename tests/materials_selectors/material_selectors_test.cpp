// The paper and gradient selectors over their library files: cells from the icons, the selection
// applied and kept inside the list, the custom-palette commands of the cells, previews that leave
// the current item alone, and the library buttons with scripted file answers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlainLibraryDialog.h"
#include "ScopedRestore.h"
#include "SelectorLibraries.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "materials/MaterialAlerts.h"
#include "materials/MaterialScratch.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/papers/PaperItem.h"
#include "documents/DocumentsHooks.h"
#include "materials_selectors/BrushSelectors.h"
#include "materials_selectors/LibraryButtons.h"
#include "materials_selectors/LookSelector.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/LibraryFinder.h"
#include "materials_selectors/LibraryCommands.h"
#include "materials_selectors/MaterialSelectors.h"
#include "palettes/ControlProcedures.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "workspace/WorkspaceManager.h"

namespace {

using platform::ResourceStore;

using selectortest::Paper;
using selectortest::Ramp;
using selectortest::WriteLibrary;

class MaterialSelectorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_paper_working_copy(scratch.folder(), "Papers");
    install_material_selectors();
  }
  void TearDown() override { finalize_material_selectors(); }

  void OpenPapers(const std::string& file, const std::vector<std::pair<std::string, uint8_t>>& papers) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
    for (const auto& [name, grey] : papers) items.push_back({name, Paper(grey)});
    WriteLibrary(scratch.path(file), kPaperItemType, items);
    ASSERT_TRUE(open_grain_file(scratch.path(file)));
    build_paper_icons();
  }
  void OpenGradients(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& ramps) {
    WriteLibrary(scratch.path("Gradients"), kGradientItemType, ramps);
    ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
    build_ramp_icons();
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
  ScopedRestore<MaterialSelectorHooks> keepHooks{material_selector_hooks()};
  ScopedRestore<palettes::ControlProcTable> keepProcs{palettes::control_procedures()};
};

TEST_F(MaterialSelectorsTest, ALibraryWithoutIconsGivesAnEmptyListAndChoosesNothing) {
  WriteLibrary(scratch.path("Papers"), kPaperItemType, {{"Coarse", Paper(40)}});
  ASSERT_TRUE(open_grain_file(scratch.path("Papers")));
  CPaperSelector& papers = CPaperSelector::getInstance();
  EXPECT_EQ(papers.GetCellCount(), 0);
  EXPECT_EQ(GetCurrentGrainName(), "");
  EXPECT_EQ(papers.GetCommand(0), nullptr);
}

TEST_F(MaterialSelectorsTest, TheListFollowsTheLibraryAndItsSelectionStaysInside) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}, {"Laid", 200}});
  CPaperSelector& papers = CPaperSelector::getInstance();
  ASSERT_EQ(papers.GetCellCount(), 3);
  EXPECT_EQ(papers.GetKey(2), "Laid");
  EXPECT_EQ(GetCurrentGrainName(), "Coarse") << "the first paper is applied";
  EXPECT_EQ(CPaperSelector::getWorkspaceInstance().GetCellCount(), 3);

  // A pick through the hooks the materials call.
  goto_texture_by_key("Laid");
  EXPECT_EQ(papers.GetSelectedIndex(), 2);
  EXPECT_EQ(GetCurrentGrainName(), "Laid");

  // Another library with one paper: the selection past the new list becomes 0.
  OpenPapers("Other", {{"Only", 90}});
  update_paper_selector();
  EXPECT_EQ(papers.GetCellCount(), 1);
  EXPECT_EQ(papers.GetSelectedIndex(), 0);
  EXPECT_EQ(GetCurrentGrainName(), "Only");
}

// A cell's icon is read from the library when first asked for: the library's icon as it stands
// then, and none once the library holds another item under that icon.
TEST_F(MaterialSelectorsTest, CellsReadTheirIconsFromTheLibraryWhenFirstAsked) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}, {"Laid", 200}});
  CPaperSelector& papers = CPaperSelector::getWorkspaceInstance();
  ASSERT_EQ(papers.GetCellCount(), 3);
  ResourceStore& store = ResourceStore::Instance();
  auto libraryIcon = [&](const std::string& name) {
    platform::CurrentResourceFileScope use(paper_library.file);
    platform::ResourceHandle icon = store.GetOneNamed(kPaperIconType, name);
    return icon ? icon->data : std::vector<uint8_t>();
  };
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> want = libraryIcon(papers.GetKey(i));
    ASSERT_FALSE(want.empty()) << papers.GetKey(i);
    EXPECT_TRUE(papers.GetCell(i)->Icon() == want) << papers.GetKey(i);
  }
  {
    // "Laid"'s icon now stands for another paper, the list not read again.
    platform::CurrentResourceFileScope use(paper_library.file);
    platform::ResourceHandle icon = store.GetOneNamed(kPaperIconType, "Laid");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(store.SetInfo(icon, icon->id(), std::string("Felt")), platform::kResOK);
  }
  EXPECT_TRUE(papers.GetCell(2)->Icon().empty()) << "not another item's icon";
  EXPECT_FALSE(papers.GetCell(0)->Icon().empty()) << "an icon read stays";
}

TEST_F(MaterialSelectorsTest, CommandsStandForCellsInsideTheList) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}});
  CPaperSelector& papers = CPaperSelector::getInstance();
  for (short index : {short(-1), short(2)}) EXPECT_EQ(papers.GetCommand(index), nullptr) << index;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> command = papers.GetCommand(1);
  auto* setPaper = dynamic_cast<Vonti::Tessary::Commands::CCmdSetPaper*>(command.get());
  ASSERT_NE(setPaper, nullptr);
  EXPECT_EQ(setPaper->Library(), "Papers");
  EXPECT_EQ(setPaper->Name(), "Fine");
  EXPECT_EQ(setPaper->ToolTip(), "Fine");
  setPaper->Execute();
  EXPECT_EQ(GetCurrentGrainName(), "Fine");
  EXPECT_EQ(papers.GetSelectedKey(), "Fine");

  // A command naming a library outside the library's folder opens nothing.
  Vonti::Tessary::Commands::CCmdSetPaper away("../Papers", "Coarse", "Coarse");
  away.Execute();
  EXPECT_EQ(GetCurrentGrainName(), "Fine");
}

// The library commands' records read back through the registry by their class names, with the
// fields of each class.
TEST_F(MaterialSelectorsTest, LibraryCommandsReadBackThroughTheirClassNames) {
  using namespace Vonti::Tessary::Commands;
  struct Case {
    const char* what;
    std::unique_ptr<CCustomPalLibCommand> command;
    const char* className;
  };
  Case cases[] = {
      {"a paper", std::make_unique<CCmdSetPaper>("Papers.pap", "Fine", "Fine"), "CCmdSetPaper"},
      {"a gradient", std::make_unique<CCmdSetGrad>("Gradients.grd", "Red to blue", "Red to blue"),
       "CCmdSetGrad"},
      {"a brush with its variant", std::make_unique<CCmdSetBrush>("Lib", "Pencils", "Soft Pencil", "soft"),
       "CCmdSetBrush"},
      {"a brush without a variant", std::make_unique<CCmdSetBrush>("Lib", "Pencils", "", ""), "CCmdSetBrush"},
      {"a look", std::make_unique<CCmdSetBrushLook>("/some/folder/Looks.blk", "Oil"), "CCmdSetBrushLook"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.command->GetCommandName(), std::string(kCommandNamespace) + c.className);
    c.command->column = 2;
    c.command->row = 1;
    c.command->width = 1;
    std::ostringstream out;
    c.command->Serialize(out);
    for (const std::string& prefix : {std::string(), std::string("class ")}) {
      std::istringstream in(prefix + out.str());
      std::unique_ptr<CCommand> back = CCommandMgr::getInstance()->DeserializeCommand(in);
      auto* same = dynamic_cast<CCustomPalLibCommand*>(back.get());
      ASSERT_NE(same, nullptr) << prefix;
      EXPECT_EQ(same->GetCommandName(), c.command->GetCommandName());
      EXPECT_EQ(same->Library(), c.command->Library());
      EXPECT_EQ(same->GetName(), c.command->GetName());
      EXPECT_EQ(same->GetToolTip(), c.command->GetToolTip());
      EXPECT_EQ(same->column, 2);
      EXPECT_EQ(same->row, 1);
      if (auto* brush = dynamic_cast<CCmdSetBrush*>(same)) {
        EXPECT_EQ(brush->VariantKey(), static_cast<CCmdSetBrush*>(c.command.get())->VariantKey());
      }
    }
  }
  // A look keeps its file's name, which is all its record holds.
  EXPECT_EQ(cases[4].command->Library(), "Looks.blk");
}

// A paper command of a library that is not open finds it from the program's folder down; one whose
// library and paper are current changes nothing.
TEST_F(MaterialSelectorsTest, APaperCommandFindsItsLibraryFromTheProgramsFolder) {
  using namespace Vonti::Tessary::Commands;
  ScopedRestore<CustomPaletteHooks> custom{custom_palette_hooks()};
  ScopedRestore<DocumentsHooks> documents{documents_hooks()};
  static std::string root;
  root = scratch.folder();
  custom_palette_hooks().application_folder = [] { return root; };
  documents_hooks().file_type_from_extension = [](const std::string& name) -> std::uint32_t {
    return name.size() > 4 && name.substr(name.size() - 4) == ".pap" ? kPaperFileType : 0;
  };
  std::filesystem::create_directories(scratch.path("a/b"));
  WriteLibrary(scratch.path("a/b/Far.pap"), kPaperItemType, {{"Distant", Paper(77)}});
  // A file of the name but of another type is passed over.
  std::filesystem::create_directories(scratch.path("a/c"));
  std::ofstream(scratch.path("a/Far.txt")) << "not a library";
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}});
  CPaperSelector& papers = CPaperSelector::getInstance();

  CCmdSetPaper same("Papers", "Coarse", "Coarse");
  same.Execute();
  EXPECT_EQ(GetCurrentGrainName(), "Coarse");
  EXPECT_EQ(papers.GetCellCount(), 2);

  const LibrarySearch found = get_library_vrefnum(kPaperFileType, "Far.pap");
  EXPECT_TRUE(found.found_lib);
  EXPECT_EQ(found.library_folder, scratch.path("a/b"));
  EXPECT_FALSE(get_library_vrefnum(kPaperFileType, "Far.txt").found_lib) << "not of the type";
  EXPECT_FALSE(get_library_vrefnum(kPaperFileType, "../Papers").found_lib);

  CCmdSetPaper far("Far.pap", "Distant", "Distant");
  far.Execute();
  EXPECT_EQ(GetCurrentGrainName(), "Distant");
  EXPECT_EQ(papers.GetSelectedKey(), "Distant");
  // Its icon is the cell's.
  ASSERT_NE(far.GetIcon(), nullptr);
  EXPECT_EQ(*far.GetIcon(), papers.GetCell(0)->Icon());
}

TEST_F(MaterialSelectorsTest, PreviewsLeaveTheCurrentItemAsItWas) {
  OpenPapers("Papers", {{"Dark", 10}, {"Light", 240}});
  CPaperSelector& papers = CPaperSelector::getInstance();
  const std::vector<uint8_t> grainBefore(grain_body, grain_body + 16);
  papers.CreatePreviewIcon(*papers.GetCell(1), 6, 8);
  const std::vector<uint8_t>& preview = papers.GetCell(1)->previewIcon;
  ASSERT_EQ(preview.size(), 8u + 6 * 8 * 4);
  EXPECT_EQ(preview[8], 240) << "the light paper's texel";
  EXPECT_EQ(GetCurrentGrainName(), "Dark");
  EXPECT_EQ(std::vector<uint8_t>(grain_body, grain_body + 16), grainBefore);

  OpenGradients({{"Black to white", Ramp(0x000000, 0xFFFFFF)}, {"Red to blue", Ramp(0xFF0000, 0x0000FF)}});
  CGradSelector& gradients = CGradSelector::getInstance();
  ASSERT_EQ(gradients.GetCellCount(), 2);
  EXPECT_EQ(gradient_state.global_ramp_name, "Black to white");
  gradients.CreatePreviewIcon(*gradients.GetCell(1), 30, 30);
  const std::vector<uint8_t>& square = gradients.GetCell(1)->previewIcon;
  ASSERT_EQ(square.size(), 8u + 64 * 64 * 4) << "a 64 x 64 square whatever the size asked";
  uint32_t first = 0, last = 0;
  std::memcpy(&first, square.data() + 8, 4);
  std::memcpy(&last, square.data() + 8 + 63 * 4, 4);
  EXPECT_EQ(first & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(last & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(gradient_state.global_ramp_name, "Black to white");
}

TEST_F(MaterialSelectorsTest, AGradientPickedBecomesCurrent) {
  OpenGradients({{"Black to white", Ramp(0x000000, 0xFFFFFF)}, {"Red to blue", Ramp(0xFF0000, 0x0000FF)}});
  CGradSelector& gradients = CGradSelector::getInstance();
  gradients.SelectByIndex(1);
  gradients.OnSelectionChanged();
  EXPECT_EQ(gradient_state.global_ramp_name, "Red to blue");
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> command = gradients.GetCommand(0);
  ASSERT_NE(command, nullptr);
  command->Execute();
  EXPECT_EQ(gradient_state.global_ramp_name, "Black to white");
  EXPECT_EQ(gradients.GetSelectedIndex(), 0);
}

class LibraryButtons : public MaterialSelectorsTest {
 protected:
  void SetUp() override {
    MaterialSelectorsTest::SetUp();
    resources = ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    platform::DialogHost::setCurrent(&dialogs);
    install_plain_library_dialog();
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    ResourceStore::Instance().CloseFile(resources);
    MaterialSelectorsTest::TearDown();
  }
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost dialogs{backend};
  short resources = -1;
};

TEST_F(LibraryButtons, AnotherPaperLibraryReplacesTheWorkingCopyAndTheList) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}});
  ASSERT_EQ(CPaperSelector::getInstance().GetCellCount(), 2);
  WriteLibrary(scratch.path("Elsewhere"), kPaperItemType,
               {{"Linen", Paper(70)}, {"Felt", Paper(80)}, {"Rice", Paper(90)}});

  dialogs.script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, scratch.path("Elsewhere")).thenHit(2));
  EXPECT_FALSE(do_paper_library()) << "cancelled";
  EXPECT_EQ(paper_names(), (std::vector<std::string>{"Coarse", "Fine"}));

  dialogs.script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, scratch.path("Elsewhere")).thenHit(1));
  EXPECT_TRUE(do_paper_library());
  EXPECT_EQ(paper_library.path, scratch.path("Papers")) << "the working copy stays where it was";
  EXPECT_EQ(paper_names(), (std::vector<std::string>{"Linen", "Felt", "Rice"}));
  EXPECT_EQ(CPaperSelector::getInstance().GetCellCount(), 3);
  EXPECT_EQ(GetCurrentGrainName(), "Linen");

  // A changed library asks first; Cancel keeps it.
  materials_state.grain_modified = true;
  alerts.cautionAnswer = 2;
  EXPECT_FALSE(do_paper_library());
  EXPECT_EQ(alerts.shown.back(), kAlertLibraryChanged);
}

TEST_F(LibraryButtons, AnotherGradientLibraryIsOpenedAndItsPathGiven) {
  OpenGradients({{"Black to white", Ramp(0x000000, 0xFFFFFF)}});
  WriteLibrary(scratch.path("More"), kGradientItemType, {{"Sunset", Ramp(0xFF8000, 0x400080)}});
  // Libraries come with their icons.
  ASSERT_TRUE(open_ramp_file(scratch.path("More")));
  build_ramp_icons();
  ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
  std::string chosen;
  dialogs.script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, scratch.path("More")).thenHit(1));
  EXPECT_TRUE(ramp_library_btn_proc(chosen));
  EXPECT_EQ(chosen, scratch.path("More"));
  EXPECT_EQ(CGradSelector::getInstance().GetKey(0), "Sunset");
  EXPECT_EQ(gradient_state.global_ramp_name, "Sunset");

  chosen.clear();
  dialogs.script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, scratch.path("Gradients")).thenHit(2));
  EXPECT_FALSE(ramp_library_btn_proc(chosen));
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(GetRampFileName(), "More");
}

// The workspace's settings of the current workspace: which papers and gradients show, in which
// order and under which names.
class WorkspaceFilter : public MaterialSelectorsTest {
 protected:
  void SetUp() override {
    MaterialSelectorsTest::SetUp();
    CWorkspaceManager::finalize();
    CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
    manager.SetWorkspacesFolder(scratch.path("Workspaces"));
    const std::string file = manager.GetCurrentWorkspaceSettingsFileName();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                           "<document key=\"Root\" visible=\"1\" name=\"\">\n"
                           " <libraries key=\"Libraries\" visible=\"1\" name=\"\">\n"
                           "  <papers key=\"Papers\" visible=\"1\" name=\"\">\n"
                           "   <paper key=\"Fine\" visible=\"1\" name=\"Very Fine\"></paper>\n"
                           "   <paper key=\"Gone\" visible=\"1\" name=\"\"></paper>\n"
                           "   <paper key=\"Coarse\" visible=\"0\" name=\"\"></paper>\n"
                           "  </papers>\n"
                           "  <gradients key=\"Gradients\" visible=\"1\" name=\"\">\n"
                           "   <gradient key=\"Black to white\" visible=\"0\" name=\"\"></gradient>\n"
                           "   <gradient key=\"Red to blue\" visible=\"0\" name=\"\"></gradient>\n"
                           "  </gradients>\n"
                           " </libraries>\n"
                           "</document>\n";
    manager.LoadCurrentWorkspaceSettings();
  }
  void TearDown() override {
    CWorkspaceManager::finalize();
    MaterialSelectorsTest::TearDown();
  }
  static std::string Shown(const CMaterialSelector& selector) {
    std::string out;
    for (int i = 0; i < selector.GetCellCount(); ++i) {
      const std::string key = selector.GetKey(i), name = selector.GetDisplayName(i);
      out += (out.empty() ? "" : " ") + key + (name.empty() || name == key ? "" : "=" + name);
    }
    return out;
  }
};

TEST_F(WorkspaceFilter, TheDisplayedListFollowsTheWorkspaceAndTheWorkspaceListHasEverything) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Linen", 60}, {"Fine", 120}, {"Rice", 90}});
  CPaperSelector& papers = CPaperSelector::getInstance();
  EXPECT_EQ(Shown(papers), "Fine=Very Fine Linen Rice") << "hidden out, the rest after the named ones";
  EXPECT_EQ(papers.GetSelectedKey(), "Fine");
  EXPECT_EQ(GetCurrentGrainName(), "Fine") << "the first shown paper is chosen";
  EXPECT_EQ(Shown(CPaperSelector::getWorkspaceInstance()), "Coarse Linen Fine Rice");

  // Every gradient hidden: the first one hidden stays, so that the list is never empty.
  OpenGradients({{"Red to blue", Ramp(0xFF0000, 0x0000FF)}, {"Black to white", Ramp(0x000000, 0xFFFFFF)}});
  EXPECT_EQ(Shown(CGradSelector::getInstance()), "Black to white");
  EXPECT_EQ(CGradSelector::getInstance().GetSelectedIndex(), 0);
}

TEST_F(MaterialSelectorsTest, InitSelectorsMakesTheListsAndResetSelectorsReadsTheLibrariesAgain) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}});
  OpenGradients({{"Black to white", Ramp(0x000000, 0xFFFFFF)}, {"Red to blue", Ramp(0xFF0000, 0x0000FF)}});
  gradient_state.global_ramp_name.clear();
  const std::string flat = GetCurrentGrainName();
  InitSelectors();
  EXPECT_EQ(CGradSelector::getWorkspaceInstance().GetCellCount(), 2);
  EXPECT_EQ(CPaperSelector::getWorkspaceInstance().GetCellCount(), 2);
  EXPECT_EQ(gradient_state.global_ramp_name, "Black to white") << "the shown gradient applies";
  EXPECT_EQ(GetCurrentGrainName(), flat) << "painting starts on the paper it had";

  // Another library: without the workspace's lists only the shown lists follow.
  OpenPapers("More Papers", {{"Linen", 60}, {"Felt", 80}, {"Rice", 90}});
  CPaperSelector::getInstance();
  WriteLibrary(scratch.path("More Gradients"), kGradientItemType, {{"Sunset", Ramp(0xFF8000, 0x400080)}});
  ASSERT_TRUE(open_ramp_file(scratch.path("More Gradients")));
  build_ramp_icons();
  ResetSelectors(false);
  EXPECT_EQ(CGradSelector::getInstance().GetKey(0), "Sunset");
  EXPECT_EQ(gradient_state.global_ramp_name, "Sunset");
  EXPECT_EQ(CPaperSelector::getInstance().GetCellCount(), 3);
  EXPECT_EQ(CGradSelector::getWorkspaceInstance().GetCellCount(), 2);
  EXPECT_EQ(CPaperSelector::getWorkspaceInstance().GetCellCount(), 2);
  ResetSelectors(true);
  EXPECT_EQ(CGradSelector::getWorkspaceInstance().GetCellCount(), 1);
  EXPECT_EQ(CPaperSelector::getWorkspaceInstance().GetKey(2), "Rice");
}

}  // namespace
