// Colour labels over a document window: a vertical and a horizontal label, one selected, drawn as
// the reference image shows them; a press on a label's text picks it (and its owner); a drag of no
// length makes no label; Annotate makes a label from a drag over the window, Delete takes the
// selected one away (its old place drawn again), and the document is marked changed only when a
// label was made; Show/Hide Annotations flips the drawing and the menu item's text.
#include <gtest/gtest.h>

#include <string>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/core/ToggleTitles.h"
#include "app/windows/AnnotationCommands.h"
#include "colour/ColorSets.h"
#include "colour/ColourAnnotations.h"
#include "colour/CurrentColors.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/AnnotationView.h"
#include "docwindow/view/MacEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/Queue.h"
#include "resources/ResourceIds.h"

namespace {

// Both values go into the colour set under a name and into the document's pixels unchanged, so the
// colour under a drag's start matches a named entry exactly and the label's text can be predicted.
constexpr uint32_t kRust = 0x00B7410E, kTeal = 0x00008080;

// Fixture with a 200 by 120 document open in a headless window. Members are destroyed in reverse
// order after TearDown, so the hooks and saved states go before the recorded dialogs whose backend
// they work with.
class AnnotationView : public ::testing::Test {
 protected:
  RecordedDialogs recorded{640, 480, RecordedDialogs::Texts::WithBundle};
  platform::HeadlessBackend& backend = recorded.backend;
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  ScopedRestore<ColourState> colours{colour_state};
  ScopedRestore<AnnotationViewState> view{annotation_view_state()};
  ScopedRestore<DocWindowHooks> hooks{docwindow_hooks()};
  // The edit area serves as its own display area here, so the hook hands back the pointer it was
  // given.
  ScopedHook<DisplayHooks> display{
      display_hooks(), DisplayHooks{.display_area = [](TsryEditArea* a) -> DisplayArea* { return a; }}};
  canvas* doc = nullptr;
  TsryEditArea* area = nullptr;

  // The steps depend on each other: the set must exist before colours are added to it, and the
  // window must be made before doc->edit_area can be read.
  void SetUp() override {
    ASSERT_TRUE(recorded.ready()) << "the program's resource file is missing";
    platform::DialogHost::setCurrent(&recorded.host);
    ASSERT_TRUE(make_new_color_set());
    ASSERT_TRUE(add_color_to_set("Burnt Sienna", kRust, kNoAltColor, false, false, 0, 0, 0));
    ASSERT_TRUE(add_color_to_set("Teal", kTeal, kNoAltColor, false, false, 0, 0, 0));
    make_window_queue();
    // Height comes first, then width, as in the Rect below and in the row and column order of
    // every drag point such as {20, 40}.
    doc = make_picture(120, 200, "labels", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    area = doc->edit_area;
    // Rust on the left half, teal on the right.
    for (short y = 0; y < 120; ++y)
      for (short x = 0; x < 200; ++x) {
        const uint32_t v = x < 100 ? kRust : kTeal;
        doc->color_db->pb_put(y, x, 1, &v);
      }
    Rect all{0, 0, 120, 200};
    // The pixels were written straight into the colour database, so the whole picture is
    // invalidated to have the composed image pick them up.
    inval_picture_rect(doc, &all);
    // Labels reach the window through this hook. It reads the display flag on each call, so a
    // toggle takes effect at the next update_canvas without the hook being set again.
    docwindow_hooks().draw_view_marks = [](TsryEditArea* a) {
      if (annotation_view_state().display) draw_annotations(*a, a->GetCanvas());
    };
    annotation_view_state() = AnnotationViewState{};
  }
  // The loop ends only because CloseFile takes the document off the open list. The documents go
  // first, while the window queue and the colour set still exist.
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    platform::DialogHost::setCurrent(nullptr);
  }
  std::vector<annotation_record*> Labels(picture* p) {
    std::vector<annotation_record*> out;
    // The list is a ring whose head is the picture's own annotations node, which is not a label.
    // An empty ring points back to its head, and the result is then empty.
    for (queue* q = p->annotations.next; q != &p->annotations; q = q->next)
      out.push_back(static_cast<annotation_record*>(q));
    return out;
  }
  // The window point (content coordinates) showing a document point, and the screen point.
  Point Window(short x, short y) { return Point(area->picture_point_to_window_point(DocPoint(x, y))); }
  platform::Point Screen(short x, short y) {
    const platform::Rect content = platform::contentRect(*area->GetWindow());
    const Point w = Window(x, y);
    return {content.x + w.h, content.y + w.v};
  }
  // A release carries the button that changed but no held buttons, while a press or move reports
  // the left one as down.
  void Pointer(platform::EventType type, platform::Point at) {
    platform::Event e;
    e.type = type;
    e.button = 1;
    e.where = at;
    if (type != platform::EventType::MouseUp) e.buttons = platform::kLeftButton;
    backend.inject(e);
  }
  void Key(std::uint32_t code) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    backend.inject(e);
  }
  // The owner matters because a label's ends are stored relative to its picture. A layer's label
  // computed against the document would give a box in the wrong place.
  Rect Box(const annotation_record& a, picture* owner) {
    Point s{}, d{};
    compute_annotation_src_dest(a, *area, owner, &s, &d);
    return compute_annotation_text_rect(s, d, annotation_text_width(a.text));
  }
};

TEST_F(AnnotationView, AVerticalAndAHorizontalLabelOneSelectedAsTheReferenceShows) {
  // Points are row, then column: this drag keeps column 40, on the rust half, and runs down. The
  // next keeps row 60 and starts at column 150, on the teal half.
  annotation_record* down = annotate_drag(*area, {20, 40}, {70, 40});
  annotation_record* across = annotate_drag(*area, {60, 150}, {60, 110});
  ASSERT_TRUE(down && across);
  EXPECT_STREQ(down->text, "Burnt Sienna");
  EXPECT_STREQ(across->text, "Teal");
  EXPECT_EQ(annotation_view_state().selected, across) << "the newest label is selected";
  update_canvas(*area);
  referencescreens::ExpectLikeReference(area->GetWindow()->surface(), "annotations-two-labels.png", 24);
}

TEST_F(AnnotationView, APressOnALabelsTextPicksItAndItsOwner) {
  layer* l = make_picture_scrap(40, 40, 0);
  ASSERT_NE(l, nullptr);
  // Top, left, bottom, right: 40 by 40, as the scrap was made. The drag from {70, 150} starts
  // inside these bounds and the one from {10, 10} outside, which decides their owners.
  l->bounds = {60, 140, 100, 180};
  l->opacity = 65535;
  insqueue(doc->members.prev, l);
  annotation_record* on_doc = annotate_drag(*area, {10, 10}, {10, 60});
  annotation_record* on_layer = annotate_drag(*area, {70, 150}, {90, 150});
  ASSERT_TRUE(on_doc && on_layer);
  ASSERT_EQ(Labels(l).size(), 1u) << "the label goes to the layer under its start";
  struct Case {
    const char* name;
    annotation_record* label;
    picture* owner;
  } const cases[] = {{"document", on_doc, doc}, {"layer", on_layer, l}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect box = Box(*c.label, c.owner);
    picture* owner = nullptr;
    // The point is halfway down the box and one column in from its left edge, so it hits whatever
    // the width of the text.
    EXPECT_EQ(pick_annotation(*area, doc, {short((box.top + box.bottom) / 2), short(box.left + 1)}, &owner),
              c.label);
    EXPECT_EQ(owner, c.owner);
    EXPECT_EQ(pick_annotation(*area, doc, {short(box.bottom), short(box.left)}, &owner), nullptr)
        << "the box's bottom row lies outside it";
  }
}

TEST_F(AnnotationView, ADragOfNoLengthMakesNoLabel) {
  EXPECT_EQ(annotate_drag(*area, {30, 30}, {30, 30}), nullptr);
  EXPECT_TRUE(Labels(doc).empty());
  EXPECT_EQ(annotation_view_state().selected, nullptr);
}

TEST_F(AnnotationView, AnnotateMakesALabelFromADragAndDeleteTakesTheSelectedOneAway) {
  // In the last row the document counts as changed although no label is left: making the label
  // marked it, and deleting it does not take the mark back.
  struct Case {
    const char* name;
    bool drag, remove;
    std::size_t labels;
    bool changed;
  } const cases[] = {
      {"nothing done", false, false, 0, false},
      {"a drag", true, false, 1, true},
      {"a drag, then Delete", true, true, 0, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one document, so the mark left by an earlier row must be cleared.
    doc->changed = false;
    if (c.drag) {
      // Along the bottom of the picture, clear of the dialog in the middle of the screen.
      Pointer(platform::EventType::MouseDown, Screen(20, 112));
      Pointer(platform::EventType::MouseMoved, Screen(40, 112));
      Pointer(platform::EventType::MouseUp, Screen(60, 112));
    }
    if (c.remove) Key(platform::kKeyDelete);
    // The input and the closing answer are all queued before the command, since the test gets
    // control back only when CMDAnnotate returns.
    recorded.host.script().push(platform::DialogAnswer::hit(1, resources::kDlogAnnotate));
    CMDAnnotate(CMDParams(0, 0, true));
    EXPECT_EQ(recorded.shown(resources::kDlogAnnotate), 1);
    // Cleared so that the next row again counts exactly one dialog shown.
    recorded.host.recorder().clear();
    ASSERT_EQ(Labels(doc).size(), c.labels);
    if (c.labels) {
      EXPECT_STREQ(Labels(doc)[0]->text, "Burnt Sienna");
      // The ends come from the press at column 20 and the release at column 60; the move through
      // 40 leaves no trace.
      EXPECT_EQ(Labels(doc)[0]->src.h, 20);
      EXPECT_EQ(Labels(doc)[0]->dest.h, 60);
    }
    EXPECT_EQ(doc->changed, c.changed);
    EXPECT_EQ(annotation_view_state().selected, nullptr) << "nothing stays selected";
    free_annotations(doc);
  }
}

TEST_F(AnnotationView, ShowAndHideFlipTheDrawingAndTheMenuText) {
  annotation_record* label = annotate_drag(*area, {20, 40}, {70, 40});
  ASSERT_NE(label, nullptr);
  // A new label starts out selected. It is deselected so that the white count below sees its plain
  // drawing.
  annotation_view_state().selected = nullptr;
  const Rect box = Box(*label, doc);
  const platform::Point o = platform::contentOrigin(*area->GetWindow());
  // The box is white over the rust while labels show.
  const auto shown = [&] {
    // The window is redrawn first, otherwise the surface would still show the state before the
    // toggle.
    update_canvas(*area);
    const platform::Surface& s = area->GetWindow()->surface();
    int white = 0;
    for (int x = box.left; x < box.right; ++x)
      white += (s.pixel(o.x + x, o.y + box.top + 1) & 0xFFFFFF) == 0xFFFFFF;
    // One pixel row just under the box's top edge is counted. A majority is enough, as not every
    // pixel need be white: a box 60 wide needs at least 31. With labels hidden the row is rust and
    // counts none.
    return white > (box.right - box.left) / 2;
  };
  std::wstring title;
  // The title names what the command would do next, so it reads Hide while the labels show.
  reset_show_hide_annotations(title);
  EXPECT_EQ(title, L"Hide Annotations");
  EXPECT_TRUE(shown());
  CMDToggleAnnotations(CMDParams(0, 0, true));
  reset_show_hide_annotations(title);
  EXPECT_EQ(title, L"Show Annotations");
  EXPECT_FALSE(shown());
  CMDToggleAnnotations(CMDParams(0, 0, true));
  EXPECT_TRUE(shown());
}

}  // namespace
