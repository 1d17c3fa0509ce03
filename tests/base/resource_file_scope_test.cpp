/*
 * Checks that a scope can make a resource file current for its lifetime and that the file current
 * before returns when it ends. The fixture gives each test its own store with three open scratch
 * files, which the case tables name by letter. Each case first sets the current file, then enters
 * a block holding the scope, and looks at the store again after the block, because the restoring
 * happens in the scope's destructor.
 */
#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/ResourceStore.h"

namespace platform {
namespace {

// A store with three files opened in the order a, b, c.
class ResourceFileScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      // The process id in the name keeps test processes running at the same time from sharing
      // files.
      paths_[i] = (ScratchRoot().string() + "/") + "scope-" + std::to_string(::getpid()) + "-" +
                  char('a' + i) + ".rsrc";
      // A file left by an earlier run under the same name must not be in the way of the new one.
      std::remove(paths_[i].c_str());
      ASSERT_EQ(store_.CreateFile(paths_[i]), kResOK);
      refs_[i] = store_.OpenFile(paths_[i]);
      ASSERT_NE(refs_[i], -1);
    }
  }
  void TearDown() override {
    store_.CloseAll();
    for (const std::string& p : paths_) std::remove(p.c_str());
  }

  // Takes only 'a' to 'c' or '-', since the letter indexes refs_ directly; 'c' - 'a' = 2 is the
  // last entry.
  std::int16_t ref(char name) const { return name == '-' ? std::int16_t(-1) : refs_[name - 'a']; }

  ResourceStore store_;
  std::string paths_[3];
  std::int16_t refs_[3] = {};
};

TEST_F(ResourceFileScopeTest, MakesAFileCurrentAndRestoresThePreviousOne) {
  struct Case {
    const char* name;
    char before;  // the current file when the scope begins
    char wanted;  // the file the scope makes current; '-' for none
    bool ok;
    char inside;
  } const cases[] = {
      {"another file", 'c', 'a', true, 'a'},
      {"the file already current", 'b', 'b', true, 'b'},
      {"a file opened later", 'a', 'c', true, 'c'},
      {"no file: the current one stays", 'b', '-', false, 'b'},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(store_.UseFile(ref(c.before)), kResOK) << c.name;
    {
      CurrentResourceFileScope scope(ref(c.wanted), store_);
      EXPECT_EQ(scope.ok(), c.ok) << c.name;
      EXPECT_EQ(scope.file(), ref(c.wanted)) << c.name;
      EXPECT_EQ(store_.CurrentFile(), ref(c.inside)) << c.name;
    }
    EXPECT_EQ(store_.CurrentFile(), ref(c.before)) << c.name << ": the previous file is current again";
  }
}

TEST_F(ResourceFileScopeTest, UndoesWhatHappensInside) {
  struct Case {
    const char* name;
    void (*inside)(ResourceStore&, std::int16_t other);
  } const cases[] = {
      {"another file made current", [](ResourceStore& s, std::int16_t other) { s.UseFile(other); }},
      {"a file opened again", [](ResourceStore& s, std::int16_t other) { s.OpenFile(s.FilePath(other)); }},
      {"nested scopes",
       [](ResourceStore& s, std::int16_t other) {
         // These end in reverse order, innermost first, so each puts back the file that was
         // current when it began.
         CurrentResourceFileScope inner(other, s);
         CurrentResourceFileScope innermost(s);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(store_.UseFile(ref('b')), kResOK);
    {
      CurrentResourceFileScope keep(store_);
      EXPECT_FALSE(keep.ok()) << c.name << ": a scope that keeps names no file";
      c.inside(store_, ref('a'));
    }
    EXPECT_EQ(store_.CurrentFile(), ref('b')) << c.name;
  }
}

}  // namespace
}  // namespace platform
