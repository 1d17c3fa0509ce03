// The push and radio buttons that cards build in code: a press released on the button runs its
// procedure (a radio button's with its position, after it shows selected), one released off it
// runs nothing; a second quick press on the same radio button runs the group's double-click
// procedure; a value sent to the group's category selects the button of that position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "ScopedRestore.h"
#include "palettes/controls/Buttons.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"

namespace {

using namespace palettes;

struct ProcedureRun {
  std::string procedure;
  short value;
};
std::vector<ProcedureRun> gRuns;
std::vector<short> gDoubleClicks;

class PaletteButtons : public FloatingPalettes {
 protected:
  ScopedRestore<ControlProcTable> procs_{control_procedures()};
  palette* p = nullptr;
  rb_group group;
  std::vector<radio_btn_object*> radios;
  push_btn_object* push = nullptr;

  void SetUp() override {
    FloatingPalettes::SetUp();
    gRuns.clear();
    gDoubleClicks.clear();
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj* control, long, short) {
      gRuns.push_back({std::string(reinterpret_cast<const char*>(name + 1), name[0]),
                       control && control->HasShort() ? control->GetShort() : short(-100)});
    };
    register_control_procedure<ProcSlot::DoMixerPaletteToolDoubleClick>(
        [](short position) { gDoubleClicks.push_back(position); });
    p = add(20, 20, 200, 60);
    group.first_id = 40;
    for (short i = 0; i < 3; ++i) {
      const Rect r{4, short(4 + 50 * i), 22, short(50 + 50 * i)};
      auto* b = new radio_btn_object(short(40 + i), kClickable, p, nullptr, r, &group, "Tool",
                                     "Current Mixer Tool", "Set Mixer Tool", "Mixer Tool", "tip");
      p->objects.PushBack(b);
      radios.push_back(b);
    }
    push = new push_btn_object(50, kClickable, p, nullptr, Rect{30, 4, 48, 60}, "+", "Mixer Palette Zoom In",
                               "Zoom in");
    p->objects.PushBack(push);
  }
  void TearDown() override {
    while (!p->objects.Empty()) {
      TQueue* o = p->objects.Begin();
      TQueue::Remove(o);
      delete static_cast<palette_obj*>(o);
    }
    FloatingPalettes::TearDown();
  }

  // A press at the button's middle (content coordinates), released where `release` says.
  platform::Event press(const palette_obj& o, std::uint64_t when, bool release_outside = false) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {(o.rect.left + o.rect.right) / 2, (o.rect.top + o.rect.bottom) / 2};
    e.when = when;
    if (release_outside) {
      const platform::Rect content = platform::contentRect(*p->window);
      platform::Event up;
      up.type = platform::EventType::MouseUp;
      up.where = {content.x + 190, content.y + 55};
      backend.events().post(up);
    }
    return e;
  }
  std::vector<bool> selection() const {
    std::vector<bool> out;
    for (const radio_btn_object* b : radios) out.push_back(b->selected);
    return out;
  }
};

TEST_F(PaletteButtons, PressesSelectAndRunWithThePosition) {
  struct Case {
    short button;
    std::uint64_t when;
    bool outside;
    std::vector<bool> selected;
    std::vector<short> runs;  // the values the procedure ran with
    std::vector<short> double_clicks;
  } const cases[] = {
      {1, 100, false, {false, true, false}, {1}, {}},
      {1, 400, true, {false, true, false}, {}, {}},  // released off the button: nothing
      {2, 800, false, {false, false, true}, {2}, {}},
      {2, 805, false, {false, false, true}, {2}, {2}},  // a second quick press
      {0, 2000, false, {true, false, false}, {0}, {}},
      {0, 2100, false, {true, false, false}, {0}, {}},  // too late for a double press
  };
  for (const Case& c : cases) {
    gRuns.clear();
    gDoubleClicks.clear();
    radios[std::size_t(c.button)]->hit(press(*radios[std::size_t(c.button)], c.when, c.outside));
    EXPECT_EQ(selection(), c.selected) << c.button << " at " << c.when;
    std::vector<short> values;
    for (const ProcedureRun& r : gRuns) {
      EXPECT_EQ(r.procedure, "Set Mixer Tool");
      values.push_back(r.value);
    }
    EXPECT_EQ(values, c.runs) << c.button << " at " << c.when;
    EXPECT_EQ(gDoubleClicks, c.double_clicks) << c.button << " at " << c.when;
    EXPECT_EQ(group.value, short(selection()[0] ? 0 : selection()[1] ? 1 : 2));
  }
}

TEST_F(PaletteButtons, TheCategoryValueSelectsTheButtonOfThatPosition) {
  // Nothing selected yet: the first value picks its button.
  update_short_dispatcher(238, 2, false);
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
  update_short_dispatcher(238, 0, false);
  EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(group.selected, radios[0]);
  // A value no button stands for (no tool) clears the selection shown.
  update_short_dispatcher(238, -1, false);
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
  update_short_dispatcher(238, 0, false);
  EXPECT_EQ(selection(), (std::vector<bool>{true, false, false})) << "back to the value it had";
  update_short_dispatcher(238, 1, false);
  EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(gRuns.empty()) << "values from the program run no procedure";
}

TEST_F(PaletteButtons, APushButtonRunsItsProcedureOnlyWhenReleasedOnIt) {
  EXPECT_TRUE(push->hit(press(*push, 10)));
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].procedure, "Mixer Palette Zoom In");
  EXPECT_FALSE(push->hit(press(*push, 20, true)));
  EXPECT_EQ(gRuns.size(), 1u);
  push->Enable(false, false);
  EXPECT_FALSE(push->hit(press(*push, 30)));
  EXPECT_EQ(gRuns.size(), 1u) << "disabled";
}

}  // namespace
