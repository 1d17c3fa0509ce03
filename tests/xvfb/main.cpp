// Runs the display tests when an X display answers; otherwise reports them
// skipped with exit code 77 (CTest's SKIP_RETURN_CODE), so that a run
// without a display never counts as passed.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool xDisplayAnswers() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  if (SDL_VideoInit("x11") != 0) return false;
  SDL_VideoQuit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!xDisplayAnswers()) {
    std::printf("[  SKIPPED ] no X display answers (ctest starts one with Xvfb): %s\n", SDL_GetError());
    return 77;
  }
  return RUN_ALL_TESTS();
}
