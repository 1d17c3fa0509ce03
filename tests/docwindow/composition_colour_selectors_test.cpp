// The composition cards' colour selectors: each edits its colour in the current document's guide,
// the cards reach them by their rectangles' names, and a pick from the colour set marks the
// document changed and leaves the guide's other colours alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ScopedRestore.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "docwindow/document_fixture.h"
#include "docwindow/grids/CompositionColorSelectors.h"
#include "docwindow/grids/CompositionGuards.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteRecords.h"
#include "palettes/controls/QuickDrawRect.h"

namespace {

using palettes::CGridColorSelector;

// The helper and the field are listed apart so that the test can check that the selector points at
// the very colour the row names.
struct Case {
  const char* name;  // the card rectangle's
  CGridColorSelector* (*helper)();
  std::uint32_t* (*field)(canvas& doc);
};
const Case kCases[] = {
    {"Golden Grid", colorHelper_grid, [](canvas& d) { return &d.golden_grid.gridColor; }},
    {"Golden Spiral", colorHelper_spiral, [](canvas& d) { return &d.golden_grid.spiralColor; }},
    {"Golden Axis", colorHelper_axis, [](canvas& d) { return &d.golden_grid.axisColor; }},
    {"Layout Grid Vertical Color", colorHelper_vert, [](canvas& d) { return &d.layout_grid.verticalColor; }},
    {"Layout Grid Horizontal Color", colorHelper_horz,
     [](canvas& d) { return &d.layout_grid.horizontalColor; }},
};

// Puts a length byte in front of the text, the form in which the dispatchers take names: "Golden
// Grid" becomes the byte 11 and then its 11 characters.
std::string pstr(const char* text) { return std::string(1, char(std::strlen(text))) + text; }
// The pointer is into the string's own buffer. With a temporary from pstr it holds until the end
// of the full expression, long enough to look a procedure up and call it in one statement.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class CompositionColourSelectors : public OpenDocument {
 protected:
  // The base runs first because it supplies the doc used below. Clearing the changed flag last
  // means that a flag found set later comes from the pick.
  void SetUp() override {
    OpenDocument::SetUp();
    install_composition_color_selectors();
    ASSERT_FALSE(
        read_color_set_text("R: 200, G:040, B:010 HV:0.00, SV:0.00, VV:0.00 Vermilion\n"
                            "R: 010, G:020, B:200 HV:0.00, SV:0.00, VV:0.00 Ultramarine\n"));
    doc->changed = false;
  }
  void TearDown() override {
    dispose_composition_color_selectors();
    OpenDocument::TearDown();
  }
  // As members, these three take their copies before SetUp reads the test's colours and put them
  // back after TearDown has disposed of the selectors.
  ScopedRestore<ColorSetState> set_{color_set_state()};
  ScopedRestore<short> count_{colour_state.n_colors_in_set};
  ScopedRestore<set_color**> handle_{colour_state.color_set_handle};
};

TEST_F(CompositionColourSelectors, APickBecomesThatColourOfTheCurrentDocumentsGuide) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(palettes::draw_proc_dispatcher(bytes(pstr(c.name))), nullptr) << "the card draws it";
    EXPECT_NE(palettes::qd_hit_proc_dispatcher(bytes(pstr(c.name))), nullptr) << "the card's clicks reach it";
    const GoldenGridParam golden = doc->golden_grid;
    const LayoutGridParam layout = doc->layout_grid;
    const std::uint32_t before = *c.field(*doc);
    CGridColorSelector& s = *c.helper();
    // Compares addresses, not colours: the selector must edit the document's own field, not a copy
    // of it.
    EXPECT_EQ(s.ColorRef(), c.field(*doc));
    s.ResetData();
    // Indexes count from zero, so 1 is Ultramarine: R 10, G 20, B 200 give 0x0A, 0x14, 0xC8. Index
    // 0 would give Vermilion, 0xC82804.
    s.SelectByIndex(1);
    s.OnSelectionChanged();
    EXPECT_EQ(*c.field(*doc), 0x0A14C8u);
    EXPECT_TRUE(doc->changed) << "the colour is kept with the document";
    *c.field(*doc) = before;
    // The picked colour has just been put back, so any difference from the copies taken before the
    // pick is in another member.
    EXPECT_TRUE(doc->golden_grid == golden) << "only that colour moved";
    EXPECT_TRUE(doc->layout_grid == layout) << "only that colour moved";
    // Cleared for the next row, which would otherwise pass on this row's flag.
    doc->changed = false;
  }
}

// A card rectangle that is in no palette window yet neither draws nor opens a list.
TEST_F(CompositionColourSelectors, ARectangleOutsideAWindowIsLeftAlone) {
  palettes::palette owner;
  palettes::quickdraw_rect_object rect(1, 0, &owner, nullptr, Rect{0, 0, 20, 40}, "Golden Grid",
                                       "Golden Grid", "Golden Grid", "");
  platform::Event press;
  Rect r = rect.rect;
  // Nothing is checked on the draw itself; returning normally is the test. The click procedure is
  // then called with an event and with none, and neither may open the list.
  palettes::draw_proc_dispatcher(bytes(pstr("Golden Grid")))(&rect, &r);
  palettes::qd_hit_proc_dispatcher(bytes(pstr("Golden Grid")))(&rect, &press);
  palettes::qd_hit_proc_dispatcher(bytes(pstr("Golden Grid")))(&rect, nullptr);
  EXPECT_FALSE(colorHelper_grid()->IsOpen());
}

}  // namespace
