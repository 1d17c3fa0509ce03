// The Source Image card in the started program: Window ▸ Show Source Image shows it; a press on
// its preview embeds a picture chosen in the open dialog, its button the document's own image,
// another document's image is fitted in, each as one undo step; the embedded clone source that the
// layer makes has a hidden window of its own, shows in the preview (compared with its reviewed
// reference; JOT_WRITE_REFERENCES=1 writes it anew) and goes when its layer does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DotPng.h"
#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;

constexpr short kPreviewCategory = 481;

class SourceImageCardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    clone_source = nullptr;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
  }
  void TearDown() override {
    clone_source = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The card shown through its Window-menu item; its preview and its palette.
  masked_24_bit_object* ShowCard() {
    EXPECT_EQ(execute_command("MenuWindow|ShowHide_Source_Image", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    score_card_object* card = palettes::find_score_card(palettes::kSourceImageCard);
    if (!card || !card->palette) return nullptr;
    panel = card->palette;
    return dynamic_cast<masked_24_bit_object*>(palettes::get_next_obj_in_upd_cat(nullptr, kPreviewCategory));
  }
  void Press(Rect const& r, int dv) {
    const platform::Rect c = platform::contentRect(*panel->window);
    const platform::Point at{c.x + (r.left + r.right) / 2, c.y + (r.top + r.bottom) / 2 + dv};
    program.Deliver(Program::Pointer(EventType::MouseMoved, at));
    Event held = Program::Pointer(EventType::MouseMoved, at);
    held.buttons = platform::kLeftButton;
    program.Stroke(
        {Program::Pointer(EventType::MouseDown, at), held, Program::Pointer(EventType::MouseUp, at)});
    program.Settle();
  }
  // From the preview's centre to its button's, as the card lays them out.
  static int ButtonBelowPreview() {
    const Rect& area = palettes::kSourceImageMasked[0].rect;
    const Rect& button = palettes::kSourceImageButtons[0].rect;
    return (button.top + button.bottom) / 2 - (area.top + area.bottom) / 2;
  }
  cruiser* CloneSourceLayer() const {
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      if (static_cast<cruiser*>(q)->flags & kCruiserCloneSource) return static_cast<cruiser*>(q);
    return nullptr;
  }
  int Layers() const { return countqueue(&doc->members); }
  uint32_t Pixel(picture* p, int v, int h) const {
    uint32_t pixel = 0;
    p->color_db->pb_get(short(v), short(h), 1, &pixel);
    return pixel;
  }
  // Non-white pixels of the preview's picture.
  static int Marked(masked_24_bit_object& preview) {
    const uint32_t* pixels = pic_pixels(preview.picture);
    const int count = pic_rows(preview.picture) * pic_columns(preview.picture);
    int marked = 0;
    for (int i = 0; i < count; ++i) marked += (pixels[i] & 0x00FFFFFFu) != 0x00FFFFFFu;
    return marked;
  }

  std::string folder =
      (std::filesystem::canonical(ScratchRoot()) / ("jot-source-image-" + std::to_string(::getpid())))
          .string();
  Program program{640, 480};
  canvas* doc = nullptr;
  palettes::palette* panel = nullptr;
};

TEST_F(SourceImageCardProgram, ThePreviewTakesAChosenPictureAndTheButtonTheDocumentsOwn) {
  masked_24_bit_object* preview = ShowCard();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->window->visible());
  EXPECT_EQ(Marked(*preview), 0) << "no embedded source: the preview is white";
  const int layers = Layers();

  // A press on the preview chooses the picture: one hidden clone-source layer, one undo step.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                             .type(platform::kFileDialogPath, folder + "/dot.png"));
  Press(preview->rect, 0);
  ASSERT_EQ(Layers(), layers + 1);
  cruiser* chosen = CloneSourceLayer();
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->flags & kCruiserHidden);
  EXPECT_EQ(chosen->bounds.right - chosen->bounds.left, 3) << "the dot picture, not scaled";
  // Switched on, the embedded source is the document's size, in a window never shown.
  doc->SwitchCloneSource(true);
  canvas* source = doc->GetEmbeddedCloneSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(clone_source, source);
  EXPECT_EQ(source->width, doc->width);
  EXPECT_EQ(source->height, doc->height);
  ASSERT_NE(source->edit_area, nullptr);
  ASSERT_NE(source->window, nullptr);
  EXPECT_FALSE(static_cast<platform::Window*>(source->window)->visible());
  EXPECT_EQ(canvas::main_buffer, doc) << "the hidden window takes nothing from the document";
  palettes::update_void_dispatcher(kPreviewCategory, true);
  program.Settle();
  EXPECT_GT(Marked(*preview), 0) << "the preview shows the embedded source";
  undo(false);
  EXPECT_EQ(Layers(), layers) << "one undo takes the layer out";

  // The button: the document's own image moves into the layer, the page is left blank.
  doc->color_db->pb_put(10, 10, 1, std::vector<uint32_t>{0x00123456u}.data());
  const uint32_t paper = doc->paper_color & 0x00FFFFFFu;
  const std::string name = doc->getFileName().ToUTF8();
  Press(preview->rect, ButtonBelowPreview());
  cruiser* own = CloneSourceLayer();
  ASSERT_NE(own, nullptr);
  auto* held = dynamic_cast<picture*>(own);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(Pixel(held, held->content_top + 10, held->content_left + 10) & 0x00FFFFFFu, 0x00123456u);
  EXPECT_EQ(Pixel(doc, 10, 10) & 0x00FFFFFFu, paper) << "cleared to its paper";
  EXPECT_NE(doc->getFileName().ToUTF8(), name);
  EXPECT_NE(doc->getFileName().ToUTF8().find(" Painting"), std::string::npos) << doc->getFileName().ToUTF8();
  EXPECT_TRUE(doc->changed);
  undo(false);
  EXPECT_EQ(CloneSourceLayer(), nullptr) << "one undo: no layer";
  EXPECT_EQ(Pixel(doc, 10, 10) & 0x00FFFFFFu, 0x00123456u) << "and the image back";
}

TEST_F(SourceImageCardProgram, AnotherDocumentIsFittedInAndItsSourceGoesWithTheDocument) {
  // 0.375 of a 400 x 800 picture, centred: from the document's size as the fit has it.
  canvas* other =
      make_picture(short(doc->height * 2), short(doc->width * 4), TKVStringUTF8("Other"), 0x00FF0000u, false);
  ASSERT_NE(other, nullptr);
  const int layers = Layers();
  doc->EmbedCloneSourceFromCanvas(*other);
  dispose_picture(other);
  auto* l = dynamic_cast<picture*>(CloneSourceLayer());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Layers(), layers + 1);
  EXPECT_EQ(l->bounds.left, 0);
  EXPECT_EQ(l->bounds.right - l->bounds.left, doc->width) << "scaled to the document's width";
  EXPECT_LT(l->bounds.bottom - l->bounds.top, doc->height);
  EXPECT_GT(l->bounds.top, 0) << "centred from top to bottom";
  EXPECT_TRUE(doc->IsEmbeddedCloneSourceInvalid());
  doc->SwitchCloneSource(true);
  canvas* source = doc->GetEmbeddedCloneSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(Pixel(source, doc->height / 2, doc->width / 2) & 0x00FFFFFFu, 0x00FF0000u);
  EXPECT_EQ(Pixel(source, 0, 0) & 0x00FFFFFFu, doc->paper_color & 0x00FFFFFFu) << "paper above the layer";
  // The card shows it: the red band across the middle of the page's shape, on white.
  ASSERT_NE(ShowCard(), nullptr);
  referencescreens::ExpectLikeReference(PanelPixels(program.Screen(), *panel), "source-image-card.png", 8);

  // A second embedding replaces the first layer; one undo brings it back.
  canvas* small = make_picture(20, 30, TKVStringUTF8("Small"), 0x0000FF00u, false);
  ASSERT_NE(small, nullptr);
  doc->EmbedCloneSourceFromCanvas(*small);
  dispose_picture(small);
  EXPECT_EQ(Layers(), layers + 1);
  ASSERT_NE(CloneSourceLayer(), nullptr);
  EXPECT_EQ(CloneSourceLayer()->bounds.right - CloneSourceLayer()->bounds.left, 30);
  undo(false);
  EXPECT_EQ(CloneSourceLayer(), l) << "the first layer again";
  redo();
  ASSERT_NE(CloneSourceLayer(), nullptr);
  EXPECT_EQ(CloneSourceLayer()->bounds.right - CloneSourceLayer()->bounds.left, 30) << "redone in one step";
  EXPECT_EQ(Layers(), layers + 1);
  undo(false);
  undo(false);
  EXPECT_EQ(Layers(), layers);

  // Rebuilt without its layer, the source and its window go.
  const std::size_t windows = program.context.backend->screen().windowsBackToFront().size();
  doc->UpdateEmbeddedCloneSource();
  EXPECT_EQ(doc->GetEmbeddedCloneSource(), nullptr);
  EXPECT_EQ(program.context.backend->screen().windowsBackToFront().size(), windows - 1);
}

// Each document's embedded source is the clone source while that document is current.
TEST_F(SourceImageCardProgram, SwitchingDocumentsSwitchesTheCloneSource) {
  canvas* picture = make_picture(40, 60, TKVStringUTF8("Picture"), 0x000000FFu, false);
  ASSERT_NE(picture, nullptr);
  doc->EmbedCloneSourceFromCanvas(*picture);
  dispose_picture(picture);
  doc->SwitchCloneSource(true);
  canvas* source = doc->GetEmbeddedCloneSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(clone_source, source);

  canvas* other = make_picture(doc->height, doc->width, TKVStringUTF8("Other"), 0x00FFFFFFu, false);
  ASSERT_TRUE(make_edit_window(other));
  program.Settle();
  EXPECT_EQ(canvas::main_buffer, other);
  EXPECT_NE(clone_source, source) << "another document current: not the first one's source";
  // Closed, the document behind it becomes current again, not the hidden window in front of that.
  ASSERT_NE(other->edit_area, nullptr);
  ASSERT_TRUE(other->edit_area->GetDocWindow()->CloseFile(false));
  program.Settle();
  EXPECT_EQ(canvas::main_buffer, doc) << "the hidden window is never the next document";
  EXPECT_EQ(clone_source, source) << "its document current again";
}

}  // namespace
