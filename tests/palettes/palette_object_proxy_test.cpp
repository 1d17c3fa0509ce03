// The palette object proxy between a legacy update category and a framework control, and the
// palette mode sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "framework/DataSourceNames.h"
#include "palettes/layouts/PaletteModeSources.h"
#include "palettes/PaletteObjectProxy.h"
#include "palettes/PalettesState.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"

namespace {

using namespace Vonti::Tessary::Framework;
using palettes::palettes_state;

constexpr short kCategory = 120;

// One run of a procedure as the hook saw it. The control is kept as a pointer for comparison only
// and may be gone by the time the record is read.
struct Ran {
  std::string name;
  const palettes::palette_obj* control;
};
// The hooks capture nothing, so their records live outside the fixture and SetUp has to clear them
// for each test.
std::vector<Ran> ran;
std::vector<short> tools;

// A framework control's part that listens: it remembers each value it is told.
class Control : public IDataListener {
 public:
  void onSourceChanged(const IDataSource* source) override {
    // A source that does not hold a short is recorded as -1000, so a listener moved to another
    // kind of source still leaves a trace.
    if (auto* s = dynamic_cast<const DataSource<short>*>(source)) seen.push_back(s->getValue());
    else seen.push_back(-1000);
  }
  std::vector<short> seen;
};

class PaletteProxy : public ::testing::Test {
 protected:
  // Puts the shared palette state back when the test ends, so categories filled here do not reach
  // other tests.
  ScopedRestore<palettes::PalettesState> state_{palettes_state};
  ScopedWindowObjectHooks host_{[] {
    WindowObjectHooks h;
    h.run_procedure = [](const unsigned char* name, palettes::palette_obj* control, long, short) {
      // The procedure's name comes with its length in the first byte and no terminator, so the
      // string is built from name + 1 with that length.
      ran.push_back({std::string(reinterpret_cast<const char*>(name + 1), name[0]), control});
    };
    h.tool_double_click = [](short tool) { tools.push_back(tool); };
    return h;
  }()};
  void SetUp() override {
    ran.clear();
    tools.clear();
    palettes::init_update_table();
  }
};

TEST_F(PaletteProxy, ARefreshWithAChangedValueRedrawsTheControlAndRunsTheProcedureOnce) {
  Control control;
  auto* proxy = new PaletteObjectProxy("Brush Size", PaletteProxyType::kShort);
  proxy->registerFrameworkObject(kCategory);
  ASSERT_NE(proxy->listenToDataSource(&control), nullptr);
  EXPECT_EQ(control.seen, std::vector<short>{0}) << "told at once";
  // Forgets whatever registering and listening may have run, so the count below belongs to the
  // refresh alone.
  ran.clear();

  palettes::update_short_dispatcher(kCategory, 7, true);
  EXPECT_EQ(control.seen, (std::vector<short>{0, 7}));
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].name, "Brush Size");
  EXPECT_EQ(ran[0].control, proxy);
  EXPECT_EQ(proxy->GetShort(), 7);

  palettes::update_short_dispatcher(kCategory, 7, true);  // unchanged: nobody hears of it
  EXPECT_EQ(control.seen.size(), 2u);
  EXPECT_EQ(ran.size(), 1u);
  // The proxy was made with new and ends here, while the control lives on. The control must have
  // let go of the source, or it would hold a pointer to a deleted one.
  palettes::dispose_palette_proxy(proxy);
  EXPECT_EQ(control.getDataSource(), nullptr) << "the control lets the deleted source go";
}

TEST_F(PaletteProxy, TheControlsChangeRunsTheProcedureWhichReadsTheNewValue) {
  Control control;
  // Declared after the control and so destroyed before it, which lets the proxy part from a
  // control that still exists.
  PaletteObjectProxy proxy("Brush Size", PaletteProxyType::kShort);
  proxy.registerFrameworkObject(kCategory);
  auto* source = dynamic_cast<DataSource<short>*>(proxy.listenToDataSource(&control));
  ASSERT_NE(source, nullptr);
  ran.clear();
  // The change comes from the control's side this time. The new value has to be in place by the
  // time the procedure runs, since the procedure fetches it from the proxy.
  source->setValue(3);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(proxy.GetShort(), 3);
}

TEST_F(PaletteProxy, ANotListeningProxyRunsNothingOnChangesButStillOnClicks) {
  PaletteObjectProxy proxy("Brush Size", PaletteProxyType::kShort);
  // listenToDataSource was never called, so setting a value reaches no procedure. A click does not
  // depend on listening.
  proxy.SetShort(4, true);
  EXPECT_TRUE(ran.empty());
  proxy.onClick(nullptr);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(PaletteProxy, AFunctionNameIsCutTo255Characters) {
  PaletteObjectProxy proxy(std::string(300, 'x'), PaletteProxyType::kBool);
  // The length is a single byte and can't go above 255, so 45 of the 300 characters are dropped.
  // Index 255 is the last one kept.
  EXPECT_EQ(proxy.getFunction()[0], 255);
  EXPECT_EQ(proxy.getFunction()[255], 'x');
}

TEST_F(PaletteProxy, DestroyingTheProxyTakesItOutOfItsCategory) {
  Control control;
  auto* proxy = new PaletteObjectProxy("Brush Size", PaletteProxyType::kShort);
  proxy->registerFrameworkObject(kCategory);
  proxy->listenToDataSource(&control);
  // Passing null asks for the first object of the category, which here is also its only one.
  EXPECT_EQ(palettes::get_next_obj_in_upd_cat(nullptr, kCategory), proxy);
  palettes::dispose_palette_proxy(proxy);
  EXPECT_EQ(palettes::get_next_obj_in_upd_cat(nullptr, kCategory), nullptr);
  ran.clear();
  palettes::update_short_dispatcher(kCategory, 9, true);
  EXPECT_TRUE(ran.empty());
}

TEST_F(PaletteProxy, GettersAnswerOnlyForTheirOwnKindOfValue) {
  PaletteObjectProxy proxy("Toggle", PaletteProxyType::kBool);
  EXPECT_FALSE(proxy.HasBool()) << "no source before the first value";
  proxy.SetBool(true, true);
  EXPECT_TRUE(proxy.HasBool());
  EXPECT_FALSE(proxy.HasShort());
  EXPECT_EQ(proxy.GetShort(), 0);
  EXPECT_EQ(proxy.GetFixed(), 0);
  // Filled beforehand so that a getter that wrote to the buffer in spite of the wrong kind would
  // be noticed.
  unsigned char text[256] = {3, 'a', 'b', 'c'};
  proxy.GetString(text);
  EXPECT_EQ(text[0], 3) << "left unchanged";
  const unsigned char name[] = {4, 'O', 'i', 'l', 's'};
  // The proxy was made for a bool, yet setting a string changes the kind of its source, and from
  // then on GetString answers.
  proxy.SetString(name, true);
  EXPECT_TRUE(proxy.HasString());
  proxy.GetString(text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Oils");
}

TEST_F(PaletteProxy, AValueOfAnotherKindReplacesTheSourceAndTheControlFollows) {
  Control control;
  PaletteObjectProxy proxy("Brush Size", PaletteProxyType::kShort);
  proxy.listenToDataSource(&control);
  IDataSource* first = proxy.getDataSource();
  proxy.SetFixed(0x20000, true);
  // The first source has been deleted by now; its old pointer is compared and never followed.
  EXPECT_NE(proxy.getDataSource(), first);
  EXPECT_EQ(control.getDataSource(), proxy.getDataSource()) << "never left with the deleted source";
  EXPECT_EQ(proxy.GetFixed(), 0x20000);
}

TEST_F(PaletteProxy, ADoubleClickOpensTheToolOfTheShortValue) {
  PaletteObjectProxy proxy("Tool", PaletteProxyType::kShort);
  proxy.onDoubleClick(nullptr);
  // Without a value there is no tool number to pass on, so the hook must not be called at all.
  EXPECT_TRUE(tools.empty()) << "no value yet";
  proxy.SetShort(5, true);
  proxy.onDoubleClick(nullptr);
  EXPECT_EQ(tools, std::vector<short>{5});
}

TEST(PaletteModeSources, AreRegisteredWithTheirFirstValuesAndChangeNoPalette) {
  palettes::make_palette_mode_sources();
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  auto* tab = dynamic_cast<DataSource<short>*>(registry.find(DataSourceNames::kTabModeSource));
  auto* shown = dynamic_cast<DataSource<bool>*>(registry.find(DataSourceNames::kPaletteModeVisibilitySource));
  auto* width = dynamic_cast<DataSource<long>*>(registry.find(DataSourceNames::kDockedPalettesWidth));
  auto* tip = dynamic_cast<DataSource<std::wstring>*>(
      registry.find(DataSourceNames::kPalettesOpenCloseButtonTooltip));
  // A cast gives null both when the source is not registered and when it holds another kind of
  // value, so this one check covers both.
  ASSERT_TRUE(tab && shown && width && tip);
  EXPECT_EQ(tab->getValue(), 0);
  EXPECT_TRUE(shown->getValue());
  EXPECT_EQ(width->getValue(), 216);
  EXPECT_EQ(tip->getValue(), L"");
  EXPECT_TRUE(tab->isRegistered(&palettes::palette_mode_tab_handler()));
  ScopedRestore<palettes::PalettesState> state{palettes_state};
  // A copy, not a reference, so the comparison after the two changes is with the table as it was.
  const auto before = palettes_state.palette_table;
  tab->setValue(2);
  shown->setValue(false);
  EXPECT_EQ(palettes_state.palette_table, before);
  // The registry is shared by the whole program and ScopedRestore does not cover it, so the first
  // values are put back by hand.
  tab->setValue(0);
  shown->setValue(true);
}

}  // namespace
