// The effect command frame, through a small effect made here (it is not shipped): a tint that
// lifts one channel towards white by an amount, with a slider, a pop-up for the channel and a
// preview pane, run headless with scripted answers. OK applies with progress and one undo step,
// Cancel puts back what the slider and pop-up changed, a stop mid-run leaves document, undo list
// and script as they were, a shaped selection changes only what it selects, a text layer is
// committed first or left alone, a recorded token replays without the dialog, and a group or no
// document does nothing. The dialog is compared with reference images; the token's text form
// round-trips.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "effect_document.h"
#include "app/effects/EffectCommandDialog.h"
#include "effects/core/EffectCommand.h"
#include "effects/core/EffectRows.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "headless_dialogs.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/LayerKinds.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "raster/Queue.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace effecttest {
namespace {

// ---- the fixture effect ----------------------------------------------------------------------

constexpr uint16_t kTintToken = 339;
constexpr short kTintDialog = 30001;
constexpr int kOk = 1, kCancel = 2, kAmountItem = 4, kChannelItem = 5;
constexpr short kChannelMenu = 212;  // a pop-up menu of the shipped texts with four items

float tint_amount = 0.5f;
short tint_channel = 1;  // 1 red, 2 green, 3 blue
double tint_gain = 1.0;
int32_t tint_steps = 1;
unsigned char tint_darken = 0;  // towards black instead
bool tint_use_mask = false;

bool tint_rect(picture* pic, Rect* rect, bool use_mask, bool preview);
bool proc_tint(short op, session_channel* channel, token_header* header, char** line, bool);

const effects::EffectSetting kTintSettings[] = {
    {"amount", effects::SettingKind::Float, &tint_amount, 0.0, 1.0, 184, 0.01, 0},
    {"channel", effects::SettingKind::Short, &tint_channel, 1, 3, 185, 0, 0},
    {"gain", effects::SettingKind::Double, &tint_gain, 0.0, 4.0, 186, 0.1, 0},
    {"steps", effects::SettingKind::Long, &tint_steps, 1, 10, 187, 0, 0},
    {"darken", effects::SettingKind::Flag, &tint_darken, 0, 1, 188, 0, 0},
};
const effects::EffectSlider kTintSliders[] = {{kAmountItem, 0, 0, 0x10000, 655, 56, kReadoutPercent}};
const effects::EffectPopup kTintPopups[] = {{kChannelItem, 1, kChannelMenu}};
const effects::EffectCommand kTint{kTintToken,   "fixture_tint", kTintDialog, 1,         kTintSettings,
                                   kTintSliders, kTintPopups,    tint_rect,   proc_tint, &tint_use_mask};

bool tint_rect(picture* pic, Rect* rect, bool use_mask, bool preview) {
  const int shift = tint_channel == 1 ? 16 : tint_channel == 2 ? 8 : 0;
  const double amount = std::clamp(double(tint_amount) * tint_gain, 0.0, 1.0);
  return effects::effect_rows(
      pic, *rect, use_mask, preview, kTint.progress_title, [&](uint32_t* row, short, short, short count) {
        for (short i = 0; i < count; ++i) {
          const uint32_t v = (row[i] >> shift) & 0xFF;
          const uint32_t moved = tint_darken ? v - uint32_t(std::lround(v * amount))
                                             : v + uint32_t(std::lround((255 - v) * amount));
          row[i] = (row[i] & ~(0xFFu << shift)) | moved << shift;
        }
      });
}
void do_tint(short from_script) { effects::do_effect(kTint, from_script, effects::effect_dialog); }
bool proc_tint(short op, session_channel* channel, token_header* header, char** line, bool) {
  return effects::proc_effect(kTint, op, channel, header, line);
}

// The fixture's dialog: OK, Cancel, the pane, the amount slider and the channel pop-up.
platform::DialogTemplate TintTemplate() {
  using T = platform::DialogItemType;
  platform::DialogTemplate t;
  t.visible = false;
  t.width = 320;
  t.height = 200;
  t.defaultItem = kOk;
  t.cancelItem = kCancel;
  t.title = "Tint";
  auto item = [](T type, int x, int y, int w, int h, std::string text = "", int16_t id = 0) {
    platform::DialogTemplateItem i;
    i.type = type;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    i.text = std::move(text);
    i.resourceId = id;
    return i;
  };
  t.items = {item(T::Button, 226, 164, 78, 22, "OK"), item(T::Button, 136, 164, 78, 22, "Cancel"),
             item(T::UserItem, 16, 16, 288, 80), item(T::UserItem, 16, 104, 288, 20),
             item(T::PopupButton, 16, 132, 180, 20, "", kChannelMenu)};
  return t;
}

int dialogsLoaded = 0;
platform::Dialog* (*realLoad)(short) = nullptr;
platform::Dialog* LoadTint(short id) {
  ++dialogsLoaded;
  if (id != kTintDialog) return realLoad ? realLoad(id) : nullptr;
  platform::DialogHost* host = platform::DialogHost::current();
  return host ? new platform::Dialog(*host, TintTemplate(), id, platform::Dialog::Showing::Hidden) : nullptr;
}

// ---- the cases -------------------------------------------------------------------------------

class EffectCommandTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    // Slider labels and pop-up menus as the shipped texts give them.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    realLoad = effect_dialog_kit().load_dialog;
    effect_dialog_kit().load_dialog = LoadTint;
    dialogsLoaded = 0;
    tint_amount = 0.5f;
    tint_channel = 1;
    tint_gain = 1.0;
    tint_steps = 1;
    tint_darken = 0;
    Grey();
  }
  void TearDown() override {
    EffectDocument::TearDown();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    FcConfigSetCurrent(nullptr);
  }
  void Grey() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00000000u | uint32_t((x * 4) << 16 | (y * 6) << 8 | 0x40));
  }
  platform::DialogScript& script() { return dialogs.host.script(); }
  // A press in the middle of the slider's track, queued for the dialog to handle.
  void PressSlider(platform::Dialog& d, double along) {
    const platform::Rect content = d.contentBounds(), item = d.itemRect(kAmountItem);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = {content.x + item.x + int(item.width * along), content.y + item.y + item.height / 2};
    dialogs.backend.inject(down);
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    dialogs.backend.inject(up);
  }
  // The expected tint of one pixel.
  static uint32_t Tinted(uint32_t v, int shift, double amount) {
    const uint32_t c = (v >> shift) & 0xFF;
    return (v & ~(0xFFu << shift)) | (c + uint32_t(std::lround((255 - c) * amount))) << shift;
  }

  ScopedRestore<float> amount_{tint_amount};
  ScopedRestore<short> channel_{tint_channel};
  ScopedRestore<double> gain_{tint_gain};
  ScopedRestore<int32_t> steps_{tint_steps};
  ScopedRestore<unsigned char> darken_{tint_darken};
  ScopedRestore<LayerCommandHooks> commands_{layer_command_hooks()};
  ScopedRestore<effects::RowAllocator> allocator_{effects::row_allocator};
  HeadlessDialogs dialogs;
};

TEST_F(EffectCommandTest, OkAppliesWithProgressAndOneUndoStep) {
  const std::vector<uint32_t> before = All();
  script().push(platform::DialogAnswer::hit(kOk, kTintDialog));
  do_tint(0);
  EXPECT_EQ(dialogsLoaded, 1);
  EXPECT_EQ(At(7, 3), Tinted(before[size_t(3 * kWidth + 7)], 16, 0.5));
  EXPECT_GT(log.reports, 0) << "the run showed its progress";
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTintToken));
  EXPECT_EQ(bytes_of(*recording).size(), 8u + 4 + 2 + 12 + 4 + 1 + 1) << "values and a pad to an even length";
  EXPECT_TRUE(bool(doc->changed));
  undo(false);
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(EffectCommandTest, CancelPutsBackWhatTheSliderAndPopupChanged) {
  std::vector<float> amountsSeen;
  platform::DialogAnswer answer;
  answer.templateId = kTintDialog;
  answer.thenLook([&](platform::Dialog& d) { PressSlider(d, 0.3); });
  answer.thenHit(3);  // the press is handled first; a hit in the pane does nothing more
  answer.thenLook([&](platform::Dialog& d) {
    amountsSeen.push_back(tint_amount);
    d.setItemValue(kChannelItem, 3);
  });
  answer.thenHit(kChannelItem);
  answer.thenLook([&](platform::Dialog&) { amountsSeen.push_back(float(tint_channel)); });
  answer.thenHit(kCancel);
  script().push(answer);
  const std::vector<uint32_t> before = All();
  do_tint(0);
  ASSERT_EQ(amountsSeen.size(), 2u);
  EXPECT_NE(amountsSeen[0], 0.5f) << "the slider changed the setting live";
  EXPECT_EQ(amountsSeen[1], 3.0f) << "the pop-up changed the channel live";
  EXPECT_EQ(tint_amount, 0.5f);
  EXPECT_EQ(tint_channel, 1);
  EXPECT_EQ(platform::MenuList::instance().find(kChannelMenu), nullptr) << "the pop-up's menu went with it";
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(EffectCommandTest, OkKeepsThePopupChoiceAndAppliesIt) {
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kChannelItem, kTintDialog);
  answer.looks.emplace_back(0, [](platform::Dialog& d) { d.setItemValue(kChannelItem, 2); });
  answer.thenHit(kOk);
  script().push(answer);
  const std::vector<uint32_t> before = All();
  do_tint(0);
  EXPECT_EQ(tint_channel, 2);
  EXPECT_EQ(At(4, 4), Tinted(before[size_t(4 * kWidth + 4)], 8, 0.5));
}

TEST_F(EffectCommandTest, AStopMidRunLeavesEverythingAsItWas) {
  for (short from_script : {0, 1}) {
    SCOPED_TRACE(from_script ? "played back" : "from the dialog");
    log = HostLog{};
    log.stopAfter = 5;
    if (!from_script) script().push(platform::DialogAnswer::hit(kOk, kTintDialog));
    const std::vector<uint32_t> before = All();
    do_tint(from_script);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
    EXPECT_TRUE(log.alerts.empty()) << "a stop is no failure";
  }
}

TEST_F(EffectCommandTest, AnOvalSelectionChangesOnlySelectedPixels) {
  // The document's top bytes hold the selection: 0 inside an oval, 255 outside.
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  auto inside = [&](int x, int y) {
    const double dx = (x + 0.5 - cx) / 20.0, dy = (y + 0.5 - cy) / 12.0;
    return dx * dx + dy * dy <= 1.0;
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, (inside(x, y) ? 0u : 0xFF000000u) | (At(x, y) & 0x00FFFFFFu));
  SelectShape(Rect{short(cy - 12), short(cx - 20), short(cy + 12), short(cx + 20)});
  doc->effect_rect = doc->selection_bounds;
  const std::vector<uint32_t> before = All();
  do_tint(1);
  EXPECT_TRUE(tint_use_mask);
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t was = before[size_t(y * kWidth + x)];
      if (inside(x, y)) {
        EXPECT_EQ(At(x, y), Tinted(was, 16, 0.5)) << x << ", " << y;
        ++changed;
      } else {
        ASSERT_EQ(At(x, y), was) << "outside the oval at " << x << ", " << y;
      }
    }
  EXPECT_GT(changed, 500);
  // A plain rectangle needs no mixing.
  undo(false);
  SelectRectangle(Rect{2, 2, 10, 10});
  do_tint(1);
  EXPECT_FALSE(tint_use_mask);
}

platform::Dialog* NoDialog(short) { return nullptr; }
bool NoPane(platform::Dialog*, picture*, const Rect*, const Rect*, bool, bool, bool) { return false; }
slider* NoSlider(Rect*, long, long, long*, platform::Dialog*, void (*)(), const char*, long, short) {
  return nullptr;
}
void* NoMemory(std::size_t) { return nullptr; }

TEST_F(EffectCommandTest, WhatCannotBeHadEndsTheCommandWithNothingChanged) {
  struct Case {
    const char* name;
    void (*starve)();
    short from_script;
    std::vector<short> alerts;
  } const cases[] = {
      {"no dialog", [] { effect_dialog_kit().load_dialog = NoDialog; }, 0, {}},
      {"no preview pane", [] { effect_dialog_kit().preview_init = NoPane; }, 0, {}},
      {"no slider", [] { effect_dialog_kit().make_slider_readout = NoSlider; }, 0, {11}},
      {"no row buffers", [] { effects::row_allocator = NoMemory; }, 1, {11}},
  };
  const EffectDialogKit kit = effect_dialog_kit();
  const effects::RowAllocator heap = effects::row_allocator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log = HostLog{};
    c.starve();
    tint_amount = 0.5f;
    if (!c.from_script) {
      // Were the dialog shown, the slider would move before OK.
      platform::DialogAnswer answer;
      answer.thenLook([&](platform::Dialog& d) { PressSlider(d, 0.3); });
      answer.thenHit(3).thenHit(kOk);
      script().push(answer);
    }
    const std::vector<uint32_t> before = All();
    do_tint(c.from_script);
    script().clear();
    effect_dialog_kit() = kit;
    effects::row_allocator = heap;
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
    EXPECT_EQ(tint_amount, 0.5f);
    EXPECT_EQ(log.alerts, c.alerts);
  }
}

int commitAsked = 0;
bool RefuseCommit(cruiser*) {
  ++commitAsked;
  return false;
}

TEST_F(EffectCommandTest, ALayerThatMustBeCommittedIsAskedForAndRefusalChangesNothing) {
  auto* text = new layer;
  text->kind = kind_with(&LayerKind::text_item);
  insqueue(doc->members.prev, text);
  set_floating_picture(doc, text);
  commitAsked = 0;
  layer_command_hooks().commit_all_dialog = RefuseCommit;
  const std::vector<uint32_t> before = All();
  do_tint(0);
  EXPECT_EQ(commitAsked, 1);
  EXPECT_EQ(dialogsLoaded, 0) << "no effect dialog after a refusal";
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  EXPECT_EQ(doc->current_layer, text);
  set_floating_picture(doc, nullptr);
  remqueue(text);
  delete text;
}

TEST_F(EffectCommandTest, AGroupOrNoDocumentDoesNothing) {
  auto* group = new cruiser_group;
  group->kind = kind_with(&LayerKind::group);
  insqueue(doc->members.prev, group);
  set_floating_picture(doc, group);
  const std::vector<uint32_t> before = All();
  for (short from_script : {0, 1}) do_tint(from_script);
  set_floating_picture(doc, nullptr);
  remqueue(group);
  delete group;
  canvas::main_buffer = nullptr;
  for (short from_script : {0, 1}) do_tint(from_script);
  canvas::main_buffer = doc;
  EXPECT_EQ(dialogsLoaded, 0);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(EffectCommandTest, ARecordedTokenReplaysWithoutTheDialog) {
  tint_amount = 0.25f;
  tint_channel = 3;
  tint_gain = 2.0;
  tint_darken = 1;
  script().push(platform::DialogAnswer::hit(kOk, kTintDialog));
  const std::vector<uint32_t> before = All();
  do_tint(0);
  const std::vector<uint32_t> applied = All();
  const Bytes token = bytes_of(*recording);
  ASSERT_FALSE(token.empty());
  undo(false);
  ASSERT_EQ(All(), before);

  tint_amount = 0.9f;
  tint_channel = 1;
  tint_gain = 1.0;
  tint_darken = 0;
  dialogsLoaded = 0;
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_EQ(header.token, kTintToken);
  EXPECT_TRUE(proc_tint(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(dialogsLoaded, 0);
  EXPECT_EQ(All(), applied);
  EXPECT_EQ(tint_amount, 0.25f);
  EXPECT_EQ(tint_channel, 3);
  EXPECT_EQ(tint_gain, 2.0);
  EXPECT_EQ(tint_darken, 1);
}

TEST_F(EffectCommandTest, TheTokenTextRoundTrips) {
  struct Case {
    const char* line;
    bool parses;
    const char* printed;
  } const cases[] = {
      {" amount 0.25 channel 2 gain 1.5 steps 7 darken 1\r", true,
       "fixture_tint amount 0.25000 channel 2 gain 1.50000 steps 7 darken 1\n"},
      {" amount 3 channel 9 gain -1 steps 40 darken 5\r", true,
       "fixture_tint amount 1.00000 channel 3 gain 0.00000 steps 10 darken 1\n"},
      {" amount 0.25 channel 2 gain 1.5 steps 7\r", false, ""},
      {" amount 0.25 colour 2 gain 1.5 steps 7 darken 0\r", false, ""},
      {" amount 0.25 channel 2 gain 1.5 steps 7 darken 0 more\r", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    std::string line = c.line;
    char* cursor = line.data();
    EXPECT_EQ(proc_tint(kHandlerParseText, writer.get(), nullptr, &cursor, false), c.parses);
    if (!c.parses) continue;
    const Bytes token = bytes_of(*writer);
    EXPECT_EQ(token.size(), 32u);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(token);
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_TRUE(proc_tint(kHandlerPrintText, reader.get(), &header, nullptr, false));
    script_output_file() = nullptr;
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.printed);
    std::free(text);
  }
}

TEST_F(EffectCommandTest, TheScriptListShowsEachValueInItsForm) {
  auto writer = open_memory_writer(false);
  std::string line = " amount 0.25 channel 2 gain 1.5 steps 7 darken 1\r";
  char* cursor = line.data();
  ASSERT_TRUE(proc_tint(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  const Bytes token = bytes_of(*writer);
  ScriptListRows listed;
  ASSERT_TRUE(ScriptListRows::describe(proc_tint, token));
  struct Row {
    uint16_t kind;
    int32_t offset;
  } const want[] = {
      {kSlSliderFloat, 8}, {kSlPopup, 12}, {kSlSliderDouble, 14}, {kSlLong, 26}, {kSlCharCheckBox, 30}};
  ASSERT_EQ(ScriptListRows::rows().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(ScriptListRows::rows()[i].kind, want[i].kind) << i;
    EXPECT_EQ(ScriptListRows::rows()[i].offset, want[i].offset) << i;
  }
  EXPECT_EQ(ScriptListRows::rows()[1].first_extra, uint16_t(kChannelMenu));
  EXPECT_EQ(tint_amount, 0.5f) << "listing a token leaves the settings alone";
  EXPECT_FALSE(ScriptListRows::describe(proc_tint, Bytes(token.begin(), token.end() - 2))) << "cut short";
}

TEST_F(EffectCommandTest, AShortTokenFailsAndChangesNothing) {
  // The header and the amount only: every op that reads values fails, and play sets nothing.
  auto writer = open_memory_writer(false);
  token_header h{kTintToken, 0, 32};
  token_put_inner(writer.get(), &h, sizeof h, kValueHeader);
  const float amount = 0.75f;
  token_put_inner(writer.get(), &amount, 4, kValueLongs4);
  const Bytes token = bytes_of(*writer);
  const std::vector<uint32_t> before = All();
  for (short op : {kHandlerPrintText, kHandlerPlayBack}) {
    SCOPED_TRACE(op);
    auto reader = open_memory_reader(token);
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_FALSE(proc_tint(op, reader.get(), &header, nullptr, false));
  }
  EXPECT_EQ(tint_amount, 0.5f);
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(proc_tint(7, nullptr, nullptr, nullptr, false)) << "an unknown op is no failure";
}

TEST_F(EffectCommandTest, TheDialogShowsSliderAndPaneAsTheReferencesDo) {
  struct Case {
    const char* name;
    float amount;
  } const cases[] = {{"effect-frame-dialog-none.png", 0.0f}, {"effect-frame-dialog-full.png", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tint_amount = c.amount;
    platform::DialogAnswer answer;
    answer.templateId = kTintDialog;
    answer.thenLook(
        [&](platform::Dialog& d) { referencescreens::ExpectLikeReference(dialogs.Shot(d), c.name, 24); });
    answer.thenHit(kCancel);
    script().push(answer);
    do_tint(0);
  }
  EXPECT_EQ(Frames(), 0) << "the pane changes nothing";
}

}  // namespace
}  // namespace effecttest
