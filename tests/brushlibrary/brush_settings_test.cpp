// The brush settings' member pattern: the table against the script token table, a drag and its
// release, the text forms, every member's script round trip, the check boxes, the all-directions
// parameter, playback scaling, the held bristle count, and bad tokens and texts.

#include "BrushSettingsHarness.h"

#include <cmath>
#include <set>

#include "brushlibrary/settings/BrushBuildTest.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"

namespace brush_settings_test {
namespace {

// Works from the slider and check box tables: a slider row names the parameter, keyword, text
// form, global and brush field, and brush_slider_set, brush_slider_change and brush_slider_respond
// act on the row they are given. A drag writes the global and calls change, which copies it to the
// field; the release calls respond, which records the token. Scripts come from text through parse
// to a token, and through run to the same global and field. Slider values are 16.16 fixed point,
// so 0x8000 is 0.5.
const BrushSliderMember& member(short parameter) {
  const BrushSliderMember* m = brush_slider_member(parameter);
  EXPECT_NE(m, nullptr) << parameter;
  return *m;
}

// The field a member writes, as a double.
double field_of(const BrushSliderMember& m) {
  return m.float_field ? double(bdef.*m.float_field) : double(bdef.*m.short_field);
}

TEST(BrushSettingTable, EveryMemberIsItsTokenTableRow) {
  // The parameters set is shared by the slider and the check box loops, so a number used in both
  // tables fails its second insert.
  std::set<short> parameters, categories;
  for (const BrushSliderMember& m : brush_slider_members()) {
    const ScriptParameterRow* row = script_parameter_row(m.parameter);
    ASSERT_NE(row, nullptr) << m.keyword;
    EXPECT_STREQ(row->keyword, m.keyword);
    EXPECT_TRUE(row->is_long) << m.keyword;
    EXPECT_TRUE(parameters.insert(m.parameter).second) << m.keyword;
    EXPECT_TRUE(categories.insert(m.category).second) << m.keyword;
    if (m.setter_extras & kXNoField) {
      EXPECT_TRUE(m.float_field == nullptr && m.short_field == nullptr) << m.keyword;
    } else {
      // Comparing the two null tests for inequality means exactly one field pointer is set, float
      // or short.
      EXPECT_NE(m.float_field == nullptr, m.short_field == nullptr) << m.keyword;
    }
  }
  for (const BrushCheckMember& m : brush_check_members()) {
    const ScriptParameterRow* row = script_parameter_row(m.parameter);
    ASSERT_NE(row, nullptr) << m.keyword;
    EXPECT_STREQ(row->keyword, m.keyword);
    EXPECT_FALSE(row->is_long) << m.keyword;
    EXPECT_TRUE(parameters.insert(m.parameter).second) << m.keyword;
  }
  // Every procedure of every member is its own.
  std::set<void*> procedures;
  for (std::size_t i = 0; i < brush_slider_members().size(); ++i) {
    const BrushSliderProcedures p = brush_slider_procedures(i);
    for (void* f : {(void*)p.setter, (void*)p.change, (void*)p.respond, (void*)p.stuffer, (void*)p.handler})
      EXPECT_TRUE(procedures.insert(f).second) << i;
  }
}

TEST_F(BrushSettingsTest, ADragFollowsTheGlobalAndTheReleaseRecordsOnce) {
  const BrushSliderMember& m = member(31);
  slider s;
  // m refers into the member table, so the pointer difference is its index. The stuffer then
  // points the slider at the global, and writing through s.value below acts as the drag.
  brush_slider_procedures(std::size_t(&m - brush_slider_members().data())).stuffer(&s);
  ASSERT_EQ(s.value, &global_thinness);
  for (long v : {0x1000L, 0x8000L, 0xC000L}) {
    notices().clear();
    *s.value = v;
    brush_slider_change(m);
    EXPECT_FLOAT_EQ(bdef.thinness, float(v) / 65536);
    EXPECT_EQ(notices(), (std::vector<std::string>{"transform", "void 23 live", "ghost",
                                                   "fixed 12 " + std::to_string(v) + " live"}));
  }
  // Three drag steps have recorded nothing; the release records the last value, 0xC000, alone.
  EXPECT_TRUE(recorded().empty());
  brush_slider_respond(m);
  EXPECT_EQ(recorded(), long_token(31, 0xC000));
}

TEST_F(BrushSettingsTest, SettersNotifyAndRunTheirExtrasInOrder) {
  struct Case {
    short parameter;
    long value;
    std::vector<std::string> notices;
  };
  // Whole lists are compared, so order and extra notices count. Parameter 31 tells its value first
  // here and without live, where the change procedure tells it last. Parameter 14 has a 16-bit
  // field: 0x28000 is 2.5 and is told as 3.
  const Case cases[] = {
      {31, 0x8000, {"fixed 12 32768", "void 23 live", "ghost"}},
      {28, 0x10000, {"transform", "fixed 10 65536", "void 23", "ghost"}},
      {8, 0x20000, {"fixed 152 131072", "store levels"}},
      {14, 0x28000, {"short 98 3"}},
      {180, 0x4000, {"fixed 443 16384", "ghost"}},  // not deformable: no set up
  };
  for (const Case& c : cases) {
    notices().clear();
    brush_slider_set(member(c.parameter), c.value);
    EXPECT_EQ(notices(), c.notices) << c.parameter;
  }
  // A setter that ends with its respond procedure records on its own.
  brush_slider_set(member(60), 0x4000);
  EXPECT_EQ(recorded(), long_token(60, 0x4000));
}

TEST_F(BrushSettingsTest, ASixteenBitFieldTakesTheRoundedGlobalButTheTokenTheGlobal) {
  const BrushSliderMember& m = member(14);
  // 2.5 rounds up to 3 in the field, as floor(2.5 + 0.5), while the token keeps 0x28000, so the
  // fraction survives in the script.
  global_cja = 0x28000;
  brush_slider_respond(m);
  EXPECT_EQ(bdef.clone_jitter_amount, 3);
  EXPECT_EQ(recorded(), long_token(14, 0x28000));
  brush_slider_set(member(111), 0x50000);
  EXPECT_EQ(bdef.ncubicintermediates, 5);
  EXPECT_EQ(g_brush_inbetweens, 5);
}

TEST_F(BrushSettingsTest, TextFormsReadAndPrintTheirWords) {
  struct Case {
    const char* line;
    short parameter;
    std::int32_t value;
  };
  // 40 percent of 65536 is 26214.4 and is held as 26214. Each line is also the expected print, so
  // the run of spaces in the decimal form has to come back too.
  const Case cases[] = {
      {"thinness_slider 40 percent", 31, 26214},
      {"base_angle_slider 90 degrees", 28, slider_value_from_whole(90, kSliderDegrees)},
      {"advance_slider    1.25000", 9, 0x14000},
      {"boost_slider 7", 175, 7 << 16},
  };
  for (const Case& c : cases) {
    Bytes tokens;
    ASSERT_TRUE(parse(c.line, &tokens)) << c.line;
    EXPECT_EQ(tokens, long_token(c.parameter, c.value)) << c.line;
    EXPECT_EQ(print(tokens), std::string(c.line) + "\n");
  }
}

// A value each text form carries exactly.
std::int32_t exact_value(SliderParameterType type) {
  switch (type) {
    case kSliderPercent:
      return slider_value_from_whole(37, type);
    case kSliderDegrees:
      return slider_value_from_whole(30, type);
    case kSliderDecimal:
      return 0x28000;
    default:
      return 7 << 16;
  }
}

TEST_F(BrushSettingsTest, EveryMemberSurvivesRecordPrintParseAndReplay) {
  for (const BrushSliderMember& m : brush_slider_members()) {
    const std::int32_t value = exact_value(m.text);
    const Bytes token = long_token(m.parameter, value);
    const std::string text = print(token);
    Bytes parsed;
    ASSERT_TRUE(parse(text.substr(0, text.size() - 1), &parsed)) << text;
    EXPECT_EQ(parsed, token) << text;
    bdef = BrushDefinition{};
    ASSERT_TRUE(run(parsed, kHandlerPlayBack)) << m.keyword;
    // A float field holds the value over 65536; a short field rounds half up, so 2.5 becomes 3.
    // The casts to float repeat the field's precision.
    double expected = m.float_field ? double(float(value) / 65536) : std::floor(value / 65536.0 + 0.5);
    // Mouse tilt and bearing keep their angle as a fraction of a quarter turn and of a turn.
    if (m.setter_extras & kXQuarterTurn) expected = double(float(value / 65536.0 / double(1.57079f)));
    if (m.setter_extras & kXFullTurn) expected = double(float(value / 65536.0 / double(6.28318f)));
    if (!(m.setter_extras & kXNoField)) {
      EXPECT_DOUBLE_EQ(field_of(m), expected) << m.keyword;
    }
    EXPECT_EQ(*m.global, value) << m.keyword;
  }
  for (const BrushCheckMember& m : brush_check_members()) {
    for (std::int16_t on : {1, 0}) {
      const Bytes token = short_token(m.parameter, on);
      const std::string text = print(token);
      EXPECT_EQ(text, std::string(m.keyword) + (on ? " checked\n" : " unchecked\n"));
      Bytes parsed;
      ASSERT_TRUE(parse(text.substr(0, text.size() - 1), &parsed)) << text;
      EXPECT_EQ(parsed, token);
      // Starts from the opposite state, all bits clear for on and all set for off, so the
      // comparison below shows a change to any bit but the member's own.
      bdef.behavior_flags = on ? 0 : ~0u;
      ASSERT_TRUE(run(parsed, kHandlerPlayBack));
      const bool now = m.byte_field    ? bdef.*m.byte_field
                       : m.count_field ? bdef.*m.count_field != 0
                                       : (bdef.behavior_flags & m.bit) != 0;
      EXPECT_EQ(now, on != 0) << m.keyword;
      if (!m.byte_field && !m.count_field) {
        EXPECT_EQ(bdef.behavior_flags, on ? m.bit : ~m.bit) << m.keyword;
      }
    }
  }
}

TEST_F(BrushSettingsTest, PlaybackRecordsWhatItPlays) {
  const Bytes stream = long_token(31, 0x4000);
  ASSERT_TRUE(run(stream, kHandlerPlayBack));
  EXPECT_EQ(recorded(), stream);
}

TEST_F(BrushSettingsTest, TheRandomGrainBoxSetsOnlyItsBit) {
  const BrushCheckMember& m = *brush_check_member(45);
  // A foreign bit is set beforehand: 0x100 has to survive, giving 0x104.
  bdef.behavior_flags = 0x100;
  brush_check_change(m, true);
  EXPECT_EQ(bdef.behavior_flags, 0x104u);
  EXPECT_EQ(recorded(), short_token(45, 1));
  EXPECT_EQ(notices().back(), "bool 50 1");
  bdef.behavior_flags = ~0u;
  ASSERT_TRUE(run(short_token(45, 0), kHandlerPlayBack));
  EXPECT_EQ(bdef.behavior_flags, ~0u & ~0x4u);
}

TEST_F(BrushSettingsTest, AllDirectionsSetsThirteenFieldsAndRecordsEach) {
  ASSERT_TRUE(run(long_token(110, 0x8000), kHandlerPlayBack));
  Bytes expected;
  // 152 to 164 is thirteen parameters. The recording holds their tokens in this order and none for
  // 110 itself.
  for (short p = 152; p <= 164; ++p) {
    EXPECT_FLOAT_EQ(float(field_of(member(p))), 0.5f) << p;
    const Bytes t = long_token(p, 0x8000);
    expected.insert(expected.end(), t.begin(), t.end());
  }
  EXPECT_EQ(recorded(), expected);
  EXPECT_EQ(print(long_token(110, 0x8000)), "direction_slider 50 percent\n");
}

TEST_F(BrushSettingsTest, OnlyTheMinimumSpacingScalesWithAScaledPlayback) {
  playback_state state;
  state.map_coordinates = true;
  // 0x20000 is a scale of 2, so a spacing of 1.5 becomes 3.0. Parameter 9 stays at 1.5, and so
  // does the spacing once map_coordinates is off.
  state.scale_x = state.scale_y = 0x20000;
  ASSERT_TRUE(run(long_token(10, 0x18000), kHandlerPlayBack, &state));
  EXPECT_FLOAT_EQ(bdef.min_advance, 3.0f);
  ASSERT_TRUE(run(long_token(9, 0x18000), kHandlerPlayBack, &state));
  EXPECT_FLOAT_EQ(bdef.advance, 1.5f);
  state.map_coordinates = false;
  ASSERT_TRUE(run(long_token(10, 0x18000), kHandlerPlayBack, &state));
  EXPECT_FLOAT_EQ(bdef.min_advance, 1.5f);
}

TEST_F(BrushSettingsTest, APlayedBackBristleCountIsHeldToOneToThirty) {
  struct Case {
    std::int32_t played;
    std::int16_t bristles;
  };
  // The whole part of the value is held to the range: 0 and -5 become 1, 12 stays, 1000 becomes
  // 30.
  for (const Case& c : {Case{0, 1}, Case{-5 << 16, 1}, Case{12 << 16, 12}, Case{1000 << 16, 30}}) {
    ASSERT_TRUE(run(long_token(11, c.played), kHandlerPlayBack));
    EXPECT_EQ(bdef.njitter, c.bristles) << c.played;
  }
  // The slider itself may still set what it likes: only scripts are held.
  brush_slider_set(member(11), 0);
  EXPECT_EQ(bdef.njitter, 0);
}

TEST_F(BrushSettingsTest, BadTokensAndTextsChangeNothing) {
  bdef.thinness = 0.25f;
  // The header states a length of 12 but nine bytes are here, so playing and printing both have to
  // refuse it.
  const Bytes cut = {0, 5, 0, 31, 0, 0, 0, 12, 0x01};
  EXPECT_FALSE(run(cut, kHandlerPlayBack));
  EXPECT_FALSE(run(cut, kHandlerPrintText));
  EXPECT_FLOAT_EQ(bdef.thinness, 0.25f);
  for (const char* line :
       {"thinness_slider 40", "thinness_slider forty percent", "thinness_slider 40 degrees",
        "random_grain maybe", "advance_slider", "boost_slider 7 8"}) {
    // The parse error outlasts the line that caused it, so it is cleared for each line to be
    // judged alone.
    reset_script_parse_error();
    Bytes tokens;
    EXPECT_FALSE(parse(line, &tokens)) << line;
    EXPECT_TRUE(tokens.empty()) << line;
  }
  EXPECT_TRUE(recorded().empty());
}

TEST_F(BrushSettingsTest, TheBuildTestBuildsOnlyWhatIsDueAndRecordsASuccess) {
  // The hook lambda has no captures, so its counter and answer are static; the counter is set to 0
  // by hand because a static keeps its value if the test runs again.
  static int builds;
  static short answer;
  builds = 0;
  variant_switch_hooks().build_brush = [](bool) {
    ++builds;
    return answer;
  };
  struct KeepEnabled {
    bool was = get_build_brush_enabled();
    ~KeepEnabled() { set_build_brush_enabled(was); }
  } keep;
  set_build_brush_enabled(false);
  // With building switched off the test answers 1 and does not call the hook.
  EXPECT_EQ(standard_build_test(true), 1);
  set_build_brush_enabled(true);
  EXPECT_EQ(standard_build_test(true), 0);  // nothing differs
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(notices().back(), "disable 19");
  bdef.radius = 12;
  answer = -108;
  // A failed build hands its result back and records nothing. The build stays due, so the next
  // call builds again and brings the count to 2.
  EXPECT_EQ(standard_build_test(true), -108);
  EXPECT_TRUE(recorded().empty());
  answer = 0;
  EXPECT_EQ(standard_build_test(true), 0);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(recorded(), short_token(kParameterBuild, 0));
}

}  // namespace
}  // namespace brush_settings_test
