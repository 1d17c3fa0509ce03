// A changed variant as parameter changes: what differs from the stored variant is emitted in the
// fixed order, with the size pair, the single rebuild, the method and the expression rules.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushMethods.h"

namespace {

// Changes a stored brush definition a little and checks which parameter changes
// encode_modified_fields emits for it, and in what order. Three callbacks turn each emission into
// a short text in this list, a letter for the callback followed by the parameter number and the
// value, so that a whole run compares as a list of strings. The list is shared by all callbacks,
// and encode empties it before each run.
std::vector<std::string> emitted;

void on_short(void*, short n, int16_t v) {
  emitted.push_back("s" + std::to_string(n) + "=" + std::to_string(v));
}
// Values arrive here as 16.16 fixed point: an opacity of 0.75 comes as 49152, and three bristles
// come as 196608, which is 3 * 65536.
void on_long(void*, short n, int32_t v) {
  emitted.push_back("l" + std::to_string(n) + "=" + std::to_string(v));
}
// The text is a Pascal string: t[0] is its length and the characters start at t + 1, with no
// terminating zero needed.
void on_string(void*, short n, const unsigned char* t) {
  emitted.push_back("t" + std::to_string(n) + "=" + std::string(reinterpret_cast<const char*>(t + 1), t[0]));
}

// Both sides of a comparison start from this record, so a case differs only in what it changes.
// The radius of 10 shows again in the minimum radius case, where l105=655360 is 10 * 65536
// although only the fraction changed.
BrushDefinition stored() {
  BrushDefinition d;
  d.radius = 10;
  d.min_radius_fraction = 0.25f;
  d.pen_type = 3;
  d.opacity = 0.5f;
  d.graduation_animator = 0;
  return d;
}

// Returns a copy of the list, so the next run's clear does not reach a result already taken.
std::vector<std::string> encode(const BrushDefinition& now, const BrushDefinition& base) {
  emitted.clear();
  now.encode_modified_fields(nullptr, base, on_short, on_long, on_string);
  return emitted;
}

struct Case {
  const char* what;
  std::function<void(BrushDefinition&)> change;
  std::vector<std::string> expected;
};

TEST(ModifiedFields, EachDifferenceIsEmittedUnderItsRules) {
  ScopedRestore<PluginMethodHooks> plugins{plugin_method_hooks()};
  // With no plug-in hooks set, the pen type 104 of a case below falls back to method 2.
  plugin_method_hooks() = PluginMethodHooks{};
  const Case cases[] = {
      {"nothing", [](BrushDefinition&) {}, {}},
      {"thinness", [](BrushDefinition& d) { d.thinness = 0.5f; }, {"l31=32768", "s33=0"}},
      {"min radius fraction",
       [](BrushDefinition& d) { d.min_radius_fraction = 0.5f; },
       {"l105=655360", "l106=32768", "s33=0"}},
      {"spread", [](BrushDefinition& d) { d.spread = 1; }, {"l95=65536"}},
      {"opacity", [](BrushDefinition& d) { d.opacity = 0.75f; }, {"l2=49152"}},
      {"bristles", [](BrushDefinition& d) { d.njitter = 3; }, {"l11=196608"}},
      {"colour expression None against 0", [](BrushDefinition& d) { d.graduation_animator = 1; }, {}},
      {"rank expression out of range against 0", [](BrushDefinition& d) { d.rank2_animator = 12; }, {}},
      {"rank expression Sequential", [](BrushDefinition& d) { d.rank2_animator = 11; }, {"s53=11"}},
      {"colour expression Pressure", [](BrushDefinition& d) { d.graduation_animator = 4; }, {"s23=4"}},
      {"size expression compared as stored", [](BrushDefinition& d) { d.radius_animator = 1; }, {"s19=1"}},
      {"plug-in method without a plug-in", [](BrushDefinition& d) { d.pen_type = 104; }, {"s3=2"}},
      {"method", [](BrushDefinition& d) { d.pen_type = 22; }, {"s3=22"}},
      {"a bit of the behaviour",
       [](BrushDefinition& d) { d.behavior_flags |= kRandomGrainLookup; },
       {"s45=1"}},
      {"a bit of cloning", [](BrushDefinition& d) { d.clone_flags |= 0x4; }, {"s81=1"}},
      {"dirty mode as a truth", [](BrushDefinition& d) { d.oil_dirty_mode = 7; }, {"s177=1"}},
      {"dab type cut to 16 bits", [](BrushDefinition& d) { d.dab_type = 0x10002; }, {"s57=2"}},
      {"below the comparison's tolerance", [](BrushDefinition& d) { d.jitter = 0.000001f; }, {"l8=0"}},
      {"never emitted",
       [](BrushDefinition& d) {
         // Three fields differ at once and still nothing is emitted.
         d.smoothness = 3;
         d.wet = 1;
         d.min_grain = 0.5f;
       },
       {}},
      {"in order",
       [](BrushDefinition& d) {
         // Assigned in the reverse of the expected order, which shows that the emission order is
         // fixed: base_angle gives l28, wetness l142 and dm_height_min l186.
         d.dm_height_min = 1;
         d.wetness = 2;
         d.base_angle = 1;
       },
       {"l28=65536", "s33=0", "l142=131072", "l186=65536"}},
  };
  for (const Case& c : cases) {
    BrushDefinition now = stored();
    c.change(now);
    EXPECT_EQ(encode(now, stored()), c.expected) << c.what;
  }
}

TEST(ModifiedFields, ACurrentPlugInIsNamed) {
  ScopedRestore<PluginMethodHooks> plugins{plugin_method_hooks()};
  static int updates;
  // A static keeps its value when the test is repeated in one process, so it is set back by hand.
  // Being static also lets the lambda use it without a capture.
  updates = 0;
  plugin_method_hooks().update_plugin_brushes = [] { ++updates; };
  plugin_method_hooks().current_plugin_brush = [] {
    // The escape ends before the S, which is no hexadecimal digit, so the first byte is the length
    // 5.
    return reinterpret_cast<const unsigned char*>("\x05Sparx");
  };
  BrushDefinition now = stored();
  now.pen_type = 101;
  // The name is emitted in place of the method number: no s3 appears beside it.
  EXPECT_EQ(encode(now, stored()), std::vector<std::string>{"t287=Sparx"});
  EXPECT_EQ(updates, 1);
}

TEST(ModifiedFields, TheContextReachesTheCallbacks) {
  int context = 0;
  BrushDefinition now = stored();
  // One changed field gives one call of the long callback, so the counter behind the context ends
  // at 1.
  now.turn = 1;
  now.encode_modified_fields(
      &context, stored(), [](void*, short, int16_t) {},
      [](void* c, short, int32_t) { ++*static_cast<int*>(c); }, [](void*, short, const unsigned char*) {});
  EXPECT_EQ(context, 1);
}

}  // namespace
