// Cursors on a real SDL window: the system's own where one fits the id, the
// cursor's picture otherwise; each change replaces the cursor SDL shows.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/SdlBackend.h"
#include "base/CursorData.h"

namespace {

TEST(SdlCursor, EachIdShowsACursorOfItsOwn) {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  std::unique_ptr<platform::SdlBackend> backend = platform::SdlBackend::open(320, 200, error);
  ASSERT_TRUE(backend) << error;
  platform::BitCursor picture;
  picture.mask.fill(0xFFFF);
  picture.data[7] = 0xFFFF;
  picture.hotV = picture.hotH = 7;
  SDL_Cursor* previous = SDL_GetCursor();
  for (int id : {-1, 300, 4, 2, 155}) {
    backend->setCursor(platform::PictureOf(id, picture));
    EXPECT_EQ(backend->shownCursor(), id);
    SDL_Cursor* now = SDL_GetCursor();
    EXPECT_NE(now, nullptr) << id;
    EXPECT_NE(now, previous) << id;
    previous = now;
  }
}

}  // namespace
