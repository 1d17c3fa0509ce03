// Picture promises and their keeper: how pictures are shared, counted, given back and thrown away.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "framework/NativePicture.h"
#include "framework/controls/NativePicturePromise.h"

namespace Vonti::Tessary::Framework {
namespace {

// Makes a small picture per key, counts the pictures it made and those destroyed; keys listed in
// `refused` get none.
class CountingKeeper : public NativePicturePromiseKeeper {
 public:
  std::wstring getReadableString(const std::wstring& key) override { return L"Page " + key; }
  int made = 0;
  int alive() const { return made - destroyed(); }
  static int& destroyed() {
    static int n = 0;
    return n;
  }
  std::map<std::wstring, bool> refused;

 protected:
  NativePicture* createPicture(const std::wstring& key) override {
    if (refused.count(key)) return nullptr;
    ++made;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    auto* picture = new Counted(s);
    cairo_surface_destroy(s);
    return picture;
  }

 private:
  // The first picture alive takes one fixed address, as an allocator may give a freed block
  // out again.
  struct Counted : NativePicture {
    using NativePicture::NativePicture;
    ~Counted() override { ++destroyed(); }
    static void* operator new(std::size_t n) {
      if (slotUsed) return ::operator new(n);
      slotUsed = true;
      return slot;
    }
    static void operator delete(void* p) {
      if (p == slot) slotUsed = false;
      else ::operator delete(p);
    }
    alignas(std::max_align_t) static inline unsigned char slot[256];
    static inline bool slotUsed = false;
  };
  static_assert(sizeof(Counted) <= sizeof(Counted::slot));
};

class PicturePromises : public ::testing::Test {
 protected:
  PicturePromises() { CountingKeeper::destroyed() = 0; }
  int count(const std::wstring& key) const {
    const auto it = keeper.getPictures().find(key);
    return it == keeper.getPictures().end() ? -1 : it->second.count;
  }
  CountingKeeper keeper;
};

TEST_F(PicturePromises, PromisesOfOneKeyShareOnePictureUntilTheLastGoes) {
  auto a = std::make_unique<NativePicturePromise>(L"1", &keeper);
  auto b = std::make_unique<NativePicturePromise>(L"1", &keeper);
  NativePicture* first = a->getPicture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(b->getPicture(), first);
  EXPECT_EQ(a->getPicture(), first);  // asked again: no new share
  EXPECT_EQ(keeper.made, 1);
  EXPECT_EQ(count(L"1"), 2);
  a.reset();
  EXPECT_EQ(count(L"1"), 1);
  EXPECT_EQ(keeper.alive(), 1);
  b.reset();
  EXPECT_EQ(count(L"1"), -1);
  EXPECT_EQ(keeper.alive(), 0);
  // Asked anew, the key gets a new picture.
  NativePicturePromise c(L"1", &keeper);
  EXPECT_NE(c.getPicture(), nullptr);
  EXPECT_EQ(keeper.made, 2);
}

TEST_F(PicturePromises, ACopyFetchesItsOwnShareAndAssignmentGivesTheOldOneBackFirst) {
  NativePicturePromise held(L"1", &keeper);
  NativePicture* picture = held.getPicture();
  NativePicturePromise copy(held);
  EXPECT_FALSE(copy.holdsPicture());
  EXPECT_EQ(count(L"1"), 1);
  EXPECT_EQ(copy.getPicture(), picture);
  EXPECT_EQ(count(L"1"), 2);
  EXPECT_EQ(keeper.made, 1);

  // The last share of "2" goes before the new key is taken over.
  NativePicturePromise other(L"2", &keeper);
  other.getPicture();
  other = held;
  EXPECT_EQ(count(L"2"), -1);
  EXPECT_EQ(keeper.alive(), 1);
  EXPECT_EQ(other.getKey(), L"1");
  EXPECT_FALSE(other.holdsPicture());
  EXPECT_TRUE(other == held);
  other = other;  // assigning a promise to itself keeps its share
  EXPECT_EQ(count(L"1"), 2);
}

TEST_F(PicturePromises, AKeyWithoutAPictureIsAskedForAgainEachTime) {
  keeper.refused[L"x"] = true;
  NativePicturePromise p(L"x", &keeper);
  EXPECT_EQ(p.getPicture(), nullptr);
  EXPECT_EQ(p.getPicture(), nullptr);
  ASSERT_EQ(keeper.getPictures().count(L"x"), 1u);
  EXPECT_EQ(keeper.getPictures().at(L"x").picture, nullptr);
  EXPECT_EQ(count(L"x"), 0);
  keeper.refused.clear();
  EXPECT_NE(p.getPicture(), nullptr);  // now it can be made
  EXPECT_EQ(count(L"x"), 1);
}

TEST_F(PicturePromises, TheDefaultPromiseNamesNothing) {
  NativePicturePromise none, other;
  EXPECT_EQ(none.getKey(), L"N/A");
  EXPECT_EQ(none.getPicture(), nullptr);
  EXPECT_EQ(none.getDisplay(), L"");
  EXPECT_TRUE(none == other);
  EXPECT_FALSE(none == NativePicturePromise(L"N/A", &keeper));  // another keeper
  EXPECT_EQ(NativePicturePromise(L"3", &keeper).getDisplay(), L"Page 3");
}

TEST_F(PicturePromises, FlushGivesThePictureBackAndTheNextRequestMakesANewOne) {
  NativePicturePromise p(L"1", &keeper);
  p.Flush();  // holding nothing: nothing changes
  EXPECT_EQ(keeper.made, 0);
  EXPECT_TRUE(keeper.getPictures().empty());
  p.getPicture();
  p.Flush();
  EXPECT_FALSE(p.holdsPicture());
  EXPECT_EQ(keeper.alive(), 0);
  p.getPicture();
  EXPECT_EQ(keeper.made, 2);
}

TEST_F(PicturePromises, AfterCleanUpTheOldSharesAreIgnored) {
  NativePicturePromise a(L"1", &keeper), b(L"2", &keeper);
  NativePicture* old = b.getPicture();
  a.getPicture();
  keeper.cleanUp();
  EXPECT_EQ(keeper.alive(), 0);
  EXPECT_TRUE(keeper.getPictures().empty());
  a.Flush();
  // A new picture of the key at the old one's address: the old share must not count against it.
  NativePicturePromise fresh(L"2", &keeper);
  NativePicture* made = fresh.getPicture();
  ASSERT_EQ(made, old);
  b = fresh;
  EXPECT_EQ(count(L"2"), 1);
  EXPECT_EQ(keeper.alive(), 1);
  EXPECT_EQ(fresh.getPicture(), made);
  // A promise whose picture a clean-up took fetches a new one when asked.
  NativePicturePromise held(L"3", &keeper);
  held.getPicture();
  keeper.cleanUp();
  EXPECT_NE(held.getPicture(), nullptr);
  EXPECT_EQ(count(L"3"), 1);
}

TEST_F(PicturePromises, ListsOfPromisesAreEqualWhenTheyNameTheSameKeysInOrder) {
  const NativePicturePromiseList one{{L"1", &keeper}, {L"2", &keeper}};
  NativePicturePromiseList same{{L"1", &keeper}, {L"2", &keeper}};
  same[0].getPicture();  // a held picture plays no part
  const NativePicturePromiseList swapped{{L"2", &keeper}, {L"1", &keeper}};
  EXPECT_TRUE(one == same);
  EXPECT_FALSE(one == swapped);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
