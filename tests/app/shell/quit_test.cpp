// The quit gate: when it refuses, that cancellable questions come before
// anything is saved, and what it saves.

#include <gtest/gtest.h>

#include "TempDataHome.h"
#include "app/core/Prefs.h"
#include "app/Quit.h"
#include "app/base/ShellGlobals.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace {

bool gAnswer = true;
int gAsked = 0;
bool AskUser() {
  ++gAsked;
  return gAnswer;
}

class QuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    load_prefs();
    gDoneTessary = were_done = movie_playing = doing_mosaic = false;
    can_quit = true;
    gAnswer = true;
    gAsked = 0;
  }
  void TearDown() override {
    remove_quit_question(AskUser);
    gDoneTessary = were_done = can_quit = movie_playing = doing_mosaic = false;
    ContentsManager::finalize();
  }
  // What the next run would read.
  prefs_record StoredPrefs() {
    ContentsManager::finalize();
    EXPECT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    load_prefs();
    return prefs;
  }
  TempDataHome home;
};

TEST_F(QuitTest, BusyStatesRefuseWithoutSavingAnything) {
  struct Case {
    bool canQuit, movie, mosaic;
  } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
  for (const Case& c : cases) {
    can_quit = c.canQuit;
    movie_playing = c.movie;
    doing_mosaic = c.mosaic;
    prefs.units = 4;
    EXPECT_FALSE(quit_check());
    EXPECT_FALSE(gDoneTessary);
    EXPECT_FALSE(were_done);
    EXPECT_NE(StoredPrefs().units, 4);
  }
}

TEST_F(QuitTest, CancellingAQuestionLeavesEverythingAsItWas) {
  add_quit_question(AskUser);
  gAnswer = false;
  prefs.units = 4;
  EXPECT_FALSE(quit_check());
  EXPECT_EQ(gAsked, 1);
  EXPECT_FALSE(gDoneTessary);
  EXPECT_FALSE(were_done);
  EXPECT_NE(StoredPrefs().units, 4);  // nothing was written before the question
}

TEST_F(QuitTest, QuittingSavesThePreferencesOnce) {
  add_quit_question(AskUser);
  prefs.units = 4;
  max_undo_vector = 9;
  EXPECT_TRUE(quit_check());
  EXPECT_TRUE(gDoneTessary);
  EXPECT_TRUE(were_done);

  // A second request only ends the loop again: nothing is asked or saved twice.
  prefs.units = 5;
  gDoneTessary = false;
  EXPECT_TRUE(quit_check());
  EXPECT_TRUE(gDoneTessary);
  EXPECT_EQ(gAsked, 1);

  EXPECT_EQ(StoredPrefs().units, 4);
  load_undo_levels();
  EXPECT_EQ(max_undo_vector, 9);
}

// A termination signal cannot answer: no question is asked, the quit goes on and saves the
// preferences as any quit does; busy states still refuse it.
TEST_F(QuitTest, AnUnattendedQuitAsksNothingAndSavesThePreferences) {
  add_quit_question(AskUser);
  gAnswer = false;
  movie_playing = true;
  EXPECT_FALSE(quit_check_unattended());
  movie_playing = false;
  prefs.units = 4;
  EXPECT_TRUE(quit_check_unattended());
  EXPECT_EQ(gAsked, 0);
  EXPECT_TRUE(gDoneTessary);
  EXPECT_EQ(StoredPrefs().units, 4);
  // The next quit the user asks for asks again.
  gDoneTessary = were_done = false;
  EXPECT_FALSE(quit_check());
  EXPECT_EQ(gAsked, 1);
}

TEST_F(QuitTest, SerializeQuitStopsAtACancel) {
  add_quit_question(AskUser);
  gAnswer = false;
  prefs.units = 6;
  EXPECT_FALSE(serialize_quit());
  EXPECT_NE(StoredPrefs().units, 6);
  gAnswer = true;
  prefs.units = 6;
  EXPECT_TRUE(serialize_quit());
  EXPECT_EQ(StoredPrefs().units, 6);
}

}  // namespace
