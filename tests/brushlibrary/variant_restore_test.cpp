// Restoring variants as they were saved, and capturing a new brush category, on a small library
// under the scratch root: which cached copies go, that saved variants stay, the question before
// every variant is restored, the recorded restore, and the category and variant of one name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScratchBrushLibrary.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

namespace fs = std::filesystem;

int gQuestions = 0;
bool gAnswer = false;

class VariantRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = std::make_unique<scratchbrushes::ScratchBrushLibrary>("variant-restore");
    app_ = library_->app;
    user_ = library_->user;
    variant_management_hooks().confirm_restore_all = [] {
      ++gQuestions;
      return gAnswer;
    };
    gQuestions = 0;
    gAnswer = false;
    variant(app_ + "Pens/Ink.xml", 3);
    variant(app_ + "Pens/Pencil.xml", 2);
    variant(app_ + "Felt/Marker.xml", 5);
    variant(user_ + "Pens/Mine.xml", 6);
    // The changes the user made and left: the cached copies.
    variant(user_ + "Pens/c_Ink.xml", 13);
    variant(user_ + "Pens/c_Mine.xml", 16);
    variant(user_ + "Felt/c_Marker.xml", 15);
    ASSERT_TRUE(initialize_scripts(variant_token_script_handlers()));
    recording_ = open_memory_writer(true);
  }
  void TearDown() override {
    recording_.reset();
    terminate_scripts();
    library_.reset();
  }
  static void variant(std::string const& path, float radius) {
    scratchbrushes::ScratchBrushLibrary::Variant(path, radius);
  }
  std::vector<std::uint8_t> recorded() const {
    const auto s = memory_stream_bytes(*recording_);
    return {s.begin(), s.end()};
  }
  // The handlers of the recorded tokens, in order: what a playback of them runs.
  std::vector<script_handler> recorded_handlers() const {
    const std::vector<std::uint8_t> stream = recorded();
    auto reader = open_memory_reader(stream);
    std::vector<script_handler> handlers;
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      handlers.push_back(handler_for_token(header));
      if (header.length > kTokenHeaderSize) break;  // a restore carries nothing more
    }
    return handlers;
  }
  static std::vector<script_handler> restore() { return {proc_restore_current_variant}; }
  bool cached(std::string const& category, std::string const& variant) const {
    return fs::exists(user_ + category + "/c_" + variant + ".xml");
  }

  std::unique_ptr<scratchbrushes::ScratchBrushLibrary> library_;
  std::string app_, user_;
  SessionChannelPtr recording_;
};

TEST_F(VariantRestore, RestoringOneDropsOnlyItsCachedCopy) {
  struct Case {
    const char* variant;
    float changed, saved;  // the radius before and after
  } const cases[] = {
      {"Ink", 13, 3},   // shipped: the application's file comes back
      {"Mine", 16, 6},  // the user's own: its saved base file stays and comes back
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.variant);
    variant(user_ + "Pens/c_" + std::string(c.variant) + ".xml", c.changed);
    scratchbrushes::ScratchBrushLibrary::OpenAt("Pens", c.variant);
    ASSERT_NEAR(bdef.radius, c.changed, 0.001);
    recording_ = open_memory_writer(true);
    EXPECT_TRUE(remove_user_variant(0));
    EXPECT_NEAR(bdef.radius, c.saved, 0.001) << "read again as saved";
    EXPECT_FALSE(cached("Pens", c.variant));
    EXPECT_TRUE(fs::exists(user_ + "Pens/Mine.xml")) << "the saved base file stays";
    EXPECT_TRUE(cached("Felt", "Marker")) << "other variants keep their changes";
    EXPECT_EQ(installed_variant, c.variant);
    EXPECT_EQ(gQuestions, 0) << "one variant is restored without a question";
    EXPECT_EQ(recorded_handlers(), restore());
  }
}

TEST_F(VariantRestore, RestoringAllAsksFirstAndKeepsSavedVariants) {
  scratchbrushes::ScratchBrushLibrary::OpenAt("Pens", "Ink");
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    gAnswer = answer;
    gQuestions = 0;
    recording_ = open_memory_writer(true);
    EXPECT_EQ(remove_user_variant(kRestoreAllVariants), answer);
    EXPECT_EQ(gQuestions, 1);
    for (auto [category, name] : {std::pair{"Pens", "Ink"}, {"Pens", "Mine"}, {"Felt", "Marker"}})
      EXPECT_EQ(cached(category, name), !answer) << category << "/" << name;
    EXPECT_TRUE(fs::exists(user_ + "Pens/Mine.xml"));
    EXPECT_NEAR(bdef.radius, answer ? 3 : 13, 0.001);
    EXPECT_EQ(recorded_handlers(), answer ? restore() : std::vector<script_handler>{})
        << "declined: nothing recorded";
  }
}

TEST_F(VariantRestore, AnEmptyCategoryHasNothingToRestore) {
  variant_selector = {};
  EXPECT_FALSE(remove_user_variant(0));
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
