// The effects table against the command table and the script registry: an effect is one row, so
// each row must reach its command row, its handler and its token, and nothing may reach an effect
// handler past the table. Run on a document, each row's command shows a dialog only when the row
// names one, and the undo step it opens carries the row's undo label.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "TestPaths.h"
#include "app/menus/CommandsTable.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectScripts.h"
#include "app/effects/LastEffectMemory.h"
#include "docwindow/view/ViewToggles.h"
#include "picture/model/PictureState.h"
#include "ScopedRestore.h"
#include "effect_document.h"
#include "headless_dialogs.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "effects/canvas/CanvasSize.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "platform/dialogs/DialogRecorder.h"
#include "selection/marquee/MarqueeEdges.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

TEST(EffectsTableTest, EveryRowIsACommandRowBoundToItsHandler) {
  std::set<std::string> keys;
  for (const EffectCommandRow& row : effect_commands()) {
    SCOPED_TRACE(row.key);
    EXPECT_TRUE(keys.insert(row.key).second) << "one row per key";
    const UIITEM_DATA* command = find_command_row(row.key);
    ASSERT_NE(command, nullptr) << "no command row has the key";
    ASSERT_NE(command->handlerName, nullptr);
    EXPECT_STREQ(command->handlerName, row.handler_name);
    EXPECT_EQ(command->handler, row.handler) << "the command runs the row's handler";
    EXPECT_EQ(get_handler(row.key), row.handler);
    EXPECT_EQ(effect_command_handler(row.key), row.handler);
  }
  EXPECT_EQ(effect_command_handler("MenuFile|Quit"), nullptr);
  EXPECT_EQ(effect_command_handler(nullptr), nullptr);
}

TEST(EffectsTableTest, EveryCommandRowOfAnEffectHandlerIsInTheTable) {
  std::set<CommandHandler> handlers;
  std::set<std::string> keys;
  for (const EffectCommandRow& row : effect_commands()) {
    handlers.insert(row.handler);
    keys.insert(row.key);
  }
  for (const UIITEM_DATA& command : g_itemData) {
    if (!command.handler || !handlers.count(command.handler)) continue;
    EXPECT_TRUE(keys.count(command.key)) << command.key << " runs an effect the table does not list";
  }
}

TEST(EffectsTableTest, EveryTokenPlaysBackThroughItsRowsHandler) {
  const std::span<const script_handler> scripts = effect_script_handlers();
  ASSERT_TRUE(initialize_scripts(scripts));
  for (const EffectCommandRow& row : effect_commands()) {
    SCOPED_TRACE(row.key);
    if (!row.token) {
      EXPECT_EQ(row.proc, nullptr) << "a row without a token names no script handler";
      EXPECT_NE(effect_command_handler(row.key), nullptr);
      continue;
    }
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), row.proc), scripts.end()) << "registered at start-up";
    token_header header{row.token, 0, kTokenHeaderSize};
    EXPECT_EQ(handler_for_token(header), row.proc) << "token " << row.token;
  }
  for (script_handler h : scripts)
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), h), 1) << "each handler registers once";
  terminate_scripts();
}

class EffectRowsRunTest : public effecttest::EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    init_edges(doc);  // the selection's outline, which Auto Select traces
    // Printable Colors separates through the shipped printer.
    InstallFlippers();
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  void TearDown() override {
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    cleanup_edges(doc);
    EffectDocument::TearDown();
    FcConfigSetCurrent(nullptr);  // the dialogs' texts made a font configuration
  }
  // The dialogs (not the alerts) shown since the recorder was last cleared.
  int DialogsShown() {
    int n = 0;
    for (const platform::DialogRecord& r : dialogs.host.recorder().records())
      n += r.kind == platform::DialogKind::Dialog;
    return n;
  }

  effecttest::HeadlessDialogs dialogs;
};

// The rows run one after the other on a painted document, each dialog answered with OK (and
// Cancel should it stay open), so that Fade finds the step before it to take back.
TEST_F(EffectRowsRunTest, ARowShowsItsDialogAndLabelsItsUndoStep) {
  // Canvas Size's dialog opens with no margin, and a change that grows no side is a crop.
  const std::map<std::string, short> kLabelOnOk = {{"MenuCanvas|Canvas_Size", kMenuTextCrop}};
  // What a plain document may lack for these: a colour set, a selection or a mask channel to
  // feather, a size other than its own, a layer to turn or scale.
  const std::set<std::string> kNoStepHere = {"MenuTonalControl|Posterize_Color_Set",
                                             "MenuSelect|Feather",
                                             "MenuMasksPal|Feather",
                                             "MenuCanvas|Resize",
                                             "MenuOrientation|Rotate",
                                             "MenuOrientation|Scale",
                                             "MenuEsoterica|Place_Elements",  // no brush engine here
                                             "MenuEsoterica|Auto_Clone",
                                             "MenuEsoterica|Auto_Tarsinel",  // no clone source
                                             "MenuOrientation|Distort"};
  // Distort shapes its quadrilateral over the document window, which a headless document lacks.
  const std::set<std::string> kNeedsWindow = {"MenuOrientation|Distort"};
  for (const EffectCommandRow& row : effect_commands()) {
    if (!row.token) continue;  // another key of a command the table runs elsewhere
    SCOPED_TRACE(row.key);
    Paint();
    dialogs.host.recorder().clear();
    dialogs.host.script().push(platform::DialogAnswer::hit(1).thenHit(2));
    const undo_stack_entry* before = top_undo_frame(doc);
    row.handler(CMDParams(0, 0, true));
    dialogs.host.script().clear();
    if (!kNeedsWindow.count(row.key)) {
      EXPECT_EQ(DialogsShown() > 0, row.has_dialog) << "the row's dialog, and only it, asks";
    }
    const undo_stack_entry* after = top_undo_frame(doc);
    if (row.undo_label == 0) {
      EXPECT_EQ(after, before) << "the run changes the step on top";
    } else if (after == before) {
      EXPECT_TRUE(kNoStepHere.count(row.key)) << "the run opens its step";
    } else {
      const auto other = kLabelOnOk.find(row.key);
      EXPECT_EQ(after->menu_text_id, other != kLabelOnOk.end() ? other->second : row.undo_label);
    }
  }
}

// A run becomes the Last Effect whether its dialog was answered with OK or Cancel; a command that
// did nothing leaves the Last Effect as it was.
TEST_F(EffectRowsRunTest, TheLastEffectFollowsWhatTheCommandDid) {
  struct Case {
    const char* key;
    int answer;     // the dialog's button (0: the command shows none)
    bool on_layer;  // a plain image layer is current
    bool last;
  } const cases[] = {
      {"MenuSurfaceControl|Dye_Concentration", 2, false, true},
      {"MenuTonalControl|Equalize", 2, false, true},
      {"MenuFocus|Motion_Blur", 2, false, true},
      {"MenuEsoterica|Pop_Art_Fill", 2, false, true},
      {"MenuOrientation|Flip_Horizontal", 0, false, true},
      {"MenuOrientation|Commit_Transform", 0, false, false},
      {"MenuOrientation|Commit_Transform", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << (c.on_layer ? " on a layer" : ""));
    reset_last_effects();
    Paint();
    if (c.on_layer) set_floating_picture(doc, AddLayer(Rect{2, 3, 12, 13}));
    const std::vector<uint32_t> before = All();
    const int frames = Frames();
    if (c.answer) dialogs.host.script().push(platform::DialogAnswer::hit(c.answer));
    effect_command_handler(c.key)(CMDParams(0, 0, true));
    EXPECT_TRUE(dialogs.host.script().empty());
    dialogs.host.script().clear();
    EXPECT_EQ(last_effect() == c.key, c.last) << last_effect();
    if (c.answer == 2 || !c.last) {
      EXPECT_EQ(All(), before);
      EXPECT_EQ(Frames(), frames);
    }
  }
  reset_last_effects();
}

// Brightness/Contrast with tracing paper on over a clone source asks to turn it off first:
// declined, nothing changes, not even the Last Effect.
TEST_F(EffectRowsRunTest, BrightnessContrastOverTracingPaperAsksFirst) {
  constexpr short kTracingPaperAlert = 81;
  ScopedRestore<picture*> source{clone_source};
  std::unique_ptr<picture> other(make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00808080, false));
  clone_source = other.get();
  toggle_tracing_paper(true);
  ASSERT_TRUE(tracing_paper_shown());
  reset_last_effects();
  Paint();
  const std::vector<uint32_t> before = All();
  dialogs.host.recorder().clear();
  dialogs.host.script().push(platform::DialogAnswer::hit(2, kTracingPaperAlert));
  CMDBrightnessContrast(CMDParams(0, 0, true));
  EXPECT_TRUE(dialogs.host.script().empty());
  EXPECT_EQ(DialogsShown(), 0) << "declined: no dialog";
  EXPECT_TRUE(tracing_paper_shown());
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_EQ(last_effect(), kFirstLastEffect);
  // Accepted: tracing paper goes and the dialog follows.
  dialogs.host.script().push(platform::DialogAnswer::hit(1, kTracingPaperAlert));
  dialogs.host.script().push(platform::DialogAnswer::hit(2));
  CMDBrightnessContrast(CMDParams(0, 0, true));
  EXPECT_TRUE(dialogs.host.script().empty());
  EXPECT_FALSE(tracing_paper_shown());
  EXPECT_EQ(DialogsShown(), 1);
  EXPECT_EQ(last_effect(), std::string("MenuTonalControl|BrightnessContrast"));
  clear_tracing_paper();
  reset_last_effects();
}

}  // namespace
