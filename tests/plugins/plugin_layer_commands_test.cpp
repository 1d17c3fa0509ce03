// A brush variant's saved plug-in layer data reaches the layer kind it names, laid over the
// message after the three basic words; what names no kind, or would run past its field, is not sent.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "brushlibrary/BrushDefinition.h"
#include "plugin_fixture.h"
#include "plugins/PluginLayerCommands.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"

using namespace plugintest;

namespace {

// Installs two layer kinds, Lens and Tint, and captures the bytes that an unpack call carries
// after the basic message words.
class VariantLayerData : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHost();
    // Set after ResetHost, which would wipe it, and before plugin.Add, so that it is in place when
    // startup arrives. The notes are cleared afterwards, leaving only the selectors a case causes
    // itself.
    fixture().on_startup = [](void* m) {
      RegisterLayerKind(m, U"Lens", "lens", 0);
      RegisterLayerKind(m, U"Tint", "tint", 0);
    };
    plugin.Add();
    fixture().seen.clear();
    // Copies the bytes during the call, since the message belongs to the caller. The action holds
    // this fixture's address, so TearDown drops it through ResetHost.
    fixture().actions[kSelFloaterUnpack] = [this](void* message) {
      auto* bytes = static_cast<unsigned char*>(message);
      received.assign(bytes + sizeof(AIPluginMessage), bytes + sizeof(PFloaterMessage));
      return int32_t(0);
    };
  }
  void TearDown() override { ResetHost(); }

  // The length bytes are stored as given while the copies stop at the fields' ends. A 40-character
  // kind therefore gets length 40 with 31 characters, and a data length of 44 can stand before 43.
  static BrushDefinition Variant(std::uint32_t flags, const std::string& kind, std::uint8_t length,
                                 const std::string& text) {
    BrushDefinition def;
    def.pen_control_flags = flags;
    def.pf_identifier[0] = std::uint8_t(kind.size());
    std::memcpy(def.pf_identifier + 1, kind.data(), std::min<std::size_t>(kind.size(), 31));
    def.pf_private_data[0] = length;
    std::memcpy(def.pf_private_data + 1, text.data(), std::min<std::size_t>(text.size(), 43));
    return def;
  }

  AI_Integrated_Plugin plugin{FixtureEntry};
  std::vector<unsigned char> received;
};

TEST_F(VariantLayerData, TheSavedStringReachesTheKindItNames) {
  struct Case {
    const char* what;
    BrushDefinition def;
    int32_t result;
    bool sent;
  };
  const std::string longest(43, 'q');
  const Case cases[] = {
      {"tint with its data", Variant(kPenPluginFloater, "tint", 5, "hello"), kPluginOK, true},
      {"43 characters fill the field", Variant(kPenPluginFloater, "lens", 43, longest), kPluginOK, true},
      {"no layer data kept", Variant(kPenPluginBrush, "tint", 5, "hello"), kPluginOK, false},
      {"a kind not installed", Variant(kPenPluginFloater, "gone", 5, "hello"), kPluginOK, false},
      {"an identifier longer than any kind's", Variant(kPenPluginFloater, std::string(40, 't'), 1, "x"),
       kPluginOK, false},
      {"a length past the field", Variant(kPenPluginFloater, "tint", 44, longest), kPluginBadParameter,
       false},
      {"the longest length byte", Variant(kPenPluginFloater, "tint", 255, longest), kPluginBadParameter,
       false},
  };
  for (const Case& c : cases) {
    received.clear();
    fixture().seen.clear();
    EXPECT_EQ(pf_variant_load(&c.def), c.result) << c.what;
    // One load is a whole visit: the plug-in is reloaded, handed the data and unloaded. Refused or
    // skipped data must cause none of the three.
    const std::vector<std::string> none, sent{kSelReload, kSelFloaterUnpack, kSelUnload};
    EXPECT_EQ(selectors(), c.sent ? sent : none) << c.what;
    if (!c.sent) continue;
    // With 8-byte pointers this is 64 bytes. For hello, byte 0 is 5, bytes 1 to 5 hold the text
    // and the rest must be zero, so nothing left over reaches the plug-in.
    ASSERT_EQ(received.size(), 8 * sizeof(void*)) << c.what;
    const std::size_t length = c.def.pf_private_data[0];
    EXPECT_EQ(received[0], length) << c.what;
    EXPECT_EQ(std::memcmp(received.data() + 1, c.def.pf_private_data + 1, length), 0) << c.what;
    for (std::size_t i = length + 1; i < received.size(); ++i)
      EXPECT_EQ(received[i], 0) << c.what << " " << i;
  }
  EXPECT_EQ(pf_variant_load(nullptr), kPluginOK);
}

TEST_F(VariantLayerData, AnOverlongIdentifierIsNotComparedPastItsEnd) {
  // A variant file's length byte says 40, but the field holds 31 characters.
  auto id = std::make_unique<unsigned char[]>(32);
  id[0] = 40;
  std::memset(id.get() + 1, 't', 31);
  // The name starts like an installed kind, so a match on the first characters alone would wrongly
  // find Tint. The block is exactly 32 bytes, which lets a memory checker catch a longer read.
  std::memcpy(id.get() + 1, "tint", 4);
  EXPECT_EQ(lookup_plugin_floater(id.get()), nullptr);
}

TEST_F(VariantLayerData, ThePluginsAnswerComesBackAndTheCallInProgressStays) {
  // An action takes precedence over a preset answer, so it has to go before the answer below can
  // be returned.
  fixture().actions.erase(kSelFloaterUnpack);
  fixture().answers[kSelFloaterUnpack] = kPluginCannot;
  AI_plugin_instance* const outer = plugin_registry().plugin_floater_pcps[1];
  // Stands for a call already under way; the load makes calls of its own and has to put this
  // pointer back, even when the plug-in answers with an error.
  plugin_calls().gPcp = outer;
  const BrushDefinition def = Variant(kPenPluginFloater, "tint", 2, "ok");
  EXPECT_EQ(pf_variant_load(&def), kPluginCannot);
  EXPECT_EQ(plugin_calls().gPcp, outer);
  plugin_calls().gPcp = nullptr;
}

}  // namespace
