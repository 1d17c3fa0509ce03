// Named control procedures: which names each dispatcher knows, that a registered procedure is
// what a name gives, and that an empty slot answers as an unknown name does.
#include <gtest/gtest.h>

#include <string>

#include "ScopedRestore.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/PalettedBuddy.h"
#include "palettes/PalettesState.h"

namespace {

using namespace palettes;

// A length-prefixed copy of a name.
struct P {
  // Writes the length into the first byte and the characters after it: "Info XY" gives 7 and then
  // seven characters. The length has to fit one byte, so 255 characters is the limit, which fills
  // the 256 bytes exactly.
  explicit P(const std::string& s) {
    text[0] = static_cast<unsigned char>(s.size());
    s.copy(reinterpret_cast<char*>(text + 1), s.size());
  }
  // Zeroed before the constructor's body runs, although it is declared after it, so the bytes
  // behind the name are 0.
  unsigned char text[256] = {};
  // Points into the object. A temporary P lives to the end of the full expression, which covers a
  // call it is passed to, but the pointer must not be kept longer.
  operator const unsigned char*() const { return text; }
};

void hit_a(palette_obj*, const platform::Event*) {}
void hit_b(palette_obj*, const platform::Event*) {}
void dbl_a() {}
void draw_a(palette_obj*, Rect*) {}
void draw_b(palette_obj*, Rect*) {}
void radio_a(short) {}
void stuff_a(popup_record*) {}

// Empties every slot before each test, so a dispatcher can return only what that test has
// registered.
class ControlProcedures : public ::testing::Test {
 protected:
  ScopedRestore<PalettesState> state_{palettes_state};
  void SetUp() override { control_procedures().fill(nullptr); }
};

TEST_F(ControlProcedures, ProgramRectanglesGetClickAndDoubleClickProceduresByTheirHitName) {
  register_control_procedure<ProcSlot::cur_color_hit>(hit_a);
  register_control_procedure<ProcSlot::cur_color_dblclick>(dbl_a);
  register_control_procedure<ProcSlot::mixer_swatch_hit>(hit_b);
  // One name gives two procedures: each dispatcher maps it to a slot of its own.
  EXPECT_EQ(rect_prog_hit_proc_dispatcher(P("Set Current Color")), &hit_a);
  EXPECT_EQ(rect_prog_dblclick_proc_dispatcher(P("Set Current Color")), &dbl_a);
  EXPECT_EQ(rect_prog_hit_proc_dispatcher(P("Mixer Swatch")), &hit_b);
  EXPECT_EQ(rect_prog_dblclick_proc_dispatcher(P("Mixer Swatch")), nullptr) << "no double click";
}

TEST_F(ControlProcedures, AQuickdrawRectangleNamedCurrentGradDrawsAndTakesClicksButDoesNotFollowResizes) {
  register_control_procedure<ProcSlot::draw_grad_selector>(draw_a);
  register_control_procedure<ProcSlot::grad_selector_hit>(hit_a);
  EXPECT_EQ(draw_proc_dispatcher(P("Current Grad")), &draw_a);
  EXPECT_EQ(qd_hit_proc_dispatcher(P("Current Grad")), &hit_a);
  EXPECT_EQ(parent_resize_proc_dispatcher(P("Current Grad")), nullptr);
  ProcSlot slot;
  // Succeeds although nothing is registered for this slot, since it looks up the name and not the
  // procedure. slot is filled by the call and has no value before it.
  EXPECT_TRUE(find_procedure_slot(ProcDispatcher::kParentResize, P("Color Set List"), slot));
  EXPECT_EQ(slot, ProcSlot::colorset_parent_resize);
}

TEST_F(ControlProcedures, SynonymsGiveTheSameProcedures) {
  register_control_procedure<ProcSlot::draw_color_selector_grid>(draw_b);
  register_control_procedure<ProcSlot::grid_color_selector_hit>(hit_b);
  // Each procedure is registered once, so both names can find it only by leading to the same slot.
  for (const char* name : {"Golden Grid", "Golden Grid Update"}) {
    EXPECT_EQ(draw_proc_dispatcher(P(name)), &draw_b) << name;
    EXPECT_EQ(qd_hit_proc_dispatcher(P(name)), &hit_b) << name;
  }
}

TEST_F(ControlProcedures, EachDispatcherKnowsOnlyItsOwnNames) {
  struct Case {
    ProcDispatcher dispatcher;
    const char* name;
    bool known;
  };
  const Case cases[] = {
      {ProcDispatcher::kDraw, "Info XY", true},
      {ProcDispatcher::kBuddy, "Info XY", false},  // a drawing, but no buddy
      {ProcDispatcher::kCompute, "Compute Mixer Swatch 11", true},
      {ProcDispatcher::kCompute, "Compute Mixer Swatch 12", false},
      {ProcDispatcher::kSbMetrics, "Palette Scroll", true},
      {ProcDispatcher::kStuffing, "Floater Composite Method", true},
      {ProcDispatcher::kDraw, "current grad", false},  // names are compared exactly
      {ProcDispatcher::kDraw, "", false},
      {ProcDispatcher::kBuddy, "Tracker", true},
  };
  // No procedure is registered here; the result depends on the pair of dispatcher and name alone.
  // The same "Info XY" is known to kDraw and unknown to kBuddy.
  for (const Case& c : cases) {
    ProcSlot slot;
    EXPECT_EQ(find_procedure_slot(c.dispatcher, P(c.name), slot), c.known) << c.name;
  }
}

TEST_F(ControlProcedures, AnEmptySlotAnswersAsAnUnknownNameDoes) {
  // This name and the next give the same null, so a caller cannot tell an empty slot from an
  // unknown name by the result. A null name is answered in the same way.
  EXPECT_EQ(draw_proc_dispatcher(P("Current Variant Label")), nullptr);
  EXPECT_EQ(draw_proc_dispatcher(P("No Such Procedure")), nullptr);
  EXPECT_EQ(draw_proc_dispatcher(nullptr), nullptr);
  EXPECT_EQ(create_buddy(P("Info XY"), nullptr), nullptr);
  EXPECT_EQ(create_buddy(P("Color Set List"), nullptr), nullptr) << "its maker is not registered";
}

TEST_F(ControlProcedures, StuffingAndRadioDoubleClicksByName) {
  register_control_procedure<ProcSlot::stuff_composite_menu>(stuff_a);
  register_control_procedure<ProcSlot::tool_double_click>(radio_a);
  EXPECT_EQ(stuffing_proc_dispatcher(P("Floater Composite Method")), &stuff_a);
  // Starts at a value that no answer below uses, so the first check proves that the dispatcher
  // wrote to it.
  short which = 99;
  EXPECT_EQ(rb_dblclick_proc_dispatcher(P("Tool"), &which), &radio_a);
  EXPECT_EQ(which, 0);
  EXPECT_EQ(rb_dblclick_proc_dispatcher(P("Mixer Tool"), &which), nullptr);
  // The index is set even though the procedure is null: "Mixer Tool" is a known name with an empty
  // slot. An unknown name sets -1 instead, so here the index does tell the two apart.
  EXPECT_EQ(which, 1);
  EXPECT_EQ(rb_dblclick_proc_dispatcher(P("Tools"), &which), nullptr);
  EXPECT_EQ(which, -1);
  EXPECT_TRUE(m24_handles_optionkey_dispatcher(P("Mixer Palette Click")));
  EXPECT_FALSE(m24_handles_optionkey_dispatcher(P("Color Triangle")));
}

// The smallest buddy that can be created: it takes every hit, draws nothing and has no tool tip.
class MadeBuddy : public CPalettedBuddy {
 public:
  bool OnHit(platform::Window* const&, const Rect&, const Point&, long, unsigned short) override {
    return true;
  }
  void OnDraw(platform::Window* const&, const Rect&) override {}
  void OnToolTip(const Rect&, const Point&, unsigned char*) override {}
};

TEST_F(ControlProcedures, ARegisteredMakerBuildsTheBuddyOfEverySynonym) {
  // The maker returns a new object that create_buddy hands on to its caller, so the test deletes
  // it. If it were null, the EXPECT would report it and the delete would do nothing.
  register_control_procedure<ProcSlot::make_CSelectionBuddy>(
      [](palette_obj*) -> CPalettedBuddy* { return new MadeBuddy; });
  for (const char* name : {"Current Paper List", "Selection List"}) {
    CPalettedBuddy* buddy = create_buddy(P(name), nullptr);
    EXPECT_NE(buddy, nullptr) << name;
    delete buddy;
  }
}

}  // namespace
