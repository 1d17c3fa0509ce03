// Tracing paper shows only where the document has another document as its clone source (or when
// forced) and not over a clone-source layer; impasto shows and hides, the document given a depth
// plane and a lighting the first time.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document_fixture.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/DisplayHooks.h"
#include "docwindow/view/ViewToggles.h"
#include "picture/model/Picture.h"
#include "palettes/WindowObjects.h"
#include "picture/model/PictureState.h"
#include "ScopedRestore.h"

namespace {

class ViewToggles : public OpenDocument {
 protected:
  picture* savedSource = nullptr;
  void SetUp() override {
    OpenDocument::SetUp();
    savedSource = clone_source;
    if (tracing_paper_shown()) toggle_tracing_paper(true);
  }
  void TearDown() override {
    if (tracing_paper_shown()) toggle_tracing_paper(true);
    clone_source = savedSource;
    OpenDocument::TearDown();
  }
};

TEST_F(ViewToggles, TracingPaperNeedsAnotherDocumentAsItsSource) {
  canvas other;
  other.width = doc->width;
  other.height = doc->height;
  struct Case {
    picture* source;
    bool force;
    bool shown;
  } const cases[] = {
      {nullptr, false, false},  // no clone source
      {doc, false, false},      // the document itself
      {&other, false, true},    // another document
      {&other, false, false},   // and off again
      {nullptr, true, true},    // forced: whatever the source
      {nullptr, true, false},
  };
  for (Case const& c : cases) {
    clone_source = c.source;
    toggle_tracing_paper(c.force);
    EXPECT_EQ(tracing_paper_shown(), c.shown) << c.force;
  }
}

TEST_F(ViewToggles, NotOverACloneSourceLayer) {
  canvas other;
  other.width = doc->width;
  other.height = doc->height;
  clone_source = &other;
  EXPECT_TRUE(can_use_tracing_paper(doc));
  layer* l = make_picture_scrap(10, 10, 0);
  insqueue(doc->members.prev, l);
  set_floating_picture(doc, l);
  EXPECT_TRUE(can_use_tracing_paper(doc));
  l->flags |= kCruiserCloneSource;
  EXPECT_FALSE(can_use_tracing_paper(doc));
  toggle_tracing_paper(false);
  EXPECT_FALSE(tracing_paper_shown());
  EXPECT_FALSE(can_use_tracing_paper(nullptr));
}

// Tracing paper shows a source that lies under the document as it is: the same size, no offset, no
// mapping of several pairs, not the pattern; an embedded source always does.
TEST_F(ViewToggles, TracingPaperNeedsASourceThatLiesUnderTheDocument) {
  ScopedRestore<BrushDefinition> brush{bdef};
  ScopedRestore<BrushEngineState> engine{brush_engine_state};
  ScopedRestore<DisplayHooks> display{display_hooks()};
  canvas same, smaller, embedded;
  same.width = smaller.width = doc->width;
  same.height = doc->height;
  smaller.height = short(doc->height - 1);
  static picture* pattern = nullptr;
  display_hooks().current_pattern = [] { return pattern; };
  struct Case {
    const char* what;
    picture* source;
    std::uint8_t type;
    short delta;
    bool is_pattern, embedded, allowed;
  } const cases[] = {
      {"offset clone", &same, 1, 0, false, false, true},
      {"no offset", &same, 0, 0, false, false, true},
      {"two pairs", &same, 2, 0, false, false, false},
      {"an offset moved", &same, 1, 3, false, false, false},
      {"another size", &smaller, 1, 0, false, false, false},
      {"the pattern", &same, 1, 0, true, false, false},
      {"embedded, whatever else", nullptr, 8, 5, false, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    clone_source = c.source;
    bdef.clone_type = c.type;
    master_clone_delta_h = c.delta;
    pattern = c.is_pattern ? c.source : nullptr;
    doc->embedded_clone_source = c.embedded ? &embedded : nullptr;
    EXPECT_EQ(can_use_tracing_paper(doc), c.allowed);
  }
  doc->embedded_clone_source = nullptr;
}

// The menu items of the impasto category hear each toggle's new state.
std::vector<std::pair<short, bool>> gPushed;

TEST_F(ViewToggles, ImpastoShowsAndHides) {
  ScopedRestore hook(window_object_hooks().update_menu_category);
  window_object_hooks().update_menu_category = [](short category, bool on) {
    gPushed.emplace_back(category, on);
  };
  gPushed.clear();
  ASSERT_FALSE(doc->plane_valid(kDepthPlane));
  ASSERT_EQ(doc->show_impasto, 0);
  toggle_impasto();
  EXPECT_TRUE(doc->plane_valid(kDepthPlane));
  EXPECT_NE(doc->impasto, nullptr);
  EXPECT_EQ(doc->show_impasto, 1);
  CEmap* lighting = doc->impasto;
  toggle_impasto();
  EXPECT_EQ(doc->show_impasto, 0);
  EXPECT_EQ(doc->impasto, lighting) << "made once";
  const std::vector<std::pair<short, bool>> pushed{{10, true}, {10, false}};
  EXPECT_EQ(gPushed, pushed);
}

}  // namespace
