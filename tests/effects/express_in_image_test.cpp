// Express in Image as a user and a script meet it, headless: the dialog's OK recolours the
// document through the gradient by luminance as one undoable step and records the bias, Cancel
// changes nothing and keeps the bias, a press on the bias slider redraws the preview and OK takes
// the slider's value; the script steps play back without a dialog, and a captured gradient comes
// from the document's top row, or its left column when the area is higher than wide. On a layer the
// layer changes: a group is refused, a layer that is no image layer is committed first (a refusal
// ends), and undo gives the layer back.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/colour/GradientCommandTokens.h"
#include "app/colour/GradientCommands.h"
#include "app/effects/PreviewPane.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/hooks/EffectHooks.h"
#include "base/ResourceStore.h"
#include "effect_document.h"
#include "app/effects/EffectDialogKit.h"
#include "effects/core/EffectsHooks.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientExpress.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/gradients/GradientLibraryTokens.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Picture.h"
#include "raster/Queue.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

constexpr short kExpressDialog = 38;
constexpr int kOk = 1, kCancel = 2, kBiasItem = 4;
// The gradient runs blue, green, red, so at bias 0 black turns blue and white turns red, and the
// middle is green.
constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00, kRed = 0xFF0000;

// The count is stored apart from the colours and has to agree with their number.
std::vector<uint8_t> ThreeColours() {
  GradientRecord r;
  r.kind = kGradientColourTable;
  r.colors = {kBlue, kGreen, kRed};
  r.count = 3;
  return gradient_record_bytes(r);
}

// A press at `fraction` of the bias slider's width, queued when the dialog is loaded.
platform::HeadlessBackend* pressOn = nullptr;
// Global, so a value set by one case stays for the next; cases that need a certain place set it
// themselves.
double pressAt = 0.5;
platform::Dialog* (*realLoad)(short) = nullptr;
// Stands in for the kit's load function. The command runs the dialog to its end before it returns,
// so a test cannot click in between; the press is queued as soon as the dialog exists. With
// pressOn null the dialog is just loaded.
platform::Dialog* LoadAndPress(short id) {
  platform::Dialog* d = realLoad(id);
  if (d && pressOn) {
    const platform::Rect content = d->contentBounds(), slider = d->itemRect(kBiasItem);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    // The slider's rectangle is relative to the dialog's content, while events use the backend's
    // coordinates, so the content's origin is added.
    down.where = {content.x + slider.x + int(slider.width * pressAt),
                  content.y + slider.y + slider.height / 2};
    pressOn->inject(down);
    // The release is at the same point as the press, so the slider is clicked and not dragged.
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    pressOn->inject(up);
  }
  return d;
}
int redraws = 0;
// The pane's image each time the dialog wrote it.
std::vector<std::vector<uint32_t>> panes;
void (*realWriteEnd)(uint32_t*, short) = nullptr;
void SeeWriteEnd(uint32_t* rows, short count) {
  // The real function goes first, so that the copy taken next holds the finished image.
  realWriteEnd(rows, count);
  panes.push_back(preview_displayed());
}
void (*realInval)() = nullptr;
void CountInval() {
  ++redraws;
  realInval();
}

// Runs the real dialog code on a headless backend, with answers taken from the host's script.
// Three functions of the dialog kit are wrapped so that a test can press the slider, count redraws
// and keep the preview images. The kit, the hooks, the gradient state, the library and the bias
// are global and are put back by the ScopedRestore members.
class ExpressInImageTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    // The dialog and its items come from this file, so nothing below would work without it.
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    SetAlertPresenter(&presenter);
    platform::DialogHost::setCurrent(&host);
    app::installEffectsHooks();
    // The kit's own function is saved before it is replaced. This relies on kit_ restoring it
    // after each test: otherwise the next SetUp would save LoadAndPress as the real one, and it
    // would call itself without end.
    realLoad = effect_dialog_kit().load_dialog;
    effect_dialog_kit().load_dialog = LoadAndPress;
    realInval = effect_dialog_kit().preview_inval;
    effect_dialog_kit().preview_inval = CountInval;
    realWriteEnd = effect_dialog_kit().preview_write_end;
    effect_dialog_kit().preview_write_end = SeeWriteEnd;
    redraws = 0;
    panes.clear();
    set_current_gradient(ThreeColours(), "Three");
    ei_thresh1 = 0;
    // Black on the left half, white on the right.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, x < kWidth / 2 ? 0x00000000u : 0x00FFFFFFu);
  }
  void TearDown() override {
    pressOn = nullptr;
    // The host and the presenter are members of the fixture, so the global pointers to them are
    // cleared before they are destroyed.
    platform::DialogHost::setCurrent(nullptr);
    SetAlertPresenter(nullptr);
    platform::ResourceStore::Instance().CloseFile(resources);
    EffectDocument::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  // Black and White are named after what the corner pixels were before the gradient: the first
  // pixel lies in the left half, the last in the right. The top byte is masked off.
  uint32_t Black() const { return At(0, 0) & 0xFFFFFF; }
  uint32_t White() const { return At(kWidth - 1, kHeight - 1) & 0xFFFFFF; }

  ScopedRestore<EffectsHooks> host_{effects_hooks()};
  ScopedRestore<EffectDialogKit> kit_{effect_dialog_kit()};
  ScopedRestore<GradientState> gradient_{gradient_state};
  ScopedRestore<GradientLibraryState> library_{gradient_library};
  ScopedRestore<double> bias_{ei_thresh1};
  // The order of these three matters: the host refers to the backend and the presenter to the
  // host, so each is built after the one it uses and destroyed before it.
  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};
  std::int16_t resources = -1;
};

TEST_F(ExpressInImageTest, OkRecoloursAsOneStepAndRecordsTheBias) {
  const std::vector<uint32_t> before = All();
  // The answer has to be queued before the command, which does not return until the dialog is
  // closed.
  host.script().push(platform::DialogAnswer::hit(kOk, kExpressDialog));
  CMDExpressInImage(CMDParams(0, 0, true));
  EXPECT_EQ(Black(), kBlue);
  EXPECT_EQ(White(), kRed);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenNewExpressInImage));
  // The header and the bias as a 12-byte extended real.
  EXPECT_EQ(bytes_of(*recording).size(), 20u);
  undo(false);
  EXPECT_EQ(All(), before);
}

TEST_F(ExpressInImageTest, CancelChangesNothingAndKeepsTheBias) {
  ei_thresh1 = 0.25;
  // The press moves the slider to about the middle, so a bias that Cancel failed to keep would no
  // longer be 0.25.
  pressOn = &backend;
  const std::vector<uint32_t> before = All();
  host.script().push(platform::DialogAnswer::hit(kCancel, kExpressDialog));
  CMDExpressInImage(CMDParams(0, 0, true));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  EXPECT_EQ(ei_thresh1, 0.25);
}

TEST_F(ExpressInImageTest, TheSliderRedrawsThePreviewAndOkTakesItsValue) {
  pressOn = &backend;
  pressAt = 0.5;
  host.script().push(platform::DialogAnswer::hit(kOk, kExpressDialog));
  CMDExpressInImage(CMDParams(0, 0, true));
  EXPECT_GT(redraws, 0) << "the preview follows the slider";
  // A range and not exactly 0.5, because the press lands on a whole pixel and the slider turns
  // that position into the value.
  EXPECT_GT(ei_thresh1, 0.3);
  EXPECT_LT(ei_thresh1, 0.7);
  // The pane showed the document expressed: first at the bias the dialog opened with, last at the
  // slider's (black then no longer the first colour).
  ASSERT_GE(panes.size(), 2u);
  ASSERT_FALSE(panes.front().empty());
  EXPECT_EQ(panes.front().front() & 0xFFFFFF, kBlue);
  // The last preview must show the same colour for black as the document received, so preview and
  // result use the same bias.
  EXPECT_EQ(panes.back().front() & 0xFFFFFF, Black());
  // Turned about half way round, black takes a colour from the middle of the gradient.
  EXPECT_NE(Black(), kBlue);
  EXPECT_EQ(Frames(), 1);
}

// The layer cases' hooks: asking to commit answers `commitAnswer`, and committing puts
// `committedTo` in the place of the layer.
int commitAsks = 0;
// Globals, so that the hooks below can reach them without captures; the cases set them anew each
// time.
bool commitAnswer = true;
layer* committedTo = nullptr;
// These hooks replace the question to the user and the real commit. The second one unlinks the
// item but does not delete it, so the test still owns it afterwards.
LayerCommandHooks CommitHooks() {
  LayerCommandHooks h;
  h.commit_all_dialog = [](cruiser*) {
    ++commitAsks;
    return commitAnswer;
  };
  h.commit_to_floater = [](cruiser* item) {
    canvas* doc = canvas::main_buffer;
    // The replacement goes in behind the item's predecessor while the item is still linked, and so
    // ends up in its place in the stack.
    insqueue(item->prev, committedTo);
    remqueue(item);
    set_floating_picture(doc, committedTo);
  };
  return h;
}

// The members form a ring that includes the list head, so the walk ends on coming back to the
// head. An empty list ends at once.
bool InMembers(const cruiser* item) {
  const queue* members = &canvas::main_buffer->members;
  for (const queue* q = members->next; q != members; q = q->next)
    if (q == item) return true;
  return false;
}

TEST_F(ExpressInImageTest, OnALayerTheLayerChangesAfterAnyCommitAndUndoGivesItBack) {
  ScopedRestore<LayerCommandHooks> commands{layer_command_hooks()};
  layer_command_hooks() = CommitHooks();
  enum class Current { kNone, kImageLayer, kGroup, kShape };
  struct Case {
    const char* name;
    Current current;
    bool answer;   // to the question whether to commit
    int asks;      // questions asked
    bool changes;  // the gradient was expressed
    bool onLayer;  // ... in the layer rather than the document
  } const cases[] = {
      {"no layer: the document", Current::kNone, true, 0, true, false},
      {"an image layer", Current::kImageLayer, true, 0, true, true},
      {"a group is refused", Current::kGroup, true, 0, false, false},
      {"a shape is committed, then expressed", Current::kShape, true, 1, true, true},
      {"refusing the commit ends", Current::kShape, false, 1, false, false},
  };
  const Rect area{4, 6, 10, 16};  // 6 high, 10 wide; black on the left half, white on the right
  const auto makeLayer = [&]() {
    layer* l = make_floating_picture(doc, &area, 0x80000000u);
    l->bounds = area;
    // A content pixel's place in the document is the origin plus the content's offset, so the
    // offset is subtracted to put the content at the area's corner.
    l->origin_h = short(area.left - l->content_left);
    l->origin_v = short(area.top - l->content_top);
    l->opacity = 65535;
    for (short y = 0; y < 6; ++y)
      for (short x = 5; x < 10; ++x) {
        // White with the same top byte, 0x80, as the black the layer was made with, so that a
        // change to the transparency would show in either half.
        uint32_t white = 0x80FFFFFFu;
        l->color_db->pb_put(y + l->content_top, x + l->content_left, 1, &white);
      }
    return l;
  };
  const auto layerAt = [](const layer* l, int x, int y) {
    return l->color_db->GetPixel(y + l->content_top, x + l->content_left);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commitAsks = 0;
    commitAnswer = c.answer;
    // Made in every case, even where it is not the current layer: as the result of the commit for
    // a shape, and otherwise to show that an uninvolved layer stays as it was.
    layer* image = makeLayer();
    committedTo = image;
    cruiser* current = nullptr;
    if (c.current == Current::kImageLayer) current = image;
    if (c.current == Current::kGroup) {
      current = new cruiser_group;
      current->kind = kind_with(&LayerKind::group);
    }
    if (c.current == Current::kShape) {
      current = new layer;
      current->kind = kind_with(&LayerKind::shape_item);
    }
    if (current) {
      // Inserting after the last member puts the layer at the end of the ring.
      insqueue(doc->members.prev, current);
      set_floating_picture(doc, current);
    }
    const std::vector<uint32_t> document = All();
    // An answer is queued only where the dialog should appear. If the dialog failed to show, the
    // answer would be left over and the check on the empty script would fail.
    if (c.changes) host.script().push(platform::DialogAnswer::hit(kOk, kExpressDialog));
    EXPECT_EQ(do_grad_express(false), c.changes);
    EXPECT_EQ(commitAsks, c.asks);
    EXPECT_TRUE(host.script().empty()) << "the dialog shows only when the gradient is expressed";
    EXPECT_EQ(Frames(), c.changes ? 1 : 0);
    if (c.onLayer) {
      EXPECT_EQ(doc->current_layer, image);
      // The document's own pixels must not change when the layer is the target.
      EXPECT_EQ(All(), document);
      EXPECT_EQ(layerAt(image, 0, 0), 0x80000000u | kBlue) << "the layer's transparency stays";
      EXPECT_EQ(layerAt(image, 9, 5), 0x80000000u | kRed);
      undo(false);
      EXPECT_EQ(layerAt(image, 0, 0), 0x80000000u);
      EXPECT_EQ(layerAt(image, 9, 5), 0x80FFFFFFu);
    } else {
      EXPECT_EQ(layerAt(image, 0, 0), 0x80000000u) << "the layer stays as it was";
      if (c.changes) {
        EXPECT_EQ(Black(), kBlue);
        EXPECT_EQ(White(), kRed);
        undo(false);
      } else {
        EXPECT_EQ(doc->current_layer, current) << "nothing changed";
      }
      EXPECT_EQ(All(), document);
    }
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    // The undo frames are gone and no layer is current any more before the layers are deleted, so
    // neither still refers to them.
    set_floating_picture(doc, nullptr);
    for (cruiser* item : {static_cast<cruiser*>(image), current}) {
      if (!item || (item == current && current == image)) continue;
      if (InMembers(item)) remqueue(item);
      delete item;
    }
  }
}

TEST_F(ExpressInImageTest, ScriptStepsPlayWithoutADialog) {
  ASSERT_TRUE(initialize_scripts(gradient_command_script_handlers()));
  // Black stands at 0 and white at 1 along the gradient, and the bias turns both round. With 0.5
  // black moves to 0.5, and white to 1.5, which wraps to 0.5, so both take the middle colour,
  // green. The step without a bias comes after that one, so it also shows that 0.5 is not carried
  // over.
  struct Case {
    const char* line;
    uint32_t black, white;
  } const cases[] = {
      {"new_express_in_image bias 0", kBlue, kRed},
      {"new_express_in_image bias 0.5", kGreen, kGreen},
      {"express_in_image", kBlue, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The case before has recoloured the document, so the two halves are painted again.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, x < kWidth / 2 ? 0x00000000u : 0x00FFFFFFu);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(writer.get(), c.line));
    const picturetest::Bytes token = bytes_of(*writer);
    // Opened before the playback, because this is the writer that receives what the playback
    // records.
    auto again = open_memory_writer(true);
    ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
    EXPECT_EQ(Black(), c.black);
    EXPECT_EQ(White(), c.white);
    EXPECT_EQ(bytes_of(*again), token) << "recorded again";
  }
  EXPECT_TRUE(host.recorder().records().empty()) << "no dialog while a script plays";
  terminate_scripts();
}

// What the script editor shows of each gradient token when its row is opened: the names with
// their labels, the bias as a slider from 0 to 1; a token cut short is refused.
TEST_F(ExpressInImageTest, GradientTokensDescribeTheirValuesToTheScriptEditor) {
  struct Row {
    uint16_t kind;
    int32_t offset, size;
    const char* label;
  };
  const auto tokenOf = [](auto write) {
    auto writer = open_memory_writer(false);
    write(writer.get());
    return bytes_of(*writer);
  };
  // A null handler marks the tokens that are made from a script line inside the loop; their empty
  // token here is replaced there. A name takes a length byte and its characters, rounded up to an
  // even size: Dusk needs 1 + 4 = 5 bytes and takes 6, while Sea takes exactly 4.
  struct Case {
    const char* name;
    script_handler handler;
    picturetest::Bytes token;
    std::vector<Row> rows;
  } const cases[] = {
      {"gradation",
       proc_gradation_change,
       tokenOf([](session_channel* c) { rec_gradation_change_direct(c, "Gradients", "Sea"); }),
       {{kSlPascalString, 8, 10, "Gradient Library"}, {kSlPascalString, 18, 4, "Gradient"}}},
      {"gradation_body",
       proc_gradation_body,
       tokenOf([](session_channel* c) { rec_gradation_body(c, "Lib", "Dusk", ThreeColours()); }),
       {{kSlPascalString, 10, 4, "Gradient Library"}, {kSlPascalString, 14, 6, "Gradient"}}},
      {"new_express_in_image", nullptr, tokenOf([](session_channel*) {}), {{kSlSliderDouble, 8, 12, "Bias"}}},
      {"capture_gradation",
       nullptr,
       tokenOf([](session_channel*) {}),
       {{kSlPascalString, 8, 8, "Gradient Name"}}},
  };
  // The labels as the shipped string tables give them.
  namespace framework = Vonti::Tessary::Framework;
  framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  framework::String::Table::finalize();
  // Its destructor undoes both steps when the test ends, even if an ASSERT leaves early, so later
  // tests do not see these string tables.
  struct Shipped {
    ~Shipped() {
      Vonti::Tessary::Framework::SetBundleResourceFolder("");
      Vonti::Tessary::Framework::String::Table::finalize();
    }
  } shipped;
  ASSERT_TRUE(initialize_scripts(gradient_command_script_handlers()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picturetest::Bytes token = c.token;
    script_handler handler = c.handler;
    if (!handler) {
      // The command tokens as their lines read.
      auto writer = open_memory_writer(false);
      const std::string line = std::string(c.name) == "capture_gradation" ? "capture_gradation \"Morning\""
                                                                          : "new_express_in_image bias 0.25";
      ASSERT_TRUE(picturetest::parse_script_line(writer.get(), line));
      token = bytes_of(*writer);
      token_header header;
      auto reader = open_memory_reader(token);
      ASSERT_EQ(session_get_bytes(reader.get(), &header, sizeof header, kValueHeader), kReadOk);
      // Finds the handler among those registered by initialize_scripts, which therefore has to run
      // before the loop.
      handler = handler_for_token(header);
      ASSERT_NE(handler, nullptr);
    }
    ScriptListRows listed;
    ASSERT_TRUE(ScriptListRows::describe(handler, token));
    const std::vector<script_list_element>& rows = ScriptListRows::rows();
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[i].kind, c.rows[i].kind);
      EXPECT_EQ(rows[i].offset, c.rows[i].offset);
      EXPECT_EQ(rows[i].size, c.rows[i].size);
      // The label is a Pascal string: its first byte is the length and the characters follow.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows[i].label + 1), rows[i].label[0]),
                c.rows[i].label);
      if (rows[i].kind == kSlSliderDouble) {
        EXPECT_EQ(rows[i].low_limit_real, 0.0);
        EXPECT_EQ(rows[i].high_limit_real, 1.0);
      }
    }
    // The header still gives the full length, but the last two bytes are gone.
    const picturetest::Bytes cut(token.begin(), token.end() - 2);
    EXPECT_FALSE(ScriptListRows::describe(handler, cut)) << "cut short";
    // Applies where the last value is a name that ends exactly at the token's end. A
    // gradation_body has the gradient's data after its names, and the bias is not a name, so those
    // are passed over.
    if (c.rows.back().kind == kSlPascalString &&
        size_t(c.rows.back().offset + c.rows.back().size) == token.size()) {
      // A name that runs past the token's end is refused though more of the script follows.
      picturetest::Bytes shortened = token;
      // Lowers the low byte of the length by 2 and leaves the bytes in place. A check against the
      // bytes available would still pass; only one against the token's own length refuses it.
      shortened[7] = uint8_t(shortened[7] - 2);
      EXPECT_FALSE(ScriptListRows::describe(handler, shortened)) << "a name past the token's end";
    }
  }
  terminate_scripts();
}

TEST_F(ExpressInImageTest, CapturedGradientsComeFromTheTopRowOrTheLeftColumn) {
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder = ScratchRoot() / ("jot-express-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Gradients").string();
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  {
    platform::CurrentResourceFileScope keep;
    ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  }
  ASSERT_TRUE(open_ramp_file(path));
  ASSERT_TRUE(initialize_scripts(gradient_command_script_handlers()));
  // Each pixel of the top row holds its own column number, so the captured colours show which
  // pixel they came from.
  for (int x = 0; x < kWidth; ++x) Put(x, 0, uint32_t(x));
  // Two rows high and the full width, so wider than high: the top row is captured, one colour for
  // each column.
  SelectRectangle(Rect{0, 0, 2, short(kWidth)});
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(writer.get(), "capture_gradation \"Row\""));
  const picturetest::Bytes token = bytes_of(*writer);
  EXPECT_EQ(picturetest::print_stream(token), "capture_gradation \"Row\"\n");
  auto again = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(gradient_state.global_ramp_name, "Row");
  const GradientRecord r =
      gradient_record_parse(gradient_state.global_ramp.data(), long(gradient_state.global_ramp.size()));
  ASSERT_EQ(r.colors.size(), size_t(kWidth));
  EXPECT_EQ(r.colors[5] & 0xFFFFFF, 5u);
  EXPECT_EQ(ramp_names(), std::vector<std::string>{"Row"});
  EXPECT_EQ(bytes_of(*again), token) << "recorded again";
  // Higher than wide: the left column, from the top.
  for (int y = 0; y < kHeight; ++y) Put(3, y, uint32_t(100 + y));
  // Columns 3 and 4 over the full height. Column 3 was painted with 100 + row, so the eighth
  // colour must be 107; column 4 was not, so capturing the wrong one would show.
  SelectRectangle(Rect{0, 3, short(kHeight), 5});
  ASSERT_TRUE(capture_gradient("Column", false));
  const GradientRecord column =
      gradient_record_parse(gradient_state.global_ramp.data(), long(gradient_state.global_ramp.size()));
  ASSERT_EQ(column.colors.size(), size_t(kHeight));
  EXPECT_EQ(column.colors[7] & 0xFFFFFF, 107u);
  terminate_scripts();
  // The library's file lies in the scratch folder, so it is closed before the folder is removed.
  store.CloseFile(gradient_library.file);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace effecttest
